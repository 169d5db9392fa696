/*
 * Checks how TDib turns a bitmap into a header, a colour table and bottom-up pixel rows, and how
 * MakeDeviceBitmap turns them back into a bitmap. DwordRowBytes supplies the row length on which
 * the size checks rest. The colour table is read from the bitmap's own palette in one case and
 * from the palette passed as second argument in the other. The last test covers a bitmap without
 * size.
 */
#include "html/images/dib.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace html;

TEST(Dib, RowBytesArePaddedToWholeWords)
{
    struct Case
    {
        int bits;
        int bytes;
    };
    // Bits are rounded up to 32-bit words: 33 bits need a second word, so 8 bytes, and five 24-bit
    // pixels take 15 bytes, padded to 16.
    const std::vector<Case> cases = {{0, 0}, {1, 4}, {31, 4}, {32, 4}, {33, 8}, {24 * 3, 12}, {24 * 5, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(DwordRowBytes(c.bits), c.bytes) << c.bits;
}

TEST(Dib, HeaderPerPixelFormat)
{
    struct Case
    {
        plat::TPixelFormat format;
        int bitCount;
        int infoSize;
    };
    // infoSize is the 40-byte header plus 4 bytes per colour: 40 + 2 * 4 = 48, 40 + 16 * 4 = 104,
    // 40 + 256 * 4 = 1064. The other formats are written as 24 bits and have no table.
    const std::vector<Case> cases = {
        {plat::pf1bit, 1, 48},   {plat::pf4bit, 4, 104},  {plat::pf8bit, 8, 1064},  {plat::pf15bit, 24, 40},
        {plat::pf24bit, 24, 40}, {plat::pf32bit, 24, 40}, {plat::pfDevice, 24, 40},
    };
    for (const Case& c : cases) {
        plat::TBitmap bitmap(5, 3);
        bitmap.SetPixelFormat(c.format);
        TDib dib(bitmap, nullptr);
        const plat::BITMAPINFOHEADER& h = dib.Info();
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 5);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bitCount) << c.format;
        EXPECT_EQ(h.biCompression, plat::BI_RGB);
        EXPECT_EQ(dib.InfoSize, c.infoSize) << c.format;
        // At 24 bits a row of 5 pixels is 120 bits, padded to 16 bytes, so 3 rows give 48; at 1
        // bit it is 4 bytes a row and 12 in all.
        EXPECT_EQ(h.biSizeImage, static_cast<uint32_t>(DwordRowBytes(c.bitCount * 5) * 3)) << c.format;
        EXPECT_EQ(dib.BitsSize, static_cast<int>(h.biSizeImage));
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_EQ(h.biXPelsPerMeter, 0);
    }
}

TEST(Dib, RowsAreBottomUpAndRoundTripToADeviceBitmap)
{
    plat::TBitmap bitmap(3, 2);
    bitmap.Canvas().SetPixel(0, 0, plat::RGB(10, 20, 30));
    bitmap.Canvas().SetPixel(2, 1, plat::RGB(200, 100, 50));
    bitmap.SetPixelFormat(plat::pf24bit);
    TDib dib(bitmap, nullptr);
    // Pixel (2, 1) starts at 2 * 3 = 6 in the first stored row; pixel (0, 0) starts the second
    // stored row at 12.
    const auto* bits = static_cast<const uint8_t*>(dib.Bits);
    // Row 1 of the picture comes first; B, G, R per pixel; rows of 12 bytes.
    EXPECT_EQ(bits[6], 50);
    EXPECT_EQ(bits[7], 100);
    EXPECT_EQ(bits[8], 200);
    EXPECT_EQ(bits[12], 30);
    EXPECT_EQ(bits[13], 20);
    EXPECT_EQ(bits[14], 10);
    auto back = dib.MakeDeviceBitmap();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PixelFormat(), plat::pfDevice);
    EXPECT_EQ(back->Canvas().Pixel(0, 0), plat::RGB(10, 20, 30));
    EXPECT_EQ(back->Canvas().Pixel(2, 1), plat::RGB(200, 100, 50));
    EXPECT_EQ(back->Canvas().Pixel(1, 0), plat::RGB(255, 255, 255));
}

TEST(Dib, ColourTableFromTheBitmapOrTheSelectedPalette)
{
    plat::TBitmap own(2, 1);
    own.Canvas().SetPixel(1, 0, plat::RGB(0, 0, 255));
    own.SetPixelFormat(plat::pf1bit);
    own.SetPalette({{0, 0, 255, 0}, {255, 255, 255, 0}});
    TDib a(own, nullptr);
    EXPECT_EQ(a.Colors()[0].rgbBlue, 255);
    EXPECT_EQ(a.Colors()[0].rgbRed, 0);
    EXPECT_EQ(static_cast<const uint8_t*>(a.Bits)[0], 0x80); // pixel 0 white (1) in the top bit, pixel 1 blue (0)

    plat::TBitmap device(2, 1);
    device.SetPixelFormat(plat::pf8bit);
    plat::TPalette selected;
    // The bitmap gets no palette of its own, so the table must come from this one. Pixel 0 matches
    // entry 1, and the untouched white pixel 1 matches entry 0.
    selected.Entries = {{255, 255, 255, 0}, {1, 2, 3, 0}};
    device.Canvas().SetPixel(0, 0, plat::RGB(1, 2, 3));
    TDib b(device, &selected);
    EXPECT_EQ(b.Colors()[1].rgbRed, 1);
    EXPECT_EQ(b.Colors()[1].rgbBlue, 3);
    EXPECT_EQ(static_cast<const uint8_t*>(b.Bits)[0], 1);
    EXPECT_EQ(static_cast<const uint8_t*>(b.Bits)[1], 0);
    auto back = b.MakeDeviceBitmap();
    EXPECT_EQ(back->Canvas().Pixel(0, 0), plat::RGB(1, 2, 3));
}

TEST(Dib, AnEmptyBitmapRaisesOutOfMemory)
{
    plat::TBitmap empty;
    EXPECT_THROW(TDib(empty, nullptr), plat::EOutOfMemory);
}
