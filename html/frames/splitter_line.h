#pragma once
// The line shown while a frame border is dragged: a thin control above the frames, in place of a focus
// rectangle drawn with XOR on the screen.
#include "platform/gui/controls.h"

namespace html {

class TSplitterLine : public plat::TWinControl
{
public:
    // Hidden, in the window-frame colour, over the owner's children when shown.
    explicit TSplitterLine(plat::TComponent* owner = nullptr);
    // Shows the line at rect (the parent's client coordinates), or takes it away when it is on show there already,
    // as a focus rectangle drawn twice with XOR leaves nothing.
    void Toggle(const plat::TRect& rect);
};

} // namespace html
