/*
 * Checks that key state and tick count come from an installed hook; each test puts the saved hook
 * back for later tests.
 */
#include "platform/core/keystate.h"
#include "platform/core/ticks.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyState, AnswersFromTheInstalledHookAndNoKeyWithoutOne)
{
    const plat::KeyStateHook saved = plat::SetKeyStateHook(nullptr);
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    std::set<int> down = {plat::vkEscape};
    plat::SetKeyStateHook([&](int key) { return down.count(key) > 0; });
    EXPECT_TRUE(plat::IsKeyDown(plat::vkEscape));
    EXPECT_FALSE(plat::IsKeyDown('A'));
    down.clear();
    EXPECT_FALSE(plat::IsKeyDown(plat::vkEscape));
    plat::SetKeyStateHook(saved);
}

TEST(Ticks, SteadyClockAdvancesAndAHookReplacesIt)
{
    const uint32_t a = plat::GetTickCount();
    const uint32_t b = plat::GetTickCount();
    // Unsigned subtraction stays right when the counter wraps: from FFFFFFF0 to 5 gives 21.
    EXPECT_LT(static_cast<uint32_t>(b - a), 1000u);
    const plat::TickHook saved = plat::SetTickHook([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(plat::GetTickCount(), 0xFFFFFFF0u);
    plat::SetTickHook(saved);
    EXPECT_NE(plat::GetTickCount(), 0xFFFFFFF0u);
}
