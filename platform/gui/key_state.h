#pragma once
// Keys on the Qt side: the Windows virtual-key code of a Qt key, and the application-wide key state that code
// without Qt asks through plat::IsKeyDown.

class QEvent;

namespace plat {

// Qt's key to the Windows virtual-key code; 0 when there is none.
int VirtualKeyOf(int key);

// Follows every key press and release, and every mouse button press and release, that the application delivers
// and answers plat::IsKeyDown from it (the buttons as VK_LBUTTON, VK_RBUTTON and VK_MBUTTON).
// A key counts as released when the application loses the focus, since its release then goes elsewhere.
void InstallKeyStateTracker();

// Passes a key event to the key state by hand, for input that is held back from delivery (our message pump).
void TrackKeyEvent(const QEvent& event);

} // namespace plat
