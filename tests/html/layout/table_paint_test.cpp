#include "html/layout/table.h"
#include "html/style/colors.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace html;
using zel_test::Attr;
using zel_test::Content;
using zel_test::ProbeSection;
using zel_test::TableDoc;

namespace {

// Without the flag the canvas strips.
TColor Color(const char* text)
{
    return zel_test::ParsedColor(text) & 0xFFFFFF;
}

// A probe that answers every query, named after its place.
ProbeSection* Answering(ProbeSection* probe)
{
    probe->Hits = HitLink;
    return probe;
}

// Two cells of 50 under a caption of 200 (top or bottom), spacing 4, no padding; laid out at 400 and painted at
// X 0. The caption is 10 high, the row 24 with its spacing: caption 0..10, row 10..34, cells' content 14..34.
struct HitTable : TableDoc
{
    ProbeSection *caption, *a, *b;

    explicit HitTable(bool captionOnTop) : TableDoc({{CellSpacingSy, 4, "4"}, {CellPaddingSy, 0, "0"}})
    {
        table->CaptionOnTop = captionOnTop;
        caption = Answering(Fill(*table->Caption->Cell, {200, 200, 10}, "caption", &log));
        caption->PaintBottom = 10;
        caption->Caret = 5;
        TCellList& row = AddRow();
        a = Answering(Fill(*AddCell(row, {}).Cell, {50, 50, 20}, "A", &log));
        b = Answering(Fill(*AddCell(row, {}).Cell, {50, 50, 20}, "B", &log));
        LayOut(400);
        plat::TBitmap page(400, 100);
        root.Paint(&page.Canvas(), {0, 0, 400, 100}, 6000, 0, 0, 0, 0);
        log.clear();
    }

