/*
 * Checks how blocks are laid out, painted and queried, with probe sections as their content and a
 * canvas that records draw calls in place of a screen. Tests add blocks to a cell, where adjoining
 * margins merge before any layout, then lay it out in document coordinates and read the box
 * fields, the probes or the recorded calls. Painting relies on the positions the layout settled
 * and takes the document's scroll offset off them. The canvas keeps its calls from one paint to
 * the next, so a test that compares a later paint by itself clears them first. Tables that vary a
 * declaration build a new cell per case, so that no earlier block can merge with or push the one
 * under test.
 */
#include "html/layout/block.h"

#include "block_builder.h"
#include "html/layout/image_obj.h"
#include "html/support/attributes.h"
#include "platform/gui/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace html;
using zel_test::AddBlock;
using zel_test::AddProbe;
using zel_test::Decl;
using zel_test::ProbeSection;

namespace {

using Doc = zel_test::TestDocument;

// A TColor carries red in its low byte and blue in its high one, the reverse of the CSS notation:
// "#ff0000" in a declaration is 0x0000FF here.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// GoogleTest makes a new fixture for each test, so nothing laid out or recorded in one test
// reaches the next.
struct BlockTest : ::testing::Test
{
    // Declared ahead of the cell because the cell is built with its address; members are destroyed
    // in reverse, so the document outlives the cell.
    Doc doc;
    TCell cell{&doc};
    plat::TRecordingCanvas canvas;
    std::string log;

    // The owner tag bears on margins: an automatic top margin of the first block survives in a
    // body and is dropped in a list item or a table cell.
    BlockTest() { cell.OwnerTag = "body"; }

    // Lays out the whole fixture cell from y 0 and returns its height, which covers floats that
    // reach below the flow. The widest extent and the cursor are dropped; tests that need them
    // call the cell or block directly.
    int32_t LayOut(int32_t width = 500)
    {
        int32_t maxWidth = 0, curs = 0;
        return cell.LayOut(&canvas, 0, width, 0, maxWidth, curs);
    }
    // Needs a LayOut first. The rectangle is the clip in window coordinates, so a test can narrow
    // it to see which part of a box is still filled.
    void Paint(const plat::TRect& rect = {0, 0, 800, 600}) { cell.Paint(&canvas, rect, 6000, 0, 0, 0, 0); }
    // Lays out one block alone against float edges of the given width, at y, with references 0.
    int32_t LayOutAlone(TBlock& block, IndentManager& m, int32_t y, int32_t width = 500)
    {
        // Setting the edges keeps floats that the caller has already added to m, and the clearance
        // and marker tests depend on that. Without this call a manager straight from its
        // constructor would have no width to lay out against.
        m.SetEdges(0, width);
        m.Width = width;
        int32_t maxWidth = 0, curs = 0;
        return block.LayOut(&canvas, 0, y, 0, 0, width, 0, m, maxWidth, curs);
    }
    // Returns copies of the recorded calls of one kind, in the order they were drawn, so the
    // result stays valid when the canvas is cleared afterwards.
    std::vector<plat::TDrawCall> Calls(plat::TDrawKind kind)
    {
        std::vector<plat::TDrawCall> out;
        for (const plat::TDrawCall& c : canvas.Calls())
            if (c.Kind == kind)
                out.push_back(c);
        return out;
    }
    // Looks at all the fills recorded since the last clear, whatever their place or size. Tests of
    // position compare the rectangles instead.
    bool Filled(TColor color)
    {
        const auto fills = Calls(plat::TDrawKind::FillRect);
        return std::any_of(fills.begin(), fills.end(), [&](const plat::TDrawCall& c) { return c.Color == color; });
    }
};

// The joined gap is stored as the top margin of the second block, and the bottom margin of the
// first becomes 0, so the space is counted once.
TEST_F(BlockTest, AdjoiningVerticalMarginsBecomeOneGapThatStaysAtTheNextLayout)
{
    struct Case
    {
        const char *bottom, *top;
        int32_t gap;
    };
    // Two positive margins give the larger, 20 of 20 and 10. Mixed signs add up, -5 + 10 = 5. Two
    // negative ones give the one further from zero, -10, which makes the blocks overlap.
    const std::vector<Case> cases = {{"20px", "10px", 20}, {"-5px", "10px", 5}, {"-5px", "-10px", -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bottom) + " then " + c.top);
        TCell root(&doc);
        root.OwnerTag = "body";
        TBlock* first = AddBlock(&root, "div", {{"margin-bottom", c.bottom}});
        AddProbe(*first->ContentCell, "a", 10);
        TBlock* second = AddBlock(&root, "div", {{"margin-top", c.top}});
        AddProbe(*second->ContentCell, "b", 10);
        // Read before any layout: the merge has happened by the time the second block is in the
        // cell.
        EXPECT_EQ(first->BoxValues[piMarginBottom], 0);
        EXPECT_EQ(second->BoxValues[piMarginTop], c.gap);
        // The second pass catches a layout that works the margins out again from their
        // declarations: the first block would get its 20 back and the gap would grow to 40.
        for (int pass = 0; pass < 2; ++pass) {
            int32_t maxWidth = 0, curs = 0;
            root.LayOut(&canvas, 0, 500, 0, maxWidth, curs);
            // Neither block has padding or a border, so the distance from the end of one content
            // to the start of the other is the margin gap alone.
            EXPECT_EQ(second->PosY - first->InnerBottom, c.gap) << "layout " << pass + 1;
        }
    }
}

