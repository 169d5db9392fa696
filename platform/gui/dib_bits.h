#pragma once
// Device-independent bitmaps: reading a bitmap's pixels out as DIB rows and making bitmaps from DIB rows, with
// the header and colour table layout of the system's DIBs (rows bottom-up unless the height is negative, each
// row padded to 32 bits, 1, 4 and 8 bits through a colour table, 16 bits as 5-5-5, 24 and 32 bits as B, G, R).
#include "platform/gui/bitmap.h"
#include "platform/gui/palette.h"

#include <cstdint>
#include <memory>

namespace plat {

struct BITMAPINFOHEADER
{
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

inline constexpr uint32_t BI_RGB = 0;
inline constexpr unsigned DIB_RGB_COLORS = 0;

// What GetObject tells of a bitmap.
struct BITMAP
{
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 0;
};

// A device bitmap reads as the screen's 24 bits; a DIB as its own bit count. False for an empty bitmap.
bool GetObjectBitmap(const TBitmap& bitmap, BITMAP& info);

// Fills bits with the rows of bitmap in the format header asks for (width and height must match the bitmap;
// compression BI_RGB) and, for 8 bits or fewer, colors with the colour table: the bitmap's own palette when it
// has one that fits, else palette (the one selected in the context) when given, else the standard colours.
// Pixels map to the nearest table entry. Returns the number of rows written, 0 on failure.
int GetDIBits(const TBitmap& bitmap, const std::vector<TPaletteEntry>* palette, void* bits,
              const BITMAPINFOHEADER& header, RGBQUAD* colors);

// A bitmap from DIB rows. CreateDIBitmap gives a device bitmap; DibToBitmap keeps the DIB's format and, for 8 bits
// or fewer, its colour table as the palette. nullptr for a header they cannot read.
std::unique_ptr<TBitmap> CreateDIBitmap(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits);
std::unique_ptr<TBitmap> DibToBitmap(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits);

// Copies the DIB's source rectangle (sy counted from the DIB's first row in memory for top-down DIBs and from the
// bottom row for bottom-up ones) stretched to (x, y, w, h) on the canvas. Returns the rows copied, 0 on failure.
int StretchDIBits(TCanvas& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFOHEADER& header, const RGBQUAD* colors, unsigned rop);

// The bit count a format reads out with (a device bitmap: the screen's 24), and the format of a DIB's bit count
// (16 bits as 5-5-5).
int BitCountOfFormat(TPixelFormat format);
TPixelFormat FormatOfBitCount(int bits);

// Bytes of one DIB row of width pixels at bitCount bits: padded to whole 32-bit words.
inline int DibRowBytes(int width, int bitCount)
{
    return static_cast<int>(((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4);
}

} // namespace plat
