/*
 * Runs a callback and turns whatever it throws into an error box and a false result, so that
 * nothing propagates to the caller.
 */
#include "platform/gui/guard.h"

#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"

#include <new>

namespace plat {

bool Guarded(const std::function<void()>& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const Exception& e) {
        ShowErrorBox(e.Message());
    } catch (const std::bad_alloc&) {
        // Caught ahead of its base std::exception, or this message would never show.
        ShowErrorBox(std::string(msg::OutOfMemory));
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
    } catch (...) {
        ShowErrorBox("Unbekannter Fehler");
    }
    return false;
}

} // namespace plat
