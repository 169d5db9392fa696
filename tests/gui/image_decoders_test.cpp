/*
 * Feeds small pictures built in memory to the BMP, PNG, JPEG and GIF decoders and compares format,
 * palette and single pixels with what went in; broken or oversized input must give null or false.
 * Further tests cover DIB conversion in both directions, dithering, colour masks, regions and
 * cursors. Px and C bring decoded pixels and test colours to the same TColor form, so that the two
 * can be compared directly.
 */
#include "platform/gui/image_decoders.h"

#include "platform/gui/cursors_qt.h"
#include "platform/gui/dib_bits.h"
#include "platform/gui/region_data.h"
#include "support/image_bytes.h"

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace plat;
using testing_support::Rgb;

namespace {

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};

// Reads through the QImage, which resolves palette indices itself, so the same check serves
// indexed and 24-bit pictures. Alpha is dropped.
TColor Px(const TBitmap& b, int x, int y)
{
    const QRgb c = b.Image().pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

TColor C(const Rgb& c)
{
    return RGB(c.r, c.g, c.b);
}

// Puts the rows into a PNG without checking them against the header, so a test can pass too little
// data or an absurd size. Each row must start with its filter byte; before takes the chunks that
// belong between IHDR and IDAT, such as PLTE and tRNS.
std::string PngRaw(int width, int height, int bitDepth, int colorType, const std::string& rows,
                   const std::vector<std::string>& before = {})
{
    std::vector<std::string> chunks = {
        testing_support::PngChunk("IHDR", testing_support::PngIhdr(width, height, bitDepth, colorType))};
    chunks.insert(chunks.end(), before.begin(), before.end());
    chunks.push_back(testing_support::PngChunk("IDAT", testing_support::ZlibStored(rows)));
    chunks.push_back(testing_support::PngChunk("IEND", ""));
    return testing_support::PngFile(chunks);
}

} // namespace

TEST(BmpDecoder, FormatAndColourTableFollowTheFile)
{
    const std::vector<Rgb> palette = {Red, Green, Blue, White};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2};
    struct Case
    {
        int bitCount;
        TPixelFormat format;
    };
    for (const Case& c : std::vector<Case>{{1, pf1bit}, {4, pf4bit}, {8, pf8bit}}) {
        std::vector<uint8_t> idx = indices;
        std::vector<Rgb> pal = palette;
        // Indices must stay below the palette size. With two colours, 0 1 2 3 3 2 becomes 0 1 0 1
        // 1 0.
        if (c.bitCount == 1) {
            pal = {Red, Green};
            for (uint8_t& i : idx)
                i %= 2;
        }
        auto b = DecodeBmp(testing_support::BmpIndexed(3, 2, c.bitCount, pal, idx));
        ASSERT_TRUE(b) << c.bitCount;
        EXPECT_EQ(b->PixelFormat(), c.format);
        // A colour table longer than the file's is accepted, so only a lower bound is checked.
        EXPECT_GE(b->Palette().size(), pal.size());
        EXPECT_EQ(ColorOf(b->Palette()[1]), C(pal[1]));
        EXPECT_EQ(Px(*b, 1, 0), C(pal[idx[1]]));
        // Indices run row by row from the top, so pixel (2, 1) is entry 1 * 3 + 2 = 5: colour 2,
        // blue, or colour 0, red, in the 1-bit case.
        EXPECT_EQ(Px(*b, 2, 1), C(pal[idx[5]]));
    }
    auto b24 = DecodeBmp(testing_support::Bmp24(2, 1, {Blue, Red}));
    ASSERT_TRUE(b24);
    EXPECT_EQ(b24->PixelFormat(), pf24bit);
    EXPECT_TRUE(b24->Palette().empty());
    EXPECT_EQ(Px(*b24, 0, 0), C(Blue));
    EXPECT_EQ(DecodeBmp("BM"), nullptr);
    // After the signature each header field has all its bits set, so it reads as -1 or as the
    // largest value of its type. The decoder has to refuse such sizes and offsets.
    EXPECT_EQ(DecodeBmp(std::string("BM") + std::string(60, '\xFF')), nullptr);
}

