// The viewer parses with the tree builder unless a test replaces the parse: loads give the document's title and
// its sections.
#include "html/doc/section_list.h"
#include "html/forms/edit_control.h"
#include "html/parser/doc_dump.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/streams.h"

#include "html/support/sheet_serving.h"
#include "viewer_on_host.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// The tests load small pages into a viewer and check what the parse leaves behind: title, base,
// target, callbacks and sections. Lines() flattens the document's dump and picks lines by kind, so
// section order and text can be compared without walking section objects. The test with the style
// sheet builds its own viewer instead, because it must act in the middle of a load.
struct ParseFixture : ViewerOnHost
{
    // The document's lines of the given kind ("text", "pre", "table" ...), without their indent.
    std::vector<std::string> Lines(const std::string& kind)
    {
        std::vector<std::string> out;
        for (const std::string& line : DumpDocument(viewer.Document())) {
            const size_t start = line.find_first_not_of(' ');
            // The npos test has to come first: for a blank line, compare() with that start would
            // throw out_of_range.
            if (start == std::string::npos || line.compare(start, kind.size(), kind) != 0)
                continue;
            // The kind must be a whole word. With kind "text", a line beginning `text "links`
            // counts, while one beginning with a longer word such as "textual" does not.
            if (line.size() == start + kind.size() || line[start + kind.size()] == ' ')
                out.push_back(line.substr(start));
        }
        return out;
    }
};

const char* const TwoParagraphs = "<html><head><title>Gartenteich</title><base href=\"http://host/f/\" target=\"main\">"
                                  "</head><body><p>Erster Absatz</p><p>Zweiter Absatz</p></body></html>";

bool StartsWith(const std::string& line, const std::string& prefix)
{
    // compare() clips the range to the line's length, so a line shorter than the prefix is simply
    // unequal. Callers leave out the closing quote, which keeps the rest of the dump line out of
    // the check.
    return line.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST(PageViewerParse, HtmlFileGivesTitleBaseAndSections)
{
    ParseFixture f;
    f.viewer.LoadHtmlFile(f.WriteFile("post.htm", TwoParagraphs));
    EXPECT_EQ(f.viewer.TitleText, "Gartenteich");
    EXPECT_EQ(f.viewer.BasePath, "http://host/f/");
    EXPECT_EQ(f.viewer.DefaultTarget, "main");
    const std::vector<std::string> texts = f.Lines("text");
    // ASSERT rather than EXPECT, because the next checks index both elements.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(StartsWith(texts[0], "text \"Erster Absatz")) << texts[0];
    EXPECT_TRUE(StartsWith(texts[1], "text \"Zweiter Absatz")) << texts[1];
    EXPECT_GT(f.viewer.DocHeight, 0);
}

TEST(PageViewerParse, StreamGivesTitleAndTable)
{
    ParseFixture f;
    plat::TMemoryStream stream;
    // No html, head or body tags here: the title and the table must be recognised without them.
    stream.WriteString("<title>Heizung</title><table><tr><td>links</td><td>rechts</td></tr></table><p>unten</p>");
    f.viewer.LoadSourceStream(stream);
    EXPECT_EQ(f.viewer.TitleText, "Heizung");
    EXPECT_EQ(f.Lines("table").size(), 1u);
    const std::vector<std::string> texts = f.Lines("text");
    // Cell texts count too, since Lines() drops the indent of nested lines. They come in document
    // order, before the paragraph after the table.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(StartsWith(texts[0], "text \"links"));
    EXPECT_TRUE(StartsWith(texts[1], "text \"rechts"));
    EXPECT_TRUE(StartsWith(texts[2], "text \"unten"));
}

TEST(PageViewerParse, PlainTextFileGivesOnePreformattedSectionPerLine)
{
    ParseFixture f;
    f.viewer.LoadPlainTextFile(f.WriteFile("notes.txt", "<b>erste</b>\nzweite\n"));
    const std::vector<std::string> pre = f.Lines("pre");
    // At least two, not exactly two: whether the text's final newline yields a further, empty
    // section is left open.
    ASSERT_GE(pre.size(), 2u);
    EXPECT_TRUE(StartsWith(pre[0], "pre \"<b>erste</b>")) << pre[0];
    EXPECT_TRUE(StartsWith(pre[1], "pre \"zweite")) << pre[1];
    EXPECT_TRUE(f.Lines("text").empty());
    EXPECT_TRUE(f.viewer.TitleText.empty());
}

TEST(PageViewerParse, MetaRefreshOfTheDocumentReachesTheViewer)
{
    ParseFixture f;
    std::vector<std::string> metas;
    int delay = -1;
    std::string url;
    // Both callbacks are set before the load because they fire during it.
    f.viewer.OnMeta = [&](plat::TComponent* sender, const std::string& httpEq, const std::string&,
                          const std::string& content) {
        EXPECT_EQ(sender, &f.viewer);
        metas.push_back(httpEq + "=" + content);
    };
    f.viewer.OnMetaRefresh = [&](plat::TComponent*, int d, const std::string& u) {
        delay = d;
        url = u;
    };
    f.viewer.LoadHtmlFile(f.WriteFile("r.htm", "<head><meta http-equiv=\"refresh\" content=\"3; url=next.htm\">"
                                               "</head><body>x</body>"));
    // OnMeta gets the content attribute whole, while OnMetaRefresh gets it taken apart: "3;
    // url=next.htm" becomes delay 3 and url "next.htm".
    EXPECT_EQ(metas, std::vector<std::string>{"refresh=3; url=next.htm"});
    EXPECT_EQ(delay, 3);
    EXPECT_EQ(url, "next.htm");
}

TEST(PageViewerParse, PaintForcedInsideAPumpingSheetRequestPaintsNothing)
{
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    testing_support::QtPumpRecorder pump;
    testing_support::ShownHost host;
    testing_support::SheetServing<TPageViewer> viewer;
    viewer.SetParent(&host.control);
    viewer.SetBounds(0, 0, 300, 200);
    plat::TMemoryStream first;
    first.WriteString("<p>Erster Absatz</p>");
    viewer.LoadSourceStream(first);
    // Runs the events left over from the first load, so that they do not wait until the request
    // below pumps.
    QCoreApplication::processEvents();

    // The document's paint sets its page bottom first thing; a value it never sets shows that no paint ran.
    constexpr int32_t Untouched = -7;
    bool busy = false;
    // Starts at 0 rather than Untouched, so the comparison after the load fails if DuringRequest
    // did not run.
    int32_t pageBottom = 0;
    viewer.Sheets["s.css"] = "p { color: red }";
    viewer.DuringRequest = [&] {
        busy = viewer.Busy;
        viewer.Document().PageBottom = Untouched;
        viewer.PaintPanel().Invalidate();
        QCoreApplication::processEvents(); // the host's handler pumps: the queued paint runs
        // Covers the second way to paint: the pump above runs the queued paint, this one asks for
        // a paint directly.
        viewer.PaintPanel().Repaint();
        pageBottom = viewer.Document().PageBottom;
    };
    plat::TMemoryStream second;
    // The sheet's link stands between the paragraphs, so the request arrives when only part of the
    // document is built.
    second.WriteString("<p>Vor dem Blatt</p><link rel=\"stylesheet\" href=\"s.css\"><p>Nach dem Blatt</p>");
    viewer.LoadSourceStream(second);
    EXPECT_EQ(viewer.Requests, std::vector<std::string>{"s.css"});
    EXPECT_TRUE(busy);
    EXPECT_EQ(pageBottom, Untouched) << "the half-built document was painted";

    // Once the load is over the whole page paints.
    viewer.PaintPanel().Repaint();
    // The counterpart to the check above: a paint that does run replaces the marker value.
    EXPECT_NE(viewer.Document().PageBottom, Untouched);
    const std::vector<std::string> dump = DumpDocument(viewer.Document());
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(),
                            [](const std::string& line) { return line.find("Nach dem Blatt") != std::string::npos; }))
        << "the parse went on after the request";
}

