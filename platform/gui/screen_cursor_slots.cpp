/*
 * Keeps cursor pictures by slot number and passes them to a registrar, whichever of the two
 * arrives first. Both sides share one static store.
 */
#include "platform/gui/screen_cursor_slots.h"

#include <map>

namespace plat {

namespace {

struct CursorSlots
{
    std::map<int, TCursorPicture> pictures;
    TCursorRegistrar registrar;
};

CursorSlots& Slots()
{
    // Built on first use, so callers need no set-up order.
    static CursorSlots slots;
    return slots;
}

} // namespace

void LoadScreenCursor(int slot, const TCursorPicture& picture)
{
    if (slot < 1)
        return;
    CursorSlots& slots = Slots();
    // Loading a filled slot replaces its picture in place, so pointers from ScreenCursorPicture
    // then show the new one.
    slots.pictures[slot] = picture;
    if (slots.registrar)
        slots.registrar(slot, picture);
}

const TCursorPicture* ScreenCursorPicture(int slot)
{
    const CursorSlots& slots = Slots();
    auto it = slots.pictures.find(slot);
    return it == slots.pictures.end() ? nullptr : &it->second;
}

void SetCursorRegistrar(TCursorRegistrar registrar)
{
    CursorSlots& slots = Slots();
    slots.registrar = std::move(registrar);
    if (slots.registrar)
        for (const auto& [slot, picture] : slots.pictures)
            slots.registrar(slot, picture);
}

} // namespace plat
