/*
 * Measures text, wraps it into a box and draws two-coloured frames on a canvas. The three frame
 * functions differ in how they choose their colours and prepare pen and brush, then hand the
 * corners to one shared path routine. That routine sets the pen's colour and nobody puts it back,
 * so a caller that draws on must set its own. Brush style and, where changed, pen width and style
 * are restored.
 */
#include "html/support/drawing.h"

#include "html/doc/document_state.h"
#include "html/support/text_routines.h"
#include "platform/gui/canvas.h"

#include <string>

namespace html {

namespace {

// Bevels of boxes far above or below the page are drawn to these limits only.
constexpr int BevelTop = -200;
constexpr int BevelBottom = 5000;

// From the bottom left corner up, across the top, down the right side and back along the bottom.
void BevelPath(plat::TCanvas& canvas, int x1, int y1, int x2, int y2, TColor topLeft, TColor bottomRight)
{
    canvas.Pen().SetColor(topLeft);
    canvas.MoveTo(x1, y2);
    canvas.LineTo(x1, y1);
    canvas.LineTo(x2, y1);
    // The colour changes at the top right corner, so the first colour covers left and top, the
    // second right and bottom.
    canvas.Pen().SetColor(bottomRight);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x1, y2);
}

bool IsBlank(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

bool IsMonochrome(plat::TCanvas& canvas)
{
    return plat::GetDeviceCaps(canvas, plat::BITSPIXEL) == 1 && plat::GetDeviceCaps(canvas, plat::PLANES) == 1;
}

int ExtentOfChars(plat::TCanvas& dc, const char* chars, int count)
{
    // Must come before the cast below, which would turn a negative count into a huge length.
    if (count <= 0)
        return 0;
    plat::TSize size;
    plat::GetTextExtentExPoint(dc, std::string_view(chars, static_cast<size_t>(count)), -1, nullptr, nullptr, size);
    return size.cx;
}

void DrawWrappedText(plat::TCanvas& canvas, int left, int top, int right, int bottom, std::string_view text)
{
    // 1.
    const plat::TBrushStyle savedStyle = canvas.Brush().Style();
    // A clear brush keeps the text from painting a background behind itself.
    canvas.Brush().SetStyle(plat::bsClear);
    const plat::TRect box = plat::Rect(left, top, right, bottom);
    const int width = right - left;
    const int lineHeight = canvas.TextHeight("A");
    plat::SetTextAlign(canvas, plat::TA_LEFT | plat::TA_TOP);
    int y = top;
    std::string line;
    // 2. Trailing blanks are cut once here; leading ones before each word.
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    while (true) {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        // A line needs its full height: with top 0, bottom 30 and height 13, lines start at 0 and
        // 13, and 26 is refused. Text still waiting in line is then dropped by the same test after
        // the loop.
        if (text.empty() || y + lineHeight > bottom)
            break;
        // Only a space ends a word here. A tab or line feed is skipped in front of a word but
        // stays part of it further in.
        const size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The line already ends in a space, so the sum measured is the line as it would be drawn
        // with this word added.
        if (canvas.TextWidth(line + std::string(word)) > width) {
            // The first word of the text opens no empty line above itself.
            if (!line.empty()) {
                canvas.TextRect(box, left, y, line);
                y += lineHeight;
            }
            // The word that did not fit opens the next line without being measured alone; if it is
            // too wide by itself, the next word overflows too and pushes it out.
            line.assign(word);
            line += ' ';
        } else {
            line.append(word);
            line += ' ';
        }
    }
    // 3.
    if (!line.empty() && y + lineHeight <= bottom)
        canvas.TextRect(box, left, y, line);
    // 4.
    canvas.Brush().SetStyle(savedStyle);
}

void DrawControlFrame(plat::TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised, bool monoBlack)
{
    // 1.
    const bool mono = monoBlack && IsMonochrome(canvas);
    // 2.
    --x2;
    --y2;
    const plat::TColor savedBrushColor = canvas.Brush().Color();
    const plat::TBrushStyle savedBrushStyle = canvas.Brush().Style();
    canvas.Brush().SetColor(plat::clWhite);
    canvas.Brush().SetStyle(plat::bsSolid);
    // Right and bottom have moved in by one: for x from 10 to 110 the fill stops before 109, the
    // column on which the frame's right side runs.
    canvas.FillRect(plat::Rect(x1, y1, x2, y2));
    canvas.Brush().SetColor(savedBrushColor);
    canvas.Brush().SetStyle(savedBrushStyle);
    // 3.
    const plat::TPenStyle savedPenStyle = canvas.Pen().Style();
    const int savedPenWidth = canvas.Pen().Width();
    canvas.Pen().SetStyle(plat::psInsideFrame);
    TColor topLeft, bottomRight;
    if (mono) {
        canvas.Pen().SetWidth(1);
        // With one colour for all four sides, raised and sunken look the same.
        topLeft = bottomRight = plat::clBlack;
    } else {
        canvas.Pen().SetWidth(2);
        topLeft = raised ? plat::clSilver : plat::clBtnShadow;
        bottomRight = raised ? plat::clBtnShadow : plat::clSilver;
    }
    // 4. The pen keeps its last colour.
    BevelPath(canvas, x1, y1, x2, y2, topLeft, bottomRight);
    canvas.Pen().SetStyle(savedPenStyle);
    canvas.Pen().SetWidth(savedPenWidth);
}

void DrawBevelBox(const TDocSettings& document, plat::TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised)
{
    // 1.
    y1 = LargerOf(y1, BevelTop);
    // A box from -1000 to 9000 is drawn from -200 to 5000, so its horizontal edges move to the
    // limits.
    y2 = SmallerOf(y2, BevelBottom);
    // 2.
    const plat::TBrushStyle savedStyle = canvas.Brush().Style();
    canvas.Brush().SetStyle(plat::bsSolid);
    // 3.
    const TColor background = document.BackgroundColor;
    // The mask drops the top byte, so only the three colour bytes are compared. The window colour
    // is a symbolic value and has to be looked up before it can be compared with white.
    const bool light = document.Printing || (background & 0xFFFFFF) == 0xFFFFFF ||
                       (background == plat::clWindow && plat::GetSysColor(plat::COLOR_WINDOW) == plat::clWhite);
    const bool mono = document.Printing && document.PrintMonoBlack && IsMonochrome(canvas);
    // 4. and 5.
    const TColor highlight = light ? plat::clSilver : plat::clBtnHighlight;
    TColor topLeft, bottomRight;
    if (mono)
        topLeft = bottomRight = plat::clBlack;
    else if (raised) {
        topLeft = highlight;
        bottomRight = plat::clBtnShadow;
    } else {
        topLeft = plat::clBtnShadow;
        bottomRight = highlight;
    }
    // Only the pen's colour is set on the way; its width and style are the caller's.
    BevelPath(canvas, x1, y1, x2, y2, topLeft, bottomRight);
    // 6.
    canvas.Brush().SetStyle(savedStyle);
}

void DrawBevelBoxColors(plat::TCanvas& canvas, int x1, int y1, int x2, int y2, TColor lightColor, TColor darkColor,
                        bool raised)
{
    // The same limits as for the system-coloured box, but the given colours are used as they are,
    // on a monochrome device too.
    y1 = LargerOf(y1, BevelTop);
    y2 = SmallerOf(y2, BevelBottom);
    if (raised)
        BevelPath(canvas, x1, y1, x2, y2, lightColor, darkColor);
    else
        BevelPath(canvas, x1, y1, x2, y2, darkColor, lightColor);
}

} // namespace html
