#include "frames_on_host.h"

#include "html/frames/splitter_line.h"
#include "html/frames/view_frame.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using html::TFrameSet;
using html::TViewFrame;

namespace {

// The frames of the set on show, in document order.
std::vector<TViewFrame*> FramesOf(FramesOnHost& t)
{
    return t.fv->CurFrameSet()->Frames;
}

struct Bounds
{
    int left, width;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

std::vector<Bounds> ColumnBounds(FramesOnHost& t)
{
    std::vector<Bounds> out;
    for (TViewFrame* frame : FramesOf(t))
        out.push_back({frame->Left(), frame->Width()});
    return out;
}

// A pointer move over the frame, in its own coordinates. Qt drops a move to where the pointer is already, so it
// comes from a few pixels below.
plat::TCursor CursorAfterMove(TViewFrame& frame, int x, int y)
{
    QTest::mouseMove(frame.Widget(), QPoint(x, y + 7));
    QTest::mouseMove(frame.Widget(), QPoint(x, y));
    return frame.Cursor();
}

// Two columns whose frames have 6-pixel bevels, so the pointer reaches 4 pixels beside the line on the frames
// themselves rather than on their viewers.
void LoadColumns(FramesOnHost& t, const std::string& cols, const std::string& secondFrame = "")
{
    t.docs["set.htm"] = "<frameset border=6 cols=\"" + cols + "\"><frame src=\"a.htm\"><frame src=\"b.htm\" " +
                        secondFrame + "></frameset>";
    t.docs["a.htm"] = "<p>Left";
    t.docs["b.htm"] = "<p>Right";
    t.fv->LoadRequested("set.htm");
    QCoreApplication::processEvents();
}

} // namespace

TEST(Splitter, SplitCursorWithinFourPixelsOfAMovableLine)
{
    FramesOnHost t;
    LoadColumns(t, "*,*");
    ASSERT_EQ(FramesOf(t).size(), 2u);
    TViewFrame& left = *FramesOf(t)[0];
    TViewFrame& right = *FramesOf(t)[1];
    ASSERT_EQ(right.Left(), 150);

    struct Case
    {
        TViewFrame* frame;
        int x; // in the frame
        bool split;
    };
    const std::vector<Case> cases = {
        {&left, 146, true},  // 4 before the line
        {&left, 149, true},  // 1 before
        {&left, 145, false}, // 5 before
        {&right, 0, true},   // on the line
        {&right, 4, true},   // 4 after
        {&right, 5, false},  // 5 after
    };
    for (const Case& c : cases) {
        const plat::TCursor cursor = CursorAfterMove(*c.frame, c.x, 100);
        EXPECT_EQ(cursor == plat::crHSplit, c.split) << c.frame->Left() + c.x;
        if (!c.split) {
            EXPECT_EQ(cursor, t.fv->Cursor()) << c.frame->Left() + c.x;
        }
    }
}

TEST(Splitter, DragMovesTheLineAndAResizeRestoresTheCodedSizes)
{
    FramesOnHost t;
    LoadColumns(t, "100,*");
    ASSERT_EQ(ColumnBounds(t), (std::vector<Bounds>{{0, 100}, {100, 200}}));
    TViewFrame& left = *FramesOf(t)[0];
    TFrameSet& set = *t.fv->CurFrameSet();

    // Pick the line up on the left frame's bevel and drop it in the middle.
    ASSERT_EQ(CursorAfterMove(left, 98, 100), plat::crHSplit);
    QTest::mousePress(left.Widget(), Qt::LeftButton, {}, QPoint(98, 100));
    EXPECT_EQ(set.DraggingSet, &set);
    QTest::mouseMove(left.Widget(), QPoint(150, 100));
    // The drag line follows the pointer, two pixels wide, over the whole height.
    EXPECT_TRUE(set.DragLine().Visible());
    EXPECT_EQ(set.DragLine().BoundsRect(), (plat::TRect{149, 0, 151, 200}));
    QTest::mouseRelease(left.Widget(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(set.DraggingSet, nullptr);
    EXPECT_FALSE(set.DragLine().Visible());
    EXPECT_EQ(ColumnBounds(t), (std::vector<Bounds>{{0, 150}, {150, 150}}));

    // A new size shares the width out by the codes again.
    t.host.control.SetBounds(0, 0, 400, 200);
    t.fv->SetBounds(0, 0, 400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(ColumnBounds(t), (std::vector<Bounds>{{0, 100}, {100, 300}}));
}

TEST(Splitter, DraggedLineStaysBetweenItsNeighbours)
{
    FramesOnHost t;
    LoadColumns(t, "*,*");
    TViewFrame& left = *FramesOf(t)[0];
    ASSERT_EQ(CursorAfterMove(left, 148, 100), plat::crHSplit);
    QTest::mousePress(left.Widget(), Qt::LeftButton, {}, QPoint(148, 100));
    QTest::mouseMove(left.Widget(), QPoint(700, 100));
    QTest::mouseRelease(left.Widget(), Qt::LeftButton, {}, QPoint(700, 100));
    // The right frame keeps its last pixel; no size goes negative.
    EXPECT_EQ(ColumnBounds(t), (std::vector<Bounds>{{0, 299}, {299, 1}}));
}

TEST(Splitter, NoCursorAndNoDragBesideANoResizeFrame)
{
    FramesOnHost t;
    LoadColumns(t, "*,*", "noresize");
    TViewFrame& left = *FramesOf(t)[0];
    TViewFrame& right = *FramesOf(t)[1];
    EXPECT_EQ(CursorAfterMove(left, 148, 100), t.fv->Cursor());
    QTest::mousePress(left.Widget(), Qt::LeftButton, {}, QPoint(148, 100));
    EXPECT_EQ(t.fv->CurFrameSet()->DraggingSet, nullptr);
    QTest::mouseMove(left.Widget(), QPoint(60, 100));
    QTest::mouseRelease(left.Widget(), Qt::LeftButton, {}, QPoint(60, 100));
    EXPECT_EQ(ColumnBounds(t), (std::vector<Bounds>{{0, 150}, {150, 150}}));
    // The NORESIZE frame itself does no tracking.
    right.SetCursor(plat::crDefault);
    EXPECT_EQ(CursorAfterMove(right, 1, 100), plat::crDefault);
}

TEST(Splitter, NearANestedSetsEdgeTheEnclosingLineIsTracked)
{
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset border=6 cols=\"*,*\"><frame src=\"a.htm\"><frameset rows=\"*,*\">"
                        "<frame src=\"b.htm\"><frame src=\"c.htm\"></frameset></frameset>";
    t.docs["a.htm"] = t.docs["b.htm"] = t.docs["c.htm"] = "<p>Text";
    t.fv->LoadRequested("set.htm");
    QCoreApplication::processEvents();
    ASSERT_EQ(FramesOf(t).size(), 3u);
    TViewFrame& upper = *FramesOf(t)[1];
    ASSERT_EQ(upper.ParentSet->Left(), 150);
    // Two pixels inside the nested set's left edge: the outer set's vertical line.
    EXPECT_EQ(CursorAfterMove(upper, 2, 50), plat::crHSplit);
    // On the nested set's own line between its rows.
    EXPECT_EQ(CursorAfterMove(upper, 60, upper.Height() - 2), plat::crVSplit);
}

TEST(Splitter, LinesInsideTheSetsOwnBevelAreTrackedAndDroppedWhereTheyAreDrawn)
{
    // BORDER=0: no frame bevels, a 2-pixel bevel on the set; the pointer meets the line on that bevel.
    FramesOnHost t;
    t.docs["set.htm"] = "<frameset border=0 cols=\"*,*\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset>";
    t.docs["a.htm"] = t.docs["b.htm"] = "<p>Text";
    t.fv->LoadRequested("set.htm");
    QCoreApplication::processEvents();
    TFrameSet& set = *t.fv->CurFrameSet();
    ASSERT_EQ(ColumnBounds(t), (std::vector<Bounds>{{2, 148}, {150, 148}}));
    QWidget* w = set.Widget();

    QTest::mouseMove(w, QPoint(140, 1));
    QTest::mouseMove(w, QPoint(150, 1));
    EXPECT_EQ(set.Cursor(), plat::crHSplit);
    QTest::mouseMove(w, QPoint(155, 1));
    EXPECT_EQ(set.Cursor(), t.fv->Cursor());

    QTest::mouseMove(w, QPoint(151, 1));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(151, 1));
    QTest::mouseMove(w, QPoint(102, 1));
    EXPECT_EQ(set.DragLine().BoundsRect(), (plat::TRect{101, 0, 103, 200}));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(102, 1));
    EXPECT_EQ(ColumnBounds(t), (std::vector<Bounds>{{2, 100}, {102, 196}}));
}
