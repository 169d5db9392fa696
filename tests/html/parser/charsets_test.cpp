/*
 * Checks how charset names map to charset numbers, and how Japanese text in JIS or EUC form
 * becomes Shift-JIS. The early tests call the lookup and conversion functions directly, with edge
 * cases given as tables of input and expected bytes. The later ones drive a lexer, which converts
 * its own document text either when it starts or when a name found in a tag is handed back to it.
 * There the order of calls matters: the name has to be passed on while its tag is still the
 * current token, so that the text after it is read converted.
 */
#include "html/parser/charsets.h"
#include "html/parser/lexer.h"
#include "html/parser/token_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

namespace {

// 日本語かな in each of the three encodings.
const std::string ShiftJisText = "\x93\xFA\x96\x7B\x8C\xEA\x82\xA9\x82\xC8";
// ESC $ B switches to two-byte characters and ESC ( B switches back. The bytes between are those
// of EucText without the high bit: F| is 46 7C, and C6 FC in EUC.
const std::string JisText = "\x1B$BF|K\\8l$+$J\x1B(B";
const std::string EucText = "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xAB\xA4\xCA";

} // namespace

TEST(Charsets, NamesFindTheFirstFragmentInTableOrder)
{
    struct Case
    {
        std::string name;
        bool found;
        int charset;
    };
    // A name may sit inside a longer string, as in the full content value below, and letter case
    // is ignored. Punctuation still counts: shift_jis is found, Shift-JIS is not.
    const std::vector<Case> cases = {
        {"windows-1251", true, 204},
        {"UTF-8", false, 0},
        {"iso-8859-15", true, 0},
        {"ISO-8859-1", true, 0},
        {"iso-8859-2", true, 238},
        {"KOI8-R", true, 204},
        {"cp866", true, 204},
        {"shift_jis", true, 128},
        {"Shift-JIS", false, 0},
        {"sjis", false, 0},
        {"x-sjis", true, 128},
        {"Big5", true, 136},
        {"euc-kr", true, 129},
        {"ks_c_5601-1987", true, 129},
        {"x-euc-jp", true, EucJpMarker},
        {"gb2312", true, 134},
        {"windows-874", true, 222},
        {"us-ascii", false, 0},
        {"DEFAULT", true, 1},
        {"text/html; charset=windows-1253", true, 161},
        {"oem", true, 255},
        {"johab", true, 130},
    };
    for (const Case& c : cases) {
        // No row expects 77, so it shows that a failed lookup leaves the output untouched. The
        // charset given in the not-found rows is never compared.
        std::uint8_t charset = 77;
        EXPECT_EQ(LookUpCharsetName(c.name, charset), c.found) << c.name;
        EXPECT_EQ(charset, c.found ? c.charset : 77) << c.name;
    }
}

TEST(Charsets, JisPairsGiveTheirShiftJisBytes)
{
    // Two JIS leads share one Shift-JIS first byte, and the parity of the lead picks the range of
    // the second. With 21 as second byte, the even lead 30 gives 9F and the odd lead 5F gives 40.
    EXPECT_EQ(ShiftJisFirstByte(0x30), 0x88);
    EXPECT_EQ(ShiftJisSecondByte(0x30, 0x21), 0x9F);
    EXPECT_EQ(ShiftJisFirstByte(0x5F), 0xE0);
    EXPECT_EQ(ShiftJisSecondByte(0x5F, 0x21), 0x40);
    EXPECT_EQ(ShiftJisSecondByte(0x21, 0x60), 0x80); // odd lead past $5F skips $7F
    EXPECT_EQ(EucToShiftJis("\xB0\xA1"), "\x88\x9F");
}

