#pragma once
// Measuring and drawing helpers on the canvas: the width of a run of characters, word-wrapped text in a box, and
// the 3-D frames of form controls, image placeholders and table borders.
#include "html/style/colors.h"

#include <string_view>

namespace plat {
class TCanvas;
}

namespace html {

struct TDocSettings;

// The width of the first count bytes in the canvas's current font.
int ExtentOfChars(plat::TCanvas& dc, const char* chars, int count);

// Text word-wrapped into the box, left and top aligned, without background. A word wider than the box stands
// alone on its line, clipped at the right edge; lines that would end below bottom are not drawn.
void DrawWrappedText(plat::TCanvas& canvas, int left, int top, int right, int bottom, std::string_view text);

// A device of one plane and one bit per pixel (a monochrome printer).
bool IsMonochrome(plat::TCanvas& canvas);

// The white-filled, framed box of a form control on a printed page; black on a monochrome device when monoBlack.
void DrawControlFrame(plat::TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised, bool monoBlack);

// A raised or sunken outline in system colours, lighter when printing or on a white page. The document's
// Printing, PrintMonoBlack and BackgroundColor choose the colours.
void DrawBevelBox(const TDocSettings& document, plat::TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised);
// The same outline in two given colours: light on the left and top when raised, on the right and bottom when
// sunken.
void DrawBevelBoxColors(plat::TCanvas& canvas, int x1, int y1, int x2, int y2, TColor lightColor, TColor darkColor,
                        bool raised);

} // namespace html