// "para" declares the automatic margin, worth 14 pixels here. It falls to 0 where the block opens
// a list item or table cell, where a list follows text in a list item, and for an absolute block,
// which has no neighbours in the flow.
TEST_F(BlockTest, AnAutomaticTopMarginSurvivesOnlyWhereItSeparatesSomething)
{
    struct Case
    {
        const char* what;
        std::string ownerTag;
        bool afterText;
        std::string tag;
        std::vector<Decl> decls;
        int32_t top;
    };
    const std::vector<Case> cases = {
        {"first block of the body", "body", false, "p", {}, 14},
        {"first block of the document", "default", false, "p", {}, 14},
        {"first block in a list item", "li", false, "p", {}, 0},
        {"first block in a table cell", "td", false, "p", {}, 0},
        {"list after text in a list item", "li", true, "ul", {}, 0},
        {"ordered list after text in a list item", "li", true, "ol", {}, 0},
        {"paragraph after text in a list item", "li", true, "p", {}, 14},
        {"list after text in a division", "div", true, "ul", {}, 14},
        {"absolute block", "body", true, "div", {{"position", "absolute"}}, 0},
        {"floating block", "li", false, "div", {{"float", "left"}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCell parent(&doc);
        parent.OwnerTag = c.ownerTag;
        // The probe has to go in first, since the margin is decided from what precedes the block
        // when it is added.
        if (c.afterText)
            AddProbe(parent, "text", 10);
        std::vector<Decl> decls = c.decls;
        decls.push_back({"margin-top", "para"});
        TBlock* b = AddBlock(&parent, c.tag, decls);
        EXPECT_EQ(b->BoxValues[piMarginTop], c.top);
    }
}

// A table wrapper whose margin merging the table kind leaves for later.
class TableWrapper : public TBlock
{
public:
    TableWrapper(TDocState* document, TProperties& properties, TCellBasic* parent)
        : TBlock(document, properties, parent, nullptr, Kind::Table)
    {
        // Runs once the base is fully built and before the test adds the wrapper to its cell, so
        // the margins are settled by the time the next block looks back at it.
        MergeAdjacentMargins();
    }
};

// Both halves use the same table style, floating left with a bottom margin of 30, and differ only
// in whether the paragraph's top margin is automatic or given.
TEST_F(BlockTest, ABlockAfterAFloatingTableDropsOnlyAnAutomaticTopMargin)
{
    TProperties tableStyle;
    tableStyle.ElementTag = "table";
    zel_test::ApplyDecls(tableStyle, {{"float", "left"}, {"margin-bottom", "30px"}});
    auto table = std::make_unique<TableWrapper>(&doc, tableStyle, &cell);
    // Taken before AddSection receives the unique_ptr; after the move the local pointer is empty
    // and the cell owns the wrapper.
    TableWrapper* wrapper = table.get();
    cell.AddSection(std::move(table));

    TBlock* automatic = AddBlock(&cell, "p", {{"margin-top", "para"}});
    // Dropped, not merged: a merge would have put 30 here and left the wrapper with 0.
    EXPECT_EQ(automatic->BoxValues[piMarginTop], 0);
    EXPECT_EQ(wrapper->BoxValues[piMarginBottom], 30) << "the table keeps its margin";

    // A second cell, so that the paragraph above does not stand between the new table and the new
    // paragraph.
    TCell other(&doc);
    other.OwnerTag = "body";
    auto table2 = std::make_unique<TableWrapper>(&doc, tableStyle, &other);
    other.AddSection(std::move(table2));
    TBlock* given = AddBlock(&other, "p", {{"margin-top", "10px"}});
    EXPECT_EQ(given->BoxValues[piMarginTop], 30) << "a given margin merges with the table's";
}

// The first and third blocks merge across the absolute one as if it were not there: the larger of
// 20 and 10 is 20. Had the absolute block taken part, its 50 would have won.
TEST_F(BlockTest, AbsoluteBlocksAreSkippedWhenMarginsMerge)
{
    TBlock* first = AddBlock(&cell, "div", {{"margin-bottom", "20px"}});
    AddBlock(&cell, "div", {{"position", "absolute"}, {"margin-bottom", "50px"}});
    TBlock* third = AddBlock(&cell, "div", {{"margin-top", "10px"}});
    EXPECT_EQ(third->BoxValues[piMarginTop], 20);
    EXPECT_EQ(first->BoxValues[piMarginBottom], 0);
}

// Width and side margins must fill the 480 pixels that the padding leaves. A single auto value
// takes the remainder, an auto width takes it ahead of auto margins, which become 0, and two auto
// margins halve it. Content that cannot shrink widens the block beyond its given or available
// width.
TEST_F(BlockTest, SettlingTheWidthShareOutsTheRoomAmongAutoValues)
{
    struct Case
    {
        const char* what;
        std::vector<Decl> decls;
        int32_t contentMin, contentMax;
        int32_t width, marginLeft, marginRight;
    };
    // 500 pixels with 10 pixels of padding on each side.
    const std::vector<Case> cases = {
        {"nothing auto", {{"width", "200px"}, {"margin-left", "10px"}, {"margin-right", "20px"}}, 0, 0, 200, 10, 20},
        {"nothing auto, wide content", {{"width", "200px"}}, 300, 300, 300, 0, 0},
        {"width auto", {{"margin-left", "30px"}, {"margin-right", "20px"}}, 0, 0, 430, 30, 20},
        {"width auto, wide content", {}, 600, 600, 600, 0, 0},
        {"right margin auto",
         {{"width", "200px"}, {"margin-left", "30px"}, {"margin-right", "auto"}},
         0,
         0,
         200,
         30,
         250},
        {"floating, right margin auto",
         {{"float", "left"}, {"width", "200px"}, {"margin-left", "30px"}, {"margin-right", "auto"}},
         0,
         0,
         200,
         30,
         0},
        {"left margin auto",
         {{"width", "200px"}, {"margin-left", "auto"}, {"margin-right", "30px"}},
         0,
         0,
         200,
         250,
         30},
        {"width and left margin auto", {{"margin-left", "auto"}, {"margin-right", "30px"}}, 0, 0, 450, 0, 30},
        {"width and right margin auto", {{"margin-left", "40px"}, {"margin-right", "auto"}}, 0, 0, 440, 40, 0},
        {"both margins auto",
         {{"width", "200px"}, {"margin-left", "auto"}, {"margin-right", "auto"}},
         0,
         0,
         200,
         140,
         140},
        {"both margins auto, odd pixel lost",
         {{"width", "201px"}, {"margin-left", "auto"}, {"margin-right", "auto"}},
         0,
         0,
         201,
         139,
         139},
        {"all three auto", {{"width", "auto"}, {"margin-left", "auto"}, {"margin-right", "auto"}}, 0, 0, 480, 0, 0},
        {"absolute shrinks to its content", {{"position", "absolute"}, {"left", "100px"}}, 50, 150, 150, 0, 0},
        {"absolute beside its left offset", {{"position", "absolute"}, {"left", "100px"}}, 50, 1000, 380, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCell root(&doc);
        std::vector<Decl> decls = c.decls;
        decls.push_back({"padding-left", "10px"});
        decls.push_back({"padding-right", "10px"});
        TBlock* b = AddBlock(&root, "div", decls);
        ProbeSection* content = AddProbe(*b->ContentCell, "c", 10);
        // The probe reports these as its narrowest and widest width. They are set before the
        // layout because the block asks for them while settling its own width.
        content->Min = c.contentMin;
        content->Max = c.contentMax;
        int32_t maxWidth = 0, curs = 0;
        root.LayOut(&canvas, 0, 500, 0, maxWidth, curs);
        EXPECT_EQ(b->ContentWidth, c.width);
        EXPECT_EQ(b->BoxValues[piMarginLeft], c.marginLeft);
        EXPECT_EQ(b->BoxValues[piMarginRight], c.marginRight);
    }
}

// The shift is the distance from where the block stands to the lowest end of the floats it clears;
// "both" takes the larger of the two sides, 50, and "none" ignores them.
TEST_F(BlockTest, ClearanceMovesTheBlockBelowTheFloatsOfItsSide)
{
    struct Case
    {
        const char* clear;
        int32_t shift;
    };
    // Floats end at 120 on the left and at 150 on the right; the block stands at 100.
    const std::vector<Case> cases = {{"left", 20}, {"right", 50}, {"both", 50}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        TCell root(&doc);
        TBlock* b = AddBlock(&root, "div", {{"clear", c.clear}, {"padding-top", "5px"}});
        IndentManager m;
        m.SetEdges(0, 500);
        // Top, width, height and side: 50 + 70 ends the left float at 120, and 0 + 150 in the next
        // call ends the right one at 150.
        m.AddFloatingBlock(50, 100, 70, 5);
        m.AddFloatingBlock(0, 100, 150, 6);
        LayOutAlone(*b, m, 100);
        EXPECT_EQ(b->ClearShift, c.shift);
        // PosY is the content top, so the padding counts after the clearance: for "left" 100 + 20
        // + 5 = 125.
        EXPECT_EQ(b->PosY, 100 + c.shift + 5);
    }
}

// Markers need at least 35 pixels to the left of the content. Padding counts towards that room
// instead of adding to it, so 40 stays 40 and does not become 75. A left float pushes the whole
// list over: 100 + 35 = 135, which leaves 365 of 500.
TEST_F(BlockTest, ListBlocksMakeRoomForTheirMarkers)
{
    struct Case
    {
        const char* what;
        bool needsRoom;
        const char* paddingLeft;
        bool leftFloat;
        int32_t offset, width;
    };
    const std::vector<Case> cases = {
        {"list without padding", true, "0px", false, 35, 465},
        {"list with padding", true, "40px", false, 40, 460},
        {"list beside a float", true, "0px", true, 135, 365},
        {"definition list", false, "0px", false, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCell root(&doc);
        TBlock* b = AddBlock(&root, c.needsRoom ? "ul" : "dl", {{"padding-left", c.paddingLeft}});
        // Set by hand, and before the layout that reads it; the tag alone is not what this test
        // relies on.
        b->NeedsMarkerRoom = c.needsRoom;
        ProbeSection* item = AddProbe(*b->ContentCell, "li", 10);
        IndentManager m;
        m.SetEdges(0, 500);
        if (c.leftFloat)
            m.AddFloatingBlock(0, 100, 200, 5);
        // Laid out at 10, within the float that spans 0 to 200, so its 100 pixels count for the
        // list.
        LayOutAlone(*b, m, 10);
        EXPECT_EQ(b->ContentOffset, c.offset);
        EXPECT_EQ(b->ContentWidth, c.width);
        EXPECT_EQ(item->GivenX, c.offset);
        EXPECT_EQ(item->LeftEdgeAtLayOut, c.offset) << "the content's own left side";
        EXPECT_EQ(item->RightEdgeAtLayOut, c.offset + c.width);
    }
}

// A float reports no flow height but keeps its drawn height, and it narrows the edges for whatever
// comes beside it. Here the left float takes 100 + 10 and the right one 50 + 5, which leaves the
// flow the span from 110 to 445.
TEST_F(BlockTest, ALeftFloatTakesNoRoomAndTheFlowPassesBesideIt)
{
    TBlock* left = AddBlock(&cell, "div", {{"float", "left"}, {"width", "100px"}, {"margin-right", "10px"}});
    AddProbe(*left->ContentCell, "in float", 40);
    TBlock* right = AddBlock(&cell, "div", {{"float", "right"}, {"width", "50px"}, {"margin-left", "5px"}});
    AddProbe(*right->ContentCell, "in right float", 30);
    ProbeSection* beside = AddProbe(cell, "beside", 10);
    ProbeSection* below = AddProbe(cell, "below", 10);
    // The two probes end at 20 but the left float at 40, so the cell's height comes from the float
    // and not from the flow.
    const int32_t height = LayOut();

    EXPECT_EQ(left->FlowHeight, 0);
    EXPECT_EQ(left->DrawnHeight, 40);
    EXPECT_EQ(beside->LayoutY, 0) << "the flow does not move down";
    EXPECT_EQ(beside->LeftEdgeAtLayOut, 110);
    EXPECT_EQ(beside->RightEdgeAtLayOut, 500 - 55);
    EXPECT_EQ(right->ContentOffset, 450) << "a right float sits at the right side";
    EXPECT_EQ(below->LayoutY, 10);
    EXPECT_EQ(below->LeftEdgeAtLayOut, 110) << "still beside the float at 10";
    EXPECT_EQ(height, 40) << "the cell holds the float";

    // A second left float stands beside the first.
    TCell root(&doc);
    TBlock* a = AddBlock(&root, "div", {{"float", "left"}, {"width", "100px"}});
    AddProbe(*a->ContentCell, "a", 40);
    TBlock* b = AddBlock(&root, "div", {{"float", "left"}, {"width", "60px"}, {"padding-left", "4px"}});
    AddProbe(*b->ContentCell, "b", 40);
    int32_t maxWidth = 0, curs = 0;
    root.LayOut(&canvas, 0, 500, 0, maxWidth, curs);
    // ContentOffset includes the block's own padding: 100 for the first float and 4 for the
    // padding.
    EXPECT_EQ(b->ContentOffset, 104);

    // A right float inside a block stands against that block's right side, and so does the text beside it.
    TCell nestedRoot(&doc);
    TBlock* parent = AddBlock(&nestedRoot, "div", {{"padding-right", "50px"}});
    TBlock* inner = AddBlock(parent->ContentCell.get(), "div", {{"float", "right"}, {"width", "100px"}});
    AddProbe(*inner->ContentCell, "in float", 40);
    ProbeSection* text = AddProbe(*parent->ContentCell, "text", 10);
    nestedRoot.LayOut(&canvas, 0, 500, 0, maxWidth, curs);
    // The parent's content ends at 500 - 50 = 450, and the float's 100 pixels start at 350. The
    // text then stops at 350 too.
    EXPECT_EQ(inner->ContentOffset, 350);
    EXPECT_EQ(text->RightEdgeAtLayOut, 350);
}

// Content shorter than the given height is filled up to it, and longer content overrides it: 10
// becomes 50, while 30 against a height of 5 stays 30.
TEST_F(BlockTest, AGivenHeightIsAMinimum)
{
    TBlock* tall = AddBlock(&cell, "div", {{"height", "50px"}, {"padding", "3px"}});
    AddProbe(*tall->ContentCell, "short", 10);
    TBlock* full = AddBlock(&cell, "div", {{"height", "5px"}});
    AddProbe(*full->ContentCell, "long", 30);
    LayOut();
    EXPECT_EQ(tall->FlowHeight, 3 + 50 + 3);
    // InnerBottom is the end of the content area, ahead of the bottom padding: 3 + 50.
    EXPECT_EQ(tall->InnerBottom, 53);
    EXPECT_EQ(full->FlowHeight, 30);
}

// The offset moves the content and what is placed relative to it, while the flow goes on as if the
// block had not moved: the next section stands at 30, not at 45.
TEST_F(BlockTest, RelativeBlocksMoveTheirContentButKeepTheirPlaceInTheFlow)
{
    TBlock* rel = AddBlock(&cell, "div", {{"position", "relative"}, {"top", "15px"}, {"left", "20px"}});
    ProbeSection* inner = AddProbe(*rel->ContentCell, "inner", 30);
    ProbeSection* after = AddProbe(cell, "after", 10);
    LayOut();
    EXPECT_EQ(inner->LayoutY, 15);
    EXPECT_EQ(inner->GivenYRef, 15) << "the moved content top is the origin below";
    EXPECT_EQ(inner->GivenXRef, 1000) << "the cell's reference stays";
    EXPECT_EQ(rel->FlowHeight, 30);
    EXPECT_EQ(after->LayoutY, 30);
}

// An absolute block is placed from its offsets plus margin, border and padding, not from the y it
// was handed, and it adds nothing to the height of the flow.
TEST_F(BlockTest, AbsoluteBlocksLeaveTheFlowAndGiveTheirPaddingCornerToTheirContent)
{
    IndentManager m;
    m.SetEdges(0, 500);
    TCell root(&doc);
    TBlock* abs = AddBlock(&root, "div",
                           {{"position", "absolute"},
                            {"top", "40px"},
                            {"left", "30px"},
                            {"margin-top", "5px"},
                            {"margin-left", "6px"},
                            {"border-width", "2px"},
                            {"padding", "3px"}});
    ProbeSection* inner = AddProbe(*abs->ContentCell, "inner", 20);
    // The flow position 300 should leave no trace: the content top comes out at 50, and the
    // returned height is 0.
    EXPECT_EQ(LayOutAlone(*abs, m, 300), 0);
    EXPECT_EQ(abs->FlowHeight, 0);
    EXPECT_EQ(abs->DrawnHeight, 0);
    EXPECT_EQ(abs->PosY, 40 + 5 + 2 + 3);
    // The references handed to the content are the inner edge of the border, 38 and 47. The
    // padding of 3 is left out, so offsets deeper down count from the padding corner.
    EXPECT_EQ(inner->GivenXRef, 30 + 6 + 2);
    EXPECT_EQ(inner->GivenYRef, 40 + 5 + 2);

    // Without offsets it stays where the flow puts it, also inside another absolute block.
    TCell root2(&doc);
    TBlock* outer = AddBlock(&root2, "div", {{"position", "absolute"}, {"top", "100px"}, {"left", "50px"}});
    AddProbe(*outer->ContentCell, "before", 25);
    TBlock* nested = AddBlock(outer->ContentCell.get(), "div", {{"position", "absolute"}});
    ProbeSection* deep = AddProbe(*nested->ContentCell, "deep", 5);
    LayOutAlone(*outer, m, 0);
    // The outer content starts at 100 and the probe before the nested block takes 25, so the
    // nested block falls at 125.
    EXPECT_EQ(nested->PosY, 125);
    EXPECT_EQ(deep->LayoutY, 125);
    EXPECT_EQ(deep->GivenX, 50) << "at the outer content's left";
}

// A positioned block with a z-index gets ten times that index. Absolute and floating blocks
// without one get 1, just above ordinary flow at 0, and the factor of ten keeps z-index 1 above
// them. A z-index on a block that is neither relative nor absolute has no effect.
TEST_F(BlockTest, StackingKeysFollowPositionZIndexAndFloat)
{
    struct Case
    {
        std::vector<Decl> decls;
        int32_t key;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{{"position", "relative"}}, 0},
        {{{"position", "relative"}, {"z-index", "2"}}, 20},
        {{{"position", "absolute"}}, 1},
        {{{"position", "absolute"}, {"z-index", "-3"}}, -30},
        {{{"z-index", "5"}}, 0},
        {{{"float", "left"}}, 1},
        {{{"float", "right"}, {"position", "relative"}, {"z-index", "4"}}, 40},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TCell root(&doc);
        EXPECT_EQ(AddBlock(&root, "div", cases[i].decls)->StackKey, cases[i].key);
    }
}

// Expected order: i at -20, c and h at -10, a and d at 0, e and f at 1, b and g at 20. Sections
// with equal keys must keep their document order, so the ordering has to be stable.
TEST_F(BlockTest, ContentPaintsByStackingKeyAndInDocumentOrderWithinAKey)
{
    TBlock* b = AddBlock(&cell, "div", {});
    const std::vector<std::pair<std::string, int32_t>> sections = {{"a", 0}, {"b", 20}, {"c", -10}, {"d", 0},  {"e", 1},
                                                                   {"f", 1}, {"g", 20}, {"h", -10}, {"i", -20}};
    // The keys are changed before the first layout, which builds the paint list from them.
    for (const auto& [name, key] : sections)
        AddProbe(*b->ContentCell, name, 5, &log)->StackKey = key;
    LayOut();
    log.clear();
    Paint();
    EXPECT_EQ(log, "i c h a d e f b g");

    // Built once: a second layout does not build it again.
    b->PaintList.pop_back();
    LayOut();
    EXPECT_EQ(b->PaintList.size(), sections.size() - 1);
}

// Runs the same calls on a displayed block as well, which proves that the probe would have
// answered, so the -1, 0 and false results come from display: none.
TEST_F(BlockTest, DisplayNoneTakesNoRoomPaintsNothingAndAnswersNothing)
{
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "display none" : "displayed");
        TCell root(&doc);
        TBlock* b = AddBlock(&root, "div", {{"display", none ? "none" : "block"}, {"background-color", "#ff0000"}});
        std::string queries;
        ProbeSection* p = AddProbe(*b->ContentCell, "p", 20, &queries);
        // Distinct answers per query, so that a value handed on from the wrong probe method would
        // show up.
        p->Width = 80;
        p->Caret = 3;
        p->Found = 4;
        p->SourceIndex = 5;
        p->DocPos = 6;
        p->HasImage = p->HasCaretPoint = p->HasChar = true;
        p->Hits = HitLink;
        p->Positions = 10;
        IndentManager m;
        m.SetEdges(0, 500);
        // Starts at -1 so that the 0 expected for the undisplayed block must have been written by
        // the layout.
        int32_t maxWidth = -1, curs = 0;
        const int32_t height = b->LayOut(&canvas, 0, 0, 0, 0, 500, 0, m, maxWidth, curs);
        EXPECT_EQ(height, none ? 0 : 20);
        EXPECT_EQ(maxWidth, none ? 0 : 80);
        canvas.Calls().clear();
        EXPECT_EQ(b->Paint(&canvas, {0, 0, 800, 600}, m, 0, 0, 0), none ? 0 : 20);
        EXPECT_EQ(Filled(Red), !none);

        // From here on the string lists only the queries that reach the probe. Nine are expected
        // when displayed, as the two position maps count separately.
        queries.clear();
        int32_t cx, cy, ch, ix, iy, px, py;
        bool inText;
        TImageObj* image = nullptr;
        TUrlTarget* url = nullptr;
        TFormControlObj* control = nullptr;
        std::string title;
        char c = 0;
        TSectionBase* at = nullptr;
        // A selection inside the probe's 10 positions, so that copying has a reason to ask the
        // probe.
        doc.SelStart = 0;
        doc.SelEnd = 5;
        EXPECT_EQ(b->CaretAtPoint(&canvas, 1, 1, cx, cy, ch, inText), none ? -1 : 3);
        EXPECT_EQ(b->SearchText(0, "x", false), none ? -1 : 4);
        EXPECT_EQ(b->DocToSourcePos(0), none ? -1 : 5);
        EXPECT_EQ(b->SourceToDocPos(0, false), none ? -1 : 6);
        EXPECT_EQ(b->ImageAtPoint(1, 1, image, ix, iy), !none);
        EXPECT_EQ(b->CaretToPoint(&canvas, 1, px, py), !none);
        EXPECT_EQ(b->CharAt(1, c, at), !none);
        EXPECT_EQ(b->LinkAtPoint(&canvas, 1, 1, url, control, title), none ? 0u : unsigned{HitLink});
        b->CopySelectedText();
        EXPECT_EQ(queries, none ? "" : "p p p p p p p p p") << "caret, search, maps, image, caret point, char, "
                                                               "link, copy";
    }
}

// The border is drawn as one region with a hole and the background as a rectangle inside it. Both
// are compared in window coordinates, that is, document coordinates less the scroll offset.
TEST_F(BlockTest, TheBoxPaintsItsBackgroundBandAndBorderRingInWindowCoordinates)
{
    TBlock* b = AddBlock(&cell, "div",
                         {{"margin", "10px"},
                          {"border-width", "5px"},
                          {"padding", "7px"},
                          {"background-color", "#ff0000"},
                          {"border-color", "#0000ff"}});
    AddProbe(*b->ContentCell, "content", 100);
    LayOut(300);
    // Set after the layout, which works in document coordinates; only the painted rectangles move
    // up by 4.
    doc.YOff = 4;
    Paint({0, 0, 800, 600});
    // Border box: x 10 .. 300 - 10, y 10 .. 10 + 5 + 7 + 100 + 7 + 5, less the scroll offset.
    const plat::TRect border{10, 10 - 4, 290, 134 - 4};
    EXPECT_EQ(b->BorderRect, border);
    const auto rings = Calls(plat::TDrawKind::FillRegion);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].Rect, border);
    EXPECT_EQ(rings[0].Color, Blue);
    const auto fills = Calls(plat::TDrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    // The border box less 5 pixels on each side: 10 + 5 = 15 and 290 - 5 = 285 across, 15 to 129
    // down before scrolling.
    EXPECT_EQ(fills[0].Rect, (plat::TRect{15, 15 - 4, 285, 129 - 4})) << "the padding box";
    EXPECT_EQ(fills[0].Color, Red);

    // A clip rectangle inside the box: only its band (from two pixels above) is filled.
    canvas.Calls().clear();
    Paint({0, 50, 800, 70});
    const auto band = Calls(plat::TDrawKind::FillRect);
    ASSERT_FALSE(band.empty());
    // Only the vertical span is cut to the clip: 50 - 2 = 48 to 70, while the fill keeps its full
    // width from 15 to 285.
    EXPECT_EQ(band[0].Rect, (plat::TRect{15, 48, 285, 70}));

    // A clip rectangle that misses the box paints none of it.
    canvas.Calls().clear();
    // The box ends at 130 in the window, well above this clip, even with the two extra pixels.
    Paint({0, 200, 800, 300});
    EXPECT_TRUE(Calls(plat::TDrawKind::FillRect).empty());
    EXPECT_TRUE(Calls(plat::TDrawKind::FillRegion).empty());
}

