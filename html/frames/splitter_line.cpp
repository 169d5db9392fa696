/*
 * Draws a thin movable line by toggling one control: a repeat of the same rectangle hides it,
 * another rectangle moves it.
 */
#include "html/frames/splitter_line.h"

namespace html {

TSplitterLine::TSplitterLine(plat::TComponent* owner) : plat::TWinControl(owner)
{
    SetVisible(false);
    SetColor(plat::clWindowFrame);
}

void TSplitterLine::Toggle(const plat::TRect& rect)
{
    if (Visible() && BoundsRect() == rect) {
        Hide();
        return;
    }
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    BringToFront();
    Show();
}

} // namespace html
