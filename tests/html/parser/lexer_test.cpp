/*
 * Feeds short HTML texts to THtmlLexer and compares the tokens, which DumpTokens writes out one
 * per line, with the lines expected. A dump line holds the symbol number, the text or tag name,
 * source indexes after the @, and for a tag its attributes as NAME="value"/number. Tokens are
 * drawn in a fixed order: Start takes the text, flags such as InPre follow, NextChar reads the
 * first character, then DumpTokens or NextToken runs. ExpectDumps does this for whole tables of
 * cases, while LevelLexer adds a style level that sets the code page.
 */
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/parser/lexer.h"
#include "html/parser/parse_error.h"
#include "html/parser/token_dump.h"
#include "html/style/style_props.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

namespace {

using Lines = std::vector<std::string>;

struct DumpCase
{
    std::string html;
    Lines want;
};

void ExpectDumps(const std::vector<DumpCase>& cases, bool inPre = false)
{
    for (const DumpCase& c : cases) {
        // A new lexer for each case keeps flags and position from leaking into the next one.
        THtmlLexer lexer;
        lexer.Start(c.html);
        // Set before NextChar, so that the first character is already read under this flag.
        lexer.InPre = inPre;
        lexer.NextChar();
        EXPECT_EQ(DumpTokens(lexer), c.want) << c.html;
    }
}

// A lexer whose text references convert to the code page of one style level.
struct LevelLexer
{
    // The stack takes ownership of the level, while the lexer holds only a pointer to the stack
    // member. The object must therefore stay where it was built, and stack is declared before
    // lexer so that it is destroyed after it.
    explicit LevelLexer(int codePage)
    {
        auto level = std::make_unique<TProperties>();
        level->CodePageId = codePage;
        stack.Add(std::move(level));
        lexer.PropStack = &stack;
    }
    Lines Dump(const std::string& html)
    {
        lexer.Start(html);
        lexer.NextChar();
        return DumpTokens(lexer);
    }
    TPropStack stack;
    THtmlLexer lexer;
};

} // namespace

// A CR LF or LF CR pair becomes one \r that carries the index of its first byte, while two equal
// line ends stay two. In "a\r\n\r\nb" the pairs start at 1 and 3, so b follows at 5. The cases run
// with InPre set, since outside it the breaks would collapse into one blank.
TEST(HtmlLexer, LineEndsFoldIntoOneCarriageReturn)
{
    ExpectDumps(
        {
            {"a\r\n\r\nb", {R"(70 "a\r\rb" @0,1,3,5)"}},
            {"a\n\rb", {R"(70 "a\rb" @0,1,3)"}},
            {"a\nb\rc", {R"(70 "a\rb\rc" @0-4)"}},
            {"a\r\rb", {R"(70 "a\r\rb" @0-3)"}},
            {"a\n\nb", {R"(70 "a\r\rb" @0-3)"}},
            {"a\tb", {R"(70 "a b" @0-2)"}},
        },
        true);
}

TEST(HtmlLexer, PeekingAheadSeesWhatReadingWillGive)
{
    // Each text is peeked 1 to 6 places ahead from before its first character, then read with ReadChar: both
    // must give the same characters, line ends and tabs folded alike.
    for (const std::string text : {"ab", "a\r\nb\tc", "a\n\rb", "\n\nx", "\r\r\n"}) {
        THtmlLexer lexer;
        lexer.Start(text);
        std::string peeked, read;
        // Peeking must not move the reading position, because the loop below starts from the same
        // place.
        for (int ahead = 1; ahead <= 6; ++ahead)
            peeked += lexer.PeekChar(ahead);
        for (int i = 0; i < 6; ++i) {
            lexer.ReadChar();
            read += lexer.CurrentChar;
        }
        EXPECT_EQ(peeked, read) << text;
        // The longest text folds to five characters ("a\r\nb\tc" loses one to its line end), so
        // the sixth read is past the end of each text.
        EXPECT_EQ(read.back(), EofChar) << text;
    }
}