// No border-color is declared, so the ring falls back to the colour of the block's text. The given
// height makes a box to draw without any content.
TEST_F(BlockTest, TheBorderTakesTheTextColourWithoutAColourOfItsOwn)
{
    AddBlock(&cell, "div", {{"border-width", "2px"}, {"height", "20px"}});
    LayOut();
    Paint();
    const auto rings = Calls(plat::TDrawKind::FillRegion);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].Color, TColor{0x000080});
}

// The painted box must follow the same offsets as the content, otherwise background and text would
// come apart.
TEST_F(BlockTest, PositionedBoxesPaintAtTheirOffsets)
{
    TBlock* rel = AddBlock(
        &cell, "div", {{"position", "relative"}, {"top", "15px"}, {"left", "20px"}, {"background-color", "#ff0000"}});
    ProbeSection* relContent = AddProbe(*rel->ContentCell, "r", 30, &log);
    LayOut(300);
    Paint();
    // The width stays 300 and the whole box moves by 20, so its right edge lies at 320, beyond the
    // cell.
    EXPECT_EQ(rel->BorderRect, (plat::TRect{20, 15, 320, 45}));
    EXPECT_EQ(relContent->PaintX, 20);

    TCell root(&doc);
    TBlock* abs = AddBlock(&root, "div",
                           {{"position", "absolute"},
                            {"top", "200px"},
                            {"left", "40px"},
                            {"width", "50px"},
                            {"background-color", "#00ff00"}});
    ProbeSection* absContent = AddProbe(*abs->ContentCell, "a", 10, &log);
    IndentManager m;
    // The flow y of 30 must not show in the painted box, which spans 200 to 210 from the top
    // offset and the probe's height.
    LayOutAlone(*abs, m, 30, 300);
    canvas.Calls().clear();
    abs->Paint(&canvas, {0, 0, 800, 600}, m, 0, 0, 0);
    EXPECT_EQ(abs->BorderRect, (plat::TRect{40, 200, 90, 210}));
    EXPECT_EQ(absContent->PaintX, 40);
    EXPECT_TRUE(Filled(Green));
}

