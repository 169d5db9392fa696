#pragma once
// The one way in from Qt's event loop: no exception may cross it.
#include <functional>

namespace plat {

// Runs fn; an exception it raises is reported through the error-box hook and swallowed.
// Returns false when fn raised.
bool Guarded(const std::function<void()>& fn) noexcept;

template <class F> bool Guard(F&& fn) noexcept
{
    return Guarded(std::function<void()>(std::forward<F>(fn)));
}

} // namespace plat
