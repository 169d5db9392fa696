// Wheel turns go to the control under the pointer and up its parents until one takes them; the control under a
// screen point is found for the pointer's position.
#include "control_recorder.h"

#include "platform/gui/controls.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ShownHost;

namespace {

class WheelControl : public plat::TWinControl
{
public:
    // The log is shared by reference, so the entries of several controls stand in the order of
    // their calls.
    WheelControl(std::vector<std::string>& log, std::string name, bool takes)
        : log_(log), name_(std::move(name)), takes_(takes)
    {
    }

protected:
    bool MouseWheel(plat::TShiftState shift, int delta, int x, int y) override
    {
        // Written before the answer is given, so a control that refuses the wheel shows up as
        // well.
        log_.push_back(name_ + " " + std::to_string(delta) + " " + std::to_string(x) + "," + std::to_string(y) +
                       ((shift & plat::ssCtrl) ? " ctrl" : ""));
        return takes_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool takes_;
};

void Turn(QWidget* w, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event carries the local and the global position of the same point, and the turn as a
    // vertical angle delta with no pixel delta.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(WinControl, WheelGoesUpTheParentsUntilOneTakesIt)
{
    struct Case
    {
        bool innerTakes, outerTakes;
        std::vector<std::string> log;
    };
    // The point is given in each receiver's own coordinates: (5, 6) in inner, which sits at (20,
    // 30), becomes (25, 36) in outer. Delta and Ctrl go up unchanged. If both refuse, each has
    // still been asked just once.
    const std::vector<Case> cases = {
        {true, true, {"inner -120 5,6 ctrl"}},
        {false, true, {"inner -120 5,6 ctrl", "outer -120 25,36 ctrl"}},
        {false, false, {"inner -120 5,6 ctrl", "outer -120 25,36 ctrl"}},
    };
    for (const Case& k : cases) {
        ShownHost host;
        std::vector<std::string> log;
        WheelControl outer(log, "outer", k.outerTakes);
        outer.SetParent(&host.control);
        outer.SetBounds(10, 10, 200, 150);
        WheelControl inner(log, "inner", k.innerTakes);
        inner.SetParent(&outer);
        inner.SetBounds(20, 30, 100, 80);
        Turn(inner.Widget(), QPoint(5, 6), -120, Qt::ControlModifier);
        EXPECT_EQ(log, k.log) << k.innerTakes << k.outerTakes;
    }
}

TEST(WinControl, ControlAtPosFindsTheInnermostControlUnderThePoint)
{
    ShownHost host;
    plat::TWinControl outer;
    outer.SetParent(&host.control);
    outer.SetBounds(10, 10, 200, 150);
    plat::TWinControl inner;
    inner.SetParent(&outer);
    inner.SetBounds(20, 30, 100, 80);
    struct Case
    {
        plat::TWinControl* in;
        plat::TPoint point;
        plat::TWinControl* found;
    };
    // Outer is 200 by 150, so (199, 149) is its last pixel, and it lies past inner, which ends at
    // (120, 110). In the host, (250, 190) is past outer's end at (210, 160). A point outside them
    // all gives null.
    const std::vector<Case> cases = {
        {&inner, {5, 5}, &inner},
        {&outer, {5, 5}, &outer},
        {&outer, {199, 149}, &outer},
        {&host.control, {250, 190}, &host.control},
        {&host.control, {5000, 5000}, nullptr},
    };
    // The points are local and are turned into screen points here, so the result does not depend
    // on where the window stands.
    for (const Case& k : cases)
        EXPECT_EQ(plat::ControlAtPos(k.in->ClientToScreen(k.point)), k.found) << k.point.X << "," << k.point.Y;
}
