/*
 * Checks how a background image is tiled, masked and painted behind a block. The first two tests
 * call TileBackgroundImage directly and read single pixels of the tile and mask it gives back. The
 * fixture tests put a block into a cell, lay it out, paint it into a 100 x 60 bitmap and read
 * pixels there. The document's flags and the block have to be set up before LayOutAndPaint,
 * because the image is requested during that step.
 */
#include "block_builder.h"
#include "picture_document.h"
#include "html/images/shared_graphics.h"
#include "html/layout/background_tile.h"
#include "html/layout/block.h"
#include "html/layout/image_obj.h"
#include "platform/gui/bitmap.h"

#include "../images/shared_graphics_scope.h"

#include <gtest/gtest.h>

using namespace html;
using zel_test::AddBlock;
using zel_test::AddProbe;
using zel_test::Filled;
using zel_test::PictureDocument;

namespace {

// TColor holds red in its lowest byte, so red is 0x0000FF where a style would write #ff0000.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00;

BackgroundPosRec Axis(uint8_t kind, int32_t value = 0, bool tiled = false)
{
    BackgroundPosRec r;
    r.Kind = kind;
    r.Value = value;
    r.Tiled = tiled;
    return r;
}

TEST(BackgroundTile, PlacesAndRepeatsTheImageAsTheStyleAsks)
{
    using P = BackgroundPosRec;
    // The 4 x 4 image leaves 6 spare pixels across and 2 down. Centre and 50% both take half of
    // that, 3 and 1, so the image covers x 3 to 6 and y 1 to 4. A tiled length of 3 sets the phase
    // of the repeat: copies also lie at -1 and 7, which is why x 0 and x 9 are covered.
    struct Case
    {
        const char* what;
        BackgroundPosRec h, v;
        // Points of the 10 x 6 area: covered by the image or not.
        std::vector<std::pair<int, int>> covered, uncovered;
    };
    // A 4 x 4 image.
    const std::vector<Case> cases = {
        {"left top", Axis(P::Left), Axis(P::Top), {{0, 0}, {3, 3}}, {{4, 0}, {0, 4}}},
        {"centre", Axis(P::Center), Axis(P::Center), {{3, 1}, {6, 4}}, {{2, 1}, {7, 1}, {3, 0}, {3, 5}}},
        {"right bottom", Axis(P::Right), Axis(P::Bottom), {{6, 2}, {9, 5}}, {{5, 5}, {9, 1}}},
        {"percentages", Axis(P::Percent, 50), Axis(P::Percent, 50), {{3, 1}, {6, 4}}, {{2, 1}, {7, 1}}},
        {"lengths, partly outside", Axis(P::Length, 8), Axis(P::Length, -2), {{8, 0}, {9, 1}}, {{7, 1}, {9, 2}}},
        {"repeated across", Axis(P::Length, 3, true), Axis(P::Top), {{0, 0}, {2, 3}, {9, 3}}, {{0, 4}, {9, 5}}},
        {"repeated down", Axis(P::Left), Axis(P::Length, 1, true), {{0, 0}, {3, 5}}, {{4, 0}, {9, 5}}},
    };
    auto image = Filled(4, 4, Red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<plat::TBitmap> tile, mask;
        bool solid = true;
        const BackgroundPosRec placement[2] = {c.h, c.v};
        TileBackgroundImage(*image, nullptr, placement, 10, 6, tile, mask, solid);
        EXPECT_FALSE(solid);
        ASSERT_TRUE(tile && mask);
        EXPECT_EQ(tile->Width(), 10);
        EXPECT_EQ(tile->Height(), 6);
        // The mask is black where the image shows and white where it does not; the tile itself is
        // black outside the image.
        for (const auto& [x, y] : c.covered) {
            EXPECT_EQ(tile->Canvas().Pixel(x, y), Red) << x << "," << y;
            EXPECT_EQ(mask->Canvas().Pixel(x, y), plat::clBlack) << x << "," << y;
        }
        for (const auto& [x, y] : c.uncovered) {
            EXPECT_EQ(tile->Canvas().Pixel(x, y), plat::clBlack) << x << "," << y;
            EXPECT_EQ(mask->Canvas().Pixel(x, y), plat::clWhite) << x << "," << y;
        }
    }
}

TEST(BackgroundTile, AMaskedImageBringsItsMaskAndOnlyAnUnmaskedTiledImageIsSolid)
{
    auto image = Filled(4, 4, Red);
    std::unique_ptr<plat::TBitmap> tile, mask;
    bool solid = false;
    const BackgroundPosRec tiled[2] = {Axis(BackgroundPosRec::Left, 0, true), Axis(BackgroundPosRec::Top, 0, true)};
    TileBackgroundImage(*image, nullptr, tiled, 10, 6, tile, mask, solid);
    EXPECT_TRUE(solid);
    EXPECT_EQ(mask, nullptr) << "a solid tile needs no mask";
    EXPECT_EQ(tile->Canvas().Pixel(9, 5), Red);

    // The image's own mask: its left half opaque.
    auto imageMask = Filled(4, 4, plat::clWhite);
    imageMask->Canvas().Brush().SetColor(plat::clBlack);
    imageMask->Canvas().FillRect({0, 0, 2, 4});
    // The tile of the first call is still held here and gets replaced. The mask repeats every 4
    // pixels like the image, so (5, 5) reads its pixel (1, 1), which is opaque.
    TileBackgroundImage(*image, imageMask.get(), tiled, 10, 6, tile, mask, solid);
    EXPECT_FALSE(solid);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Canvas().Pixel(1, 1), plat::clBlack);
    EXPECT_EQ(mask->Canvas().Pixel(2, 1), plat::clWhite);
    EXPECT_EQ(mask->Canvas().Pixel(5, 5), plat::clBlack) << "repeated with the image";
}