    std::string LinkAt(int32_t x, int32_t y)
    {
        TUrlTarget* target = nullptr;
        TFormControlObj* control = nullptr;
        std::string title;
        return table->LinkAtPoint(nullptr, x, y, target, control, title) ? title : "";
    }
};

TEST(TableHitTests, CellsCaptionAndSpacing)
{
    struct Case
    {
        bool captionOnTop;
        int32_t x, y;
        const char* answer;
    };
    // The rows stand at X 44 (the caption is 88 wider): cell A from 44, B from 98, the rows end at 156.
    const std::vector<Case> cases = {
        {true, 60, 20, "A"},        {true, 110, 20, "B"},       {true, 60, 12, ""}, // the spacing above the cells
        {true, 20, 20, ""}, // beside the rows, below the caption
        {true, 20, 5, "caption"},   {true, 190, 5, "caption"},  {true, 201, 5, ""},
        {true, 60, 38, ""}, // the table's bottom
        {false, 60, 10, "A"},       {false, 20, 30, "caption"}, {false, 20, 10, ""},
        {false, 60, 30, "caption"},
    };
    for (const Case& c : cases) {
        HitTable t(c.captionOnTop);
        EXPECT_EQ(t.LinkAt(c.x, c.y), c.answer) << c.captionOnTop << " " << c.x << "," << c.y;
    }
}

TEST(TableHitTests, CaretInACaptionBelowMovesDownByTheRows)
{
    for (bool onTop : {true, false}) {
        HitTable t(onTop);
        int32_t caretX = 0, caretY = 0, caretHeight = 0;
        bool inText = false;
        const int32_t y = onTop ? 5 : 30;
        EXPECT_EQ(t.table->CaretAtPoint(nullptr, 20, y, caretX, caretY, caretHeight, inText), 5);
        EXPECT_EQ(caretY, onTop ? 0 : t.table->RowsHeight) << onTop;
    }
}

TEST(TableQueries, CaptionAndCellsInOrder)
{
    struct Case
    {
        bool captionOnTop;
        std::function<void(TDocTable&)> query;
        const char* order;
    };
    auto search = [](TDocTable& t) { t.SearchText(0, "x", false); };
    auto toDocForward = [](TDocTable& t) { t.SourceToDocPos(3, false); };
    auto toDocBackward = [](TDocTable& t) { t.SourceToDocPos(3, true); };
    auto charAt = [](TDocTable& t) {
        char ch;
        TSectionBase* obj = nullptr;
        // Where B's positions end and the caption's begin: both may answer, the caption is asked first.
        t.CharAt(4, ch, obj);
    };
    auto copy = [](TDocTable& t) {
        t.Document->SelStart = 0;
        t.Document->SelEnd = 100;
        t.CopySelectedText();
    };
    const std::vector<Case> cases = {
        {true, search, "caption A B"},        {false, search, "A B caption"}, {false, toDocForward, "caption A B"},
        {true, toDocBackward, "B A caption"}, {false, charAt, "caption B"},   {false, copy, "A B caption"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        HitTable t(cases[i].captionOnTop);
        // Positions so that every cell takes part in the position queries.
        t.caption->Positions = t.a->Positions = t.b->Positions = 2;
        t.LayOut(400);
        t.log.clear();
        cases[i].query(*t.table);
        EXPECT_EQ(t.log, cases[i].order) << i;
    }
}

TEST(TableQueries, PositionQueriesOutsideTheTableAskNoCell)
{
    HitTable t(true);
    t.a->Positions = 3;
    t.a->HasChar = true;
    t.LayOut(400);
    t.log.clear();
    char ch;
    TSectionBase* obj = nullptr;
    EXPECT_FALSE(t.table->CharAt(4, ch, obj));
    EXPECT_TRUE(t.table->CharAt(1, ch, obj));
    int32_t x = 0, y = 0;
    EXPECT_FALSE(t.table->CaretToPoint(nullptr, 4, x, y));
    EXPECT_EQ(t.log, "A");
}

// Rows of 60 from the table's top at tableY on a printed page of 300 whose bottom lies at pageBottom.
struct PrintedTable : TableDoc
{
    std::vector<ProbeSection*> rows;

    PrintedTable(int32_t tableY, int32_t rowHeight, int rowCount) : TableDoc({{CellSpacingSy, 0, "0"}})
    {
        auto above = std::make_unique<ProbeSection>(&doc, "above", nullptr);
        above->Height = tableY;
        root.Insert(0, std::move(above));
        for (int r = 0; r < rowCount; ++r) {
            TCellList& row = AddRow();
            rows.push_back(Fill(*AddCell(row, {}).Cell, {10, 10, rowHeight - 2}, "r" + std::to_string(r), &log));
        }
        LayOut(400);
        log.clear();
        doc.Printing = true;
        doc.YOff = 0;
    }

    void Print(int32_t pageBottom)
    {
        doc.PageBottom = pageBottom;
        plat::TBitmap page(400, 300);
        root.Paint(&page.Canvas(), {0, 0, 400, 300}, 400, 0, 0, 0, 0);
    }
};

TEST(TablePrinting, TableInTheLowestThirdMovesToTheNextPage)
{
    struct Case
    {
        int32_t tableY, rowHeight;
        bool painted;
        int32_t pageBottom;
    };
    const std::vector<Case> cases = {
        {250, 100, false, 250}, // would cross the bottom: the page ends above it
        {150, 100, true, 300},  // starts above the lowest third
        {250, 400, true, 300},  // taller than a page: it is cut wherever it falls
        {250, 40, true, 300},   // fits
    };
    for (const Case& c : cases) {
        PrintedTable t(c.tableY, c.rowHeight, 1);
        t.Print(300);
        EXPECT_EQ(t.log, c.painted ? "r0" : "") << c.tableY << " " << c.rowHeight;
        EXPECT_EQ(t.doc.PageBottom, c.pageBottom) << c.tableY << " " << c.rowHeight;
    }
}

TEST(TablePrinting, RowInTheLowestThirdMovesToTheNextPage)
{
    PrintedTable t(0, 60, 6);
    t.Print(270);
    // The row at 240 would cross 270: the page ends above it; the rows below it are not on this page either.
    EXPECT_EQ(t.log, "r0 r1 r2 r3");
    EXPECT_EQ(t.doc.PageBottom, 240);
    EXPECT_TRUE(t.doc.PageBottomByRow);
}

TEST(TablePrinting, RowBreakFlags)
{
    struct Case
    {
        const char* name;
        std::function<void(TCellList&)> mark;
        int32_t pageBottomBefore;
        const char* painted;
        int32_t pageBottom;
    };
    auto none = [](TCellList&) {};
    auto avoid = [](TCellList& r) { r.AvoidBreakInside = true; };
    const std::vector<Case> cases = {
        {"break before the second row", [](TCellList& r) { r.BreakBefore = true; }, 280, "r0", 60},
        {"break after the second row", [](TCellList& r) { r.BreakAfter = true; }, 280, "r0 r1", 120},
        {"avoid a break inside a row that fits", avoid, 280, "r0 r1 r2", 280},
        {"avoid a break inside a row that crosses", avoid, 100, "r0", 60},
        {"a row that crosses above the lowest third is cut", none, 100, "r0 r1", 100},
    };
    for (const Case& c : cases) {
        PrintedTable t(0, 60, 3);
        c.mark(*t.table->Rows[1]);
        t.Print(c.pageBottomBefore);
        EXPECT_EQ(t.log, c.painted) << c.name;
        EXPECT_EQ(t.doc.PageBottom, c.pageBottom) << c.name;
    }
}

// The document on a white page the size of the bitmap.
void PaintOnWhite(TableDoc& t, plat::TBitmap& page)
{
    plat::TCanvas& canvas = page.Canvas();
    const plat::TRect all{0, 0, page.Width(), page.Height()};
    canvas.Brush().SetColor(plat::clWhite);
    canvas.FillRect(all);
    t.root.Paint(&canvas, all, 6000, 0, 0, 0, 0);
}

TEST(TablePainting, BackgroundsSpacingColourAndFrames)
{
    // BORDER=1 makes the spacing 4 and draws frames; BORDERCOLOR colours the spacing.
    TableDoc t({{BorderSy, 1, "1"},
                {BorderColorSy, 0, "red"},
                {BorderColorLightSy, 0, "yellow"},
                {BorderColorDarkSy, 0, "blue"}});
    TCellList& row = t.AddRow();
    t.AddCell(row, {50, 50, 20}, {{BgColorSy, 0, "lime"}}, "A");
    t.AddCell(row, {}, {{BgColorSy, 0, "aqua"}, {WidthSy, 40, "40"}}, "B");
    t.AddCell(row, {50, 50, 20}, {}, "C");
    t.LayOut(400);
    ASSERT_EQ(t.Columns(), (std::vector<int32_t>{56, 46, 56}));

    plat::TBitmap page(300, 60);
    PaintOnWhite(t, page);
    auto at = [&](int x, int y) { return page.Canvas().Pixel(x, y) & 0xFFFFFF; };

    EXPECT_EQ(at(30, 15), Color("lime"));   // A's background
    EXPECT_EQ(at(80, 15), Color("aqua"));   // the empty cell still paints its background
    EXPECT_EQ(at(130, 15), Color("white")); // C has none
    EXPECT_EQ(at(57, 15), Color("red"));    // the spacing between A and B
    EXPECT_EQ(at(58, 15), Color("red"));
    EXPECT_EQ(at(15, 1), Color("red"));    // the spacing above the cells
    EXPECT_EQ(at(3, 15), Color("blue"));   // A's sunken frame: dark at the left
    EXPECT_EQ(at(59, 15), Color("white")); // the empty cell has no frame
    EXPECT_EQ(at(0, 15), Color("yellow")); // the raised table frame: light at the left
    EXPECT_EQ(at(161, 15), Color("blue")); // and dark at the right
    EXPECT_EQ(at(200, 15), Color("white"));
}

TEST(TablePainting, RowSpanFillerCutsASliverFromTheSpacingColour)
{
    // A spans both rows; the second row's filler has no width or height, and its rectangle, turned the right way
    // round, still takes a 2-pixel square from the spacing at its corner.
    TableDoc t({{BorderSy, 1, "1"}, {BorderColorSy, 0, "red"}});
    TCellList& r0 = t.AddRow();
    t.AddCell(r0, {50, 50, 20}, {{RowSpanSy, 2, "2"}}, "A");
    t.AddCell(r0, {50, 50, 20}, {}, "B");
    TCellList& r1 = t.AddRow();
    t.AddCell(r1, {50, 50, 20}, {}, "C");
    t.LayOut(400);
    ASSERT_EQ(t.table->Rows[0]->RowHeight, 26);

    plat::TBitmap page(200, 80);
    PaintOnWhite(t, page);
    auto at = [&](int x, int y) { return page.Canvas().Pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(1, 27), Color("white"));
    EXPECT_EQ(at(2, 28), Color("white"));
    EXPECT_EQ(at(1, 31), Color("red"));
    EXPECT_EQ(at(1, 20), Color("red"));
}

} // namespace
