/*
 * Checks how tables, rows and cells turn HTML attributes and style properties into the fields that
 * layout and painting read, and how values pass down from table to row to cell. The attribute and
 * style tests build an object from a list of inputs and read its fields at once. The row tests add
 * cells to a row and then run the steps that spread colours. Only the clone test lays a table out
 * first, since it compares expanded spans and computed column widths with those of the copy.
 */
#include "html/layout/table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using zel_test::Attr;
using zel_test::Content;
using zel_test::MakeAttributes;
using zel_test::ParsedColor;
using zel_test::TableDoc;

namespace {

TEST(TableAttributes, SpacingPaddingAndBorder)
{
    struct Case
    {
        std::vector<Attr> attrs;
        int32_t spacing, padding;
        bool border;
    };
    // Spacing is 2 and padding 1 when not given, and a negative value counts as not given. Spacing
    // is capped at 40 and padding at 50. A border adds 2 to the spacing after the cap, so 60
    // becomes 40 and then 42, and an explicit 0 still ends as 2. BORDER=0 counts as no border.
    const std::vector<Case> cases = {
        {{}, 2, 1, false},
        {{{CellSpacingSy, 60, "60"}}, 40, 1, false},
        {{{CellSpacingSy, 60, "60"}, {BorderSy, 1, "1"}}, 42, 1, true},
        {{{BorderSy, 1, "1"}}, 4, 1, true},
        {{{CellSpacingSy, 0, "0"}, {BorderSy, 1, "1"}}, 2, 1, true},
        {{{BorderSy, 0, "0"}}, 2, 1, false},
        {{{CellPaddingSy, -3, "-3"}}, 2, 1, false},
        {{{CellPaddingSy, 80, "80"}}, 2, 50, false},
        {{{CellPaddingSy, 0, "0"}, {CellSpacingSy, -1, "-1"}}, 2, 0, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        TableDoc t(cases[i].attrs);
        EXPECT_EQ(t.table->CellSpacing, cases[i].spacing) << i;
        EXPECT_EQ(t.table->CellPadding, cases[i].padding) << i;
        EXPECT_EQ(t.table->HasBorder, cases[i].border) << i;
    }
}

// BorderColor fills in whichever of the light and dark colours has no attribute of its own: here
// dark turns red while light keeps its yellow. A colour that does not parse leaves the defaults in
// place, as if the attribute were absent.
TEST(TableAttributes, BorderColorStandsForTheThreeDColoursNotGiven)
{
    TableDoc plain;
    EXPECT_EQ(plain.table->BorderColorLight, DefaultBorderLight);
    EXPECT_EQ(plain.table->BorderColorDark, DefaultBorderDark);
    EXPECT_FALSE(plain.table->HasBorderColor);

    TableDoc t({{BorderColorSy, 0, "red"}, {BorderColorLightSy, 0, "yellow"}});
    EXPECT_TRUE(t.table->HasBorderColor);
    EXPECT_EQ(t.table->BorderColor, ParsedColor("red"));
    EXPECT_EQ(t.table->BorderColorLight, ParsedColor("yellow"));
    EXPECT_EQ(t.table->BorderColorDark, ParsedColor("red"));

    TableDoc bad({{BorderColorSy, 0, "notacolour"}});
    EXPECT_FALSE(bad.table->HasBorderColor);
    EXPECT_EQ(bad.table->BorderColorDark, DefaultBorderDark);
}

TEST(TableCells, AttributesGiveSpansWidthsAndHeight)
{
    struct Case
    {
        std::vector<Attr> attrs;
        // Width is in pixels, or in tenths of a percent when the percent flag is set: 25% is held
        // as 250. Zero means no width was specified.
        int32_t colSpan, rowSpan, width;
        bool percent;
        int32_t height;
    };
    // A span of 0 falls back to 1, so a cell covers at least its own place. A percentage over 100
    // is dropped altogether, not cut to 100: 120% gives width 0 with the flag off.
    const std::vector<Case> cases = {
        {{}, 1, 1, 0, false, 0},
        {{{ColSpanSy, 1, "1"}, {RowSpanSy, 0, "0"}}, 1, 1, 0, false, 0},
        {{{ColSpanSy, 0, "0"}}, 1, 1, 0, false, 0},
        {{{ColSpanSy, 3, "3"}, {RowSpanSy, 2, "2"}}, 3, 2, 0, false, 0},
        {{{WidthSy, 120, "120%"}}, 1, 1, 0, false, 0},
        {{{WidthSy, 100, "100%"}}, 1, 1, 1000, true, 0},
        {{{WidthSy, 25, "25%"}}, 1, 1, 250, true, 0},
        {{{WidthSy, 80, "80"}}, 1, 1, 80, false, 0},
        {{{WidthSy, 0, "0"}}, 1, 1, 0, false, 0},
        {{{HeightSy, 33, "33"}}, 1, 1, 0, false, 33},
    };
    zel_test::TestDocument doc;
    for (size_t i = 0; i < cases.size(); ++i) {
        // With no style and no alignment attribute, the alignment passed in by the caller, 3, must
        // come through unchanged.
        TCellObj cell(&doc, nullptr, MakeAttributes(cases[i].attrs).get(), 3);
        EXPECT_EQ(cell.ColSpan, cases[i].colSpan) << i;
        EXPECT_EQ(cell.RowSpan, cases[i].rowSpan) << i;
        EXPECT_EQ(cell.SpecWidth, cases[i].width) << i;
        EXPECT_EQ(cell.SpecWidthIsPercent, cases[i].percent) << i;
        EXPECT_EQ(cell.SpecHeight, cases[i].height) << i;
        EXPECT_EQ(cell.VertAlign, 3) << i;
    }
}

TEST(TableCells, StyleGivesAlignmentWidthPaddingAndBorder)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> style;
        AlignKind align;
        int32_t width;
        bool percent;
        int32_t paddingLeft; // after the table's padding of 5 applies
        int32_t borderLeft;
    };
    // A style width of 100% is ignored, although the WIDTH attribute accepts it as 1000. A
    // percentage padding is ignored too, so the table's 5 applies. A border width counts only
    // together with a border style; alone it leaves the border at 0.
    const std::vector<Case> cases = {
        {{{"vertical-align", "baseline"}}, 1, 0, false, 5, 0},
        {{{"vertical-align", "bottom"}}, 4, 0, false, 5, 0},
        {{{"vertical-align", "middle"}}, 2, 0, false, 5, 0},
        {{{"width", "100%"}}, 1, 0, false, 5, 0},
        {{{"width", "40%"}}, 1, 400, true, 5, 0},
        {{{"width", "70px"}}, 1, 70, false, 5, 0},
        {{{"padding-left", "9px"}}, 1, 0, false, 9, 0},
        {{{"padding-left", "10%"}}, 1, 0, false, 5, 0},
        {{{"border-left-width", "3px"}}, 1, 0, false, 5, 0},
        {{{"border-style", "solid"}, {"border-left-style", "solid"}, {"border-left-width", "3px"}}, 1, 0, false, 5, 3},
    };
    zel_test::TestDocument doc;
    for (size_t i = 0; i < cases.size(); ++i) {
        TProperties props;
        for (auto [name, value] : cases[i].style)
            props.SetByName(name, value);
        TCellObj cell(&doc, &props, nullptr, 1);
        // Gives the table's padding to the sides the style left unset, so it has to run before the
        // paddings and HorzExtra are read.
        cell.ApplyDefaults(5, "", {});
        EXPECT_EQ(cell.VertAlign, cases[i].align) << i;
        EXPECT_EQ(cell.SpecWidth, cases[i].width) << i;
        EXPECT_EQ(cell.SpecWidthIsPercent, cases[i].percent) << i;
        EXPECT_EQ(cell.PaddingLeft, cases[i].paddingLeft) << i;
        EXPECT_EQ(cell.BorderLeft, cases[i].borderLeft) << i;
        // HorzExtra must include the padding just filled in, not only what the style declared.
        EXPECT_EQ(cell.HorzExtra, cell.PaddingLeft + cell.BorderLeft + cell.BorderRight + cell.PaddingRight) << i;
    }
}

