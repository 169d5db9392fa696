/*
 * Checks the top-level history of the frame viewer: its entries, the frame sets they hold and what
 * is loaded or freed on a move. Loads add an entry at index 0 once a maximum above 0 is set, and
 * SetHistoryPos moves through the list, where a higher index is older. Names, titles and sets lie
 * in parallel lists, and several entries may share one set. SetsAlive counts the sets still
 * existing, which shows whether dropped entries free theirs. Frames keep a history of their own,
 * which is erased together with the top-level one.
 */
#include "frames_on_host.h"

#include "html/frames/view_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The number appears in title and text, so an entry can be traced to its page through the title
// list as well.
std::string Page(int i)
{
    return "<title>T" + std::to_string(i) + "</title><p>Page " + std::to_string(i);
}

std::string LongPage()
{
    std::string page;
    for (int i = 0; i < 200; ++i)
        page += "<p>Line " + std::to_string(i);
    return page;
}

// Starts at p0.htm on each call and loads count pages in order, so the highest number ends up as
// the newest entry.
void LoadPages(FramesOnHost& t, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        t.docs[name] = Page(i);
        t.fv->LoadRequested(name);
    }
}

} // namespace

// 25 loads with room for 20 leave p24 at index 0 and p5 at index 19; p0 to p4 fall out at the old
// end.
TEST(FrameViewerHistory, KeepsHistoryMaxCountEntriesAndFreesTheOldestSets)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(20);
    LoadPages(t, 25);
    ASSERT_EQ(t.fv->History().Count(), 20);
    EXPECT_EQ(t.fv->History()[0], "p24.htm");
    EXPECT_EQ(t.fv->History()[19], "p5.htm");
    EXPECT_EQ(t.fv->TitleHistory()[19], "T5");
    EXPECT_EQ(t.fv->HistoryPos(), 0);
    // One set per entry; the first, empty set and the five oldest are gone.
    EXPECT_EQ(t.SetsAlive(), 20);
    // Checks that names and sets are still aligned after the trimming: the set at an index must
    // show the file named there.
    for (int i = 0; i < t.fv->History().Count(); ++i)
        EXPECT_EQ(static_cast<html::TFrameSet*>(t.fv->History().Objects(i))->CurrentFile, t.fv->History()[i]);
}

// No maximum is set, and then no entry is made. With no entry to hold it, a replaced set must be
// freed by the load itself, or the count would grow with each round.
TEST(FrameViewerHistory, WithoutHistoryEachReplacedSetGoesAtOnce)
{
    FramesOnHost t;
    for (int i = 0; i < 4; ++i) {
        LoadPages(t, 1 + i);
        EXPECT_EQ(t.SetsAlive(), 1);
    }
    EXPECT_EQ(t.fv->History().Count(), 0);
}

TEST(FrameViewerHistory, GoingBackThenLoadingDropsTheNewerEntries)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    LoadPages(t, 3);
    t.fv->SetHistoryPos(1);
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "p1.htm");
    EXPECT_EQ(t.requests.back(), "p1.htm"); // the set of the entry requests its page again
    ASSERT_EQ(t.fv->ViewerTotal(), 1);

    // Loading from position 1 cuts off what is in front of it: p2.htm goes together with its set,
    // and new.htm takes index 0. Three entries and three sets remain.
    t.docs["new.htm"] = Page(9);
    t.fv->LoadRequested("new.htm");
    EXPECT_EQ(t.HistoryNames(), std::vector<std::string>({"new.htm", "p1.htm", "p0.htm"}));
    EXPECT_EQ(t.fv->HistoryPos(), 0);
    EXPECT_EQ(t.SetsAlive(), 3);
}

