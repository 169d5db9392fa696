// Printer contexts over QPrinter: a job paints a PDF into a temporary file at the printer's resolution, and hands it
// to the spooler when the document ends.
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/gui/painter_device.h"
#include "platform/gui/printer.h"
#include "platform/gui/qt_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

#include <cmath>
#include <optional>

namespace plat {
namespace {

// Rounds to the nearest pixel: 210 mm at 600 dpi is 4960.6 and gives 4961.
int PixelsOf(double mm, int dpi)
{
    return static_cast<int>(std::lround(mm / 25.4 * dpi));
}

std::string Ansi(const QString& text)
{
    return GetCodePage(AnsiCodePage).FromUtf8(text.toStdString());
}

// The page of a PDF has no unprintable edge: the printable area is the whole sheet, its offset 0.
class PrintDevice : public TPainterDevice
{
public:
    explicit PrintDevice(const TDevMode& mode)
        : mode_(mode), width_(PixelsOf(mode.PaperWidthMM, mode.Resolution)),
          height_(PixelsOf(mode.PaperHeightMM, mode.Resolution))
    {
    }

    TRect Bounds() const override { return {0, 0, width_, height_}; }

    std::optional<int> Caps(int index) const override
    {
        switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return mode_.Resolution;
        case PHYSICALWIDTH:
            return width_;
        case PHYSICALHEIGHT:
            return height_;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY:
            return 0;
        default:
            return std::nullopt;
        }
    }

    // Paper keeps no pixels to read back.
    TColor Pixel(int, int) const override { return 0; }
    void SetPixel(int x, int y, TColor color) override
    {
        Painting p(*this, false);
        if (p)
            p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    }

    QPainter& Painter() { return painter_; }

protected:
    // The painter stays open for the whole job; each call works on a saved state.
    QPainter* BeginPainting() override
    {
        // Outside a job there is no printer to paint on; nullptr tells the caller so.
        if (!painter_.isActive())
            return nullptr;
        // Matched by the restore in EndPainting, so a clip or pen set by one call does not reach
        // the next.
        painter_.save();
        return &painter_;
    }
    void EndPainting() override { painter_.restore(); }
    bool HasRasterOps() const override { return false; }

private:
    TDevMode mode_;
    int width_, height_;
    QPainter painter_;
};

// One printer context and at most one job on it at a time. StartDoc opens the painter on a PDF
// file, StartPage and EndPage run per sheet, and EndDoc or Abort closes the painter and deletes
// the file; after that StartDoc can begin another job.
class PrintContext : public TPrinterDC
{
public:
    PrintContext(std::string destination, const TDevMode& mode, bool canPrint)
        : destination_(std::move(destination)), mode_(mode), canPrint_(canPrint), device_(mode)
    {
    }
    // printer_ is declared after device_ and so would be destroyed before the painter that draws
    // on it; Abort ends the painter first and removes the file.
    ~PrintContext() override
    {
        if (device_.Painter().isActive())
            Abort();
    }

    TCanvasDevice& Device() override { return device_; }
    bool InJob() const { return inJob_; }

    void SetAbortProc(TAbortProc proc) { abortProc_ = std::move(proc); }

    void StartDoc(const TDocInfo& info)
    {
        if (!canPrint_)
            throw EPrinter(std::string(msg::InvalidPrinter));
        if (inJob_)
            throw EPrinter(std::string(msg::Printing));
        title_ = GetCodePage(AnsiCodePage).ToUtf8(info.DocName);
        // An unusable TMPDIR reads as an empty temporary folder: never fall back to the root.
        const QString folder = QDir::tempPath();
        file_ = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/zelmorin-XXXXXX.pdf"));
        if (folder.isEmpty() || !file_->open()) {
            const QString name = file_->fileTemplate();
            file_.reset();
            throw EPrinter(FormatMessage(msg::FCreateError, Ansi(name)));
        }
        // Only the name is needed from here on: the printer writes to the path itself, and file_
        // stays to delete it.
        file_->close();
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(file_->fileName());
        // Must match the resolution the device computed its size with, so that one painter unit is
        // one device pixel.
        printer_->setResolution(mode_.Resolution);
        // ExactMatch keeps Qt from replacing the size by a nearby standard one.
        printer_->setPageSize(QPageSize(QSizeF(mode_.PaperWidthMM, mode_.PaperHeightMM), QPageSize::Millimeter,
                                        QString(), QPageSize::ExactMatch));
        printer_->setPageOrientation(QPageLayout::Portrait);
        printer_->setFullPage(true);
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer_->setDocName(QString::fromStdString(title_));
        printer_->setCreator(QStringLiteral("Zelmorin"));
        if (!device_.Painter().begin(printer_.get())) {
            const QString name = file_->fileName();
            Discard();
            throw EPrinter(FormatMessage(msg::FCreateError, Ansi(name)));
        }
        // Set only once the painter runs, so a failed StartDoc leaves no job behind and can be
        // repeated.
        inJob_ = true;
        pages_ = 0;
    }

