/*
 * Gives the common half its I-beam cursor, passes the focus on to a page viewer, and empties the
 * histories when their limit changes.
 */
#include "html/frames/fv_base.h"

#include "html/images/shared_graphics.h"

#include <exception>

namespace html {

TFVBase::TFVBase(plat::TComponent* owner) : TFrameViewerBase(owner)
{
    TFrameViewerBase::SetCursor(crIBeamCursor);
}

void TFVBase::SetFocus()
{
    TPageViewer* viewer = FocusedViewer();
    if (viewer && viewer->CanFocus()) {
        try {
            viewer->SetFocus();
            return;
        } catch (const std::exception&) {
        }
    }
    // Reached without a focusable viewer, or when its SetFocus threw; that exception is swallowed.
    TFrameViewerBase::SetFocus();
}

void TFVBase::SetHistoryMaxCount(int value)
{
    if (value == historyMaxCount_ || value < 0)
        return;
    historyMaxCount_ = value;
    EraseHistory();
    ForEachViewer([value](TPageViewer& v) {
        v.EmptyHistory();
        v.SetHistoryMaxCount(value);
    });
}

} // namespace html
