#pragma once
// The canvas the engine draws and measures with: the class library's canvas (font, brush, pen, pen position) and
// the GDI calls the engine makes on its handle, as free functions taking the canvas in place of the handle.
// No Qt here: the Qt side plugs in through the device (canvas_device.h) and the advance provider (advances.h).
#include "platform/core/geometry.h"
#include "platform/gui/advances.h"
#include "platform/gui/canvas_device.h"
#include "platform/gui/colors.h"
#include "platform/gui/font.h"
#include "platform/gui/region.h"

#include <memory>
#include <string_view>
#include <vector>

namespace plat {

class TBitmap;

struct TSize
{
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}
inline TPoint Point(int x, int y)
{
    return {x, y};
}

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmXor, pmNot, pmNotXor };

class TBrush
{
public:
    TBrush() = default;
    // A copy stands alone: changing it does not touch the canvas the original belongs to.
    TBrush(const TBrush& other) : color_(other.color_), style_(other.style_) {}
    TBrush& operator=(const TBrush& other)
    {
        Assign(other);
        return *this;
    }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    void Assign(const TBrush& source);

private:
    friend class TCanvas;
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    class TCanvas* owner_ = nullptr;
};

class TPen
{
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { style_ = style; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode) { mode_ = mode; }
    void Assign(const TPen& source);

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

// Text alignment flags.
inline constexpr int TA_NOUPDATECP = 0;
inline constexpr int TA_UPDATECP = 1;
inline constexpr int TA_LEFT = 0;
inline constexpr int TA_RIGHT = 2;
inline constexpr int TA_CENTER = 6;
inline constexpr int TA_TOP = 0;
inline constexpr int TA_BOTTOM = 8;
inline constexpr int TA_BASELINE = 24;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// ExtTextOut options.
inline constexpr int ETO_OPAQUE = 2;
inline constexpr int ETO_CLIPPED = 4;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ANISOTROPIC = 8;

class TCanvas
{
public:
    TCanvas(std::unique_ptr<TCanvasDevice> device, std::shared_ptr<TAdvanceProvider> provider);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The class library's canvas.
    TFont& Font() { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    TBrush& Brush() { return brush_; }
    void SetBrush(const TBrush& brush) { brush_.Assign(brush); }
    TPen& Pen() { return pen_; }
    void SetPen(const TPen& pen) { pen_.Assign(pen); }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Draws from the pen position up to, not including, (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    // The brush fills [Left, Right) x [Top, Bottom); an inverted rectangle fills nothing.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour inside the rectangle.
    void FrameRect(const TRect& r);
    // Outline with the pen, filled with the brush; right and bottom edges excluded.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<TPoint>& points);
    // A dotted frame drawn by inverting; drawing it twice restores the pixels.
    void DrawFocusRect(const TRect& r);

    // Draws at (x, y) under the text alignment, then moves the pen position to (x + width, y).
    void TextOut(int x, int y, std::string_view text);
    // Text clipped to r, on the brush colour unless the brush is clear.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);
    TSize TextExtent(std::string_view text);

    void Draw(int x, int y, TBitmap& bitmap);
    void StretchDraw(const TRect& r, TBitmap& bitmap);
    // Copies source's rectangle, stretched to dest.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // The clip box in logical units (the device's bounds when no clip region is selected).
    TRect ClipRect() const;

    // GDI state behind the free functions below.
    int TextAlign() const { return textAlign_; }
    int BkMode() const { return bkMode_; }
    TColor BkColor() const { return bkColor_; }
    // In device pixels, whatever the mapping.
    const TRegion* ClipRegion() const { return hasClip_ ? &clip_ : nullptr; }
    int MapMode() const { return mapMode_; }
    const TMapping& Mapping() const { return mapping_; }
    // The device drawn on; a canvas without a handle makes one first (CreateHandle).
    TCanvasDevice& Device() { return Dev(); }
    bool HandleAllocated() const { return handle_ != nullptr; }
    TAdvanceProvider& Provider() { return *provider_; }
    // The selected font as realised by the provider (realised again after the font changed).
    const TRealizedFont& Realized();

    // Byte positions: pos[i] is the x right after byte i, relative to the start; both bytes of a double-byte
    // character get the position after it. Justification is counted. Returns the total width.
    int MeasureBytes(std::string_view text, int* pos);

protected:
    // A canvas whose device comes later, from SetHandle (in CreateHandle or from its owner).
    explicit TCanvas(std::shared_ptr<TAdvanceProvider> provider);
    // Draws on device from now on (not owned; nullptr: no handle). A new handle starts with the device context's
    // defaults: no mapping, no clip region.
    void SetHandle(TCanvasDevice* device);
    // Called when the device is wanted and there is no handle; may call SetHandle. Without one the canvas draws
    // nowhere.
    virtual void CreateHandle() {}
    // Called before every drawing method of the canvas (not before measuring, nor the GDI calls below).
    virtual void Changing() {}

private:
    friend int SetMapMode(TCanvas&, int);
    friend bool SetWindowExtEx(TCanvas&, int, int, TSize*);
    friend bool SetViewportExtEx(TCanvas&, int, int, TSize*);
    friend bool SetWindowOrgEx(TCanvas&, int, int, TPoint*);
    friend int SetTextAlign(TCanvas&, int);
    friend int SetBkMode(TCanvas&, int);
    friend TColor SetBkColor(TCanvas&, TColor);
    friend void SetTextJustification(TCanvas&, int, int);
    friend bool ExtTextOut(TCanvas&, int, int, int, const TRect*, std::string_view, const int*);
    friend bool GetTextExtentExPoint(TCanvas&, std::string_view, int, int*, int*, TSize&);
    friend int SelectClipRgn(TCanvas&, const TRegion*);
    friend int IntersectClipRect(TCanvas&, int, int, int, int);
    friend int ExcludeClipRect(TCanvas&, int, int, int, int);
    friend TColor SetTextColor(TCanvas&, TColor);
    friend class TBrush;

    struct Layout;
    void BrushChanged();
    void DrawText(int x, int y, int options, const TRect* rect, std::string_view text, const int* dx);
    void ThinLine(TPoint from, TPoint to, bool lastPixel);
    TStroke StrokeOfPen() const;
    TFill FillOfBrush() const;
    void ApplyClip();
    void ApplyMapping();
    TCanvasDevice& Dev() const;

    std::unique_ptr<TCanvasDevice> ownedDevice_;
    std::unique_ptr<TCanvasDevice> noDevice_;
    TCanvasDevice* handle_ = nullptr;
    std::shared_ptr<TAdvanceProvider> provider_;
    TFont font_;
    TBrush brush_;
    TPen pen_;
    TPoint penPos_;
    int textAlign_ = TA_TOP;
    int bkMode_ = OPAQUE;
    TColor bkColor_ = clWhite;
    // The text colour follows the font until SetTextColor sets it; the next font change takes it back.
    TColor textColor_ = clWindowText;
    uint64_t textColorFont_ = ~uint64_t(0);
    int breakExtra_ = 0;
    int breakCount_ = 0;
    TRegion clip_; // device pixels
    bool hasClip_ = false;
    int mapMode_ = MM_TEXT;
    TMapping mapping_;
    std::shared_ptr<const TRealizedFont> realized_;
    uint64_t realizedVersion_ = ~uint64_t(0);
    uint64_t realizedGeneration_ = 0;
    std::vector<int> scratch_;        // byte positions of the text being drawn
    std::vector<int> measureScratch_; // byte positions of a fit count
};

// GDI calls on the canvas (the canvas stands in for the device context).
int SetTextAlign(TCanvas& dc, int flags);
int GetTextAlign(TCanvas& dc);
int SetBkMode(TCanvas& dc, int mode);
TColor SetBkColor(TCanvas& dc, TColor color);
// Text colour until the font changes again (selecting a font sets its colour, as the class library does).
TColor SetTextColor(TCanvas& dc, TColor color);
// Spreads extra pixels over the next `count` blanks of each text call: extra / count each, one more for the first
// extra % count of them. Extent functions count the same pixels. extra 0 turns it off.
void SetTextJustification(TCanvas& dc, int extra, int count);
// x, y ignored under TA_UPDATECP (the current position is used and advanced by the extent). dx, when given, holds
// the advance of every byte.
bool TextOut(TCanvas& dc, int x, int y, std::string_view text);
bool ExtTextOut(TCanvas& dc, int x, int y, int options, const TRect* rect, std::string_view text,
                const int* dx = nullptr);
bool GetTextExtentPoint32(TCanvas& dc, std::string_view text, TSize& size);
// fit (optional) receives how many bytes fit into maxExtent (a double-byte pair is never split; maxExtent < 0
// means no limit: fit is then the whole count); dx (optional, one entry per byte) receives positions as in
// TCanvas::MeasureBytes.
bool GetTextExtentExPoint(TCanvas& dc, std::string_view text, int maxExtent, int* fit, int* dx, TSize& size);
bool GetTextMetrics(TCanvas& dc, TTextMetric& tm);
bool MoveToEx(TCanvas& dc, int x, int y, TPoint* old);
bool GetCurrentPositionEx(TCanvas& dc, TPoint& p);
// nullptr removes the clip. Returns the kind of the new clip region.
int SelectClipRgn(TCanvas& dc, const TRegion* region);
int IntersectClipRect(TCanvas& dc, int left, int top, int right, int bottom);
int ExcludeClipRect(TCanvas& dc, int left, int top, int right, int bottom);
int GetClipBox(TCanvas& dc, TRect& box);
bool FillRgn(TCanvas& dc, const TRegion& region, TColor brushColor);
bool BitBlt(TCanvas& dest, int x, int y, int width, int height, TCanvas& source, int sx, int sy, unsigned rop);
bool StretchBlt(TCanvas& dest, int x, int y, int width, int height, TCanvas& source, int sx, int sy, int sw, int sh,
                unsigned rop);
int GetDeviceCaps(TCanvas& dc, int index);

// MM_TEXT (one logical unit is one device pixel, extents reset) or MM_ANISOTROPIC (the extents below). Returns the
// previous mode, 0 for a mode not supported.
int SetMapMode(TCanvas& dc, int mode);
// Extents count only under MM_ANISOTROPIC; a zero extent is refused (false).
bool SetWindowExtEx(TCanvas& dc, int x, int y, TSize* old);
bool SetViewportExtEx(TCanvas& dc, int x, int y, TSize* old);
// The logical point that maps to the viewport origin.
bool SetWindowOrgEx(TCanvas& dc, int x, int y, TPoint* old);
bool LPtoDP(TCanvas& dc, TPoint* points, int count);
bool DPtoLP(TCanvas& dc, TPoint* points, int count);

} // namespace plat
