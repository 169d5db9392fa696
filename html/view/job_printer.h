#pragma once
// The job printer: a small printer object with a device context of its own, made from the class library's printer
// settings, that runs one print job at a time; the canvas that draws on that context; and the unit's current
// printer object, which the spooler's abort procedure reads.
#include "platform/gui/canvas.h"
#include "platform/gui/printer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace html {

class TJobPrinter;

// Draws on the job printer's context. Drawing outside a job raises EPrinter; measuring and the GDI calls make an
// information context when there is none.
class TPrinterCanvas : public plat::TCanvas
{
public:
    explicit TPrinterCanvas(TJobPrinter& printer);

    // Takes device as its handle (nullptr: none; the next use asks the printer again).
    void UseHandle(plat::TCanvasDevice* device) { SetHandle(device); }
    // Picks up the printer's current context when it is another than the one drawn on.
    void Refresh();

protected:
    void CreateHandle() override;
    void Changing() override;

private:
    TJobPrinter& printer_;
};

class TJobPrinter
{
public:
    TJobPrinter() = default;
    // Finishes a running job (a job that cannot be finished is lost, its file deleted) and drops the context.
    ~TJobPrinter();
    TJobPrinter(const TJobPrinter&) = delete;
    TJobPrinter& operator=(const TJobPrinter&) = delete;

    // 0 no context, 1 information context, 2 device context; 2 stays 2 when 1 is asked.
    void ChangeHandleState(int value);
    // EPrinter unless Printing is expected.
    void RequirePrinting(bool expected);
    // Starts a job of one sheet under Title (its first 31 characters). A job that cannot start raises its own
    // error and leaves the printer idle.
    void StartJob();
    void NextSheet();
    // Ends the sheet and the job, which goes to the spooler unless it was cancelled; the printer is idle
    // afterwards even when the spooler refused the job.
    void FinishJob();
    // Throws the job away: nothing goes to the spooler.
    void CancelJob();
    TPrinterCanvas& PrintCanvas();
    // Device pixels of the printable area.
    int PrintableWidth();
    int PrintableHeight();

    // The abort procedure: pumps messages; false once the current printer object's job was cancelled.
    static bool JobAbortCallback(plat::TPrinterDC& dc, int error);

    std::unique_ptr<TPrinterCanvas> Canvas; // made on first use (PrintCanvas)
    int32_t PageNumber = 0;                 // sheet of the running job: 1 after StartJob, 0 after FinishJob
    std::string Title;                      // windows-1252 bytes
    bool Printing = false;
    bool Aborted = false;
    uint8_t HandleState = 0;
    std::unique_ptr<plat::TPrinterDC> DC;
    const plat::TDevMode* DevMode = nullptr;       // view of DevModeHandle
    std::unique_ptr<plat::TDevMode> DevModeHandle; // this object's own copy of the selected printer's device mode

private:
    void MakeContext(bool deviceContext);
};

// The unit's printer object, made on first use.
TJobPrinter& CurrentJobPrinter();
// Installs printer as the current one and hands back the previous one (nullptr when there was none).
std::unique_ptr<TJobPrinter> SwapJobPrinter(std::unique_ptr<TJobPrinter> printer);

} // namespace html