TEST(PngDecoder, FormatsPalettesAndColourKeys)
{
    // 4-bit palette, 3 x 1: entries 0, 1, 2; entry 1 transparent.
    const std::string plte = std::string("\xFF\0\0\0\xFF\0\0\0\xFF", 9);
    // The row is filter byte 0, then two indices to a byte, high half first: 0x01 holds 0 and 1,
    // 0x20 holds 2 and padding. The explicit lengths matter, because a plain C string would end at
    // the first zero byte.
    const std::string palette4 =
        PngRaw(3, 1, 4, 3, std::string("\0\x01\x20", 3),
               {testing_support::PngChunk("PLTE", plte), testing_support::PngChunk("tRNS", std::string("\xFF\0", 2))});
    auto p = DecodePng(palette4);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PixelFormat(), pf4bit);
    ASSERT_EQ(p->Palette().size(), 3u);
    EXPECT_EQ(ColorOf(p->Palette()[0]), C(Green)); // the transparent entry moved to the front
    // Moving a palette entry means renumbering the pixels as well; otherwise pixel 0 would now
    // show green.
    EXPECT_EQ(Px(*p, 0, 0), C(Red));
    EXPECT_EQ(Px(*p, 1, 0), C(Green));
    EXPECT_EQ(Px(*p, 2, 0), C(Blue));

    const Rgb key = Blue;
    auto t = DecodePng(testing_support::PngRgb(2, 1, {Red, Blue}, &key));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PixelFormat(), pf24bit);
    // An RGB picture needs no palette for its pixels; the single entry carries the transparent
    // colour from the file.
    ASSERT_EQ(t->Palette().size(), 1u);
    EXPECT_EQ(ColorOf(t->Palette()[0]), C(Blue));

    // Grey, 8 bits: a grey ramp as the palette.
    auto g = DecodePng(PngRaw(2, 1, 8, 0, std::string("\0\x10\xF0", 3)));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->PixelFormat(), pf8bit);
    EXPECT_EQ(g->Palette().size(), 256u);
    // The first byte of the row is the filter, so 0x10 is pixel 0 and 0xF0 is pixel 1.
    EXPECT_EQ(Px(*g, 1, 0), RGB(0xF0, 0xF0, 0xF0));

    // RGBA: the alpha channel is dropped, the colour kept.
    auto a = DecodePng(PngRaw(1, 1, 8, 6, std::string("\0\x11\x22\x33\x00", 5)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->PixelFormat(), pf24bit);
    // The pixel is fully transparent (alpha 0), yet its colour must come through neither
    // multiplied by alpha nor blended with a background.
    EXPECT_EQ(Px(*a, 0, 0), RGB(0x11, 0x22, 0x33));
}

