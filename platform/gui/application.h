#pragma once
// Start-up of the Qt side: fixed settings of the port and the hooks pointed at Qt.
class QApplication;

namespace plat {

// Sets the attributes that must be set before the QApplication exists (fixed 96 dpi, no high-dpi scaling).
void PrepareApplication();

// Lets the controls paint through the canvas layer on their pictures; part of InstallQtHooks.
void InstallScreenPainting();

// Points the message-pump, beep, message-box, error-box and clipboard hooks at Qt. Message boxes carry German
// button texts ("&Ja", "&Nein", "OK", "Abbrechen").
void InstallQtHooks();

} // namespace plat
