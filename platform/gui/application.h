#pragma once
// Start-up of the Qt side: fixed settings of the port and the hooks pointed at Qt.
class QApplication;

namespace plat {

// Sets the attributes that must be set before the QApplication exists (fixed 96 dpi, no high-dpi scaling).
void PrepareApplication();

// Points the message-pump, beep, message-box and error-box hooks at Qt.
void InstallQtHooks();

} // namespace plat
