/*
 * Keeps one process-wide callback that answers key queries; installing another hands back the old
 * one, so a caller can restore it.
 */
#include "platform/core/keystate.h"

#include <utility>

namespace plat {

namespace {

KeyStateHook& CurrentKeyState()
{
    static KeyStateHook hook;
    return hook;
}

} // namespace

KeyStateHook SetKeyStateHook(KeyStateHook hook)
{
    return std::exchange(CurrentKeyState(), std::move(hook));
}

bool IsKeyDown(int virtualKey)
{
    const KeyStateHook& hook = CurrentKeyState();
    return hook && hook(virtualKey);
}

} // namespace plat