// A run of blanks, tabs and line ends gives one blank with the index of its first character: in "a
// \r\n\t b" the blank is at 1 and b at 6. A "<" that opens no tag becomes a text token of its own,
// and a control character gives a token with symbol 67; both split the run around them.
TEST(HtmlLexer, TextRunsCollapseBlanksOutsidePre)
{
    ExpectDumps({
        {"a \r\n\t b", {R"(70 "a b" @0,1,6)"}},
        {"  x", {R"(70 " x" @0,2)"}},
        {"a < b", {R"(70 "a " @0-1)", R"(70 "<" @2)", R"(70 " b" @3-4)"}},
        {"a\x01"
         "b",
         {R"(70 "a" @0)", R"(67 "\x01" @1)", R"(70 "b" @2)"}},
        {"x<1", {R"(70 "x" @0)", R"(70 "<" @1)", R"(70 "1" @2)"}},
    });
}

TEST(HtmlLexer, TextRunsHoldAtMostAHundredCharacters)
{
    const Lines lines = DumpTokens(std::string(250, 'q'));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "70 \"" + std::string(100, 'q') + "\" @0-99");
    EXPECT_EQ(lines[1], "70 \"" + std::string(100, 'q') + "\" @100-199");
    EXPECT_EQ(lines[2], "70 \"" + std::string(50, 'q') + "\" @200-249");
}

// Text on both sides of a comment joins into one run, and only the indexes show the gap. Blanks,
// line ends or a further dash may stand between the closing "--" and ">", but "-- y" does not
// close the comment. A comment inside a tag is dropped as well.
TEST(HtmlLexer, CommentsAndDeclarationsLeaveNoToken)
{
    ExpectDumps({
        {"a<!-- x -- >b", {R"(70 "ab" @0,12)"}},
        {"a<!-- x --->b", {R"(70 "ab" @0,12)"}},
        {"a<!-- x -- y -->b", {R"(70 "ab" @0,16)"}},
        {"a<!-- x --\r\n>b", {R"(70 "ab" @0,13)"}},
        {"a<!---->b", {R"(70 "ab" @0,8)"}},
        {"<!DOCTYPE html>a", {R"(70 "a" @15)"}},
        {"<!>a", {R"(70 "a" @3)"}},
        {"<!-- one --><!-- two -->a", {R"(70 "a" @24)"}},
        {"<p<!-- in a tag -->>", {"4 p @0"}},
    });
}

TEST(HtmlLexer, OpenCommentAtEndRaisesAndOpenValueDoesNot)
{
    for (const std::string html : {"a<!-- x", "a<!-- x -", "<!DOCTYPE", "a<!-- x --"}) {
        try {
            DumpTokens(html);
            // Reached only when no exception came, so a text that is accepted by mistake fails
            // here.
            ADD_FAILURE() << html;
        } catch (const EParseError& e) {
            EXPECT_EQ(e.Message(), "Open Comment at End of HTML File") << html;
        }
    }
    // A quoted value cut off by the end of the text keeps what was read, and its tag is still
    // delivered.
    EXPECT_EQ(DumpTokens("<a href=\"x y"), Lines({R"(60 a @0 HREF="x y"/0)"}));
}

// With InScript set a comment is ordinary text: "<" comes first as its own token and the rest
// follows as one run.
TEST(HtmlLexer, ScriptContentKeepsComments)
{
    THtmlLexer lexer;
    lexer.Start("<!-- x -->");
    lexer.InScript = true;
    lexer.NextChar();
    EXPECT_EQ(DumpTokens(lexer), Lines({R"(70 "<" @0)", R"(70 "!-- x -->" @1-9)"}));
}

