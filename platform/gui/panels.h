#pragma once
// The class library's panel: an opaque window in its colour with bevels and an optional single border.
#include "platform/gui/controls.h"

namespace plat {

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNone, bsSingle };

class TPanel : public TWinControl
{
public:
    // As the class library makes it: a raised outer bevel of 1, no inner bevel, no border, button face colour.
    explicit TPanel(TComponent* owner = nullptr);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    // A single border is a one-pixel line in the window-frame colour outside the client area; the viewer uses it
    // as its focus frame.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

private:
    void FrameChanged();

    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
};

} // namespace plat
