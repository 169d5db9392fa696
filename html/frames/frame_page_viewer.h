#pragma once
// The viewer a frame shows: a page viewer that knows its frame and asks the frame viewer for the style sheets its
// documents link to.
#include "html/view/page_viewer.h"

#include <functional>
#include <string>

namespace html {

class TViewFrame;

// A style-sheet request: false when nobody answers requests (the viewer then reads the file itself).
using TFrameStreamEvent = std::function<bool(plat::TComponent* Sender, const std::string& SRC, plat::TStream*& Stream)>;

class TFramePageViewer : public TPageViewer
{
public:
    explicit TFramePageViewer(TViewFrame* frame);
    ~TFramePageViewer() override;

    bool RequestStream(const std::string& src, plat::TStream*& stream) override;

    TFrameStreamEvent OnFrameStreamRequest;
    // Raised first thing in the destructor, so that nobody keeps a pointer to a viewer that went.
    std::function<void(TFramePageViewer*)> OnDestroying;
};

} // namespace html
