// Our message pump: user input that the window system delivers during a run waits for its end, keys excepted,
// which the key state learns at once.
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/gui/application.h"

#include "control_recorder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window that notes the input it receives.
class InputLog : public QWidget
{
public:
    std::vector<std::string> seen;

protected:
    void keyPressEvent(QKeyEvent* e) override { seen.push_back("key " + std::to_string(e->key())); }
    void keyReleaseEvent(QKeyEvent* e) override { seen.push_back("up " + std::to_string(e->key())); }
    void mousePressEvent(QMouseEvent*) override { seen.push_back("press"); }
    void mouseReleaseEvent(QMouseEvent*) override { seen.push_back("release"); }
};

using QtPump = testing_support::QtHooksScope;

// A shown window under Qt's own pump.
class MessagePump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w.resize(100, 100);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        window = w.windowHandle();
    }

    QtPump pump;
    InputLog w;
    QWindow* window = nullptr;
};

} // namespace

TEST_F(MessagePump, KeysReachTheKeyStateWhileInputWaitsForTheEndOfTheRun)
{
    // Input that the window system hands over while the run pumps.
    bool arrived = false, escapeDown = false;
    std::vector<std::string> seenMeanwhile = {"not yet"};
    QTimer::singleShot(0, [&] {
        QTest::keyPress(window, Qt::Key_Escape);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        arrived = true;
        escapeDown = plat::IsKeyDown(plat::vkEscape);
        seenMeanwhile = w.seen;
    });
    for (int i = 0; i < 3 && !arrived; ++i)
        plat::ProcessMessages();
    ASSERT_TRUE(arrived) << "the pump ran no timer";
    EXPECT_TRUE(escapeDown);
    EXPECT_TRUE(seenMeanwhile.empty());
    plat::ProcessMessages();
    EXPECT_TRUE(w.seen.empty()); // later pumps of the run hold it too
    EXPECT_TRUE(plat::IsKeyDown(plat::vkEscape));

    // The run is over: the event loop delivers everything, in order; the release reaches the key state too.
    QTimer::singleShot(0, [&] { QTest::keyRelease(window, Qt::Key_Escape); });
    plat::ProcessMessages();
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    for (int i = 0; i < 5 && w.seen.size() < 4; ++i)
        QCoreApplication::processEvents();
    const std::string esc = std::to_string(Qt::Key_Escape);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"key " + esc, "press", "release", "up " + esc}));
}

TEST_F(MessagePump, ThePumpWithInputDeliversAtOnce)
{
    std::vector<std::string> seenMeanwhile;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(window, Qt::Key_A);
        seenMeanwhile = w.seen;
    });
    for (int i = 0; i < 3 && seenMeanwhile.empty(); ++i)
        plat::ProcessMessagesWithInput();
    const std::string a = std::to_string(Qt::Key_A);
    EXPECT_EQ(seenMeanwhile, (std::vector<std::string>{"key " + a, "up " + a}));
}

TEST_F(MessagePump, InputAfterTheRunQueuesBehindTheHeldInput)
{
    QTimer::singleShot(0, [&] {
        QTest::keyPress(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_A);
    });
    for (int i = 0; i < 3 && !plat::IsKeyDown(plat::vkEscape); ++i)
        plat::ProcessMessages();
    ASSERT_TRUE(plat::IsKeyDown(plat::vkEscape));
    // The run is over, but the held input has not gone out yet when the next keys come (from the window system
    // as QTest hands them over, without the event loop pass that QTest's own key functions add).
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    for (int i = 0; i < 5 && w.seen.size() < 6; ++i)
        QCoreApplication::processEvents();
    const std::string esc = std::to_string(Qt::Key_Escape), a = std::to_string(Qt::Key_A),
                      b = std::to_string(Qt::Key_B);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"key " + esc, "key " + a, "up " + a, "up " + esc, "key " + b,
                                                "up " + b}));
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape)); // the late copy of the press does not bring it back
}

TEST_F(MessagePump, ABoxThatOpensDuringAPumpGetsItsInput)
{
    std::vector<std::string> seenInTheBox = {"not run"};
    QTimer::singleShot(0, [&] {
        QEventLoop box; // as a modal message box runs one
        QTimer::singleShot(0, [&] {
            qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
            qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier);
            seenInTheBox = w.seen;
            box.quit();
        });
        box.exec();
    });
    for (int i = 0; i < 3 && seenInTheBox.size() == 1 && seenInTheBox[0] == "not run"; ++i)
        plat::ProcessMessages();
    const std::string c = std::to_string(Qt::Key_C);
    EXPECT_EQ(seenInTheBox, (std::vector<std::string>{"key " + c, "up " + c}));
}
