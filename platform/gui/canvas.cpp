/*
 * Turns drawing calls in logical coordinates, and a set of free functions shaped like GDI's, into
 * calls on a TCanvasDevice. The device is reached through Dev(), which asks for a handle on first
 * need and falls back to a device that draws nothing, so text can be measured with no surface
 * attached. Pen and brush are turned into strokes and fills at drawing time, while text is laid
 * out here into positions and a glyph run. Clip and mapping live in the canvas and are pushed to
 * the device after a change. SetHandle resets both, so functions that change them must call Dev()
 * first.
 */
#include "platform/gui/canvas.h"

#include "platform/core/strings.h"
#include "platform/gui/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace plat {
namespace {

// Corners may come in either order from callers, and a mapping whose extents differ in sign swaps
// them; the result has Left <= Right and Top <= Bottom.
TRect Normalized(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// pmNotXor shares the Xor raster mode because StrokeOfPen inverts the colour for it; a mode not
// named here draws as a plain copy.
TRasterMode ModeOfPen(TPenMode mode)
{
    switch (mode) {
    case pmXor:
    case pmNotXor:
        return TRasterMode::Xor;
    case pmNot:
        return TRasterMode::Not;
    default:
        return TRasterMode::Copy;
    }
}

// On and off lengths of the cosmetic pen styles; empty for solid.
std::vector<int> DashPattern(TPenStyle style)
{
    // Entries alternate between on and off, starting with on. ThinLine tells them apart by the
    // parity of the index, so a pattern needs an even number of entries: {9, 6, 3, 6} draws 9
    // pixels, skips 6, draws 3, skips 6, then repeats after 24.
    switch (style) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Measures only: every drawing call goes nowhere.
class NullDevice : public TCanvasDevice
{
public:
    // Empty bounds mean no known surface: IntersectClipRect then takes its rectangle uncut, and
    // GetClipBox without a clip reports NULLREGION.
    TRect Bounds() const override { return {}; }
    void SetClip(const TRegion*) override {}
    void FillRect(const TRect&, TColor, TRasterMode) override {}
    void FillRegion(const TRegion&, TColor) override {}
    void SetPixels(const std::vector<TPoint>&, TColor, TRasterMode) override {}
    void StrokePolyline(const std::vector<TPoint>&, bool, const TStroke&) override {}
    void Ellipse(const TRect&, const TStroke&, const TFill&) override {}
    void Polygon(const std::vector<TPoint>&, int, const TStroke&, const TFill&) override {}
    void DrawGlyphs(const TGlyphRun&) override {}
    void Blit(const TRect&, TCanvasDevice&, const TRect&, unsigned) override {}
    void BlitTransparent(const TRect&, TCanvasDevice&, const TRect&, TColor) override {}
    TColor Pixel(int, int) const override { return 0; }
    void SetPixel(int, int, TColor) override {}
};

// Extents count only under MM_ANISOTROPIC, and never as 0.
bool ChangeExtent(int mode, int& extentX, int& extentY, int x, int y, TSize* old)
{
    // The old extents are handed back even when the change is then ignored or refused.
    if (old)
        *old = {extentX, extentY};
    // Outside MM_ANISOTROPIC the call counts as a success although nothing changes.
    if (mode != MM_ANISOTROPIC)
        return true;
    // Each extent is a divisor in one of the two mapping directions, so a zero is refused before
    // either value is stored.
    if (x == 0 || y == 0)
        return false;
    extentX = x;
    extentY = y;
    return true;
}

} // namespace

std::unique_ptr<TCanvasDevice> CreateNullDevice()
{
    return std::make_unique<NullDevice>();
}

// Moves the window origin to 0, scales by viewport over window extent, then adds the viewport
// origin. With window origin 10 and extent 100, viewport origin 5 and extent 200, logical 60
// becomes 50 * 200 / 100 + 5 = 105.
TPoint TMapping::ToDevice(TPoint p) const
{
    return {MulDiv(p.X - WindowOrgX, ViewportExtX, WindowExtX) + ViewportOrgX,
            MulDiv(p.Y - WindowOrgY, ViewportExtY, WindowExtY) + ViewportOrgY};
}

// The inverse of ToDevice, with the roles of window and viewport exchanged: in the example there,
// 105 becomes 100 * 100 / 200 + 10 = 60. Results are whole numbers, so a round trip through a
// smaller scale can lose units.
TPoint TMapping::ToLogical(TPoint p) const
{
    return {MulDiv(p.X - ViewportOrgX, WindowExtX, ViewportExtX) + WindowOrgX,
            MulDiv(p.Y - ViewportOrgY, WindowExtY, ViewportExtY) + WindowOrgY};
}

TRect TMapping::ToDevice(const TRect& r) const
{
    // The identity case returns r untouched, even if its edges are reversed. Otherwise both
    // corners are mapped and put in order again, since extents of opposite sign mirror an axis.
    if (IsIdentity())
        return r;
    const TPoint a = ToDevice(TPoint{r.Left, r.Top}), b = ToDevice(TPoint{r.Right, r.Bottom});
    return Normalized(a.X, a.Y, b.X, b.Y);
}

TRect TMapping::ToLogical(const TRect& r) const
{
    if (IsIdentity())
        return r;
    const TPoint a = ToLogical(TPoint{r.Left, r.Top}), b = ToLogical(TPoint{r.Right, r.Bottom});
    return Normalized(a.X, a.Y, b.X, b.Y);
}

// The pixel by pixel way, for devices that do not override it. Each destination pixel picks one
// source pixel by integer scaling, without blending, so the comparison with the transparent colour
// stays exact: 2 source columns over 4 destination columns are read as 0, 0, 1, 1.
void TCanvasDevice::BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent)
{
    const int w = dest.Width(), h = dest.Height();
    if (w <= 0 || h <= 0 || src.Width() <= 0 || src.Height() <= 0)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor c = source.Pixel(src.Left + x * src.Width() / w, src.Top + y * src.Height() / h);
            if (c != transparent)
                SetPixel(dest.Left + x, dest.Top + y, c);
        }
}

