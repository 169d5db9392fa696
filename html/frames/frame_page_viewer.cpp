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

bool TFramePageViewer::RequestStream(const std::string& src, plat::TStream*& stream)
{
    stream = nullptr;
    return OnFrameStreamRequest && OnFrameStreamRequest(this, src, stream);
}

} // namespace html
