/*
 * Holds the code page tables to literal bytes and characters, in decoding, encoding, lead bytes,
 * case mapping, comparison and UTF-8 conversion. Most tests loop over a table of cases and print
 * the page number on failure. Pages are reached through FindCodePage, which returns null for an
 * unknown number, or GetCodePage, which falls back to 1252; the Ansi functions take a page number
 * and use 1252 without one. The tests share no state and can run in any order.
 */
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

TEST(CodePage, DecodesEachCharacterWithTheBytesItCameFrom)
{
    struct Case
    {
        int page;
        std::string bytes;
        std::u32string text;
        std::vector<int> start; // first byte of each character, then the length
    };
    // Start has one entry more than the text has characters. For a, 88 9F, b on page 932 the
    // characters begin at 0, 1 and 3, and the closing 4 is the byte length. That literal is split
    // because a hex escape takes every hex digit that follows, so \x9Fb would be read as one
    // number.
    const std::vector<Case> cases = {
        {1252, "\x80", U"\u20AC", {0, 1}},
        {0, "A\x80z", U"A\u20ACz", {0, 1, 2, 3}},
        {1252, "\x81\x9D", U"\u0081\u009D", {0, 1, 2}}, // undefined bytes keep their value
        {932, "\x88\x9F", U"\u4E9C", {0, 2}},
        {932, "\x81\x60", U"\uFF5E", {0, 2}},
        {932,
         "a\x88\x9F"
         "b",
         U"a\u4E9Cb",
         {0, 1, 3, 4}},
        {932, "\xB1", U"\uFF71", {0, 1}},      // half-width katakana: one byte
        {932, "a\x88", U"a\uFFFD", {0, 1, 2}}, // lone lead byte at the end
        {936, "\xC4\xE3", U"\u4F60", {0, 2}},
        {949, "\xB0\xA1", U"\uAC00", {0, 2}},
        {950, "\xA4\x40", U"\u4E00", {0, 2}},
        {1361, "\x88\x61", U"\uAC00", {0, 2}},
        {1258, "a\xEC", U"a\u0301", {0, 1, 2}}, // the tone mark stays its own character
        {1251, "\xC0", U"\u0410", {0, 1}},
        {1250, "\x8A", U"\u0160", {0, 1}},
        {874, "\xA1", U"\u0E01", {0, 1}},
        {1253, "\xC1", U"\u0391", {0, 1}},
        {1254, "\xDD", U"\u0130", {0, 1}},
        {1255, "\xE0", U"\u05D0", {0, 1}},
        {1256, "\xC7", U"\u0627", {0, 1}},
        {1257, "\xC0", U"\u0104", {0, 1}},
        {CP_OEMCP, "\x81", U"\u00FC", {0, 1}},
        {CP_MACCP, "\x8A", U"\u00E4", {0, 1}},
    };
    for (const auto& c : cases) {
        const TCodePage* page = FindCodePage(c.page);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(page, nullptr) << c.page;
        const TDecodedText decoded = page->DecodeWithOffsets(c.bytes);
        EXPECT_EQ(decoded.Text, c.text) << c.page << " " << c.bytes;
        EXPECT_EQ(decoded.Start, c.start) << c.page << " " << c.bytes;
        // The plain Decode must give the same text as the variant with offsets.
        EXPECT_EQ(page->Decode(c.bytes), c.text) << c.page;
    }
}