// In contrast to display: none, the block still takes its 20 pixels. Neither its background nor
// its content is painted, and the empty log shows that the paint never reached the probe.
TEST_F(BlockTest, HiddenBlocksKeepTheirRoomButPaintNothing)
{
    TBlock* b = AddBlock(&cell, "div", {{"visibility", "hidden"}, {"background-color", "#ff0000"}});
    AddProbe(*b->ContentCell, "p", 20, &log);
    EXPECT_EQ(LayOut(), 20);
    log.clear();
    Paint();
    EXPECT_FALSE(Filled(Red));
    EXPECT_EQ(log, "");
}

// One block, one page. Painting may pull the document's PageBottom up to where the next page
// should begin; expectedPageBottom is its value afterwards, and painted tells whether the border
// ring was drawn on this page.
struct PrintCase
{
    const char* what;
    std::vector<Decl> decls;
    bool printing;
    int32_t blockY;  // where a spacer puts the block
    int32_t pageTop; // document Y of the page top; the page is 300 high
    int32_t pageBottom, expectedPageBottom;
    bool painted;
};

// A block pushed to the next page is not painted and moves the page bottom up to its own top. One
// that ends with a break is painted and moves the page bottom to its end. A block already at the
// page top must not ask for a break again, or it would be put off on page after page.
TEST_F(BlockTest, PrintingDecidesWhichPageABlockStartsOn)
{
    // Avoid inside with height 150: the two border pixels make 152, and 200 + 152 passes 300, so
    // the page ends at 200. With 400 the block would not fit on the next page either, so it is
    // painted here. With margin -60 it starts at 250 - 60 = 190, above the page top of 200, where
    // no break can be placed.
    const std::vector<PrintCase> cases = {
        {"break before, below the page top",
         {{"page-break-before", "always"}, {"margin-top", "6px"}},
         true,
         100,
         0,
         300,
         106,
         false},
        {"break before, at the page top", {{"page-break-before", "always"}}, true, 300, 300, 600, 600, true},
        {"break before on screen", {{"page-break-before", "always"}}, false, 100, 0, 300, 300, true},
        {"break before, absolute",
         {{"page-break-before", "always"}, {"position", "absolute"}, {"top", "100px"}},
         true,
         100,
         0,
         300,
         300,
         true},
        {"avoid inside, reaching past the page",
         {{"page-break-inside", "avoid"}, {"height", "150px"}},
         true,
         200,
         0,
         300,
         200,
         false},
        {"avoid inside, fitting on the page",
         {{"page-break-inside", "avoid"}, {"height", "50px"}},
         true,
         200,
         0,
         300,
         300,
         true},
        {"avoid inside, taller than a page",
         {{"page-break-inside", "avoid"}, {"height", "400px"}},
         true,
         200,
         0,
         300,
         300,
         true},
        {"avoid inside, its margin edge above the page top",
         {{"page-break-inside", "avoid"}, {"height", "150px"}, {"margin-top", "-60px"}},
         true,
         250,
         200,
         320,
         320,
         true},
        {"break after, ending on the page",
         {{"page-break-after", "always"}, {"height", "50px"}},
         true,
         100,
         0,
         300,
         152,
         true},
        {"break after, ending below the page",
         {{"page-break-after", "always"}, {"height", "250px"}},
         true,
         100,
         0,
         300,
         300,
         true},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        Doc printDoc;
        TCell root(&printDoc);
        root.OwnerTag = "body";
        AddProbe(root, "spacer", c.blockY);
        std::vector<Decl> decls = c.decls;
        // The border serves as the sign that the block was painted, and its two pixels count in
        // the height: break after at 100 with height 50 ends at 152.
        decls.push_back({"border-width", "1px"});
        AddBlock(&root, "div", decls);
        int32_t maxWidth = 0, curs = 0;
        root.LayOut(&canvas, 0, 400, 0, maxWidth, curs);
        // The printing state is set between layout and paint, since the page decisions are made
        // while painting.
        printDoc.Printing = c.printing;
        printDoc.YOff = c.pageTop;
        printDoc.PageBottom = c.pageBottom;
        canvas.Calls().clear();
        root.Paint(&canvas, {0, 0, 400, 300}, 400, 0, 0, 0, 0);
        EXPECT_EQ(printDoc.PageBottom, c.expectedPageBottom);
        EXPECT_EQ(!Calls(plat::TDrawKind::FillRegion).empty(), c.painted);
    }
}

