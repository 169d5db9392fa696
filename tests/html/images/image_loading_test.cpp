/*
 * Checks loading of BMP, PNG and JPEG data into bitmaps, with the mask and transparency kind that
 * come along. Most tests pass bytes built in memory through Load and compare pixels with a small
 * picture of known colours. The transparency value goes in as a request and comes back as the
 * result. FitToDisplayDepth is tested directly and through the loader, since the outcome depends
 * on the screen depth held in the shared graphics. Those graphics therefore have to be in place
 * before a load, which the fixture or a local scope sees to.
 */
#include "html/images/image_loading.h"

#include "html/images/shared_graphics.h"
#include "shared_graphics_scope.h"
#include "support/image_bytes.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace html;
using images_test::SharedGraphicsScope;
using testing_support::Rgb;

namespace {

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};
const Rgb Yellow{255, 255, 0};

// Gathers what one load returns. Either pointer may be null: no bitmap means the data was
// declined, no mask means the picture is opaque.
struct Loaded
{
    std::unique_ptr<plat::TBitmap> bitmap;
    std::unique_ptr<plat::TBitmap> mask;
    uint8_t transparency = 0;
};

Loaded Load(const std::string& bytes, uint8_t transparency = NotTransp)
{
    plat::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    Loaded out;
    // Set before the call because the loader reads it as the request and then overwrites it. A
    // JPEG asked for with LLCorner comes back as NotTransp.
    out.transparency = transparency;
    // The stream ends with this function, so the tests look at the bitmap and mask after their
    // source is gone.
    out.bitmap = LoadBitmapFromStream(&stream, out.transparency, out.mask);
    return out;
}

plat::TColor Px(plat::TBitmap& b, int x, int y)
{
    return b.Canvas().Pixel(x, y);
}

plat::TColor C(const Rgb& c)
{
    return plat::RGB(c.r, c.g, c.b);
}

bool Near(plat::TColor a, plat::TColor b, int tolerance)
{
    // Each shift picks one colour byte, and every byte must be within the tolerance by itself.
    // With 12, a channel of 200 matches 190 but not 187, however close the other two are.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// 4 x 3: red, green, blue, white in every row, the last row black.
std::vector<uint8_t> QuadIndices()
{
    return {0, 1, 2, 3, 0, 1, 2, 3, 4, 4, 4, 4};
}
// The positions matter: QuadIndices refers to them, and the tests use entry 2 for blue and entry 4
// for the black bottom row.
const std::vector<Rgb> QuadPalette = {Red, Green, Blue, White, Black};

std::vector<Rgb> QuadPixels()
{
    std::vector<Rgb> out;
    for (uint8_t i : QuadIndices())
        out.push_back(QuadPalette[i]);
    return out;
}

} // namespace

class ImageLoading : public ::testing::Test
{
protected:
    // Built anew for each TEST_F and freed after it, so a test does not see the screen depth of
    // the one before. The palette screen tests use plain TEST and create their own scope.
    SharedGraphicsScope graphics{24};
};

TEST_F(ImageLoading, EachKindToItsSizeAndPixels)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int tolerance; // JPEG is lossy
    };
    const std::vector<Case> cases = {
        {"BMP 24", testing_support::Bmp24(4, 3, QuadPixels()), 0},
        {"BMP 8", testing_support::BmpIndexed(4, 3, 8, QuadPalette, QuadIndices()), 0},
        {"BMP 4", testing_support::BmpIndexed(4, 3, 4, QuadPalette, QuadIndices()), 0},
        {"PNG truecolour", testing_support::PngRgb(4, 3, QuadPixels()), 0},
        {"PNG palette", testing_support::PngPalette(4, 3, QuadPalette, QuadIndices()), 0},
    };
    for (const Case& c : cases) {
        Loaded l = Load(c.bytes);
        ASSERT_TRUE(l.bitmap) << c.name;
        EXPECT_EQ(l.bitmap->Width(), 4) << c.name;
        EXPECT_EQ(l.bitmap->Height(), 3) << c.name;
        EXPECT_EQ(l.mask, nullptr) << c.name;
        EXPECT_EQ(l.transparency, NotTransp) << c.name;
        // Pixel (x, y) is entry y * 4 + x, so (2, 1) reads index 6, which is blue. The black last
        // row makes an upside-down picture fail, and the four different columns a mirrored one.
        const std::vector<uint8_t> indices = QuadIndices();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_TRUE(Near(Px(*l.bitmap, x, y), C(QuadPalette[indices[y * 4 + x]]), c.tolerance))
                    << c.name << " at " << x << "," << y;
    }
}

