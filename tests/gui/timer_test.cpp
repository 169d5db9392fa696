/*
 * Runs real timers on Qt's event loop and checks that their handlers tick, stop and pass on
 * errors. A test sets an interval and a handler that counts or flags its calls, then PumpUntil
 * keeps messages moving until the handler has done its part. The time limit turns a timer that
 * does not fire into a failed expectation instead of an endless loop.
 */
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/gui/application.h"
#include "platform/gui/timer.h"

#include "control_recorder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Pumps as the engine does, without user input, until done or two seconds have passed.
void PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        plat::ProcessMessages();
}

} // namespace

TEST(Timer, FiresWhileEnabledAndStopsWhenDisabled)
{
    testing_support::QtPumpRecorder rec;
    plat::TTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](plat::TComponent* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    PumpUntil([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3);
    // Pumps for about six more intervals, in which a timer still running would push the count past
    // 3.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        plat::ProcessMessages();
    EXPECT_EQ(ticks, 3);
}

TEST(Timer, IntervalZeroStopsAnEnabledTimer)
{
    testing_support::QtPumpRecorder rec;
    plat::TTimer timer;
    // SetEnabled is not called here: a new timer is already enabled.
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](plat::TComponent*) {
        if (++ticks == 2)
            timer.SetInterval(0);
    };
    PumpUntil([&] { return ticks >= 2; });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        plat::ProcessMessages();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(timer.Enabled());
}

TEST(Timer, MayBeFreedInItsOwnHandlerAndErrorsReachTheErrorBox)
{
    testing_support::QtPumpRecorder rec;
    auto* owner = new plat::TComponent;
    auto* timer = new plat::TTimer(owner);
    timer->SetInterval(1);
    bool fired = false;
    timer->OnTimer = [&](plat::TComponent*) {
        // Set before the delete, since the handler's own closure may go with the timer; the throw
        // needs no capture.
        fired = true;
        delete owner; // takes the timer with it
        throw plat::Exception("weg");
    };
    PumpUntil([&] { return fired; });
    EXPECT_TRUE(fired);
    EXPECT_EQ(rec.errors, std::vector<std::string>{"weg"});
}
