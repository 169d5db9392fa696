/*
 * Loads documents straight into one frame of a two-frame set, without a mouse, and checks what the
 * frame keeps, replaces or asks for again. Each test builds the set through LoadTwoFrames and then
 * takes its frames by index. The frame's viewer, source, history count and the list of requests
 * are the shared evidence. The later tests add the refresh timer, whose tick is called by hand so
 * that it falls exactly inside or outside another load.
 */
#include "frames_on_host.h"

#include "html/frames/frame_page_viewer.h"
#include "html/frames/view_frame.h"
#include "platform/gui/timer.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

namespace {

using html::TViewFrame;

// Index in the set's frame order; at() throws for a frame that does not exist. The reference lasts
// as long as the set that owns the frame.
TViewFrame& FrameNo(FramesOnHost& t, size_t i)
{
    return *t.fv->CurFrameSet()->Frames.at(i);
}

// A failed ASSERT leaves this helper only, and the calling test would run on.
void LoadTwoFrames(FramesOnHost& t, const std::string& a = "<p>A", const std::string& b = "<p>B")
{
    t.TwoFrames("index.htm", "cols=\"50%,50%\"", a, b);
    t.fv->LoadRequested("index.htm");
    ASSERT_EQ(t.fv->CurFrameSet()->Frames.size(), 2u);
}

} // namespace

// After each failed load the source, viewer, text and history are compared with their state before
// it, so one failure cannot hide behind the next.
TEST(LoadInFrame, AnUnreadableDocumentRaisesAndLeavesTheFrameAsItWas)
{
    FramesOnHost t("start");
    // Beside the start folder, where the fall-back must not read.
    std::ofstream(t.dir / "outside.htm") << "<p>outside";
    LoadTwoFrames(t);
    TViewFrame& a = FrameNo(t, 0);
    html::TPageViewer* viewer = a.Viewer;
    const int entries = a.FrameHistory.Count();

    // A file that does not exist, one that exists beside the start folder, and an absolute path:
    // all three must end in the same error, which repeats the name as it was given.
    for (const std::string name : {"missing.htm", "../outside.htm", "/etc/hostname"}) {
        try {
            a.LoadInFrame(name, "", true, false);
            ADD_FAILURE() << name << " loaded";
        } catch (const html::EFrameLoadError& e) {
            EXPECT_EQ(std::string(e.what()), "Can't load: " + name);
        }
        EXPECT_EQ(a.Source, "a.htm") << name;
        EXPECT_EQ(a.Viewer, viewer) << name;
        EXPECT_EQ(a.Viewer->DocumentText, "<p>A") << name;
        EXPECT_EQ(a.FrameHistory.Count(), entries) << name;
    }
    EXPECT_EQ(t.fv->ViewerTotal(), 2);
}

TEST(LoadInFrame, AFrameSetDocumentReplacesTheViewerWhichGoesOnlyAfterItsOwnClick)
{
    FramesOnHost t;
    t.docs["nest.htm"] = "<frameset rows=\"50%,50%\"><frame src=\"n1.htm\"><frame src=\"n2.htm\"></frameset>";
    t.docs["n1.htm"] = "<p>N1";
    t.docs["n2.htm"] = "<p>N2";
    LoadTwoFrames(t);
    TViewFrame& a = FrameNo(t, 0);
    auto* old = static_cast<html::TFramePageViewer*>(a.Viewer);
    bool gone = false;
    // The former handler is copied into report before the assignment replaces it, and is called
    // from the new one, so whoever listened before still hears of the end.
    old->OnDestroying = [&gone, report = old->OnDestroying](html::TFramePageViewer* v) {
        gone = true;
        report(v);
    };

    // The load runs from inside the old viewer's own click, which returns into it afterwards.
    old->HoverURL = "nest.htm";
    // handled is set before the load, so that the viewer does not follow the link itself once the
    // handler returns.
    old->OnHotSpotClick = [&a](plat::TComponent*, const std::string& src, bool& handled) {
        handled = true;
        a.LoadInFrame(src, "", true, false);
    };
    old->FollowHotSpot();

    ASSERT_NE(a.NestedSet, nullptr);
    EXPECT_EQ(a.Viewer, nullptr);
    EXPECT_FALSE(gone) << "freed inside its own click";
    EXPECT_TRUE(old->ReleasePending());
    // Three viewers remain: n1 and n2 in the nested set and b.htm on the right. The old one,
    // though still alive, is no longer counted.
    EXPECT_EQ(t.fv->ViewerTotal(), 3);
    EXPECT_EQ(a.FrameHistory.Count(), 2);
    EXPECT_EQ(a.FrameHistory.Objects(0), a.NestedSet);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone) << "released once the click is over";
}

