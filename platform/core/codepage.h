#pragma once
// Code pages: the page's bytes stay bytes everywhere; this module turns them into characters only where text
// leaves the engine (canvas, clipboard, widgets, file names), and knows which bytes make up each character.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// Code page numbers that stand for the system's fixed pages (as on a German Windows system).
inline constexpr int CP_ACP = 0;   // ANSI: 1252
inline constexpr int CP_OEMCP = 1; // OEM: 850
inline constexpr int CP_MACCP = 2; // Mac: 10000
inline constexpr int AnsiCodePage = 1252;
inline constexpr int OemCodePage = 850;
inline constexpr int MacCodePage = 10000;

// Windows font charsets.
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int MAC_CHARSET = 77;
inline constexpr int SHIFTJIS_CHARSET = 128;
inline constexpr int HANGEUL_CHARSET = 129;
inline constexpr int JOHAB_CHARSET = 130;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;
inline constexpr int GREEK_CHARSET = 161;
inline constexpr int TURKISH_CHARSET = 162;
inline constexpr int VIETNAMESE_CHARSET = 163;
inline constexpr int HEBREW_CHARSET = 177;
inline constexpr int ARABIC_CHARSET = 178;
inline constexpr int BALTIC_CHARSET = 186;
inline constexpr int RUSSIAN_CHARSET = 204;
inline constexpr int THAI_CHARSET = 222;
inline constexpr int EASTEUROPE_CHARSET = 238;
inline constexpr int OEM_CHARSET = 255;

// Replacement character for a lone lead byte or a byte the page does not define.
inline constexpr char32_t ReplacementChar = 0xFFFD;

// Characters decoded from bytes, each with the offset of its first byte; Start has one more entry than Text,
// the byte length, so that character i covers bytes [Start[i], Start[i + 1]).
struct TDecodedText
{
    std::u32string Text;
    std::vector<int> Start;
};

class TCodePage
{
public:
    // Builds the page from glibc's converter; raises plat::Exception when glibc does not know it.
    explicit TCodePage(int number);

    // The real page number (1252 for CP_ACP).
    int Number() const { return number_; }
    bool IsDoubleByte() const { return doubleByte_; }
    bool IsLeadByte(unsigned char b) const { return doubleByte_ && pairs_[b] != nullptr; }

    // Bytes of the character that starts at offset i: 2 for a lead byte with a byte after it, else 1.
    int CharLength(std::string_view s, size_t i) const
    {
        return i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    }

    // The character at offset i (i < s.size()); len receives its byte count.
    char32_t DecodeChar(std::string_view s, size_t i, int& len) const
    {
        const auto b = static_cast<unsigned char>(s[i]);
        if (IsLeadByte(b)) {
            if (i + 1 >= s.size()) {
                len = 1;
                return ReplacementChar;
            }
            len = 2;
            return pairs_[b][static_cast<unsigned char>(s[i + 1])];
        }
        len = 1;
        return single_[b];
    }
    std::u32string Decode(std::string_view bytes) const;
    TDecodedText DecodeWithOffsets(std::string_view bytes) const;
    // A character the page cannot hold becomes its nearest form the page has (NearestForm), else '?'.
    std::string Encode(std::u32string_view text) const;
    // Decoded as UTF-8, for texts that leave the program through a UTF-8 interface.
    std::string ToUtf8(std::string_view bytes) const;
    std::string FromUtf8(std::string_view utf8) const;

    // Case mapping that keeps the byte length: a character whose other case the page cannot hold in as many
    // bytes stays as it is.
    std::string UpperCase(std::string_view s) const { return MapCase(s, true); }
    std::string LowerCase(std::string_view s) const { return MapCase(s, false); }
    // Case-insensitive comparison of the decoded characters by code point: -1, 0 or 1.
    int CompareText(std::string_view a, std::string_view b) const;

private:
    std::string MapCase(std::string_view s, bool upper) const;
    std::string MapCasePairs(std::string_view s, bool upper) const;
    int CompareTextPairs(std::string_view a, std::string_view b) const;
    // Appends the bytes of c, of its nearest form, or '?'.
    void EncodeChar(char32_t c, std::string& out) const;

    int number_;
    bool doubleByte_ = false;
    char32_t single_[256] = {};
    unsigned char upper_[256] = {};
    unsigned char lower_[256] = {};
    // Per byte on its own, the code point it compares as: lower case of its upper case.
    char32_t fold_[256] = {};
    // Per lead byte the characters of its 256 pairs; nullptr for bytes that lead nothing.
    std::vector<std::u32string> pairTables_;
    const char32_t* pairs_[256] = {};
    // Character to bytes: one byte (< 0x100) or lead << 8 | trail.
    std::unordered_map<char32_t, uint16_t> encode_;
};

// The page for a number (0, 1, 2 stand for the system pages); nullptr when the page is not one we can decode.
// Pages are built once and live until the program ends.
const TCodePage* FindCodePage(int codePage);
// Like FindCodePage, falling back to the ANSI page.
const TCodePage& GetCodePage(int codePage);
bool IsValidCodePage(int codePage);
// 0, 1 and 2 resolved to the system pages; other numbers unchanged.
int ResolveCodePage(int codePage);

// The code page of a font charset; DEFAULT_CHARSET is the ANSI page; 0 when the charset has no code page
// (SYMBOL_CHARSET, unknown values).
int CharsetToCodePage(int charset);

// On the ANSI page (1252).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// On a given page (0, 1, 2 for the system pages; an unknown page counts as ANSI).
std::string AnsiUpperCase(std::string_view s, int codePage);
std::string AnsiLowerCase(std::string_view s, int codePage);
int AnsiCompareText(std::string_view a, std::string_view b, int codePage);

// UTF-8 helpers for the edges of the program.
std::string Utf32ToUtf8(std::u32string_view text);
std::u32string Utf8ToUtf32(std::string_view utf8);

} // namespace plat
