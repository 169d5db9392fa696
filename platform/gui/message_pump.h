#pragma once
// The Qt side of the message-pump hooks.

namespace plat {

// Runs painting, timers and posted messages while user input waits. Input that the window system delivers
// meanwhile is held back from the program's windows and delivered, in order, once no such pump is under way and
// the event loop that was running when it came runs again; key presses and releases reach the key state at once,
// so a long run can still ask whether Escape is down.
void ProcessMessagesHoldingInput();

// Runs everything, user input included (input held by an outer pump goes out first).
void ProcessMessagesWithAllInput();

} // namespace plat
