// The viewer's loads, with a stand-in parser that builds one section per line of the text and reports META
// refreshes the text asks for.
#include "html/doc/section_list.h"
#include "html/view/page_viewer.h"
#include "html/view/paint_panel.h"
#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"
#include "platform/gui/cursors.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"
#include "platform/gui/scrollbars.h"

#include "gui/control_recorder.h"
#include "html/doc/root_sections.h"
#include "support/paths.h"
#include "viewer_on_host.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// Each line becomes a section 100 high; a line "meta:CONTENT" reports a refresh META with that content, a line
// "title:T" names the document, a line "wide" is 2000 wide.
struct LineParser
{
    // Holds one entry per call of the parser, so its size tells a test how many loads really got
    // as far as parsing.
    std::vector<std::string> texts;
    std::vector<TParseKind> kinds;
    // What SetDocumentParser gave back on installing; the destructor puts it in place again, so a
    // later test does not meet a lambda whose object is gone.
    TDocumentParser previous;

    LineParser()
    {
        // The lambda keeps a pointer to this object, so the object must not be moved or copied
        // while its parser is installed.
        previous = SetDocumentParser([this](TPageViewer& v, const std::string& text, TParseKind kind) {
            texts.push_back(text);
            kinds.push_back(kind);
            TParsedHead head;
            size_t start = 0;
            // An empty text gives no section at all, and a newline at the very end adds no empty
            // one: after "a\n" start is 2, the size, and the loop stops. An empty line between two
            // others does become a section.
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos)
                    end = text.size();
                const std::string line = text.substr(start, end - start);
                // Searching backwards from position 0 can match only at the front, so this is a
                // test for the prefix; substr(5) then drops "meta:".
                if (line.rfind("meta:", 0) == 0)
                    v.MetaCallback(&v, "Refresh", "", line.substr(5));
                if (line.rfind("title:", 0) == 0)
                    head.Title = line.substr(6);
                // Meta and title lines get a section like the rest, so the height of a page is
                // always 100 times its number of lines.
                auto section = std::make_unique<zel_test::RootProbe>(&v.Document(), line);
                section->Height = 100;
                section->Positions = 1;
                if (line == "wide")
                    section->Width = 2000;
                v.Document().AddSection(std::move(section));
                // Steps over the newline. For the last line end is the size of the text, so start
                // becomes one more than that and ends the loop.
                start = end + 1;
            }
            return head;
        });
    }
    ~LineParser() { SetDocumentParser(previous); }
};

// The stand-in parser is installed once the viewer stands and removed before it goes.
struct LoadFixture : ViewerOnHost
{
    // A base class is built before the members of the derived one and destroyed after them, which
    // gives the parser the order it needs.
    LineParser parser;
};

} // namespace

TEST(PageViewerLoad, StreamAtItsEndLoadsWholeAndStartsAtTheTop)
{
    LoadFixture f;
    plat::TMemoryStream stream;
    stream.WriteString("title:First\nb\nc\nd");
    // Writing has left the position behind the last byte. A load that read on from there would see
    // nothing, so this makes sure the case is really the one meant.
    ASSERT_EQ(stream.Position(), stream.Size());
    f.viewer.LoadSourceStream(stream);
    EXPECT_EQ(f.viewer.DocumentText, "title:First\nb\nc\nd");
    EXPECT_EQ(f.viewer.TitleText, "First");
    // Four lines of 100 each; the title line counts too.
    EXPECT_EQ(f.viewer.DocHeight, 400);
    EXPECT_EQ(f.viewer.VertPos(), 0);
    EXPECT_TRUE(f.viewer.ShownFile.empty());
    EXPECT_FALSE(f.viewer.Busy);
}

// Each load from memory stops the sound exactly once, but the string list does so after
// OnParseBegin and the other two before it. The table fixes these orders as they are.
TEST(PageViewerLoad, MemoryLoadsStopTheSoundInTheirOwnOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(TPageViewer&)> load;
        std::vector<std::string> order;
    };
    // The sources stand outside the table because the lambdas hold references to them and run only
    // in the loop below.
    plat::TStringList list;
    list.Add("x");
    const char buffer[] = "x";
    plat::TMemoryStream stream;
    stream.WriteString("x");
    const std::vector<Case> cases = {
        {"strings", [&](TPageViewer& v) { v.LoadStringList(list); }, {"begin", "sound", "end"}},
        {"buffer", [&](TPageViewer& v) { v.LoadCharBuffer(buffer, 1); }, {"sound", "begin", "end"}},
        {"stream", [&](TPageViewer& v) { v.LoadSourceStream(stream); }, {"sound", "begin", "end"}},
    };
    for (const Case& k : cases) {
        LoadFixture f;
        std::vector<std::string> order;
        f.viewer.OnParseBegin = [&](plat::TComponent*, std::string&) { order.push_back("begin"); };
        f.viewer.OnParseEnd = [&](plat::TComponent*) { order.push_back("end"); };
        // A stop is a sound request with an empty source, no loops and terminate set; any other
        // request fails here.
        f.viewer.OnSoundRequest = [&](plat::TComponent*, const std::string& src, int loop, bool terminate) {
            EXPECT_TRUE(src.empty() && loop == 0 && terminate) << k.name;
            order.push_back("sound");
        };
        k.load(f.viewer);
        EXPECT_EQ(order, k.order) << k.name;
        // Guards the index in the next check, and shows that the load parsed once.
        ASSERT_EQ(f.parser.kinds.size(), 1u) << k.name;
        EXPECT_EQ(f.parser.kinds[0], TParseKind::Html) << k.name;
    }
}