// owner_ is the canvas whose brush this is; a brush without one just stores the value. The notice
// makes the canvas recompute its text background, which replaces what SetBkColor or SetBkMode had
// set before.
void TBrush::SetColor(TColor color)
{
    color_ = color;
    if (owner_)
        owner_->BrushChanged();
}

void TBrush::SetStyle(TBrushStyle style)
{
    style_ = style;
    if (owner_)
        owner_->BrushChanged();
}

// Copies the look but not owner_, so a canvas's brush stays tied to its canvas. The fields are set
// together, so the canvas is told once, with both in place.
void TBrush::Assign(const TBrush& source)
{
    color_ = source.color_;
    style_ = source.style_;
    if (owner_)
        owner_->BrushChanged();
}

// Needs no notice to a canvas, unlike the brush: the pen is read afresh at each drawing call and
// has no effect on the text background.
void TPen::Assign(const TPen& source)
{
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
}

// ownedDevice_ keeps the device alive, while drawing goes through handle_. A null device leaves
// handle_ null, so Dev() asks CreateHandle later.
TCanvas::TCanvas(std::unique_ptr<TCanvasDevice> device, std::shared_ptr<TAdvanceProvider> provider)
    : TCanvas(std::move(provider))
{
    ownedDevice_ = std::move(device);
    handle_ = ownedDevice_.get();
}

TCanvas::TCanvas(std::shared_ptr<TAdvanceProvider> provider)
    : noDevice_(CreateNullDevice()), provider_(std::move(provider))
{
    // The owner is set before BrushChanged runs, and that call brings the text background into
    // line with the initial brush, as no setter has run yet.
    brush_.owner_ = this;
    BrushChanged();
}

TCanvas::~TCanvas() = default;

// Const readers such as Pixel and ClipRect may be the first to need the device, hence the cast. If
// CreateHandle leaves handle_ null, the null device serves this call and the next call tries
// again.
TCanvasDevice& TCanvas::Dev() const
{
    if (!handle_)
        const_cast<TCanvas*>(this)->CreateHandle();
    return handle_ ? *handle_ : *noDevice_;
}

// The canvas does not take ownership here, so the device must outlive its use as the handle. Clip,
// map mode and mapping start afresh on both sides; pen, brush, font and text alignment carry over.
// Null detaches the device.
void TCanvas::SetHandle(TCanvasDevice* device)
{
    handle_ = device;
    hasClip_ = false;
    mapMode_ = MM_TEXT;
    mapping_ = {};
    if (handle_) {
        handle_->SetClip(nullptr);
        handle_->SetMapping(mapping_);
    }
}

void TCanvas::ApplyMapping()
{
    Dev().SetMapping(mapping_);
}

void TCanvas::BrushChanged()
{
    // Selecting a brush sets the text background the way the class library does: a solid brush gives an opaque
    // background in its colour, any other a transparent one.
    if (brush_.style_ == bsSolid) {
        bkColor_ = brush_.color_;
        bkMode_ = OPAQUE;
    } else
        bkMode_ = TRANSPARENT;
}

