/*
 * Checks the objects that the image code shares: the screen depth class, the palette, the
 * placeholder bitmaps, the pending stream and the cursors. InitSharedGraphics creates them for a
 * given screen and FreeSharedGraphics takes them down, so a test must stay between the two.
 * SharedGraphicsScope does both, and a new one is opened for each depth tried. Palette copies
 * depend on that depth as well as on their source.
 */
#include "html/images/shared_graphics.h"

#include "shared_graphics_scope.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

using namespace html;
using images_test::SharedGraphicsScope;

TEST(SharedGraphics, ScreenDepthClassAndPalettePerScreen)
{
    struct Case
    {
        int bits;
        int depth;
        bool palette;
    };
    // Depths fall into three classes: up to 4 bits count as 4, 5 to 8 as 8, and 16 or more as 24.
    // Only the middle class gets a shared palette.
    const std::vector<Case> cases = {{1, 4, false},   {4, 4, false},   {5, 8, true},   {8, 8, true},
                                     {16, 24, false}, {24, 24, false}, {32, 24, false}};
    for (const Case& c : cases) {
        SharedGraphicsScope scope(c.bits);
        EXPECT_EQ(ScreenDepth, c.depth) << c.bits;
        EXPECT_EQ(SharedPalette != nullptr, c.palette) << c.bits;
    }
}

TEST(SharedGraphics, TheProgramsScreenHas24Bits)
{
    // Called without a screen, so no scope object is involved and the test has to free the
    // graphics itself.
    InitSharedGraphics();
    EXPECT_EQ(ScreenDepth, 24);
    EXPECT_EQ(SharedPalette, nullptr);
    FreeSharedGraphics();
}

TEST(SharedGraphics, SharedPaletteLayout)
{
    SharedGraphicsScope scope(8);
    ASSERT_TRUE(SharedPalette);
    const auto& e = SharedPalette->Entries;
    ASSERT_EQ(e.size(), 256u);
    auto rgb = [&](int i) { return std::make_tuple(int(e[i].peRed), int(e[i].peGreen), int(e[i].peBlue)); };
    struct Case
    {
        int index;
        std::tuple<int, int, int> colour;
    };
    // From index 10 the colour cube is laid out as 10 + red + 6 * green + 36 * blue, with six
    // levels each. Index 46 is one blue step. Index 224 is 10 + 4 + 30 + 180, the last before
    // white, so the cube has 215 entries and the greys start at 225.
    const std::vector<Case> cases = {
        {0, {0, 0, 0}},         {7, {192, 192, 192}},   {9, {166, 202, 240}},   // static colours
        {10, {55, 55, 55}},     {11, {115, 55, 55}},    {15, {255, 55, 55}},    // red fastest
        {16, {55, 115, 55}},    {46, {55, 55, 115}},    {224, {235, 255, 255}}, // blue slowest, no white
        {225, {135, 135, 135}}, {230, {160, 160, 160}}, {231, {170, 170, 170}}, // greys skip 165
        {245, {250, 250, 250}}, {246, {255, 251, 240}}, {255, {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgb(c.index), c.colour) << c.index;
    // White only once, at the end; no grey of the ramp repeats a cube colour.
    std::set<std::tuple<int, int, int>> seen;
    // insert reports false for a colour already present, so this proves the 236 entries from 10 to
    // 245 distinct.
    for (int i = 10; i <= 245; ++i)
        EXPECT_TRUE(seen.insert(rgb(i)).second) << i;
    EXPECT_EQ(seen.count({255, 255, 255}), 0u);
}

TEST(SharedGraphics, ClonePaletteDeclinesOnlyAbove8Bits)
{
    plat::TPalette source;
    source.Entries = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    for (int bits : {4, 8}) {
        SharedGraphicsScope scope(bits);
        auto copy = ClonePalette(&source);
        ASSERT_TRUE(copy) << bits;
        EXPECT_EQ(copy->Entries, source.Entries);
        EXPECT_NE(copy.get(), &source);
        // A palette without entries is treated like a null one, so a caller gets either a usable
        // copy or nothing.
        plat::TPalette empty;
        EXPECT_EQ(ClonePalette(&empty), nullptr);
        EXPECT_EQ(ClonePalette(nullptr), nullptr);
    }
    SharedGraphicsScope scope(24);
    EXPECT_EQ(ClonePalette(&source), nullptr);
}

TEST(SharedGraphics, PlaceholderBitmapsAndPendingStream)
{
    SharedGraphicsScope scope(24);
    for (plat::TBitmap* b : {NoImageBitmap.get(), BrokenImageBitmap.get(), BrokenImageMask.get()}) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Width(), 16);
        EXPECT_EQ(b->Height(), 16);
    }
    // The mask is black and white only: white around the sheet, black on it.
    plat::TCanvas& mask = BrokenImageMask->Canvas();
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const plat::TColor c = mask.Pixel(x, y);
            EXPECT_TRUE(c == plat::RGB(0, 0, 0) || c == plat::RGB(255, 255, 255));
            // Adds 1 for each black pixel. More than 100 of the 256 must be black, so a nearly
            // empty mask fails.
            black += c == 0;
        }
    EXPECT_EQ(mask.Pixel(0, 0), plat::RGB(255, 255, 255));
    EXPECT_EQ(mask.Pixel(15, 15), plat::RGB(255, 255, 255));
    EXPECT_EQ(mask.Pixel(5, 7), plat::RGB(0, 0, 0));
    EXPECT_GT(black, 100);
    // The placeholder icon is no blank square.
    std::set<plat::TColor> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            colours.insert(NoImageBitmap->Canvas().Pixel(x, y));
    EXPECT_GE(colours.size(), 4u);

    ASSERT_TRUE(PendingImageStream);
    EXPECT_EQ(PendingImageStream->Size(), 0);
    // Freed early to look at the pointers afterwards. The scope's destructor frees again at the
    // end of the test, so a second call has to be harmless.
    FreeSharedGraphics();
    EXPECT_EQ(NoImageBitmap, nullptr);
    EXPECT_EQ(BrokenImageMask, nullptr);
    EXPECT_EQ(PendingImageStream, nullptr);
}