TEST(FrameViewerHistory, OneNameTwiceSharesItsSetAndGoingBackRestoresThePosition)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    t.docs["long.htm"] = LongPage();
    t.fv->LoadRequested("long.htm");
    // Kept as a pointer to check identity later: loading the same name again must reuse this very
    // set.
    html::TFrameSet* set = t.fv->CurFrameSet();
    ASSERT_EQ(t.fv->ViewerTotal(), 1);
    html::TPageViewer& viewer = *t.fv->ViewerByIndex(0);
    viewer.SetVertPos(500);
    // ReadingPos is what an entry stores and gives back. The test compares this value, not the
    // pixel position set above.
    const int64_t position = viewer.ReadingPos();
    ASSERT_NE(position, 0);

    t.fv->LoadRequested("long.htm");
    EXPECT_EQ(t.fv->CurFrameSet(), set);
    ASSERT_EQ(t.fv->History().Count(), 2);
    EXPECT_EQ(t.fv->History().Objects(0), set);
    EXPECT_EQ(t.fv->History().Objects(1), set);
    // The repeated load starts at the top although the viewer is the same; the old position now
    // lives only in the older entry.
    EXPECT_EQ(t.fv->ViewerByIndex(0)->VertPos(), 0);

    const size_t requestsBefore = t.requests.size();
    t.fv->SetHistoryPos(1);
    EXPECT_EQ(t.fv->ViewerByIndex(0)->ReadingPos(), position);
    EXPECT_EQ(t.requests.size(), requestsBefore); // only the position moves
    t.fv->SetHistoryPos(0);
    EXPECT_EQ(t.fv->ViewerByIndex(0)->VertPos(), 0);
}

// The set on show must survive although its entry is erased like the others, since the viewer
// still displays it. The change event comes once for the whole call, not once per entry.
TEST(FrameViewerHistory, EraseFreesEverySetButTheOneOnShow)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    LoadPages(t, 4);
    int changes = 0;
    t.fv->OnHistoryChange = [&](plat::TComponent*) { ++changes; };
    t.fv->EraseHistory();
    EXPECT_EQ(t.fv->History().Count(), 0);
    EXPECT_EQ(t.fv->TitleHistory().Count(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.SetsAlive(), 1);
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "p3.htm");
}

TEST(FrameViewerHistory, BackToAFrameSetRequestsOnlyItsFramesAgain)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    t.TwoFrames("set.htm", "cols=\"*,*\"", "<p>Left", "<p>Right");
    t.docs["page.htm"] = "<p>Single";
    t.fv->LoadRequested("set.htm");
    html::TFrameSet* set = t.fv->CurFrameSet();
    t.fv->LoadRequested("page.htm");
    EXPECT_EQ(t.fv->ViewerTotal(), 1);

    // Cleared so that just the requests of the step back are seen. The set kept its structure, so
    // set.htm isn't asked for again, only the two frame pages.
    t.requests.clear();
    t.fv->SetHistoryPos(1);
    EXPECT_EQ(t.requests, std::vector<std::string>({"a.htm", "b.htm"}));
    EXPECT_EQ(t.fv->CurFrameSet(), set);
    EXPECT_EQ(set->Parent(), t.fv.get());
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    EXPECT_EQ(t.fv->ViewerByIndex(0)->DocumentText, "<p>Left");
    EXPECT_EQ(t.fv->HistoryPos(), 1);

    t.requests.clear();
    t.fv->SetHistoryPos(0);
    EXPECT_EQ(t.requests, std::vector<std::string>({"page.htm"}));
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "page.htm");
    // A set that is out of sight stays alive for its entry but is detached from the viewer; coming
    // back above gave it its parent again.
    EXPECT_EQ(set->Parent(), nullptr);
    EXPECT_EQ(t.SetsAlive(), 2);
}

TEST(FrameViewerHistory, MovesThatCannotBeMadeAreIgnored)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    LoadPages(t, 2);
    int changes = 0;
    t.fv->OnHistoryChange = [&](plat::TComponent*) { ++changes; };
    // With two entries the valid positions are 0 and 1. -1, 2 and 5 lie outside, and 0 is the
    // position already shown, so none of them raises a change event.
    for (int index : {-1, 0, 2, 5})
        t.fv->SetHistoryPos(index);
    // A viewer that reports work in progress makes the frame viewer busy.
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(0), true);
    t.fv->SetHistoryPos(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "p1.htm");
    // The same move succeeds as soon as the viewer reports that it is done, which proves that the
    // busy state alone had blocked it.
    t.fv->ViewerProcessing(t.fv->ViewerByIndex(0), false);
    t.fv->SetHistoryPos(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "p0.htm");
}

