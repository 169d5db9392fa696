// The job printer: handle states, jobs through the PDF sink read back with poppler-utils, cancelled and refused
// jobs, and the errors of calls out of turn.
#include "html/view/job_printer.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "support/paths.h"
#include "support/pdf_sink.h"

#include <QImage>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using html::TJobPrinter;
using plat::EPrinter;
using testing_support::NoCupsServer;
using testing_support::PdfSink;
using testing_support::SpoolerScope;
using testing_support::TempDirScope;
using testing_support::UnreachableCups;

namespace {

// The expected texts are compared byte for byte with EPrinter's message, so their umlauts are
// single bytes of the ANSI code page, not UTF-8.
const std::string NotPrinting = "Der Drucker ist nicht am Drucken";
const std::string Printing = "Das Drucken ist im Gang";
const std::string InvalidPrinter = "Ausgew\xE4hlter Drucker ist ung\xFCltig";

// Print files go to a folder of the test's own; jobs end in the sink.
class JobPrinterTest : public ::testing::Test
{
protected:
    // The order matters: tmp_ has to exist as a folder before tmpScope_ makes it the temporary
    // folder, and sink_ has to be made before spooler_ installs it. The sink keeps its copies in
    // "kept", beside tmp and not inside it, so they never count as print files.
    JobPrinterTest()
        : folder_(testing_support::FreshTempDir()), tmp_(MakeDir(folder_ / "tmp")), tmpScope_(tmp_),
          sink_(std::make_shared<PdfSink>(folder_ / "kept")), spooler_(sink_)
    {
    }

    // Hands the path back so that the folder can be made within the initializer list, ahead of the
    // members that rely on it.
    static std::filesystem::path MakeDir(const std::filesystem::path& p)
    {
        std::filesystem::create_directories(p);
        return p;
    }
    // The empty braces become a default-constructed directory iterator, which is the end of any
    // listing. Every entry of tmp_ counts, so 0 means that the printer left nothing behind.
    int PrintFiles() const { return static_cast<int>(std::distance(std::filesystem::directory_iterator(tmp_), {})); }
    // The message of the EPrinter that action raises; empty when it raises none.
    static std::string PrinterError(const std::function<void()>& action)
    {
        // Exceptions of other types pass through and fail the test, so an empty result never hides
        // a different kind of error.
        try {
            action();
        } catch (const EPrinter& e) {
            return e.Message();
        }
        return {};
    }

