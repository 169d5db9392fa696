#include "html/support/text_routines.h"

#include "platform/core/strings.h"

namespace html {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string TrimBlanks(std::string_view s)
{
    return plat::Trim(s);
}

void ReplaceAllChars(std::string& s, char from, char to)
{
    for (char& c : s)
        if (c == from)
            c = to;
}

std::string MarkupEscaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 16);
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void DecodePercentEscapes(std::string& s)
{
    // One pass with a read and a write index. Everything before the read index holds no "%" that is still to be
    // decoded, so rescanning from the start, as a naive loop would, finds the same "%" this pass stands on.
    const size_t n = s.size();
    size_t read = 0, write = 0;
    while (read < n) {
        if (s[read] != '%') {
            s[write++] = s[read++];
            continue;
        }
        if (n - read - 1 < 2)
            break;
        const int high = HexValue(s[read + 1]);
        const int low = HexValue(s[read + 2]);
        if (high < 0 || low < 0)
            break;
        // The decoded character takes the place of the second digit and is looked at again: a produced "%"
        // starts the next escape with the two characters behind it.
        read += 2;
        s[read] = static_cast<char>(high * 16 + low);
        if (s[read] != '%')
            s[write++] = s[read++];
    }
    if (write == read)
        return;
    // The rest from the stopping point stays as written.
    while (read < n)
        s[write++] = s[read++];
    s.resize(write);
}

std::string UrlToLocalPath(std::string_view url)
{
    std::string s(url);
    DecodePercentEscapes(s);
    if (s.find('/') == std::string::npos)
        return s;
    const std::string lower = plat::LowerCase(s);
    if (int p = plat::Pos("file:///", lower); p > 0)
        plat::Delete(s, p, 8);
    else if (int q = plat::Pos("file://", lower); q > 0)
        plat::Delete(s, q, 7);
    ReplaceAllChars(s, '|', ':');
    ReplaceAllChars(s, '/', '\\');
    return s;
}

std::string UrlToServerPath(std::string_view url, std::string_view serverRoot)
{
    std::string s = TrimBlanks(UrlToLocalPath(url));
    if (!s.empty() && !serverRoot.empty() && s.rfind("\\\\", 0) != 0 && plat::Pos(":", s) != 2 && s[0] == '\\')
        return std::string(serverRoot) + s;
    return s;
}

} // namespace html