TEST(PngDecoder, BrokenFilesGiveNothing)
{
    std::string badCrc = testing_support::PngRgb(2, 1, {Red, Blue});
    // Offset 29 lies behind 8 bytes of signature, 8 of chunk length and type and 13 of IHDR data.
    // Flipping one bit there leaves the header fields valid and only the checksum wrong.
    badCrc[8 + 8 + 13] ^= 1; // the IHDR CRC
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The files break at different places. The 4 by 4 RGB picture needs 4 * (1 + 4 * 3) = 52 bytes
    // of rows and gets 5; the huge one claims about 30 GB of pixels and brings 4 bytes.
    const std::vector<Case> cases = {
        {"bad IHDR CRC", badCrc},
        {"no IDAT", testing_support::PngFile({testing_support::PngChunk("IHDR", testing_support::PngIhdr(2, 1, 8, 2)),
                                              testing_support::PngChunk("IEND", "")})},
        {"huge", PngRaw(100000, 100000, 8, 2, std::string(4, '\0'))},
        {"too little image data", PngRaw(4, 4, 8, 2, std::string(5, '\0'))},
        {"signature only", testing_support::PngFile({})},
        {"not a PNG", "GIF89a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePng(c.bytes), nullptr) << c.name;
}

TEST(JpegDecoder, HeaderThen24Or8BitOutput)
{
    const std::string colour = testing_support::Jpeg(16, 8, Red, Blue);
    TJpegImage jpeg;
    ASSERT_TRUE(jpeg.LoadFromData(colour));
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);
    EXPECT_FALSE(jpeg.Grayscale());
    auto full = jpeg.Bitmap();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->PixelFormat(), pf24bit);

    // 8 bits on a given palette: only its colours.
    const std::vector<TPaletteEntry> palette = {{255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}};
    // Format and palette may change after loading; the next Bitmap() call follows them without the
    // file being loaded again.
    jpeg.SetPixelFormat(TJpegImage::jf8Bit);
    jpeg.SetPalette(palette);
    auto mapped = jpeg.Bitmap();
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->PixelFormat(), pf8bit);
    EXPECT_EQ(mapped->Palette(), palette);
    // Gathers the distinct colours of all 16 * 8 = 128 pixels first, so that a failure names a
    // wrong colour once and not once per pixel.
    std::set<TColor> seen;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            seen.insert(Px(*mapped, x, y));
    for (TColor c : seen)
        EXPECT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 0, 255) || c == 0 || c == RGB(255, 255, 255)) << std::hex << c;
    // Both points lie near the outer ends, because JPEG is lossy and may smear the change from red
    // to blue in the middle.
    EXPECT_EQ(Px(*mapped, 2, 4), RGB(255, 0, 0));
    EXPECT_EQ(Px(*mapped, 13, 4), RGB(0, 0, 255));

    // 8 bits of its own choosing.
    jpeg.SetPalette({});
    auto own = jpeg.Bitmap();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->PixelFormat(), pf8bit);
    // Which colours are picked is left open; 256 is simply the most that an 8-bit index can
    // address.
    EXPECT_LE(own->Palette().size(), 256u);
    EXPECT_FALSE(own->Palette().empty());

    TJpegImage grey;
    ASSERT_TRUE(grey.LoadFromData(testing_support::Jpeg(8, 8, White, Black, true)));
    EXPECT_TRUE(grey.Grayscale());
    grey.SetPixelFormat(TJpegImage::jf8Bit);
    auto g = grey.Bitmap();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Palette().size(), 256u);
    // Entry i of the grey ramp holds i in all three channels, so entry 200 is (200, 200, 200).
    EXPECT_EQ(ColorOf(g->Palette()[200]), RGB(200, 200, 200));

    TJpegImage broken;
    // Forty bytes end before any image data, so loading itself must fail and not wait for Bitmap()
    // to find out.
    EXPECT_FALSE(broken.LoadFromData(colour.substr(0, 40)));
    EXPECT_FALSE(broken.LoadFromData("\xFF\xD8 nothing"));
    // After failed loads the object can still be asked for its picture and answers null.
    EXPECT_EQ(broken.Bitmap(), nullptr);
}

