#pragma once
// Texts of our own that reach Qt widgets, titles and the clipboard are windows-1252 bytes.
#include <QString>

#include <string>
#include <string_view>

namespace plat {

QString FromAnsi(std::string_view bytes);
// Characters outside windows-1252 become '?'.
std::string ToAnsi(const QString& text);

} // namespace plat
