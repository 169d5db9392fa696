/*
 * Answers the tick count from an installed hook or else from the steady clock, whose milliseconds
 * are cut to their low 32 bits, which makes the count wrap.
 */
#include "platform/core/ticks.h"

#include <chrono>
#include <utility>

namespace plat {

namespace {

TickHook& CurrentTickHook()
{
    static TickHook hook;
    return hook;
}

} // namespace

TickHook SetTickHook(TickHook hook)
{
    return std::exchange(CurrentTickHook(), std::move(hook));
}

uint32_t GetTickCount()
{
    if (const TickHook& hook = CurrentTickHook())
        return hook();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace plat
