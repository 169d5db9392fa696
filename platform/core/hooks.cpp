#include "platform/core/hooks.h"

namespace plat {

Hooks& CurrentHooks()
{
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
    return mrCancel;
}

void ShowErrorBox(const std::string& message)
{
    if (auto& f = CurrentHooks().errorBox)
        f(message);
}

void SetClipboardText(const std::string& text)
{
    if (auto& f = CurrentHooks().setClipboardText)
        f(text);
}

std::string ClipboardText()
{
    if (auto& f = CurrentHooks().clipboardText)
        return f();
    return {};
}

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
    h.setClipboardText = [this](const std::string& text) { clipboard = text; };
    h.clipboardText = [this] { return clipboard; };
}

HookRecorder::~HookRecorder()
{
    CurrentHooks() = saved_;
}

} // namespace plat