    bool StartPage()
    {
        if (!inJob_)
            return false;
        // The first page comes with the document; each further one is a new sheet.
        if (pages_ > 0 && !printer_->newPage())
            return false;
        // Counts only sheets that were really begun: a three-page job calls newPage twice.
        ++pages_;
        return true;
    }

    // Does not finish the sheet; that waits for the next StartPage, so the document gets no blank
    // last page. This is where the abort procedure can cancel: its false answer deletes the PDF,
    // and a following EndDoc raises.
    bool EndPage()
    {
        if (!inJob_)
            return false;
        if (abortProc_ && !abortProc_(*this, 0)) {
            Abort();
            return false;
        }
        return true;
    }

    void EndDoc()
    {
        if (!inJob_)
            throw EPrinter(std::string(msg::NotPrinting));
        // Cleared first, since each way out below, by exception or not, ends the job.
        inJob_ = false;
        // end() writes the rest of the PDF and has to run before the state is read and the printer
        // is released.
        const bool written = device_.Painter().end() && printer_->printerState() != QPrinter::Error;
        const std::string path = file_->fileName().toStdString();
        printer_.reset();
        if (!written || QFileInfo(file_->fileName()).size() == 0) {
            Discard();
            throw EPrinter(std::string(msg::WriteError));
        }
        // Whatever the spooler answers, the file goes.
        try {
            PrintSpooler()->Submit(destination_, path, title_);
        } catch (...) {
            Discard();
            throw;
        }
        Discard();
    }

    // Without a job it only clears what is already empty. In a job the printer's abort must
    // precede the painter's end, which would otherwise complete the document.
    void Abort()
    {
        if (device_.Painter().isActive()) {
            // What was painted is thrown away: nothing reaches the spooler.
            printer_->abort();
            device_.Painter().end();
        }
        inJob_ = false;
        Discard();
    }

private:
    // The printer goes before the file it writes. The painter must be inactive by then; repeated
    // calls do nothing more.
    void Discard()
    {
        printer_.reset();
        if (file_) {
            file_->remove();
            file_.reset();
        }
    }

    std::string destination_;
    TDevMode mode_;
    bool canPrint_;
    PrintDevice device_;
    TAbortProc abortProc_;
    std::string title_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QPrinter> printer_;
    bool inJob_ = false;
    int pages_ = 0;
};

// Unchecked: dc must come from CreateDC or CreateIC, as any other TPrinterDC would be undefined
// behaviour.
PrintContext& ContextOf(TPrinterDC& dc)
{
    return static_cast<PrintContext&>(dc);
}

// Copies the name and the device mode, so the caller's may go away afterwards.
std::unique_ptr<TPrinterDC> MakeContext(std::string_view device, const TDevMode* devMode, bool canPrint)
{
    if (device.empty() || !devMode)
        return nullptr;
    return std::make_unique<PrintContext>(std::string(device), *devMode, canPrint);
}

} // namespace

std::unique_ptr<TPrinterDC> CreateDC(std::string_view, std::string_view device, std::string_view,
                                     const TDevMode* devMode)
{
    return MakeContext(device, devMode, true);
}

// Answers the same measurements as CreateDC's context, but StartDoc on it raises EPrinter.
std::unique_ptr<TPrinterDC> CreateIC(std::string_view, std::string_view device, std::string_view,
                                     const TDevMode* devMode)
{
    return MakeContext(device, devMode, false);
}

void SetAbortProc(TPrinterDC& dc, TAbortProc proc)
{
    ContextOf(dc).SetAbortProc(std::move(proc));
}

void StartDoc(TPrinterDC& dc, const TDocInfo& info)
{
    ContextOf(dc).StartDoc(info);
}

bool StartPage(TPrinterDC& dc)
{
    return ContextOf(dc).StartPage();
}

bool EndPage(TPrinterDC& dc)
{
    return ContextOf(dc).EndPage();
}

void EndDoc(TPrinterDC& dc)
{
    ContextOf(dc).EndDoc();
}

void AbortDoc(TPrinterDC& dc)
{
    ContextOf(dc).Abort();
}

bool InJob(TPrinterDC& dc)
{
    return ContextOf(dc).InJob();
}

} // namespace plat