TEST(GifReader, StillAnimatedAndTransparentPictures)
{
    const std::vector<Rgb> palette = {Red, Green, Blue, White};
    auto still = TGifImage::FromData(testing_support::Gif(3, 2, palette, {{0, 1, 2, 3, 2, 1}}, -1, 10, false));
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->Animated());
    EXPECT_EQ(still->Width(), 3);
    EXPECT_EQ(still->Height(), 2);
    EXPECT_EQ(Px(*still->Frame(0).Bitmap, 1, 0), C(Green));
    // The second row starts at index 1 * 3 + 0 = 3 of the frame's data, which is colour 3, white.
    EXPECT_EQ(Px(*still->Frame(0).Bitmap, 0, 1), C(White));
    EXPECT_EQ(still->Frame(0).Mask, nullptr);

    auto clear = TGifImage::FromData(testing_support::Gif(2, 1, palette, {{0, 2}}, 2));
    ASSERT_TRUE(clear && clear->Frame(0).Mask);
    // The mask is black where the frame is drawn and white where it is transparent. Here colour 2
    // is the transparent one, so only the second pixel is white.
    EXPECT_EQ(Px(*clear->Frame(0).Mask, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Px(*clear->Frame(0).Mask, 1, 0), RGB(255, 255, 255));

    auto animated = TGifImage::FromData(testing_support::Gif(2, 1, palette, {{0, 1}, {2, 3}, {3, 3}}, -1, 25));
    ASSERT_TRUE(animated);
    EXPECT_TRUE(animated->Animated());
    ASSERT_EQ(animated->FrameCount(), 3);
    // GIF stores delays in hundredths of a second, so 25 becomes 250 ms.
    EXPECT_EQ(animated->Frame(0).DelayMs, 250);
    EXPECT_EQ(Px(*animated->Frame(1).Bitmap, 0, 0), C(Blue));
    EXPECT_EQ(Px(*animated->Frame(2).Bitmap, 0, 0), C(White));
    EXPECT_EQ(animated->LoopCount(), -1); // the file's count 0 means for ever

    EXPECT_EQ(TGifImage::FromData("GIF89a"), nullptr);
    EXPECT_EQ(TGifImage::FromData("BM not a gif"), nullptr);
}

TEST(GifReader, ShownFrameIsClampedAndDrawnStretchedThroughItsMask)
{
    const std::vector<Rgb> palette = {Red, Green, Blue, White};
    // The second pixel of the first two frames is transparent (index 3).
    auto gif = TGifImage::FromData(testing_support::Gif(2, 1, palette, {{0, 3}, {1, 3}, {2, 2}}, 3));
    ASSERT_TRUE(gif);
    // A picture just loaded shows its first frame and stands still, even if it has several frames.
    EXPECT_EQ(gif->CurrentFrame(), 1);
    EXPECT_FALSE(gif->Animate());

    // Numbers outside 1 to 3 go to the nearer end: 9 shows frame 3, while 0 and -4 show frame 1.
    // CurrentFrame counts from 1 but Frame() from 0, hence the shown - 1 below.
    const std::vector<std::pair<int, int>> cases = {{2, 2}, {3, 3}, {9, 3}, {0, 1}, {-4, 1}};
    for (auto [asked, shown] : cases) {
        gif->SetCurrentFrame(asked);
        EXPECT_EQ(gif->CurrentFrame(), shown) << asked;
        EXPECT_EQ(gif->Bitmap(), gif->Frame(shown - 1).Bitmap.get()) << asked;
    }

    gif->SetCurrentFrame(2);
    ASSERT_NE(gif->Mask(), nullptr);
    TBitmap target(6, 2);
    target.Image().fill(qRgb(0, 0, 0));
    gif->Draw(target.Canvas(), 1, 0, 4, 2); // each source pixel becomes 2 x 2
    // Frame 2 is one green and one transparent pixel. Stretched to 4 by 2 from x = 1, the green
    // one covers columns 1 and 2 and the transparent one columns 3 and 4, where the black filled
    // in beforehand must remain. Column 0 lies outside the drawing.
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(Px(target, 0, y), C(Black));
        EXPECT_EQ(Px(target, 1, y), C(Green));
        EXPECT_EQ(Px(target, 2, y), C(Green));
        EXPECT_EQ(Px(target, 3, y), C(Black)) << "transparent pixels leave the target";
        EXPECT_EQ(Px(target, 4, y), C(Black));
    }

    // A copy drives its own frames; the original's pictures stay untouched.
    gif->SetAnimate(true);
    // At this point the original shows frame 2 and is animated. The copy takes over pictures and
    // masks but not this playing state: it starts at frame 1, standing still.
    auto copy = gif->Clone();
    EXPECT_EQ(copy->CurrentFrame(), 1);
    EXPECT_FALSE(copy->Animate());
    ASSERT_EQ(copy->FrameCount(), 3);
    // Different addresses show that the copy holds bitmaps of its own and does not share them.
    EXPECT_NE(copy->Frame(1).Bitmap.get(), gif->Frame(1).Bitmap.get());
    EXPECT_EQ(Px(*copy->Frame(1).Bitmap, 0, 0), C(Green));
    ASSERT_NE(copy->Frame(1).Mask, nullptr);
    EXPECT_EQ(Px(*copy->Frame(1).Mask, 1, 0), RGB(255, 255, 255));
    copy->SetCurrentFrame(3);
    EXPECT_EQ(gif->CurrentFrame(), 2);
}