TEST_F(ImageLoading, JpegComesOpaqueWhateverWasAskedFor)
{
    const Rgb light{200, 200, 200}, dark{50, 50, 50};
    for (bool grey : {false, true}) {
        // LLCorner is asked for on purpose: the result must still be NotTransp without a mask.
        Loaded l = Load(testing_support::Jpeg(32, 16, grey ? light : Red, grey ? dark : Blue, grey), LLCorner);
        ASSERT_TRUE(l.bitmap) << grey;
        EXPECT_EQ(l.bitmap->Width(), 32);
        EXPECT_EQ(l.bitmap->Height(), 16);
        EXPECT_EQ(l.transparency, NotTransp);
        EXPECT_EQ(l.mask, nullptr);
        const plat::TColor left = C(grey ? light : Red);
        const plat::TColor right = C(grey ? dark : Blue);
        // Columns 4 and 27 lie well away from the colour change in the middle, where JPEG
        // compression blurs the edge. The tolerance of 12 covers the remaining loss.
        EXPECT_TRUE(Near(Px(*l.bitmap, 4, 8), left, 12)) << std::hex << Px(*l.bitmap, 4, 8);
        EXPECT_TRUE(Near(Px(*l.bitmap, 27, 8), right, 12)) << std::hex << Px(*l.bitmap, 27, 8);
    }
}

TEST_F(ImageLoading, LowerLeftColourMakesTheMask)
{
    // The lower-left pixel is black: the black bottom row is transparent.
    Loaded l = Load(testing_support::Bmp24(4, 3, QuadPixels()), LLCorner);
    ASSERT_TRUE(l.bitmap && l.mask);
    EXPECT_EQ(l.transparency, LLCorner);
    EXPECT_EQ(l.mask->Width(), 4);
    EXPECT_EQ(l.mask->Height(), 3);
    // White in the mask means transparent. Row 2 has the key colour in all columns, and row 0 has
    // it in none.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Px(*l.mask, x, 2), plat::RGB(255, 255, 255));
        EXPECT_EQ(Px(*l.mask, x, 0), plat::RGB(0, 0, 0));
    }
    // Transparency is carried by the separate mask alone, so the bitmap's own flag stays off.
    EXPECT_FALSE(l.bitmap->Transparent());
}

TEST_F(ImageLoading, PngColourKeyBecomesTransparencyKind3WithItsMask)
{
    // Entry 2 (blue) is the transparent one, whatever its place in the palette.
    const std::string palettePng = testing_support::PngPalette(4, 3, QuadPalette, QuadIndices(), {255, 255, 0});
    // A truecolour PNG names a colour and not a palette entry, so green clears column 1. The
    // palette file lists alpha 0 for entry 2 and clears column 2; entries past the end of that
    // list are opaque.
    const Rgb key = Green;
    const std::string truecolourPng = testing_support::PngRgb(4, 3, QuadPixels(), &key);
    struct Case
    {
        const char* name;
        std::string bytes;
        int transparentColumn;
    };
    for (const Case& c : std::vector<Case>{{"palette", palettePng, 2}, {"truecolour", truecolourPng, 1}}) {
        Loaded l = Load(c.bytes);
        ASSERT_TRUE(l.bitmap) << c.name;
        // Load asked for NotTransp, so this value comes from the file itself.
        EXPECT_EQ(l.transparency, TrPng) << c.name;
        ASSERT_TRUE(l.mask) << c.name;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Px(*l.mask, x, 0), x == c.transparentColumn ? plat::RGB(255, 255, 255) : plat::RGB(0, 0, 0))
                << c.name << " column " << x;
        // The bottom row is black, which is not the key in either file, so it stays opaque.
        EXPECT_EQ(Px(*l.mask, 0, 2), plat::RGB(0, 0, 0)) << c.name;
    }
}

