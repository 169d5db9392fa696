/*
 * Runs print jobs on a printer context that is made on demand: an information context is enough
 * for measuring, and StartJob replaces it with a device context. ChangeHandleState moves between
 * these states, while MakeContext creates the context and hands its device to the canvas. The
 * canvas in turn asks the printer for a context when it needs a handle. A job runs from StartJob
 * through NextSheet for each further sheet to FinishJob or CancelJob, and RequirePrinting raises
 * EPrinter when a call comes out of that order.
 */
#include "html/view/job_printer.h"

#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/core/strings.h"
#include "platform/gui/screen_metrics.h"

namespace html {
namespace {

std::unique_ptr<TJobPrinter>& Current()
{
    static std::unique_ptr<TJobPrinter> printer;
    return printer;
}

} // namespace

TPrinterCanvas::TPrinterCanvas(TJobPrinter& printer) : plat::TCanvas(plat::ScreenAdvanceProvider()), printer_(printer)
{
}

void TPrinterCanvas::CreateHandle()
{
    // During a job this keeps the device context, since state 2 is not lowered to 1.
    printer_.ChangeHandleState(1);
    if (printer_.DC)
        SetHandle(&printer_.DC->Device());
}

void TPrinterCanvas::Changing()
{
    printer_.RequirePrinting(true);
}

void TPrinterCanvas::Refresh()
{
    plat::TCanvasDevice* current = printer_.DC ? &printer_.DC->Device() : nullptr;
    // A canvas without a handle is left alone; CreateHandle picks up the context when one is
    // needed.
    if (HandleAllocated() && current && &Device() != current)
        SetHandle(current);
}

TJobPrinter::~TJobPrinter()
{
    if (Printing) {
        try {
            FinishJob();
        } catch (const plat::Exception&) {
            // A destructor cannot pass the failure on; FinishJob has deleted the job's file.
        }
    }
    // FinishJob clears Printing even when it fails, so the RequirePrinting(false) on this path
    // does not throw.
    ChangeHandleState(0);
    Canvas.reset();
}

void TJobPrinter::RequirePrinting(bool expected)
{
    if (Printing != expected)
        throw plat::EPrinter(std::string(expected ? plat::msg::NotPrinting : plat::msg::Printing));
}

void TJobPrinter::ChangeHandleState(int value)
{
    if (value == HandleState)
        return;
    switch (value) {
    case 0:
        RequirePrinting(false);
        // The canvas lets go of the device before DC destroys it, or it would keep a dangling
        // pointer.
        if (Canvas)
            Canvas->UseHandle(nullptr);
        DC.reset();
        break;
    case 1:
        // A device context answers everything an information context does.
        if (HandleState == 2)
            return;
        MakeContext(false);
        break;
    case 2:
        if (Canvas)
            Canvas->UseHandle(nullptr);
        DC.reset();
        MakeContext(true);
        break;
    default:
        return;
    }
    // Reached only after success: a failing MakeContext throws past this line and sets the state
    // itself.
    HandleState = static_cast<uint8_t>(value);
}

void TJobPrinter::MakeContext(bool deviceContext)
{
    std::string device, driver, port;
    const plat::TDevMode* selected = nullptr;
    try {
        plat::Printer().GetPrinter(device, driver, port, selected);
    } catch (...) {
        // Whatever context there was is gone.
        HandleState = DC ? HandleState : 0;
        throw;
    }
    DevModeHandle.reset();
    DevMode = nullptr;
    if (selected) {
        DevModeHandle = std::make_unique<plat::TDevMode>(*selected);
        DevMode = DevModeHandle.get();
    }
    auto context =
        deviceContext ? plat::CreateDC(driver, device, port, DevMode) : plat::CreateIC(driver, device, port, DevMode);
    if (!context) {
        // On the way to state 2 the old DC is already dropped, so the state falls to 0 and a later
        // request tries again.
        HandleState = DC ? HandleState : 0;
        throw plat::EPrinter(std::string(plat::msg::InvalidPrinter));
    }
    DC = std::move(context);
    if (Canvas)
        Canvas->UseHandle(&DC->Device());
}

void TJobPrinter::StartJob()
{
    RequirePrinting(false);
    // After an earlier job the state is still 2, and that job's context is used again.
    ChangeHandleState(2);
    if (Canvas)
        Canvas->Refresh();
    Printing = true;
    Aborted = false;
    PageNumber = 1;
    plat::TDocInfo info;
    info.DocName = plat::Copy(Title, 1, 31);
    plat::SetAbortProc(*DC, JobAbortCallback);
    try {
        plat::StartDoc(*DC, info);
        if (!plat::StartPage(*DC))
            throw plat::EPrinter(std::string(plat::msg::NotPrinting));
    } catch (...) {
        // The job never ran: the printer stays idle, and the caller sees why.
        if (plat::InJob(*DC))
            plat::AbortDoc(*DC);
        Printing = false;
        PageNumber = 0;
        throw;
    }
}

void TJobPrinter::NextSheet()
{
    RequirePrinting(true);
    plat::EndPage(*DC);
    plat::StartPage(*DC);
    ++PageNumber;
    if (Canvas)
        Canvas->Refresh();
}

void TJobPrinter::FinishJob()
{
    RequirePrinting(true);
    // Idle afterwards whatever ending the document answers.
    struct Idle
    {
        TJobPrinter& p;
        ~Idle()
        {
            p.Printing = false;
            p.Aborted = false;
            p.PageNumber = 0;
            p.DevModeHandle.reset();
            p.DevMode = nullptr;
        }
    } idle{*this};
    plat::EndPage(*DC);
    // CancelJob has already aborted the document when Aborted is set, so there is none left to
    // end.
    if (!Aborted)
        plat::EndDoc(*DC);
}

void TJobPrinter::CancelJob()
{
    RequirePrinting(true);
    plat::AbortDoc(*DC);
    // Must be set before FinishJob, which reads it to skip EndDoc and then clears it with the rest
    // of the job's state.
    Aborted = true;
    FinishJob();
}

TPrinterCanvas& TJobPrinter::PrintCanvas()
{
    if (!Canvas)
        Canvas = std::make_unique<TPrinterCanvas>(*this);
    return *Canvas;
}

int TJobPrinter::PrintableWidth()
{
    // Outside a job this makes an information context if there is none, so the page can be
    // measured before printing starts.
    ChangeHandleState(1);
    return plat::GetDeviceCaps(PrintCanvas(), plat::HORZRES);
}

int TJobPrinter::PrintableHeight()
{
    ChangeHandleState(1);
    return plat::GetDeviceCaps(PrintCanvas(), plat::VERTRES);
}

bool TJobPrinter::JobAbortCallback(plat::TPrinterDC&, int)
{
    plat::ProcessMessages();
    return !CurrentJobPrinter().Aborted;
}

TJobPrinter& CurrentJobPrinter()
{
    auto& printer = Current();
    if (!printer)
        printer = std::make_unique<TJobPrinter>();
    return *printer;
}

std::unique_ptr<TJobPrinter> SwapJobPrinter(std::unique_ptr<TJobPrinter> printer)
{
    // Moving the pointer out keeps the old printer alive for the caller. After a nullptr is
    // installed, the next CurrentJobPrinter call makes a new one.
    auto previous = std::move(Current());
    Current() = std::move(printer);
    return previous;
}

} // namespace html
