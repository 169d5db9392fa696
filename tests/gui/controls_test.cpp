/*
 * Drives real controls with Qt test events inside a shown window and compares the recorded handler
 * calls, bounds and paint areas with the expected ones. Mouse events go to the native window in
 * window coordinates, so Qt itself finds the control under the point; key and focus tests address
 * the control or its widget directly. A recorder's log, shifts and points grow together, so an
 * index found in log also serves the other two as long as they are cleared together. A host is
 * declared before the controls put in it, so they are destroyed before their window. The paint
 * tests swap the global canvas bridge for one that notes the clip of each paint call.
 */
#include "control_recorder.h"

#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/gui/application.h"
#include "platform/gui/control_widget.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::RecordingControl;
using testing_support::ShownHost;

namespace {

// The window handle exists only once the top-level widget has a native window, so the control must
// already sit in a shown host.
QWindow* WindowOf(plat::TWinControl& c)
{
    return c.Widget()->window()->windowHandle();
}

// Adds the control's place in the window: (20, 30) in a control at (10, 10) becomes (30, 40). The
// point may lie outside the control.
QPoint InWindow(plat::TWinControl& c, QPoint p)
{
    return c.Widget()->mapTo(c.Widget()->window(), p);
}

// The log without moves and size changes.
std::vector<std::string> Clicks(const RecordingControl& c)
{
    // Size entries carry their dimensions and are matched by prefix, moves by the whole word.
    // Positions in this shorter list do not fit shifts and points; for those, search the control's
    // own log.
    std::vector<std::string> out;
    for (const std::string& s : c.log)
        if (s != "move" && s.rfind("size", 0) != 0)
            out.push_back(s);
    return out;
}

// A shown 100 x 100 control with one child at the given bounds.
struct ParentWithChild
{
    // The bounds are given as edges and turned into a size: {10, 40, 30, 60} places a child of 20
    // x 20 at (10, 40).
    explicit ParentWithChild(const plat::TRect& childBounds)
    {
        parent.SetParent(&host.control);
        parent.SetBounds(0, 0, 100, 100);
        child.SetParent(&parent);
        child.SetBounds(childBounds.Left, childBounds.Top, childBounds.Width(), childBounds.Height());
    }
    // The order of these members counts: the host is built and shown first, and destruction runs
    // backwards from child to parent to host.
    ShownHost host;
    RecordingControl parent;
    RecordingControl child;
};

} // namespace

TEST(WinControl, SizeChangeReachesSizeHandlerAtOnceAlsoWhenHidden)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    // Qt holds back the resize event of a hidden widget until it is shown. The size handler must
    // therefore run without that event, and the later Show must not log the same size again.
    c.Hide();
    c.SetBounds(5, 6, 40, 30);
    EXPECT_EQ(c.log, (std::vector<std::string>{"size 40x30"}));
    EXPECT_EQ(c.Width(), 40);
    c.SetBounds(7, 8, 40, 30); // a move alone is no size change
    c.Show();
    QApplication::processEvents();
    // Only the width changes, so the new entry keeps the height of 30 and the position set by the
    // move before.
    c.SetWidth(41);
    QApplication::processEvents();
    EXPECT_EQ(c.log, (std::vector<std::string>{"size 40x30", "size 41x30"}));
    EXPECT_EQ(c.BoundsRect(), plat::Bounds(7, 8, 41, 30));
}

TEST(WinControl, ClientAlignedChildFollowsItsParent)
{
    ShownHost host;
    RecordingControl parent;
    parent.SetParent(&host.control);
    parent.SetBounds(0, 0, 100, 80);
    RecordingControl child;
    // The alignment is set before there is a parent, so joining the parent alone must give the
    // child its bounds; no SetBounds is called on it.
    child.SetAlign(plat::alClient);
    child.SetParent(&parent);
    EXPECT_EQ(child.BoundsRect(), plat::Bounds(0, 0, 100, 80));
    parent.SetBounds(0, 0, 120, 50);
    EXPECT_EQ(child.BoundsRect(), plat::Bounds(0, 0, 120, 50));
    // Only the last entry is compared, which leaves open how many size changes came before it.
    EXPECT_EQ(child.log.back(), "size 120x50");
}

TEST(WinControl, MouseMovesWithoutButtonReachTheHandler)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(10, 10, 100, 100);
    QTest::mouseMove(WindowOf(c), InWindow(c, QPoint(20, 30)));
    QTest::mouseMove(WindowOf(c), InWindow(c, QPoint(25, 31)));
    // Asks for two entries or more, so an additional move does no harm. The last must be the
    // second point in the control's own coordinates, (25, 31), although the window received (35,
    // 41).
    ASSERT_GE(c.log.size(), 2u);
    EXPECT_EQ(c.log.back(), "move");
    EXPECT_EQ(c.points.back(), (plat::TPoint{25, 31}));
    EXPECT_EQ(c.shifts.back(), 0u);
}

