/*
 * Checks how IndentManager turns pushed sides and registered floats into the edges that text may
 * use at a given Y. The first test is a table: each case is a list of operations that Answer
 * replays on a fresh manager, followed by one question with one expected number. The other two
 * tests call the manager directly, to check record indexes and a full reset. Cell comes first in
 * all three, since the expected numbers count from its 400 pixels and its two records.
 */
#include "html/layout/floating_objects.h"
#include "html/layout/indent_manager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace html;

namespace {

using M = IndentManager;

// Only the addresses matter. Three separate objects have three different addresses, so they can
// stand for three owners although their values are equal.
const char cellTag = 0, outerTag = 0, innerTag = 0;
const void* const cell = &cellTag;
const void* const outer = &outerTag;
const void* const inner = &innerTag;

// A cell of the given width as its layout leaves the manager before its sections run.
void Cell(M& m, int32_t width)
{
    // Clears before pushing, so the cell's two records are at index 0 of their lists. The owner is
    // set before the pushes because a record carries the owner that is current when it is pushed.
    m.ResetLists();
    m.SetEdges(0, width);
    m.Width = width;
    m.CurrentOwner = cell;
    m.PushLeft(0, 0);
    m.PushRight(width, 0);
}

// What a case does to the manager, in order.
enum class Do {
    Reset,     // no records at all
    Limits,    // SetEdges(a, b), as a paint does
    Owner,     // a: 0 none, 1 the cell, 2 an outer block, 3 an inner block
    PushLeft,  // a: x, b: y
    PushRight, // a: x, b: y
    PopLeft,   // the last left record
    Float,     // a: y, b: width, c: height, then the align kind and the space on every side
    Block,     // a: y, b: x, c: height, then the float side
};
// The meaning of a, b and c depends on what. Fields a case leaves out stay 0, so {Do::Owner} would
// select no owner.
struct Op
{
    Do what;
    int32_t a = 0, b = 0, c = 0;
    html::AlignKind kind = 0;
    int32_t space = 0;
};

// What a case asks afterwards.
enum class Ask {
    LeftAt,
    RightAt,
    Lowest,
    ClearLeft,
    ClearRight,
    NextChange,
    FloatX, // of the last object registered
    Records // of both lists
};

// Replays ops on a cell 400 wide and returns the one number asked for. Only LeftAt, RightAt and
// NextChange use y; the other questions ignore it.
int32_t Answer(const std::vector<Op>& ops, Ask ask, int32_t y)
{
    M m;
    Cell(m, 400);
    // One object serves all Float operations of a case and is refilled each time, so FloatX tells
    // about the last one only. An earlier float must still count: after one of 3 + 40 + 3 = 46
    // pixels, the next with space 4 gets FloatX 46 + 4 = 50 and moves the edge to 50 + 25 + 4 =
    // 79.
    TFloatingObj last;
    const void* owners[] = {nullptr, cell, outer, inner};
    for (const Op& op : ops)
        switch (op.what) {
        // Removes the cell's own two records and its owner as well, so the edge questions fall
        // back to the limits.
        case Do::Reset:
            m.ResetLists();
            break;
        // Moves the limits under records that already exist. A side pushed at 20 while the left
        // limit was 0 is expected at 100 + 20 = 120 once the limit is 100.
        case Do::Limits:
            m.SetEdges(op.a, op.b);
            break;
        // Decides which side records count. With 60 pushed by the outer block and 10 by the inner
        // one, the inner owner gets 10, although 60 is further in.
        case Do::Owner:
            m.CurrentOwner = owners[op.a];
            break;
        case Do::PushLeft:
            m.PushLeft(op.a, op.b);
            break;
        case Do::PushRight:
            m.PushRight(op.a, op.b);
            break;
        case Do::PopLeft:
            // Takes the newest record, so the case must have pushed one that it can spare. With
            // the cell's 0, the outer 60 and the inner 10, index 2 goes and the outer 60 can count
            // again.
            m.PopLeft(m.LeftEdges->Count() - 1);
            break;
        case Do::Float:
            last.AlignKind = op.kind;
            last.BoxWidth = op.b;
            last.BoxHeight = op.c;
            // The space widens the float on both sides and in height. A right float of 40 with
            // space 3 gets FloatX 400 - 3 - 40 = 357 and leaves the edge at 354; at Y 100 with
            // height 30 its bottom is 100 + 3 + 30 + 3 = 136.
            last.LeftSpace = last.RightSpace = last.TopSpace = last.BottomSpace = op.space;
            // Cleared first, so a FloatX of 3 or 357 can only come from the call below.
            last.FloatX = -1;
            m.AddFloatingObject(op.a, &last);
            break;
        case Do::Block:
            // For a right block, b counts inwards from the edge already there: 100 beside a float
            // of 40 gives 400 - 40 - 100 = 260.
            m.AddFloatingBlock(op.a, op.b, op.c, op.kind);
            break;
        }
    // ClearLevels has to write both values. Without floats the cases expect 0, which a variable
    // left at -1 would fail.
    int32_t left = -1, right = -1;
    switch (ask) {
    case Ask::LeftAt:
        return m.LeftEdgeAt(y);
    case Ask::RightAt:
        return m.RightEdgeAt(y);
    case Ask::Lowest:
        return m.LowestBottom();
    // Side records pushed by blocks have no bottom yet and do not count, so a cell without floats
    // answers 0.
    case Ask::ClearLeft:
        // The sides are independent, and each gets its lowest bottom plus 1. Left blocks ending at
        // 70 and 30 give 71, whatever the right side holds.
        m.ClearLevels(left, right);
        return left;
    case Ask::ClearRight:
        m.ClearLevels(left, right);
        return right;
    case Ask::NextChange:
        // Looks for the nearest float bottom strictly below y on either side. From 10, bottoms at
        // 90, 40 and 60 give 40; from 25, a bottom at 25 does not count and y itself comes back.
        return m.NextEdgeChange(y);
    case Ask::FloatX:
        return last.FloatX;
    case Ask::Records:
        // Starts at 2, one record on each side from Cell, so 2 means that nothing was registered.
        return m.LeftEdges->Count() + m.RightEdges->Count();
    }
    return -1;
}

// The align kinds the cases pass for left and right floats. The inline case passes 4, which must
// add no record.
constexpr html::AlignKind L = 5, R = 6;

} // namespace

