#pragma once
// What a canvas draws on. The canvas settles every GDI rule (edges, end points, alignment, justification, colours)
// and hands the device resolved pixels, shapes and glyph positions; devices only put them somewhere.
#include "platform/core/geometry.h"
#include "platform/gui/colors.h"
#include "platform/gui/font.h"
#include "platform/gui/region.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TRealizedFont;

// How a colour meets the pixels already there.
enum class TRasterMode { Copy, Xor, Not };

struct TStroke
{
    bool On = false;
    TColor Color = 0; // 24-bit
    int Width = 1;
    TRasterMode Mode = TRasterMode::Copy;
};

struct TFill
{
    bool On = false;
    TColor Color = 0; // 24-bit
};

// One run of glyphs: characters with the left x of each, on one baseline.
struct TGlyphRun
{
    const TRealizedFont* Font = nullptr;
    const TFont* SourceFont = nullptr; // the canvas font the run was realised from
    std::string_view Bytes;            // the bytes the characters came from
    std::u32string Chars;
    std::vector<int> X;
    int Baseline = 0;
    TColor Color = 0; // 24-bit
    bool Underline = false;
    bool StrikeOut = false;
    int Width = 0; // advance of the whole run, for the underline
};

// Raster operations of BitBlt.
inline constexpr unsigned SRCCOPY = 0x00CC0020;
inline constexpr unsigned SRCPAINT = 0x00EE0086;
inline constexpr unsigned SRCAND = 0x008800C6;
inline constexpr unsigned SRCINVERT = 0x00660046;
inline constexpr unsigned NOTSRCCOPY = 0x00330008;
inline constexpr unsigned DSTINVERT = 0x00550009;
inline constexpr unsigned BLACKNESS = 0x00000042;
inline constexpr unsigned WHITENESS = 0x00FF0062;

class TCanvasDevice
{
public:
    virtual ~TCanvasDevice() = default;
    // The drawable area; (0, 0, 0, 0) for a device that only measures.
    virtual TRect Bounds() const = 0;
    // The clip in force for every call that follows; nullptr for none.
    virtual void SetClip(const TRegion* clip) = 0;

    virtual void FillRect(const TRect& r, TColor color, TRasterMode mode) = 0;
    virtual void FillRegion(const TRegion& region, TColor color) = 0;
    // Single pixels (thin lines, dotted frames) already rasterised by the canvas.
    virtual void SetPixels(const std::vector<TPoint>& points, TColor color, TRasterMode mode) = 0;
    // Wide pen lines through the points.
    virtual void StrokePolyline(const std::vector<TPoint>& points, bool closed, const TStroke& pen) = 0;
    virtual void Ellipse(const TRect& box, const TStroke& pen, const TFill& brush) = 0;
    virtual void Polygon(const std::vector<TPoint>& points, int fillMode, const TStroke& pen, const TFill& brush) = 0;
    virtual void DrawGlyphs(const TGlyphRun& run) = 0;
    // Copies from another device; source may be this device.
    virtual void Blit(const TRect& dest, TCanvasDevice& source, const TRect& src, unsigned rop) = 0;
    // Copies without the source pixels of the transparent colour (24-bit). The default goes pixel by pixel.
    virtual void BlitTransparent(const TRect& dest, TCanvasDevice& source, const TRect& src, TColor transparent);

    // Pixel access ($00BBGGRR); a device without pixels answers 0.
    virtual TColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    // Colour depth for GetDeviceCaps.
    virtual int BitsPerPixel() const { return 24; }
};

} // namespace plat