TEST(SharedGraphics, FiveCursorsInTheScreensSlots)
{
    SharedGraphicsScope scope(24);
    // The loop relies on the cursor slots being consecutive numbers, with crHandCursor lowest and
    // crDownOnlyCursor highest.
    for (int slot = crHandCursor; slot <= crDownOnlyCursor; ++slot)
        EXPECT_TRUE(plat::IsCursorKnown(slot)) << slot;
}

TEST(SharedGraphics, LinkAndTextCursorsAre32By32WithTheHotSpotOnThePicture)
{
    const std::vector<plat::TCursorPicture> pictures = {MakeHandCursor(), MakeIBeamCursor()};
    for (const plat::TCursorPicture& p : pictures) {
        EXPECT_EQ(p.Width, 32);
        EXPECT_EQ(p.Height, 32);
        ASSERT_EQ(p.Rows.size(), 32u);
        for (const std::string& row : p.Rows) {
            EXPECT_EQ(row.size(), 32u);
            EXPECT_EQ(row.find_first_not_of(" Xo"), std::string::npos);
        }
        // An ASSERT, because the next line uses the hot spot as an index into the rows: Y picks
        // the string and X the character.
        ASSERT_TRUE(p.HotSpot.X >= 0 && p.HotSpot.X < 32 && p.HotSpot.Y >= 0 && p.HotSpot.Y < 32);
        // A space is an undrawn pixel, so the hot spot must lie on the visible shape.
        EXPECT_NE(p.Rows[p.HotSpot.Y][p.HotSpot.X], ' ');
    }
    EXPECT_NE(pictures[0].Rows, pictures[1].Rows);
    // The hand's finger points up from the hot spot: nothing above it.
    EXPECT_EQ(pictures[0].HotSpot.Y, 0);
}