TEST(LoadInFrame, AReloadOfTheDocumentOnShowAsksForItAgain)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    TViewFrame& b = FrameNo(t, 1);
    t.docs["b.htm"] = "<p>B again";
    t.requests.clear();
    // An empty name with Reload stands for the document the frame already shows, hence the request
    // for b.htm.
    b.LoadInFrame("", "", true, true);
    EXPECT_EQ(t.requests, std::vector<std::string>({"b.htm"}));
    EXPECT_EQ(b.Viewer->DocumentText, "<p>B again");
    EXPECT_EQ(b.FrameHistory.Count(), 1) << "a reload makes no entry";

    // Without Reload the document on show is not asked for: only the destination counts.
    t.requests.clear();
    // The name differs from b.htm in case only and still counts as the same document.
    b.LoadInFrame("B.HTM", "", true, false);
    EXPECT_TRUE(t.requests.empty());
    EXPECT_EQ(b.FrameHistory.Count(), 1);
}

// 2147483 seconds give 2147483000 ms, just under INT_MAX (2147483647). One second more would give
// 2147484000 and is clamped, and negative values become 0. INT64_MAX checks that the
// multiplication itself cannot overflow.
TEST(LoadInFrame, RefreshIntervalsAreComputedWideAndClamped)
{
    struct Case
    {
        int64_t seconds;
        int ms;
    };
    const std::vector<Case> cases = {
        {1, 1000}, {0, 0}, {-5, 0}, {2147483, 2147483000}, {2147484, INT_MAX}, {INT_MAX, INT_MAX}, {INT64_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(html::RefreshIntervalMs(c.seconds), c.ms) << c.seconds;
}

TEST(LoadInFrame, AMetaRefreshArmsTheFramesTimerOnlyWithTheOption)
{
    // 3000000 seconds are 3000000000 ms, more than an int holds, so the interval expected below is
    // INT_MAX. It also keeps the timer from firing during the test.
    const std::string refreshing = "<meta http-equiv=\"refresh\" content=\"3000000\"><p>B";
    {
        FramesOnHost t;
        LoadTwoFrames(t, "<p>A", refreshing);
        EXPECT_EQ(FrameNo(t, 1).RefreshTimer, nullptr);
    }
    FramesOnHost t;
    // Set before the load, because the timer is armed while the document is loaded.
    t.fv->FrameOptions |= html::foMetaRefresh;
    LoadTwoFrames(t, "<p>A", refreshing);
    TViewFrame& b = FrameNo(t, 1);
    ASSERT_NE(b.RefreshTimer, nullptr);
    EXPECT_TRUE(b.RefreshTimer->Enabled());
    EXPECT_EQ(b.RefreshTimer->Interval(), INT_MAX);
    // The meta element names no URL, so the frame refreshes its own document.
    EXPECT_EQ(b.RefreshURL, "b.htm");
}

TEST(LoadInFrame, ARefreshTickDuringALoadWaitsForTheNextTick)
{
    FramesOnHost t;
    t.fv->FrameOptions |= html::foMetaRefresh;
    // b is still read after page.htm has replaced its set, so the history needs room to keep that
    // set alive.
    t.fv->SetHistoryMaxCount(10);
    LoadTwoFrames(t, "<p>A", "<meta http-equiv=\"refresh\" content=\"60\"><p>B");
    t.docs["a2.htm"] = "<p>A2";
    t.docs["page.htm"] = "<p>Page";
    TViewFrame& a = FrameNo(t, 0);
    TViewFrame& b = FrameNo(t, 1);
    ASSERT_NE(b.RefreshTimer, nullptr);

    // A tick inside the request of a load into the other frame, counted busy as a click's load is.
    int ticks = 0;
    t.during = [&](const std::string& src) {
        if (src == "a2.htm") {
            ++ticks;
            b.RefreshTimerFired();
        }
    };
    {
        // Calling LoadInFrame directly does not stand for a whole click, so the scope holds the
        // viewer busy for the length of the block.
        html::TFrameViewer::TFrameLoadScope busy(*t.fv);
        a.LoadInFrame("a2.htm", "", true, false);
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(b.RefreshTimer->Enabled()) << "still waiting";
    // The one request is from the first load: the tick asked for nothing, yet left its timer
    // running.
    EXPECT_EQ(std::count(t.requests.begin(), t.requests.end(), "b.htm"), 1);

    // The next tick, with nothing under way, reloads the frame in place.
    b.RefreshTimerFired();
    EXPECT_EQ(std::count(t.requests.begin(), t.requests.end(), "b.htm"), 2);
    EXPECT_EQ(b.FrameHistory.Count(), 1);

    // A tick inside a top-level load that replaces the set: the frame's set unloads once the load is done.
    t.during = [&](const std::string& src) {
        if (src == "page.htm")
            b.RefreshTimerFired();
    };
    t.fv->LoadRequested("page.htm");
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "page.htm");
    // Unloading stops the timer as well, and a tick that arrives regardless must not bring the
    // document back.
    EXPECT_TRUE(b.Unloaded);
    EXPECT_FALSE(b.RefreshTimer->Enabled());
    b.RefreshTimerFired();
    EXPECT_EQ(std::count(t.requests.begin(), t.requests.end(), "b.htm"), 2) << "an unloaded frame stays unloaded";
}