TEST(Charsets, ThreeEncodingsOfOneTextGiveTheSameShiftJis)
{
    EXPECT_EQ(JisToShiftJis(JisText), ShiftJisText);
    EXPECT_EQ(EucToShiftJis(EucText), ShiftJisText);
    EXPECT_EQ(EucToShiftJis("plain <b>ASCII</b>"), "plain <b>ASCII</b>");
    EXPECT_EQ(JisToShiftJis("plain"), "plain");
    // Each pair stays two bytes and ASCII stays one, so the length is kept: 1 + 10 + 2 = 13.
    EXPECT_EQ(EucToShiftJis("a" + EucText + "\r\n").size(), EucText.size() + 3);
}

TEST(Charsets, EucBytesUpToA0StandAloneAndEndAPair)
{
    struct Case
    {
        std::string euc;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"\xB0"
         "A\xB0\xA1",
         "\x88"
         "A\x88\x9F"},                            // a lone lead: the next pair starts afresh
        {"\xA0\xB0\xA1", "\xA0\x88\x9F"},         // A0 is a single byte
        {"\xB0\xA0\xB0\xA1", "\x88\xA0\x88\x9F"}, // and ends a pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(EucToShiftJis(c.euc), c.want);
}

TEST(Charsets, EucHalfWidthKatakanaBecomeTheirFullWidthShiftJisPairs)
{
    struct Case
    {
        std::string euc;
        std::string want;
    };
    // Each 8E pair becomes another two-byte pair, so a voicing mark is not merged into the kana
    // before it, which would shorten the text.
    const std::vector<Case> cases = {
        {"\x8E\xB1", "\x83\x41"},                                                 // ｱ to ア
        {"\x8E\xA1\x8E\xA4", "\x81\x42\x81\x41"},                                 // ｡､ to 。、
        {"\x8E\xB6\x8E\xDE\x8E\xCA\x8E\xDF", "\x83\x4A\x81\x4A\x83\x6E\x81\x4B"}, // ｶﾞﾊﾟ: the marks stand apart
        {"\x8E\xA6\x8E\xDD", "\x83\x92\x83\x93"},                                 // ｦﾝ
        {"\x8E\xB0", "\x81\x5B"},                                                 // ｰ to ー
        {"\xC6\xFC\x8E\xB1\xC6\xFC", "\x93\xFA\x83\x41\x93\xFA"},                 // between kanji
        {"a\x8E\xA0"
         "b\x8E",
         "a\x8E\xA0"
         "b\x8E"}, // no katakana byte after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(EucToShiftJis(c.euc), c.want);
}

TEST(Charsets, JisEdgesNeverReadPastTheEnd)
{
    struct Case
    {
        std::string jis;
        std::string want;
    };
    // Recognised escapes vanish from the output; $@ acts like $B, and (J like (B.
    const std::vector<Case> cases = {
        {"\x1B$B\x30\x21\x30\x1B(BA", "\x88\x9F\x30"
                                      "A"},     // odd run: the lone byte is copied
        {"\x1B$B\x30\x21\x30", "\x88\x9F\x30"}, // lone byte at the very end
        {"\x1B$@\x30\x21\x1B(JB", "\x88\x9F"
                                  "B"},
        {"\x1B$", "\x1B$"},       // too short to switch
        {"\x1B(Xab", "\x1B(Xab"}, // unknown escapes are copied
        {"\xC1\xC2", "AB"},       // seven bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(JisToShiftJis(c.jis), c.want);
}

TEST(Charsets, JisDocumentIsConvertedBeforeReading)
{
    THtmlLexer lexer;
    EXPECT_TRUE(lexer.Start("<p>" + JisText));
    EXPECT_TRUE(lexer.JapaneseConverted);
    EXPECT_EQ(lexer.DocumentText(), "<p>" + ShiftJisText);
    // An euc-jp name later on changes nothing more.
    std::uint8_t charset = 0;
    // The caller gets 128, the shift_jis number, and not EucJpMarker. A second conversion would
    // take Shift-JIS bytes for EUC and garble them.
    EXPECT_TRUE(lexer.CharsetFromName("EUC-JP", charset));
    EXPECT_EQ(charset, 128);
    EXPECT_EQ(lexer.DocumentText(), "<p>" + ShiftJisText);

    // The same lexer is started again, so the flag set by the previous document has to be cleared.
    EXPECT_FALSE(lexer.Start(ShiftJisText));
    EXPECT_FALSE(lexer.JapaneseConverted);
    // Only a switch to pairs marks a JIS page; a lone switch back to single bytes does not.
    EXPECT_FALSE(lexer.Start("a\x1B(Bb\x1B$"));
    EXPECT_EQ(lexer.DocumentText(), "a\x1B(Bb\x1B$");
}

TEST(Charsets, EucJpMetaConvertsTheRestOfThePage)
{
    THtmlLexer lexer;
    lexer.Start(EucText + "<meta content=\"text/html; charset=x-euc-jp\">\n" + EucText + "<b>");
    // Primes the lexer with its first character before the first token is asked for.
    lexer.NextChar();
    std::vector<std::string> lines;
    for (lexer.NextToken(); lexer.CurrentSymbol != EofSy; lexer.NextToken()) {
        lines.push_back(DumpToken(lexer));
        TAttribute* content = nullptr;
        std::uint8_t charset = 0;
        if (lexer.CurrentSymbol == MetaSy && lexer.Attributes->FindSymbol(ContentSy, content)) {
            ASSERT_TRUE(lexer.CharsetFromName(content->TextValue, charset));
            EXPECT_EQ(charset, 128);
            EXPECT_TRUE(lexer.CharsetFromName(content->TextValue, charset)); // converted once only
        }
    }
    // Text read before the meta tag keeps its EUC bytes; the text after it arrives as Shift-JIS,
    // with the newline turned into a space. Positions still fit the source because conversion
    // keeps the length: the tag fills 10 to 53, the newline is 54 and the kanji start at 55.
    const std::vector<std::string> want = {
        R"(70 "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xAB\xA4\xCA" @0-9)",
        R"(170 meta @10 CONTENT="text/html; charset=x-euc-jp"/0)",
        R"(70 " \x93\xFA\x96{\x8C\xEA\x82\xA9\x82\xC8" @54-64)",
        "6 b @65",
    };
    EXPECT_EQ(lines, want);
    // The 48 bytes are 44 for the meta tag, 1 for the newline and 3 for the closing <b>.
    EXPECT_EQ(lexer.DocumentText().size(), 2 * EucText.size() + 48);
}

TEST(Charsets, TextRightAfterTheNamingTagIsConvertedFromItsFirstCharacter)
{
    struct Case
    {
        std::string tag;
        THtmlSymbol symbol;
        THtmlSymbol attribute;
    };
    // The name may come inside a longer content value or alone in a charset attribute.
    const std::vector<Case> cases = {
        {"<meta content=\"text/html; charset=euc-jp\">", MetaSy, ContentSy},
        {"<font charset=\"EUC-JP\">", FontSy, CharSetSy},
    };
    // No newline separates tag and text here, so a first byte left unconverted would show: C6
    // instead of 93. The second text opens with a half-width pair, where both bytes are needed to
    // get 83 41.
    for (const std::string& text : {EucText, "\x8E\xB1" + EucText}) {
        const std::string want = EucToShiftJis(text);
        for (const Case& c : cases) {
            THtmlLexer lexer;
            lexer.Start(c.tag + text + "<b>");
            lexer.NextChar();
            std::string after;
            // Each document holds a single run of text, so the last text token seen is the one
            // after the tag.
            for (lexer.NextToken(); lexer.CurrentSymbol != EofSy; lexer.NextToken()) {
                TAttribute* name = nullptr;
                std::uint8_t charset = 0;
                if (lexer.CurrentSymbol == c.symbol && lexer.Attributes->FindSymbol(c.attribute, name))
                    ASSERT_TRUE(lexer.CharsetFromName(name->TextValue, charset));
                else if (lexer.CurrentSymbol == TextSy)
                    after = lexer.Token->Text();
            }
            EXPECT_EQ(after, want) << c.tag;
        }
    }
}
