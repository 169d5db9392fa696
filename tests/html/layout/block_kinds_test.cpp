/*
 * Tests the block kinds that add behaviour of their own to a plain block: tables, rules, list
 * items and the body. Blocks are built by hand from style declarations and attributes, put into a
 * cell and laid out, and the resulting box numbers are compared; painting goes to a recording
 * canvas whose calls are then searched. Where a loop measures positions, it frees the cell's items
 * or makes a new cell for the next round, so that the block under test starts at the top. Further
 * tests clone a block and check what the copy keeps, what it owns and what it leaves unset.
 */
#include "html/layout/block_kinds.h"

#include "block_builder.h"
#include "html/doc/section_list.h"
#include "html/layout/image_obj.h"
#include "html/layout/process_error.h"
#include "html/layout/small_sections.h"
#include "html/layout/table.h"
#include "html/parser/symbols.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/recording_canvas.h"
#include "table_fixture.h"

#include "../images/shared_graphics_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace html;
using zel_test::AddProbe;
using zel_test::Attr;
using zel_test::Decl;
using zel_test::MakeAttributes;
using zel_test::ProbeSection;

namespace {

using Doc = zel_test::TestDocument;

constexpr TColor Navy = 0x800000;

// Style levels as the tree builder hands them to a block: tag, font size and colour, then the declarations.
void Style(TProperties& p, std::string_view tag, const std::vector<Decl>& decls)
{
    // The defaults go in before the declarations, so a declaration for the same property, such as
    // a colour, replaces them.
    p.ElementTag = std::string(tag);
    p.EmPixels = 16;
    p.ExPixels = 8;
    p.Values[piColor] = StyleValue(static_cast<int32_t>(Navy));
    zel_test::ApplyDecls(p, decls);
}

// Copies the recorded calls of one kind in drawing order; the copies stay valid after the canvas
// is cleared.
std::vector<plat::TDrawCall> CallsOf(plat::TRecordingCanvas& canvas, plat::TDrawKind kind)
{
    std::vector<plat::TDrawCall> out;
    for (const plat::TDrawCall& c : canvas.Calls())
        if (c.Kind == kind)
            out.push_back(c);
    return out;
}

// ---- Table blocks ----

struct TableBlockTest : ::testing::Test
{
    Doc doc;
    TCell cell{&doc};
    plat::TRecordingCanvas canvas;
    std::string log;

    TableBlockTest() { cell.OwnerTag = "body"; }

    // A one-row table whose cells hold content of the given width ranges, in its block.
    TTableBlock* AddTable(const std::vector<Attr>& attrs, const std::vector<Decl>& decls,
                          const std::vector<zel_test::Content>& cells = {{50, 100, 20}}, int depth = 1)
    {
        // The table gets no attributes of its own: width, height and colour have to reach it
        // through the block, and that transfer is what the tests look at.
        auto table = std::make_unique<TDocTable>(&doc, nullptr, nullptr, MakeAttributes({}).get());
        table->Rows.Add(std::make_unique<TCellList>(MakeAttributes({}).get(), nullptr));
        for (const zel_test::Content& content : cells) {
            TProperties cellStyle;
            auto c = std::make_unique<TCellObj>(&doc, &cellStyle, MakeAttributes({}).get(), AlignKind{0});
            // The content goes in first, because c is empty once it has been moved into the row.
            zel_test::TableDoc::Fill(*c->Cell, content, "cell", &log);
            table->Rows.Last()->AddCell(std::move(c));
        }
        TProperties p;
        Style(p, "table", decls);
        // Ownership of the table passes to the block here, and the block's to the cell below. The
        // plain pointer that is returned stays good until the next FreeItems.
        auto block = std::make_unique<TTableBlock>(&doc, p, &cell, std::move(table), MakeAttributes(attrs).get(), depth);
        TTableBlock* b = block.get();
        cell.AddSection(std::move(block));
        return b;
    }

    // Returns the height the cell reports, not the block's own; the height test compares it with
    // the table's minimum.
    int32_t LayOut(int32_t width, int32_t height = 0)
    {
        int32_t maxWidth = 0, curs = 0;
        return cell.LayOut(&canvas, 0, width, height, maxWidth, curs);
    }