TEST(WinControl, DoubleClickGivesOnePressAndOneDoubleClick)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(10, 10, 100, 100);
    QTest::mouseDClick(WindowOf(c), Qt::LeftButton, Qt::ShiftModifier, InWindow(c, QPoint(40, 50)));
    // The second press arrives as DblClick instead of MouseDown, and its release is reported
    // without a second click.
    EXPECT_EQ(Clicks(c), (std::vector<std::string>{"down 0", "down end", "up 0", "click", "double 0", "up 0"}));
    // Searches the full log, since its positions match those in shifts. If the entry is missing,
    // the index equals the log's size and the assertion stops before shifts is read out of range.
    const size_t dbl = static_cast<size_t>(std::find(c.log.begin(), c.log.end(), "double 0") - c.log.begin());
    ASSERT_LT(dbl, c.log.size());
    EXPECT_EQ(c.shifts[dbl], plat::ssShift | plat::ssLeft | plat::ssDouble);
    EXPECT_EQ(c.points.back(), (plat::TPoint{40, 50}));
}

TEST(WinControl, ButtonsAndModifiersMakeTheShiftState)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 100, 100);
    struct Case
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // The log entry expected for the press; its number is the control's button code: 0 left, 1
        // right, 2 middle.
        std::string down;
        plat::TShiftState atPress;
    };
    const std::vector<Case> cases = {
        {Qt::LeftButton, Qt::NoModifier, "down 0", plat::ssLeft},
        {Qt::RightButton, Qt::ControlModifier, "down 1", plat::ssRight | plat::ssCtrl},
        {Qt::MiddleButton, Qt::AltModifier | Qt::ShiftModifier, "down 2", plat::ssMiddle | plat::ssAlt | plat::ssShift},
    };
    for (const Case& k : cases) {
        // Both lists are emptied together so that their indices keep matching. The points are left
        // to grow, so a log position must not be used on them in this loop.
        c.log.clear();
        c.shifts.clear();
        QTest::mousePress(WindowOf(c), k.button, k.modifiers, InWindow(c, QPoint(5, 5)));
        QTest::mouseRelease(WindowOf(c), k.button, k.modifiers, InWindow(c, QPoint(5, 5)));
        ASSERT_FALSE(Clicks(c).empty());
        EXPECT_EQ(Clicks(c).front(), k.down);
        const size_t press = static_cast<size_t>(std::find(c.log.begin(), c.log.end(), k.down) - c.log.begin());
        ASSERT_LT(press, c.log.size());
        EXPECT_EQ(c.shifts[press], k.atPress) << k.down;
        // Cutting the five characters of "down " leaves the button number, so "down 2" leads to
        // the search for "up 2".
        const size_t release =
            static_cast<size_t>(std::find(c.log.begin(), c.log.end(), "up " + k.down.substr(5)) - c.log.begin());
        ASSERT_LT(release, c.log.size());
        // At release the button is no longer held, so none of the three button bits may be set.
        // The mask leaves the modifiers out of the comparison.
        EXPECT_EQ(c.shifts[release] & (plat::ssLeft | plat::ssRight | plat::ssMiddle), 0u) << "released " << k.down;
    }
}

TEST(WinControl, KeysArriveAsVirtualKeyCodes)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 100, 100);
    c.SetFocus();
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int vk;
        plat::TShiftState shift;
    };
    // Letters and digits arrive as their character codes, a letter as the capital even without
    // Shift: Key_A is logged as "key 65". Function keys count up from VK_F1, so F5 is VK_F1 + 4.
    const std::vector<Case> cases = {
        {Qt::Key_PageDown, Qt::NoModifier, plat::VK_NEXT, 0},
        {Qt::Key_PageUp, Qt::NoModifier, plat::VK_PRIOR, 0},
        {Qt::Key_Home, Qt::ControlModifier, plat::VK_HOME, plat::ssCtrl},
        {Qt::Key_Down, Qt::ShiftModifier, plat::VK_DOWN, plat::ssShift},
        {Qt::Key_A, Qt::NoModifier, 'A', 0},
        {Qt::Key_7, Qt::NoModifier, '7', 0},
        {Qt::Key_F5, Qt::NoModifier, plat::VK_F1 + 4, 0},
        {Qt::Key_Escape, Qt::NoModifier, plat::VK_ESCAPE, 0},
    };
    for (const Case& k : cases) {
        c.log.clear();
        c.shifts.clear();
        QTest::keyPress(c.Widget(), k.key, k.modifiers);
        ASSERT_FALSE(c.log.empty());
        EXPECT_EQ(c.log.back(), "key " + std::to_string(k.vk));
        EXPECT_EQ(c.shifts.back(), k.shift) << k.vk;
        QTest::keyRelease(c.Widget(), k.key, k.modifiers);
    }
}

