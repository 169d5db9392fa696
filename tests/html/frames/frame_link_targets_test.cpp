// Where a clicked link goes, with QTest clicks on the links of documents the frame viewer shows, measured with the
// fixed provider: what was requested, what changed, the history entries made and what the application heard.
#include "frames_on_host.h"

#include "html/doc/font_runs.h"
#include "html/doc/section_list.h"
#include "html/frames/view_frame.h"
#include "html/view/paint_panel.h"
#include "platform/gui/canvas.h"
#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using html::TFrameViewer;
using html::TPageViewer;

namespace {

// Fixture for the tests in which the mouse acts on a link. Members are built in order and
// destroyed in reverse, so the fixed measuring is in place before the frame viewer exists and
// outlasts it.
struct LinksOnHost
{
    // The hit tests and the fixture measure alike: every byte 8 pixels wide.
    plat::TScreenProviderScope provider{std::make_shared<plat::TFixedAdvanceProvider>()};
    FramesOnHost t;
    std::vector<std::string> heard; // what the application's events were told, in order

    LinksOnHost()
    {
        // Away from every window: Qt moves nothing when a test puts the pointer where it already stands.
        QCursor::setPos(QPoint(2999, 2999));
        // The cases expect up to two top-level entries, and two in a frame, so the history needs
        // room for more than the page on show.
        t.fv->SetHistoryMaxCount(10);
    }

    // The viewer whose document shows text.
    TPageViewer* ViewerShowing(const std::string& text)
    {
        // The lowest index wins when several viewers show the text, so a test has to click words
        // that occur in one frame only.
        for (int i = 0; i < t.fv->ViewerTotal(); ++i)
            if (t.fv->ViewerByIndex(i)->Document().SearchText(0, text, true) >= 0)
                return t.fv->ViewerByIndex(i);
        return nullptr;
    }

    // A left click two pixels into the first character of text, in the viewer given or the one that shows it.
    void Click(const std::string& text, TPageViewer* viewer = nullptr)
    {
        // A caller names the viewer itself when the search could not be relied on, as for a click
        // made in the middle of a load.
        if (!viewer)
            viewer = ViewerShowing(text);
        ASSERT_NE(viewer, nullptr) << text;
        // The hit tests answer for what the last paint placed.
        viewer->PaintPanel().Repaint();
        const int32_t found = viewer->Document().SearchText(0, text, true);
        const std::unique_ptr<plat::TCanvas> canvas = plat::CreateScreenCanvas();
        int32_t x = 0, y = 0;
        ASSERT_TRUE(viewer->Document().CaretToPoint(canvas.get(), found, x, y)) << text;
        // Document coordinates less the scroll offset give panel coordinates. With y at 500 and
        // YOff at 480 the click lands at 24 on the panel, 4 pixels below the top of the line.
        const QPoint at(x + 2, y - viewer->Document().YOff + 4);
        QTest::mouseClick(viewer->PaintPanel().Widget(), Qt::LeftButton, {}, at);
    }

    // "top" when another set is on show, else the NAMEs of the frames whose document changed, else "".
    std::string Changed(html::TFrameSet* setBefore, const std::map<std::string, std::string>& sourcesBefore)
    {
        // Compared first, because the sources noted before belong to the old set; with another set
        // on show, comparing frame by frame would say nothing.
        if (t.fv->CurFrameSet() != setBefore)
            return "top";
        std::string changed;
        // The map runs in name order, so several names would come out sorted, not in frame order.
        // A name that was absent before counts as changed. A jump inside the same document leaves
        // Source alone and gives "".
        for (const auto& [name, source] : Sources())
            if (const auto it = sourcesBefore.find(name); it == sourcesBefore.end() || it->second != source)
                changed += (changed.empty() ? "" : ",") + name;
        return changed;
    }

