/*
 * Checks that plat::Guard catches what the callable throws, leaves its text in the recorder's
 * error list and tells by its result whether the call went through.
 */
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/gui/guard.h"

#include <QTimer>
#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(Guard, ExceptionReachesErrorBoxAndLoopGoesOn)
{
    plat::HookRecorder rec;
    bool after = false;
    QTimer::singleShot(0, [] { plat::Guard([] { throw plat::EConvertError("kaputt"); }); });
    QTimer::singleShot(0, [] { plat::Guard([] { throw std::runtime_error("std"); }); });
    // Due after both zero timers, so it can run only if the loop outlived the two exceptions.
    QTimer::singleShot(5, [&] {
        after = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(after);
    EXPECT_EQ(rec.errors, (std::vector<std::string>{"kaputt", "std"}));
}

TEST(Guard, ReportsWhetherTheCallRaised)
{
    plat::HookRecorder rec;
    EXPECT_TRUE(plat::Guard([] {}));
    // An int carries no message text, so only the number of recorded errors is checked.
    EXPECT_FALSE(plat::Guard([] { throw 42; }));
    EXPECT_EQ(rec.errors.size(), 1u);
}
