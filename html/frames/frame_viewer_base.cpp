/*
 * Builds the window control under its owner, with background erasing switched off.
 */
#include "html/frames/frame_viewer_base.h"

namespace html {

TFrameViewerBase::TFrameViewerBase(plat::TComponent* owner) : plat::TWinControl(owner)
{
    SetEraseBackground(false);
}

} // namespace html