// The realized font is kept until the font's version or the provider's generation moves on. A
// later call may replace it, so the reference should not be held across font changes.
const TRealizedFont& TCanvas::Realized()
{
    if (!realized_ || realizedVersion_ != font_.Version() || realizedGeneration_ != provider_->Generation()) {
        realized_ = provider_->Realize(font_);
        realizedVersion_ = font_.Version();
        realizedGeneration_ = provider_->Generation();
    }
    return *realized_;
}

TStroke TCanvas::StrokeOfPen() const
{
    TStroke s;
    s.On = pen_.Style() != psClear;
    s.Color = PixelColor(pen_.Color());
    // Inverting the result of a xor equals a xor with the inverted colour, so pmNotXor needs no
    // raster mode of its own: 0x0000FF is passed on as 0xFFFF00.
    if (pen_.Mode() == pmNotXor)
        s.Color ^= 0xFFFFFF;
    s.Width = pen_.Width();
    s.Mode = ModeOfPen(pen_.Mode());
    return s;
}

TFill TCanvas::FillOfBrush() const
{
    TFill f;
    f.On = brush_.Style() != bsClear;
    f.Color = PixelColor(brush_.Color());
    return f;
}

void TCanvas::ApplyClip()
{
    Dev().SetClip(hasClip_ ? &clip_ : nullptr);
}

