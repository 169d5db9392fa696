#include "html/layout/floating_objects.h"
#include "html/layout/indent_manager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace html;

namespace {

using M = IndentManager;

// A cell of the given width as its layout leaves the manager before its sections run.
void Cell(M& m, int32_t width, const void* owner)
{
    m.ResetLists();
    m.SetEdges(0, width);
    m.Width = width;
    m.CurrentOwner = owner;
    m.PushLeft(0, 0);
    m.PushRight(width, 0);
}

struct Float
{
    explicit Float(html::AlignKind kind, int32_t w, int32_t h, int32_t space = 0)
    {
        obj.AlignKind = kind;
        obj.BoxWidth = w;
        obj.BoxHeight = h;
        obj.LeftSpace = obj.RightSpace = space;
        obj.TopSpace = obj.BottomSpace = space;
    }
    TFloatingObj obj;
};

const int cellTag = 0, outerBlock = 0, innerBlock = 0;
const void* const cell = &cellTag;
const void* const outer = &outerBlock;
const void* const inner = &innerBlock;

} // namespace

TEST(FloatEdges, AnswerEdgesLevelsAndChangesAsTheRecordsSay)
{
    struct Case
    {
        const char* what;
        std::function<int32_t(M&)> run; // builds the records and asks one question
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"no records: left limit",
         [](M& m) {
             m.SetEdges(30, 530);
             return m.LeftEdgeAt(-5000);
         },
         30},
        {"no records: right limit",
         [](M& m) {
             m.SetEdges(30, 530);
             return m.RightEdgeAt(123456);
         },
         530},
        {"limit record moves with the left limit at paint",
         [](M& m) {
             Cell(m, 400, cell);
             m.PushLeft(20, 0);
             m.SetEdges(100, 500);
             m.CurrentOwner = cell;
             return m.LeftEdgeAt(10);
         },
         120},
        {"float applies at its top",
         [](M& m) {
             Cell(m, 400, cell);
             Float f(5, 50, 30);
             m.AddFloatingObject(10, &f.obj);
             return m.LeftEdgeAt(10);
         },
         50},
        {"float applies one above its bottom",
         [](M& m) {
             Cell(m, 400, cell);
             Float f(5, 50, 30);
             m.AddFloatingObject(10, &f.obj);
             return m.LeftEdgeAt(39);
         },
         50},
        {"float is gone at Y = EdgeBottom",
         [](M& m) {
             Cell(m, 400, cell);
             Float f(5, 50, 30);
             m.AddFloatingObject(10, &f.obj);
             return m.LeftEdgeAt(40);
         },
         0},
        {"float does not apply above its top",
         [](M& m) {
             Cell(m, 400, cell);
             Float f(6, 50, 30);
             m.AddFloatingObject(10, &f.obj);
             return m.RightEdgeAt(9);
         },
         400},
        {"outer block's limit ignored while the inner block owns",
         [](M& m) {
             Cell(m, 400, cell);
             m.CurrentOwner = outer;
             m.PushLeft(60, 0);
             m.CurrentOwner = inner;
             m.PushLeft(10, 0);
             return m.LeftEdgeAt(5);
         },
         10},
        {"outer block's limit counts again once it owns",
         [](M& m) {
             Cell(m, 400, cell);
             m.CurrentOwner = outer;
             m.PushLeft(60, 0);
             m.CurrentOwner = inner;
             const int i = m.PushLeft(10, 0);
             m.PopLeft(i);
             m.CurrentOwner = outer;
             return m.LeftEdgeAt(5);
         },
         60},
        {"floats count whoever owns",
         [](M& m) {
             Cell(m, 400, cell);
             Float f(6, 80, 20, 2);
             m.AddFloatingObject(0, &f.obj);
             m.CurrentOwner = inner;
             m.PushRight(350, 0);
             return m.RightEdgeAt(5);
         },
         316},
        {"without an own record an owner gets the cell's width",
         [](M& m) {
             Cell(m, 400, cell);
             m.CurrentOwner = inner;
             return m.RightEdgeAt(5);
         },
         400},
        {"second left float stands beside the first: its FloatX",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(5, 40, 30, 3), b(5, 25, 10, 4);
             m.AddFloatingObject(0, &a.obj);
             m.AddFloatingObject(0, &b.obj);
             return b.obj.FloatX;
         },
         50},
        {"second left float stands beside the first: the edge",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(5, 40, 30, 3), b(5, 25, 10, 4);
             m.AddFloatingObject(0, &a.obj);
             m.AddFloatingObject(0, &b.obj);
             return m.LeftEdgeAt(5);
         },
         79},
        {"first left float's FloatX is its left space",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(5, 40, 30, 3);
             m.AddFloatingObject(0, &a.obj);
             return a.obj.FloatX;
         },
         3},
        {"right float's FloatX",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(6, 40, 30, 3);
             m.AddFloatingObject(0, &a.obj);
             return a.obj.FloatX;
         },
         357},
        {"right float's edge",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(6, 40, 30, 3);
             m.AddFloatingObject(0, &a.obj);
             return m.RightEdgeAt(0);
         },
         354},
        {"right float's bottom takes both vertical spaces",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(6, 40, 30, 3);
             m.AddFloatingObject(100, &a.obj);
             return m.LowestBottom();
         },
         136},
        {"an inline object registers nothing",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(4, 40, 30);
             m.AddFloatingObject(0, &a.obj);
             m.AddFloatingObject(0, nullptr);
             return m.LeftEdges->Count() + m.RightEdges->Count();
         },
         2},
        {"left floating block",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(20, 120, 50, 5);
             return m.LeftEdgeAt(69);
         },
         120},
        {"right floating block beside a right float",
         [](M& m) {
             Cell(m, 400, cell);
             Float a(6, 40, 30);
             m.AddFloatingObject(0, &a.obj);
             m.AddFloatingBlock(0, 100, 50, 6);
             return m.RightEdgeAt(10);
         },
         260},
        {"ClearLevels without floats: left",
         [](M& m) {
             Cell(m, 400, cell);
             int32_t l = -1, r = -1;
             m.ClearLevels(l, r);
             return l;
         },
         0},
        {"ClearLevels without floats: right",
         [](M& m) {
             Cell(m, 400, cell);
             int32_t l = -1, r = -1;
             m.ClearLevels(l, r);
             return r;
         },
         0},
        {"ClearLevels: left is its lowest float bottom plus one",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 70, 5);
             m.AddFloatingBlock(10, 50, 20, 5);
             m.AddFloatingBlock(0, 50, 300, 6);
             int32_t l = 0, r = 0;
             m.ClearLevels(l, r);
             return l;
         },
         71},
        {"ClearLevels: right side on its own",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 70, 5);
             m.AddFloatingBlock(0, 50, 300, 6);
             int32_t l = 0, r = 0;
             m.ClearLevels(l, r);
             return r;
         },
         301},
        {"LowestBottom without floats ignores limit records",
         [](M& m) {
             Cell(m, 400, cell);
             return m.LowestBottom();
         },
         0},
        {"LowestBottom of both sides",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 70, 5);
             m.AddFloatingBlock(40, 50, 60, 6);
             return m.LowestBottom();
         },
         100},
        {"NextEdgeChange without floats gives Y",
         [](M& m) {
             Cell(m, 400, cell);
             return m.NextEdgeChange(25);
         },
         25},
        {"NextEdgeChange: a bottom equal to Y does not count",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 25, 5);
             return m.NextEdgeChange(25);
         },
         25},
        {"NextEdgeChange: the nearer of both sides",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 90, 5);
             m.AddFloatingBlock(0, 50, 40, 5);
             m.AddFloatingBlock(0, 50, 60, 6);
             return m.NextEdgeChange(10);
         },
         40},
        {"NextEdgeChange: right only",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 60, 6);
             return m.NextEdgeChange(10);
         },
         60},
        {"NextEdgeChange: tie of both sides",
         [](M& m) {
             Cell(m, 400, cell);
             m.AddFloatingBlock(0, 50, 60, 5);
             m.AddFloatingBlock(5, 50, 55, 6);
             return m.NextEdgeChange(10);
         },
         60},
    };
    for (const Case& c : cases) {
        M m;
        EXPECT_EQ(c.run(m), c.expected) << c.what;
    }
}

