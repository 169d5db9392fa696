#pragma once
// The viewer a frame shows: a page viewer that tells when it goes, so that the frame viewer forgets it.
#include "html/view/page_viewer.h"

#include <functional>

namespace html {

class TViewFrame;

class TFramePageViewer : public TPageViewer
{
public:
    explicit TFramePageViewer(TViewFrame* frame);
    ~TFramePageViewer() override;

    // Raised first thing in the destructor, so that nobody keeps a pointer to a viewer that went.
    std::function<void(TFramePageViewer*)> OnDestroying;
};

} // namespace html