// Bresenham from `from` towards `to`; the end point itself only when lastPixel.
void TCanvas::ThinLine(TPoint from, TPoint to, bool lastPixel)
{
    const TStroke pen = StrokeOfPen();
    if (!pen.On)
        return;
    const std::vector<int> pattern = DashPattern(pen_.Style());
    std::vector<TPoint> points;
    int x = from.X, y = from.Y;
    const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    // dy is kept negative, so err holds the balance of both axes. From (0,0) to (3,1), dx is 3, dy
    // is -1 and err starts at 2; the walk visits (0,0), (1,0), (2,1) and then (3,1), which is
    // drawn only with lastPixel.
    int err = dx + dy;
    size_t dash = 0;
    // Each call begins at the start of the pattern, so the dashes start anew at every corner of a
    // polyline or rectangle.
    int dashLeft = pattern.empty() ? 0 : pattern[0];
    for (;;) {
        const bool atEnd = x == to.X && y == to.Y;
        if (atEnd && !lastPixel)
            break;
        if (pattern.empty() || dash % 2 == 0)
            points.push_back({x, y});
        // The pattern advances on skipped pixels as well as drawn ones; the modulo leads from the
        // last gap back to the first dash.
        if (!pattern.empty() && --dashLeft == 0) {
            dash = (dash + 1) % pattern.size();
            dashLeft = pattern[dash];
        }
        if (atEnd)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // The points go out in one call. None are left when from equals to and the last pixel is not
    // wanted.
    if (!points.empty())
        Dev().SetPixels(points, pen.Color, pen.Mode);
}

void TCanvas::LineTo(int x, int y)
{
    Changing();
    const TPoint to{x, y};
    // A clear pen draws nothing, but the position still moves. A thin line leaves out its end
    // pixel, so a following LineTo starts there without drawing it twice, which would undo it
    // under a xor pen.
    if (pen_.Style() != psClear) {
        if (pen_.Width() <= 1)
            ThinLine(penPos_, to, false);
        else
            Dev().StrokePolyline({penPos_, to}, false, StrokeOfPen());
    }
    penPos_ = to;
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    Changing();
    if (points.size() < 2 || pen_.Style() == psClear)
        return;
    // A wide pen gets the whole path at once, so the device sees the joints. Thin segments each
    // leave out their end, so a joint is drawn by the segment that starts there and the final
    // point stays undrawn. The pen position is not touched.
    if (pen_.Width() > 1) {
        Dev().StrokePolyline(points, false, StrokeOfPen());
        return;
    }
    for (size_t i = 1; i < points.size(); ++i)
        ThinLine(points[i - 1], points[i], false);
}

void TCanvas::FillRect(const TRect& r)
{
    Changing();
    if (r.IsEmpty() || brush_.Style() == bsClear)
        return;
    Dev().FillRect(r, PixelColor(brush_.Color()), TRasterMode::Copy);
}

// Draws a one unit border with the brush, not the pen. The height and width checks keep thin
// rectangles from painting a line twice: height 1 draws only the top line, height 2 the top and
// bottom, and the sides lie between those rows.
void TCanvas::FrameRect(const TRect& r)
{
    Changing();
    if (r.IsEmpty() || brush_.Style() == bsClear)
        return;
    const TColor c = PixelColor(brush_.Color());
    Dev().FillRect({r.Left, r.Top, r.Right, r.Top + 1}, c, TRasterMode::Copy);
    if (r.Height() > 1)
        Dev().FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c, TRasterMode::Copy);
    if (r.Height() > 2) {
        Dev().FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, c, TRasterMode::Copy);
        if (r.Width() > 1)
            Dev().FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, c, TRasterMode::Copy);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    const TRect r = Normalized(x1, y1, x2, y2);
    const TFill fill = FillOfBrush();
    if (pen_.Style() == psClear) {
        // Without a pen the filled area is one pixel smaller each way, as in GDI.
        if (fill.On && r.Width() > 1 && r.Height() > 1)
            Dev().FillRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, fill.Color, TRasterMode::Copy);
        return;
    }
    if (r.IsEmpty())
        return;
    if (fill.On)
        Dev().FillRect(r, fill.Color, TRasterMode::Copy);
    const int w = pen_.Width();
    if (w <= 1) {
        // Right and bottom are exclusive, hence the - 1. Each side stops short of its end corner
        // and the next side starts on it, so in a rectangle at least two pixels each way a corner
        // is drawn once, as a xor pen needs.
        const TPoint tl{r.Left, r.Top}, tr{r.Right - 1, r.Top}, br{r.Right - 1, r.Bottom - 1}, bl{r.Left, r.Bottom - 1};
        ThinLine(tl, tr, false);
        ThinLine(tr, br, false);
        ThinLine(br, bl, false);
        ThinLine(bl, tl, false);
        // In a rectangle of one pixel all four sides start on their own end and draw nothing, so
        // the pixel is set here.
        if (r.Width() == 1 || r.Height() == 1)
            ThinLine(br, br, true);
        return;
    }
    // A wide pen: inside the rectangle for psInsideFrame, centred on the outline otherwise.
    TRect outer = r;
    // For r from 10 to 20 and w = 3, outer runs from 9 to 21: the left band covers 9 to 11, around
    // outline pixel 10, and the right one 18 to 20, around 19. An even width puts its extra pixel
    // on the left and top.
    if (pen_.Style() != psInsideFrame)
        outer = {r.Left - w / 2, r.Top - w / 2, r.Right - 1 + (w - w / 2), r.Bottom - 1 + (w - w / 2)};
    const TStroke pen = StrokeOfPen();
    // At most half the size, rounded up, so opposite bands fill a small rectangle without running
    // out of it: a width of 5 with a pen of 4 gives 3.
    const int band = std::min({w, (outer.Width() + 1) / 2, (outer.Height() + 1) / 2});
    Dev().FillRect({outer.Left, outer.Top, outer.Right, outer.Top + band}, pen.Color, pen.Mode);
    Dev().FillRect({outer.Left, outer.Bottom - band, outer.Right, outer.Bottom}, pen.Color, pen.Mode);
    // The side bands leave out the rows of the top and bottom bands, so the corners are not
    // painted twice under a xor pen.
    Dev().FillRect({outer.Left, outer.Top + band, outer.Left + band, outer.Bottom - band}, pen.Color, pen.Mode);
    Dev().FillRect({outer.Right - band, outer.Top + band, outer.Right, outer.Bottom - band}, pen.Color, pen.Mode);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Changing();
    const TRect r = Normalized(x1, y1, x2, y2);
    if (r.IsEmpty())
        return;
    TStroke pen = StrokeOfPen();
    Dev().Ellipse(r, pen, FillOfBrush());
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    Changing();
    if (points.size() < 2)
        return;
    // ALTERNATE fills by the even-odd rule: where the outline crosses itself, areas enclosed twice
    // stay unfilled.
    Dev().Polygon(points, ALTERNATE, StrokeOfPen(), FillOfBrush());
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    Changing();
    if (r.IsEmpty())
        return;
    // Every other pixel of the outline, inverted, so that a second call restores it.
    std::set<std::pair<int, int>> seen;
    std::vector<TPoint> points;
    // Both loops visit the corners, and in a rectangle one pixel thick the opposite edges
    // coincide. A point listed twice would cancel itself under xor, hence the set. The parity
    // comes from the coordinates, not from the rectangle's corner.
    auto add = [&](int x, int y) {
        if ((x + y) % 2 == 0 && seen.insert({x, y}).second)
            points.push_back({x, y});
    };
    for (int x = r.Left; x < r.Right; ++x) {
        add(x, r.Top);
        add(x, r.Bottom - 1);
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        add(r.Left, y);
        add(r.Right - 1, y);
    }
    Dev().SetPixels(points, 0xFFFFFF, TRasterMode::Xor);
}

