#pragma once
// The class library's bitmap: 24-bit pixels in a QImage, with a canvas to draw on it.
#include "platform/gui/canvas.h"
#include "platform/gui/graphic.h"
#include "platform/gui/palette.h"

#include <memory>

class QImage;

namespace plat {

class TBitmap : public TGraphic
{
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override;
    int Height() const override;
    void SetWidth(int width);
    void SetHeight(int height);
    // New pixels are white, as a fresh device bitmap's.
    void SetSize(int width, int height);
    bool Empty() const override;
    void Assign(const TBitmap& source);

    // Drawn by the canvas's Draw with TransparentColor left out.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { transparentColor_ = color; }

    // A new bitmap is a device bitmap without colour table. Setting the format keeps the pixels.
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat format) { pixelFormat_ = format; }
    TBitmapHandleType HandleType() const { return pixelFormat_ == pfDevice ? bmDDB : bmDIB; }
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    // The bitmap's palette (its colour table); empty for none.
    const std::vector<TPaletteEntry>& Palette() const { return palette_; }
    void SetPalette(std::vector<TPaletteEntry> entries) { palette_ = std::move(entries); }

    TCanvas& Canvas();
    // The pixels, for the Qt side (image loading, painting to a widget).
    QImage& Image();
    const QImage& Image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool transparent_ = false;
    TColor transparentColor_ = clWhite;
    TPixelFormat pixelFormat_ = pfDevice;
    std::vector<TPaletteEntry> palette_;
};

// Draws bitmap at (x, y) where the mask is black; white mask pixels leave the canvas as it was.
void DrawMasked(TCanvas& canvas, int x, int y, TBitmap& bitmap, TBitmap& mask);

} // namespace plat
