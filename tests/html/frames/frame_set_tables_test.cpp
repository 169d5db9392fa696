/*
 * Checks what a top frame set keeps besides its layout: META data and the refresh timer, the table
 * of frame names, the last entered viewer, the frame histories, a running line drag and the
 * unloaded state. Documents are placed in the host's table, a load builds the set, and the tests
 * then call the set's methods directly and read its fields. Options and event handlers that
 * concern META have to be set before the load, because META is handled while the set document is
 * read. The set belongs to the viewer, so a reference to it holds only until another top-level
 * load.
 */
#include "frames_on_host.h"

#include "html/frames/view_frame.h"
#include "html/view/page_viewer.h"
#include "platform/gui/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using html::TFrameSet;
using html::TSubFrameSet;
using html::TViewFrame;

namespace {

// Loads a set with two named frames, left and right. The head text goes in front of the FRAMESET
// tag, which is where the tests put their META tags.
void LoadTwoFrames(FramesOnHost& t, const std::string& head = "")
{
    t.docs["set.htm"] = head + "<frameset cols='*,*'><frame name=left src=a.htm><frame name=right src=b.htm></frameset>";
    t.docs["a.htm"] = "<p>A";
    t.docs["b.htm"] = "<p>B";
    t.fv->LoadRequested("set.htm");
}

} // namespace

TEST(FrameSetMeta, CharsetRefreshAndTheViewersEvent)
{
    struct Case
    {
        std::string httpEq, content;
        bool metaRefresh; // the frame viewer's foMetaRefresh
        int charset, delay;
        std::string url;
    };
    // Refresh rows need the viewer option, otherwise delay and URL stay unset. A delay of 0 is
    // raised to 1. A target without url= is dropped while its delay of 7 is kept, and a delay that
    // is no number discards the URL too. An unknown charset leaves 1. Names of META fields match
    // in upper or lower case.
    const std::vector<Case> cases = {
        {"Content-Type", "text/html; charset=windows-1251", false, 204, 0, ""},
        {"content-type", "text/html; charset=nothing-known", false, 1, 0, ""},
        {"refresh", "5; url=next.htm", false, 1, 0, ""},
        {"REFRESH", "5; URL=next.htm", true, 1, 5, "next.htm"},
        {"refresh", "0", true, 1, 1, ""},
        {"refresh", "7;http://x", true, 1, 7, ""},
        {"refresh", "soon; url=x.htm", true, 1, 0, ""},
        {"expires", "5; url=x.htm", true, 1, 0, ""},
    };
    for (const Case& c : cases) {
        FramesOnHost t;
        std::vector<std::string> metas;
        t.fv->OnMeta = [&](plat::TComponent* sender, const std::string& httpEq, const std::string& name,
                           const std::string& content) {
            // Comparing with the current set at the time of the call also proves that the new set
            // is already current while its META tags are read.
            metas.push_back((sender == t.fv->CurFrameSet() ? "set:" : "other:") + httpEq + "|" + name + "|" + content);
        };
        if (c.metaRefresh)
            t.fv->FrameOptions |= html::foMetaRefresh;
        LoadTwoFrames(t, "<meta http-equiv='" + c.httpEq + "' name=n content='" + c.content + "'>");
        TFrameSet& set = *t.fv->CurFrameSet();
        EXPECT_EQ(set.FrameCharSet, c.charset) << c.httpEq << ": " << c.content;
        EXPECT_EQ(set.RefreshDelay, c.delay) << c.httpEq << ": " << c.content;
        EXPECT_EQ(set.RefreshURL, c.url) << c.httpEq << ": " << c.content;
        // The event comes exactly once per tag with the text as written, also for rows the set
        // itself makes no use of.
        EXPECT_EQ(metas, std::vector<std::string>{"set:" + c.httpEq + "|n|" + c.content});
    }
}