TEST_F(ImageLoading, DataItDoesNotLoadGivesNothing)
{
    const std::string bmp = testing_support::Bmp24(4, 3, QuadPixels());
    const std::string gif = testing_support::Gif(2, 2, {Red, Green}, {{0, 1, 1, 0}});
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The GIF is complete, and its 20 extra bytes make it longer than the first case, so more than
    // length decides. The truncated files keep a valid signature and fail only later, while being
    // decoded.
    const std::vector<Case> cases = {
        {"19 bytes", bmp.substr(0, 19)},
        {"GIF", gif + std::string(20, '\0')},
        {"HTML", "<html><body>no picture here</body></html>"},
        {"truncated BMP", bmp.substr(0, 40)},
        {"truncated PNG", testing_support::PngRgb(4, 3, QuadPixels()).substr(0, 60)},
        {"truncated JPEG", testing_support::Jpeg(32, 16, Red, Blue).substr(0, 100)},
        {"JPEG signature only", std::string("\xFF\xD8") + std::string(30, '\0')},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // With LLCorner a successful load would produce a mask, so a null mask shows that a failed
        // one leaves nothing half made.
        Loaded l = Load(c.bytes, LLCorner);
        EXPECT_EQ(l.bitmap, nullptr) << c.name;
        EXPECT_EQ(l.mask, nullptr) << c.name;
    }
    // Only memory streams are read.
    uint8_t transparency = 0;
    std::unique_ptr<plat::TBitmap> mask;
    EXPECT_EQ(LoadBitmapFromStream(nullptr, transparency, mask), nullptr);
}

TEST_F(ImageLoading, FromFileAndMissingFile)
{
    const auto dir = testing_support::FreshTempDir();
    testing_support::WriteFile(dir / "pic.png", testing_support::PngRgb(4, 3, QuadPixels()));
    uint8_t transparency = NotTransp;
    std::unique_ptr<plat::TBitmap> mask;
    auto bitmap = LoadBitmapFromFile((dir / "pic.png").string(), transparency, mask);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(Px(*bitmap, 2, 1), C(Blue));
    // A missing file gives a null pointer and no exception, the same answer as data that cannot be
    // read.
    EXPECT_EQ(LoadBitmapFromFile((dir / "none.png").string(), transparency, mask), nullptr);
}

TEST_F(ImageLoading, On24BitsFewColoursAreRebuiltAndTrueColourStays)
{
    struct Case
    {
        const char* name;
        plat::TPixelFormat format;
        bool rebuilt;
    };
    // On a 24-bit screen, formats of up to 8 bits and device bitmaps are replaced by a new device
    // bitmap. Formats of 15 bits and more come back as the very same object.
    const std::vector<Case> cases = {{"1 bit", plat::pf1bit, true},     {"4 bits", plat::pf4bit, true},
                                     {"8 bits", plat::pf8bit, true},    {"device", plat::pfDevice, true},
                                     {"15 bits", plat::pf15bit, false}, {"24 bits", plat::pf24bit, false},
                                     {"32 bits", plat::pf32bit, false}};
    for (const Case& c : cases) {
        auto bitmap = std::make_unique<plat::TBitmap>(3, 2);
        bitmap->Canvas().SetPixel(1, 1, plat::RGB(0, 0, 0));
        bitmap->SetPixelFormat(c.format);
        if (c.format == plat::pf1bit)
            bitmap->SetPalette({{0, 0, 0, 0}, {255, 255, 255, 0}});
        // Kept only to compare addresses. Ownership moves away in the next statement, so it must
        // not be dereferenced afterwards.
        const plat::TBitmap* before = bitmap.get();
        auto after = FitToDisplayDepth(std::move(bitmap));
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(after.get() != before, c.rebuilt) << c.name;
        if (c.rebuilt) {
            EXPECT_EQ(after->PixelFormat(), plat::pfDevice) << c.name;
        }
        EXPECT_EQ(Px(*after, 1, 1), plat::RGB(0, 0, 0)) << c.name;
        EXPECT_EQ(Px(*after, 0, 0), plat::RGB(255, 255, 255)) << c.name;
    }
    // Null passes through, so the result of a failed load can be handed on without a test.
    EXPECT_EQ(FitToDisplayDepth(nullptr), nullptr);
}

