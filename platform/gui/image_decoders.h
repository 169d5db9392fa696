#pragma once
// The image decoders the engine asks for pictures: BMP, PNG (libpng), JPEG (libjpeg) and GIF (Qt's reader).
// None raises: data they cannot read, or a picture beyond the size budget below, gives nullptr (or false).
#include "platform/gui/bitmap.h"
#include "platform/gui/graphic.h"
#include "platform/gui/palette.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {

// The largest picture the decoders take. A header of a few bytes may declare any size; larger ones are refused
// before decoding, as unreadable ones are, so that no page can ask for gigabytes and minutes.
inline constexpr int64_t MaxImageSide = 10000;
inline constexpr int64_t MaxImagePixels = 32'000'000;

constexpr bool WithinImageBudget(int64_t width, int64_t height)
{
    return width <= MaxImageSide && height <= MaxImageSide && width * height <= MaxImagePixels;
}

// A device-independent bitmap in the file's bit count (pf1bit, pf4bit, pf8bit with the file's colour table as the
// palette; pf15bit, pf24bit, pf32bit).
std::unique_ptr<TBitmap> DecodeBmp(std::string_view data);

// Palette images become pf1bit, pf4bit or pf8bit bitmaps with the file's palette, greys pf8bit with a grey ramp,
// colour images pf24bit. Alpha is dropped. When the file marks a colour transparent (tRNS), that colour is entry 0
// of the bitmap's palette: for a palette image the first fully transparent entry moves there, for a truecolour
// image the palette is that one colour.
std::unique_ptr<TBitmap> DecodePng(std::string_view data);

// The class library's JPEG image: reads the header first, decodes on demand to 24 bits or to 8 bits (on a given
// palette, dithered, or on 256 colours of its own; greyscale images on a grey ramp).
class TJpegImage
{
public:
    enum TJpegPixelFormat { jf24Bit, jf8Bit };

    // False when the data is no JPEG the decoder reads.
    bool LoadFromData(std::string_view data);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Grayscale() const { return grayscale_; }
    void SetPixelFormat(TJpegPixelFormat format) { format_ = format; }
    // The palette 8-bit output is mapped to; none lets the decoder choose.
    void SetPalette(std::vector<TPaletteEntry> entries) { palette_ = std::move(entries); }
    // The decoded picture; nullptr when decoding fails.
    std::unique_ptr<TBitmap> Bitmap() const;

private:
    std::string data_;
    int width_ = 0;
    int height_ = 0;
    bool grayscale_ = false;
    TJpegPixelFormat format_ = jf24Bit;
    std::vector<TPaletteEntry> palette_;
};

// One picture of a GIF as shown at its time: the whole logical screen composed, and a mask (white = transparent)
// when the frame has transparent pixels.
struct TGifFrame
{
    std::unique_ptr<TBitmap> Bitmap;
    std::unique_ptr<TBitmap> Mask;
    int DelayMs = 0;
};

// A GIF as the GIF reader gives it: its frames and how often the animation repeats.
class TGifImage : public TGraphic
{
public:
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Empty() const override { return frames_.empty(); }
    bool Animated() const { return frames_.size() > 1; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    const TGifFrame& Frame(int index) const { return frames_.at(index); }
    // How often the animation runs again after the first time; -1 for ever (Qt's reader's count).
    int LoopCount() const { return loopCount_; }

    // The frame shown now, from 1; setting it clamps to the frames there are.
    int CurrentFrame() const { return current_ + 1; }
    void SetCurrentFrame(int frame);
    // The shown frame's picture and mask (nullptr for a frame without transparent pixels).
    TBitmap* Bitmap() const { return frames_[current_].Bitmap.get(); }
    TBitmap* Mask() const { return frames_[current_].Mask.get(); }
    // Whether the frames run by themselves; the document's animation timer advances them.
    bool Animate() const { return animate_; }
    void SetAnimate(bool animate) { animate_ = animate; }
    // Set by a paint that drew the image, so that the animation only advances what is in view.
    bool ShowIt = false;

    // The shown frame stretched to (x, y, w, h), transparent where its mask is white.
    void Draw(TCanvas& canvas, int x, int y, int w, int h) const;
    // An independent copy: frames, first frame shown, not animating. For an object that drives its own frames
    // while others share the original.
    std::unique_ptr<TGifImage> Clone() const;

    // A GIF read from data; nullptr when it has no readable frame.
    static std::unique_ptr<TGifImage> FromData(std::string_view data);

private:
    int width_ = 0;
    int height_ = 0;
    int loopCount_ = -1;
    std::vector<TGifFrame> frames_;
    int current_ = 0; // index of the shown frame
    bool animate_ = false;
};

// Maps a device-independent bitmap to the palette with error diffusion: a new pf8bit bitmap (pf4bit for a table
// of 16 entries or fewer) carrying the palette. nullptr for an empty bitmap or palette.
std::unique_ptr<TBitmap> DitherToPalette(const TBitmap& bitmap, const std::vector<TPaletteEntry>& palette);

// The monochrome mask of a bitmap's colour: white where a pixel is that colour, black elsewhere (pf1bit).
std::unique_ptr<TBitmap> MaskOfColor(const TBitmap& bitmap, TColor color);

} // namespace plat