TEST(PageViewerParse, FormStateComesBackIntoTheSamePageLoadedAgain)
{
    ParseFixture f;
    const std::string page = "<form><input name=\"q\" value=\"Heizung\"></form><p>Suche</p>";
    plat::TMemoryStream stream;
    stream.WriteString("<p>ohne Formular</p>");
    f.viewer.LoadSourceStream(stream);
    EXPECT_EQ(f.viewer.SaveFormState(), nullptr) << "a page without forms has no state";

    // Looks the control up on each call, since load() replaces the document's contents and a kept
    // reference could dangle. The count is checked with EXPECT because ASSERT cannot be used in a
    // lambda that returns a value.
    const auto edit = [&f]() -> plat::TEdit& {
        const auto& controls = *f.viewer.Document().FormControlList;
        EXPECT_EQ(controls.size(), 1u);
        return *dynamic_cast<TEditFormControlObj&>(*controls.at(0)).Edit();
    };
    const auto load = [&] {
        // Without the Clear the page would be appended to what the previous load left in the
        // stream.
        stream.Clear();
        stream.WriteString(page);
        f.viewer.LoadSourceStream(stream);
    };
    load();
    edit().SetText("Kaminofen");
    const std::unique_ptr<TFormData> state = f.viewer.SaveFormState();
    ASSERT_NE(state, nullptr);
    load();
    // The reload brings back the value from the markup, so "Kaminofen" at the end can only come
    // from the restored state.
    EXPECT_EQ(edit().Text(), "Heizung");
    // A null state is accepted and leaves the controls as they are.
    f.viewer.RestoreFormState(nullptr);
    EXPECT_EQ(edit().Text(), "Heizung");
    f.viewer.RestoreFormState(state.get());
    EXPECT_EQ(edit().Text(), "Kaminofen");
}