TEST(ImageDecoders, PicturesBeyondTheSizeBudgetAreRefusedUnread)
{
    // The four helpers build a complete file of the size asked for, so that the size alone decides
    // whether it decodes.
    const auto bmp = [](int w, int h) {
        return DecodeBmp(testing_support::Bmp24(w, h, std::vector<Rgb>(w * h))) != nullptr;
    };
    const auto png = [](int w, int h) {
        return DecodePng(testing_support::PngRgb(w, h, std::vector<Rgb>(w * h))) != nullptr;
    };
    // Loading and decoding count together, so the refusal may come from either step.
    const auto jpeg = [](int w, int h) {
        TJpegImage image;
        return image.LoadFromData(testing_support::Jpeg(w, h, Red, Blue)) && image.Bitmap() != nullptr;
    };
    const auto gif = [](int w, int h) {
        return TGifImage::FromData(testing_support::Gif(w, h, {Red}, {std::vector<uint8_t>(w * h)})) != nullptr;
    };
    // A 1 by 1 GIF whose logical screen (bytes 6-9) or first frame's position (bytes 34-37) says otherwise.
    const auto gifDeclaring = [](int offset, int first, int second) {
        std::string file = testing_support::Gif(1, 1, {Red}, {{0}});
        // GIF stores 16-bit numbers low byte first: 5700 is 0x1644, so 0x44 is written before
        // 0x16.
        file[offset] = char(first & 0xFF);
        file[offset + 1] = char(first >> 8);
        file[offset + 2] = char(second & 0xFF);
        file[offset + 3] = char(second >> 8);
        return TGifImage::FromData(file) != nullptr;
    };
    // Found by fuzzing: a 64-byte GIF whose reading took half a minute and gigabytes.
    const std::string fuzzed =
        QByteArray::fromBase64("R0lGOMee/fgIAwAAACw+AgCBRlRF/wADACwAADlhQgAIAwAAACw+AgCBRlRF/wADYAos"
                               "AAA5YULoBgAAAAAAAA==")
            .toStdString();
    struct Case
    {
        const char* what;
        bool decoded;
        bool expected;
    };
    // A side of 10000 pixels passes and 10001 fails. The total counts too: 5700 * 5700 is
    // 32,490,000 pixels and is refused although both sides are well below 10000. For a frame its
    // position is added, so one pixel at x = 10000 already reaches 10001.
    const std::vector<Case> cases = {
        {"BMP as wide as allowed", bmp(10000, 1), true},
        {"BMP one pixel wider", bmp(10001, 1), false},
        {"BMP one pixel taller", bmp(1, 10001), false},
        {"PNG as wide as allowed", png(10000, 1), true},
        {"PNG one pixel wider", png(10001, 1), false},
        {"JPEG as wide as allowed", jpeg(10000, 8), true},
        {"JPEG one pixel wider", jpeg(10001, 8), false},
        {"GIF as wide as allowed", gif(10000, 1), true},
        {"GIF one pixel wider", gif(10001, 1), false},
        {"GIF screen of 5700 by 5700 pixels", gifDeclaring(6, 5700, 5700), false},
        {"GIF frame reaching past 10000 pixels", gifDeclaring(34, 10000, 0), false},
        {"GIF found by fuzzing", TGifImage::FromData(fuzzed) != nullptr, false},
    };
    // The decoding took place while the list was being built; this loop only compares the results.
    for (const Case& c : cases)
        EXPECT_EQ(c.decoded, c.expected) << c.what;
}