TEST(FrameSetMeta, RefreshOfAnExistingFileLoadsItAtTopLevel)
{
    FramesOnHost t;
    t.fv->FrameOptions |= html::foMetaRefresh;
    // The page is needed twice: the file on disk lets the refresh be armed, and the entry in the
    // document table answers the request when the page is loaded.
    testing_support::WriteFile(t.dir / "next.htm", "<p>on disk");
    t.docs["next.htm"] = "<p>Next page";
    LoadTwoFrames(t, "<meta http-equiv=refresh content='3; url=next.htm'>");
    TFrameSet& set = *t.fv->CurFrameSet();
    ASSERT_TRUE(set.RefreshTimer);
    EXPECT_TRUE(set.RefreshTimer->Enabled());
    // The timer counts in milliseconds, so 3 seconds become 3000.
    EXPECT_EQ(set.RefreshTimer->Interval(), 3000);

    // Called directly to avoid waiting three seconds. The load it starts replaces the set, and
    // without history the old one is freed, so the next line asks the viewer for the current set
    // instead of using the reference.
    set.RefreshTimerFired();
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "next.htm");
}

TEST(FrameSetMeta, RefreshOfAMissingFileArmsNothing)
{
    FramesOnHost u;
    u.fv->FrameOptions |= html::foMetaRefresh;
    LoadTwoFrames(u, "<meta http-equiv=refresh content='3; url=missing.htm'>");
    EXPECT_FALSE(u.fv->CurFrameSet()->RefreshTimer);
}

TEST(FrameSetTables, FrameNamesAreRegisteredAgainWithTheLastOfANameWinning)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset cols='*,*'><frame name=main src=a.htm><frameset rows='*,*'>"
                        "<frame name=MAIN src=b.htm><frame name=side src=b.htm></frameset></frameset>";
    t.docs["a.htm"] = t.docs["b.htm"] = "<p>x";
    t.fv->LoadRequested("set.htm");
    TFrameSet& set = *t.fv->CurFrameSet();
    // Pairs each table key with the WinName of the frame stored under it. Keys are in upper case
    // while WinName keeps its spelling, so MAIN=MAIN shows that the later frame won; the first one
    // would give MAIN=main.
    const auto names = [&set] {
        std::vector<std::string> out;
        for (int i = 0; i < set.FrameNames.Count(); ++i)
            out.push_back(set.FrameNames[i] + "=" + static_cast<TViewFrame*>(set.FrameNames.Objects(i))->WinName);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"MAIN=MAIN", "SIDE=side"}));

    auto& nested = *dynamic_cast<TSubFrameSet*>(set.Children[1]);
    // Both entries left in the table belong to frames of the nested set, so taking out its names
    // empties the table. The first frame's main doesn't come back by itself.
    nested.UnregisterFrameNames();
    EXPECT_TRUE(names().empty());
    // Registering from the top set walks the nested set too and meets the names in the same order,
    // so the same frame wins again.
    set.RegisterFrameNames();
    EXPECT_EQ(names(), (std::vector<std::string>{"MAIN=MAIN", "SIDE=side"}));
}

TEST(FrameSetTables, FocusedViewerIsTheOnlyOneOrTheLastEntered)
{
    FramesOnHost t;
    t.docs["page.htm"] = "<p>one";
    t.fv->LoadRequested("page.htm");
    // With a single page its viewer is found although nothing was entered.
    EXPECT_EQ(t.fv->CurFrameSet()->FindFocusedViewer(), t.fv->ViewerByIndex(0));

    LoadTwoFrames(t);
    TFrameSet& set = *t.fv->CurFrameSet();
    // With two viewers there is no obvious choice, so the answer is null until one has been
    // entered.
    EXPECT_EQ(set.FindFocusedViewer(), nullptr);
    set.ViewerEntered(t.fv->ViewerByIndex(1));
    EXPECT_EQ(set.FindFocusedViewer(), t.fv->ViewerByIndex(1));
    // A sender that isn't a viewer must not overwrite the remembered one.
    set.ViewerEntered(&set); // no viewer
    EXPECT_EQ(set.FindFocusedViewer(), t.fv->ViewerByIndex(1));
}