// Returns the width of text and, if pos is given, writes the end position of each byte, so pos
// needs text.size() entries. Single bytes equal to the font's break character also get the extra
// space from SetTextJustification.
int TCanvas::MeasureBytes(std::string_view text, int* pos)
{
    const TRealizedFont& f = Realized();
    const TCodePage& page = f.Page();
    const unsigned char breakChar = f.Metrics().tmBreakChar;
    // The remainder goes one unit at a time to the first breaks: 7 over 3 breaks gives 3, 2, 2,
    // and -7 gives -3, -2, -2. The count starts anew with each call, and breaks beyond breakCount_
    // still get base.
    const int base = breakCount_ > 0 ? breakExtra_ / breakCount_ : 0;
    const int rem = breakCount_ > 0 ? breakExtra_ % breakCount_ : 0;
    int breaks = 0;
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The code relies on a length of 2 being reported only when the second byte exists, since
        // that byte is read next.
        const int len = page.CharLength(text, i);
        int advance;
        if (len == 2)
            advance = f.PairAdvance(b, static_cast<unsigned char>(text[i + 1]));
        else {
            advance = f.Advance(b);
            if (breakCount_ > 0 && b == breakChar) {
                advance += base + (breaks < std::abs(rem) ? (rem > 0 ? 1 : -1) : 0);
                ++breaks;
            }
        }
        x += advance;
        // Both bytes of a pair get the position after the pair: a single byte of advance 5 and
        // then a pair of 10 give 5, 15, 15.
        if (pos) {
            pos[i] = x;
            if (len == 2)
                pos[i + 1] = x;
        }
        i += len;
    }
    return x;
}

// The shared path of both TextOut forms, TextRect and ExtTextOut: positions first, then alignment,
// a temporary clip, the backgrounds and last the glyphs. dx, if given, needs one entry per byte
// and replaces the font's advances, so justification has no effect with it.
void TCanvas::DrawText(int x, int y, int options, const TRect* rect, std::string_view text, const int* dx)
{
    const TRealizedFont& f = Realized();
    const TTextMetric& tm = f.Metrics();
    const TCodePage& page = f.Page();

    // Byte positions: from the given advances, else from the font.
    scratch_.resize(text.size());
    int width;
    if (dx) {
        int acc = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            acc += dx[i];
            scratch_[i] = acc;
        }
        // Gives the lead byte of a pair the position after its trail byte, as MeasureBytes does:
        // advances 4 and 6 become 10, 10.
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (page.CharLength(text, i) == 2) {
                scratch_[i] = scratch_[i + 1];
                ++i;
            }
        width = acc;
    } else
        width = MeasureBytes(text, scratch_.data());

    // Where the text goes: the current position under TA_UPDATECP, then the alignment flags.
    const bool updateCp = (textAlign_ & TA_UPDATECP) != 0;
    if (updateCp) {
        x = penPos_.X;
        y = penPos_.Y;
    }
    // These flags are fields, not single bits: in GDI TA_CENTER contains the bit of TA_RIGHT, and
    // TA_BASELINE that of TA_BOTTOM. So each is used as a mask and the result compared for
    // equality.
    const int horizontal = textAlign_ & TA_CENTER;
    const int vertical = textAlign_ & TA_BASELINE;
    int left = x;
    if (horizontal == TA_RIGHT)
        left = x - width;
    else if (horizontal == TA_CENTER)
        left = x - width / 2;
    // y is the top of the text by default. With y = 100, ascent 12 and descent 3, the baseline is
    // 112 for top, 97 for bottom and 100 for TA_BASELINE.
    int baseline = y + tm.tmAscent;
    if (vertical == TA_BASELINE)
        baseline = y;
    else if (vertical == TA_BOTTOM)
        baseline = y - tm.tmDescent;
    // The position moves to the far end of the text: right for left aligned, left for right
    // aligned. Centred text leaves it alone, and Y does not change.
    if (updateCp) {
        if (horizontal == TA_RIGHT)
            penPos_.X = x - width;
        else if (horizontal != TA_CENTER)
            penPos_.X = x + width;
    }

    const bool clipped = (options & ETO_CLIPPED) && rect;
    if (clipped) {
        // Clip regions are in device coordinates, so rect is mapped first. It narrows the canvas's
        // own clip for this call only; ApplyClip at the end puts that clip back, so a return added
        // in between would leave the device with the wrong one.
        TRegion clip = CreateRectRgnIndirect(mapping_.ToDevice(*rect));
        if (hasClip_)
            CombineRgn(clip, clip, clip_, RGN_AND);
        Dev().SetClip(&clip);
    }
    // Both backgrounds are painted after the clip is set and before the glyphs. ETO_OPAQUE fills
    // the rectangle whatever the background mode is; OPAQUE fills just the text's own cell.
    const TColor back = PixelColor(bkColor_);
    if ((options & ETO_OPAQUE) && rect && !rect->IsEmpty())
        Dev().FillRect(*rect, back, TRasterMode::Copy);
    if (bkMode_ == OPAQUE && width > 0)
        Dev().FillRect({left, baseline - tm.tmAscent, left + width, baseline + tm.tmDescent}, back, TRasterMode::Copy);

    if (!text.empty()) {
        TGlyphRun run;
        run.Font = &f;
        run.SourceFont = &font_;
        run.Bytes = text;
        run.Baseline = baseline;
        // A colour from SetTextColor lasts only while the font's version stays the same; after a
        // change of font, its own colour counts again.
        if (textColorFont_ != font_.Version()) {
            textColor_ = font_.Color();
            textColorFont_ = font_.Version();
        }
        run.Color = PixelColor(textColor_);
        run.Underline = (font_.Style() & fsUnderline) != 0;
        run.StrikeOut = (font_.Style() & fsStrikeOut) != 0;
        run.Width = width;
        run.Chars.reserve(text.size());
        run.X.reserve(text.size());
        int len = 1;
        // DecodeChar reports through len how many bytes it used. A character starts where the byte
        // before it ended: with positions 5, 15, 15 and left = 20, the first two start at 20 and
        // 25.
        for (size_t i = 0; i < text.size(); i += len) {
            run.X.push_back(left + (i == 0 ? 0 : scratch_[i - 1]));
            run.Chars.push_back(page.DecodeChar(text, i, len));
        }
        Dev().DrawGlyphs(run);
    }
    if (clipped)
        ApplyClip();
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    Changing();
    DrawText(x, y, 0, nullptr, text, nullptr);
    // This moves the pen position to the end of the text, whereas the free TextOut moves it only
    // under TA_UPDATECP.
    MoveTo(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    Changing();
    int options = ETO_CLIPPED;
    // The fill is in bkColor_, which matches a solid brush from the moment it is set until
    // SetBkColor changes it.
    if (brush_.Style() != bsClear)
        options |= ETO_OPAQUE;
    DrawText(x, y, options, &r, text, nullptr);
}

