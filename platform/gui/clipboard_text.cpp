/*
 * Sends text to one process-wide hook when it is set, otherwise to Qt's clipboard; a recorder puts
 * itself into that hook and later restores it.
 */
#include "platform/gui/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace plat {

ClipboardUnicodeSink& ClipboardUnicodeHook()
{
    static ClipboardUnicodeSink hook;
    return hook;
}

void SetClipboardUnicode(const std::u32string& text)
{
    if (const ClipboardUnicodeSink& hook = ClipboardUnicodeHook()) {
        hook(text);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdU32String(text));
}

ClipboardRecorder::ClipboardRecorder() : saved_(ClipboardUnicodeHook())
{
    ClipboardUnicodeHook() = [this](const std::u32string& text) { texts.push_back(text); };
}

ClipboardRecorder::~ClipboardRecorder()
{
    // Puts back the hook found at construction, so nested recorders must end in reverse order.
    ClipboardUnicodeHook() = saved_;
}

} // namespace plat
