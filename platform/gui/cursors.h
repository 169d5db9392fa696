#pragma once
// The screen's cursor list: the class library's built-in cursors, slots the engine fills with cursors of its own,
// and the screen cursor that overrides every window's cursor (the hourglass during a load).
#include "platform/core/geometry.h"

#include <string>
#include <vector>

namespace plat {

using TCursor = int;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;

// Pictures of our own for the cursors shown while the middle button pans the view.
enum class CursorArt { PanUpDown, PanUpOnly, PanDownOnly };

// A picture of our own: rows of 'X' (black), 'o' (white) and ' ' (transparent), all Width characters long.
struct TCursorPicture
{
    int Width = 32;
    int Height = 32;
    TPoint HotSpot;
    std::vector<std::string> Rows;
};

// Puts a cursor into a slot of the screen's list (slots from 1 up; a built-in cursor's own value is refused):
// a copy of a built-in cursor, or one of our pictures.
void RegisterCursor(TCursor slot, TCursor builtIn);
void RegisterCursor(TCursor slot, CursorArt art);
void RegisterCursor(TCursor slot, const TCursorPicture& picture);
// True for the built-in cursors and for every filled slot. An unknown cursor shows as the arrow.
bool IsCursorKnown(TCursor cursor);

// The screen cursor: crDefault lets every window show its own; any other overrides all of them until it is set
// back to crDefault. Setting it again replaces the override instead of stacking another.
TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

// Shows cursor as the screen cursor for the life of the object, then puts back the one shown before (also when
// the block it guards fails).
class TScreenCursorScope
{
public:
    explicit TScreenCursorScope(TCursor cursor) : saved_(ScreenCursor()) { SetScreenCursor(cursor); }
    ~TScreenCursorScope() { SetScreenCursor(saved_); }
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

private:
    TCursor saved_;
};

// The mouse position in screen coordinates.
TPoint CursorPos();

// Keeps the pointer inside rect (screen coordinates, right and bottom edge excluded) as every control's mouse
// moves and releases report it, until ReleasePointerClamp: in place of clipping the system cursor, which would
// reach beyond our own windows.
void ClampPointer(const TRect& rect);
void ReleasePointerClamp();
// p kept inside the clamp; p itself while there is none.
TPoint ClampedPointer(TPoint p);

} // namespace plat