TEST(WinControl, PostedMessageArrivesAfterTheCurrentHandler)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 100, 100);
    // Posts from inside MouseDown. Were the message delivered at once, its entry would stand
    // between "down 0" and "down end".
    c.onMouseDown = [&] { c.PostMessage(plat::WM_USER + 102); };
    QTest::mousePress(WindowOf(c), Qt::LeftButton, {}, InWindow(c, QPoint(5, 5)));
    // Runs the queue before the release is sent, which fixes the message's place ahead of "up 0".
    // Its number is WM_USER, 1024, plus 102.
    QApplication::processEvents();
    QTest::mouseRelease(WindowOf(c), Qt::LeftButton, {}, InWindow(c, QPoint(5, 5)));
    EXPECT_EQ(Clicks(c), (std::vector<std::string>{"down 0", "down end", "message 1126", "up 0", "click"}));
}

TEST(WinControl, ProcessMessagesDeliversPostedMessages)
{
    // Keeps the recording hooks but takes processMessages from Qt's set, so that the call below
    // runs the real event queue.
    testing_support::QtPumpRecorder rec;
    RecordingControl c;
    // The control has no parent and was never shown; posting a message needs neither.
    c.PostMessage(plat::WM_USER + 100, 1, 2);
    EXPECT_TRUE(c.log.empty());
    plat::ProcessMessages();
    EXPECT_EQ(c.log, std::vector<std::string>{"message 1124"});
}

TEST(WinControl, ExceptionInHandlerReachesErrorBoxAndTheProgramGoesOn)
{
    plat::HookRecorder rec;
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(0, 0, 100, 100);
    // The exception leaves MouseDown before "down end" is logged, so that entry can later prove
    // that a handler ran through.
    c.onMouseDown = [] { throw plat::EConvertError("kaputt"); };
    QTest::mouseClick(WindowOf(c), Qt::LeftButton, {}, InWindow(c, QPoint(5, 5)));
    EXPECT_EQ(rec.errors, std::vector<std::string>{"kaputt"});
    c.onMouseDown = nullptr;
    c.log.clear();
    // The pause of 1000 ms keeps this press from pairing with the first click. As a double click
    // it would go to DblClick, which neither calls onMouseDown nor logs "down end".
    QTest::mouseClick(WindowOf(c), Qt::LeftButton, {}, InWindow(c, QPoint(6, 6)), 1000);
    EXPECT_NE(std::find(c.log.begin(), c.log.end(), "down end"), c.log.end());
    EXPECT_EQ(rec.errors.size(), 1u);
}