// Heading levels share symbol 15 and the digit goes into the name, but only for a real level: h7
// gives a bare "h". The number after the slash is 0 when the value is no number or does not fit,
// and halves round to the even neighbour (2.5 to 2, 3.5 to 4). BORDER counts as 1 without a value
// or with a word. The stray 7 in the last case also costs the tag the attribute behind it.
TEST(HtmlLexer, TagsWithTheirAttributes)
{
    ExpectDumps({
        {"<H3 ALIGN=center>x", {R"(15 h3 @0 ALIGN="center"/0)", R"(70 "x" @17)"}},
        {"<h7>", {"15 h @0"}},
        {"</h2 >", {"16 /h2 @0"}},
        {"</P>", {"5 /p @0"}},
        {"</br>", {"69 @0"}},
        {"<blink>", {"69 @0"}},
        {"<blockquotex>", {"69 @0"}}, // a known name with one letter more
        {"<td WIDTH=100px>", {R"(77 td @0 WIDTH="100PX"/0)"}},
        {"<td width=50%>", {R"(77 td @0 WIDTH="50%"/50)"}},
        {"<td width=50 %>", {R"(77 td @0 WIDTH="50%"/50)"}},
        {"<td width = \"50%\">", {R"(77 td @0 WIDTH="50%"/50)"}},
        {"<td width=' 7 '>", {R"(77 td @0 WIDTH=" 7 "/7)"}},
        {"<td width=\"2.5\" height=3.5>", {R"(77 td @0 WIDTH="2.5"/2 HEIGHT="3.5"/4)"}},
        {"<td width=-12 height=+4>", {R"(77 td @0 WIDTH="-12"/-12 HEIGHT="+4"/4)"}},
        {"<td width=99999999999>", {R"(77 td @0 WIDTH="99999999999"/0)"}},
        {"<table BORDER>", {R"(75 table @0 BORDER=""/1)"}},
        {"<table border=yes>", {R"(75 table @0 BORDER="yes"/1)"}},
        {"<table border=0>", {R"(75 table @0 BORDER="0"/0)"}},
        {"<meta http-equiv=Refresh data-x=1>", {R"(170 meta @0 HTTP-EQUIV="Refresh"/0 ?="1"/1)"}},
        {"<a href=x/y.htm target=_top>", {R"(60 a @0 HREF="x/y.htm"/0 TARGET="_top"/0)"}},
        {"<img alt='a\r\nb'>", {R"(56 img @0 ALT="ab"/0)"}},
        {"<br\n clear=all\n>z", {R"(14 br @0 CLEAR="all"/0)", R"(70 "z" @16)"}},
        {"<b 7 x=1>", {"6 b @0"}},
    });
}

TEST(HtmlLexer, StyleStartTagStopsAtItsBracket)
{
    THtmlLexer lexer;
    lexer.Start("<style type=text/css>p{}");
    lexer.NextChar();
    lexer.NextToken();
    EXPECT_EQ(lexer.CurrentSymbol, StyleSy);
    EXPECT_EQ(lexer.CurrentChar, '>');
    // The bracket is the current character, at index 20, and the sheet text "p{}" behind it is
    // still unread.
    EXPECT_EQ(lexer.CharIndex, 20);
}

