// Following a link that was clicked: the host's OnHotSpotClick is asked first.
#include "html/view/page_viewer.h"

namespace html {

bool TPageViewer::AskHotSpotClick()
{
    bool handled = false;
    if (OnHotSpotClick)
        OnHotSpotClick(this, HoverURL, handled);
    return handled;
}

void TPageViewer::FollowHotSpot()
{
    // Until the viewer loads linked pages itself, a link goes only to the host.
    AskHotSpotClick();
}

} // namespace html