TEST(PageViewerLoad, MetaRefreshIsRaisedAfterASuccessfulLoad)
{
    struct Case
    {
        std::string content;
        bool handler;
        int delay; // 0: no refresh
        std::string url;
    };
    // A delay of 0 is raised to 1. The "url=" key is found in either case and with or without a
    // blank before it, while the address keeps its case. A number alone gives an empty address,
    // and a delay that is no number gives no refresh. In the last row nobody listens, and
    // RefreshDelay stays 0.
    const std::vector<Case> cases = {
        {"0; URL=next.htm", true, 1, "next.htm"},
        {"5;url=Other.HTM", true, 5, "Other.HTM"},
        {"7", true, 7, ""},
        {"soon; url=x.htm", true, 0, ""},
        {"0; url=x.htm", false, 0, ""},
    };
    for (const Case& k : cases) {
        LoadFixture f;
        std::vector<std::pair<int, std::string>> raised;
        if (k.handler)
            f.viewer.OnMetaRefresh = [&](plat::TComponent*, int delay, const std::string& url) {
                raised.emplace_back(delay, url);
            };
        plat::TMemoryStream stream;
        stream.WriteString("meta:" + k.content);
        f.viewer.LoadSourceStream(stream);
        if (k.delay == 0) {
            EXPECT_TRUE(raised.empty()) << k.content;
            EXPECT_EQ(f.viewer.RefreshDelay, 0) << k.content;
        } else {
            // Must stop the test on failure, since the next line reads the first element.
            ASSERT_EQ(raised.size(), 1u) << k.content;
            EXPECT_EQ(raised[0], std::make_pair(k.delay, k.url)) << k.content;
        }
    }
}

TEST(PageViewerLoad, FailingParseEndStillShowsThePageAndRaisesNoRefresh)
{
    LoadFixture f;
    // Four lines, 400 high with one of them wide, give the view room to move both ways. The
    // position set next is away from 0, so the zeros checked at the end prove a reset.
    f.viewer.LoadHtmlFile(f.WriteFile("shown.htm", "a\nb\nc\nwide"));
    f.viewer.MoveTopTo(100);
    f.viewer.SetHorzPos(40);
    bool refreshed = false;
    f.viewer.OnMetaRefresh = [&](plat::TComponent*, int, const std::string&) { refreshed = true; };
    // The exception leaves the handler in the middle of the load and has to reach the caller, yet
    // the load must still finish its layout and clear its flags.
    f.viewer.OnParseEnd = [](plat::TComponent*) { throw plat::Exception("handler failed"); };
    plat::TMemoryStream stream;
    // The text asks for a refresh after 1, so without the failure OnMetaRefresh would be due; its
    // three lines make the new height 300.
    stream.WriteString("meta:1; url=x\nb\nc");
    EXPECT_THROW(f.viewer.LoadSourceStream(stream), plat::Exception);
    EXPECT_EQ(f.viewer.DocHeight, 300) << "what was parsed is laid out";
    EXPECT_EQ(f.viewer.VertPos(), 0) << "and shown from the top, as after a good load";
    EXPECT_EQ(f.viewer.HorzPos(), 0);
    EXPECT_TRUE(f.viewer.ShownFile.empty());
    EXPECT_FALSE(refreshed);
    // A flag left set would make the viewer ignore later loads, as a load while busy does nothing.
    EXPECT_FALSE(f.viewer.Busy);
    EXPECT_FALSE(f.viewer.InLayout);
}