TEST(FrameSetTables, DroppingForwardFrameHistoryFreesTheSetsNoEntryHolds)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    TFrameSet& set = *t.fv->CurFrameSet();
    ASSERT_EQ(set.Frames.size(), 2u);
    TViewFrame& a = *set.Frames[0];
    TViewFrame& b = *set.Frames[1];

    // Frame a went back from a nested set only its newer entry shows; frame b from one that its older entry
    // shows too.
    const auto newerEntry = [](TViewFrame& frame, const std::string& name, TSubFrameSet* shown) {
        frame.FrameHistory.InsertObject(0, name, shown);
        frame.FramePositions.insert(frame.FramePositions.begin(), std::make_unique<html::frames::PositionObj>());
        ++frame.FrameHistoryIndex;
    };
    // Taken before the extra set is created with frame a as its owner, so an equal count at the
    // end proves that the set was destroyed and not just taken off the list.
    const int aOwned = a.ComponentCount();
    auto* onlyForward = new TSubFrameSet(&a, &set);
    auto* alsoOlder = new TSubFrameSet(&b, &set);
    newerEntry(a, "forward.htm", onlyForward);
    // The same set is now held by an entry behind the current one and, after the next lines, by
    // one in front of it. Dropping only the newer entry must not free it.
    b.FrameHistory.AddObject("older.htm", alsoOlder);
    b.FramePositions.push_back(std::make_unique<html::frames::PositionObj>());
    newerEntry(b, "forward.htm", alsoOlder);

    set.DropForwardFrameHistory();
    for (TViewFrame* frame : {&a, &b}) {
        EXPECT_EQ(frame->FrameHistoryIndex, 0);
        EXPECT_EQ(frame->FrameHistory.Count(), static_cast<int>(frame->FramePositions.size()));
        EXPECT_NE(frame->FrameHistory[0], "forward.htm");
    }
    EXPECT_EQ(a.ComponentCount(), aOwned); // freed
    EXPECT_EQ(b.FrameHistory.Objects(b.FrameHistory.Count() - 1), alsoOlder); // kept
}

TEST(FrameSetTables, ClearingASetWhileItsLineIsDraggedEndsTheDrag)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    TFrameSet& set = *t.fv->CurFrameSet();
    // Brings about the state of a drag by hand: the pointer is confined to a 10-pixel box and the
    // set is noted as the dragged one.
    plat::ClampPointer({0, 0, 10, 10});
    set.DraggingSet = &set;
    set.ClearFrames();
    EXPECT_EQ(set.DraggingSet, nullptr);
    // With the confinement still in force the X of 500 would be pulled back into the small box.
    EXPECT_EQ(plat::ClampedPointer({500, 500}).X, 500); // the pointer is free again
}

TEST(FrameSetTables, UnloadStopsTheRefreshAndTheSoundAndReloadBringsBothBack)
{
    FramesOnHost t;
    t.fv->FrameOptions |= html::foMetaRefresh;
    testing_support::WriteFile(t.dir / "next.htm", "<p>on disk");
    LoadTwoFrames(t, "<meta http-equiv=refresh content='9; url=next.htm'>");
    TFrameSet& set = *t.fv->CurFrameSet();
    std::vector<std::string> sounds;
    t.fv->OnSoundRequest = [&](plat::TComponent* sender, const std::string& src, int loop, bool terminate) {
        sounds.push_back((sender == &set ? "set:" : "other:") + src + "|" + std::to_string(loop) + "|" +
                         (terminate ? "end" : "play"));
    };
    // The timer has to run first, or the check after unloading would prove nothing. It is armed
    // because next.htm exists on disk.
    ASSERT_TRUE(set.RefreshTimer && set.RefreshTimer->Enabled());

    set.UnloadContent();
    EXPECT_TRUE(set.Unloaded);
    EXPECT_FALSE(set.RefreshTimer->Enabled());
    // Unloading sends one sound request with the terminate flag, and the set itself is the sender.
    EXPECT_EQ(sounds, std::vector<std::string>{"set:|0|end"});
    // Marks the end of the requests so far, so that those made by the reload can be compared
    // alone.
    const size_t before = t.requests.size();

    set.ReloadContent(-1);
    EXPECT_FALSE(set.Unloaded);
    EXPECT_TRUE(set.RefreshTimer->Enabled());
    // Each frame asks for its document again.
    EXPECT_EQ(std::vector<std::string>(t.requests.begin() + static_cast<long>(before), t.requests.end()),
              (std::vector<std::string>{"a.htm", "b.htm"}));
}
