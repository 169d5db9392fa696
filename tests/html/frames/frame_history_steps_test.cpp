/*
 * Drives a frame viewer through page loads and history steps and checks what the frames show
 * afterwards. History has two levels: loads inside a frame add entries that belong to the frame
 * set on show, while loads of a whole page add top-level entries, and one pair of back and forward
 * steps walks through both. FramesOnHost supplies the documents by name from t.docs and records
 * what is asked for in t.requests. Most tests start from LoadTwoFrames() and compare frames by the
 * text that Shown() builds.
 */
#include "frames_on_host.h"

#include "html/doc/section_list.h"
#include "html/forms/edit_control.h"
#include "html/frames/view_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using html::TViewFrame;

// Looks the set up on each call, because a top-level step can put another one on show. The index
// is a place in the current list, which grows when a frame holds a nested set, and at() throws
// when it is out of range.
TViewFrame& FrameNo(FramesOnHost& t, size_t i)
{
    return *t.fv->CurFrameSet()->Frames.at(i);
}

// What a frame shows: its name, and the text its viewer holds (empty without a viewer).
std::string Shown(TViewFrame& frame)
{
    // A frame without a viewer gives a dash after the colon, so it cannot be mistaken for one
    // whose document is empty.
    return frame.Source + ":" + (frame.Viewer ? frame.Viewer->DocumentText : std::string("-"));
}

// Goes through the viewer that the frame has now, so call it again after a history step instead of
// keeping the reference. The cast throws if the control is not an edit.
plat::TEdit& OnlyEdit(TViewFrame& frame)
{
    const auto& controls = *frame.Viewer->Document().FormControlList;
    EXPECT_EQ(controls.size(), 1u);
    return *dynamic_cast<html::TEditFormControlObj&>(*controls.at(0)).Edit();
}

// index.htm with the frames a.htm and b.htm on show; a2.htm, b2.htm and page.htm are there to be loaded.
void LoadTwoFrames(FramesOnHost& t)
{
    t.fv->SetHistoryMaxCount(10);
    t.TwoFrames("index.htm", "cols=\"50%,50%\"", "<p>A", "<p>B");
    t.docs["a2.htm"] = "<p>A2";
    t.docs["b2.htm"] = "<p>B2";
    t.docs["page.htm"] = "<p>Page";
    t.fv->LoadRequested("index.htm");
    ASSERT_EQ(t.fv->CurFrameSet()->Frames.size(), 2u);
}

} // namespace

TEST(FrameHistorySteps, BackUndoesTheFramesInReverseOrderAndForwardRedoesThemInOrder)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    // The frames themselves outlive the steps and only their contents are exchanged, so these
    // references hold for the whole table.
    TViewFrame& a = FrameNo(t, 0);
    TViewFrame& b = FrameNo(t, 1);

    struct Step
    {
        std::string what;
        std::function<void()> act;
        std::string a, b;
        bool back, fwd;
    };
    // Each row builds on the state left by the one before, so their order matters. B was loaded
    // last and is undone first; going forward, A returns before B. Both buttons are enabled only
    // in the middle, where one step is undone and one is not.
    const std::vector<Step> steps = {
        {"loaded", [] {}, "a.htm:<p>A", "b.htm:<p>B", false, false},
        {"link in A", [&] { a.LoadInFrame("a2.htm", "", true, false); }, "a2.htm:<p>A2", "b.htm:<p>B", true, false},
        {"link in B", [&] { b.LoadInFrame("b2.htm", "", true, false); }, "a2.htm:<p>A2", "b2.htm:<p>B2", true, false},
        {"back", [&] { t.fv->StepBack(); }, "a2.htm:<p>A2", "b.htm:<p>B", true, true},
        {"back", [&] { t.fv->StepBack(); }, "a.htm:<p>A", "b.htm:<p>B", false, true},
        {"forward", [&] { t.fv->StepForward(); }, "a2.htm:<p>A2", "b.htm:<p>B", true, true},
        {"forward", [&] { t.fv->StepForward(); }, "a2.htm:<p>A2", "b2.htm:<p>B2", true, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Shown(a), step.a) << step.what;
        EXPECT_EQ(Shown(b), step.b) << step.what;
        EXPECT_EQ(t.fv->BackButtonEnabled(), step.back) << step.what;
        EXPECT_EQ(t.fv->FwdButtonEnabled(), step.fwd) << step.what;
    }
    // Every frame step stayed inside the one top-level entry.
    EXPECT_EQ(t.HistoryNames(), std::vector<std::string>({"index.htm"}));
}

