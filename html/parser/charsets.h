#pragma once
// Character-set names as pages give them (META content types, FONT CHARSET) turned into Windows charset numbers,
// and the two Japanese encodings that Windows fonts cannot show, JIS and EUC-JP, turned into Shift-JIS.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace html {

// Not a charset: marks EUC-JP text, which is converted to Shift-JIS and then shown with charset 128.
inline constexpr std::uint8_t EucJpMarker = 30;

struct CharsetRow
{
    std::string_view Fragment; // lower case, searched for anywhere in the name
    std::uint8_t Charset;
};

// Searched in order: the first fragment found wins, so iso-8859-15 stops at "8859-1".
extern const std::array<CharsetRow, 46> CharsetNameTable;

// The row of the first fragment that occurs in name (compared in lower case); false when none does. A name with
// "euc-jp" gives EucJpMarker: the lexer's CharsetFromName converts the document and answers 128 instead.
bool LookUpCharsetName(std::string_view name, std::uint8_t& charset);

// The Shift-JIS bytes of a JIS X 0208 pair of 7-bit bytes.
constexpr std::uint8_t ShiftJisFirstByte(std::uint8_t j1)
{
    return static_cast<std::uint8_t>(j1 <= 0x5E ? (j1 + 1) / 2 + 0x70 : (j1 + 1) / 2 + 0xB0);
}
constexpr std::uint8_t ShiftJisSecondByte(std::uint8_t j1, std::uint8_t j2)
{
    if (j1 % 2 == 1)
        return static_cast<std::uint8_t>(j2 + 0x1F + (j2 >= 0x60 ? 1 : 0));
    return static_cast<std::uint8_t>(j2 + 0x7E);
}

// EUC-JP to Shift-JIS in place: every pair of bytes above $A0 becomes a Shift-JIS pair, a half-width katakana
// ($8E and its byte) the pair of its full-width form, the rest stays, so the length and every offset are kept
// (text already read keeps its place).
void EucToShiftJisInPlace(std::string& text);
std::string EucToShiftJis(std::string_view text);

// ISO-2022-JP to Shift-JIS: ESC ( B and ESC ( J switch to single bytes, ESC $ @ and ESC $ B to pairs; the
// escapes are dropped. Starts with single bytes.
std::string JisToShiftJis(std::string_view text);
// Whether the text switches to JIS pairs anywhere (ESC $ @ or ESC $ B), which is what makes a page JIS.
bool HasJisEscape(std::string_view text);

} // namespace html
