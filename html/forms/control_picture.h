#pragma once
// What a printed page shows of a form control, taken from its window at one moment, and the painting of it. A
// print copy of the document keeps such pictures, so that it never reaches a window of the screen document.
#include "platform/gui/font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class TCanvas;
}

namespace html {

struct TControlPicture
{
    enum TKind : uint8_t { Empty, Edit, Button, CheckBox, RadioButton, ListBox, DropDown, TextArea };

    TKind Kind = Empty;
    int32_t Width = 0, Height = 0; // the window's
    plat::TFont Font;
    std::string Text;               // the edit's text as shown, the caption, the drop-down list's current item
    std::vector<std::string> Lines; // the list box's items, the text area's lines as shown
    bool Checked = false;
    int32_t TopIndex = 0; // the list box's first visible item
    int32_t Rows = 0;     // the lines a list box or text area shows
};

// Paints the picture at x, y; monoBlack: frames and marks in plain black on a monochrome device.
void PaintControlPicture(plat::TCanvas& canvas, int32_t x, int32_t y, const TControlPicture& picture, bool monoBlack);

} // namespace html
