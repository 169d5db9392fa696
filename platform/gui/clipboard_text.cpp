#include "platform/gui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace plat {

ClipboardTextSink& ClipboardTextHook()
{
    static ClipboardTextSink hook;
    return hook;
}

void SetClipboardText(const std::u32string& text)
{
    if (const ClipboardTextSink& hook = ClipboardTextHook()) {
        hook(text);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdU32String(text));
}

ClipboardRecorder::ClipboardRecorder() : saved_(ClipboardTextHook())
{
    ClipboardTextHook() = [this](const std::u32string& text) { texts.push_back(text); };
}

ClipboardRecorder::~ClipboardRecorder()
{
    ClipboardTextHook() = saved_;
}

} // namespace plat
