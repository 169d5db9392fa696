#pragma once
// The line shown while a frame border is dragged: a thin control above the frames, in place of a focus
// rectangle drawn with XOR on the screen.
#include "platform/gui/controls.h"

namespace html {

class TSplitterLine : public plat::TWinControl
{
public:
    explicit TSplitterLine(plat::TComponent* owner = nullptr);

protected:
    void Paint(plat::TCanvas& canvas) override;
};

} // namespace html
