/*
 * Paints one table cell with a green background and a picture over it onto a bitmap, then reads
 * single pixels back. A test sets the document's flags first, adds the cell, and calls
 * LayOutAndPaint; the page is cleared to white there, so spacing that nothing paints reads as
 * white. The pixel reader works from the table's position and has no meaning before layout. The
 * cases cover a single picture, a repeated one, pictures turned off and one that fails to load.
 */
#include "html/images/shared_graphics.h"
#include "html/layout/image_obj.h"
#include "html/layout/table.h"
#include "picture_document.h"
#include "platform/gui/bitmap.h"
#include "table_fixture.h"

#include "../images/shared_graphics_scope.h"

#include <gtest/gtest.h>

using namespace html;
using zel_test::PictureDocument;

namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00;

BackgroundPosRec At(int32_t pixels, bool tiled)
{
    BackgroundPosRec r;
    r.Kind = BackgroundPosRec::Length;
    r.Value = pixels;
    r.Tiled = tiled;
    return r;
}

// One cell of content 50 x 20 with a green background and BACKGROUND="back.gif" (a red 4 x 4 picture) placed at
// 2, 3 in its padding box; spacing 2 and no padding, so the padding box is the cell box.
struct CellBackground : ::testing::Test
{
    // Declared first, so it is set up before the document and the page and torn down after both.
    images_test::SharedGraphicsScope graphics{24};
    zel_test::TableDocOf<PictureDocument> t{{{CellSpacingSy, 2, "2"}, {CellPaddingSy, 0, "0"}}};
    TCellObj* cell = nullptr;
    plat::TBitmap page{120, 60};

    TCellObj& Cell(const char* url, bool tiled)
    {
        TCellList& row = t.AddRow();
        cell = &t.AddCell(row, {50, 50, 20}, {{BgColorSy, 0, "#00ff00"}, {BackgroundSy, 0, url}}, "A");
        cell->BackgroundPlacement[0] = At(2, tiled);
        cell->BackgroundPlacement[1] = At(3, tiled);
        return *cell;
    }
    void LayOutAndPaint()
    {
        plat::TCanvas& canvas = page.Canvas();
        canvas.Brush().SetColor(plat::clWhite);
        canvas.FillRect({0, 0, page.Width(), page.Height()});
        t.LayOut(120, &canvas);
        t.root.Paint(&canvas, {0, 0, page.Width(), page.Height()}, 6000, 0, 0, 0, 0);
    }
    // A pixel relative to the padding box's top-left corner.
    TColor In(int x, int y)
    {
        const int32_t spacing = t.table->CellSpacing;
        // The mask drops the top byte, so only the three colour bytes are compared.
        return page.Canvas().Pixel(t.table->RowsX + spacing + x, t.table->RowsY + spacing + y) & 0xFFFFFF;
    }
};

TEST_F(CellBackground, TheImageLiesOverTheColourOnScreenAndOnAPrintCopy)
{
    for (const bool printCopy : {false, true}) {
        SCOPED_TRACE(printCopy ? "print copy" : "screen");
        t.doc.ShowImages = true;
        t.doc.IsPrintCopy = printCopy;
        t.doc.Printing = printCopy;
        t.doc.PrintTableBackground = true;
        t.doc.PageBottom = 60;
        // The loop uses one table twice: the old rows have to go, and Expanded has to be reset or
        // layout would not expand the spans of the new row.
        t.table->Rows.FreeItems();
        t.table->Expanded = false;
        TCellObj& c = Cell("back.gif", false);
        LayOutAndPaint();
        ASSERT_TRUE(c.TileBitmap);
        EXPECT_FALSE(c.BackgroundPending);
        EXPECT_EQ(c.TileBitmap->Width(), c.CellWidth - 2) << "the tile covers the cell less its spacing";
        EXPECT_EQ(c.TileBitmap->Height(), c.CellHeight - 2);
        // The 4 x 4 picture at 2, 3 covers columns 2 to 5 and rows 3 to 6, so the probes take its
        // first and last pixel and then its neighbours outside.
        EXPECT_EQ(In(2, 3), Red);
        EXPECT_EQ(In(5, 6), Red);
        EXPECT_EQ(In(6, 3), Green);
        EXPECT_EQ(In(2, 7), Green);
        EXPECT_EQ(In(1, 3), Green);
        EXPECT_EQ(In(-1, 5), plat::clWhite) << "the spacing stays clear";
    }
}

TEST_F(CellBackground, ARepeatedImageCoversTheCell)
{
    t.doc.ShowImages = true;
    TCellObj& c = Cell("back.gif", true);
    LayOutAndPaint();
    EXPECT_TRUE(c.SolidTile);
    EXPECT_EQ(In(0, 0), Red);
    // The cell's box is CellWidth - 2 wide, so its last column is CellWidth - 3 and the next one
    // is spacing.
    EXPECT_EQ(In(c.CellWidth - 3, c.CellHeight - 3), Red);
    EXPECT_EQ(In(c.CellWidth - 2, 5), plat::clWhite);
}

TEST_F(CellBackground, WithImagesOffOnlyTheColourIsPaintedAndNothingIsAsked)
{
    TCellObj& c = Cell("back.gif", true);
    LayOutAndPaint();
    EXPECT_EQ(t.doc.Requests, 0);
    EXPECT_FALSE(c.TileBitmap);
    EXPECT_EQ(In(0, 0), Green);
    EXPECT_EQ(In(3, 4), Green);
}

TEST_F(CellBackground, AnImageThatFailsToLoadIsDroppedAndTheColourStays)
{
    t.doc.ShowImages = true;
    TCellObj& c = Cell("missing.gif", true);
    LayOutAndPaint();
    EXPECT_FALSE(c.BackgroundImage);
    EXPECT_FALSE(c.TileBitmap);
    EXPECT_EQ(In(3, 4), Green);
}

} // namespace
