/*
 * Checks that a TFrameViewer keeps its state whole when calls come in the middle of its work or a
 * document can't be had. FramesOnHost supplies pages from docs; its during hook runs inside each
 * request and lets a test call the viewer again while it loads. Afterwards the tests compare the
 * history, newest first, the set on show and SetsAlive, the number of frame sets still in
 * existence. The fallback tests use names that are not in docs, which are then looked for on disk.
 */
#include "frames_on_host.h"

#include "html/parser/doc_dump.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string DocumentText(html::TPageViewer& viewer)
{
    std::string all;
    for (const std::string& line : html::DumpDocument(viewer.Document()))
        all += line + "\n";
    return all;
}

// Four pages that name themselves, with a history to keep them in.
void AddPages(FramesOnHost& t)
{
    t.fv->SetHistoryMaxCount(10);
    for (const char* name : {"a.htm", "b.htm", "c.htm", "other.htm"})
        t.docs[name] = std::string("<p>Page ") + name;
}

} // namespace

TEST(FrameViewerReentry, CallsFromInsideARequestDoNoHarm)
{
    struct Case
    {
        const char* what;
        std::function<void(html::TFrameViewer&)> action; // run inside the request for c.htm
        std::vector<std::string> history;                 // afterwards, newest first
    };
    const std::vector<Case> cases = {
        {"load", [](html::TFrameViewer& fv) { fv.LoadRequested("other.htm"); }, {"c.htm", "b.htm", "a.htm"}},
        {"history move", [](html::TFrameViewer& fv) { fv.SetHistoryPos(1); }, {"c.htm", "b.htm", "a.htm"}},
        // The erase waits for the end of the load, and then takes the entry the load made too.
        {"erase", [](html::TFrameViewer& fv) { fv.EraseHistory(); }, {}},
        {"reload", [](html::TFrameViewer& fv) { fv.ReloadAll(); }, {"c.htm", "b.htm", "a.htm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramesOnHost t;
        AddPages(t);
        t.fv->LoadRequested("a.htm");
        t.fv->LoadRequested("b.htm");
        html::TFrameSet* shownB = t.fv->CurFrameSet();
        // Hooked in only after a.htm and b.htm are loaded, and limited to c.htm, so the action
        // runs once, with the new set half loaded.
        t.during = [&](const std::string& src) {
            if (src == "c.htm")
                c.action(*t.fv);
        };
        t.fv->LoadRequested("c.htm");
        // other.htm never appears: a load from inside a request is dropped, not queued. The nested
        // history move and the nested reload ask for nothing either.
        EXPECT_EQ(t.requests, std::vector<std::string>({"a.htm", "b.htm", "c.htm"}));
        EXPECT_EQ(t.HistoryNames(), c.history);
        EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "c.htm");
        EXPECT_NE(t.fv->CurFrameSet(), shownB);
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find("Page c.htm"), std::string::npos);
        EXPECT_FALSE(t.fv->IsBusy());
        // The history holds a, b and c, each with its set; once it is erased only the set on show
        // is left.
        EXPECT_EQ(t.SetsAlive(), c.history.empty() ? 1 : 3);
    }
}

TEST(FrameViewerReentry, CallsFromInsideTheRequestsOfAHistoryMoveDoNoHarm)
{
    struct Case
    {
        const char* what;
        std::function<void(html::TFrameViewer&)> action; // run inside the request for b.htm on the way back
        std::vector<std::string> history;
        int pos;
    };
    const std::vector<Case> cases = {
        {"load", [](html::TFrameViewer& fv) { fv.LoadRequested("other.htm"); }, {"c.htm", "b.htm", "a.htm"}, 1},
        {"history move", [](html::TFrameViewer& fv) { fv.SetHistoryPos(2); }, {"c.htm", "b.htm", "a.htm"}, 1},
        {"erase", [](html::TFrameViewer& fv) { fv.EraseHistory(); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramesOnHost t;
        AddPages(t);
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            t.fv->LoadRequested(name);
        t.during = [&](const std::string& src) {
            if (src == "b.htm")
                c.action(*t.fv);
        };
        t.requests.clear();
        // Position 0 is c.htm, the newest; 1 is b.htm, whose page is requested again.
        t.fv->SetHistoryPos(1);
        EXPECT_EQ(t.requests, std::vector<std::string>({"b.htm"}));
        EXPECT_EQ(t.HistoryNames(), c.history);
        // A nested move to 2 is ignored and the outer move ends at 1. The erase empties the
        // history, which leaves position 0 with b.htm still on show.
        EXPECT_EQ(t.fv->HistoryPos(), c.pos);
        EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "b.htm");
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find("Page b.htm"), std::string::npos);
        EXPECT_EQ(t.SetsAlive(), c.history.empty() ? 1 : 3);
    }
}