// The layout is the same both times; only a printing document consults PrintTableBackground before
// it fills, and the flag covers plain blocks as well as tables.
TEST_F(BlockTest, BackgroundColoursArePrintedOnlyWhenAsked)
{
    for (const bool printBackgrounds : {false, true}) {
        Doc printDoc;
        TCell root(&printDoc);
        AddBlock(&root, "div", {{"height", "20px"}, {"background-color", "#ff0000"}});
        int32_t maxWidth = 0, curs = 0;
        root.LayOut(&canvas, 0, 400, 0, maxWidth, curs);
        printDoc.Printing = true;
        printDoc.PageBottom = 300;
        printDoc.PrintTableBackground = printBackgrounds;
        canvas.Calls().clear();
        root.Paint(&canvas, {0, 0, 400, 300}, 400, 0, 0, 0, 0);
        EXPECT_EQ(Filled(Red), printBackgrounds);
    }
}

// The block is built directly because AddBlock takes only a tag and declarations, with no way to
// pass a title.
TEST_F(BlockTest, TheTitleShowsOverTheBorderBoxUnlessTheContentHasOneOfItsOwn)
{
    TProperties p;
    p.ElementTag = "div";
    p.ElementTitle = "block title";
    zel_test::ApplyDecls(p, {{"margin", "10px"}});
    auto owned = std::make_unique<TBlock>(&doc, p, &cell, nullptr);
    TBlock* b = owned.get();
    cell.AddSection(std::move(owned));
    ProbeSection* content = AddProbe(*b->ContentCell, "content title", 50);
    LayOut(200);
    doc.YOff = 5;
    Paint();
    // Paint has to come first, as the border box compared here is the one it leaves in window
    // coordinates. The document span 10 .. 60 appears as 5 .. 55.
    ASSERT_EQ(b->BorderRect, (plat::TRect{10, 5, 190, 55}));

    struct Case
    {
        int32_t x, y;
        LinkHits contentHits;
        std::string title;
    };
    // y is a document Y: the border box spans 10 .. 60 there.
    const std::vector<Case> cases = {{20, 30, 0, "block title"},
                                     {20, 12, 0, "block title"},
                                     {5, 30, 0, ""},
                                     {20, 60, 0, ""},
                                     {20, 30, HitLink, "content title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        content->Hits = c.contentHits;
        TUrlTarget* url = nullptr;
        TFormControlObj* control = nullptr;
        std::string title;
        EXPECT_EQ(b->LinkAtPoint(&canvas, c.x, c.y, url, control, title), c.contentHits);
        EXPECT_EQ(title, c.title);
    }
}

// The constructor enters the block in the document's name list from its id attribute, before the
// block is part of any cell. The lookup finds "Top" as "top", so case does not matter.
TEST_F(BlockTest, AnIdNamesTheBlockUntilItLeavesTheDocument)
{
    TAttributeList attributes;
    attributes.Add(std::make_unique<TAttribute>(IdSy, 0, "Top"));
    TProperties p;
    p.ElementTag = "div";
    auto owned = std::make_unique<TBlock>(&doc, p, &cell, &attributes);
    TBlock* b = owned.get();
    const int index = doc.IDNameList->IndexOf("top");
    // An assertion rather than an expectation, because the next line uses the index to reach into
    // the list.
    ASSERT_GE(index, 0);
    EXPECT_EQ(doc.IDNameList->Objects(index), b);
    // The list refers to the block by address, so the entry has to go when the block leaves the
    // document.
    owned->UnlinkFromDocument();
    EXPECT_LT(doc.IDNameList->IndexOf("top"), 0);
}

// The block passes the call on to its content and adds no entry for itself, so the list of
// positions holds just the probe.
TEST_F(BlockTest, TheContentRegistersItsPositionsNotTheBlock)
{
    TBlock* b = AddBlock(&cell, "div", {});
    ProbeSection* inner = AddProbe(*b->ContentCell, "inner", 5);
    b->RegisterPosition();
    ASSERT_EQ(doc.PositionList->size(), 1u);
    EXPECT_EQ(doc.PositionList->front(), inner);
}

// Sides are added to whichever is larger, the given width or the narrowest content: 60 + 6 = 66,
// but content of 80 beats a width of 60. Auto margins count as 0. A percentage width is left
// aside, as there is no container width to take it from, so the last case is 10 + 4 and 90 + 4.
TEST_F(BlockTest, TheWidthRangeAddsTheSidesToContentOrGivenWidth)
{
    struct Case
    {
        std::vector<Decl> decls;
        int32_t contentMin, contentMax, min, max;
    };
    const std::vector<Case> cases = {
        {{{"padding", "5px"}, {"margin-left", "auto"}}, 40, 90, 50, 100},
        {{{"width", "60px"}, {"margin", "3px"}}, 40, 90, 66, 66},
        {{{"width", "60px"}}, 80, 90, 80, 80},
        {{{"border-width", "2px"}, {"width", "50%"}}, 10, 90, 14, 94},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TCell root(&doc);
        TBlock* b = AddBlock(&root, "div", cases[i].decls);
        ProbeSection* content = AddProbe(*b->ContentCell, "c", 5);
        content->Min = cases[i].contentMin;
        content->Max = cases[i].contentMax;
        int32_t min = 0, max = 0;
        b->WidthRange(&canvas, min, max);
        EXPECT_EQ(min, cases[i].min);
        EXPECT_EQ(max, cases[i].max);
    }
}

// The layout resolves the 10% margin to 30 of 300. WidthRange gets no container width, so if it
// wrote its own figures into the box values, the next paint would draw the border in the wrong
// place.
TEST_F(BlockTest, AskingTheWidthRangeLeavesTheLaidOutBoxAlone)
{
    TBlock* b = AddBlock(&cell, "div", {{"margin-left", "10%"}, {"height", "20px"}, {"border-width", "1px"}});
    LayOut(300);
    int32_t min = 0, max = 0;
    b->WidthRange(&canvas, min, max);
    Paint();
    EXPECT_EQ(b->BorderRect.Left, 30);
}

// The return value tells whether a margin was dropped. One given in pixels stays and yields false.
TEST_F(BlockTest, TheLastBlockGivesUpOnlyAnAutomaticBottomMargin)
{
    TBlock* automatic = AddBlock(&cell, "p", {{"margin-bottom", "para"}});
    EXPECT_TRUE(cell.DropLastBottomMargin());
    EXPECT_EQ(automatic->BoxValues[piMarginBottom], 0);
    // A layout that took the margin from its declaration again would bring the space back, so the
    // drop has to outlast it.
    LayOut();
    EXPECT_EQ(automatic->BoxValues[piMarginBottom], 0) << "not back at the next layout";

    TCell other(&doc);
    TBlock* given = AddBlock(&other, "p", {{"margin-bottom", "9px"}});
    EXPECT_FALSE(other.DropLastBottomMargin());
    EXPECT_EQ(given->BoxValues[piMarginBottom], 9);
}

// The copy is made for another document, whose settings decide what goes along. Box, float, break
// and content do, while the title, which serves the pointer on screen, does not.
TEST_F(BlockTest, APrintCopyTakesTheBoxAndContentButNotTheTitle)
{
    TProperties p;
    p.ElementTag = "div";
    p.ElementClass = "note";
    p.ElementTitle = "t";
    zel_test::ApplyDecls(p, {{"float", "right"},
                             {"border-width", "3px"},
                             {"background-image", "url(back.gif)"},
                             {"page-break-after", "always"}});
    auto owned = std::make_unique<TBlock>(&doc, p, &cell, nullptr);
    TBlock* source = owned.get();
    cell.AddSection(std::move(owned));
    AddProbe(*source->ContentCell, "c", 5);
    // Makes sure the source has an image, otherwise its absence from a copy would prove nothing.
    ASSERT_TRUE(source->BackgroundImage);

    for (const bool printBackgrounds : {false, true}) {
        Doc printDoc;
        // Has to be set before the clone is made, since the background image is kept or left out
        // at that moment.
        printDoc.PrintTableBackground = printBackgrounds;
        auto clone = source->CreateClone(&printDoc);
        auto* copy = dynamic_cast<TBlock*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Document, &printDoc);
        EXPECT_EQ(copy->FloatKind, 6);
        EXPECT_TRUE(copy->HasBorder);
        EXPECT_TRUE(copy->BreakAfter);
        EXPECT_EQ(copy->StackKey, 1);
        EXPECT_EQ(copy->TagClass, "div.note");
        // The declared value is copied too, not only the resolved pixels, so the copy can work out
        // its box for its own layout.
        EXPECT_EQ(copy->BoxVariants[piBorderTopWidth], StyleValue("3px"));
        EXPECT_EQ(copy->Title, "");
        // A paint list comes from a layout, and the copy has not had one yet. Entries taken from
        // the source would point at the source's sections.
        EXPECT_TRUE(copy->PaintList.empty());
        ASSERT_EQ(copy->ContentCell->Count(), 1);
        EXPECT_EQ(static_cast<ProbeSection*>((*copy->ContentCell)[0])->Name, "c'");
        EXPECT_EQ(copy->BackgroundImage != nullptr, printBackgrounds);
    }
}

} // namespace
