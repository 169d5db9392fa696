#include "html/parser/charsets.h"

namespace html {

const std::array<CharsetRow, 46> CharsetNameTable = {{
    {"1252", 0},         {"8859-1", 0},     {"1253", 161},      {"8859-7", 161},     {"1250", 238},
    {"8859-2", 238},     {"1251", 204},     {"8859-5", 204},    {"koi", 204},        {"866", 204},
    {"1254", 162},       {"8859-3", 162},   {"8859-9", 162},    {"1257", 186},       {"8859-4", 186},
    {"932", 128},        {"949", 129},      {"936", 134},       {"950", 136},        {"1255", 177},
    {"1256", 178},       {"1258", 163},     {"874", 222},       {"ansi", 0},         {"default", 1},
    {"symbol", 2},       {"shiftjis", 128}, {"shift_jis", 128}, {"x-sjis", 128},     {"hangeul", 129},
    {"gb2312", 134},     {"big5", 136},     {"oem", 255},       {"johab", 130},      {"hebrew", 177},
    {"arabic", 178},     {"greek", 161},    {"turkish", 162},   {"vietnamese", 163}, {"thai", 222},
    {"easteurope", 238}, {"russian", 204},  {"euc-kr", 129},    {"5601", 129},       {"euc-jp", EucJpMarker},
    {"8859-15", 0},
}};

bool LookUpCharsetName(std::string_view name, std::uint8_t& charset)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    for (const CharsetRow& row : CharsetNameTable)
        if (lower.find(row.Fragment) != std::string::npos) {
            charset = row.Charset;
            return true;
        }
    return false;
}

namespace {

// The full-width JIS X 0208 forms of the half-width katakana $A1 to $DF, in order; the voicing marks become their
// spacing forms.
constexpr std::array<std::uint16_t, 63> FullWidthKatakana = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523, 0x2525, 0x2527, 0x2529, 0x2563, 0x2565,
    0x2567, 0x2543, 0x213C, 0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F, 0x2531, 0x2533,
    0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F, 0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C,
    0x254D, 0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2564,
    0x2566, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};

constexpr std::uint8_t SingleShift2 = 0x8E; // EUC-JP: a half-width katakana byte follows

} // namespace

void EucToShiftJisInPlace(std::string& text)
{
    enum { Single, AfterFirst, AfterSecond } state = Single;
    std::uint8_t first = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
        if (b == SingleShift2 && next >= 0xA1 && next <= 0xDF) {
            // Shift-JIS has the half-width form in one byte; its full-width form keeps the two bytes and so the
            // length.
            const std::uint16_t jis = FullWidthKatakana[next - 0xA1];
            const auto j1 = static_cast<std::uint8_t>(jis >> 8), j2 = static_cast<std::uint8_t>(jis & 0xFF);
            text[i] = static_cast<char>(ShiftJisFirstByte(j1));
            text[++i] = static_cast<char>(ShiftJisSecondByte(j1, j2));
            state = Single;
            continue;
        }
        if (b <= 0xA0) {
            state = Single;
            continue;
        }
        const auto j = static_cast<std::uint8_t>(b & 0x7F);
        if (state == AfterFirst) {
            text[i] = static_cast<char>(ShiftJisSecondByte(first, j));
            state = AfterSecond;
        } else {
            // The first byte depends on j1 alone, so it can be written before its partner is seen.
            first = j;
            text[i] = static_cast<char>(ShiftJisFirstByte(j));
            state = AfterFirst;
        }
    }
}

std::string EucToShiftJis(std::string_view text)
{
    std::string out(text);
    EucToShiftJisInPlace(out);
    return out;
}

namespace {

constexpr char Esc = 0x1B;

enum class JisSwitch { None, ToSingle, ToDouble };

// The escape that starts at i, when the whole of it lies in the text.
JisSwitch EscapeAt(std::string_view text, size_t i)
{
    if ((text[i] & 0x7F) != Esc || i + 2 >= text.size())
        return JisSwitch::None;
    const char a = static_cast<char>(text[i + 1] & 0x7F), b = static_cast<char>(text[i + 2] & 0x7F);
    if (a == '(' && (b == 'B' || b == 'J'))
        return JisSwitch::ToSingle;
    if (a == '$' && (b == '@' || b == 'B'))
        return JisSwitch::ToDouble;
    return JisSwitch::None;
}

} // namespace

std::string JisToShiftJis(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool pairs = false;
    size_t i = 0;
    while (i < text.size()) {
        const JisSwitch sw = EscapeAt(text, i);
        if (sw != JisSwitch::None) {
            pairs = sw == JisSwitch::ToDouble;
            i += 3;
            continue;
        }
        const auto j1 = static_cast<std::uint8_t>(text[i] & 0x7F);
        // A pair needs a second byte that does not start an escape; a lone byte is copied like a single one.
        if (pairs && i + 1 < text.size() && EscapeAt(text, i + 1) == JisSwitch::None) {
            const auto j2 = static_cast<std::uint8_t>(text[i + 1] & 0x7F);
            out += static_cast<char>(ShiftJisFirstByte(j1));
            out += static_cast<char>(ShiftJisSecondByte(j1, j2));
            i += 2;
        } else {
            out += static_cast<char>(j1);
            ++i;
        }
    }
    return out;
}

bool HasJisEscape(std::string_view text)
{
    return text.find("\x1b$@") != std::string_view::npos || text.find("\x1b$B") != std::string_view::npos;
}

} // namespace html
