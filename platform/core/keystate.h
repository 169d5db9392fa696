#pragma once
// Whether a key is held down right now, application-wide: the GUI layer keeps the key state and installs the
// answer here, so code without Qt (the zip reader's abort test) can ask. Without a hook no key is down.
#include <functional>

namespace plat {

// Virtual-key codes of the keys our code asks about.
inline constexpr int vkEscape = 27;

using KeyStateHook = std::function<bool(int virtualKey)>;

// Installs the answer to IsKeyDown and returns the previous one.
KeyStateHook SetKeyStateHook(KeyStateHook hook);
bool IsKeyDown(int virtualKey);

} // namespace plat