TSize TCanvas::TextExtent(std::string_view text)
{
    const int width = MeasureBytes(text, nullptr);
    // The height is the font's, so an empty text has width 0 but a full line height.
    return {width, Realized().Metrics().tmHeight};
}

int TCanvas::TextWidth(std::string_view text)
{
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text)
{
    return TextExtent(text).cy;
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap)
{
    Changing();
    if (bitmap.Empty())
        return;
    const TRect src{0, 0, bitmap.Width(), bitmap.Height()};
    const TRect dest{x, y, x + src.Right, y + src.Bottom};
    if (bitmap.Transparent())
        Dev().BlitTransparent(dest, bitmap.Canvas().Device(), src, PixelColor(bitmap.TransparentColor()));
    else
        Dev().Blit(dest, bitmap.Canvas().Device(), src, SRCCOPY);
}

void TCanvas::StretchDraw(const TRect& r, TBitmap& bitmap)
{
    Changing();
    if (bitmap.Empty() || r.IsEmpty())
        return;
    const TRect src{0, 0, bitmap.Width(), bitmap.Height()};
    if (bitmap.Transparent())
        Dev().BlitTransparent(r, bitmap.Canvas().Device(), src, PixelColor(bitmap.TransparentColor()));
    else
        Dev().Blit(r, bitmap.Canvas().Device(), src, SRCCOPY);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src)
{
    Changing();
    Dev().Blit(dest, source.Device(), src, SRCCOPY);
}

TColor TCanvas::Pixel(int x, int y) const
{
    // The device's pixel calls are given device coordinates, so the mapping is applied here.
    const TPoint p = mapping_.ToDevice(TPoint{x, y});
    return Dev().Pixel(p.X, p.Y);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Changing();
    const TPoint p = mapping_.ToDevice(TPoint{x, y});
    // clip_ is in device coordinates too, so it is tested with the mapped point.
    if (hasClip_ && !clip_.Contains(p))
        return;
    Dev().SetPixel(p.X, p.Y, PixelColor(color));
}

TRect TCanvas::ClipRect() const
{
    return mapping_.ToLogical(hasClip_ ? clip_.BoundingBox() : Dev().Bounds());
}

int SetTextAlign(TCanvas& dc, int flags)
{
    const int old = dc.textAlign_;
    dc.textAlign_ = flags;
    return old;
}

