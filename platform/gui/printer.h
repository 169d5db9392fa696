#pragma once
// Printing: the class library's printer object (the selected printer is the default CUPS destination), the
// printer's device contexts and the spooler's job calls on them. A job draws into a PDF at the printer's
// resolution and, when it ends, goes to the spooler. No Qt here.
#include "platform/gui/canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// The paper and resolution of a printer.
struct TDevMode
{
    std::string Media; // the destination's paper as CUPS names it; empty when it names none
    double PaperWidthMM = 210.0;
    double PaperHeightMM = 297.0;
    int Resolution = 600; // dots per inch, both ways
};

// The size of the paper a CUPS media name stands for: self-describing names ("iso_a4_210x297mm",
// "na_letter_8.5x11in") and the common short ones ("A4", "Letter"). False when it names no known size.
bool PaperOfMedia(std::string_view media, double& widthMM, double& heightMM);

// Where jobs go: the default destination, and the hand-over of a finished PDF. CUPS unless replaced.
class TPrintSpooler
{
public:
    virtual ~TPrintSpooler() = default;
    // The default destination's name and its default paper (empty when it gives none); false when there is none.
    virtual bool DefaultDestination(std::string& name, std::string& media) = 0;
    // Sends the file (UTF-8 path) with the job's title (UTF-8); raises EPrinter with the spooler's error text when
    // it cannot. The caller deletes the file afterwards either way.
    virtual void Submit(const std::string& destination, const std::string& pdfPath, const std::string& title) = 0;
};

// libcups: the default destination of the server libcups is pointed at; submission by cupsPrintFile.
class TCupsSpooler : public TPrintSpooler
{
public:
    bool DefaultDestination(std::string& name, std::string& media) override;
    void Submit(const std::string& destination, const std::string& pdfPath, const std::string& title) override;
};

std::shared_ptr<TPrintSpooler> PrintSpooler();
// Replaces the spooler (nullptr puts CUPS back); returns the previous one.
std::shared_ptr<TPrintSpooler> SetPrintSpooler(std::shared_ptr<TPrintSpooler> spooler);

// A printer's device context (it prints) or information context (it only answers GetDeviceCaps: resolution, paper
// and printable area in device pixels). A canvas draws on its device.
class TPrinterDC
{
public:
    virtual ~TPrinterDC() = default;
    virtual TCanvasDevice& Device() = 0;
};

// nullptr when the context cannot be made (no device mode, no destination name). The driver and the port are
// not needed by CUPS and may be empty.
std::unique_ptr<TPrinterDC> CreateDC(std::string_view driver, std::string_view device, std::string_view port,
                                     const TDevMode* devMode);
std::unique_ptr<TPrinterDC> CreateIC(std::string_view driver, std::string_view device, std::string_view port,
                                     const TDevMode* devMode);

// A document always goes to the spooler, never to a file of the caller's.
struct TDocInfo
{
    std::string DocName; // windows-1252 bytes; becomes the PDF's title and the job's name
};

// Called once a page ends; false cancels the job.
using TAbortProc = std::function<bool(TPrinterDC& dc, int error)>;
void SetAbortProc(TPrinterDC& dc, TAbortProc proc);
// The job calls. Where a failure would lose the job these raise EPrinter: StartDoc when the PDF cannot be begun
// (or a job runs), EndDoc when there is no job, the PDF cannot be finished or the spooler refuses it (the file is
// deleted then too). StartPage and EndPage answer false without a job; EndPage also when the abort procedure
// cancelled the job. AbortDoc deletes the file and sends nothing.
void StartDoc(TPrinterDC& dc, const TDocInfo& info);
bool StartPage(TPrinterDC& dc);
bool EndPage(TPrinterDC& dc);
void EndDoc(TPrinterDC& dc);
void AbortDoc(TPrinterDC& dc);
// Whether the context's job has begun and has neither ended nor been aborted.
bool InJob(TPrinterDC& dc);

// The class library's printer object.
class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The selected printer: device (the destination's name), driver and port (empty) and its device mode (owned
    // by this object, valid until the next call). EPrinter "Ausgewählter Drucker ist ungültig" when there is no
    // destination.
    void GetPrinter(std::string& device, std::string& driver, std::string& port, const TDevMode*& devMode);
    // An information context of the selected printer, for GetDeviceCaps.
    TCanvas& Handle();
    // The printable area in device pixels.
    int PageWidth();
    int PageHeight();

private:
    class InfoCanvas;
    std::unique_ptr<TDevMode> devMode_;
    std::unique_ptr<TPrinterDC> ic_;
    std::unique_ptr<TCanvas> canvas_;
    std::string icDevice_;
    TDevMode icMode_;
};

TPrinter& Printer();

} // namespace plat