TEST(PageViewerLoad, FileLoadsKeepOrResetTheViewAndRefuseWhatTheyCannotLoad)
{
    LoadFixture f;
    // The two files differ in height, 600 against 700, so DocHeight tells which one is shown.
    const std::string tall = f.WriteFile("tall.htm", "a\nb\nc\nd\ne\nwide");
    const std::string other = f.WriteFile("other.htm", "a\nb\nc\nd\ne\nf\nwide");
    f.viewer.LoadHtmlFile(tall);
    EXPECT_EQ(f.viewer.ShownFile, tall);
    EXPECT_EQ(f.viewer.DocHeight, 600);
    f.viewer.MoveTopTo(250);
    f.viewer.SetHorzPos(40);
    ASSERT_EQ(f.viewer.HorzPos(), 40);

    // The same file again keeps the view; a destination after "#" does not become part of the name.
    f.viewer.LoadHtmlFile(tall + "#nowhere#at all");
    // The name ends at the first "#"; cut at the second, it would still hold "#nowhere". The
    // destination is not on the page, so the view stays where it was.
    EXPECT_EQ(f.viewer.ShownFile, tall);
    EXPECT_EQ(f.viewer.VertPos(), 250);
    EXPECT_EQ(f.viewer.HorzPos(), 40);

    // A missing file, an empty name and a call while busy leave the document as it is.
    const std::string missing = (f.dir / "missing.htm").string();
    try {
        f.viewer.LoadHtmlFile(missing);
        // Reached only when the load did not throw; without it a silent return would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const plat::EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Can't locate file: " + missing);
    }
    f.viewer.LoadHtmlFile("");
    // Set by hand to stand for a load that is still running.
    f.viewer.Busy = true;
    f.viewer.LoadHtmlFile(other);
    f.viewer.Busy = false;
    // The first load and its repetition were parsed; the three refused calls never came to the
    // parser.
    EXPECT_EQ(f.parser.texts.size(), 2u);
    EXPECT_EQ(f.viewer.ShownFile, tall);
    EXPECT_EQ(f.viewer.DocHeight, 600);
    EXPECT_EQ(f.viewer.VertPos(), 250);
    EXPECT_FALSE(f.viewer.Busy);

    // Another file starts at the top.
    f.viewer.LoadPlainTextFile(other);
    EXPECT_EQ(f.viewer.VertPos(), 0);
    EXPECT_EQ(f.viewer.HorzPos(), 0);
    EXPECT_EQ(f.viewer.DocKind, 1);
    EXPECT_EQ(f.parser.kinds.back(), TParseKind::PlainText);
}

TEST(PageViewerLoad, FileLoadsShowTheHourglassUntilTheyEndAlsoWhenTheyFail)
{
    LoadFixture f;
    // A cursor other than the default, so that a load which restored the default instead of the
    // earlier cursor would be noticed.
    plat::TScreenCursorScope before(plat::crCross); // what the host showed before the load
    const std::string page = f.WriteFile("p.htm", "a");
    const std::string missing = (f.dir / "missing.htm").string();
    plat::TMemoryStream stream;
    stream.WriteString("a");
    std::vector<plat::TCursor> seen;
    // OnParseBegin runs inside the load, which makes it the place to look at the cursor in the
    // meantime.
    f.viewer.OnParseBegin = [&](plat::TComponent*, std::string&) { seen.push_back(plat::ScreenCursor()); };
    struct Case
    {
        const char* name;
        std::function<void()> load;
        std::vector<plat::TCursor> during;
    };
    // The missing file fails before parsing begins, hence its empty list. A stream load leaves the
    // cursor alone.
    const std::vector<Case> cases = {
        {"html file", [&] { f.viewer.LoadHtmlFile(page); }, {plat::crHourGlass}},
        {"text file", [&] { f.viewer.LoadPlainTextFile(page); }, {plat::crHourGlass}},
        {"missing file", [&] { EXPECT_THROW(f.viewer.LoadHtmlFile(missing), plat::EInOutError); }, {}},
        {"stream", [&] { f.viewer.LoadSourceStream(stream); }, {plat::crCross}},
    };
    for (const Case& k : cases) {
        // All cases share one viewer, so what the previous case saw has to go first.
        seen.clear();
        k.load();
        EXPECT_EQ(seen, k.during) << k.name;
        EXPECT_EQ(plat::ScreenCursor(), plat::crCross) << k.name;
    }
}

