#pragma once
// Replaceable seams to the user interface: message pumping, the beep, message boxes, the error box and the
// clipboard's text.
// The GUI layer points them at Qt; tests install recorders.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class Exception;

// Button and result codes of the class library's message boxes.
enum MsgButtons : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum class MsgKind { Information, Warning, Error, Confirmation };

struct Hooks
{
    std::function<void()> processMessages;
    // Pumps user input too: for the one loop whose end is a mouse release or a key (auto-scroll while selecting).
    std::function<void()> processMessagesWithInput;
    std::function<void()> beep;
    // Returns the modal result of the button pressed.
    std::function<int(const std::string& text, const std::string& caption, MsgKind kind, unsigned buttons)> messageBox;
    // The class library's error box for an exception that reached the event loop.
    std::function<void(const std::string& message)> errorBox;
    // The clipboard's text, decoded: text from any code page survives the trip.
    std::function<void(const std::u32string& text)> setClipboardUnicode;
    std::function<std::u32string()> clipboardUnicode;
};

Hooks& CurrentHooks();

// Pumps painting, timers and posted messages; user input waits.
void ProcessMessages();
// Pumps everything, user input included.
void ProcessMessagesWithInput();
void Beep();
int MessageBox(const std::string& text, const std::string& caption, MsgKind kind, unsigned buttons);
void ShowErrorBox(const std::string& message);
// Replaces the clipboard's contents with the text.
void SetClipboardUnicode(const std::u32string& text);
std::u32string ClipboardUnicode();
// The same for bytes of the ANSI code page (1252); characters outside it come back as '?'.
void SetClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string ClipboardText();

// Installs recorders in place of the current hooks for the lifetime of the object (tests).
class HookRecorder
{
public:
    HookRecorder();
    ~HookRecorder();
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;

    struct Box
    {
        std::string text, caption;
        MsgKind kind;
        unsigned buttons;
    };
    int beeps = 0;
    int pumps = 0;
    int inputPumps = 0;
    std::vector<Box> boxes;
    std::vector<std::string> errors;
    std::string clipboard;                    // what the clipboard holds, as ANSI bytes
    std::vector<std::u32string> clipboardTexts; // every text put on the clipboard, in order
    int answer = mrOk;            // what every message box answers
    std::function<void()> onPump; // runs inside each pump of either kind, for re-entrancy tests

private:
    Hooks saved_;
};

} // namespace plat