// The semicolon is optional and hex digits are taken greedily: &#X41b is 0x41B, which the page
// lacks, hence "?". Five digits or six letters are the limit; beyond that the part read so far
// stays literal text and the rest starts a new run. Names match by exact case. The characters of
// one reference are numbered upwards from its "&", so &hellip; shows 0-2. A kept blank is \x05 in
// text but a plain blank in an attribute.
TEST(HtmlLexer, CharacterReferences)
{
    ExpectDumps({
        {"&#65;", {R"(70 "A" @0)"}},
        {"&#65", {R"(70 "A" @0)"}},
        {"&#x41;", {R"(70 "A" @0)"}},
        {"&#X41g", {R"(70 "A" @0)", R"(70 "g" @5)"}},
        {"&#X41b", {R"(70 "?" @0)"}},
        {"&#X41 b", {R"(70 "A" @0)", R"(70 " b" @5-6)"}},
        {"&#65;&#66;", {R"(70 "A" @0)", R"(70 "B" @5)"}},
        {"&#123456;", {R"(70 "&#12345" @0-6)", R"(70 "6;" @7-8)"}},
        {"&#;", {R"(70 "&#" @0-1)", R"(70 ";" @2)"}},
        {"&#9;", {R"(70 " " @0)"}},
        {"&#10;", {R"(70 "\x0A" @0)"}},
        {"&#233;", {R"(70 "\xE9" @0)"}},
        {"&#128;", {R"(70 "\x80" @0)"}},
        {"&#8364;", {R"(70 "\x80" @0)"}},
        {"&#x3042;", {R"(70 "?" @0)"}},
        {"&#99999;", {R"(70 "?" @0)"}},
        {"&amp;", {R"(70 "&" @0)"}},
        {"&AMP;", {R"(70 "&AMP;" @0-4)"}},
        {"&nbsp;x", {R"(70 "\x05" @0)", R"(70 "x" @6)"}},
        {"&hellip;", {R"(70 "..." @0-2)"}},
        {"&eacute", {R"(70 "\xE9" @0)"}},
        {"&mdash;", {R"(70 "\x97" @0)"}},
        {"&nosuch;", {R"(70 "&nosuch;" @0-7)"}},
        {"&toolong;", {R"(70 "&toolon" @0-6)", R"(70 "g;" @7-8)"}},
        {"& b", {R"(70 "&" @0)", R"(70 " b" @1-2)"}},
        {"<a title=\"x&nbsp;y&amp;z\">", {R"(60 a @0 TITLE="x y&z"/0)"}},
        {"<a title=\"&#65;&bogus;\">", {R"(60 a @0 TITLE="A&bogus;"/0)"}},
    });
}

// The reference still yields a token, with empty text and no index. Code 5 is among them although
// &nbsp; gives that same character, so a page cannot write a kept blank by number. Codes 9 and 10
// do give text and stand in CharacterReferences.
TEST(HtmlLexer, ControlCodeReferencesYieldNothing)
{
    for (int code : {0, 1, 2, 4, 5, 8, 11, 12, 13, 26, 31}) {
        const std::string html = "a&#" + std::to_string(code) + ";b";
        EXPECT_EQ(DumpTokens(html), Lines({R"(70 "a" @0)", "70 \"\"", "70 \"b\" @" + std::to_string(html.size() - 1)}))
            << code;
    }
}

// Codes 128 to 159 are first read as in page 1252 and then converted: &#128; is the euro sign,
// which page 1251 holds at \x88. Characters the page lacks fall back to a similar one (233 to "e")
// or to "?". Page 932 gives two bytes for &#12354;, indexed 1 and 2, while the next source
// character is at 9.
TEST(HtmlLexer, ReferencesConvertToTheLevelsCodePage)
{
    struct Case
    {
        int codePage;
        std::string html;
        Lines want;
    };
    const std::vector<Case> cases = {
        {932, "x&#12354;y", {R"(70 "x" @0)", R"(70 "\x82\xA0" @1-2)", R"(70 "y" @9)"}},
        {932, "&#x65E5;", {R"(70 "\x93\xFA" @0-1)"}},
        {932, "&#65;", {R"(70 "A" @0)"}},
        {1251, "&#1046;", {R"(70 "\xC6" @0)"}},
        {1251, "&#128;", {R"(70 "\x88" @0)"}},
        {1251, "&#233;", {R"(70 "e" @0)"}},
        {1251, "&#x158;&#8722;&#x201E;", {R"(70 "R" @0)", R"(70 "-" @7)", R"(70 "\x84" @14)"}},
        {932, "&ensp;&emsp;&#x141;", {R"(70 " " @0)", R"(70 " " @6)", R"(70 "L" @12)"}},
        {1251, "&#160;", {R"(70 "\xA0" @0)"}},
        {1251, "&euro;", {R"(70 "\x88" @0)"}},
        {1251, "&#70000;", {R"(70 "?" @0)"}},
        {1252, "&#150;", {R"(70 "\x96" @0)"}},
        {1252, "&#255;", {R"(70 "\xFF" @0)"}},
    };
    for (const Case& c : cases) {
        LevelLexer level(c.codePage);
        EXPECT_EQ(level.Dump(c.html), c.want) << c.codePage << " " << c.html;
    }
}

// The same reference differs by place: in the title the euro sign becomes \x80 despite the level's
// page 932, while in the text it goes through page 932, which has no euro sign, and becomes "?".
TEST(HtmlLexer, AttributeReferencesUseTheSystemPage)
{
    LevelLexer level(932);
    EXPECT_EQ(level.Dump("<a title='&#8364;'>&#8364;"), Lines({R"(60 a @0 TITLE="\x80"/0)", R"(70 "?" @19)"}));
}

TEST(HtmlLexer, NumbersIgnoreTheLocale)
{
    struct Case
    {
        std::string text;
        bool dropPercent;
        int want;
    };
    // The whole text must be a number once outer blanks and, if asked for, a percent sign are
    // gone; otherwise the result is 0. "5%0%" keeps one percent sign too many, and 3000000000 does
    // not fit 32 bits. The smallest int is written as a difference because 2147483648 alone is no
    // int literal.
    const std::vector<Case> cases = {
        {"7", false, 7},     {" 7 ", false, 7},    {"2.5", false, 2},        {"3.5", false, 4},
        {"-2.5", false, -2}, {"2,5", false, 0},    {"50%", true, 50},        {"50%", false, 0},
        {"5%0%", true, 0},   {"1e3", false, 1000}, {"+8", false, 8},         {"", false, 0},
        {"inf", false, 0},   {"nan", false, 0},    {"3000000000", false, 0}, {"-2147483648", false, -2147483647 - 1},
        {"0x10", false, 0},  {"12px", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributeNumber(c.text, c.dropPercent), c.want) << c.text;
}

TEST(HtmlLexer, IdsRegisterTheirSourcePosition)
{
    TDocState doc;
    doc.IDNameList = MakeOwned<TIDNameList>(nullptr);
    THtmlLexer lexer;
    lexer.Document = &doc;
    lexer.Start("<p id=Intro>a<div ID=''><span id=\"Intro\" class=x>");
    lexer.NextChar();
    DumpTokens(lexer);
    // The empty ID of the div registers nothing and the two equal names share one entry.
    ASSERT_EQ(doc.IDNameList->Count(), 1);
    EXPECT_EQ(doc.IDNameList->Strings(0), "Intro");
    auto* pos = dynamic_cast<TChPosObj*>(doc.IDNameList->Objects(0));
    ASSERT_NE(pos, nullptr);
    // The later registration wins; the position is where the value ended.
    EXPECT_EQ(pos->SourcePos, 40);
}

TEST(HtmlLexer, ProgressEveryFourKilobytesInSixtyFourBits)
{
    TDocState doc;
    doc.ProgressBase = 1000000; // with 32 bits base times offset would overflow at once
    THtmlLexer lexer;
    lexer.Document = &doc;
    std::vector<int> reports;
    int sender = 0;
    lexer.CallingObject = &sender;
    // The handler receives CallingObject as its sender, not the lexer.
    lexer.OnProgress = [&](TSender s, int percent) {
        EXPECT_EQ(s, &sender);
        reports.push_back(percent);
    };
    lexer.Start(std::string(3 * 4096 + 100, 'x'));
    lexer.NextChar();
    DumpTokens(lexer);
    // Each report is base times offset divided by size, rounded down. With a size of 12388 the
    // first is 1000000 * 4096 / 12388 = 330642, and its product already exceeds 32 bits.
    const std::int64_t size = 3 * 4096 + 100;
    EXPECT_EQ(reports,
              std::vector<int>({static_cast<int>(1000000LL * 4096 / size), static_cast<int>(1000000LL * 8192 / size),
                                static_cast<int>(1000000LL * 12288 / size)}));
}

TEST(HtmlLexer, IncludeDirectivesSpliceInTheHandlersText)
{
    THtmlLexer lexer;
    std::string command;
    std::vector<std::string> params;
    // The handler owns the parameter list and returns its text through buffer. The locals are
    // captured by reference and must outlive the reading.
    lexer.OnInclude = [&](TSender, const std::string& cmd, std::unique_ptr<plat::TStringList> list,
                          std::string& buffer) {
        command = cmd;
        for (int i = 0; i < list->Count(); ++i)
            params.push_back(list->Strings(i));
        buffer = "I<!--#nested x=1-->J";
    };
    lexer.Start("a<!--#echo var=\"A&amp;B\r\nC\" flag tail=end-->b");
    lexer.NextChar();
    // The included characters carry the index of the directive's ">"; nested directives are plain comments.
    EXPECT_EQ(DumpTokens(lexer), Lines({R"(70 "aIJb" @0,43,43,44)"}));
    // Still "echo", so the nested directive did not call the handler again.
    EXPECT_EQ(command, "echo");
    // References in values are decoded, a line end inside quotes becomes one blank, and a name
    // without a value still gets its "=".
    EXPECT_EQ(params, std::vector<std::string>({"var=A&B C", "flag=", "tail=end"}));
}

TEST(HtmlLexer, IncludeWithoutHandlerIsAComment)
{
    EXPECT_EQ(DumpTokens("a<!--#echo var=x-->b"), Lines({R"(70 "ab" @0,19)"}));
}

// Raw reading starts right after Start, without NextChar. Reads past the end keep giving EofChar
// and leave CharIndex on the last character, so a caller may read on without counting.
TEST(HtmlLexer, EndOfTextIsReadForEver)
{
    THtmlLexer lexer;
    lexer.Start("ab");
    EXPECT_EQ(lexer.ReadRawChar(), 'a');
    EXPECT_EQ(lexer.PeekChar(), 'b');
    EXPECT_EQ(lexer.ReadRawChar(), 'b');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lexer.ReadRawChar(), EofChar);
    EXPECT_EQ(lexer.CharIndex, 1);
    lexer.NextToken();
    EXPECT_EQ(lexer.CurrentSymbol, EofSy);
    lexer.NextToken();
    EXPECT_EQ(lexer.CurrentSymbol, EofSy);
}
