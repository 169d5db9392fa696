/*
 * Checks how a table turns its cells into a layout: spans are expanded into placeholders, column
 * widths are settled from content and attributes, row heights follow from the cells, and positions
 * run on through caption and cells. Laying out the root does all of this in one call; tests that
 * call the two column width functions directly expand the spans themselves first. A table with too
 * many columns raises an error, which the root's layout turns into a message while it drops the
 * table.
 */
#include "html/layout/process_error.h"
#include "html/layout/table.h"
#include "platform/core/hooks.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using zel_test::Attr;
using zel_test::Content;
using zel_test::TableDoc;

namespace {

// No spacing and no padding: a cell's widths are its content's.
const std::vector<Attr> Tight = {{CellSpacingSy, 0, "0"}, {CellPaddingSy, 0, "0"}};

// Each row of the expanded table as letters: C a cell, f a filler with its row span, - a nil placeholder.
std::string Shape(const TDocTable& table)
{
    std::string out;
    for (int r = 0; r < table.Rows.Count(); ++r) {
        if (r)
            out += " / ";
        const TCellList& row = *table.Rows[r];
        for (int i = 0; i < row.Count(); ++i) {
            const TCellObj* cell = row[i];
            if (!cell)
                out += "-";
            else if (cell->ColSpan == 0)
                out += "f" + std::to_string(cell->RowSpan);
            else
                out += "C" + std::to_string(cell->RowSpan);
        }
    }
    return out;
}

struct SpanCase
{
    const char* name;
    // Per row, per cell: COLSPAN and ROWSPAN.
    std::vector<std::vector<std::pair<int, int>>> rows;
    const char* shape;
};

TEST(TableSpans, ExpandIntoPlaceholders)
{
    // In the first case the cell covers three columns and two rows: two fillers stand beside it,
    // three more with row span 0 fill the next row, and they push that row's own cell to the
    // fourth column. In the second, a row span of 5 with only two rows left becomes 2.
    const std::vector<SpanCase> cases = {
        {"colspan 3 with rowspan 2 at the start", {{{3, 2}, {1, 1}}, {{1, 1}}}, "C2f2f2C1 / f0f0f0C1"},
        {"rowspan 5 in the second-last row is cut", {{{1, 1}}, {{1, 5}}, {{1, 1}}}, "C1 / C2 / f0C1"},
        {"colspan without rowspan leaves nil", {{{2, 1}, {1, 1}}, {{1, 1}}}, "C1-C1 / C1"},
        {"a short row gets nothing at its end", {{{1, 1}, {1, 1}, {1, 1}}, {{1, 1}}}, "C1C1C1 / C1"},
        {"a rowspan below a wider row is padded with fillers", {{{1, 1}, {1, 1}, {1, 2}}, {{1, 1}}}, "C1C1C2 / C1f0f0"},
        // The rowspan pushes D beyond the columns first counted; its span is still cut to the rows left.
        {"a cell pushed right keeps no span past the last row", {{{1, 2}, {1, 1}}, {{1, 1}, {1, 5}}}, "C2C1 / f0C1C1"},
    };
    for (const SpanCase& c : cases) {
        TableDoc t(Tight);
        for (const auto& cells : c.rows) {
            TCellList& row = t.AddRow();
            for (auto [colSpan, rowSpan] : cells)
                t.AddCell(
                    row, {10, 10, 10},
                    {{ColSpanSy, colSpan, std::to_string(colSpan)}, {RowSpanSy, rowSpan, std::to_string(rowSpan)}});
        }
        t.table->ExpandSpans();
        EXPECT_EQ(Shape(*t.table), c.shape) << c.name;
        // Laying the expanded table out reads no row beyond the last.
        t.LayOut(400);
    }
}

TEST(TableSpans, ExpandOnlyOnce)
{
    TableDoc t(Tight);
    TCellList& row = t.AddRow();
    t.AddCell(row, {10, 10, 10}, {{ColSpanSy, 2, "2"}});
    // A second expansion would see COLSPAN=2 again and could widen the row, so the shape is
    // checked after two layouts.
    t.LayOut(300);
    t.LayOut(300);
    EXPECT_EQ(Shape(*t.table), "C1-");
    EXPECT_EQ(t.table->ColumnCount, 2);
}

struct WidthCase
{
    const char* name;
    std::vector<std::vector<std::pair<Content, std::vector<Attr>>>> rows;
    int32_t specWidth; // as the table block settles it
    int32_t room;
    std::vector<int32_t> widths;
};

TEST(TableColumns, WidthsFromContentAndAttributes)
{
    const Attr half{WidthSy, 50, "50%"};
    const Attr sixty{WidthSy, 60, "60%"};
    const Attr full{WidthSy, 100, "100%"};
    // In the first case both columns have the same slack of 250, so the 300 left above the minima
    // of 100 is halved: 50 + 150 = 200. With percentages in a table of 300, the shares would be
    // 150, 90 and 60; the third column is held at its minimum of 100, the second goes down to its
    // 88, and the first takes the remaining 112.
    const std::vector<WidthCase> cases = {
        {"minimum 50, maximum 300 twice in 400", {{{{50, 300, 10}, {}}, {{50, 300, 10}, {}}}}, 0, 400, {200, 200}},
        {"50 % of a 600 table", {{{{40, 100, 10}, {half}}, {{40, 100, 10}, {}}}}, 600, 800, {300, 300}},
        {"percentages above 100 % only distribute",
         {{{{50, 100, 10}, {sixty}}, {{50, 100, 10}, {sixty}}}},
         0,
         400,
         {100, 100}},
        {"100 % and a further column fit by dropping to the room",
         {{{{50, 100, 10}, {full}}, {{50, 100, 10}, {}}}},
         0,
         400,
         {350, 50}},
        {"everything fits: maxima", {{{{20, 80, 10}, {}}, {{30, 90, 10}, {}}}}, 0, 400, {80, 90}},
        {"too narrow: minima", {{{{200, 300, 10}, {}}, {{300, 400, 10}, {}}}}, 0, 400, {200, 300}},
        // A table of specified width: percentage columns pinned at their minimum, the others give back.
        {"a share below its minimum is pinned while the table gives back",
         {{{{50, 50, 10}, {{WidthSy, 50, "50%"}}},
           {{88, 88, 10}, {{WidthSy, 30, "30%"}}},
           {{100, 100, 10}, {{WidthSy, 20, "20%"}}}}},
         300,
         800,
         {112, 88, 100}},
        {"room left goes to the other columns by their slack",
         {{{{40, 100, 10}, {half}}, {{40, 100, 10}, {}}, {{40, 240, 10}, {}}}},
         600,
         800,
         {300, 91, 209}},
        {"a pixel width caps the maximum",
         {{{{20, 300, 10}, {{WidthSy, 60, "60"}}}, {{20, 40, 10}, {}}}},
         0,
         400,
         {60, 40}},
    };
    for (const WidthCase& c : cases) {
        TableDoc t(Tight);
        // 0 means no specified width: the columns are then settled from their content within the
        // room, and may even exceed it when the minima do, as 200 + 300 does in 400.
        t.table->SpecWidth = c.specWidth;
        for (const auto& cells : c.rows) {
            TCellList& row = t.AddRow();
            for (const auto& [content, attrs] : cells)
                t.AddCell(row, content, attrs);
        }
        t.LayOut(c.room);
        // For the case of 600 with three columns, half goes to the percentage column. The other
        // two share 300: 80 for their minima and 220 by their slack of 60 and 200, about 51 and
        // 169, which makes 91 and 209.
        EXPECT_EQ(t.Columns(), c.widths) << c.name;
    }
}

TEST(TableColumns, SpanNeedSpreadsInProportionInBothComputations)
{
    // Columns of 30 and 10 under a span that needs 140.
    TableDoc t(Tight);
    TCellList& r0 = t.AddRow();
    t.AddCell(r0, {30, 30, 10});
    t.AddCell(r0, {10, 10, 10});
    TCellList& r1 = t.AddRow();
    t.AddCell(r1, {140, 140, 10}, {{ColSpanSy, 2, "2"}});
    t.table->ExpandSpans();

    TColumnArray minW, maxW;
    int32_t totalMin = 0, totalMax = 0;
    t.table->ColumnWidthsPlain(nullptr, totalMin, totalMax, minW, maxW);
    // The columns share the span's need by their own widths of 30 and 10: 140 * 30 / 40 = 105 and
    // 140 * 10 / 40 = 35.
    EXPECT_EQ(minW[0], 105);
    EXPECT_EQ(minW[1], 35);
    EXPECT_EQ(totalMin, 140);
    t.table->ColumnWidthsPercent(nullptr, totalMin, totalMax, minW, maxW, 400);
    EXPECT_EQ(minW[0], 105);
    EXPECT_EQ(minW[1], 35);
    EXPECT_EQ(maxW[0] + maxW[1], 140);
}

TEST(TableColumns, SpanOverColumnsWithoutWidthSplitsItsMinimumEvenly)
{
    // The covered columns have a percentage between them but no maximum at all: an even split, nothing lost.
    TableDoc t(Tight);
    TCellList& r0 = t.AddRow();
    t.AddCell(r0, {}, {{WidthSy, 30, "30%"}});
    t.AddCell(r0, {});
    t.AddCell(r0, {});
    TCellList& r1 = t.AddRow();
    t.AddCell(r1, {101, 101, 10}, {{ColSpanSy, 3, "3"}});
    t.table->ExpandSpans();
    TColumnArray minW, maxW;
    int32_t totalMin = 0, totalMax = 0;
    t.table->ColumnWidthsPercent(nullptr, totalMin, totalMax, minW, maxW, 400);
    // 101 over three columns is 33 each with 2 left over; the total shows that this remainder is
    // not lost, and which column gets it is left open.
    EXPECT_EQ(totalMin, 101);
    for (int k = 0; k < 3; ++k)
        EXPECT_GE(minW[k], 33) << k;
}

TEST(TableColumns, WidthRangeAddsSpacingAndHonoursSpecifiedWidth)
{
    TableDoc t({{CellSpacingSy, 5, "5"}, {CellPaddingSy, 0, "0"}});
    TCellList& row = t.AddRow();
    t.AddCell(row, {30, 70, 10});
    t.AddCell(row, {20, 50, 10});
    int32_t min = 0, max = 0;
    t.table->WidthRange(nullptr, min, max);
    // Each column has one spacing, the table one more.
    EXPECT_EQ(min, 35 + 25 + 5);
    EXPECT_EQ(max, 75 + 55 + 5);
    // A specified width above the content's maximum of 135 sets both ends of the range.
    t.table->SpecWidth = 300;
    t.table->WidthRange(nullptr, min, max);
    EXPECT_EQ(min, 300);
    EXPECT_EQ(max, 300);
}

TEST(TableRows, HeightsFromCellsSpansAndTableHeight)
{
    TableDoc t(Tight);
    TCellList& r0 = t.AddRow();
    t.AddCell(r0, {10, 10, 10});
    t.AddCell(r0, {10, 10, 50}, {{RowSpanSy, 2, "2"}});
    TCellList& r1 = t.AddRow();
    t.AddCell(r1, {10, 10, 10});
    TCellList& r2 = t.AddRow();
    t.AddCell(r2, {10, 10, 10});
    t.LayOut(200);
    // The span of 50 over rows of 10 and 10: each grows by 15.
    EXPECT_EQ(t.table->Rows[0]->RowHeight, 25);
    EXPECT_EQ(t.table->Rows[1]->RowHeight, 25);
    EXPECT_EQ(t.table->Rows[2]->RowHeight, 10);
    EXPECT_EQ(t.table->FlowHeight, 60);

    // A HEIGHT of 100 over 25 + 25 + 10: 13 more each, the last takes the rest.
    t.table->SpecHeight = 100;
    t.LayOut(200);
    EXPECT_EQ(t.table->Rows[0]->RowHeight, 38);
    EXPECT_EQ(t.table->Rows[1]->RowHeight, 38);
    // The 40 missing are divided by 3 rows, which gives 13 and leaves 1, so the last row gets 10 +
    // 14 = 24.
    EXPECT_EQ(t.table->Rows[2]->RowHeight, 24);
    EXPECT_EQ(t.table->FlowHeight, 100);
    EXPECT_EQ((*t.table->Rows[0])[1]->CellHeight, 76);
    EXPECT_EQ(t.table->Rows[0]->SpanHeight, 76);
}

TEST(TableRows, HeightWithoutRowsIsNoDivision)
{
    TableDoc t;
    t.table->SpecHeight = 100;
    // There is no row to take the specified 100, so what remains is one spacing.
    EXPECT_EQ(t.LayOut(200), t.table->CellSpacing);
}

TEST(TableRows, CellsAlignInTheirRowsAndTakePositionsInOrder)
{
    TableDoc t(Tight);
    TCellList& row = t.AddRow();
    TCellObj& top = t.AddCell(row, {10, 10, 10, 3}, {}, "top");
    TCellObj& middle = t.AddCell(row, {10, 10, 10, 4}, {}, "middle");
    TCellObj& bottom = t.AddCell(row, {10, 10, 40, 5}, {}, "bottom");
    // VertAlign is 1 for top, 2 for middle and 4 for bottom here. The tallest cell makes the row
    // 40 high, so a cell of 10 moves down by 30 / 2 = 15 in the middle and by 30 at the bottom.
    middle.VertAlign = 2;
    bottom.VertAlign = 4;
    top.VertAlign = 1;
    TCellObj& low = t.AddCell(row, {10, 10, 10}, {}, "low");
    low.VertAlign = 4;
    t.LayOut(200);
    EXPECT_EQ(top.VOffset, 0);
    EXPECT_EQ(middle.VOffset, 15);
    EXPECT_EQ(low.VOffset, 30);
    EXPECT_EQ(bottom.VOffset, 0);
    EXPECT_EQ(middle.Cell->FirstPos, 3);
    // Positions add up in cell order: 3 for the first cell, 4 for the second, so the third starts
    // at 7 and the table ends at 12.
    EXPECT_EQ(bottom.Cell->FirstPos, 7);
    EXPECT_EQ(t.table->PosCount, 12);
    // The content is laid out below the offset.
    EXPECT_EQ(middle.Cell->LayoutY, 15);
}

TEST(TableCaption, AboveOrBelowTheRowsAndWiderThanThem)
{
    for (bool onTop : {true, false}) {
        TableDoc t(Tight);
        t.table->CaptionOnTop = onTop;
        TableDoc::Fill(*t.table->Caption->Cell, {100, 100, 12, 2}, "caption", &t.log);
        TCellList& row = t.AddRow();
        TCellObj& cell = t.AddCell(row, {40, 40, 20, 3});
        t.LayOut(400);
        EXPECT_EQ(t.table->BoxWidth, 100);
        EXPECT_EQ(t.table->TableWidth, 40);
        // The caption widens the box to 100, and the table of 40 is centred in it: (100 - 40) / 2
        // = 30.
        EXPECT_EQ(t.table->TableIndent, 30);
        EXPECT_EQ(t.table->RowsHeight, 20);
        EXPECT_EQ(t.table->CaptionHeight, 12);
        EXPECT_EQ(t.table->FlowHeight, 32);
        EXPECT_EQ(t.table->Caption->Cell->LayoutY, onTop ? 0 : 20) << onTop;
        EXPECT_EQ(cell.Cell->LayoutY, onTop ? 12 : 0) << onTop;
        EXPECT_EQ(cell.Cell->FirstPos, onTop ? 2 : 0) << onTop;
    }
}

TEST(TableLayout, FillsTheFirstBaselineSlotWithItsBottom)
{
    TableDoc t(Tight);
    TCellList& row = t.AddRow();
    t.AddCell(row, {10, 10, 30});
    // A slot of 0 counts as open, and layout writes to it through the document's pointer.
    int32_t slot = 0;
    t.doc.BaselineRequest = &slot;
    t.LayOut(200);
    EXPECT_EQ(slot, 30);
    // A slot already filled stays as it is.
    slot = 7;
    t.LayOut(200);
    EXPECT_EQ(slot, 7);
}

TEST(TableLayout, TooManyColumnsDropsTheTableWithOneMessage)
{
    struct Case
    {
        const char* name;
        int cells;
        int colSpan;
    };
    const std::vector<Case> cases = {{"201 cells", 201, 1}, {"COLSPAN=100000", 1, 100000}, {"200 fit", 200, 1}};
    for (const Case& c : cases) {
        plat::HookRecorder hooks;
        TableDoc t(Tight);
        TCellList& row = t.AddRow();
        for (int i = 0; i < c.cells; ++i)
            t.AddCell(row, {1, 1, 10}, {{ColSpanSy, c.colSpan, std::to_string(c.colSpan)}});
        auto after = std::make_unique<zel_test::ProbeSection>(&t.doc, "after", nullptr);
        after->Height = 5;
        zel_test::ProbeSection* next = after.get();
        t.root.AddSection(std::move(after));
        const bool fits = c.cells * c.colSpan <= MaxTableColumns;

        // Too many columns remove the table from the root during this call, so t.table must not be
        // used after it in those cases.
        const int32_t height = t.LayOut(400);
        if (fits) {
            EXPECT_TRUE(hooks.boxes.empty()) << c.name;
            EXPECT_EQ(t.root.Count(), 2) << c.name;
            continue;
        }
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.name;
        EXPECT_EQ(hooks.boxes[0].text, "Table has too many Columns");
        ASSERT_EQ(t.root.Count(), 1) << c.name;
        EXPECT_EQ(t.root[0], next);
        // The section after the table moves up to 0: a dropped table leaves no space behind.
        EXPECT_EQ(next->LayoutY, 0) << c.name;
        EXPECT_EQ(height, 5);
    }
}

TEST(TableLayout, TooManyColumnsAlsoFromTheWidthQuery)
{
    TableDoc t;
    TCellList& row = t.AddRow();
    t.AddCell(row, {1, 1, 1}, {{ColSpanSy, 100000, "100000"}});
    int32_t min = 0, max = 0;
    EXPECT_THROW(t.table->WidthRange(nullptr, min, max), EProcessError);
    // The limit is tested before the rows are touched, so after the error the table is still as it
    // was built.
    EXPECT_FALSE(t.table->Expanded);
    EXPECT_EQ(row.Count(), 1);
}

} // namespace