TEST_F(ImageLoading, A4BitBmpOn24BitsBecomesADeviceBitmapWithItsColours)
{
    // The same rule seen through the loader: the 4-bit file ends up as a device bitmap with its
    // colours kept, while the 24-bit file below keeps its format.
    Loaded l = Load(testing_support::BmpIndexed(4, 3, 4, QuadPalette, QuadIndices()));
    ASSERT_TRUE(l.bitmap);
    EXPECT_EQ(l.bitmap->PixelFormat(), plat::pfDevice);
    EXPECT_EQ(l.bitmap->HandleType(), plat::bmDDB);
    EXPECT_EQ(Px(*l.bitmap, 1, 0), C(Green));
    Loaded t = Load(testing_support::Bmp24(4, 3, QuadPixels()));
    EXPECT_EQ(t.bitmap->PixelFormat(), plat::pf24bit);
}

TEST(ImageLoadingOnPaletteScreens, PicturesTakeTheScreensColours)
{
    struct Case
    {
        int screenBits;
        size_t colours; // the palette the pictures are mapped to
    };
    for (const Case& c : std::vector<Case>{{8, 256}, {4, 16}}) {
        SharedGraphicsScope scope(c.screenBits);
        // Only the 8-bit screen has a shared palette, with 256 entries. On the 4-bit screen the
        // pointer is null, and the 16 system colours are the target.
        const std::vector<plat::TPaletteEntry> target =
            SharedPalette ? SharedPalette->Entries : plat::SystemPaletteFor(4);
        ASSERT_EQ(target.size(), c.colours);
        std::set<plat::TColor> allowed;
        for (const plat::TPaletteEntry& e : target)
            allowed.insert(plat::ColorOf(e));

        // The ramp runs from (0, 255, 0) to (252, 3, 126) in 64 steps, more colours than the
        // 16-entry palette holds, so the loader has to map pixels and cannot pass them through.
        std::vector<Rgb> ramp;
        for (int i = 0; i < 64; ++i)
            ramp.push_back({uint8_t(i * 4), uint8_t(255 - i * 4), uint8_t(i * 2)});
        for (const std::string& bytes :
             {testing_support::PngRgb(8, 8, ramp), testing_support::Jpeg(16, 8, Yellow, Blue),
              testing_support::BmpIndexed(4, 3, 4, QuadPalette, QuadIndices())}) {
            Loaded l = Load(bytes);
            ASSERT_TRUE(l.bitmap) << c.screenBits;
            for (int y = 0; y < l.bitmap->Height(); ++y)
                for (int x = 0; x < l.bitmap->Width(); ++x)
                    EXPECT_EQ(allowed.count(Px(*l.bitmap, x, y)), 1u)
                        << c.screenBits << " bits, pixel " << x << "," << y << " " << std::hex << Px(*l.bitmap, x, y);
        }
        // Pure colours the palette holds come through unchanged.
        Loaded quad = Load(testing_support::Bmp24(4, 3, QuadPixels()));
        EXPECT_EQ(Px(*quad.bitmap, 0, 0), C(Red)) << c.screenBits;
        EXPECT_EQ(Px(*quad.bitmap, 3, 1), C(White)) << c.screenBits;
    }
}

TEST(ImageLoadingOnPaletteScreens, DeviceBitmapsAreRebuiltWithACopyOfTheSharedPalette)
{
    // Declared first so that it is destroyed last: the bitmaps below go before the shared graphics
    // are freed.
    SharedGraphicsScope scope(8);
    auto device = std::make_unique<plat::TBitmap>(2, 2);
    device->Canvas().SetPixel(0, 0, plat::RGB(255, 0, 0));
    const plat::TBitmap* before = device.get();
    auto rebuilt = FitToDisplayDepth(std::move(device));
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt.get(), before);
    EXPECT_EQ(rebuilt->PixelFormat(), plat::pfDevice);
    // The entries are compared by value. Another palette or none would give the bitmap colours
    // that differ from those the screen uses.
    EXPECT_EQ(rebuilt->Palette(), SharedPalette->Entries);
    EXPECT_EQ(Px(*rebuilt, 0, 0), plat::RGB(255, 0, 0));
}
