// Printing a viewer's document: documents of numbered paragraphs printed into the PDF sink and read back with
// poppler-utils, the pages of a range, cancelled and failing jobs, header and footer, and the viewer changing or
// going while pages print.
#include "html/doc/section_list.h"
#include "html/view/job_printer.h"
#include "html/view/page_viewer.h"
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/gui/canvas.h"

#include "gui/control_recorder.h"
#include "html/doc/root_sections.h"
#include "support/paths.h"
#include "support/pdf_sink.h"

#include <QCoreApplication>
#include <QImage>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using html::TPageViewer;
using testing_support::NoCupsServer;
using testing_support::PdfSink;
using testing_support::SpoolerScope;
using testing_support::TempDirScope;
using testing_support::UnreachableCups;

namespace {

// An A4 page at 600 dpi with margins of 2 cm, in screen pixels: the content area's top and height, its left and
// width, and the whole page.
constexpr int Ts = 76, Hs = 972, Ls = 76, Ws = 643, Hp = 1123, Wp = 794;

// Writes the markup that ParagraphNumbers() later reads back from the printed sheets. The numbers
// run from 1 without gaps, so a lost, doubled or misplaced paragraph shows up in the comparison
// with OneTo().
std::string NumberedParagraphs(int count, const std::string& title = "Nummern")
{
    std::string html = "<html><head><title>" + title + "</title></head><body>\n";
    for (int i = 1; i <= count; ++i)
        html += "<p>Absatz " + std::to_string(i) + "</p>\n";
    return html + "</body></html>\n";
}

// The paragraph numbers on a sheet's text, in order.
std::vector<int> ParagraphNumbers(const std::string& text)
{
    std::vector<int> numbers;
    const std::string word = "Absatz ";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        size_t end = at + word.size();
        int number = 0;
        // The cast is needed because isdigit() is undefined for negative char values, which bytes
        // above 127 can be.
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            number = number * 10 + (text[end++] - '0');
        // The word without a digit right after it adds nothing, so no false 0 gets into the list.
        if (end > at + word.size())
            numbers.push_back(number);
    }
    return numbers;
}

// Joins the sheets in print order. Comparing the result with OneTo() checks the page breaks
// without fixing how many paragraphs each sheet holds.
std::vector<int> Concatenated(const std::vector<std::vector<int>>& sheets)
{
    std::vector<int> all;
    for (const auto& sheet : sheets)
        all.insert(all.end(), sheet.begin(), sheet.end());
    return all;
}