// Sends a 5 by 3 picture through GetDIBits and DibToBitmap at each depth and expects every pixel
// back. Below 32 bits a row of 5 pixels does not fill whole 4-byte units, so a wrong row length
// would shift the rows that follow.
TEST(DibBits, EveryBitCountRoundTrips)
{
    // Colours that 1, 4 and 8 bits hold exactly through the standard table, and 16 bits through 5-5-5.
    TBitmap source(5, 3);
    source.Image().fill(qRgb(255, 255, 255));
    // The black pixels lie on a diagonal, so a result flipped top to bottom, as a mistake with the
    // sign of the height would give, cannot match.
    source.Image().setPixel(0, 0, qRgb(0, 0, 0));
    source.Image().setPixel(4, 2, qRgb(0, 0, 0));
    source.Image().setPixel(2, 1, qRgb(0, 0, 0));
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        BITMAPINFOHEADER header;
        header.biWidth = 5;
        header.biHeight = bits == 8 ? -3 : 3; // one top-down case
        header.biBitCount = static_cast<uint16_t>(bits);
        // DIB rows are padded to a multiple of 4 bytes: at 24 bits 5 * 3 = 15 becomes 16, at 1 bit
        // the single byte becomes 4.
        std::vector<uint8_t> data(DibRowBytes(5, bits) * 3);
        std::vector<RGBQUAD> colors(256);
        // The result is the number of rows, 3 even when the height is -3. The call also fills the
        // colour table, which DibToBitmap needs to turn indices back into colours at 1, 4 and 8
        // bits.
        ASSERT_EQ(GetDIBits(source, nullptr, data.data(), header, colors.data()), 3) << bits;
        auto back = DibToBitmap(header, colors.data(), data.data());
        ASSERT_TRUE(back) << bits;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(Px(*back, x, y), Px(source, x, y)) << bits << " bits at " << x << "," << y;
        // Checks both directions: 1 bit must give pf1bit, and no other depth may.
        EXPECT_EQ(back->PixelFormat() == pf1bit, bits == 1);
    }
    // The header has to fit the bitmap. Width 4 against the source's 5 yields 0 rows, and so does
    // a depth of 7 bits once the width is right.
    BITMAPINFOHEADER wrong;
    wrong.biWidth = 4;
    wrong.biHeight = 3;
    wrong.biBitCount = 24;
    std::vector<uint8_t> data(64);
    EXPECT_EQ(GetDIBits(source, nullptr, data.data(), wrong, nullptr), 0);
    wrong.biWidth = 5;
    wrong.biBitCount = 7;
    EXPECT_EQ(GetDIBits(source, nullptr, data.data(), wrong, nullptr), 0);
}

TEST(DibBits, StretchCountsSourceRowsFromTheBottomOfABottomUpDib)
{
    // Two rows: red on top, blue below.
    TBitmap source(1, 2);
    source.Image().setPixel(0, 0, qRgb(255, 0, 0));
    source.Image().setPixel(0, 1, qRgb(0, 0, 255));
    for (int height : {2, -2}) {
        BITMAPINFOHEADER header;
        header.biWidth = 1;
        header.biHeight = height;
        header.biBitCount = 24;
        // One 24-bit pixel takes 3 bytes, padded to 4, so two rows need 8.
        std::vector<uint8_t> data(8);
        ASSERT_EQ(GetDIBits(source, nullptr, data.data(), header, nullptr), 2);
        TBitmap target(2, 2);
        // Stretches the single source pixel at row 0 over the whole target, so one target pixel is
        // enough to tell which row was read.
        StretchDIBits(target.Canvas(), 0, 0, 2, 2, 0, 0, 1, 1, data.data(), header, nullptr, SRCCOPY);
        // Source row 0 is the bottom row of a bottom-up DIB and the top row of a top-down one.
        EXPECT_EQ(Px(target, 1, 1), height > 0 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << height;
    }
}

TEST(Dither, OnlyPaletteColoursAndTheAverageKept)
{
    TBitmap grey(32, 32);
    grey.Image().fill(qRgb(128, 128, 128));
    // Red is in the palette, so this pixel needs no mixing and must come out exactly as it went
    // in.
    grey.Image().setPixel(0, 0, qRgb(255, 0, 0));
    const std::vector<TPaletteEntry> blackWhiteRed = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}};
    auto out = DitherToPalette(grey, blackWhiteRed);
    ASSERT_TRUE(out);
    // Three colours are too many for 1 bit, so the result has 4 bits per pixel.
    EXPECT_EQ(out->PixelFormat(), pf4bit);
    EXPECT_EQ(out->Palette(), blackWhiteRed);
    EXPECT_EQ(Px(*out, 0, 0), RGB(255, 0, 0));
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const TColor c = Px(*out, x, y);
            ASSERT_TRUE(c == 0 || c == RGB(255, 255, 255) || c == RGB(255, 0, 0));
            white += c == RGB(255, 255, 255);
        }
    // Grey 128 is about half of 255, so about half of the 32 * 32 = 1024 pixels must be white to
    // keep the average. The margin leaves room for the red corner and for the dither pattern.
    EXPECT_NEAR(white, 512, 40); // half the pixels light, half dark
    EXPECT_EQ(DitherToPalette(grey, {}), nullptr);
}