TEST(FrameViewerHistory, BackToAnEntryOfALoadInPlaceShowsThatEntrysDocumentAgain)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    t.docs["a.htm"] = "<title>A</title><p>First";
    t.docs["b.htm"] = "<title>B</title><p>Second";
    t.fv->LoadRequested("a.htm");
    html::TFrameSet& set = *t.fv->CurFrameSet();
    ASSERT_EQ(t.fv->ViewerTotal(), 1);
    auto* frame = static_cast<html::TViewFrame*>(set.Children.at(0));

    // What a link in the single page does: the page is replaced in the same viewer and the set takes its name.
    frame->Source = "b.htm";
    frame->ReloadContent(0);
    set.CurrentFile = "b.htm";
    set.Title = "B";
    // Called after the set has taken its new name: the arguments describe the page that was left,
    // while the newest entry gets its name from the set. Both entries then hold the same set.
    t.fv->PushHistoryFromFrame("a.htm", "A", 0);
    ASSERT_EQ(t.HistoryNames(), std::vector<std::string>({"b.htm", "a.htm"}));
    EXPECT_EQ(t.fv->History().Objects(1), &set);

    t.requests.clear();
    t.fv->SetHistoryPos(1);
    // Both entries share the set, so its identity can't tell whether the right page is shown. The
    // entry's name must be compared with the set's current file, and a.htm loaded again on a
    // difference.
    EXPECT_EQ(t.requests, std::vector<std::string>({"a.htm"}));
    EXPECT_EQ(t.fv->ViewerByIndex(0)->DocumentText, "<title>A</title><p>First");
    EXPECT_EQ(set.CurrentFile, "a.htm");
    t.fv->SetHistoryPos(0);
    EXPECT_EQ(t.fv->ViewerByIndex(0)->DocumentText, "<title>B</title><p>Second");
}

TEST(FrameViewerHistory, EraseFreesTheNestedSetsOnlyTheFrameHistoriesHeld)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset cols=\"*,*\"><frame src=\"inner.htm\"><frame src=\"b.htm\"></frameset>";
    t.docs["inner.htm"] = "<frameset rows=\"*,*\"><frame src=\"b.htm\"><frame src=\"b.htm\"></frameset>";
    t.docs["b.htm"] = "<p>b";
    t.fv->LoadRequested("set.htm");
    auto* frame = static_cast<html::TViewFrame*>(t.fv->CurFrameSet()->Children.at(0));
    ASSERT_NE(frame->NestedSet, nullptr);
    html::TSubFrameSet* shown = frame->NestedSet;

    // An older entry of the frame that showed another nested set, now out of sight.
    auto* older = new html::TSubFrameSet(frame, t.fv->CurFrameSet());
    older->Hide();
    frame->FrameHistory.AddObject("old.htm", older);
    // Each history entry needs a position object at the same index, so the two lists are extended
    // together.
    frame->FramePositions.push_back(std::make_unique<html::frames::PositionObj>());
    // Counts the nested sets owned by the frame, shown or hidden, which makes a freed one visible
    // as a lower number.
    auto nestedSets = [&] {
        int n = 0;
        for (int i = 0; i < frame->ComponentCount(); ++i)
            n += dynamic_cast<html::TSubFrameSet*>(frame->Components(i)) != nullptr;
        return n;
    };
    ASSERT_EQ(nestedSets(), 2);

    int changes = 0;
    t.fv->OnHistoryChange = [&](plat::TComponent*) { ++changes; };
    t.fv->EraseHistory();
    EXPECT_EQ(nestedSets(), 1);
    EXPECT_EQ(frame->NestedSet, shown);
    EXPECT_EQ(frame->FrameHistory.Count(), 0);
    EXPECT_EQ(frame->FramePositions.size(), 0u);
    EXPECT_EQ(changes, 1); // no top-level entries, but frame-history entries
    // The visible content is untouched: two viewers in the nested set and one in the second frame.
    EXPECT_EQ(t.fv->ViewerTotal(), 3);
}

TEST(FrameViewerHistory, ANewMaximumErasesEveryHistory)
{
    FramesOnHost t;
    t.fv->SetHistoryMaxCount(10);
    LoadPages(t, 3);
    t.fv->SetHistoryMaxCount(-1);
    t.fv->SetHistoryMaxCount(10);
    EXPECT_EQ(t.fv->History().Count(), 3); // negative or unchanged: nothing happens
    // A real change of the maximum erases the entries even when it grows from 10 to 20 and all
    // three would fit. Only the set on show is left.
    t.fv->SetHistoryMaxCount(20);
    EXPECT_EQ(t.fv->HistoryMaxCount(), 20);
    EXPECT_EQ(t.fv->History().Count(), 0);
    auto* frame = static_cast<html::TViewFrame*>(t.fv->CurFrameSet()->Children.at(0));
    EXPECT_EQ(frame->FrameHistory.Count(), 0);
    EXPECT_EQ(t.SetsAlive(), 1);
}
