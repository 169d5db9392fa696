/*
 * Checks that IsKeyDown follows the key and mouse input Qt delivers once the tracker is installed.
 * Each test takes out the current key state hook, installs the tracker, sends input to a shown
 * widget and puts the saved hook back at the end, so that later tests find it as before.
 */
#include "platform/core/keystate.h"
#include "platform/gui/key_state.h"
#include "platform/gui/keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(KeyState, FollowsPressAndReleaseDeliveredAnywhere)
{
    plat::KeyStateHook saved = plat::SetKeyStateHook(nullptr);
    plat::InstallKeyStateTracker();
    QWidget w;
    w.show();
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    QTest::keyPress(&w, Qt::Key_Escape);
    EXPECT_TRUE(plat::IsKeyDown(plat::vkEscape));
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_SPACE));
    QTest::keyRelease(&w, Qt::Key_Escape);
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    QKeyEvent sent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &sent);
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_SPACE)); // a key event the program sends is not the keyboard
    QTest::keyPress(&w, Qt::Key_A);
    // A is still held here. Unless deactivation cleared it, the key would count as down until its
    // next release arrived.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(plat::IsKeyDown('A')); // its release goes to another application
    plat::SetKeyStateHook(saved);
}

TEST(KeyState, MouseButtonsCountAsKeys)
{
    plat::KeyStateHook saved = plat::SetKeyStateHook(nullptr);
    plat::InstallKeyStateTracker();
    QWidget w;
    w.resize(50, 50);
    w.show();
    struct Case
    {
        Qt::MouseButton button;
        int vk;
    };
    const std::vector<Case> cases = {
        {Qt::LeftButton, plat::VK_LBUTTON}, {Qt::RightButton, plat::VK_RBUTTON}, {Qt::MiddleButton, plat::VK_MBUTTON}};
    for (const Case& c : cases) {
        QTest::mousePress(&w, c.button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_TRUE(plat::IsKeyDown(c.vk)) << c.vk;
        // Each button must set its own key alone, so the other two are asked while it is held; a
        // mix-up of right and middle would show here.
        for (const Case& other : cases) {
            if (other.vk != c.vk) {
                EXPECT_FALSE(plat::IsKeyDown(other.vk)) << other.vk << " while " << c.vk << " is down";
            }
        }
        QTest::mouseRelease(&w, c.button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_FALSE(plat::IsKeyDown(c.vk)) << c.vk;
    }
    plat::SetKeyStateHook(saved);
}
