#pragma once
// What a canvas draws on. The canvas settles every GDI rule (edges, end points, alignment, justification, colours)
// and hands the device resolved pixels, shapes and glyph positions; devices only put them somewhere.
#include "platform/core/geometry.h"
#include "platform/gui/colors.h"
#include "platform/gui/font.h"
#include "platform/gui/region.h"

#include <memory>
#include <optional>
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

// Logical units to device pixels, per axis: device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg.
struct TMapping
{
    int WindowOrgX = 0, WindowOrgY = 0;
    int WindowExtX = 1, WindowExtY = 1;
    int ViewportExtX = 1, ViewportExtY = 1;
    int ViewportOrgX = 0, ViewportOrgY = 0;

    bool IsIdentity() const
    {
        return WindowOrgX == 0 && WindowOrgY == 0 && ViewportOrgX == 0 && ViewportOrgY == 0 &&
               WindowExtX == ViewportExtX && WindowExtY == ViewportExtY;
    }
    TPoint ToDevice(TPoint p) const;
    TPoint ToLogical(TPoint p) const;
    // Both corners mapped, then normalised.
    TRect ToDevice(const TRect& r) const;
    TRect ToLogical(const TRect& r) const;
    friend bool operator==(const TMapping&, const TMapping&) = default;
};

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
    // Device values that differ from a screen's (a printer's resolution and paper), by GetDeviceCaps index; none
    // leaves the canvas's own answer.
    virtual std::optional<int> Caps(int index) const
    {
        (void)index;
        return std::nullopt;
    }
    // The mapping of the logical coordinates of every drawing call that follows. Clip regions and Bounds stay in
    // device pixels; Pixel and SetPixel take device pixels. Devices without pixels may ignore it.
    virtual void SetMapping(const TMapping& mapping) { (void)mapping; }
};

// A device that draws nowhere and measures nothing of its own.
std::unique_ptr<TCanvasDevice> CreateNullDevice();

} // namespace plat
