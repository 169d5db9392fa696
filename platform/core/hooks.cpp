/*
 * Routes requests to the user interface through one process-wide table of callbacks. The free
 * functions look up their slot in it on every call, and an empty slot makes the request do nothing
 * or give a neutral answer. The recorder puts its own callbacks into the same table and restores
 * the saved ones when it is destroyed.
 */
#include "platform/core/hooks.h"

#include "platform/core/codepage.h"

namespace plat {

Hooks& CurrentHooks()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Hooks hooks;
    return hooks;
}

void ProcessMessages()
{
    if (auto& f = CurrentHooks().processMessages)
        f();
}

void ProcessMessagesWithInput()
{
    if (auto& f = CurrentHooks().processMessagesWithInput)
        f();
}

void Beep()
{
    if (auto& f = CurrentHooks().beep)
        f();
}

int MessageBox(const std::string& text, const std::string& caption, MsgKind kind, unsigned buttons)
{
    if (auto& f = CurrentHooks().messageBox)
        return f(text, caption, kind, buttons);
    // Without a hook nobody can agree to anything, so the answer is a cancel whatever buttons were
    // offered.
    return mrCancel;
}

void ShowErrorBox(const std::string& message)
{
    if (auto& f = CurrentHooks().errorBox)
        f(message);
}

void SetClipboardUnicode(const std::u32string& text)
{
    if (auto& f = CurrentHooks().setClipboardUnicode)
        f(text);
}

std::u32string ClipboardUnicode()
{
    if (auto& f = CurrentHooks().clipboardUnicode)
        return f();
    return {};
}

void SetClipboardText(const std::string& text)
{
    SetClipboardUnicode(GetCodePage(AnsiCodePage).Decode(text));
}

std::string ClipboardText()
{
    return GetCodePage(AnsiCodePage).Encode(ClipboardUnicode());
}

// The lambdas hold this, so nested recorders must end in reverse order of creation.
HookRecorder::HookRecorder() : saved_(CurrentHooks())
{
    Hooks& h = CurrentHooks();
    h.processMessages = [this] {
        ++pumps;
        if (onPump)
            onPump();
    };
    h.processMessagesWithInput = [this] {
        ++inputPumps;
        if (onPump)
            onPump();
    };
    h.beep = [this] { ++beeps; };
    h.messageBox = [this](const std::string& text, const std::string& caption, MsgKind kind, unsigned buttons) {
        boxes.push_back({text, caption, kind, buttons});
        return answer;
    };
    h.errorBox = [this](const std::string& message) { errors.push_back(message); };
    h.setClipboardUnicode = [this](const std::u32string& text) {
        clipboardTexts.push_back(text);
        clipboard = GetCodePage(AnsiCodePage).Encode(text);
    };
    h.clipboardUnicode = [this] { return GetCodePage(AnsiCodePage).Decode(clipboard); };
}

HookRecorder::~HookRecorder()
{
    CurrentHooks() = saved_;
}

} // namespace plat