TEST(FrameHistorySteps, StepsWithoutFrameEntriesMoveThroughTheTopLevelHistory)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    // This makes one entry inside the frame set, and the next line one at the top level, so two
    // steps back are needed to reach the start.
    FrameNo(t, 0).LoadInFrame("a2.htm", "", true, false);
    t.fv->LoadRequested("page.htm");
    EXPECT_TRUE(t.fv->BackButtonEnabled());
    EXPECT_FALSE(t.fv->FwdButtonEnabled());

    // Back leaves the page for the frame set, then undoes the frame's link; forward goes the same way round.
    t.fv->StepBack();
    // The frames can be asked for only when the frame set is back, so the test stops here if it is
    // not.
    ASSERT_EQ(t.fv->CurFrameSet()->CurrentFile, "index.htm");
    EXPECT_EQ(Shown(FrameNo(t, 0)), "a2.htm:<p>A2");
    t.fv->StepBack();
    EXPECT_EQ(Shown(FrameNo(t, 0)), "a.htm:<p>A");
    EXPECT_FALSE(t.fv->BackButtonEnabled());
    // The frame's entry is redone first and the top level stays at index.htm. Only the next step,
    // with no frame entry left to redo, moves on to page.htm.
    t.fv->StepForward();
    EXPECT_EQ(Shown(FrameNo(t, 0)), "a2.htm:<p>A2");
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "index.htm");
    t.fv->StepForward();
    EXPECT_EQ(t.fv->CurFrameSet()->CurrentFile, "page.htm");
    EXPECT_FALSE(t.fv->FwdButtonEnabled());
}

TEST(FrameHistorySteps, ANestedSetReplacedByAPageComesBackWithItsFramesAndNames)
{
    FramesOnHost t;
    t.docs["index.htm"] = "<frameset cols=\"50%,50%\"><frame src=\"nest.htm\"><frame src=\"b.htm\"></frameset>";
    t.docs["nest.htm"] =
        "<frameset rows=\"50%,50%\"><frame name=\"n1\" src=\"n1.htm\"><frame src=\"n2.htm\"></frameset>";
    t.docs["n1.htm"] = "<p>N1";
    t.docs["n2.htm"] = "<p>N2";
    t.docs["b.htm"] = "<p>B";
    t.docs["page.htm"] = "<p>Page";
    t.fv->LoadRequested("index.htm");
    html::TFrameSet& set = *t.fv->CurFrameSet();
    TViewFrame& left = FrameNo(t, 0);
    // Kept to compare later: the step back must bring this very object, not a new set built from
    // nest.htm.
    html::TSubFrameSet* nested = left.NestedSet;
    ASSERT_NE(nested, nullptr);
    // The three viewers are those of n1.htm, n2.htm and b.htm; the left frame holds a set instead
    // of a viewer.
    ASSERT_EQ(t.fv->ViewerTotal(), 3);
    int index = 0;
    // The name is declared inside the nested set, yet the outer set finds it, and without regard
    // to case.
    ASSERT_TRUE(set.FrameNames.Find("N1", index));

    left.LoadInFrame("page.htm", "", true, false);
    EXPECT_EQ(left.NestedSet, nullptr);
    EXPECT_EQ(Shown(left), "page.htm:<p>Page");
    // The replaced set is hidden and kept for the history, so the pointer may still be used.
    EXPECT_FALSE(nested->Visible());
    EXPECT_EQ(t.fv->ViewerTotal(), 2) << "the hidden set's viewers do not count";
    EXPECT_FALSE(set.FrameNames.Find("N1", index));
    EXPECT_EQ(set.Frames.size(), 2u);

    // Cleared so that only the step's own requests are seen. The nested frames load their
    // documents again, but nest.htm is not asked for, since the set itself was kept.
    t.requests.clear();
    t.fv->StepBack();
    EXPECT_EQ(left.NestedSet, nested) << "the same set comes back";
    EXPECT_EQ(left.Viewer, nullptr);
    EXPECT_TRUE(nested->Visible());
    EXPECT_EQ(left.Source, "nest.htm");
    EXPECT_EQ(t.requests, std::vector<std::string>({"n1.htm", "n2.htm"}));
    EXPECT_EQ(t.fv->ViewerTotal(), 3);
    EXPECT_TRUE(set.FrameNames.Find("N1", index));
    // The list holds the two outer frames and the two nested ones, which stand directly behind the
    // frame that contains them, at 1 and 2.
    ASSERT_EQ(set.Frames.size(), 4u);
    EXPECT_EQ(Shown(*set.Frames[1]), "n1.htm:<p>N1");
    EXPECT_EQ(Shown(*set.Frames[2]), "n2.htm:<p>N2");

    t.fv->StepForward();
    EXPECT_EQ(Shown(left), "page.htm:<p>Page");
    EXPECT_EQ(left.NestedSet, nullptr);
    EXPECT_EQ(t.fv->ViewerTotal(), 2);
}

