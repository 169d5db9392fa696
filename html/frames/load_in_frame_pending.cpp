// Until the loads into a frame are built, a link into a frame fails as a load that cannot read its document.
// The real definition replaces this weak one; delete this file when it lands.
#include "html/frames/view_frame.h"

namespace html {

[[gnu::weak]] void TViewFrame::LoadInFrame(const std::string& URL, const std::string&, bool, bool)
{
    throw EFrameLoadError("Can't load: " + URL);
}

} // namespace html
