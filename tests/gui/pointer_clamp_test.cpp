/*
 * Checks that a clamp rectangle holds pointer positions inside it, both when asked directly and in
 * the mouse events a control receives, and that switching redraw off and on reaches child widgets.
 * The clamp outlives the call that sets it, so the tests hold it through ClampScope, which
 * releases it at the end of the block, even when an ASSERT leaves early.
 */
#include "control_recorder.h"

#include "platform/gui/cursors.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testing_support::RecordingControl;
using testing_support::ShownHost;

namespace {

struct ClampScope
{
    explicit ClampScope(const plat::TRect& r) { plat::ClampPointer(r); }
    ~ClampScope() { plat::ReleasePointerClamp(); }
};

} // namespace

TEST(PointerClamp, KeepsPointsInsideTheRectangle)
{
    struct Case
    {
        plat::TPoint in, out;
    };
    const ClampScope clamp({10, 20, 50, 60});
    // The right and bottom edges are exclusive, so 49 and 59 are the largest values allowed. Each
    // axis is clamped alone: (-500, 45) changes only in x.
    const std::vector<Case> cases = {
        {{30, 40}, {30, 40}}, {{0, 0}, {10, 20}},   {{50, 60}, {49, 59}},
        {{49, 59}, {49, 59}}, {{-500, 45}, {10, 45}}, {{35, 900}, {35, 59}},
    };
    for (const Case& c : cases) {
        const plat::TPoint p = plat::ClampedPointer(c.in);
        EXPECT_EQ(p.X, c.out.X) << c.in.X << "," << c.in.Y;
        EXPECT_EQ(p.Y, c.out.Y) << c.in.X << "," << c.in.Y;
    }
}

TEST(PointerClamp, MovesAndReleasesReportTheClampedPoint)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(10, 10, 200, 100);
    QWindow* window = c.Widget()->window()->windowHandle();
    const auto inWindow = [&](QPoint p) { return c.Widget()->mapTo(c.Widget()->window(), p); };

    const plat::TPoint origin = c.ClientToScreen({0, 0});
    {
        // The clamp takes screen coordinates. Client x may run from 40 to 60, as the edge 61 is
        // excluded, so the move to 150 reports 60 and the release at 5 reports 40.
        const ClampScope clamp({origin.X + 40, origin.Y, origin.X + 61, origin.Y + 100});
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(QPoint(50, 50)));
        QTest::mouseMove(window, inWindow(QPoint(150, 50)));
        EXPECT_EQ(c.log.back(), "move");
        EXPECT_EQ(c.points.back(), (plat::TPoint{60, 50}));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(QPoint(5, 50)));
        // log and points run in step, so the place of the entry in one finds its point in the
        // other.
        const auto up = std::find(c.log.begin(), c.log.end(), "up 0");
        ASSERT_NE(up, c.log.end());
        EXPECT_EQ(c.points[static_cast<size_t>(up - c.log.begin())], (plat::TPoint{40, 50}));
    }
    // Released: the pointer goes where it likes again.
    QTest::mouseMove(window, inWindow(QPoint(150, 52)));
    EXPECT_EQ(c.points.back(), (plat::TPoint{150, 52}));
}

TEST(Redraw, OffHoldsPaintingBackUntilOnAgain)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 50, 50);
    EXPECT_TRUE(host.control.RedrawOn());
    host.control.SetRedraw(false);
    EXPECT_FALSE(host.control.RedrawOn());
    // Qt switches updates off for child widgets along with their parent, so the child shows the
    // effect.
    EXPECT_FALSE(c.Widget()->updatesEnabled());
    host.control.SetRedraw(true);
    EXPECT_TRUE(host.control.RedrawOn());
    EXPECT_TRUE(c.Widget()->updatesEnabled());
}
