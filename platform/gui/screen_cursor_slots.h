#pragma once
// Cursor pictures for the screen's cursor list. The engine puts its five cursors into slots 1 to 5 at start-up;
// the control layer's cursor list takes them through the registrar it installs, and receives every picture loaded
// before that at the moment it installs it.
#include "platform/core/geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Rows of 'X' (black), 'o' (white) and ' ' (transparent), all of Width characters.
struct TCursorPicture
{
    int Width = 32;
    int Height = 32;
    TPoint HotSpot;
    std::vector<std::string> Rows;
};

using TCursorRegistrar = std::function<void(int slot, const TCursorPicture& picture)>;

// Fills a slot (from 1 up; others are ignored).
void LoadScreenCursor(int slot, const TCursorPicture& picture);
// The picture in a slot, nullptr for an empty one.
const TCursorPicture* ScreenCursorPicture(int slot);
// Installs the cursor list's registrar (nullptr removes it) and hands it every slot filled so far.
void SetCursorRegistrar(TCursorRegistrar registrar);

} // namespace plat
