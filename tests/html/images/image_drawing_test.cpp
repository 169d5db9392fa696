/*
 * Checks drawing with transparency by painting tiny pictures on a grey canvas and comparing the
 * result as rows of letters. OpaqueRegion collects the pixels that differ from a colour and maps
 * them through a transform. The stretching functions scale a source onto a target rectangle, and
 * the masked ones leave the target alone where the mask is white. Tests of StretchDibDraw and
 * StretchMaskedDraw first put the shared graphics in place for a 24-bit screen. Clipping set by
 * the caller must survive a masked draw.
 */
#include "html/images/image_drawing.h"

#include "html/images/shared_graphics.h"
#include "platform/gui/recording_canvas.h"
#include "shared_graphics_scope.h"

#include <gtest/gtest.h>

#include <vector>

using namespace html;

namespace {

const plat::TColor White = plat::RGB(255, 255, 255);
const plat::TColor Black = plat::RGB(0, 0, 0);
const plat::TColor Red = plat::RGB(255, 0, 0);
const plat::TColor Blue = plat::RGB(0, 0, 255);
const plat::TColor Grey = plat::RGB(128, 128, 128);

// Rows of '#' (not the colour) and '.' (the colour, white).
std::unique_ptr<plat::TBitmap> Art(const std::vector<std::string>& rows, plat::TColor ink = Black)
{
    // The first row sets the width, so the list needs at least one row, and the rows should be
    // equally long.
    auto b = std::make_unique<plat::TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            b->Canvas().SetPixel(int(x), int(y), rows[y][x] == '#' ? ink : White);
    return b;
}

std::vector<std::string> Picture(plat::TBitmap& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const plat::TColor c = b.Canvas().Pixel(x, y);
            // A colour outside the five known ones becomes '?', so a blended or wrongly mapped
            // pixel shows up in the comparison instead of passing as a neighbour.
            row += c == Red ? 'R' : c == Blue ? 'B' : c == Grey ? '-' : c == White ? '.' : c == Black ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::unique_ptr<plat::TBitmap> Filled(int w, int h, plat::TColor colour)
{
    auto b = std::make_unique<plat::TBitmap>(w, h);
    b->Canvas().Brush().SetColor(colour);
    b->Canvas().FillRect({0, 0, w, h});
    return b;
}

} // namespace

TEST(OpaqueRegion, NoneWhenEveryPixelIsTheColour)
{
    auto all = Filled(7, 5, White);
    // No opaque pixel means a null pointer and not an empty region, so callers have to test the
    // result before using it. A bitmap without size gives the same answer.
    EXPECT_EQ(OpaqueRegion(*all, plat::XFORM{}, White), nullptr);
    plat::TBitmap empty;
    EXPECT_EQ(OpaqueRegion(empty, plat::XFORM{}, White), nullptr);
}

TEST(OpaqueRegion, RunsOfOtherPixelsRowByRow)
{
    // A 10 x 10 image with one transparent pixel in each row.
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string row(10, '#');
        // The gap moves by 3 columns a row (0, 3, 6, 9, 2, ...), so it visits each column once,
        // both edges included.
        row[(y * 3) % 10] = '.';
        rows.push_back(row);
    }
    auto bitmap = Art(rows);
    auto region = OpaqueRegion(*bitmap, plat::XFORM{}, White);
    ASSERT_TRUE(region);
    // One gap splits a row into at most two runs, so 10 rows need no more than 20 rectangles. One
    // rectangle per opaque pixel would make 90 and fail.
    EXPECT_LE(region->Rects().size(), 20u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(region->Contains({x, y}), rows[y][x] == '#') << x << "," << y;
    EXPECT_EQ(region->BoundingBox(), plat::TRect({0, 0, 10, 10}));
}

TEST(OpaqueRegion, MappedThroughScaleAndOffset)
{
    auto bitmap = Art({"#..", "..#"});
    // Each source pixel becomes a block 2 wide and 3 high, moved by (10, 20). Pixel (0, 0) covers
    // x 10 to 11 and y 20 to 22; pixel (2, 1) covers x 14 to 15 and y 23 to 25.
    plat::XFORM t;
    t.eM11 = 2;
    t.eM22 = 3;
    t.eDx = 10;
    t.eDy = 20;
    auto region = OpaqueRegion(*bitmap, t, White);
    ASSERT_TRUE(region);
    struct Case
    {
        int x, y;
        bool inside;
    };
    // The points sit on both sides of the block edges, such as 11 and 12 or 22 and 23, so a block
    // that is one unit too large or too small fails.
    const std::vector<Case> cases = {{10, 20, true}, {11, 22, true}, {12, 20, false}, {10, 23, false},
                                     {14, 23, true}, {15, 25, true}, {16, 25, false}, {13, 23, false}};
    for (const Case& c : cases)
        EXPECT_EQ(region->Contains({c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST(OpaqueRegion, ManyRunsAcrossBatches)
{
    // A checkerboard of 100 x 100 has 5,000 one-pixel runs: more than two batches.
    std::vector<std::string> rows;
    for (int y = 0; y < 100; ++y) {
        std::string row;
        for (int x = 0; x < 100; ++x)
            row += (x + y) % 2 ? '#' : '.';
        rows.push_back(row);
    }
    auto region = OpaqueRegion(*Art(rows), plat::XFORM{}, White);
    ASSERT_TRUE(region);
    // The first and last rows and columns are sampled along with inner ones, so runs dropped from
    // the first or the final batch would be noticed.
    for (int y : {0, 37, 99})
        for (int x : {0, 1, 50, 99})
            EXPECT_EQ(region->Contains({x, y}), (x + y) % 2 == 1) << x << "," << y;
}

TEST(StretchDibDraw, WholeBitmapStretchedOntoTheCanvas)
{
    images_test::SharedGraphicsScope graphics(24);
    auto target = Filled(6, 4, Grey);
    auto source = Art({"#.", ".#"}, Red);
    // A 2 x 2 source on a 4 x 4 area turns each pixel into a 2 x 2 block. The area starts at x =
    // 1, so columns 0 and 5 stay grey.
    StretchDibDraw(target->Canvas(), 1, 0, 4, 4, source.get());
    EXPECT_EQ(Picture(*target), (std::vector<std::string>{"-RR..-", "-RR..-", "-..RR-", "-..RR-"}));
    // A null source and one without size both leave the target as it was.
    StretchDibDraw(target->Canvas(), 0, 0, 6, 4, nullptr);
    plat::TBitmap empty;
    StretchDibDraw(target->Canvas(), 0, 0, 6, 4, &empty);
    EXPECT_EQ(Picture(*target)[0], "-RR..-");
}

TEST(StretchDibDraw, PlaceholderPrintsAtTwiceItsSize)
{
    images_test::SharedGraphicsScope graphics(24);
    auto target = Filled(40, 40, Grey);
    StretchDibDraw(target->Canvas(), 4, 4, 32, 32, NoImageBitmap.get());
    // Each placeholder pixel covers a 2 x 2 block, and the + 1 samples its lower right corner: x =
    // 3 is read at 4 + 6 + 1 = 11. The picture fills 4 to 35, so 3 and 36 lie just outside.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(target->Canvas().Pixel(4 + 2 * x + 1, 4 + 2 * y + 1), NoImageBitmap->Canvas().Pixel(x, y));
    EXPECT_EQ(target->Canvas().Pixel(3, 3), Grey);
    EXPECT_EQ(target->Canvas().Pixel(36, 36), Grey);
}

TEST(StretchMaskedDraw, OnlyOpaquePixelsOfTheChosenRows)
{
    images_test::SharedGraphicsScope graphics(24);
    struct Case
    {
        const char* name;
        // These choose a band of source rows that is scaled to the full target height. Band (2, 1)
        // holds only the blue row, which then fills all three target rows; a height of 0 draws
        // nothing.
        int sourceY, sourceHeight;
        std::vector<std::string> expected;
    };
    // The image is red with a blue last row; the mask clears the middle column.
    const std::vector<Case> cases = {
        {"all rows", 0, 3, {"-----", "-R-R-", "-R-R-", "-B-B-", "-----"}},
        {"last row stretched", 2, 1, {"-----", "-B-B-", "-B-B-", "-B-B-", "-----"}},
        {"no rows", 0, 0, {"-----", "-----", "-----", "-----", "-----"}},
    };
    for (const Case& c : cases) {
        auto image = Art({"###", "###", "###"}, Red);
        for (int x = 0; x < 3; ++x)
            image->Canvas().SetPixel(x, 2, Blue);
        auto mask = Art({".#.", ".#.", ".#."});
        // White marks the middle column as transparent, and black lets the two outer columns
        // through.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                mask->Canvas().SetPixel(x, y, x == 1 ? White : Black);
        auto target = Filled(5, 5, Grey);
        StretchMaskedDraw(target->Canvas(), 1, 1, 3, 3, *image, *mask, c.sourceY, c.sourceHeight);
        EXPECT_EQ(Picture(*target), c.expected) << c.name;
        // The canvas had no clip before the call, so none may be left behind to restrict later
        // drawing.
        EXPECT_EQ(target->Canvas().ClipRegion(), nullptr) << c.name;
        // The picture keeps its colours under the mask's transparent column.
        EXPECT_EQ(Picture(*image), (std::vector<std::string>{"RRR", "RRR", "BBB"})) << c.name;
    }
}

TEST(StretchMaskedDraw, KeepsWithinTheCallersClipAndPutsItBack)
{
    images_test::SharedGraphicsScope graphics(24);
    auto image = Filled(2, 2, Red);
    auto mask = Filled(2, 2, Black);
    auto target = Filled(4, 4, Grey);
    // The clip covers columns 0 and 1 only. The mask is all black, so the clip alone keeps columns
    // 2 and 3 grey.
    const plat::TRegion clip = plat::CreateRectRgn(0, 0, 2, 4);
    plat::SelectClipRgn(target->Canvas(), &clip);
    StretchMaskedDraw(target->Canvas(), 0, 0, 4, 4, *image, *mask, 0, 2);
    ASSERT_TRUE(target->Canvas().ClipRegion());
    // The clip must be equal to the caller's own, not the narrower one that combining it with the
    // mask could give.
    EXPECT_EQ(*target->Canvas().ClipRegion(), clip);
    plat::SelectClipRgn(target->Canvas(), nullptr);
    EXPECT_EQ(Picture(*target), (std::vector<std::string>{"RR--", "RR--", "RR--", "RR--"}));
}

TEST(BlitMaskedGif, TransparentWhereTheMaskIsWhite)
{
    auto image = Art({"##", "##"}, Red);
    image->Canvas().SetPixel(1, 1, Blue);
    auto mask = Art({".#", "#."}); // white = transparent at (0,0) and (1,1)
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            mask->Canvas().SetPixel(x, y, (x + y) % 2 ? Black : White);
    auto target = Filled(6, 4, Grey);
    // Source pixel (1, 0) lands on columns 3 to 4 of rows 0 to 1, and (0, 1) on columns 1 to 2 of
    // rows 2 to 3. The blue pixel lies under white mask, so no 'B' appears.
    BlitMaskedGif(target->Canvas(), *image, *mask, 1, 0, 4, 4);
    EXPECT_EQ(Picture(*target), (std::vector<std::string>{"---RR-", "---RR-", "-RR---", "-RR---"}));
    // The picture itself is left as it was.
    EXPECT_EQ(Picture(*image), (std::vector<std::string>{"RR", "RB"}));
}

TEST(BlitMaskedGif, DrawsNothingOnAMonochromeDevice)
{
    // The canvas takes ownership through the unique_ptr. The raw pointer only reads the recorded
    // calls and is valid as long as the canvas lives.
    images_test::ScreenOfDepth* device = new images_test::ScreenOfDepth(1);
    plat::TCanvas mono(std::unique_ptr<plat::TCanvasDevice>(device), std::make_shared<plat::TFixedAdvanceProvider>());
    auto image = Filled(2, 2, Red);
    auto mask = Filled(2, 2, Black);
    BlitMaskedGif(mono, *image, *mask, 0, 0, 2, 2);
    EXPECT_TRUE(device->Calls().empty());
    images_test::ScreenOfDepth* colour = new images_test::ScreenOfDepth(24);
    plat::TCanvas screen(std::unique_ptr<plat::TCanvasDevice>(colour), std::make_shared<plat::TFixedAdvanceProvider>());
    // The same picture and mask on a 24-bit device do draw, which shows that the empty list above
    // comes from the depth and not from the input.
    BlitMaskedGif(screen, *image, *mask, 0, 0, 2, 2);
    EXPECT_EQ(colour->Calls().size(), 2u); // the mask, then the picture
}
