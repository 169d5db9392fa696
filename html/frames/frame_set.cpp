// The top-level set: the tables the whole document shares, its resize, its refresh and the frame histories'
// forward entries.
#include "html/frames/frame_set.h"

#include "html/frames/frame_viewer.h"
#include "html/frames/splitter_line.h"
#include "html/frames/view_frame.h"
#include "html/view/page_viewer.h"
#include "platform/gui/timer.h"

#include <algorithm>
#include <set>

namespace html {

TFrameSet::TFrameSet(TFrameViewer* frameViewer) : TSubFrameSet(frameViewer, nullptr)
{
    MasterSet = this;
    FrameViewer = frameViewer;
    FrameCharSet = frameViewer->CharSet;
    BorderSize = (frameViewer->FrameOptions & foNoBorder) ? 0 : 2;
    OuterBorder = 0;
    FrameNames.SetSorted(true);
    OnResize = [this](plat::TComponent*) { ResizeFrames(); };
}

TFrameSet::~TFrameSet()
{
    // The frames leave the tables while they still stand.
    ClearFrames();
    MasterSet = nullptr;
}

TSplitterLine& TFrameSet::DragLine()
{
    if (!dragLine_) {
        dragLine_ = new TSplitterLine(this);
        dragLine_->SetParent(this);
    }
    return *dragLine_;
}

void TFrameSet::ClearFrames()
{
    if (DraggingSet) {
        DraggingSet = nullptr;
        plat::ReleasePointerClamp();
    }
    TSubFrameSet::ClearFrames();
    FrameNames.Clear();
    Viewers.clear();
    Frames.clear();
    Title.clear();
    CurrentFile.clear();
    LastWidth = LastHeight = 0;
    ActiveViewer = nullptr;
}

void TFrameSet::FinishFrameSet()
{
    Title = FrameViewer->FrameSetHead.Title;
    TSubFrameSet::FinishFrameSet();
    ComputeSizes(OuterBorder, OuterBorder, std::max(0, ClientWidth() - 2 * OuterBorder),
                 std::max(0, ClientHeight() - 2 * OuterBorder));
}

void TFrameSet::ResizeFrames()
{
    const int width = std::max(0, ClientWidth() - 2 * OuterBorder);
    const int height = std::max(0, ClientHeight() - 2 * OuterBorder);
    // A new size computes the sizes from the codes again, so a dragged line does not survive it.
    if (width != LastWidth || height != LastHeight) {
        ComputeSizes(OuterBorder, OuterBorder, width, height);
        LayoutFrames();
    }
    LastWidth = width;
    LastHeight = height;
}

void TFrameSet::SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState, int X, int Y)
{
    TrackSplitter(Sender, X, Y);
    if (DraggingSet)
        return;
    auto* control = dynamic_cast<plat::TWinControl*>(Sender);
    if (control && control->Cursor() != plat::crVSplit && control->Cursor() != plat::crHSplit) {
        control->SetCursor(FrameViewer->Cursor());
        SetCursor(FrameViewer->Cursor());
    }
}

void TFrameSet::RefreshTimerFired()
{
    // Another load is under way: the refresh waits for the next tick.
    if (FrameViewer->IsBusy())
        return;
    RefreshTimer->SetEnabled(false);
    if (FrameViewer->CurFrameSet() == this)
        FrameViewer->LoadTopLevel(RefreshTarget);
}

void TFrameSet::RebuildFrameList()
{
    Frames.clear();
    TSubFrameSet::RebuildFrameList();
}

void TFrameSet::Repaint()
{
    for (TViewFrame* frame : Frames)
        frame->Repaint();
}

void TFrameSet::ViewerEntered(plat::TComponent* Sender)
{
    if (auto* viewer = dynamic_cast<TPageViewer*>(Sender))
        ActiveViewer = viewer;
}

TPageViewer* TFrameSet::FindFocusedViewer() const
{
    return Viewers.size() == 1 ? Viewers.front() : ActiveViewer;
}

void TFrameSet::DropForwardFrameHistory()
{
    // The entries newer than each frame's current one go; the nested sets they showed are candidates to free.
    std::vector<TSubFrameSet*> dropped;
    for (TViewFrame* frame : Frames) {
        for (int i = frame->FrameHistoryIndex - 1; i >= 0; --i) {
            if (auto* set = static_cast<TSubFrameSet*>(frame->FrameHistory.Objects(i)))
                dropped.push_back(set);
            frame->FrameHistory.Delete(i);
            frame->FramePositions.erase(frame->FramePositions.begin() + i);
        }
        frame->FrameHistoryIndex = 0;
    }
    if (dropped.empty())
        return;

    // A set that a remaining entry of any frame still shows survives, as does one on show.
    std::set<TSubFrameSet*> held;
    for (TViewFrame* frame : Frames) {
        for (int i = 0; i < frame->FrameHistory.Count(); ++i)
            held.insert(static_cast<TSubFrameSet*>(frame->FrameHistory.Objects(i)));
        held.insert(frame->NestedSet);
    }
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (TSubFrameSet* set : dropped)
        if (!held.count(set))
            delete set;
}

} // namespace html
