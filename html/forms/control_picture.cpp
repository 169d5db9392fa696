/*
 * Draws a form control from its TControlPicture alone, without touching the control's window.
 * PaintControlPicture saves the canvas state, sets the picture's font and then draws by kind: a
 * frame with clipped text or lines, a tick, or a ring with a dot. The helpers change pen and brush
 * freely, because the saved state is put back when the function ends. Coordinates are canvas units
 * with (x, y) as the control's top left corner.
 */
#include "html/forms/control_picture.h"

#include "html/support/drawing.h"
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace html {

namespace {

// Pen, brush, font, text alignment and background mode of the canvas, given back when the picture is done.
class SavedCanvasState
{
public:
    // The alignment and background mode are set right here in the initializers, and the calls hand
    // back the previous values for the destructor.
    explicit SavedCanvasState(plat::TCanvas& canvas)
        : canvas_(canvas), pen_(canvas.Pen()), brush_(canvas.Brush()), font_(canvas.Font()),
          align_(plat::SetTextAlign(canvas, plat::TA_TOP | plat::TA_LEFT)),
          bkMode_(plat::SetBkMode(canvas, plat::TRANSPARENT))
    {
    }
    ~SavedCanvasState()
    {
        canvas_.SetPen(pen_);
        canvas_.SetBrush(brush_);
        canvas_.SetFont(font_);
        plat::SetTextAlign(canvas_, align_);
        plat::SetBkMode(canvas_, bkMode_);
    }
    // A copy would put the old state back a second time, at the end of its own life.
    SavedCanvasState(const SavedCanvasState&) = delete;
    SavedCanvasState& operator=(const SavedCanvasState&) = delete;

private:
    plat::TCanvas& canvas_;
    plat::TPen pen_;
    plat::TBrush brush_;
    plat::TFont font_;
    int align_;
    int bkMode_;
};

void ClippedText(plat::TCanvas& canvas, int x, int y, const plat::TRect& clip, const std::string& text)
{
    plat::ExtTextOut(canvas, x, y, plat::ETO_CLIPPED, &clip, text);
}

// Lines from first to last one below the other, from (x, y) on, each clipped to the box.
void ClippedLines(plat::TCanvas& canvas, int x, int y, int lineHeight, const plat::TRect& clip,
                  const std::vector<std::string>& lines, int first, int last)
{
    // A negative first is raised to 0 without moving y, so the first line drawn stands at y. Both
    // last and the list's end stop the loop, so a short or empty list is fine.
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lines.size()); ++i, y += lineHeight)
        ClippedText(canvas, x, y, clip, lines[static_cast<size_t>(i)]);
}

// Half the ring of a radio button, from the angle `from` over 180 degrees (counter-clockwise, 0 to the right).
void HalfRing(plat::TCanvas& canvas, int cx, int cy, int radius, double from)
{
    constexpr int Steps = 12;
    std::vector<plat::TPoint> points;
    points.reserve(Steps + 1);
    for (int i = 0; i <= Steps; ++i) {
        const double a = (from + 180.0 * i / Steps) * std::numbers::pi / 180.0;
        // The sine is subtracted because y grows downward. From 45 with radius 6, the arc starts
        // at (cx + 4, cy - 4), passes (cx - 4, cy - 4) at 135 degrees and ends at (cx - 4, cy +
        // 4).
        points.push_back({cx + static_cast<int>(std::lround(radius * std::cos(a))),
                          cy - static_cast<int>(std::lround(radius * std::sin(a)))});
    }
    canvas.Polyline(points);
}

void PaintRadioButton(plat::TCanvas& canvas, int x, int y, bool checked, bool mono)
{
    constexpr int Size = 14;
    canvas.Brush().SetColor(plat::clWhite);
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Pen().SetColor(plat::clWhite);
    canvas.Pen().SetWidth(1);
    canvas.Ellipse(x, y, x + Size, y + Size);
    // The upper-left half in shadow and the lower-right half lighter, as the screen's sunken ring.
    const int c = Size / 2;
    canvas.Pen().SetWidth(mono ? 1 : 2);
    canvas.Pen().SetColor(mono ? plat::clBlack : plat::clBtnShadow);
    HalfRing(canvas, x + c, y + c, c - 1, 45);
    canvas.Pen().SetColor(mono ? plat::clBlack : plat::clSilver);
    HalfRing(canvas, x + c, y + c, c - 1, 225);
    if (checked) {
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(plat::clBlack);
        canvas.Brush().SetColor(plat::clBlack);
        // The box from 5 to 9 is centred on 7, the middle of the 14 wide ring.
        canvas.Ellipse(x + 5, y + 5, x + 9, y + 9);
    }
}

} // namespace