TEST(ColourMask, WhiteWhereTheColourIs)
{
    // The middle pixel keeps whatever a new bitmap holds; the test relies only on that not being
    // (1, 2, 3).
    TBitmap b(3, 1);
    b.Image().setPixel(0, 0, qRgb(1, 2, 3));
    b.Image().setPixel(2, 0, qRgb(1, 2, 3));
    auto mask = MaskOfColor(b, RGB(1, 2, 3));
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->Monochrome());
    EXPECT_EQ(Px(*mask, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(Px(*mask, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(Px(*mask, 2, 0), RGB(255, 255, 255));
}

TEST(RegionData, ScaledRectanglesAndRefusedRotation)
{
    TRegion r;
    XFORM flip;
    // Maps x to 10 - x and leaves y alone, which relies on a new XFORM being the identity.
    flip.eM11 = -1;
    flip.eDx = 10;
    ASSERT_TRUE(ExtCreateRegion(&flip, {{0, 0, 2, 1}, {0, 1, 1, 2}}, r));
    // In row 0 the span 0 to 2 becomes 8 to 10, and in row 1 the span 0 to 1 becomes 9 to 10; left
    // and right change places. Point (8, 1) is inside the bounding box but in neither rectangle,
    // which shows that the region is more than its box.
    EXPECT_EQ(r.BoundingBox(), TRect({8, 0, 10, 2}));
    EXPECT_TRUE(r.Contains({9, 1}));
    EXPECT_FALSE(r.Contains({8, 1}));
    XFORM rotate;
    // A nonzero eM12 makes y depend on x, so upright rectangles would not stay upright, and the
    // call has to refuse.
    rotate.eM12 = 1;
    EXPECT_FALSE(ExtCreateRegion(&rotate, {{0, 0, 1, 1}}, r));
    // No transform and no rectangles is valid input: the call succeeds and leaves the region
    // empty.
    ASSERT_TRUE(ExtCreateRegion(nullptr, {}, r));
    EXPECT_TRUE(r.IsEmpty());
}

TEST(Cursors, PicturesOfOurOwnBecomeBitmapCursors)
{
    TCursorPicture picture;
    picture.Rows = std::vector<std::string>(32, std::string(32, ' '));
    // Rows is addressed as row, then column, while the hot spot and pixelColor take x first, so
    // Rows[3][4] is the pixel (4, 3).
    picture.Rows[3][4] = 'X';
    picture.Rows[3][5] = 'o';
    picture.HotSpot = {4, 3};
    RegisterCursor(41, picture);
    const QCursor cursor = QtCursorFor(41);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(4, 3));
    const QImage image = cursor.pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    // X gives black, o gives white and a space gives a transparent pixel.
    EXPECT_EQ(image.pixelColor(4, 3), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 3), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(6, 3).alpha(), 0);
    RegisterCursor(0, picture); // not a slot
    // The refused registration must leave the earlier one in place.
    EXPECT_TRUE(IsCursorKnown(41));
}