struct BlockBackground : ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the shared graphics outlive the
    // document and the document outlives the cell that points to it.
    images_test::SharedGraphicsScope graphics{24};
    PictureDocument doc;
    TCell cell{&doc};
    plat::TBitmap target{100, 60};

    // The padding box comes to 10 + 30 + 10 = 50 wide and 10 + 20 + 10 = 40 high, the 20 being the
    // probe's height. The placement is written straight into the block, so these tests do not
    // depend on how a position is parsed.
    TBlock* Block(const char* url, bool tiled)
    {
        TBlock* b = AddBlock(&cell, "div",
                             {{"background-image", url},
                              {"background-color", "#00ff00"},
                              {"margin", "5px"},
                              {"padding", "10px"},
                              {"width", "30px"}});
        b->BackgroundPlacement[0] = Axis(BackgroundPosRec::Length, 2, tiled);
        b->BackgroundPlacement[1] = Axis(BackgroundPosRec::Length, 3, tiled);
        AddProbe(*b->ContentCell, "content", 20);
        return b;
    }
    void LayOutAndPaint()
    {
        // White first, so that pixels the block leaves alone can be told from its green and red.
        target.Canvas().Brush().SetColor(plat::clWhite);
        target.Canvas().FillRect({0, 0, 100, 60});
        int32_t maxWidth = 0, curs = 0;
        cell.LayOut(&target.Canvas(), 0, 100, 0, maxWidth, curs);
        cell.Paint(&target.Canvas(), {0, 0, 100, 60}, 6000, 0, 0, 0, 0);
    }
    TColor At(int x, int y) { return target.Canvas().Pixel(x, y); }
};

TEST_F(BlockBackground, TheImageLiesOverTheColourInThePaddingBox)
{
    for (const bool printCopy : {false, true}) {
        SCOPED_TRACE(printCopy ? "print copy" : "screen");
        doc.ShowImages = true;
        doc.IsPrintCopy = printCopy;
        doc.Printing = printCopy;
        doc.PrintTableBackground = true;
        doc.PageBottom = 60;
        // Drops the block of the previous pass; the new one would otherwise stack below it and the
        // fixed pixel positions would miss it.
        cell.FreeItems();
        TBlock* b = Block("url(back.gif)", false);
        LayOutAndPaint();
        // Padding box: x 5 .. 55, y 5 .. 45; the image at 2, 3 in it.
        ASSERT_TRUE(b->TileBitmap);
        EXPECT_EQ(b->TileBitmap->Width(), 50) << "the tile is as big as the padding box";
        EXPECT_EQ(b->TileBitmap->Height(), 40);
        // The image starts at 5 + 2 and 5 + 3, so it covers x 7 to 10 and y 8 to 11; one pixel
        // further the colour shows.
        EXPECT_EQ(At(7, 8), Red);
        EXPECT_EQ(At(10, 11), Red);
        EXPECT_EQ(At(11, 8), Green);
        EXPECT_EQ(At(7, 12), Green);
        EXPECT_EQ(At(54, 44), Green);
        EXPECT_EQ(At(4, 4), plat::clWhite) << "the margin stays clear";
    }
}

TEST_F(BlockBackground, ARepeatedImageCoversThePaddingBox)
{
    doc.ShowImages = true;
    TBlock* b = Block("url(back.gif)", true);
    LayOutAndPaint();
    EXPECT_TRUE(b->SolidTile);
    EXPECT_EQ(At(5, 5), Red);
    EXPECT_EQ(At(54, 44), Red);
    EXPECT_EQ(At(55, 45), plat::clWhite);
}

// ShowImages stays at the document's default, which this test needs to be off.
TEST_F(BlockBackground, WithImagesOffOnlyTheColourIsPaintedAndNothingIsAsked)
{
    TBlock* b = Block("url(back.gif)", false);
    LayOutAndPaint();
    EXPECT_EQ(doc.Requests, 0);
    EXPECT_FALSE(b->TileBitmap);
    EXPECT_EQ(At(7, 8), Green);
}

TEST_F(BlockBackground, AnImageThatFailsToLoadIsDropped)
{
    doc.ShowImages = true;
    TBlock* b = Block("url(missing.gif)", false);
    ASSERT_TRUE(b->BackgroundImage);
    // The image object exists from construction, but its one request is made here; the failure
    // then empties BackgroundImage and the colour paints alone.
    LayOutAndPaint();
    EXPECT_EQ(doc.Requests, 1);
    EXPECT_FALSE(b->BackgroundImage);
    EXPECT_EQ(At(7, 8), Green);
}

} // namespace