std::vector<int> OneTo(int n)
{
    std::vector<int> numbers(static_cast<size_t>(n));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// Rows of a sheet rasterised at 96 dpi (one pixel per screen pixel), looked at across the content columns.
enum class Row { White, Grey, Ink };

std::vector<Row> Rows(const QImage& image)
{
    // Rows start white and are only darkened, so a row is White when none of its content pixels
    // falls below 240.
    std::vector<Row> rows(static_cast<size_t>(image.height()), Row::White);
    for (int y = 0; y < image.height(); ++y)
        for (int x = Ls; x < Ls + Ws; ++x) {
            const int grey = qGray(image.pixel(x, y));
            // One dark pixel settles the row, so the scan stops. A grey one does not, because ink
            // may still follow to its right. The block colour #C0C0C0 has grey value 192, which
            // lies between the limits 128 and 240 and gives Grey.
            if (grey < 128) {
                rows[static_cast<size_t>(y)] = Row::Ink;
                break;
            }
            if (grey < 240)
                rows[static_cast<size_t>(y)] = Row::Grey;
        }
    return rows;
}

// The first and last row of the kind at or after from; -1 for none.
int FirstRow(const std::vector<Row>& rows, Row kind, int from = 0)
{
    for (int y = from; y < static_cast<int>(rows.size()); ++y)
        if (rows[static_cast<size_t>(y)] == kind)
            return y;
    return -1;
}

int LastRow(const std::vector<Row>& rows, Row kind)
{
    // Counts in int because the loop ends at -1, which an unsigned size_t could not express.
    for (int y = static_cast<int>(rows.size()) - 1; y >= 0; --y)
        if (rows[static_cast<size_t>(y)] == kind)
            return y;
    return -1;
}

// How many rows the run of ink starting at y is tall.
int InkHeight(const std::vector<Row>& rows, int y)
{
    int h = 0;
    // A Grey or White row ends the run, so the result is the height of one text line and not of
    // the paragraphs together. The y passed in must be a row of the sheet.
    while (y + h < static_cast<int>(rows.size()) && rows[static_cast<size_t>(y + h)] == Row::Ink)
        ++h;
    return h;
}

// A spooler of libcups, pointed at no server.
struct CupsWithoutServer
{
    explicit CupsWithoutServer(std::shared_ptr<plat::TCupsSpooler> spooler) : spooler_(std::move(spooler)) {}
    SpoolerScope spooler_;
    NoCupsServer nowhere_;
};

// Returns shared_ptr<void> so that a table of cases can hold different kinds of scope in one type.
// The pointer still destroys the real object, which undoes the set-up.
std::shared_ptr<void> MakeCupsWithoutServer(std::shared_ptr<plat::TCupsSpooler> spooler)
{
    return std::make_shared<CupsWithoutServer>(std::move(spooler));
}

// A section whose every paint puts the page bottom at a fixed document Y, in the print copy too.
class FixedPageBottom : public zel_test::RootProbe
{
public:
    FixedPageBottom(html::TDocState* document, int32_t height, int32_t pageBottom)
        : RootProbe(document, "fixed"), bottom_(pageBottom)
    {
        // The height is given directly instead of being measured, so a test can choose exactly how
        // the section compares with the 972 pixels of a page's content.
        Height = height;
        Positions = 1;
        MovesPageBottomTo = pageBottom;
    }
    FixedPageBottom(html::TDocState* document, const FixedPageBottom& source)
        : RootProbe(document, source), bottom_(source.bottom_)
    {
        // The copy takes over the bottom as well; otherwise only the original section would move
        // the page bottom.
        MovesPageBottomTo = bottom_;
    }
    // Must build this class and not the base, so that the section in the print copy carries
    // bottom_ along.
    std::unique_ptr<html::TSectionBase> CreateClone(html::TDocState* document) const override
    {
        return std::make_unique<FixedPageBottom>(document, *this);
    }

private:
    int32_t bottom_;
};

// Jobs go to the sink and their files to a folder of the test's own; the viewer measures and prints with real fonts.
class PrintPagesTest : public ::testing::Test
{
protected:
    // The initialisers rely on the order in which the members are declared: the folder, then tmp_
    // inside it, and only then the scope that points temporary files there. The sink keeps its
    // PDFs in "kept", outside tmp_, so PrintFiles() does not count them.
    PrintPagesTest()
        : folder_(testing_support::FreshTempDir()), tmp_(MakeDir(folder_ / "tmp")), tmpScope_(tmp_),
          sink_(std::make_shared<PdfSink>(folder_ / "kept")), spooler_(sink_)
    {
        viewer_.SetParent(&host_.control);
        viewer_.SetBounds(0, 0, 300, 200);
    }

    static std::filesystem::path MakeDir(const std::filesystem::path& p)
    {
        // Succeeds when the folder already exists. Returning the path lets the constructor create
        // the folder within its initialiser list.
        std::filesystem::create_directories(p);
        return p;
    }
    // Counts what is left in the temporary folder; 0 after a print means that its working file was
    // removed.
    int PrintFiles() const { return static_cast<int>(std::distance(std::filesystem::directory_iterator(tmp_), {})); }
    static void Load(TPageViewer& viewer, const std::string& html)
    {
        viewer.LoadCharBuffer(html.data(), static_cast<int>(html.size()));
    }
    // Every sheet's paragraph numbers of the one job in the sink.
    std::vector<std::vector<int>> SheetNumbers() const
    {
        std::vector<std::vector<int>> sheets;
        // With no job or several, the result is empty, so a test that prints repeatedly must clear
        // the sink's jobs before each print.
        if (sink_->Jobs.size() != 1)
            return sheets;
        const auto& pdf = sink_->Jobs[0].Kept;
        const int pages = std::stoi(testing_support::PdfInfo(pdf)["Pages"]);
        for (int i = 1; i <= pages; ++i)
            sheets.push_back(ParagraphNumbers(testing_support::PdfPageText(pdf, i)));
        return sheets;
    }

    // The message of the EPrinter that action raises; empty when it raises none.
    static std::string PrinterError(const std::function<void()>& action)
    {
        try {
            // Only EPrinter is caught. Any other exception leaves the helper and fails the test.
            action();
        } catch (const plat::EPrinter& e) {
            return e.Message();
        }
        return {};
    }
    // Records each progress report of the viewer's prints.
    void RecordProgress(TPageViewer& viewer)
    {
        // Appends to progress_, which all viewers of a test share, so a test with several prints
        // clears it in between.
        viewer.OnPrintProgress = [this](plat::TComponent*, int page, bool&) { progress_.push_back(page); };
    }

    // Declared first and so destroyed last, after the viewer. Its pump count tells the tests
    // whether a print got as far as starting a job.
    plat::HookRecorder hooks_;
    std::vector<int> progress_;
    std::filesystem::path folder_, tmp_;
    TempDirScope tmpScope_;
    std::shared_ptr<PdfSink> sink_;
    SpoolerScope spooler_;
    testing_support::ShownHost host_;
    TPageViewer viewer_;
};

TEST_F(PrintPagesTest, EveryPageComesOutOnItsOwnSheetCutWhereTheLayoutBreaksIt)
{
    // A grey block behind the paragraphs shows where each page's paint ends.
    std::string html = NumberedParagraphs(75, "Zelmorin-Forum: \xDC"
                                              "bersicht der Beitr\xE4ge!!");
    // The 6 is the length of "<body>". The div is left open so that it surrounds all the
    // paragraphs.
    html.replace(html.find("<body>"), 6, "<body><div style=\"background-color: #C0C0C0\">");
    viewer_.Document().PrintTableBackground = true;
    Load(viewer_, html);
    // 16 characters up to the space after the colon and 24 after it, one byte each, make 40. That
    // is longer than the title the job is expected to carry.
    ASSERT_EQ(viewer_.TitleText.size(), 40u);
    RecordProgress(viewer_);

    viewer_.PrintPages(1, 9999);

    ASSERT_EQ(sink_->Jobs.size(), 1u);
    const auto& pdf = sink_->Jobs[0].Kept;
    auto info = testing_support::PdfInfo(pdf);
    EXPECT_EQ(info["Pages"], "3");
    // The job title is cut to 31 characters: 16 up to the space, then 15 ending at the B. It is
    // UTF-8 here, so the one byte DC has become C3 9C. The literal is split because the b after
    // the escape would otherwise be read as another hex digit.
    EXPECT_EQ(info["Title"], "Zelmorin-Forum: \xC3\x9C"
                             "bersicht der B");
    const auto sheets = SheetNumbers();
    ASSERT_EQ(sheets.size(), 3u);
    for (const auto& sheet : sheets)
        EXPECT_GT(sheet.size(), 10u);
    EXPECT_EQ(Concatenated(sheets), OneTo(75)) << "each paragraph once, in order";
    EXPECT_EQ(viewer_.PrintPageNumber, 3);
    // A print reports 0 first, then 1, then the number of each page: three pages give 0, 1, 1, 2,
    // 3 and a single page gives 0, 1, 1.
    EXPECT_EQ(progress_, (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(PrintFiles(), 0);

    std::vector<std::vector<Row>> rows;
    for (int page = 1; page <= 3; ++page) {
        const QImage image = testing_support::PdfPageImage(pdf, page, 96);
        // At 96 dpi one image pixel is one screen pixel, so Ts, Ls and the other constants apply
        // unscaled. The exact size also keeps Rows() within the image's columns.
        ASSERT_EQ(image.size(), QSize(Wp, Hp));
        rows.push_back(Rows(image));
    }
    // The ink height of a whole line, taken from the first sheet, serves as the measure for the
    // first line of the following sheets.
    const int lineInk = InkHeight(rows[0], FirstRow(rows[0], Row::Ink));
    ASSERT_GT(lineInk, 5);
    for (int page = 0; page < 2; ++page) {
        // The block's grey stops at the page break, above the bottom of the content area: the band below it,
        // where the next line would have begun, is white.
        const int grey = LastRow(rows[static_cast<size_t>(page)], Row::Grey);
        EXPECT_LT(grey + 1, Ts + Hs) << "page " << page + 1;
        EXPECT_EQ(FirstRow(rows[static_cast<size_t>(page)], Row::Grey, grey + 1), -1);
        EXPECT_EQ(FirstRow(rows[static_cast<size_t>(page)], Row::Ink, grey + 1), -1);
        // The line that would have crossed the break stands whole at the top of the next sheet.
        const auto& next = rows[static_cast<size_t>(page + 1)];
        const int top = FirstRow(next, Row::Ink);
        EXPECT_GE(top, Ts) << "page " << page + 2;
        EXPECT_LT(top, Ts + lineInk) << "page " << page + 2;
        // A line cut by the page break would show fewer rows of ink here than the whole line
        // measured above.
        EXPECT_EQ(InkHeight(next, top), lineInk) << "page " << page + 2;
    }
    for (const auto& sheet : rows) {
        // Nothing in the margins.
        EXPECT_EQ(FirstRow(sheet, Row::Ink), FirstRow(sheet, Row::Ink, Ts));
        EXPECT_LT(LastRow(sheet, Row::Ink), Ts + Hs);
    }
}

TEST_F(PrintPagesTest, RangePrintsItsPagesFromTheFirstSheetOnAndLaysTheEarlierOnesOutUnseen)
{
    // At 30 paragraphs a page, 140 fill four pages and leave 20 for a fifth.
    Load(viewer_, NumberedParagraphs(140));
    viewer_.PrintPages(1, 9999);
    const auto whole = SheetNumbers();
    ASSERT_EQ(whole.size(), 5u);

    struct Case
    {
        int from, to;
        size_t first, count; // the sheets of the whole print they must equal (0-based)
    };
    // Pages count from 1 and first from 0: the range 2..4 must equal the three sheets from index
    // 1, and 4..9999 the last two from index 3.
    const std::vector<Case> cases = {
        {3, 3, 2, 1},
        {2, 4, 1, 3},
        {4, 9999, 3, 2},
        {5, 5, 4, 1},
    };
    for (const Case& c : cases) {
        sink_->Jobs.clear();
        viewer_.PrintPages(c.from, c.to);
        const auto sheets = SheetNumbers();
        const std::vector<std::vector<int>> want(whole.begin() + static_cast<long>(c.first),
                                                 whole.begin() + static_cast<long>(c.first + c.count));
        EXPECT_EQ(sheets, want) << c.from << ".." << c.to;
        // The number is the page's place in the document, not in the job: 3..3 prints one sheet
        // and ends at 3, while 4..9999 ends at 5, the last page there is.
        EXPECT_EQ(viewer_.PrintPageNumber, std::min(c.to, 5)) << c.from << ".." << c.to;
    }
}

TEST_F(PrintPagesTest, NoJobGoesOutWithoutAPageOfTheRange)
{
    struct Case
    {
        const char* what;
        int paragraphs; // 0: an empty document
        bool busy;
        int from, to;
        // Whether the print got as far as pumping. A range past the end does, because the earlier
        // pages must be laid out before it is known that the range holds none. A busy viewer or an
        // empty document stops before that.
        bool jobStarted;
        std::vector<int> progress;
        int pageNumber;
    };
    // 30 paragraphs fill a page.
    const std::vector<Case> cases = {
        {"range past the end of two pages", 45, false, 4, 6, true, {0, 1, 1, 2}, 2},
        {"range just past the end of two pages", 45, false, 3, 3, true, {0, 1, 1, 2}, 2},
        {"busy viewer", 45, true, 1, 9999, false, {0}, 0},
        {"empty document", 0, false, 1, 9999, false, {0}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new viewer, so PrintPageNumber starts fresh and the empty case really
        // has no document loaded.
        TPageViewer viewer;
        viewer.SetParent(&host_.control);
        viewer.SetBounds(0, 0, 300, 200);
        if (c.paragraphs)
            Load(viewer, NumberedParagraphs(c.paragraphs));
        RecordProgress(viewer);
        progress_.clear();
        // Reset after the load, so that only pumps made by the print are counted.
        hooks_.pumps = 0;
        html::TJobPrinter* before = &html::CurrentJobPrinter();
        // Set by hand to act as a viewer in the middle of other work, and taken back after the
        // print.
        viewer.Busy = c.busy;
        viewer.PrintPages(c.from, c.to);
        viewer.Busy = false;
        EXPECT_TRUE(sink_->Jobs.empty()) << c.what;
        EXPECT_EQ(PrintFiles(), 0) << c.what;
        EXPECT_EQ(hooks_.pumps > 0, c.jobStarted) << c.what;
        EXPECT_EQ(progress_, c.progress) << c.what;
        EXPECT_EQ(viewer.PrintPageNumber, c.pageNumber) << c.what;
        // Compares addresses: whatever printer the print uses meanwhile, the one current before
        // must be current again.
        EXPECT_EQ(&html::CurrentJobPrinter(), before) << c.what;
    }
}

TEST_F(PrintPagesTest, HeaderAndFooterDrawAboveAndBelowTheContentAndTheHeaderCanStop)
{
    Load(viewer_, NumberedParagraphs(75));
    struct Call
    {
        int page, w, h;
    };
    std::vector<Call> headers, footers;
    auto draw = [](plat::TCanvas& canvas, const std::string& text) {
        canvas.Font().SetName("Arial");
        canvas.Font().SetHeight(-16);
        canvas.Font().SetColor(plat::clBlack);
        // Clear brush, so the text is drawn without a filled box behind it.
        canvas.Brush().SetStyle(plat::bsClear);
        canvas.TextOut(20, 30, text);
    };
    viewer_.OnPrintHeader = [&](plat::TComponent* sender, plat::TCanvas& canvas, int page, int w, int h, bool& stop) {
        EXPECT_EQ(sender, &viewer_);
        headers.push_back({page, w, h});
        draw(canvas, "Kopfzeile " + std::to_string(page));
        // Asks to stop on the first page. That page is still finished with its content and footer,
        // and the print ends there: one sheet instead of the three that 75 paragraphs would need.
        stop = true;
    };
    viewer_.OnPrintFooter = [&](plat::TComponent*, plat::TCanvas& canvas, int page, int w, int h, bool&) {
        footers.push_back({page, w, h});
        draw(canvas, "Fusszeile " + std::to_string(page));
    };

    viewer_.PrintPages(1, 9999);

    ASSERT_EQ(sink_->Jobs.size(), 1u);
    const auto& pdf = sink_->Jobs[0].Kept;
    EXPECT_EQ(testing_support::PdfInfo(pdf)["Pages"], "1");
    EXPECT_EQ(viewer_.PrintPageNumber, 1);
    ASSERT_EQ(headers.size(), 1u);
    ASSERT_EQ(footers.size(), 1u);
    // Both areas span the page's full width of 794. The header is 76 high, and the footer gets
    // what is left below the content: 1123 - (76 + 972) = 75.
    EXPECT_EQ(std::vector<int>({headers[0].page, headers[0].w, headers[0].h}), std::vector<int>({1, Wp, Ts}));
    EXPECT_EQ(std::vector<int>({footers[0].page, footers[0].w, footers[0].h}),
              std::vector<int>({1, Wp, Hp - (Ts + Hs)}));

    const std::string text = testing_support::PdfPageText(pdf, 1);
    const size_t header = text.find("Kopfzeile 1"), footer = text.find("Fusszeile 1");
    ASSERT_NE(header, std::string::npos) << text;
    ASSERT_NE(footer, std::string::npos) << text;
    // The first match of "Absatz 1" is paragraph 1 itself, as 10 to 19 come later on the sheet.
    EXPECT_LT(header, text.find("Absatz 1"));
    EXPECT_GT(footer, text.find("Absatz 30"));
    EXPECT_EQ(ParagraphNumbers(text), OneTo(30));

    // Header and footer each start 30 rows into their own area, the footer's below the content area.
    const auto rows = Rows(testing_support::PdfPageImage(pdf, 1, 96));
    const int headerTop = FirstRow(rows, Row::Ink);
    EXPECT_GE(headerTop, 30);
    EXPECT_LT(headerTop + InkHeight(rows, headerTop), Ts);
    const int footerTop = FirstRow(rows, Row::Ink, Ts + Hs);
    // The footer's text is drawn at y 30 of its own area, so on the sheet it cannot begin above 76
    // + 972 + 30 = 1078. The next check allows ten rows for the gap above the letters.
    EXPECT_GE(footerTop, Ts + Hs + 30);
    EXPECT_LT(footerTop, Ts + Hs + 40);
}

TEST_F(PrintPagesTest, FailuresRaiseEPrinterRestoreThePrinterAndLeaveNoFile)
{
    // 45 paragraphs make two pages, the sheet count expected from the print that follows each
    // failure.
    Load(viewer_, NumberedParagraphs(45));
    const std::string invalidPrinter = "Ausgew\xE4hlter Drucker ist ung\xFCltig";
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<void>()> setUp; // what the case puts in place, undone when freed
        std::function<void(TPageViewer&)> viewer;
        std::function<void(const std::string&)> check; // the message
        bool jobStarted;
    };
    // The inner lambda copies want, because it is kept in the table long after this call has
    // returned.
    auto message = [](const std::string& want) { return [want](const std::string& got) { EXPECT_EQ(got, want); }; };
    auto cupsError = [](const std::string& got) {
        EXPECT_FALSE(got.empty());
        // CUPS gives its message in UTF-8 while the exception carries the ANSI code page, so the
        // expected text is converted before comparing. It has to be read right after the print,
        // before another CUPS call replaces it.
        EXPECT_EQ(got, plat::GetCodePage(plat::AnsiCodePage).FromUtf8(cupsLastErrorString()));
    };
    const std::vector<Case> cases = {
        {"no CUPS destination", [] { return MakeCupsWithoutServer(std::make_shared<plat::TCupsSpooler>()); }, nullptr,
         message(invalidPrinter), false},
        {"failing start",
         [this] {
             // A temporary folder that is a file: no print file can be made in it.
             testing_support::WriteFile(folder_ / "a file", "");
             return std::static_pointer_cast<void>(std::make_shared<TempDirScope>(folder_ / "a file"));
         },
         nullptr,
         [](const std::string& got) {
             // rfind with position 0 tests for a prefix. The file name between the two fragments
             // is left unchecked.
             EXPECT_EQ(got.rfind("Datei ", 0), 0u) << got;
             EXPECT_NE(got.find("kann nicht erstellt werden"), std::string::npos) << got;
         },
         false},
        {"refused submission", [] { return MakeCupsWithoutServer(std::make_shared<UnreachableCups>()); }, nullptr,
         cupsError, true},
        {"margins wider than the page", nullptr,
         [](TPageViewer& v) {
             // 12 cm on each side make 24 cm, more than the 21 cm width of A4. The next case does
             // the same to the height, with 30 cm against 29.7.
             v.PrintMarginLeft = 12.0;
             v.PrintMarginRight = 12.0;
         },
         message("Die Seitenr\xE4nder lassen keinen Platz f\xFCr den Inhalt"), false},
        {"margins taller than the page", nullptr, [](TPageViewer& v) { v.PrintMarginTop = 30.0; },
         message("Die Seitenr\xE4nder lassen keinen Platz f\xFCr den Inhalt"), false},
        {"failing header, then a refused submission: the header's failure counts",
         [] { return MakeCupsWithoutServer(std::make_shared<UnreachableCups>()); },
         [](TPageViewer& v) {
             // Throws while the job is already running. The submission would fail too, yet the
             // first error must be the one that reaches the caller.
             v.OnPrintHeader = [](plat::TComponent*, plat::TCanvas&, int, int, int, bool&) {
                 throw plat::EPrinter("Kopf kaputt");
             };
         },
         message("Kopf kaputt"), true},
    };
    for (const Case& c : cases) {
        html::TJobPrinter* before = &html::CurrentJobPrinter();
        hooks_.pumps = 0;
        {
            // Lives only for this block, so the case's set-up is undone before the checks and the
            // second print below. The message is checked inside, while the set-up still holds.
            const auto scope = c.setUp ? c.setUp() : nullptr;
            if (c.viewer)
                c.viewer(viewer_);
            c.check(PrinterError([&] { viewer_.PrintPages(1, 9999); }));
        }
        EXPECT_EQ(hooks_.pumps > 0, c.jobStarted) << c.what;
        EXPECT_EQ(&html::CurrentJobPrinter(), before) << c.what;
        EXPECT_EQ(PrintFiles(), 0) << c.what;
        EXPECT_TRUE(sink_->Jobs.empty()) << c.what;

        // The viewer prints again once the cause is gone.
        viewer_.PrintMarginLeft = viewer_.PrintMarginRight = viewer_.PrintMarginTop = viewer_.PrintMarginBottom = 2.0;
        // Drops the throwing header; viewer_ is shared by all cases and would carry it into the
        // next ones.
        viewer_.OnPrintHeader = nullptr;
        viewer_.PrintPages(1, 9999);
        EXPECT_EQ(SheetNumbers().size(), 2u) << c.what;
        sink_->Jobs.clear();
    }
}

TEST_F(PrintPagesTest, PagesMoveOnEvenWhenThePageBottomDoesNotAndEndWhereTheDocumentDoes)
{
    struct Case
    {
        const char* what;
        int32_t height, pageBottom; // of the one section; every paint puts the page bottom there
        int pages;
        std::vector<int> progress;
    };
    // Both sections are 1500 high against 972 of content per page. When the bottom does not move,
    // the first page takes 972 and the second the remaining 528; when it jumps to 1500, nothing is
    // left for a second page.
    const std::vector<Case> cases = {
        // The first page's bottom stays at its top; the second one's paint falls back to the content area.
        {"page bottom at the top", 1500, 0, 2, {0, 1, 1, 2}},
        // The next page would begin right at the document's end: there is none.
        {"page bottom at the end", 1500, 1500, 1, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        // Builds the document without a parse. The order matters: empty the old document, add the
        // section, then lay it out so that the print finds its height. The document takes
        // ownership of the section.
        viewer_.PrepareNewDocument();
        viewer_.Document().AddSection(std::make_unique<FixedPageBottom>(&viewer_.Document(), c.height, c.pageBottom));
        viewer_.LayoutDocument();
        RecordProgress(viewer_);
        progress_.clear();
        sink_->Jobs.clear();
        // The limit of 5 also bounds a print that fails to move on: it would show up as five pages
        // instead of one or two.
        viewer_.PrintPages(1, 5);
        ASSERT_EQ(sink_->Jobs.size(), 1u) << c.what;
        EXPECT_EQ(testing_support::PdfInfo(sink_->Jobs[0].Kept)["Pages"], std::to_string(c.pages)) << c.what;
        EXPECT_EQ(progress_, c.progress) << c.what;
    }
}

TEST_F(PrintPagesTest, PrintAskedForWhileOneRunsDoesNothing)
{
    Load(viewer_, NumberedParagraphs(75));
    RecordProgress(viewer_);
    int nested = 0;
    hooks_.onPump = [&] {
        ++nested;
        // Calls back into the running print. If the inner call were not turned away, it would pump
        // again and recurse through this handler.
        viewer_.PrintPages(1, 9999);
    };
    viewer_.PrintPages(1, 9999);
    // The handler refers to a local variable, while hooks_ outlives the test body, so it is
    // removed here.
    hooks_.onPump = nullptr;
    EXPECT_GT(nested, 0);
    // Exactly the reports of an undisturbed print: the inner calls do not even report the 0 that a
    // busy viewer gives.
    EXPECT_EQ(progress_, (std::vector<int>{0, 1, 1, 2, 3}));
    ASSERT_EQ(sink_->Jobs.size(), 1u);
    EXPECT_EQ(Concatenated(SheetNumbers()), OneTo(75));
}

TEST_F(PrintPagesTest, LoadingAnotherDocumentAndReleasingTheViewerWhilePagesPrintLeaveThePagesWhole)
{
    // A plain pointer without an owner here, because Release() below leaves the deletion to the
    // viewer itself.
    auto* viewer = new TPageViewer;
    bool freed = false;
    struct Watch : plat::TComponent
    {
        bool& freed;
        Watch(plat::TComponent* owner, bool& f) : plat::TComponent(owner), freed(f) {}
        ~Watch() override { freed = true; }
    };
    // Owned by the viewer and destroyed along with it, which sets freed. The test can thus see the
    // viewer go without touching its memory.
    new Watch(viewer, freed);
    viewer->SetParent(&host_.control);
    viewer->SetBounds(0, 0, 300, 200);
    Load(*viewer, NumberedParagraphs(75));
    const std::string other = "<p>Ganz anders</p><p>Zweite Zeile</p>";
    int pumps = 0;
    hooks_.onPump = [&] {
        ++pumps;
        if (pumps == 1) {
            // The new document is in the viewer at once, during the print, yet the sheets must
            // still show the old one.
            Load(*viewer, other);
            EXPECT_EQ(viewer->Document().Count() > 0, true);
        } else if (pumps == 2) {
            viewer->Release();
        }
        // Gives a deletion queued by Release() the chance to run, so the check after it would
        // catch the viewer going too early.
        QCoreApplication::processEvents();
        EXPECT_FALSE(freed) << "not while pages print";
    };
    viewer->PrintPages(1, 9999);
    // Removed before the last processEvents(), since the handler uses the viewer, which is gone
    // after that.
    hooks_.onPump = nullptr;
    // A third pump shows that the print carried on after both the load and the release.
    EXPECT_GE(pumps, 3);
    EXPECT_FALSE(freed);

    ASSERT_EQ(sink_->Jobs.size(), 1u);
    const auto sheets = SheetNumbers();
    EXPECT_EQ(sheets.size(), 3u);
    // All 75 paragraphs in order: the pages come from the document as it stood when the print
    // began, not from the one loaded in between.
    EXPECT_EQ(Concatenated(sheets), OneTo(75));
    const std::string text = testing_support::PdfPageText(sink_->Jobs[0].Kept, 1);
    EXPECT_EQ(text.find("Ganz anders"), std::string::npos);

    // The deletion waits for the event loop, so the viewer still exists when PrintPages() returns
    // and must not be used after this call.
    QCoreApplication::processEvents();
    EXPECT_TRUE(freed) << "freed once the print has returned";
}

} // namespace
