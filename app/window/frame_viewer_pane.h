#pragma once
// The frame viewer in the main window's pane, with the form's stored values and its events bound to the form's
// handlers.
#include "app/window/viewer_commands.h"

namespace html {
class TFrameViewer;
}

namespace app {

// Makes FrameViewer1 client-aligned in the pane.
std::unique_ptr<TViewerCommands> MakeFrameViewer1(TForm1& form, QWidget& pane);

// The factory the program passes to its main window.
TViewerFactory FrameViewerFactory();

// The frame viewer behind the commands MakeFrameViewer1 made; nullptr for other commands.
html::TFrameViewer* FrameViewerOf(TViewerCommands& commands);

} // namespace app