    // Frame NAME to the document it shows. Only the direct frames of the current set are read, so
    // a change inside a nested set goes unseen here. Keys keep their case, which holds "main" and
    // "MAIN" apart; frames sharing one name would overwrite each other.
    std::map<std::string, std::string> Sources()
    {
        std::map<std::string, std::string> sources;
        for (html::TViewFrame* frame : t.fv->CurFrameSet()->Frames)
            sources[frame->WinName] = frame->Source;
        return sources;
    }
};

// What surrounds the click in a case: which application events answer it, and whether it comes at
// rest or in the middle of another load.
enum class Hook
{
    None,
    TakesTheClick,   // OnHotSpotTargetClick sets Handled
    BlankWindow,     // OnBlankWindowRequest is assigned
    DuringALoad,     // the click comes while a top-level load asks for its document
};

// One row of the table: the link, the surroundings of the click, and the state expected
// afterwards. The last two members have defaults, so a row about a single page can end after
// heard.
struct LinkCase
{
    const char* behaviour;
    const char* link; // the A element clicked, its text "Weiter"
    Hook hook;
    std::vector<std::string> requests; // after the first load's
    std::string changed;               // "top", frame NAMEs, or "" for nothing
    std::vector<std::string> history;  // top-level entries, newest first
    std::string visited;               // first of Visited afterwards
    std::vector<std::string> heard;    // the application's events
    // A document of frames in place of the single page p.htm, started from "set.htm"; the link's page, a.htm, is
    // long enough to scroll.
    std::map<std::string, std::string> docs = {};
    // Left empty, the counts are not checked, as in the row where _top puts a single page in place
    // of the set.
    std::vector<int> frameEntries = {}; // each frame's history count afterwards, in the set's frame order
};

// A page long enough to scroll, with the link at the top and the anchor "unten" far below it.
std::string LongPage(const std::string& link)
{
    // The link comes first so that it can be clicked without scrolling, and the 120 paragraphs
    // push the anchor out of view, which gives a jump to "#unten" somewhere to go.
    std::string page = "<p>" + link;
    for (int i = 0; i < 120; ++i)
        page += "<p>Zeile " + std::to_string(i);
    return page + "<p><a name=\"unten\">Unten</a>";
}

// Two frames, links (a.htm, which holds the link) and rechts (b.htm).
std::map<std::string, std::string> LinksAndRight()
{
    // a.htm is missing from the map on purpose of the row's link: the test writes that page itself
    // from LongPage.
    return {{"set.htm", "<frameset cols=\"50%,50%\"><frame name=\"links\" src=\"a.htm\">"
                        "<frame name=\"rechts\" src=\"b.htm\"></frameset>"},
            {"b.htm", "<p>Rechts"}};
}


// Takes the map by value and hands back the changed copy, so a row can replace one document of a
// shared set. A name already present is overwritten.
std::map<std::string, std::string> With(std::map<std::string, std::string> docs, const std::string& name,
                                        const std::string& text)
{
    docs[name] = text;
    return docs;
}

} // namespace