TEST(WinControl, ControlFreedInItsOwnHandlerGoesLater)
{
    class SelfFreeing : public plat::TWinControl
    {
    protected:
        // The control is destroyed while Qt is still delivering the press to its widget, so the
        // code that called the handler must not touch the control afterwards.
        void MouseDown(plat::TMouseButton, plat::TShiftState, int, int) override { delete this; }
    };
    ShownHost host;
    auto* c = new SelfFreeing;
    c->SetParent(&host.control);
    c->SetBounds(0, 0, 100, 100);
    // Aims at the host's window, where (5, 5) lies inside the control. After this line c dangles,
    // so the release goes through the host as well.
    QTest::mousePress(WindowOf(host.control), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(WindowOf(host.control), Qt::LeftButton, {}, QPoint(5, 5));
    // The parent's list lets go of the control at once, before deferred deletions are run.
    EXPECT_EQ(host.control.ControlCount(), 0);
    // Deferred deletions wait for an event loop or for a call that names their type. Running them
    // here clears them while the host still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WinControl, FocusChangesRaiseEnterAndExit)
{
    ShownHost host;
    // Qt gives the keyboard focus only to a widget in the active window.
    host.control.Widget()->activateWindow();
    RecordingControl a, b;
    a.SetParent(&host.control);
    b.SetParent(&host.control);
    a.SetBounds(0, 0, 50, 50);
    b.SetBounds(50, 0, 50, 50);
    a.SetFocus();
    b.SetFocus();
    EXPECT_EQ(a.log, (std::vector<std::string>{"size 50x50", "enter", "exit"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"size 50x50", "enter"}));
    // A pop-up taking the focus away and giving it back is no focus change for the control.
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    // The event is sent straight to the widget, so b keeps the real focus and only the reason
    // tells the control what happened.
    QApplication::sendEvent(b.Widget(), &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // The focus comes back with another reason than it left with, so ignoring the pop-up reason
    // alone would log a second "enter" here.
    QApplication::sendEvent(b.Widget(), &in);
    EXPECT_EQ(b.log, (std::vector<std::string>{"size 50x50", "enter"}));
}

TEST(WinControl, OwnerFreesWhatItOwnsAndFindsItByName)
{
    auto owner = std::make_unique<plat::TWinControl>();
    auto* a = new RecordingControl(owner.get());
    a->Name = "Panel1";
    auto* b = new RecordingControl(owner.get());
    b->SetParent(a); // parent and owner apart
    // The name was set as "Panel1"; the search ignores case.
    EXPECT_EQ(owner->FindComponent("PANEL1"), a);
    // Ownership is counted apart from parenthood: b is included although its parent is a.
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete a; // takes its child b with it, which leaves its owner
    EXPECT_EQ(owner->ComponentCount(), 0);
    new RecordingControl(owner.get());
    owner.reset(); // frees the last one; the sanitizer build sees a leak or a double free here
}

TEST(WinControl, ScrollByMovesChildren)
{
    ParentWithChild shown({10, 40, 30, 60});
    RecordingControl& c = shown.parent;
    RecordingControl& child = shown.child;
    // Negative values move the content up or left: the child's top goes from 40 to 40 - 16 = 24,
    // its left edge stays.
    c.ScrollBy(0, -16);
    c.Update();
    EXPECT_EQ(child.Top(), 24);
    EXPECT_EQ(child.Left(), 10);
}

TEST(WinControl, ScrollByPaintsOnlyTheUncoveredStrip)
{
    struct Case
    {
        int dx, dy;
        plat::TRect strip;
    };
    // The strip lies on the side the content moves away from. Up by 16 in a height of 100 uncovers
    // rows 84 to 100; right and bottom edges are exclusive.
    const std::vector<Case> cases = {
        {0, -16, {0, 84, 100, 100}},
        {0, 16, {0, 0, 100, 16}},
        {-10, 0, {90, 0, 100, 100}},
        {10, 0, {0, 0, 10, 100}},
    };
    std::vector<plat::TRect> clips;
    // Notes the clip and never calls the paint function it is handed, so each paint call leaves
    // exactly one entry.
    plat::SetCanvasBridge(
        [&](QImage&, const plat::TRect& clip, const std::function<void(plat::TCanvas&)>&) { clips.push_back(clip); });
    for (const Case& k : cases) {
        ShownHost host;
        RecordingControl c;
        c.SetParent(&host.control);
        c.SetBounds(0, 0, 100, 100);
        // Lets the first full paint happen, which is then cleared away so that only the scroll is
        // measured.
        QCoreApplication::processEvents();
        clips.clear();
        c.ScrollBy(k.dx, k.dy);
        c.Update();
        ASSERT_EQ(clips.size(), 1u) << k.dx << "," << k.dy;
        EXPECT_EQ(clips[0], k.strip) << k.dx << "," << k.dy;
    }
    plat::SetCanvasBridge(nullptr);
}

TEST(WinControl, ParentPaintsOnlyWhatItsChildrenLeaveUncovered)
{
    std::vector<plat::TRect> clips;
    plat::SetCanvasBridge(
        [&](QImage&, const plat::TRect& clip, const std::function<void(plat::TCanvas&)>&) { clips.push_back(clip); });
    ParentWithChild shown({20, 20, 80, 80});
    QCoreApplication::processEvents();
    clips.clear();
    shown.parent.Repaint();
    // The parent paints only the frame around its child, never the whole of itself.
    const std::vector<plat::TRect> expected = {{0, 0, 100, 20}, {0, 20, 20, 80}, {80, 20, 100, 80}, {0, 80, 100, 100}};
    // The order counts too: top, left, right, bottom. The side strips span only rows 20 to 80, so
    // no pixel belongs to two strips.
    EXPECT_EQ(clips, expected);
    plat::SetCanvasBridge(nullptr);
}

TEST(WinControl, ReleaseOutsideTheControlIsNoClick)
{
    ShownHost host;
    RecordingControl c;
    c.SetParent(&host.control);
    c.SetBounds(10, 10, 100, 100);
    QTest::mousePress(WindowOf(c), Qt::LeftButton, Qt::NoModifier, InWindow(c, QPoint(40, 50)));
    // Right of the control but still inside the host, at x = 160 of 300. The control that took the
    // press also receives this release, with a point that is not clamped to its bounds.
    QTest::mouseRelease(WindowOf(c), Qt::LeftButton, Qt::NoModifier, InWindow(c, QPoint(150, 50)));
    EXPECT_EQ(Clicks(c), (std::vector<std::string>{"down 0", "down end", "up 0"}));
    EXPECT_EQ(c.points.back(), (plat::TPoint{150, 50}));
}
