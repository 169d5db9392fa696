#pragma once
// The system's millisecond tick count: 32 bits that wrap after about 49.7 days, as the Windows counter does.
// Tests replace the clock to step over timeouts.
#include <cstdint>
#include <functional>

namespace plat {

using TickHook = std::function<uint32_t()>;

// Installs a clock in place of the steady clock (an empty hook restores it); returns the previous hook.
TickHook SetTickHook(TickHook hook);
uint32_t GetTickCount();

} // namespace plat
