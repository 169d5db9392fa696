// Back and forward through the frames' own histories, in the order their navigation happened, and then through
// the top-level history; the buttons' states.
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/frames/view_frame.h"

namespace html {

namespace {

bool HasOlderEntry(const TViewFrame& frame)
{
    return frame.FrameHistory.Count() - 2 >= frame.FrameHistoryIndex;
}

int SeqNoAt(const TViewFrame& frame, int index)
{
    return frame.FramePositions[static_cast<size_t>(index)]->SeqNo;
}

} // namespace

void TFrameViewer::StepBack()
{
    if (FrameWorkRefused())
        return;
    // The frame that navigated last is the one whose entry on show is the newest.
    TViewFrame* last = nullptr;
    for (TViewFrame* frame : CurFrameSet_->Frames)
        if (HasOlderEntry(*frame) &&
            (!last || SeqNoAt(*frame, frame->FrameHistoryIndex) > SeqNoAt(*last, last->FrameHistoryIndex)))
            last = frame;
    if (last) {
        TFrameLoadScope busy(*this);
        last->SetFrameHistoryPos(last->FrameHistoryIndex + 1);
    } else {
        SetHistoryPos(historyPos_ + 1);
    }
    if (OnSoundRequest)
        OnSoundRequest(this, "", 0, true);
}

void TFrameViewer::StepForward()
{
    if (FrameWorkRefused())
        return;
    // The frame whose next newer entry was made first; every sequence number counts.
    TViewFrame* first = nullptr;
    for (TViewFrame* frame : CurFrameSet_->Frames)
        if (frame->FrameHistoryIndex > 0 &&
            (!first || SeqNoAt(*frame, frame->FrameHistoryIndex - 1) < SeqNoAt(*first, first->FrameHistoryIndex - 1)))
            first = frame;
    if (first) {
        TFrameLoadScope busy(*this);
        first->SetFrameHistoryPos(first->FrameHistoryIndex - 1);
    } else {
        SetHistoryPos(historyPos_ - 1);
    }
    if (OnSoundRequest)
        OnSoundRequest(this, "", 0, true);
}

bool TFrameViewer::BackButtonEnabled() const
{
    if (History_.Count() - 2 >= historyPos_)
        return true;
    for (const TViewFrame* frame : CurFrameSet_->Frames)
        if (HasOlderEntry(*frame))
            return true;
    return false;
}

bool TFrameViewer::FwdButtonEnabled() const
{
    if (historyPos_ > 0)
        return true;
    for (const TViewFrame* frame : CurFrameSet_->Frames)
        if (frame->FrameHistoryIndex > 0)
            return true;
    return false;
}

} // namespace html