TEST(PageViewerLoad, ClearEmptiesDocumentAndStateButKeepsTheFileAndItsText)
{
    LoadFixture f;
    f.viewer.SetOuterBase("http://outer/");
    const std::string file = f.WriteFile("t.htm", "title:Tall\nb\nc\nwide");
    f.viewer.LoadHtmlFile(file);
    f.viewer.CaretIndex = 3;
    f.viewer.SelAnchor = 2;
    ASSERT_TRUE(f.viewer.VScrollBar().Visible());
    ASSERT_TRUE(f.viewer.HScrollBar().Visible());
    int stops = 0;
    // Set after the file was loaded, so the stop that belongs to that load is not counted. The sum
    // grows by one only for a request that is a real stop.
    f.viewer.OnSoundRequest = [&](plat::TComponent*, const std::string& src, int loop, bool terminate) {
        stops += src.empty() && loop == 0 && terminate;
    };

    // While busy, clearing must leave the document alone and must not touch the sound either.
    f.viewer.Busy = true;
    f.viewer.ClearDocument();
    f.viewer.Busy = false;
    EXPECT_EQ(f.viewer.TitleText, "Tall") << "nothing while busy";
    EXPECT_EQ(stops, 0);

    f.viewer.ClearDocument();
    EXPECT_EQ(f.viewer.Document().Count(), 0);
    EXPECT_TRUE(f.viewer.TitleText.empty());
    EXPECT_TRUE(f.viewer.BasePath.empty());
    EXPECT_TRUE(f.viewer.OuterBase.empty());
    EXPECT_FALSE(f.viewer.VScrollBar().Visible());
    EXPECT_EQ(f.viewer.VScrollBar().Max32(), 0);
    // With the horizontal bar gone, the vertical one is as high as the paint panel.
    EXPECT_EQ(f.viewer.VScrollBar().Height(), f.viewer.PaintPanel().Height());
    EXPECT_FALSE(f.viewer.HScrollBar().Visible());
    EXPECT_EQ(f.viewer.CaretIndex, 0);
    EXPECT_EQ(f.viewer.SelAnchor, -1);
    EXPECT_EQ(stops, 1) << "the background sound stops";
    // The file name and its text outlive the clearing, unlike the title and the bases.
    EXPECT_EQ(f.viewer.ShownFile, file);
    EXPECT_EQ(f.viewer.DocumentText, "title:Tall\nb\nc\nwide");
}

TEST(PageViewerLoad, PicturePageWritesTheNameAsAnAttributeWhateverItsLength)
{
    LoadFixture f;
    // With its folder the name is far longer than 255 characters.
    const std::string tail = std::string(240, 'x') + ".gif";
    // The file name itself has 7 + 240 + 4 = 251 characters, which common file systems still
    // accept; the folder in front brings the whole path above 255.
    const std::string name = f.WriteFile("a&b\"c<d" + tail, "GIF89a");
    f.viewer.LoadPictureFile(name);
    ASSERT_EQ(f.parser.texts.size(), 1u);
    // The ampersand, the quote and the less-than sign are written as entities, since a bare quote
    // would end the attribute early.
    const std::string written = (f.dir / "a&amp;b&quot;c&lt;d").string() + tail;
    EXPECT_EQ(f.parser.texts[0], "<img src=\"" + written + "\">");
    EXPECT_EQ(f.parser.kinds[0], TParseKind::Picture);
    EXPECT_EQ(f.viewer.DocKind, 2);
    // The image tag is made for the parser alone and does not show up as the text of the document.
    EXPECT_TRUE(f.viewer.DocumentText.empty());
}

TEST(PageViewerLoad, NestedLoadDoesNothingAndAReleaseWaitsForTheLoad)
{
    LoadFixture f;
    auto* v = new TPageViewer;
    bool freed = false;
    // A component is destroyed together with its owner, so the destructor of this one tells when
    // the viewer goes, without touching the viewer.
    struct Watch : plat::TComponent
    {
        bool& freed;
        Watch(plat::TComponent* owner, bool& f) : plat::TComponent(owner), freed(f) {}
        ~Watch() override { freed = true; }
    };
    new Watch(v, freed);
    v->SetParent(&f.host.control);
    v->SetBounds(0, 0, 200, 100);
    plat::TMemoryStream inner;
    inner.WriteString("inner");
    // Called while the outer load runs. If it were not ignored it would raise OnParseBegin again
    // and call itself without end.
    v->OnParseBegin = [&](plat::TComponent*, std::string&) { v->LoadSourceStream(inner); };
    v->OnParseEnd = [&](plat::TComponent*) {
        v->Release();
        QCoreApplication::processEvents(); // a handler may pump
        EXPECT_FALSE(freed) << "not while the load runs";
    };
    plat::TMemoryStream outer;
    outer.WriteString("outer\nb");
    v->LoadSourceStream(outer);
    EXPECT_EQ(f.parser.texts, (std::vector<std::string>{"outer\nb"})) << "the nested load did nothing";
    // Returning from the load does not free the viewer yet; that takes another round of the event
    // loop.
    EXPECT_FALSE(freed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(freed) << "freed once the load has returned";
}