TEST(FloatEdges, AnswerEdgesLevelsAndChangesAsTheRecordsSay)
{
    struct Case
    {
        const char* what;
        Ask ask;
        int32_t y;
        int32_t expected;
        std::vector<Op> ops; // after a 400 pixels wide cell's own sides
    };
    const std::vector<Case> cases = {
        {"no records: the left limit", Ask::LeftAt, -5000, 30, {{Do::Reset}, {Do::Limits, 30, 530}}},
        {"no records: the right limit", Ask::RightAt, 123456, 530, {{Do::Reset}, {Do::Limits, 30, 530}}},
        {"a limit moves with the paint X",
         Ask::LeftAt,
         10,
         120,
         {{Do::PushLeft, 20, 0}, {Do::Limits, 100, 500}, {Do::Owner, 1}}},
        {"a float applies at its top", Ask::LeftAt, 10, 50, {{Do::Float, 10, 50, 30, L, 0}}},
        {"a float applies one above its bottom", Ask::LeftAt, 39, 50, {{Do::Float, 10, 50, 30, L, 0}}},
        {"a float is gone at Y = EdgeBottom", Ask::LeftAt, 40, 0, {{Do::Float, 10, 50, 30, L, 0}}},
        {"a float does not apply above its top", Ask::RightAt, 9, 400, {{Do::Float, 10, 50, 30, R, 0}}},
        {"an outer side is ignored under an inner owner",
         Ask::LeftAt,
         5,
         10,
         {{Do::Owner, 2}, {Do::PushLeft, 60, 0}, {Do::Owner, 3}, {Do::PushLeft, 10, 0}}},
        {"an outer side counts again as owner",
         Ask::LeftAt,
         5,
         60,
         {{Do::Owner, 2}, {Do::PushLeft, 60, 0}, {Do::Owner, 3}, {Do::PushLeft, 10, 0}, {Do::PopLeft}, {Do::Owner, 2}}},
        {"floats count whoever owns",
         Ask::RightAt,
         5,
         316,
         {{Do::Float, 0, 80, 20, R, 2}, {Do::Owner, 3}, {Do::PushRight, 350, 0}}},
        {"an owner without sides of its own gets the limit", Ask::RightAt, 5, 400, {{Do::Owner, 3}}},
        {"a left float's FloatX is its space", Ask::FloatX, 0, 3, {{Do::Float, 0, 40, 30, L, 3}}},
        {"a second left float's FloatX",
         Ask::FloatX,
         0,
         50,
         {{Do::Float, 0, 40, 30, L, 3}, {Do::Float, 0, 25, 10, L, 4}}},
        {"two left floats side by side",
         Ask::LeftAt,
         5,
         79,
         {{Do::Float, 0, 40, 30, L, 3}, {Do::Float, 0, 25, 10, L, 4}}},
        {"a right float's FloatX", Ask::FloatX, 0, 357, {{Do::Float, 0, 40, 30, R, 3}}},
        {"a right float's edge", Ask::RightAt, 0, 354, {{Do::Float, 0, 40, 30, R, 3}}},
        {"a float's bottom takes both vertical spaces", Ask::Lowest, 0, 136, {{Do::Float, 100, 40, 30, R, 3}}},
        {"an inline object registers nothing", Ask::Records, 0, 2, {{Do::Float, 0, 40, 30, 4, 0}}},
        {"a left floating block", Ask::LeftAt, 69, 120, {{Do::Block, 20, 120, 50, L}}},
        {"right block beside a right float",
         Ask::RightAt,
         10,
         260,
         {{Do::Float, 0, 40, 30, R, 0}, {Do::Block, 0, 100, 50, R}}},
        {"ClearLevels without floats: left", Ask::ClearLeft, 0, 0, {}},
        {"ClearLevels without floats: right", Ask::ClearRight, 0, 0, {}},
        {"ClearLevels: lowest left bottom + 1",
         Ask::ClearLeft,
         0,
         71,
         {{Do::Block, 0, 50, 70, L}, {Do::Block, 10, 50, 20, L}, {Do::Block, 0, 50, 300, R}}},
        {"ClearLevels: right on its own",
         Ask::ClearRight,
         0,
         301,
         {{Do::Block, 0, 50, 70, L}, {Do::Block, 0, 50, 300, R}}},
        {"LowestBottom without floats ignores the limit records", Ask::Lowest, 0, 0, {}},
        {"LowestBottom of both sides", Ask::Lowest, 0, 100, {{Do::Block, 0, 50, 70, L}, {Do::Block, 40, 50, 60, R}}},
        {"NextEdgeChange without floats gives Y", Ask::NextChange, 25, 25, {}},
        {"NextEdgeChange: a bottom equal to Y does not count", Ask::NextChange, 25, 25, {{Do::Block, 0, 50, 25, L}}},
        {"NextEdgeChange: the nearer side",
         Ask::NextChange,
         10,
         40,
         {{Do::Block, 0, 50, 90, L}, {Do::Block, 0, 50, 40, L}, {Do::Block, 0, 50, 60, R}}},
        {"NextEdgeChange: the right side only", Ask::NextChange, 10, 60, {{Do::Block, 0, 50, 60, R}}},
        {"NextEdgeChange: a tie of both sides",
         Ask::NextChange,
         10,
         60,
         {{Do::Block, 0, 50, 60, L}, {Do::Block, 5, 50, 55, R}}},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the case's text in the message tells
    // which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.ops, c.ask, c.y), c.expected) << c.what;
}

// A caller keeps the index it got from a push and pops with it later. This holds only if nested
// sides are popped innermost first, so that the outer index still names the same record.
TEST(FloatEdges, PushReturnsTheIndexThatPopsThatRecord)
{
    M m;
    Cell(m, 400);
    m.CurrentOwner = outer;
    // The cell's record is at index 0, so l1 and r1 are 1 and the inner pair below gets 2.
    const int l1 = m.PushLeft(10, 0), r1 = m.PushRight(390, 0);
    m.CurrentOwner = inner;
    const int l2 = m.PushLeft(20, 0), r2 = m.PushRight(380, 0);
    EXPECT_EQ(l2, l1 + 1);
    EXPECT_EQ(r2, r1 + 1);
    EXPECT_EQ(m.LeftEdges->Items(l2)->Owner, inner);
    EXPECT_EQ(m.LeftEdges->Items(l2)->EdgeBottom, IndentManagerBasic::OpenBottom);
    m.PopLeft(l2);
    m.PopRight(r2);
    // The owner has to be set back by hand after the pops. Left at inner, which has no records any
    // more, the edges would be the limits 0 and 400 instead of 10 and 390.
    m.CurrentOwner = outer;
    EXPECT_EQ(m.LeftEdgeAt(0), 10);
    EXPECT_EQ(m.RightEdgeAt(0), 390);
    m.PopLeft(l1);
    m.PopRight(r1);
    EXPECT_EQ(m.LeftEdges->Count(), 1); // the cell's own record is left
    // One record remains, so index 5 is out of range and must throw.
    EXPECT_THROW(m.PopLeft(5), plat::EListError);
}

TEST(FloatEdges, ResetFreesEveryRecordAndForgetsTheOwner)
{
    M m;
    Cell(m, 400);
    // Adds a record with a real bottom at 60, so that the final LowestBottom of 0 shows it is
    // gone.
    m.AddFloatingBlock(0, 50, 60, 5);
    m.ResetLists();
    EXPECT_EQ(m.LeftEdges->Count(), 0);
    EXPECT_EQ(m.RightEdges->Count(), 0);
    EXPECT_EQ(m.CurrentOwner, nullptr);
    EXPECT_EQ(m.LowestBottom(), 0);
}