TEST(TableRowsBuild, RowHeightAndColoursReachTheCells)
{
    TableDoc t;
    TCellList& row = t.AddRow({{HeightSy, 40, "40"}, {BgColorSy, 0, "yellow"}});
    TCellObj& low = t.AddCell(row, {}, {});
    TCellObj& high = t.AddCell(row, {}, {{HeightSy, 60, "60"}});
    TCellObj& own = t.AddCell(row, {}, {{BgColorSy, 0, "blue"}});
    // The row's height has already reached the cell here, before ApplyRowColor; a cell with its
    // own height of 60 keeps it.
    EXPECT_EQ(low.SpecHeight, 40);
    EXPECT_EQ(high.SpecHeight, 60);
    // The row's colour is a separate step and fills only cells without a background of their own,
    // so blue survives.
    row.ApplyRowColor();
    EXPECT_TRUE(low.Cell->HasBackground);
    EXPECT_EQ(low.Cell->BackgroundColor, ParsedColor("yellow"));
    EXPECT_EQ(own.Cell->BackgroundColor, ParsedColor("blue"));

    // The table's colour goes to the cells that still have none.
    TableDoc u;
    u.table->HasBgColor = true;
    u.table->BgColor = ParsedColor("green");
    TCellList& plain = u.AddRow();
    TCellObj& bare = u.AddCell(plain, {});
    TCellObj& blue = u.AddCell(plain, {}, {{BgColorSy, 0, "blue"}});
    // Expanding the spans is also the step that hands the table's colour to its cells.
    u.table->ExpandSpans();
    EXPECT_EQ(bare.Cell->BackgroundColor, ParsedColor("green"));
    EXPECT_EQ(blue.Cell->BackgroundColor, ParsedColor("blue"));
}

