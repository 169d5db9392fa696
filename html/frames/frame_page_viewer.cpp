/*
 * Ties a page viewer to its frame and reports its destruction while the base viewer still exists.
 */
#include "html/frames/frame_page_viewer.h"

#include "html/frames/view_frame.h"

namespace html {

TFramePageViewer::TFramePageViewer(TViewFrame* frame) : TPageViewer(frame)
{
    FrameOwner = frame;
}

TFramePageViewer::~TFramePageViewer()
{
    if (OnDestroying)
        OnDestroying(this);
}

} // namespace html