int GetTextAlign(TCanvas& dc)
{
    return dc.TextAlign();
}

// An unknown mode changes nothing, yet the current mode is still returned.
int SetBkMode(TCanvas& dc, int mode)
{
    const int old = dc.bkMode_;
    if (mode == TRANSPARENT || mode == OPAQUE)
        dc.bkMode_ = mode;
    return old;
}

TColor SetBkColor(TCanvas& dc, TColor color)
{
    const TColor old = dc.bkColor_;
    dc.bkColor_ = color;
    return old;
}

TColor SetTextColor(TCanvas& dc, TColor color)
{
    // The colour text would have been drawn in until now: the earlier override if it still belongs
    // to this font version, else the font's own.
    const TColor old = dc.textColorFont_ == dc.font_.Version() ? dc.textColor_ : dc.font_.Color();
    dc.textColor_ = color;
    dc.textColorFont_ = dc.font_.Version();
    return old;
}

void SetTextJustification(TCanvas& dc, int extra, int count)
{
    if (extra == 0 || count <= 0) {
        dc.breakExtra_ = 0;
        dc.breakCount_ = 0;
        return;
    }
    dc.breakExtra_ = extra;
    dc.breakCount_ = count;
}

bool TextOut(TCanvas& dc, int x, int y, std::string_view text)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text, nullptr);
}

bool ExtTextOut(TCanvas& dc, int x, int y, int options, const TRect* rect, std::string_view text, const int* dx)
{
    dc.DrawText(x, y, options, rect, text, dx);
    return true;
}

bool GetTextExtentPoint32(TCanvas& dc, std::string_view text, TSize& size)
{
    size = dc.TextExtent(text);
    return true;
}

// size covers the whole text, not just the part that fits. With positions 5, 15, 15, a maxExtent
// of 12 fits 1 byte and 15 fits all 3; a negative maxExtent means no limit.
bool GetTextExtentExPoint(TCanvas& dc, std::string_view text, int maxExtent, int* fit, int* dx, TSize& size)
{
    int* pos = dx;
    // Counting needs the positions even when the caller does not want them, so they go to a buffer
    // of the canvas.
    if (!pos && fit) {
        dc.measureScratch_.resize(text.size());
        pos = dc.measureScratch_.data();
    }
    size.cx = dc.MeasureBytes(text, pos);
    size.cy = dc.Realized().Metrics().tmHeight;
    if (fit) {
        int n = 0;
        if (maxExtent < 0)
            n = static_cast<int>(text.size());
        else
            while (n < static_cast<int>(text.size()) && pos[n] <= maxExtent)
                ++n;
        // Both bytes of a pair share one position, so the count never ends between them.
        *fit = n;
    }
    return true;
}

bool GetTextMetrics(TCanvas& dc, TTextMetric& tm)
{
    tm = dc.Realized().Metrics();
    return true;
}

bool MoveToEx(TCanvas& dc, int x, int y, TPoint* old)
{
    if (old)
        *old = dc.PenPos();
    dc.MoveTo(x, y);
    return true;
}

bool GetCurrentPositionEx(TCanvas& dc, TPoint& p)
{
    p = dc.PenPos();
    return true;
}

int SelectClipRgn(TCanvas& dc, const TRegion* region)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    // Null removes the clip altogether. A given region is taken as device coordinates, without the
    // mapping that IntersectClipRect applies.
    if (!region) {
        dc.hasClip_ = false;
        dc.ApplyClip();
        return SIMPLEREGION;
    }
    dc.clip_ = *region;
    dc.hasClip_ = true;
    dc.ApplyClip();
    return dc.clip_.Kind();
}

int IntersectClipRect(TCanvas& dc, int left, int top, int right, int bottom)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    TRegion r = CreateRectRgnIndirect(dc.mapping_.ToDevice(TRect{left, top, right, bottom}));
    if (dc.hasClip_)
        CombineRgn(dc.clip_, dc.clip_, r, RGN_AND);
    else {
        // Without a clip the whole surface is the starting point, so the rectangle is cut to the
        // device's bounds, unless those are empty and so set no limit.
        const TRect b = dc.Dev().Bounds();
        if (!b.IsEmpty())
            CombineRgn(r, r, CreateRectRgnIndirect(b), RGN_AND);
        dc.clip_ = r;
        dc.hasClip_ = true;
    }
    dc.ApplyClip();
    return dc.clip_.Kind();
}