TEST(FloatEdges, PushReturnsTheIndexThatPopsThatRecord)
{
    M m;
    Cell(m, 400, cell);
    m.CurrentOwner = outer;
    const int l1 = m.PushLeft(10, 0), r1 = m.PushRight(390, 0);
    m.CurrentOwner = inner;
    const int l2 = m.PushLeft(20, 0), r2 = m.PushRight(380, 0);
    EXPECT_EQ(l2, l1 + 1);
    EXPECT_EQ(r2, r1 + 1);
    EXPECT_EQ(m.LeftEdges->Items(l2)->Owner, inner);
    EXPECT_EQ(m.LeftEdges->Items(l2)->EdgeBottom, IndentManagerBasic::OpenBottom);
    m.PopLeft(l2);
    m.PopRight(r2);
    m.CurrentOwner = outer;
    EXPECT_EQ(m.LeftEdgeAt(0), 10);
    EXPECT_EQ(m.RightEdgeAt(0), 390);
    m.PopLeft(l1);
    m.PopRight(r1);
    EXPECT_EQ(m.LeftEdges->Count(), 1); // the cell's own record is left
    EXPECT_THROW(m.PopLeft(5), plat::EListError);
}

TEST(FloatEdges, ResetFreesEveryRecordAndForgetsTheOwner)
{
    M m;
    Cell(m, 400, cell);
    m.AddFloatingBlock(0, 50, 60, 5);
    m.ResetLists();
    EXPECT_EQ(m.LeftEdges->Count(), 0);
    EXPECT_EQ(m.RightEdges->Count(), 0);
    EXPECT_EQ(m.CurrentOwner, nullptr);
    EXPECT_EQ(m.LowestBottom(), 0);
}