TEST(CodePage, EncodesWithQuestionMarksForWhatThePageLacks)
{
    struct Case
    {
        int page;
        std::u32string text;
        std::string bytes;
    };
    // One question mark stands for one character, also beyond U+FFFF: a, U+1F600, b gives the
    // three bytes a?b. The 1251 row shows that a letter with a near form does not become a
    // question mark.
    const std::vector<Case> cases = {
        {932, U"\u4E9C", "\x88\x9F"}, {932, U"x\uFF5Ey", "x\x81\x60y"}, {1252, U"\u20AC\u00E4", "\x80\xE4"},
        {1252, U"\u4E9C", "?"},       {1252, U"a\U0001F600b", "a?b"},   {1251, U"\u00E4", "a"},
        {949, U"\uAC00", "\xB0\xA1"}, {CP_MACCP, U"\u00E4", "\x8A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCodePage(c.page).Encode(c.text), c.bytes) << c.page;
}

TEST(CodePage, WhatThePageLacksTakesTheNearestFormItHas)
{
    struct Case
    {
        int page;
        std::u32string text;
        std::string bytes;
    };
    // The rows fix an order of choice: the page's own bytes first, then a near form, and a
    // question mark last. U+0158 is D8 on page 1250, which has it, but R on 1252, and the kanji
    // U+4E9C on 1251 ends as a question mark.
    const std::vector<Case> cases = {
        {1252, U"a\u2002b\u2003c\u3000d", "a b c d"},               // en, em and ideographic space
        {932, U"\u00A0\u2009", "  "},                               // no-break and thin space
        {1252, U"\u2212\u2010\u2011", "---"},                       // minus, hyphen, non-breaking hyphen
        {850, U"\u2013\u2014\u2015", "---"},                        // en and em dash, horizontal bar
        {850, U"\u2018\u2019\u201C\u201D\u2039\u203A", "''\"\"<>"}, // typographic quotes
        {1252, U"\u0158\u0141\u0159\u0142\u0151", "RLrlo"},         // marked letters 1252 lacks
        {1251, U"\u00E9\u00C5\u00FF\u01CD\u0219", "eAyAs"},         // Latin-1, Extended-A and -B on a Cyrillic page
        {932, U"\u00FC\u0158", "uR"},
        {1250, U"\u0158\u0141", "\xD8\xA3"},           // the page's own letters win
        {1252, U"\u2013\u201C\u00A0", "\x96\x93\xA0"}, // so do its own dashes, quotes and spaces
        {932, U"\u3000\u2015", "\x81\x40\x81\x5C"},
        {1251, U"\u00C6\u00DF\u00D0\u4E9C", "????"}, // ligature, sharp s, eth, a kanji: nothing near
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCodePage(c.page).Encode(c.text), c.bytes) << c.page << " " << c.bytes;
}

TEST(CodePage, RoundTripsEveryDefinedByteOfTheSingleBytePages)
{
    // The round trip can hold only if no two defined bytes of a page decode to the same character,
    // since Encode can give back just one of them.
    for (int number : {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 850, 10000}) {
        const TCodePage& page = GetCodePage(number);
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const std::u32string text = page.Decode(byte);
            // Guards the text[0] below and states that one byte makes exactly one character, even
            // where the byte is undefined.
            ASSERT_EQ(text.size(), 1u);
            // Undefined bytes that share the replacement character cannot be told apart again, so
            // they are left out.
            if (text[0] != ReplacementChar) {
                EXPECT_EQ(page.Encode(text), byte) << number << " byte " << b;
            }
        }
    }
}

TEST(CodePage, LeadBytesFollowThePagesOwnRanges)
{
    struct Case
    {
        int page;
        // Unsigned, so that values from 0x80 up keep their value where char is signed.
        unsigned char byte;
        bool lead;
    };
    // The rows sit on the edges of the ranges. On page 932 lead bytes run up to 9F and start again
    // at E0, and A0 and A5 in between are not lead bytes; FC is the last one and FD is outside.
    const std::vector<Case> cases = {
        {932, 0x81, true},  {932, 0x9F, true},   {932, 0xA0, false}, {932, 0xA5, false}, {932, 0xE0, true},
        {932, 0xFC, true},  {932, 0xFD, false},  {932, 0x80, false}, {936, 0x81, true},  {936, 0xFE, true},
        {936, 0xFF, false}, {949, 0x80, false},  {950, 0xA4, true},  {1361, 0x84, true}, {1361, 0xD4, false},
        {1361, 0xD8, true}, {1252, 0x81, false},
    };
    // The cast to int prints the byte as a number instead of a raw character.
    for (const auto& c : cases)
        EXPECT_EQ(GetCodePage(c.page).IsLeadByte(c.byte), c.lead) << c.page << " " << int(c.byte);
    EXPECT_FALSE(GetCodePage(1252).IsDoubleByte());
    EXPECT_TRUE(GetCodePage(950).IsDoubleByte());
}

TEST(CodePage, SystemPagesAreFixed)
{
    // The system pages resolve to constants here, so the expected bytes in the other tests do not
    // depend on the machine's settings.
    EXPECT_EQ(ResolveCodePage(CP_ACP), 1252);
    EXPECT_EQ(ResolveCodePage(CP_OEMCP), 850);
    EXPECT_EQ(ResolveCodePage(CP_MACCP), 10000);
    EXPECT_EQ(GetCodePage(0).Number(), 1252);
    // Null is the only sign that a number is unknown; GetCodePage hides it behind the fallback.
    EXPECT_EQ(FindCodePage(42), nullptr);
    EXPECT_FALSE(IsValidCodePage(65000));
    EXPECT_EQ(GetCodePage(42).Number(), 1252); // unknown pages fall back to ANSI
}

TEST(CodePage, CharsetsMapToTheirPages)
{
    struct Case
    {
        int charset, page;
    };
    // A charset without a page of its own gives 0, both for SYMBOL_CHARSET and for the unknown 99.
    // DEFAULT_CHARSET gives 1252 outright.
    const std::vector<Case> cases = {
        {ANSI_CHARSET, 1252},       {DEFAULT_CHARSET, 1252}, {SYMBOL_CHARSET, 0},        {SHIFTJIS_CHARSET, 932},
        {HANGEUL_CHARSET, 949},     {JOHAB_CHARSET, 1361},   {GB2312_CHARSET, 936},      {CHINESEBIG5_CHARSET, 950},
        {GREEK_CHARSET, 1253},      {TURKISH_CHARSET, 1254}, {VIETNAMESE_CHARSET, 1258}, {HEBREW_CHARSET, 1255},
        {ARABIC_CHARSET, 1256},     {BALTIC_CHARSET, 1257},  {RUSSIAN_CHARSET, 1251},    {THAI_CHARSET, 874},
        {EASTEUROPE_CHARSET, 1250}, {MAC_CHARSET, 10000},    {OEM_CHARSET, 850},         {99, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharsetToCodePage(c.charset), c.page) << c.charset;
}

TEST(CodePage, CaseMappingKeepsTheByteLength)
{
    struct Case
    {
        int page;
        std::string in, upper, lower;
    };
    // The distance between the cases varies within page 1252: E4 to C4 is 0x20, 9A to 8A is 0x10
    // and FF to 9F is 0x60, so no fixed offset would do. Two-byte characters change as a unit: 82
    // 81 becomes 82 60, and the second byte is not treated as a letter of its own.
    const std::vector<Case> cases = {
        {1252, "abc\xE4\xF6\xFC\xDF", "ABC\xC4\xD6\xDC\xDF", "abc\xE4\xF6\xFC\xDF"}, // sharp s has no one-byte upper
        {1252, "\xFF\x9A\x9C", "\x9F\x8A\x8C", "\xFF\x9A\x9C"},
        {1252, "\xB5x", "\xB5X", "\xB5x"}, // micro sign: its capital is not in the page
        {1251, "\xE0\xC0", "\xC0\xC0", "\xE0\xE0"},
        {1253, "\xE1", "\xC1", "\xE1"},
        {932,
         "a\x88\x9F"
         "b",
         "A\x88\x9F"
         "B",
         "a\x88\x9F"
         "b"},
        {932, "\x82\x81", "\x82\x60", "\x82\x81"}, // full-width a to full-width A, both two bytes
        {932, "\x82\x60x", "\x82\x60X", "\x82\x81x"},
        {932, "\x88", "\x88", "\x88"}, // lone lead byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiUpperCase(c.in, c.page), c.upper) << c.page << " " << c.in;
        // The input is the upper column, not in, so lower is what remains after going up and down:
        // E0 C0 on page 1251 becomes C0 C0 and then E0 E0.
        EXPECT_EQ(AnsiLowerCase(c.upper, c.page), c.lower) << c.page << " " << c.in;
        EXPECT_EQ(AnsiUpperCase(c.in, c.page).size(), c.in.size());
    }
    // No page number is given, so 1252 applies. The literals are split after DF because the e that
    // follows would count as a hex digit.
    EXPECT_EQ(AnsiUpperCase("stra\xDF"
                            "e \xE9t\xE9"),
              "STRA\xDF"
              "E \xC9T\xC9");
    EXPECT_EQ(AnsiLowerCase("\xC4RGER"), "\xE4rger");
}

TEST(CodePage, CompareTextIgnoresCaseOfEveryLetter)
{
    struct Case
    {
        std::string a, b;
        int want;
    };
    // The last row tells folding from byte order: as bytes, B (42) comes before a (61), but with
    // case ignored a comes first.
    const std::vector<Case> cases = {
        {"\xC4rger", "\xE4RGER", 0}, {"abc", "ABD", -1}, {"abd", "ABC", 1},
        {"ab", "abc", -1},           {"abc", "ab", 1},   {"", "", 0},
        {"\x8A", "\x9A", 0},         {"a", "B", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiCompareText(c.a, c.b), c.want) << c.a << " / " << c.b;
    EXPECT_TRUE(AnsiSameText("\xC9t\xE9", "\xE9T\xC9"));
    // The same bytes are read in two ways. On page 932 each side is one full-width letter and the
    // two differ only in case; on 1252 each side is two characters, and the second ones, 81 and
    // 60, are unrelated.
    EXPECT_EQ(AnsiCompareText("\x82\x81", "\x82\x60", 932), 0);
    EXPECT_NE(AnsiCompareText("\x82\x81", "\x82\x60", 1252), 0);
}

TEST(CodePage, Utf8EdgesConvertBothWays)
{
    const TCodePage& page = GetCodePage(1252);
    EXPECT_EQ(page.ToUtf8("\x80 \xE4"), "\xE2\x82\xAC \xC3\xA4");
    // The last character takes three UTF-8 bytes but yields one question mark, so the replacement
    // goes by character and not by byte.
    EXPECT_EQ(page.FromUtf8("\xE2\x82\xAC \xC3\xA4 \xE4\xBA\x9C"), "\x80 \xE4 ?");
    EXPECT_EQ(Utf8ToUtf32("a\xC3"), U"a\uFFFD"); // cut sequence
    EXPECT_EQ(Utf8ToUtf32("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(Utf32ToUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
}