int ExcludeClipRect(TCanvas& dc, int left, int top, int right, int bottom)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    // There must be a region to subtract from, so without a clip the whole surface becomes one
    // first.
    if (!dc.hasClip_) {
        dc.clip_ = CreateRectRgnIndirect(dc.Dev().Bounds());
        dc.hasClip_ = true;
    }
    CombineRgn(dc.clip_, dc.clip_, CreateRectRgnIndirect(dc.mapping_.ToDevice(TRect{left, top, right, bottom})),
               RGN_DIFF);
    dc.ApplyClip();
    return dc.clip_.Kind();
}

int GetClipBox(TCanvas& dc, TRect& box)
{
    box = dc.ClipRect();
    // The kind comes from the region itself, as its bounding box cannot show whether it is a
    // single rectangle.
    if (const TRegion* clip = dc.ClipRegion())
        return clip->Kind();
    return box.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

bool FillRgn(TCanvas& dc, const TRegion& region, TColor brushColor)
{
    dc.Device().FillRegion(region, PixelColor(brushColor));
    return true;
}

bool BitBlt(TCanvas& dest, int x, int y, int width, int height, TCanvas& source, int sx, int sy, unsigned rop)
{
    dest.Device().Blit({x, y, x + width, y + height}, source.Device(), {sx, sy, sx + width, sy + height}, rop);
    return true;
}

bool StretchBlt(TCanvas& dest, int x, int y, int width, int height, TCanvas& source, int sx, int sy, int sw, int sh,
                unsigned rop)
{
    dest.Device().Blit({x, y, x + width, y + height}, source.Device(), {sx, sy, sx + sw, sy + sh}, rop);
    return true;
}

int GetDeviceCaps(TCanvas& dc, int index)
{
    // The device's own answer goes first; the cases below serve only when it has none.
    if (const std::optional<int> value = dc.Device().Caps(index))
        return *value;
    switch (index) {
    case HORZRES:
        return dc.Device().Bounds().Width();
    case VERTRES:
        return dc.Device().Bounds().Height();
    case BITSPIXEL:
        return dc.Device().BitsPerPixel();
    case PLANES:
        return 1;
    case NUMCOLORS:
        // More than 256 colours reads as -1.
        return dc.Device().BitsPerPixel() > 8 ? -1 : 1 << dc.Device().BitsPerPixel();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return ScreenPixelsPerInch;
    default:
        return 0;
    }
}

int SetMapMode(TCanvas& dc, int mode)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    // An unsupported mode returns 0 and leaves the state alone. Entering MM_ANISOTROPIC keeps the
    // extents until SetWindowExtEx and SetViewportExtEx change them.
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    const int old = dc.mapMode_;
    dc.mapMode_ = mode;
    if (mode == MM_TEXT) {
        // Back to one unit per pixel; the origins stay, as in GDI.
        dc.mapping_.WindowExtX = dc.mapping_.WindowExtY = 1;
        dc.mapping_.ViewportExtX = dc.mapping_.ViewportExtY = 1;
    }
    dc.ApplyMapping();
    return old;
}

bool SetWindowExtEx(TCanvas& dc, int x, int y, TSize* old)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    // Only the ratio to the viewport extent matters: a window extent of 1440 and a viewport extent
    // of 96 put logical 720 at 48 pixels from the origin.
    const bool done = ChangeExtent(dc.mapMode_, dc.mapping_.WindowExtX, dc.mapping_.WindowExtY, x, y, old);
    dc.ApplyMapping();
    return done;
}

bool SetViewportExtEx(TCanvas& dc, int x, int y, TSize* old)
{
    dc.Dev();
    const bool done = ChangeExtent(dc.mapMode_, dc.mapping_.ViewportExtX, dc.mapping_.ViewportExtY, x, y, old);
    dc.ApplyMapping();
    return done;
}

bool SetWindowOrgEx(TCanvas& dc, int x, int y, TPoint* old)
{
    dc.Dev(); // a handle made now starts afresh, so make it before changing its state
    if (old)
        *old = {dc.mapping_.WindowOrgX, dc.mapping_.WindowOrgY};
    // The logical point (x, y) now lands on the viewport origin, in either map mode: with x = 50,
    // logical 50 is drawn where 0 was before, given an origin of 0.
    dc.mapping_.WindowOrgX = x;
    dc.mapping_.WindowOrgY = y;
    dc.ApplyMapping();
    return true;
}

// Overwrites the points, each mapped by itself, so two corners of a rectangle may come out in
// reverse order where TMapping's rectangle form would sort them.
bool LPtoDP(TCanvas& dc, TPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        points[i] = dc.Mapping().ToDevice(points[i]);
    return true;
}

bool DPtoLP(TCanvas& dc, TPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        points[i] = dc.Mapping().ToLogical(points[i]);
    return true;
}

} // namespace plat
