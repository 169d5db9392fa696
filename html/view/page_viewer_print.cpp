// Printing the viewer's document: a copy of it laid out for the printer's page, cut into pages where its layout
// says, the pages of the range printed within the margins, each with the host's header and footer.
#include "html/view/page_viewer.h"

#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/view/job_printer.h"
#include "html/view/print_margins.h"
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

#include <exception>
#include <memory>
#include <string>

namespace html {
namespace {

constexpr std::string_view NoRoomForContent = "Die Seitenr\xE4nder lassen keinen Platz f\xFCr den Inhalt";

// What the print copy asks of its viewer. Through a weak reference: whatever pumping messages brings (another
// document, the viewer going), the copy never reaches a viewer that is gone.
class TPrintCopyOwner : public TDocumentOwner
{
public:
    explicit TPrintCopyOwner(plat::TWeakRef<TPageViewer> viewer) : viewer_(viewer) {}

    TSender Sender() override
    {
        TPageViewer* viewer = viewer_.Get();
        return viewer ? viewer->Sender() : nullptr;
    }
    std::string LinkToFileName(const std::string& url) override
    {
        TPageViewer* viewer = viewer_.Get();
        return viewer ? viewer->LinkToFileName(url) : url;
    }

private:
    plat::TWeakRef<TPageViewer> viewer_;
};

// The copy takes over the screen document's settings whole, with its raw viewer and paint panel and the
// viewer's handlers. It paints on paper only and raises no events, so it keeps none of them.
void DetachPrintCopy(TSectionList& copy, TDocumentOwner& owner)
{
    copy.Viewer = &owner;
    copy.PaintPanel = nullptr;
    copy.OnBitmapRequest = nullptr;
    copy.OnImageRequest = nullptr;
    copy.OnObjectClick = nullptr;
    copy.OnObjectFocus = nullptr;
    copy.OnObjectBlur = nullptr;
    copy.OnObjectChange = nullptr;
}

// One logical unit is one screen pixel at the screen's resolution.
void MapScreenPixels(plat::TCanvas& canvas, int s, int dx, int dy)
{
    plat::SetMapMode(canvas, plat::MM_ANISOTROPIC);
    plat::SetWindowExtEx(canvas, s, s, nullptr);
    plat::SetViewportExtEx(canvas, dx, dy, nullptr);
}

// A printer object of its own for one run, installed as the current one; the previous one comes back, and this one
// is freed, however the run ends.
class TRunPrinterScope
{
public:
    TRunPrinterScope() : previous_(SwapJobPrinter(std::make_unique<TJobPrinter>())) {}
    ~TRunPrinterScope() { SwapJobPrinter(std::move(previous_)); }
    TRunPrinterScope(const TRunPrinterScope&) = delete;
    TRunPrinterScope& operator=(const TRunPrinterScope&) = delete;

private:
    std::unique_ptr<TJobPrinter> previous_;
};

// The canvas state the blanking and the header and footer change, put back after each page.
struct TSavedCanvas
{
    explicit TSavedCanvas(plat::TCanvas& canvas) : font(canvas.Font()), pen(canvas.Pen()), brush(canvas.Brush()) {}
    void Restore(plat::TCanvas& canvas) const
    {
        canvas.SetFont(font);
        canvas.SetPen(pen);
        canvas.SetBrush(brush);
    }
    plat::TFont font;
    plat::TPen pen;
    plat::TBrush brush;
};

// Lays copy out for the page and prints its pages FromPage..ToPage as the sheets of printer's job, which runs.
// Answers how many pages were printed (pages before FromPage are laid out but not printed).
int PrintCopyPages(TPageViewer& viewer, TSectionList& copy, TJobPrinter& printer, const TPrintMargins& m,
                   const TPageValues& values, int FromPage, int ToPage)
{
    const int s = plat::ScreenPixelsPerInch;
    TPrinterCanvas& canvas = printer.PrintCanvas();
    MapScreenPixels(canvas, s, values.Dx, values.Dy);

    int32_t maxWidth = 0, curs = 0;
    const int32_t d = copy.LayOut(&canvas, 0, m.Ws, m.Hs, maxWidth, curs);

    bool stop = false;
    int32_t topOfPage = 0;
    int printed = 0;
    // The clip counts device pixels; a page's content may reach a pixel or two past the content area.
    const plat::TRegion clip = plat::CreateRectRgn(0, m.T - 1, m.L + m.Wd + 2, m.T + m.Hd + 2);
    plat::ProcessMessages();
    if (viewer.OnPrintProgress)
        viewer.OnPrintProgress(&viewer, 1, stop);
    const plat::TRect page{m.Ls, m.Ts, m.Ls + m.Ws, m.Ts + m.Hs};

    while (viewer.PrintPageNumber <= ToPage && !stop) {
        // Document Y topOfPage comes out at the top margin.
        copy.ChangeScrollOffset(topOfPage - m.Ts);
        MapScreenPixels(canvas, s, values.Dx, values.Dy);
        plat::SetWindowOrgEx(canvas, 0, 0, nullptr);
        plat::SelectClipRgn(canvas, &clip);

        if (viewer.PrintPageNumber < FromPage) {
            // Painted far right of the clip, so nothing shows: only where the page ends counts.
            copy.Paint(&canvas, page, m.Ws, 3 * m.Ws + m.Ls, 0, 0, 0);
        } else {
            copy.Paint(&canvas, page, m.Ws, m.Ls, 0, 0, 0);
            ++printed;
            const TSavedCanvas saved(canvas);
            plat::SelectClipRgn(canvas, nullptr);
            // What the paint put above the top margin, and the part of a line or block below the page break (it
            // starts the next page), go white.
            canvas.Brush().SetColor(plat::clWhite);
            canvas.Brush().SetStyle(plat::bsSolid);
            canvas.Pen().SetColor(plat::clWhite);
            canvas.Pen().SetStyle(plat::psSolid);
            canvas.FillRect({m.Ls, 0, m.Ls + m.Ws + 1, m.Ts - 1});
            canvas.FillRect({m.Ls, copy.PageBottom - topOfPage + m.Ts, m.Ls + m.Ws + 1, m.Ts + m.Hs});
            canvas.SetPen(saved.pen);
            const int oldAlign = plat::SetTextAlign(canvas, plat::TA_LEFT | plat::TA_TOP);

            if (viewer.OnPrintHeader) {
                plat::SetWindowOrgEx(canvas, 0, 0, nullptr);
                viewer.OnPrintHeader(&viewer, canvas, viewer.PrintPageNumber, m.Wp, m.Ts, stop);
            }
            if (viewer.OnPrintFooter) {
                // Y 0 is the bottom of the content area.
                plat::SetWindowOrgEx(canvas, 0, -(m.Ts + m.Hs), nullptr);
                viewer.OnPrintFooter(&viewer, canvas, viewer.PrintPageNumber, m.Wp, m.Hp - (m.Ts + m.Hs), stop);
            }
            plat::SetTextAlign(canvas, oldAlign);
            saved.Restore(canvas);
        }

        // The next page begins where the layout ended this one; a page that did not get past its top ends a
        // whole content height further down, so that every page moves on.
        topOfPage = copy.PageBottom > topOfPage ? copy.PageBottom : topOfPage + m.Hs;
        plat::ProcessMessages();
        if (viewer.OnPrintProgress)
            viewer.OnPrintProgress(&viewer, viewer.PrintPageNumber, stop);
        // This was the last page when the next would begin at or below the document's end.
        if (topOfPage >= d)
            stop = true;
        if (!stop && FromPage <= viewer.PrintPageNumber && viewer.PrintPageNumber < ToPage)
            printer.NextSheet();
        ++viewer.PrintPageNumber;
    }
    return printed;
}

} // namespace

void TPageViewer::PrintPages(int FromPage, int ToPage)
{
    // A handler that pumps messages may ask again while pages print.
    if (printingPages_)
        return;
    TFlagScope printing(printingPages_);

    bool stop = false;
    if (OnPrintProgress)
        OnPrintProgress(this, 0, stop);
    PrintPageNumber = 0;
    if (Busy || sectionList_->Count() == 0)
        return;
    // A viewer released while it prints is freed once the print has returned.
    plat::TWinControl::THold hold(*this);

    // The print copy has sections, controls and panels of its own, so loading another document into the viewer
    // while pages print leaves it whole. The owner goes after the copy, which refers to it.
    TPrintCopyOwner owner(weakSelf_.Ref());
    std::unique_ptr<TSectionList> copy = TSectionList::CreateClone(*sectionList_);
    DetachPrintCopy(*copy, owner);
    copy->ChangeScrollOffset(0);
    copy->Printing = true;
    copy->SetBackgroundColor(plat::clWhite);

    TRunPrinterScope printerScope;
    TJobPrinter& printer = CurrentJobPrinter();
    PrintPageNumber = 1;

    int printed = 0;
    std::exception_ptr failure;
    try {
        if (!TitleText.empty())
            printer.Title = TitleText;
        // The page values come from an information context; margins without room stop the run before any job.
        const TPageValues values = ReadPageValues(printer);
        const TPrintMargins margins = PrintMargins(values, PrintMarginLeft, PrintMarginRight, PrintMarginTop,
                                                   PrintMarginBottom, plat::ScreenPixelsPerInch);
        if (!margins.HasContent())
            throw plat::EPrinter(std::string(NoRoomForContent));
        printer.StartJob();
        printed = PrintCopyPages(*this, *copy, printer, margins, values, FromPage, ToPage);
    } catch (...) {
        failure = std::current_exception();
    }

    // Only a job that runs is ended: cancelled when it holds no page of the range, else sent. The first failure
    // is the one the caller sees.
    if (printer.Printing) {
        try {
            if (printed == 0)
                printer.CancelJob();
            else
                printer.FinishJob();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    --PrintPageNumber;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace html