    // Members are initialized in the order of these declarations, whatever the constructor's list
    // says, and destroyed in reverse: the spooler scope ends first, then the sink's pointer, then
    // the temporary folder's scope.
    std::filesystem::path folder_, tmp_;
    TempDirScope tmpScope_;
    std::shared_ptr<PdfSink> sink_;
    SpoolerScope spooler_;
};

// One screen pixel per logical unit, as the viewer prints.
void MapScreenPixels(plat::TCanvas& canvas)
{
    // Maps 96 logical units to one inch of the device. At the printer's 600 dpi a unit becomes 600
    // / 96 = 6.25 device pixels, so x = 200 lands on device pixel 1250.
    plat::SetMapMode(canvas, plat::MM_ANISOTROPIC);
    plat::SetWindowExtEx(canvas, 96, 96, nullptr);
    plat::SetViewportExtEx(canvas, plat::GetDeviceCaps(canvas, plat::LOGPIXELSX),
                           plat::GetDeviceCaps(canvas, plat::LOGPIXELSY), nullptr);
}

void UseTextFont(plat::TCanvas& canvas)
{
    canvas.Font().SetName("Arial");
    // A negative height asks for the character height without the internal leading, by the GDI
    // convention; here that is 16 logical units once the mapping is set.
    canvas.Font().SetHeight(-16);
    canvas.Font().SetColor(plat::clBlack);
    canvas.Brush().SetStyle(plat::bsClear);
}

bool Dark(const QImage& image, int x, int y)
{
    // The middle of the grey scale: a smoothed edge pixel counts as ink when it is more than half
    // dark. The point must lie inside the image.
    return qGray(image.pixel(x, y)) < 128;
}

QRect InkIn(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle. Uniting that with a pixel's rectangle gives the pixel's own, so
    // the first dark pixel sets the box and an area without ink returns an empty one.
    QRect box;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparisons here.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(image, x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

} // namespace

TEST_F(JobPrinterTest, HandleStatesFollowWhatIsAskedAndTwoStaysTwo)
{
    TJobPrinter p;
    EXPECT_EQ(p.HandleState, 0);
    // The width of an A4 sheet at 600 dpi: 210 mm / 25.4 * 600 = 4960.6, rounded to 4961. The
    // height asked for below follows likewise, 297 mm giving 7016. Merely asking takes the handle
    // state from 0 to 1.
    EXPECT_EQ(p.PrintableWidth(), 4961);
    EXPECT_EQ(p.HandleState, 1);
    ASSERT_NE(p.DevMode, nullptr);
    // DevMode is a plain pointer to what DevModeHandle owns, so the two must be set and cleared
    // together; both are null again after FinishJob.
    EXPECT_EQ(p.DevMode, p.DevModeHandle.get());
    p.StartJob();
    EXPECT_EQ(p.HandleState, 2);
    EXPECT_EQ(p.PrintableHeight(), 7016);
    EXPECT_EQ(p.HandleState, 2);
    // During a job a request for state 1 is ignored without an error. A request for state 0 raises
    // one, as the cases of the next test show.
    p.ChangeHandleState(1);
    EXPECT_EQ(p.HandleState, 2);
    p.FinishJob();
    EXPECT_EQ(p.DevMode, nullptr);
    EXPECT_EQ(p.DevModeHandle, nullptr);
    p.ChangeHandleState(0);
    EXPECT_EQ(p.HandleState, 0);
    EXPECT_EQ(p.DC, nullptr);
}

TEST_F(JobPrinterTest, CallsOutOfTurnRaiseTheClassLibraryTexts)
{
    struct Case
    {
        const char* what;
        bool inJob;
        std::function<void(TJobPrinter&)> action;
        // A reference to one of the constants at the top of the file, which outlive the table of
        // cases.
        const std::string& message;
    };
    const std::vector<Case> cases = {
        {"next sheet without a job", false, [](TJobPrinter& p) { p.NextSheet(); }, NotPrinting},
        {"finishing without a job", false, [](TJobPrinter& p) { p.FinishJob(); }, NotPrinting},
        {"cancelling without a job", false, [](TJobPrinter& p) { p.CancelJob(); }, NotPrinting},
        {"expecting a job", false, [](TJobPrinter& p) { p.RequirePrinting(true); }, NotPrinting},
        {"starting during a job", true, [](TJobPrinter& p) { p.StartJob(); }, Printing},
        {"dropping the context during a job", true, [](TJobPrinter& p) { p.ChangeHandleState(0); }, Printing},
    };
    for (const Case& c : cases) {
        TJobPrinter p;
        if (c.inJob)
            p.StartJob();
        EXPECT_EQ(PrinterError([&] { c.action(p); }), c.message) << c.what;
        // A refused call must leave the printer as it was: idle without a job, still printing with
        // one.
        EXPECT_EQ(p.Printing, c.inJob) << c.what;
        // The job is cancelled by hand because destroying a printer finishes its running job,
        // which would put an entry into the sink and fail the check after the loop.
        if (c.inJob)
            p.CancelJob();
    }
    EXPECT_TRUE(sink_->Jobs.empty());
}

TEST_F(JobPrinterTest, CanvasRefusesToDrawOutsideAJobButMeasures)
{
    TJobPrinter p;
    // The reference is taken before the job starts and used during and after it: the canvas
    // belongs to the printer, and whether it draws depends on the job's state at the time of the
    // call.
    html::TPrinterCanvas& canvas = p.PrintCanvas();
    UseTextFont(canvas);
    EXPECT_EQ(PrinterError([&] { canvas.FillRect({0, 0, 10, 10}); }), NotPrinting);
    EXPECT_EQ(PrinterError([&] { canvas.TextOut(0, 0, "x"); }), NotPrinting);
    // Measuring and asking the device need no job: an information context answers.
    EXPECT_GT(canvas.TextWidth("Text"), 0);
    EXPECT_EQ(plat::GetDeviceCaps(canvas, plat::LOGPIXELSX), 600);
    EXPECT_EQ(p.HandleState, 1);

    p.StartJob();
    // The empty text means that no EPrinter was raised; the same call failed before the job began.
    EXPECT_EQ(PrinterError([&] { canvas.TextOut(10, 10, "Text"); }), "");
    p.FinishJob();
    EXPECT_EQ(PrinterError([&] { canvas.Rectangle(0, 0, 5, 5); }), NotPrinting);
    EXPECT_EQ(sink_->Jobs.size(), 1u);
}

TEST_F(JobPrinterTest, TwoSheetJobComesOutAsThePdfTheMappingDrew)
{
    TJobPrinter p;
    // 40 characters, one of them outside ASCII; the spooler gets the first 31.
    p.Title = "Zelmorin-Forum: \xDC"
              "bersicht der Beitr\xE4ge!!";
    ASSERT_EQ(p.Title.size(), 40u);
    // The cut counts characters of the ANSI title, not UTF-8 bytes: 16 up to the space, 1 for the
    // umlaut and 14 after it make 31, which take 32 bytes here. The literals are split because the
    // b that follows would be read as another hex digit of the escape.
    const std::string cut = "Zelmorin-Forum: \xC3\x9C"
                            "bersicht der B";
    p.StartJob();
    EXPECT_EQ(p.PageNumber, 1);
    // The print file exists from the start of the job, before anything is drawn.
    EXPECT_EQ(PrintFiles(), 1);
    html::TPrinterCanvas& canvas = p.PrintCanvas();
    MapScreenPixels(canvas);
    UseTextFont(canvas);
    canvas.TextOut(100, 200, "Erste Seite");
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(plat::clBlack);
    canvas.FillRect({100, 400, 200, 420});
    // The clip region counts device pixels: 1250 of them are 200 screen pixels.
    plat::TRegion clip = plat::CreateRectRgn(0, 0, 1250, 7016);
    plat::SelectClipRgn(canvas, &clip);
    canvas.FillRect({150, 500, 300, 520});
    plat::SelectClipRgn(canvas, nullptr);

    p.NextSheet();
    EXPECT_EQ(p.PageNumber, 2);
    // Mapping and font are set again for the new sheet. UseTextFont also turns the brush clear; it
    // was left solid black by the rectangles of the first sheet and would otherwise fill the cell
    // behind the text.
    MapScreenPixels(canvas);
    UseTextFont(canvas);
    canvas.TextOut(300, 600, "Zweite Seite");
    p.FinishJob();
    EXPECT_EQ(p.PageNumber, 0);
    EXPECT_FALSE(p.Printing);

    ASSERT_EQ(sink_->Jobs.size(), 1u);
    const PdfSink::Job& job = sink_->Jobs[0];
    EXPECT_EQ(job.Destination, "Testdrucker");
    EXPECT_EQ(job.Title, cut);
    // The submitted file is gone once the job is finished, so the checks below read the sink's own
    // copy.
    EXPECT_FALSE(std::filesystem::exists(job.Submitted));
    EXPECT_EQ(PrintFiles(), 0);

    auto info = testing_support::PdfInfo(job.Kept);
    EXPECT_EQ(info["Pages"], "2");
    EXPECT_EQ(info["Title"], cut);
    // A search from the end limited to position 0 tests for a prefix, so fractions of a point
    // after 595 do not matter.
    EXPECT_EQ(info["Page size"].rfind("595", 0), 0u) << info["Page size"];
    EXPECT_NE(info["Page size"].find("842"), std::string::npos) << info["Page size"];

    const std::string first = testing_support::PdfPageText(job.Kept, 1);
    const std::string second = testing_support::PdfPageText(job.Kept, 2);
    EXPECT_NE(first.find("Erste Seite"), std::string::npos) << first;
    EXPECT_EQ(first.find("Zweite"), std::string::npos) << first;
    EXPECT_NE(second.find("Zweite Seite"), std::string::npos) << second;
    EXPECT_EQ(second.find("Erste"), std::string::npos) << second;

    // At 96 dpi a pixel of the raster is a logical unit.
    const QImage one = testing_support::PdfPageImage(job.Kept, 1, 96);
    const QImage two = testing_support::PdfPageImage(job.Kept, 2, 96);
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    // FillRect leaves out the right and bottom edges, so {100, 400, 200, 420} covers pixels 100 to
    // 199 and 400 to 419. The searched area is 10 pixels larger on each side, which lets ink that
    // spills over show up in the box.
    EXPECT_EQ(InkIn(one, QRect(90, 390, 120, 40)), QRect(QPoint(100, 400), QPoint(199, 419)));
    // The rectangle was drawn to x = 300; the clip region ends it at pixel 199. The searched area
    // reaches to 309, so a clip without effect would be noticed.
    EXPECT_EQ(InkIn(one, QRect(140, 490, 170, 40)), QRect(QPoint(150, 500), QPoint(199, 519)));
    const QRect text1 = InkIn(one, QRect(80, 180, 200, 50));
    const QRect text2 = InkIn(two, QRect(280, 580, 200, 50));
    for (const auto& [box, x, y] : {std::tuple{text1, 100, 200}, std::tuple{text2, 300, 600}}) {
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.left(), x, 3);
        // Capitals of a 16-pixel font: their tops a few pixels below the cell's, about 12 pixels tall.
        EXPECT_GE(box.top(), y);
        EXPECT_LE(box.top(), y + 6);
        EXPECT_NEAR(box.height(), 12, 3);
        EXPECT_GT(box.width(), 60);
        EXPECT_LT(box.width(), 110);
    }
}

TEST_F(JobPrinterTest, CancelledJobSubmitsNothingAndLeavesNoFile)
{
    TJobPrinter p;
    p.StartJob();
    UseTextFont(p.PrintCanvas());
    p.PrintCanvas().TextOut(10, 10, "Verworfen");
    EXPECT_EQ(PrintFiles(), 1);
    p.CancelJob();
    EXPECT_FALSE(p.Printing);
    // Aborted does not stay set after a cancelled job, so it cannot tell afterwards how the job
    // ended.
    EXPECT_FALSE(p.Aborted);
    EXPECT_EQ(p.PageNumber, 0);
    EXPECT_TRUE(sink_->Jobs.empty());
    EXPECT_EQ(PrintFiles(), 0);
}

TEST_F(JobPrinterTest, DestroyingARunningJobFinishesIt)
{
    {
        TJobPrinter p;
        p.StartJob();
        UseTextFont(p.PrintCanvas());
        p.PrintCanvas().TextOut(10, 10, "Zu Ende");
    }
    ASSERT_EQ(sink_->Jobs.size(), 1u);
    EXPECT_EQ(testing_support::PdfInfo(sink_->Jobs[0].Kept)["Pages"], "1");
    EXPECT_EQ(PrintFiles(), 0);
}

TEST_F(JobPrinterTest, WithoutACupsDestinationNoJobStarts)
{
    // Replaces the fixture's sink for this test. It is declared before the printer, so the printer
    // is destroyed while this spooler is still installed.
    SpoolerScope cups(std::make_shared<plat::TCupsSpooler>());
    NoCupsServer nowhere;
    TJobPrinter p;
    EXPECT_EQ(PrinterError([&] { p.StartJob(); }), InvalidPrinter);
    EXPECT_FALSE(p.Printing);
    EXPECT_EQ(p.HandleState, 0);
    // Asking for a measure needs a valid printer too and fails with the same text as starting a
    // job.
    EXPECT_EQ(PrinterError([&] { p.PrintableWidth(); }), InvalidPrinter);
    EXPECT_EQ(PrintFiles(), 0);
}

TEST_F(JobPrinterTest, FailingStartReportsItsOwnErrorAndLeavesThePrinterIdle)
{
    TJobPrinter p;
    {
        // A temporary folder that is a file: no print file can be made in it.
        testing_support::WriteFile(folder_ / "a file", "");
        TempDirScope unusable(folder_ / "a file");
        const std::string error = PrinterError([&] { p.StartJob(); });
        // The beginning and a later part of the message are checked separately, which leaves what
        // stands between them open.
        EXPECT_EQ(error.rfind("Datei ", 0), 0u) << error;
        EXPECT_NE(error.find("kann nicht erstellt werden"), std::string::npos) << error;
    }
    EXPECT_FALSE(p.Printing);
    EXPECT_EQ(p.PageNumber, 0);
    // The failed start must not leave a job half open: finishing is refused as it is on a printer
    // that never started one.
    EXPECT_EQ(PrinterError([&] { p.FinishJob(); }), NotPrinting);
    // The printer is fit for the next job.
    p.StartJob();
    p.FinishJob();
    EXPECT_EQ(sink_->Jobs.size(), 1u);
}

TEST_F(JobPrinterTest, RefusedSubmissionRaisesTheCupsErrorAndDeletesTheFile)
{
    SpoolerScope cups(std::make_shared<UnreachableCups>());
    NoCupsServer nowhere;
    TJobPrinter p;
    p.StartJob();
    UseTextFont(p.PrintCanvas());
    p.PrintCanvas().TextOut(10, 10, "Nie gedruckt");
    EXPECT_EQ(PrintFiles(), 1);
    const std::string error = PrinterError([&] { p.FinishJob(); });
    EXPECT_FALSE(error.empty());
    // CUPS reports its last error as UTF-8, while EPrinter carries ANSI text, hence the
    // conversion. The string must be read before another CUPS call replaces it.
    EXPECT_EQ(error, plat::GetCodePage(plat::AnsiCodePage).FromUtf8(cupsLastErrorString()));
    // A refused submission still ends the job: the printer is idle and its print file deleted,
    // just as after a success.
    EXPECT_FALSE(p.Printing);
    EXPECT_EQ(p.PageNumber, 0);
    EXPECT_EQ(PrintFiles(), 0);
}

TEST_F(JobPrinterTest, AbortCallbackPumpsAndStopsOnceTheCurrentJobIsCancelled)
{
    plat::HookRecorder hooks;
    // The callback is static and gets no printer, so it consults the current one. The test's
    // printer therefore has to be installed as current before the job starts.
    auto previous = html::SwapJobPrinter(std::make_unique<TJobPrinter>());
    TJobPrinter& current = html::CurrentJobPrinter();
    current.StartJob();
    EXPECT_TRUE(TJobPrinter::JobAbortCallback(*current.DC, 0));
    EXPECT_EQ(hooks.pumps, 1);
    // The spooler calls it as each sheet ends.
    current.NextSheet();
    EXPECT_EQ(hooks.pumps, 2);
    // Set by hand to show that the callback's answer follows this flag while the job itself is
    // still running.
    current.Aborted = true;
    EXPECT_FALSE(TJobPrinter::JobAbortCallback(*current.DC, 0));
    current.Aborted = false;
    current.CancelJob();
    // The swap returns ownership of the test's printer, which keeps the object behind the
    // reference alive for the comparison.
    auto mine = html::SwapJobPrinter(std::move(previous));
    EXPECT_EQ(mine.get(), &current);
}

TEST(JobPrinterUnit, SwapInstallsThePrinterAndHandsBackThePrevious)
{
    TJobPrinter& first = html::CurrentJobPrinter();
    EXPECT_EQ(&html::CurrentJobPrinter(), &first);
    auto mine = std::make_unique<TJobPrinter>();
    // Kept because ownership moves into the swap; the plain pointer still identifies the printer
    // afterwards.
    TJobPrinter* raw = mine.get();
    auto previous = html::SwapJobPrinter(std::move(mine));
    EXPECT_EQ(previous.get(), &first);
    EXPECT_EQ(&html::CurrentJobPrinter(), raw);
    // Puts the first printer back, so that later tests in the same process find the one they would
    // have had.
    auto back = html::SwapJobPrinter(std::move(previous));
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(&html::CurrentJobPrinter(), &first);
}