TEST(TableRowsBuild, PageBreakFlagsOfACellMarkItsRow)
{
    TableDoc t;
    TCellList& row = t.AddRow();
    TProperties props;
    props.SetByName("page-break-inside", "avoid");
    auto cell = std::make_unique<TCellObj>(&t.doc, &props, nullptr, AlignKind{0});
    // Read before the move below, which leaves the pointer empty.
    EXPECT_TRUE(cell->AvoidBreakInside);
    row.AddCell(std::move(cell));
    EXPECT_TRUE(row.AvoidBreakInside);
    EXPECT_FALSE(row.BreakBefore);
}

TEST(TableClone, CopiesTheExpandedStructureAndBackgroundsOnlyWhenPrinted)
{
    // The print document's setting decides whether colours are copied; structure and widths are
    // expected in both passes.
    for (bool printBackgrounds : {false, true}) {
        TableDoc t({{BorderColorSy, 0, "red"}, {CellSpacingSy, 0, "0"}});
        t.table->HasBgColor = true;
        t.table->BgColor = ParsedColor("green");
        TCellList& r0 = t.AddRow();
        t.AddCell(r0, {10, 20, 10}, {{ColSpanSy, 2, "2"}, {BgColorSy, 0, "blue"}});
        // Layout expands the spans and sets the column widths, both of which the copy must carry
        // over.
        t.LayOut(300);

        zel_test::TestDocument printDoc;
        printDoc.PrintTableBackground = printBackgrounds;
        auto copy = t.table->CreateClone(&printDoc);
        auto& table = static_cast<TDocTable&>(*copy);
        EXPECT_TRUE(table.Expanded);
        ASSERT_EQ(table.Rows.Count(), 1);
        ASSERT_EQ(table.Rows[0]->Count(), 2);
        // The second column covered by the span is held as a null entry, so code walking a row's
        // cells has to check for null.
        EXPECT_EQ((*table.Rows[0])[1], nullptr);
        EXPECT_EQ((*table.Rows[0])[0]->ColSpan, 2);
        EXPECT_EQ(table.Widths[0], t.table->Widths[0]);
        EXPECT_EQ((*table.Rows[0])[0]->Cell->Count(), 1);
        EXPECT_EQ(table.HasBorderColor, printBackgrounds);
        EXPECT_EQ(table.HasBgColor, printBackgrounds);
        EXPECT_EQ((*table.Rows[0])[0]->Cell->HasBackground, printBackgrounds);
    }
}

} // namespace