TEST(FrameViewerReentry, FailedLoadKeepsTheOldSetOnShow)
{
    struct Case
    {
        const char* what;
        std::string name;
        bool dropPage; // the page on show can no longer be had either
    };
    const std::vector<Case> cases = {
        {"new name that nobody delivers", "missing.htm", false},
        {"the same name reloaded", "page.htm", true},
        {"a frame set of the same name", "page.htm", true},
    };
    // Runs by index because the third row needs a frame set as its page; the other two share a
    // plain one.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        FramesOnHost t;
        t.fv->SetHistoryMaxCount(10);
        if (i == 2) {
            t.TwoFrames("page.htm", "cols=\"*,*\"", "<p>Frame A", "<p>Frame B");
        } else {
            t.docs["page.htm"] = "<p>Shown page";
        }
        t.fv->LoadRequested("page.htm");
        html::TFrameSet* shown = t.fv->CurFrameSet();
        const int viewers = t.fv->ViewerTotal();
        std::vector<bool> processing;
        t.fv->OnProcessing = [&](plat::TComponent*, bool on) { processing.push_back(on); };
        if (c.dropPage)
            t.docs.clear();

        EXPECT_ANY_THROW(t.fv->LoadRequested(c.name));
        EXPECT_EQ(processing, std::vector<bool>({true, false}));
        EXPECT_FALSE(t.fv->IsBusy());
        EXPECT_EQ(t.fv->CurFrameSet(), shown);
        EXPECT_TRUE(shown->Visible());
        EXPECT_EQ(shown->Parent(), t.fv.get());
        // The failed load adds no history entry, and SetsAlive at 1 below shows that no set begun
        // for it is left over.
        EXPECT_EQ(t.fv->History().Count(), 1);
        ASSERT_EQ(t.fv->ViewerTotal(), viewers);
        EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find(i == 2 ? "Frame A" : "Shown page"), std::string::npos);
        EXPECT_EQ(t.SetsAlive(), 1);
    }
}

TEST(FrameViewerFallback, ReadsOnlyInsideTheStartFolder)
{
    struct Case
    {
        std::string name;
        bool read;
    };
    // The refused names climb out with either kind of slash, start at a root or a drive, or name a
    // network share. The one through sub goes one level down and two up, which ends beside the
    // start folder.
    const std::vector<Case> cases = {
        {"../x.htm", false},    {"/etc/hostname", false}, {"C:\\x", false},
        {"\\\\srv\\x", false},  {"sub\\..\\..\\x.htm", false}, {"inside.htm", true},
        {"sub\\inner.htm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramesOnHost t("start");
        // Files that the names would reach if they were read as they stand.
        testing_support::WriteFile(t.dir / "x.htm", "<p>Outside words");
        // The three files written here all contain the word that is searched for, so one search
        // tells whether a file was read.
        testing_support::WriteFile(t.startDir / "inside.htm", "<p>Inside words");
        std::filesystem::create_directories(t.startDir / "sub");
        testing_support::WriteFile(t.startDir / "sub" / "inner.htm", "<p>Inner words");

        // At the top level a name that may not be read fails the load.
        if (c.read) {
            t.fv->LoadRequested(c.name);
            ASSERT_EQ(t.fv->ViewerTotal(), 1);
            EXPECT_NE(DocumentText(*t.fv->ViewerByIndex(0)).find("words"), std::string::npos);
        } else {
            EXPECT_ANY_THROW(t.fv->LoadRequested(c.name));
            EXPECT_EQ(t.fv->ViewerTotal(), 0);
        }

        // In a frame it gives the error page.
        t.docs["set.htm"] = "<frameset rows=\"*\"><frame src='" + c.name + "'></frameset>";
        // set.htm itself comes from docs, so this load succeeds either way and only the frame's
        // name is put to the test. The two checks below exclude each other: either the file's text
        // or the error page.
        t.fv->LoadRequested("set.htm");
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        const std::string text = DocumentText(*t.fv->ViewerByIndex(0));
        EXPECT_EQ(text.find("words") != std::string::npos, c.read) << text;
        EXPECT_EQ(text.find("Can't load") != std::string::npos, !c.read) << text;
    }
}

TEST(FrameViewerFallback, ErrorPageShowsTheNameAsText)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset rows=\"*\"><frame src='<b>x'></frameset>";
    t.fv->LoadRequested("set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 1);
    html::TPageViewer& viewer = *t.fv->ViewerByIndex(0);
    EXPECT_NE(viewer.DocumentText.find("Can't load "), std::string::npos);
    // The page source must not carry the name as a raw tag, while the dump must show its
    // characters unchanged. A name taken as markup would lose those characters and turn the x
    // bold.
    EXPECT_EQ(viewer.DocumentText.find("<b>"), std::string::npos) << viewer.DocumentText;
    const std::string text = DocumentText(viewer);
    EXPECT_NE(text.find("<b>x"), std::string::npos) << text;
    EXPECT_EQ(text.find("bold"), std::string::npos) << text;
}

TEST(FrameViewerReentry, LoadFromInsideAHandlerOfTheViewerOnShow)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(5);
    t.docs["page.htm"] = "<p>Page";
    t.docs["next.htm"] = "<p>Next";
    std::string next = "page.htm";
    int calls = 0;
    // Assigned before the first load, since only viewers built afterwards get this event.
    t.fv->OnMouseDown = [&](plat::TComponent*, plat::TMouseButton, plat::TShiftState, int, int) {
        ++calls;
        t.fv->LoadRequested(next);
    };
    t.fv->LoadRequested("page.htm");
    for (const char* name : {"page.htm", "next.htm"}) {
        SCOPED_TRACE(name);
        next = name;
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        // Fetched anew in each round, because the load in the handler brings in a new set while
        // the click on the old viewer is still being handled.
        html::TPageViewer* viewer = t.fv->ViewerByIndex(0);
        QTest::mouseClick(viewer->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
        // Gives work put off until after the click a chance to run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, name);
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
    }
    EXPECT_EQ(calls, 2);
    // Loading page.htm again makes an entry of its own, so three loads give three entries.
    EXPECT_EQ(t.HistoryNames(), std::vector<std::string>({"next.htm", "page.htm", "page.htm"}));
}