void PaintControlPicture(plat::TCanvas& canvas, int32_t x, int32_t y, const TControlPicture& picture, bool monoBlack)
{
    using Kind = TControlPicture::TKind;
    // Leaves before the canvas state or font is touched.
    if (picture.Kind == Kind::Empty)
        return;
    // Needs a name: an unnamed temporary would restore the canvas at once, before anything is
    // drawn.
    const SavedCanvasState saved(canvas);
    canvas.SetFont(picture.Font);
    const int w = picture.Width, h = picture.Height;
    // Lists and text areas keep their text off the frame and the scroll bar.
    const plat::TRect listClip = plat::Rect(x + 4, y + 4, x + w - 8, y + h - 8);

    switch (picture.Kind) {
    case Kind::Edit: {
        DrawControlFrame(canvas, x, y, x + w, y + h, false, monoBlack);
        // Centres one line: a height of 24 with text 16 high starts it 4 below the top. Taller
        // text gets a negative offset and is cut by the clip at both edges.
        const int textTop = y + (h - canvas.TextHeight("A")) / 2;
        ClippedText(canvas, x + 4, textTop, plat::Rect(x + 4, y, x + w - 8, y + h), picture.Text);
        break;
    }
    case Kind::Button: {
        DrawControlFrame(canvas, x, y, x + w, y + h, true, monoBlack);
        // A caption wider than the button starts left of x and loses both its ends to the clip.
        const int left = x + w / 2 - canvas.TextWidth(picture.Text) / 2;
        const int top = y + (h - canvas.TextHeight("A")) / 2;
        ClippedText(canvas, left, top, plat::Rect(x, y, x + w, y + h), picture.Text);
        break;
    }
    case Kind::CheckBox:
        DrawControlFrame(canvas, x, y, x + w, y + h, false, monoBlack);
        if (picture.Checked) {
            canvas.Pen().SetColor(plat::clBlack);
            canvas.Pen().SetWidth(1);
            // The tick's x offsets are fixed and only its y follows the height: for a 13 high box
            // it runs through (3, 6), (5, 8) and (9, 4).
            canvas.MoveTo(x + 3, y + h / 2);
            canvas.LineTo(x + 5, y + h / 2 + 2);
            canvas.LineTo(x + 9, y + h / 2 - 2);
        }
        break;
    case Kind::RadioButton:
        // The ring turns black only if the canvas is monochrome as well; the other kinds hand
        // monoBlack to DrawControlFrame as it is.
        PaintRadioButton(canvas, x, y, picture.Checked, monoBlack && IsMonochrome(canvas));
        break;
    case Kind::ListBox:
        DrawControlFrame(canvas, x, y, x + w, y + h, false, monoBlack);
        ClippedLines(canvas, x + 4, y + 4, canvas.TextHeight("A"), listClip, picture.Lines, picture.TopIndex,
                     picture.TopIndex + picture.Rows - 1);
        break;
    case Kind::DropDown:
        DrawControlFrame(canvas, x, y, x + w, y + h, false, monoBlack);
        if (!picture.Text.empty())
            ClippedText(canvas, x + 4, y + 4, plat::Rect(x + 4, y + 4, x + w - 8, y + h - 3), picture.Text);
        break;
    case Kind::TextArea:
        DrawControlFrame(canvas, x, y, x + w, y + h, false, monoBlack);
        ClippedLines(canvas, x + 4, y + 4, canvas.TextHeight("A"), listClip, picture.Lines, 0, picture.Rows - 1);
        break;
    case Kind::Empty:
        break;
    }
}

} // namespace html