    // The table's own width range, as the automatic width takes it.
    std::pair<int32_t, int32_t> TableRange(TTableBlock& block)
    {
        int32_t min = 0, max = 0;
        // A layout may have left a fixed width in SpecWidth, and the range has to be measured
        // without one. This changes the table, so call it before the layout whose SpecWidth is to
        // be checked, not after.
        block.Table->SpecWidth = 0;
        block.Table->WidthRange(&canvas, min, max);
        return {min, max};
    }
};

TEST_F(TableBlockTest, WidthComesFromTheAttributeTheStyleOrTheTable)
{
    // expected -1: the table's maximum; -2: the room beside the sides.
    struct Case
    {
        const char* name;
        std::vector<Attr> attrs;
        std::vector<Decl> decls;
        std::vector<zel_test::Content> cells;
        int32_t avail, width, marginLeft;
    };
    // Percentages count against the 600 available: 50% gives 300 and 99% gives 594. A margin comes
    // off first, 600 - 40 = 560, and centring a width of 200 leaves (600 - 200) / 2 = 200 at the
    // left. A style of 100% is passed over and the attribute's 250 stands, while 150% in the
    // attribute leaves the width to the content.
    const std::vector<Case> cases = {
        {"half of the width", {{WidthSy, 50, "50%"}}, {}, {{50, 100, 20}}, 600, 300, 0},
        {"above 100 % is automatic", {{WidthSy, 150, "150%"}}, {}, {{50, 100, 20}}, 600, -1, 0},
        {"pixels", {{WidthSy, 250, "250"}}, {}, {{50, 100, 20}}, 600, 250, 0},
        {"never below the table's minimum", {{WidthSy, 10, "10%"}}, {}, {{200, 300, 20}}, 600, -3, 0},
        {"a style of 100 % is not taken", {{WidthSy, 250, "250"}}, {{"width", "100%"}}, {{50, 100, 20}}, 600, 250, 0},
        {"a style below 100 % is", {}, {{"width", "99%"}}, {{50, 100, 20}}, 600, 594, 0},
        {"style pixels beat the attribute", {{WidthSy, 250, "250"}}, {{"width", "180px"}}, {{50, 100, 20}}, 600, 180,
         0},
        {"too wide for the room", {}, {}, {{50, 1000, 20}}, 600, 600, 0},
        {"too wide beside a margin", {}, {{"margin-left", "40px"}}, {{50, 1000, 20}}, 600, 560, 40},
        {"centred", {{WidthSy, 200, "200"}, {AlignSy, 0, "center"}}, {}, {{50, 100, 20}}, 600, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.FreeItems();
        TTableBlock* block = AddTable(c.attrs, c.decls, c.cells);
        const auto [min, max] = TableRange(*block);
        LayOut(c.avail);
        // -1 picks the measured maximum and -3 the measured minimum; other numbers are the width
        // itself.
        const int32_t expected = c.width == -1 ? max : c.width == -3 ? min : c.width;
        EXPECT_EQ(block->ContentWidth, expected);
        // SpecWidth is 0 when the width was found from the content: at the table's maximum, or at
        // the room when the content's 1000 does not fit (600, or 560 beside the margin). A width
        // that was asked for is passed on to the table, raised to the minimum where it is too
        // small.
        EXPECT_EQ(block->Table->SpecWidth, c.width == -1 || c.width == 600 || c.width == 560 ? 0 : expected);
        EXPECT_EQ(block->BoxValues[piMarginLeft], c.marginLeft);
        EXPECT_FALSE(block->IsFloating());
    }
}

// Percentages are kept in tenths, so 40% is stored as 400. A refused 150% leaves the number at 0
// with the flag set, so the flag alone does not mean that there is a width to use.
TEST_F(TableBlockTest, PercentageFlagsAreKeptEvenWhenTheValueIsRefused)
{
    TTableBlock* over = AddTable({{WidthSy, 150, "150%"}}, {});
    EXPECT_TRUE(over->WidthIsPercent);
    EXPECT_EQ(over->WidthAttr, 0);
    TTableBlock* styled = AddTable({}, {{"width", "40%"}});
    EXPECT_TRUE(styled->WidthIsPercent);
    EXPECT_EQ(styled->WidthAttr, 400);
}

TEST_F(TableBlockTest, JustificationPlacesANarrowTable)
{
    struct Case
    {
        uint8_t justify;
        int32_t marginLeft;
    };
    // A table of 200 in a room of 600 leaves 400 free. None of it goes to the left margin without
    // justification, half of it when centred (200) and the whole when right (400).
    for (const Case& c : std::vector<Case>{{TTableBlock::JustifyNone, 0},
                                           {TTableBlock::JustifyCenter, 200},
                                           {TTableBlock::JustifyRight, 400}}) {
        SCOPED_TRACE(int(c.justify));
        cell.FreeItems();
        TTableBlock* block = AddTable({{WidthSy, 200, "200"}}, {});
        // Set after construction, because the attributes given here carry no alignment; it has to
        // be in place before the layout, which turns it into a margin.
        block->Justify = c.justify;
        LayOut(600);
        EXPECT_EQ(block->BoxValues[piMarginLeft], c.marginLeft);
        // A margin of its own keeps the table where the margin puts it.
        cell.FreeItems();
        block = AddTable({{WidthSy, 200, "200"}}, {{"margin-left", "10px"}});
        block->Justify = c.justify;
        LayOut(600);
        EXPECT_EQ(block->BoxValues[piMarginLeft], 10);
    }
}

TEST_F(TableBlockTest, AlignedTablesFloatWithTheirSpacing)
{
    struct Case
    {
        const char* align;
        std::vector<Attr> spacing;
        AlignKind floatKind;
        int32_t hspace, vspace;
    };
    // FloatKind 5 is a left float and 6 a right one, and the upper-case RIGHT is understood too.
    // Without attributes the spacing is 3 across and 0 down. A negative value ends at the upper
    // limit, 40 or 200, and not at 0: -100 gives 40. INT_MIN is tried because its negative does
    // not fit into an int.
    const std::vector<Case> cases = {
        {"left", {}, 5, 3, 0},
        {"RIGHT", {{VSpaceSy, 7, "7"}}, 6, 3, 7},
        {"left", {{HSpaceSy, -100, "-100"}, {VSpaceSy, 900, "900"}}, 5, 40, 200},
        {"left", {{HSpaceSy, INT_MIN, "x"}, {VSpaceSy, INT_MIN, "x"}}, 5, 40, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        cell.FreeItems();
        std::vector<Attr> attrs = c.spacing;
        attrs.push_back({AlignSy, 0, c.align});
        attrs.push_back({WidthSy, 200, "200"});
        TTableBlock* block = AddTable(attrs, {});
        // The float state is settled at construction, before a layout has run.
        EXPECT_EQ(block->FloatKind, c.floatKind);
        EXPECT_TRUE(block->Table->Floating);
        EXPECT_EQ(block->StackKey, 1);
        LayOut(600);
        // Layout carries the spacing over into the margins, with the same value on opposite sides.
        EXPECT_EQ(block->BoxValues[piMarginLeft], c.hspace);
        EXPECT_EQ(block->BoxValues[piMarginRight], c.hspace);
        EXPECT_EQ(block->BoxValues[piMarginTop], c.vspace);
        EXPECT_EQ(block->BoxValues[piMarginBottom], c.vspace);
        EXPECT_EQ(block->FlowHeight, 0) << "a float takes no room in the flow";
    }
    // A float the style gave wins over ALIGN.
    cell.FreeItems();
    TTableBlock* styled = AddTable({{AlignSy, 0, "left"}}, {{"float", "right"}});
    EXPECT_EQ(styled->FloatKind, 6);
}

TEST_F(TableBlockTest, HeightIsAMinimumFromPixelsOrAShareOfATopLevelWindow)
{
    struct Case
    {
        const char* name;
        std::vector<Attr> attrs;
        std::vector<Decl> decls;
        int depth;
        int32_t specHeight;
    };
    // The window is 800 high, so 50% is 400. A percentage counts at depth 1 and is ignored at
    // depth 2, and 120% is past the limit; a pixel height is taken at depth 2 as well.
    const std::vector<Case> cases = {
        {"half of the window", {{HeightSy, 50, "50%"}}, {}, 1, 400},
        {"ignored when nested", {{HeightSy, 50, "50%"}}, {}, 2, 0},
        {"above 110 % ignored", {{HeightSy, 120, "120%"}}, {}, 1, 0},
        {"pixels", {{HeightSy, 120, "120"}}, {}, 2, 120},
        {"the style's height wins", {{HeightSy, 120, "120"}}, {{"height", "90px"}}, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.FreeItems();
        TTableBlock* block = AddTable(c.attrs, c.decls, {{50, 100, 20}}, c.depth);
        const int32_t height = LayOut(600, 800);
        EXPECT_EQ(block->Table->SpecHeight, c.specHeight);
        // SpecHeight is a minimum, so the result is checked as a lower bound; with a SpecHeight of
        // 0 the 20 pixels of content still count.
        EXPECT_GE(height, std::max(c.specHeight, 20));
    }
}

TEST_F(TableBlockTest, TheBackgroundColourGoesToTheTableUnlessAnImageCovers)
{
    const TColor yellow = zel_test::ParsedColor("#ffff00");
    struct Case
    {
        const char* name;
        std::vector<Attr> attrs;
        std::vector<Decl> decls;
        bool hasColor;
        TColor color;
    };
    const std::vector<Case> cases = {
        {"attribute", {{BgColorSy, 0, "#ffff00"}}, {}, true, yellow},
        {"the style's colour first", {{BgColorSy, 0, "#ffff00"}}, {{"background-color", "#0000ff"}}, true,
         zel_test::ParsedColor("#0000ff")},
        {"no colour", {{BgColorSy, 0, "no colour"}}, {}, false, plat::clNone},
        {"an image covers it", {{BgColorSy, 0, "#ffff00"}, {BackgroundSy, 0, "tile.gif"}}, {}, false, yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.FreeItems();
        TTableBlock* block = AddTable(c.attrs, c.decls);
        LayOut(600);
        // When an image covers the colour, BgColor still receives yellow and HasBgColor alone
        // tells that the colour is not in use. Code that reads BgColor has to look at the flag
        // first.
        EXPECT_EQ(block->Table->HasBgColor, c.hasColor);
        EXPECT_EQ(block->Table->BgColor, c.color);
    }
    // A BACKGROUND attribute tiles from the corner.
    TTableBlock* tiled = AddTable({{BackgroundSy, 0, "tile.gif"}}, {});
    // No layout is needed for this: the image object and the placement exist as soon as the block
    // is built.
    ASSERT_TRUE(tiled->BackgroundImage);
    for (const BackgroundPosRec& axis : tiled->BackgroundPlacement) {
        EXPECT_TRUE(axis.Tiled);
        EXPECT_EQ(axis.Kind, BackgroundPosRec::Length);
        EXPECT_EQ(axis.Value, 0);
    }
}

TEST_F(TableBlockTest, ATableStandsBetweenTheFloatsBesideIt)
{
    TBlock* side = zel_test::AddBlock(&cell, "div", {{"float", "left"}, {"width", "100px"}});
    AddProbe(*side->ContentCell, "side", 300);
    TTableBlock* block = AddTable({}, {}, {{50, 1000, 20}});
    LayOut(500);
    // The float takes 100 of the 500, which leaves 400 for content that could use 1000.
    // ContentOffset stays 0; the shift past the float shows in RowsX when the table is painted.
    EXPECT_EQ(block->ContentWidth, 400);
    EXPECT_EQ(block->ContentOffset, 0);

    // Painting starts it beside the float too.
    IndentManager m;
    // The block is painted without its cell, so the manager is set up by hand with the same edges
    // and the same float: 100 wide, 300 high, and kind 5 for left.
    m.SetEdges(0, 500);
    m.AddFloatingBlock(0, 100, 300, 5);
    canvas.Calls().clear();
    block->Paint(&canvas, {0, 0, 800, 600}, m, 0, 0, 0);
    EXPECT_GE(block->Table->RowsX, 100);
}

TEST_F(TableBlockTest, WidthRangeHoldsAPixelWidth)
{
    struct Case
    {
        std::vector<Attr> attrs;
        int32_t min, max;
    };
    // Measured once, before the loop. The first FreeItems destroys this table, but the two numbers
    // are copies and stay usable.
    TTableBlock* probe = AddTable({}, {}, {{50, 100, 20}});
    const auto [tableMin, tableMax] = TableRange(*probe);
    // A pixel width pins both ends of the range: 300 gives 300 and 300, and 10 is raised to the
    // table's minimum for both. A percentage leaves the range as the content gives it.
    const std::vector<Case> cases = {
        {{{WidthSy, 300, "300"}}, 300, 300},
        {{{WidthSy, 10, "10"}}, tableMin, tableMin},
        {{{WidthSy, 50, "50%"}}, tableMin, tableMax},
    };
    for (const Case& c : cases) {
        cell.FreeItems();
        TTableBlock* block = AddTable(c.attrs, {}, {{50, 100, 20}});
        int32_t min = 0, max = 0;
        block->WidthRange(&canvas, min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

TEST_F(TableBlockTest, TheTableRegistersItselfAndThePrintCopyWrapsItsOwnTable)
{
    TTableBlock* block = AddTable({{WidthSy, 40, "40%"}, {HSpaceSy, 9, "9"}, {AlignSy, 0, "center"}},
                                  {{"margin-top", "4px"}});
    // Emptied so that the entry counted below comes from this one call. What gets listed is the
    // table, not the block around it.
    doc.PositionList->clear();
    block->RegisterPosition();
    ASSERT_EQ(doc.PositionList->size(), 1u);
    EXPECT_EQ((*doc.PositionList)[0], block->Table);

    Doc printDoc;
    printDoc.IsPrintCopy = true;
    // The copy's Table has to refer to the section inside its own content. Taken over unchanged it
    // would point at the source's table and dangle once that block is gone. The scalar settings
    // come across as stored, so 40% reads back as 400.
    const std::unique_ptr<TSectionBase> copy = block->CreateClone(&printDoc);
    auto* c = dynamic_cast<TTableBlock*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->WidthAttr, 400);
    EXPECT_TRUE(c->WidthIsPercent);
    EXPECT_EQ(c->HSpace, 9);
    EXPECT_EQ(c->Justify, TTableBlock::JustifyCenter);
    ASSERT_NE(c->Table, nullptr);
    EXPECT_NE(c->Table, block->Table);
    EXPECT_EQ(c->Table, (*c->ContentCell)[0]);
}

// ---- Rule blocks ----

TEST(RuleBlockTest, TheRuleTakesItsWidthAndAlignment)
{
    struct Case
    {
        const char* name;
        std::vector<Attr> attrs;
        uint8_t align;
        int32_t avail, width, marginLeft;
    };
    // Align 1 is left, 2 centre and 3 right. A rule of 50 in 400 leaves 350 free, of which half
    // (175) or the whole (350) goes to the left margin; 25% of 400 is 100 and leaves 150 when
    // centred. A width of 900 is cut to 400, and in a room of 10 the rule keeps 15 and sticks out.
    const std::vector<Case> cases = {
        {"centred", {{WidthSy, 50, "50"}}, 2, 400, 50, 175},
        {"right", {{WidthSy, 50, "50"}}, 3, 400, 50, 350},
        {"left", {{WidthSy, 50, "50"}}, 1, 400, 50, 0},
        {"a share", {{WidthSy, 25, "25%"}}, 2, 400, 100, 150},
        {"wider than the room", {{WidthSy, 900, "900"}}, 2, 400, 400, 0},
        {"the whole room", {}, 2, 400, 400, 0},
        {"never narrower than 15", {}, 2, 10, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        TCell cell(&doc);
        TProperties p;
        Style(p, "hr", {});
        // The width attribute goes to the line alone. The block's constructor is not given it, so
        // the block can learn it only through the line.
        auto line = std::make_unique<THorzLine>(&doc, p, MakeAttributes(c.attrs).get());
        auto block = std::make_unique<THRBlock>(&doc, p, &cell, nullptr);
        THRBlock& rule = *block;
        // The rule's size reaches it through the block's height, which a style rule may have changed.
        rule.BoxVariants[piHeight] = StyleValue("5px");
        rule.Align = c.align;
        // A plain pointer that owns nothing. It is taken while line still holds the object, which
        // is then moved into the block's content and lives there as long as the block does.
        rule.Line = line.get();
        cell.AddSection(std::move(block));
        rule.ContentCell->AddSection(std::move(line));
        plat::TRecordingCanvas canvas;
        int32_t maxWidth = 0, curs = 0;
        cell.LayOut(&canvas, 0, c.avail, 0, maxWidth, curs);
        EXPECT_EQ(rule.ContentWidth, c.width);
        EXPECT_EQ(rule.BoxValues[piMarginLeft], c.marginLeft);
        EXPECT_EQ(rule.Line->RuleHeight, 5);
        EXPECT_EQ(rule.Line->RuleWidth, c.width);
    }
}

TEST(RuleBlockTest, ThePrintCopyKeepsTheAlignmentButNotTheRule)
{
    Doc doc;
    TCell cell(&doc);
    TProperties p;
    Style(p, "hr", {});
    THRBlock rule(&doc, p, &cell, nullptr);
    rule.Align = 3;
    auto line = std::make_unique<THorzLine>(&doc, p, nullptr);
    rule.Line = line.get();
    rule.ContentCell->AddSection(std::move(line));
    Doc printDoc;
    printDoc.IsPrintCopy = true;
    const std::unique_ptr<TSectionBase> copy = rule.CreateClone(&printDoc);
    auto* c = dynamic_cast<THRBlock*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Align, 3);
    // Line is left null in the copy although the copied content does hold its one section. Code
    // that works on a print copy cannot count on Line.
    EXPECT_EQ(c->Line, nullptr);
    EXPECT_EQ(c->ContentCell->Count(), 1);
}

// ---- List items ----

// A document that delivers one picture for "dot.gif" and nothing else.
struct PictureDocument : Doc
{
    std::unique_ptr<plat::TBitmap> Picture = std::make_unique<plat::TBitmap>(6, 4);

    // Answers at once: nothing is delayed and no mask is given. Other names return null, which
    // stands for an image that could not be loaded. The picture stays the property of the
    // document, so the document has to outlive its use.
    plat::TGraphic* ObtainImage(const std::string& name, uint8_t&, bool& delayed, bool& fromCache,
                                plat::TBitmap*& mask) override
    {
        delayed = false;
        fromCache = true;
        mask = nullptr;
        return name == "dot.gif" ? Picture.get() : nullptr;
    }
};

struct ListItemTest : ::testing::Test
{
    // Built first and destroyed last, so the shared graphics are still there when the cell's items
    // and the document go.
    images_test::SharedGraphicsScope graphics{24};
    PictureDocument doc;
    TCell cell{&doc};
    plat::TRecordingCanvas canvas;

    ListItemTest() { cell.OwnerTag = "ul"; }

    // An item whose first line has its baseline 12 pixels below the content top.
    TBlockLI* AddItem(int symbol, bool noBullets, char typeChar, int32_t number, int32_t level,
                      const std::vector<Decl>& decls = {{"margin-left", "40px"}})
    {
        TProperties p;
        Style(p, "li", decls);
        auto item = std::make_unique<TBlockLI>(&doc, p, &cell, symbol, noBullets, typeChar, number, level, nullptr);
        TBlockLI* li = item.get();
        cell.AddSection(std::move(item));
        AddLine(*li->ContentCell);
        return li;
    }
    void AddLine(TCellBasic& content)
    {
        ProbeSection* line = AddProbe(content, "line", 16);
        // Reports a baseline to the item being laid out: BaselineRequest points at a number, and
        // the first line that finds 0 there writes its own baseline. The test for 0 keeps a later
        // line from overwriting it. A probe laid out at y 0 writes 12.
        line->DuringLayOut = [this](ProbeSection& self, IndentManager&, int32_t&) {
            if (doc.BaselineRequest && *doc.BaselineRequest == 0)
                *doc.BaselineRequest = self.LayoutY + 12;
        };
    }
    void LayOut()
    {
        int32_t maxWidth = 0, curs = 0;
        cell.LayOut(&canvas, 0, 400, 0, maxWidth, curs);
    }
    void Paint(const plat::TRect& rect = {0, 0, 400, 300})
    {
        // Earlier calls are dropped, so the assertions that follow see this painting alone.
        canvas.Calls().clear();
        cell.Paint(&canvas, rect, 400, 0, 0, 0, 0);
    }
};

TEST_F(ListItemTest, MarkersFollowTheListTypeNumberAndLevel)
{
    // text: the marker's text, or the shape drawn: "disc", "circle", "square"; "" for nothing.
    struct Case
    {
        const char* name;
        int symbol;
        bool noBullets;
        char typeChar;
        int32_t number, level;
        const char* listStyle;
        uint8_t markerType;
        std::string drawn;
    };
    // Letters stop at the 26th and roman numerals at 20, so 27 gives z and 25 gives xx. The text
    // holds seven characters at most: 12 becomes "12.", 1234567 fills it without the stop, and
    // 123456789 loses its last two digits. Numbers below 1 have no letter or numeral and are
    // written as decimals, while MarkerType keeps the list's type. Bullets go through disc, circle
    // and square with the level, and level 4 is a disc again.
    const std::vector<Case> cases = {
        {"letters end at z", OLSy, false, 'a', 27, 1, nullptr, TBlockLI::MarkerLowerAlpha, "z."},
        {"upper letters", OLSy, false, 'A', 2, 1, nullptr, TBlockLI::MarkerUpperAlpha, "B."},
        {"upper roman", OLSy, false, 'I', 3, 1, nullptr, TBlockLI::MarkerUpperRoman, "III."},
        {"lower roman ends at xx", OLSy, false, 'i', 25, 1, nullptr, TBlockLI::MarkerLowerRoman, "xx."},
        {"decimal", OLSy, false, '1', 12, 1, nullptr, TBlockLI::MarkerDecimal, "12."},
        {"seven digits leave no room for the stop", OLSy, false, '1', 1234567, 1, nullptr, TBlockLI::MarkerDecimal,
         "1234567"},
        {"longer numbers are cut", OLSy, false, '1', 123456789, 1, nullptr, TBlockLI::MarkerDecimal, "1234567"},
        {"a list that starts at 0", OLSy, false, '1', 0, 1, nullptr, TBlockLI::MarkerDecimal, "0."},
        {"letters below 1 are numbers", OLSy, false, 'a', 0, 1, nullptr, TBlockLI::MarkerLowerAlpha, "0."},
        {"numerals below 1 are numbers", OLSy, false, 'I', -2, 1, nullptr, TBlockLI::MarkerUpperRoman, "-2."},
        {"level 1", ULSy, false, '1', 1, 1, nullptr, TBlockLI::MarkerDisc, "disc"},
        {"level 2", DirSy, false, '1', 1, 2, nullptr, TBlockLI::MarkerCircle, "circle"},
        {"level 3", MenuSy, false, '1', 1, 3, nullptr, TBlockLI::MarkerSquare, "square"},
        {"level 4", ULSy, false, '1', 1, 4, nullptr, TBlockLI::MarkerDisc, "disc"},
        {"a plain list", ULSy, true, '1', 1, 1, nullptr, TBlockLI::MarkerNone, ""},
        {"a definition list", DLSy, false, '1', 1, 1, nullptr, TBlockLI::MarkerBlank, ""},
        {"the style's type wins", OLSy, false, '1', 4, 1, "square", TBlockLI::MarkerSquare, "square"},
        {"the style's numerals", ULSy, false, '1', 4, 1, "lower-roman", TBlockLI::MarkerLowerRoman, "iv."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.FreeItems();
        std::vector<Decl> decls = {{"margin-left", "40px"}};
        if (c.listStyle)
            decls.push_back({"list-style-type", c.listStyle});
        TBlockLI* item = AddItem(c.symbol, c.noBullets, c.typeChar, c.number, c.level, decls);
        EXPECT_EQ(item->MarkerType, c.markerType);
        LayOut();
        // The line lies at the item's top, so the baseline is 0 + 12; the marker positions below
        // build on it.
        EXPECT_EQ(item->FirstBaseline, 12);
        Paint();
        const auto texts = canvas.TextCalls();
        const auto ellipses = CallsOf(canvas, plat::TDrawKind::Ellipse);
        const auto fills = CallsOf(canvas, plat::TDrawKind::FillRect);
        // The content starts at 40; the baseline is at 12.
        if (c.drawn == "disc") {
            // The disc is 5 wide and starts 15 left of the content, 40 - 15 = 25. Its lower edge
            // is one above the baseline, 12 - 1 = 11.
            ASSERT_EQ(ellipses.size(), 1u);
            EXPECT_EQ(ellipses[0].Rect, (plat::TRect{25, 6, 30, 11}));
        } else if (c.drawn == "circle") {
            // The circle reaches one pixel further than the disc on each side.
            ASSERT_EQ(ellipses.size(), 1u);
            EXPECT_EQ(ellipses[0].Rect, (plat::TRect{24, 5, 31, 12}));
        } else if (c.drawn == "square") {
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].Rect, (plat::TRect{25, 6, 30, 11}));
            EXPECT_EQ(fills[0].Color, Navy);
        } else if (c.drawn.empty()) {
            EXPECT_TRUE(texts.empty() && ellipses.empty() && fills.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].Text, c.drawn);
            EXPECT_EQ(texts[0].Baseline, 12);
            EXPECT_EQ(texts[0].X, 30 - canvas.TextWidth(c.drawn)) << "ends 10 pixels left of the content";
            EXPECT_EQ(texts[0].Color, Navy);
        }
        for (const plat::TDrawCall& e : ellipses)
            EXPECT_EQ(e.Color, Navy);
    }
}

TEST_F(ListItemTest, AnItemOutsideAListGetsADiscAndRoomForIt)
{
    struct Case
    {
        const char* margin;
        int32_t contentX;
    };
    // A left margin that is missing or 0 becomes 16, which is just enough for a disc that starts
    // at 16 - 15 = 1. A margin of 30 already has the room and is kept.
    for (const Case& c : std::vector<Case>{{nullptr, 16}, {"0", 16}, {"30px", 30}}) {
        SCOPED_TRACE(c.margin ? c.margin : "none");
        cell.FreeItems();
        // Replaces the ul that the fixture sets, so that the item's parent is not a list.
        cell.OwnerTag = "body";
        std::vector<Decl> decls;
        if (c.margin)
            decls.push_back({"margin-left", c.margin});
        TBlockLI* item = AddItem(LISy, false, '1', 1, 0, decls);
        EXPECT_EQ(item->ListType, TBlockLI::ListNone);
        LayOut();
        EXPECT_EQ(item->ContentOffset, c.contentX);
        Paint();
        const auto ellipses = CallsOf(canvas, plat::TDrawKind::Ellipse);
        ASSERT_EQ(ellipses.size(), 1u);
        EXPECT_EQ(ellipses[0].Rect.Left, c.contentX - 15);
    }
}

// The marker is drawn while its baseline is at most 50 pixels outside the clip. With the baseline
// at 12, a clip top of 62 still draws it and 63 does not; a clip bottom of -38 draws it and -39
// does not.
TEST_F(ListItemTest, AMarkerFarOutsideTheClipIsNotDrawn)
{
    struct Case
    {
        int32_t top, bottom;
        bool drawn;
    };
    // The baseline stands at 12.
    const std::vector<Case> cases = {{62, 300, true}, {63, 300, false}, {-100, -38, true}, {-100, -39, false}};
    TBlockLI* item = AddItem(OLSy, false, '1', 5, 1);
    LayOut();
    IndentManager m;
    m.SetEdges(0, 400);
    // Paints the item without its cell, so the edges come from the manager above.
    auto paint = [&](const plat::TRect& rect) {
        canvas.Calls().clear();
        item->Paint(&canvas, rect, m, 0, 0, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        paint({0, c.top, 400, c.bottom});
        EXPECT_EQ(canvas.TextCalls().size(), c.drawn ? 1u : 0u);
    }
    // Scrolled: the baseline moves up with the page.
    doc.YOff = 100;
    // With an offset of 100 the marker stands at 12 - 100 = -88. That is more than 50 above a clip
    // that starts at 0, but inside one that starts at -100. FirstBaseline itself is not changed by
    // scrolling.
    paint({0, 0, 400, 300});
    EXPECT_TRUE(canvas.TextCalls().empty());
    paint({0, -100, 400, 300});
    ASSERT_EQ(canvas.TextCalls().size(), 1u);
    EXPECT_EQ(canvas.TextCalls()[0].Baseline, -88);
    EXPECT_EQ(item->FirstBaseline, 12);
}

TEST_F(ListItemTest, HiddenItemsAndItemsWithoutALineDrawNoMarker)
{
    TBlockLI* hidden = AddItem(ULSy, false, '1', 1, 1, {{"margin-left", "40px"}, {"visibility", "hidden"}});
    TProperties p;
    Style(p, "li", {{"margin-left", "40px"}});
    // Built by hand, because AddItem would give it a line. Without one nothing answers the
    // baseline request, FirstBaseline stays 0, and the item has nothing to set a marker on.
    auto empty = std::make_unique<TBlockLI>(&doc, p, &cell, ULSy, false, '1', 2, 1, nullptr);
    TBlockLI* bare = empty.get();
    cell.AddSection(std::move(empty));
    LayOut();
    // The hidden item does get its baseline, so it is the visibility that keeps its marker from
    // being drawn.
    EXPECT_GT(hidden->FirstBaseline, 0);
    EXPECT_EQ(bare->FirstBaseline, 0);
    Paint();
    EXPECT_TRUE(CallsOf(canvas, plat::TDrawKind::Ellipse).empty());
}

TEST_F(ListItemTest, TheBaselineSlotIsClearedOnEveryWayOut)
{
    // A nested item takes the slot for its own first line and leaves it empty.
    TBlockLI* outer = AddItem(ULSy, false, '1', 1, 1);
    TProperties p;
    Style(p, "li", {});
    auto inner = std::make_unique<TBlockLI>(&doc, p, outer->ContentCell.get(), ULSy, false, '1', 1, 2, nullptr);
    TBlockLI* nested = inner.get();
    outer->ContentCell->AddSection(std::move(inner));
    AddLine(*nested->ContentCell);
    // The outer item's line was added before the nested item and is 16 high, so the nested line
    // lies at 16 and reports 16 + 12 = 28. The outer item has its 12 by then, and the nested
    // item's use of the slot must not disturb it.
    LayOut();
    EXPECT_EQ(doc.BaselineRequest, nullptr);
    EXPECT_EQ(outer->FirstBaseline, 12);
    EXPECT_EQ(nested->FirstBaseline, 28) << "below the outer item's first line";

    // A failing layout too.
    TBlockLI* failing = AddItem(ULSy, false, '1', 2, 1);
    ProbeSection* bad = AddProbe(*failing->ContentCell, "bad", 10);
    // Throws while the item is being laid out. The slot has to be cleared on this way out too, or
    // the document would keep a pointer from a layout that has ended and a later line could write
    // through it.
    bad->DuringLayOut = [](ProbeSection&, IndentManager&, int32_t&) { throw EProcessError("too many columns"); };
    // The item is laid out without its cell here, so the manager's edges and width are set by
    // hand.
    IndentManager m;
    m.SetEdges(0, 400);
    m.Width = 400;
    int32_t maxWidth = 0, curs = 0;
    EXPECT_THROW(failing->LayOut(&canvas, 0, 0, 0, 0, 400, 0, m, maxWidth, curs), EProcessError);
    EXPECT_EQ(doc.BaselineRequest, nullptr);
}

TEST_F(ListItemTest, AMarkerImageStandsOnTheBaselineOrGivesWayWhenBroken)
{
    doc.ShowImages = true;
    TBlockLI* pictured = AddItem(ULSy, false, '1', 1, 1, {{"margin-left", "40px"}, {"list-style-image", "url(dot.gif)"}});
    TBlockLI* broken = AddItem(ULSy, false, '1', 2, 1, {{"margin-left", "40px"}, {"list-style-image", "url(gone.gif)"}});
    ASSERT_TRUE(pictured->MarkerImage);
    ASSERT_TRUE(broken->MarkerImage);
    // Both image objects exist from construction. Layout does the loading, and the item whose
    // image fails is left with an empty MarkerImage, which makes painting use the bullet of its
    // level instead.
    LayOut();
    EXPECT_TRUE(pictured->MarkerImage);
    EXPECT_FALSE(broken->MarkerImage) << "the broken-image picture is dropped";
    Paint();
    const auto blits = CallsOf(canvas, plat::TDrawKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    // The picture starts 16 left of the content, 40 - 16 = 24, and its lower edge stands on the
    // baseline.
    EXPECT_EQ(blits[0].Rect.Left, 24);
    EXPECT_EQ(blits[0].Rect.Bottom, pictured->FirstBaseline);
    // The other item falls back to its disc.
    EXPECT_EQ(CallsOf(canvas, plat::TDrawKind::Ellipse).size(), 1u);
}

TEST_F(ListItemTest, ThePrintCopyKeepsTheMarker)
{
    TBlockLI* item = AddItem(OLSy, false, 'I', 4, 1, {{"margin-left", "40px"}, {"list-style-image", "url(dot.gif)"}});
    Doc printDoc;
    printDoc.IsPrintCopy = true;
    const std::unique_ptr<TSectionBase> copy = item->CreateClone(&printDoc);
    auto* c = dynamic_cast<TBlockLI*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ListType, TBlockLI::ListOrdered);
    EXPECT_EQ(c->ItemNumber, 4);
    EXPECT_EQ(c->MarkerType, TBlockLI::MarkerUpperRoman);
    ASSERT_TRUE(c->MarkerFont);
    // The font and the image are duplicated, not shared, so each block holds objects of its own;
    // the colour is compared to show that the new font carries the same setting.
    EXPECT_NE(c->MarkerFont.get(), item->MarkerFont.get());
    EXPECT_EQ(c->MarkerFont->Color(), item->MarkerFont->Color());
    ASSERT_TRUE(c->MarkerImage);
    EXPECT_NE(c->MarkerImage.get(), item->MarkerImage.get());
}

// ---- Body ----

struct BodyTest : ::testing::Test
{
    // A section list is used as the document here, because it keeps the background name and colour
    // that the body hands over.
    TSectionList doc{nullptr, nullptr};
    TCell root{&doc};
    plat::TRecordingCanvas canvas;

    BodyTest() { root.OwnerTag = "default"; }

    TBodyBlock* AddBody(const std::vector<Decl>& decls, std::string title = "")
    {
        TProperties p;
        Style(p, "body", decls);
        // What the body's own rules gave, as the cascade marks it.
        p.SetHere[piBackgroundColor] = p.Values[piBackgroundColor].IsInt();
        p.ElementTitle = std::move(title);
        auto body = std::make_unique<TBodyBlock>(&doc, p, &root, nullptr);
        TBodyBlock* b = body.get();
        root.AddSection(std::move(body));
        return b;
    }
};

TEST_F(BodyTest, TheBodyHandsItsBackgroundToThePage)
{
    struct Case
    {
        const char* name;
        std::vector<Decl> decls;
        std::string imageName;
        TColor color;
    };
    const std::vector<Case> cases = {
        {"colour", {{"background-color", "#ff0000"}}, "", zel_test::ParsedColor("#ff0000") | plat::PaletteColorFlag},
        {"tiled image", {{"background-image", "url(paper.gif)"}}, "paper.gif", plat::clWhite},
        {"an image that does not tile both ways", {{"background-image", "url(paper.gif)"},
                                                     {"background-repeat", "repeat-x"}}, "", plat::clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the cases, so what an earlier body handed over is wiped first.
        doc.SetBackgroundImageName("");
        doc.SetBackgroundColor(plat::clWhite);
        // Building the body is enough for the hand-over; no layout is run. A colour arrives with
        // PaletteColorFlag added. An image is passed on by name when it tiles both ways; with
        // repeat-x the name stays empty, and the body holds no image either.
        TBodyBlock* body = AddBody(c.decls);
        EXPECT_EQ(doc.BackgroundImageName, c.imageName);
        EXPECT_EQ(doc.BackgroundColor, c.color);
        EXPECT_FALSE(body->BackgroundImage) << "the body keeps no image of its own";
    }
}

TEST_F(BodyTest, TheBodySpansTheDocumentAndIsAsTallAsWhatItDraws)
{
    // Margin and padding come to 8 + 2 = 10 a side, which leaves 600 - 20 = 580 for the content,
    // from 10 to 590. The float takes 30 of that, so the text's left edge is 10 + 30 = 40 while
    // the X it is given stays 10.
    TBodyBlock* body = AddBody({{"margin", "8px"}, {"padding", "2px"}, {"background-color", "#ff0000"}});
    TBlock* side = zel_test::AddBlock(body->ContentCell.get(), "div", {{"float", "left"}, {"width", "30px"}});
    AddProbe(*side->ContentCell, "side", 200);
    ProbeSection* text = AddProbe(*body->ContentCell, "text", 50);
    // Wider than the body on purpose: the width reported upwards has to take in the overflow, 900
    // plus the two margins of 8.
    text->Width = 900;
    int32_t maxWidth = 0, curs = 0;
    // The text ends 50 below the content's top but the float ends 200 below it, so the flow height
    // is 10 + 200 + 10 = 220 and not 70.
    const int32_t height = root.LayOut(&canvas, 0, 600, 400, maxWidth, curs);
    EXPECT_EQ(body->ContentWidth, 580);
    EXPECT_EQ(body->ContentOffset, 10);
    EXPECT_EQ(text->GivenX, 10);
    EXPECT_EQ(text->LeftEdgeAtLayOut, 40) << "beside the float";
    EXPECT_EQ(text->RightEdgeAtLayOut, 590);
    EXPECT_EQ(body->PosY, 10);
    // The float reaches below the text: the body takes its drawn bottom.
    EXPECT_EQ(body->FlowHeight, 10 + 200 + 10);
    EXPECT_GE(height, body->FlowHeight);
    EXPECT_GE(maxWidth, 900 + 16);

    // Only the content paints, at the body's sides; the page paints the colour.
    canvas.Calls().clear();
    root.Paint(&canvas, {0, 0, 600, 400}, 600, 0, 0, 0, 0);
    EXPECT_EQ(text->PaintX, 10);
    EXPECT_TRUE(CallsOf(canvas, plat::TDrawKind::FillRect).empty());
}

TEST_F(BodyTest, TheBodysTitleShowsAnywhereUnlessTheContentHasOne)
{
    TBodyBlock* body = AddBody({}, "page title");
    ProbeSection* link = AddProbe(*body->ContentCell, "link", 20);
    int32_t maxWidth = 0, curs = 0;
    root.LayOut(&canvas, 0, 600, 400, maxWidth, curs);
    TUrlTarget* target = nullptr;
    TFormControlObj* control = nullptr;
    std::string title;
    // The point lies far outside the content, and the body's own title is given as the fallback.
    body->LinkAtPoint(&canvas, 5000, 5000, target, control, title);
    EXPECT_EQ(title, "page title");
    // Makes the probe answer the next hit test. The string still holds "page title" going in, so
    // the result shows that the content's title takes its place.
    link->Hits = 1;
    body->LinkAtPoint(&canvas, 5, 5, target, control, title);
    EXPECT_EQ(title, "link");
}

TEST_F(BodyTest, APrintCopyIsStillABody)
{
    TBodyBlock* body = AddBody({});
    // The copy is made into the same document; what counts is its dynamic type, since a clone made
    // as a plain block would lay out and paint as one.
    const std::unique_ptr<TSectionBase> copy = body->CreateClone(&doc);
    EXPECT_NE(dynamic_cast<TBodyBlock*>(copy.get()), nullptr);
}

} // namespace
