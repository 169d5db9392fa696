/*
 * Converts between byte strings and QString through UTF-32, using the same code page both ways.
 */
#include "platform/gui/ansi_text.h"

#include "platform/core/codepage.h"

namespace plat {

QString FromAnsi(std::string_view bytes)
{
    return QString::fromStdU32String(GetCodePage(AnsiCodePage).Decode(bytes));
}

std::string ToAnsi(const QString& text)
{
    return GetCodePage(AnsiCodePage).Encode(text.toStdU32String());
}

} // namespace plat