TEST(FrameHistorySteps, FormValuesTypedBeforeLeavingAFrameAreBackAfterTheStep)
{
    FramesOnHost t;
    t.TwoFrames("index.htm", "cols=\"50%,50%\"", "<form><input name=\"q\" value=\"Heizung\"></form>", "<p>B");
    t.docs["a2.htm"] = "<p>A2";
    t.fv->LoadRequested("index.htm");
    TViewFrame& a = FrameNo(t, 0);
    // The page's own value is "Heizung", so reading the document again could not produce
    // "Kaminofen"; it has to come from the history.
    OnlyEdit(a).SetText("Kaminofen");

    a.LoadInFrame("a2.htm", "", true, false);
    t.fv->StepBack();
    ASSERT_EQ(a.Source, "a.htm");
    EXPECT_EQ(OnlyEdit(a).Text(), "Kaminofen");

    // The values were handed back: going forward and back again shows the page as it was then left.
    OnlyEdit(a).SetText("Ofen");
    t.fv->StepForward();
    t.fv->StepBack();
    EXPECT_EQ(OnlyEdit(a).Text(), "Ofen");
}

TEST(FrameHistorySteps, ForwardRedoesFrameEntriesWhateverTheirSequenceNumbers)
{
    // The counter belongs to the whole process, so it is driven up before the frames are made and
    // their entries get high numbers. It also stays there for tests that run later in the same
    // process.
    while (html::NextSeqNo() < 20000)
        html::TakeSeqNo();
    FramesOnHost t;
    LoadTwoFrames(t);
    TViewFrame& a = FrameNo(t, 0);
    TViewFrame& b = FrameNo(t, 1);
    a.LoadInFrame("a2.htm", "", true, false);
    b.LoadInFrame("b2.htm", "", true, false);
    t.fv->StepBack();
    t.fv->StepBack();
    ASSERT_EQ(Shown(a), "a.htm:<p>A");
    // A's entry has the lower number of the two and must be redone first, with B still showing its
    // old page.
    t.fv->StepForward();
    EXPECT_EQ(Shown(a), "a2.htm:<p>A2");
    EXPECT_EQ(Shown(b), "b.htm:<p>B");
    t.fv->StepForward();
    EXPECT_EQ(Shown(b), "b2.htm:<p>B2");
    EXPECT_FALSE(t.fv->FwdButtonEnabled());
}

TEST(FrameHistorySteps, AStepToADocumentThatCannotBeReadShowsTheErrorPageAndStillCompletes)
{
    FramesOnHost t;
    LoadTwoFrames(t);
    TViewFrame& a = FrameNo(t, 0);
    a.LoadInFrame("a2.htm", "", true, false);
    // Removed after the frame has left it, so the step back has to read a document that is no
    // longer there.
    t.docs.erase("a.htm");
    t.fv->StepBack();
    // The frame still takes the name and the place of the entry it failed to read. Index 1 is the
    // older entry, behind a2.htm at 0.
    EXPECT_EQ(a.Source, "a.htm");
    EXPECT_EQ(a.FrameHistoryIndex, 1);
    ASSERT_NE(a.Viewer, nullptr);
    EXPECT_NE(a.Viewer->DocumentText.find("Can't load a.htm"), std::string::npos) << a.Viewer->DocumentText;
    // A failed load must still end the step, or the viewer would stay busy.
    EXPECT_FALSE(t.fv->IsBusy());
    // Forward still finds the entry that was left.
    t.fv->StepForward();
    EXPECT_EQ(Shown(a), "a2.htm:<p>A2");
}