// Runs each row on a fresh fixture in three steps: load the start page, note what is on show and
// forget its requests, then click and compare. Everything expected is therefore the effect of the
// click, apart from the history and visited entries, which still include the start page.
TEST(FrameLinkTargets, EachTargetLoadsWhereItSaysAndRecordsWhatItShould)
{
    // The history column is top level only. A load into one frame leaves it at {"set.htm"} and
    // shows in frameEntries instead: {2, 1} means the left frame gained an entry beside its first
    // document while the right one kept its single entry.
    const std::vector<LinkCase> cases = {
        {"a single page linking to another page replaces it at top level", "<a href=\"q.htm\">Weiter</a>",
         Hook::None, {"q.htm"}, "top", {"q.htm", "p.htm"}, "q.htm", {}},
        {"the query is only in the visited name", "<a href=\"a.htm?x=1#top\">Weiter</a>", Hook::None, {"a.htm"},
         "top", {"a.htm", "p.htm"}, "a.htm?x=1#top", {}},
        {"_blank without a window request loads nothing", "<a href=\"q.htm\" target=\"_blank\">Weiter</a>",
         Hook::None, {}, "", {"p.htm"}, "p.htm", {}},
        {"_blank with a window request hands the link on", "<a href=\"q.htm?k=2#s\" target=\"_blank\">Weiter</a>",
         Hook::BlankWindow, {}, "", {"p.htm"}, "q.htm?k=2#s", {"blank _blank q.htm?k=2#s"}},
        {"the application taking the click stops it", "<a href=\"q.htm\" target=\"rechts\">Weiter</a>",
         Hook::TakesTheClick, {}, "", {"p.htm"}, "p.htm", {"click rechts q.htm"}},
        {"a click while a load runs is swallowed", "<a href=\"q.htm\">Weiter</a>", Hook::DuringALoad,
         {"slow.htm"}, "top", {"slow.htm", "p.htm"}, "slow.htm", {}},
        // Links inside frames.
        {"no target loads into the link's own frame", "<a href=\"q.htm\">Weiter</a>", Hook::None, {"q.htm"}, "links",
         {"set.htm"}, "q.htm", {}, LinksAndRight(), {2, 1}},
        {"_self loads into the link's own frame", "<a href=\"q.htm\" target=\"_self\">Weiter</a>", Hook::None,
         {"q.htm"}, "links", {"set.htm"}, "q.htm", {}, LinksAndRight(), {2, 1}},
        {"_SELF counts as _self", "<a href=\"q.htm\" target=\"_SELF\">Weiter</a>", Hook::None, {"q.htm"}, "links",
         {"set.htm"}, "q.htm", {}, LinksAndRight(), {2, 1}},
        {"a named frame takes the document", "<a href=\"q.htm\" target=\"rechts\">Weiter</a>", Hook::None,
         {"q.htm"}, "rechts", {"set.htm"}, "q.htm", {}, LinksAndRight(), {1, 2}},
        {"of main and MAIN the second frame wins", "<a href=\"q.htm\" target=\"main\">Weiter</a>", Hook::None,
         {"q.htm"}, "MAIN", {"set.htm"}, "q.htm", {},
         {{"set.htm", "<frameset cols=\"50%,50%\"><frame name=\"main\" src=\"a.htm\">"
                      "<frame name=\"MAIN\" src=\"b.htm\"></frameset>"},
          {"b.htm", "<p>Rechts"}},
         {1, 2}},
        {"_top from inside a frame replaces the whole set", "<a href=\"q.htm#s\" target=\"_top\">Weiter</a>",
         Hook::None, {"q.htm"}, "top", {"q.htm", "set.htm"}, "q.htm#s", {}, LinksAndRight()},
        {"_parent passes the nested set to the frame that holds it",
         "<a href=\"q.htm\" target=\"_parent\">Weiter</a>", Hook::None, {"q.htm"}, "links", {"set.htm"}, "q.htm", {},
         {{"set.htm", "<frameset cols=\"50%,50%\"><frame name=\"links\" src=\"nest.htm\">"
                      "<frame name=\"rechts\" src=\"b.htm\"></frameset>"},
          {"nest.htm", "<frameset rows=\"50%,50%\"><frame name=\"oben\" src=\"a.htm\">"
                       "<frame name=\"unten\" src=\"b.htm\"></frameset>"},
          {"b.htm", "<p>Rechts"}},
         {2, 1}},
        {"a frame named _top is found before the special name", "<a href=\"q.htm\" target=\"_top\">Weiter</a>",
         Hook::None, {"q.htm"}, "_top", {"set.htm"}, "q.htm", {},
         {{"set.htm", "<frameset cols=\"50%,50%\"><frame name=\"links\" src=\"a.htm\">"
                      "<frame name=\"_top\" src=\"b.htm\"></frameset>"},
          {"b.htm", "<p>Rechts"}},
         {1, 2}},
        {"an empty frame gets a viewer for the document", "<a href=\"q.htm\" target=\"leer\">Weiter</a>",
         Hook::None, {"q.htm"}, "leer", {"set.htm"}, "q.htm", {},
         With(LinksAndRight(), "set.htm",
              "<frameset cols=\"*,*,*\"><frame name=\"links\" src=\"a.htm\"><frame name=\"rechts\" src=\"b.htm\">"
              "<frame name=\"leer\"></frameset>"),
         {1, 1, 1}},
        {"a # link jumps in its own frame and makes an entry there", "<a href=\"#unten\">Weiter</a>", Hook::None, {}, "",
         {"set.htm"}, "a.htm#unten", {}, LinksAndRight(), {2, 1}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LinksOnHost f;
        f.t.docs["p.htm"] = std::string("<p>Vorne ") + c.link + " hinten";
        f.t.docs["q.htm"] = "<p>Zweite Seite";
        // This short page is the target of the "a.htm?x=1#top" row and carries the anchor that
        // link names. Rows with frames replace it just below.
        f.t.docs["a.htm"] = "<p>Seite A<a name=\"top\">Anker</a>";
        if (!c.docs.empty()) {
            // With frames a.htm is the page clicked, so it gets the link. The row's own documents
            // are stored after it and would win if they named a.htm too.
            f.t.docs["a.htm"] = LongPage(c.link);
            for (const auto& [name, text] : c.docs)
                f.t.docs[name] = text;
        }
        f.t.docs["slow.htm"] = "<p>Langsam";
        // Assigned in every row, but it sets handled in one of them only. In the others the event
        // is heard, handled stays as it came, and the click goes on to its load.
        f.t.fv->OnHotSpotTargetClick = [&](plat::TComponent*, const std::string& target, const std::string& url,
                                           bool& handled) {
            if (c.hook == Hook::TakesTheClick) {
                f.heard.push_back("click " + target + " " + url);
                handled = true;
            }
        };
        // Left unassigned otherwise, because the assignment itself is what the _blank rows differ
        // in: without it nothing loads and the visited list keeps "p.htm" in front.
        if (c.hook == Hook::BlankWindow)
            f.t.fv->OnBlankWindowRequest = [&](plat::TComponent*, const std::string& target, const std::string& url) {
                f.heard.push_back("blank " + target + " " + url);
            };
        const std::string start = c.docs.empty() ? "p.htm" : "set.htm";
        f.t.fv->LoadRequested(start);
        if (c.docs.empty()) {
            ASSERT_EQ(f.t.fv->ViewerTotal(), 1);
        } else {
            ASSERT_GT(f.t.fv->ViewerTotal(), 0);
        }
        // Drops what the start page asked for, so that the list compared below begins with the
        // click.
        f.t.requests.clear();
        // Both are noted before the click, since Changed tells a top-level load from a frame's
        // load by comparing with them.
        html::TFrameSet* setBefore = f.t.fv->CurFrameSet();
        const auto sourcesBefore = f.Sources();

        if (c.hook == Hook::DuringALoad) {
            // The page stays on show while the next one is asked for.
            TPageViewer* shown = f.ViewerShowing("Weiter");
            // The click is made from inside the request for slow.htm, while that load is still
            // under way. The name test keeps a request for any other document from clicking again.
            f.t.during = [&](const std::string& src) {
                if (src == "slow.htm")
                    f.Click("Weiter", shown);
            };
            // The requests end as {"slow.htm"}: had the click been followed, q.htm would stand
            // there as well.
            f.t.fv->LoadRequested("slow.htm");
        } else {
            f.Click("Weiter");
        }

        // The whole list is compared, so an extra request fails the row just as a missing one
        // does.
        EXPECT_EQ(f.t.requests, c.requests);
        EXPECT_EQ(f.Changed(setBefore, sourcesBefore), c.changed);
        EXPECT_EQ(f.t.HistoryNames(), c.history);
        ASSERT_GT(f.t.fv->Visited.Count(), 0);
        // Entry 0 is the latest visit and keeps the link in full. For "a.htm?x=1#top" the request
        // is "a.htm", while this entry still carries the query and the anchor.
        EXPECT_EQ(f.t.fv->Visited[0], c.visited);
        EXPECT_EQ(f.heard, c.heard);
        // The busy state has to be given back on every path, including those where the click was
        // taken by the application or swallowed.
        EXPECT_FALSE(f.t.fv->IsBusy());
        if (!c.frameEntries.empty()) {
            std::vector<int> entries;
            // Counts are gathered in the set's frame order, unlike the names in Changed, which are
            // sorted.
            for (html::TViewFrame* frame : f.t.fv->CurFrameSet()->Frames)
                entries.push_back(frame->FrameHistory.Count());
            EXPECT_EQ(entries, c.frameEntries);
        }
    }
}

// Makes the focused viewer and the clicked one differ. If the target were taken from the focused
// viewer, "_blank" could not arrive, because that page holds no link.
TEST(FrameLinkTargets, TheLinksOwnTargetComesFromTheViewerClickedNotTheFocusedOne)
{
    LinksOnHost f;
    f.t.docs["set.htm"] = "<frameset cols=\"50%,50%\"><frame src=\"a.htm\" name=\"links\">"
                          "<frame src=\"b.htm\" name=\"rechts\"></frameset>";
    f.t.docs["a.htm"] = "<p>Links";
    f.t.docs["b.htm"] = "<p><a href=\"q.htm\" target=\"_blank\">Weiter</a>";
    std::vector<std::string> targets;
    f.t.fv->OnHotSpotTargetClick = [&](plat::TComponent*, const std::string& target, const std::string& url,
                                       bool& handled) {
        targets.push_back(target + " " + url);
        // Stops the click here, so the test sees the target the link carried and no load follows
        // from it.
        handled = true;
    };
    f.t.fv->LoadRequested("set.htm");
    ASSERT_EQ(f.t.fv->ViewerTotal(), 2);
    // The left frame had the focus last; the click lands in the right one.
    f.t.fv->CurFrameSet()->ActiveViewer = f.ViewerShowing("Links");
    f.Click("Weiter");
    EXPECT_EQ(targets, std::vector<std::string>({"_blank q.htm"}));
}

// Records every switch of the processing state during one click. An inner load that reported its
// own start and end would lengthen the list to four entries and fail the comparison.
TEST(FrameLinkTargets, ProcessingComesOnceOnAndOnceOffAroundAClickThatLoadsTheTop)
{
    LinksOnHost f;
    f.t.docs["p.htm"] = "<p><a href=\"q.htm\">Weiter</a>";
    f.t.docs["q.htm"] = "<p>Zweite";
    f.t.fv->LoadRequested("p.htm");
    std::vector<bool> processing;
    // Assigned after the first load, whose own on and off would otherwise stand in front of the
    // click's.
    f.t.fv->OnProcessing = [&](plat::TComponent*, bool on) { processing.push_back(on); };
    f.Click("Weiter");
    EXPECT_EQ(processing, std::vector<bool>({true, false}));
    EXPECT_EQ(f.t.fv->CurFrameSet()->CurrentFile, "q.htm");
}

// Moves the pointer onto a link without pressing it and reads what the application is told: the
// target and the URL as two separate values.
TEST(FrameLinkTargets, TheLinkUnderTheMouseReachesTheApplicationWithItsTarget)
{
    LinksOnHost f;
    f.t.docs["p.htm"] = "<p>Vorne <a href=\"q.htm\" target=\"rechts\">Weiter</a>";
    f.t.fv->LoadRequested("p.htm");
    std::vector<std::string> covered;
    f.t.fv->OnHotSpotTargetCovered = [&](plat::TComponent*, const std::string& target, const std::string& url) {
        covered.push_back(target + "|" + url);
    };
    TPageViewer* viewer = f.ViewerShowing("Weiter");
    ASSERT_NE(viewer, nullptr);
    viewer->PaintPanel().Repaint();
    const std::unique_ptr<plat::TCanvas> canvas = plat::CreateScreenCanvas();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(viewer->Document().CaretToPoint(canvas.get(), viewer->Document().SearchText(0, "Weiter", true), x, y));
    // No scroll offset is taken away here: the page is one short line and has not been scrolled,
    // so document and panel coordinates agree.
    QTest::mouseMove(viewer->PaintPanel().Widget(), QPoint(x + 2, y + 4));
    ASSERT_FALSE(covered.empty());
    // The first report is the one checked; further ones for the same link would do no harm.
    EXPECT_EQ(covered.front(), "rechts|q.htm");
}

// Fills the visited list by hand instead of through clicks, then compares the mark on each link of
// the right frame with the table.
TEST(FrameLinkTargets, VisitedLinksAreMarkedInEveryFrameInTheFormTheLoadsRecord)
{
    struct Case
    {
        const char* link;
        bool marked;
    };
    // "X.HTM" matches the visit to "x.htm" because case does not count. "#teil" is completed to
    // b.htm#teil and matches "B.HTM#TEIL", while "#anderes" was visited in a.htm only and stays
    // unmarked.
    const std::vector<Case> cases = {
        {"x.htm", true}, {"X.HTM", true}, {"#teil", true}, {"#anderes", false}, {"y.htm", false},
    };
    LinksOnHost f;
    f.t.docs["set.htm"] = "<frameset cols=\"50%,50%\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset>";
    f.t.docs["a.htm"] = "<p>Links";
    std::string page = "<p>";
    for (const Case& c : cases)
        page += std::string("<a href=\"") + c.link + "\">v</a> ";
    f.t.docs["b.htm"] = page;
    f.t.fv->LoadRequested("set.htm");
    f.t.fv->RememberVisit("x.htm");
    // A "#" link stands for the document of its own frame: only b.htm's anchors count here.
    f.t.fv->RememberVisit("a.htm#anderes");
    // RememberVisit is followed by MarkVisitedLinks, which brings the marks of the links already
    // loaded up to date with the list.
    f.t.fv->RememberVisit("B.HTM#TEIL");
    f.t.fv->MarkVisitedLinks();

    TPageViewer* viewer = f.ViewerShowing("v");
    ASSERT_NE(viewer, nullptr);
    const std::vector<html::TFontObj*>* links = viewer->DocumentLinks();
    ASSERT_NE(links, nullptr);
    // Keyed by URL, which works because each link of the page has a different one. The URLs are as
    // written in the document, so "x.htm" and "X.HTM" remain two keys.
    std::map<std::string, bool> marked;
    for (html::TFontObj* run : *links)
        marked[run->UrlTarget.Url] = run->Visited;
    for (const Case& c : cases)
        EXPECT_EQ(marked[c.link], c.marked) << c.link;
}

// Both kinds of miss give a null pointer: "leer" is a frame of the set but has no src and so no
// viewer, and "fehlt" names no frame at all.
TEST(FrameLinkTargets, ViewerByFrameNameIgnoresCaseAndAnswersNilForNoFrame)
{
    LinksOnHost f;
    f.t.docs["set.htm"] = "<frameset cols=\"50%,50%\"><frame src=\"a.htm\" name=\"Main\"><frame name=\"leer\">"
                          "</frameset>";
    f.t.docs["a.htm"] = "<p>Haupt";
    f.t.fv->LoadRequested("set.htm");
    EXPECT_EQ(f.t.fv->GetViewerByFrameName("MAIN"), f.ViewerShowing("Haupt"));
    EXPECT_EQ(f.t.fv->GetViewerByFrameName("leer"), nullptr);
    EXPECT_EQ(f.t.fv->GetViewerByFrameName("fehlt"), nullptr);
}

namespace {

// Pixels of the viewer's painted document in the colour given ($00BBGGRR).
int PixelsOf(TPageViewer& viewer, html::TColor color)
{
    viewer.PaintPanel().Repaint();
    const QImage image = viewer.PaintPanel().Widget()->grab().toImage();
    // The document's colour has red in the lowest byte and QRgb has it in the third, so the bytes
    // are taken apart: 0x00FF0000 becomes qRgb(0, 0, 255), a blue. The comparison below masks the
    // top byte, leaving alpha out.
    const QRgb wanted = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return count;
}

} // namespace

// Clicks in the left frame, loads into the middle one, and looks at the right one, which took no
// part in the load but links to the same document.
TEST(FrameLinkTargets, AVisitedLinkInAnotherFrameShowsTheVisitedColourAfterTheLoad)
{
    LinksOnHost f;
    f.t.docs["set.htm"] = "<frameset cols=\"34%,33%,33%\"><frame name=\"links\" src=\"a.htm\">"
                          "<frame name=\"haupt\" src=\"b.htm\"><frame name=\"menu\" src=\"m.htm\"></frameset>";
    f.t.docs["a.htm"] = "<p><a href=\"q.htm\" target=\"haupt\">Weiter</a>";
    f.t.docs["b.htm"] = "<p>Haupt";
    f.t.docs["m.htm"] = "<p><a href=\"q.htm\">Ziel</a>";
    f.t.docs["q.htm"] = "<p>Zweite";
    f.t.fv->LoadRequested("set.htm");
    // Fetched once and kept, since the load goes to "haupt" and leaves this viewer in place.
    TPageViewer* menu = f.ViewerShowing("Ziel");
    ASSERT_NE(menu, nullptr);
    const html::TColor visited = f.t.fv->DefVisitedLinkColor;
    // Shows that the colour is absent beforehand, so the pixels found at the end can only come
    // from the mark.
    ASSERT_EQ(PixelsOf(*menu, visited), 0);

    f.Click("Weiter");
    ASSERT_EQ(f.Sources().at("haupt"), "q.htm");
    const std::vector<html::TFontObj*>* links = menu->DocumentLinks();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->size(), 1u);
    // The mark is checked apart from the pixels, so a failure tells whether the marking or the
    // painting went wrong.
    EXPECT_TRUE(links->front()->Visited);
    EXPECT_GT(PixelsOf(*menu, visited), 0);
}
