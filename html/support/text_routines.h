#pragma once
// Small string and path routines that most of the engine uses. Strings are bytes; positions count from 1 where
// the routines speak of positions.
#include <string>
#include <string_view>

namespace html {

inline int SmallerOf(int a, int b)
{
    return a < b ? a : b;
}
inline int LargerOf(int a, int b)
{
    return a > b ? a : b;
}

// s without its leading and trailing bytes of code 32 or less (blanks and control characters).
std::string TrimBlanks(std::string_view s);
void ReplaceAllChars(std::string& s, char from, char to);
// s as text that can stand in a document or inside a quoted attribute: "&", "<", ">" and """ as references.
std::string MarkupEscaped(std::string_view s);

// Decodes "%" escapes in place, from the first "%" on, until a "%" with fewer than two characters behind it or
// with a non-hexadecimal escape stops it (that escape and everything after it stay as written). A "%" that an
// escape produces is read again together with the two characters that follow it, so "%2541" gives "A".
void DecodePercentEscapes(std::string& s);

// The local file path of a link or file URL: percent-decoded; when it holds a "/", the first "file:///" (or else
// "file://") is dropped, "|" becomes ":" and "/" becomes "\". The path keeps the Windows form; the file layer
// maps it at the disk (and treats rooted, drive and network names as missing).
std::string UrlToLocalPath(std::string_view url);

// UrlToLocalPath, blank-trimmed, with serverRoot in front of a path that starts with a single "\".
std::string UrlToServerPath(std::string_view url, std::string_view serverRoot);

} // namespace html
