#pragma once
// Virtual-key codes, shift states and mouse buttons as the engine's handlers receive them.
namespace plat {

enum TMouseButton : int { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// A set of flags; test with Shift & ssLeft.
using TShiftState = unsigned;
enum ShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};

// The Windows virtual-key codes the engine and the application use; letters and digits are their ASCII codes.
enum VirtualKey : int {
    VK_LBUTTON = 1, // the mouse buttons count as keys
    VK_RBUTTON = 2,
    VK_MBUTTON = 4,
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112, // VK_F2 .. VK_F12 follow
    VK_F12 = 123,
};

} // namespace plat
