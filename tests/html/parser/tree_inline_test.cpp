// Inline elements: text, phrase and font tags, links and names, line breaks, headings, rules, images and controls.
#include "html/doc/font_runs.h"
#include "html/parser/doc_dump.h"
#include "html/parser/tree_builder.h"
#include "dump_cases.h"
#include "parsed_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace html {
namespace {

using testing::BodyContent;
using testing::Lines;

// Each row pairs a fragment with its dump, indented by two blanks inside a block. A BR stays as
// \x08 at the end of the text it closes, an image takes the one character \x04 and a visible
// control \x02, while the hidden input leaves nothing. The numbers after fonts= are the positions
// where font runs start, so <b>x</b>y gives 0 and 1.
TEST(TreeInline, DocumentDumpsOfInlineElements)
{
    testing::ExpectBodyDumps({
        {"<b>x</b>y", {"text \"xy\" fonts=0,1"}},
        {"a<br>b", {"text \"a\\x08\"", "text \"b\""}},
        {"a<br clear=left>b", {"text \"a\"", "text \"b\" clear=1"}},
        {"a<hr>b", {"text \"a\"", "block hr. mb=10", "  rule", "text \"b\""}},
        {"a<page>b", {"text \"a\"", "page", "text \"b\""}},
        {"a<img src=x.gif>b", {"text \"a\\x04b\""}},
        {"<input type=text><input type=hidden name=h>", {"text \"\\x02\""}},
        // Headings: any /H ends any level; H7 and H0 are no headings and their text stays in the flow.
        {"<h2>T</h4>after", {"block h2. mb=19", "  text \"T\"", "text \"after\""}},
        {"a<h7>b</h7>c", {"text \"abc\""}},
        {"<h2><center>T</center></h2>", {"block h2. mb=19", "  text \"T\" align=center"}},
        {"<h3 align=right>T</h3>", {"block h3. mb=19", "  text \"T\" align=right"}},
        {"<h1>a<p>b</h1>", {"block h1. mb=19", "  text \"a\"", "  block p. mb=14*", "    text \"b\""}},
        // Links: a new HREF closes the open link; names are registered in upper case without "#".
        {"<a href=\"1.htm\">x<a href=\"2.htm\">y</a>z", {"text \"xyz\" fonts=0,1,2 link@0=1.htm link@1=2.htm"}},
        {"<a name=\"#Top\">x</a>", {"text \"x\" fonts=0,1 anchor", "name TOP"}},
        {"<a name=empty></a>", {"text \"\" anchor", "name EMPTY"}},
    });
}

// Holds copies of one run's values, because the document that FontOf parses is gone when it
// returns.
struct RunFont
{
    int Size = 0;
    std::string Name;
    TColor Color = 0;
};

// The font of the first ch in the text sections of html.
RunFont FontOf(std::string_view html, char ch)
{
    THtmlParser parser;
    auto document = ParseDocument(parser, html);
    for (TSection* section : testing::TextSections(*document)) {
        const size_t pos = section->Text.find(ch);
        if (pos == std::string::npos)
            continue;
        int32_t overhang = 0;
        const TMyFont& font = *section->Fonts->FontAt(static_cast<int32_t>(pos), overhang);
        // The mask drops the top byte, where ParseColor flags numeric colors: 0x020000FF compares
        // as 0x0000FF.
        return {font.Size(), font.Name(), font.Color() & 0xFFFFFF};
    }
    // The default RunFont has color 0, which a caller may well expect, so a character that is not
    // found has to be reported here.
    ADD_FAILURE() << "no " << ch << " in " << html;
    return {};
}

TEST(TreeInline, FontSizesCountFromTheBaseFontAndStayWithinOneToSeven)
{
    struct Case
    {
        const char* Html;
        int Points;
    };
    // Without BASEFONT the count starts at 3, which is 12 points: +1 gives size 4 with 14 points,
    // +9 stops at 7 with 36, and both 0 and -5 end at 1 with 8. BASEFONT 5 moves the start, so +1
    // becomes 6 with 24. The last row looks behind a closed FONT, where the size must be 12 again.
    const std::vector<Case> cases = {
        {"<font size=+1>a</font>", 14}, {"<font size=+9>a</font>", 36}, {"<font size=0>a</font>", 8},
        {"<font size=-5>a</font>", 8},  {"<font size=5>a</font>", 18},  {"<basefont size=5><font size=+1>a", 24},
        {"<basefont size=5>a", 18},     {"<pre><font size=1>a</font></pre>", 7},
        {"<font size=7>b</font>a", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontOf(c.Html, 'a').Size, c.Points) << c.Html;
}

TEST(TreeInline, FontFaceTakesTheFirstInstalledFaceAndNoneWhenNoneIs)
{
    struct Case
    {
        const char* Html;
        const char* Face;
    };
    // When no listed face is installed, the text keeps the surrounding face: the document's own,
    // or Arial from the outer FONT in the last row.
    const std::vector<Case> cases = {
        {"<font face=\"No Such Face, Arial\">a", "Arial"},
        {"<font face=\"No Such Face\">a", "Times New Roman"},
        {"<font face=Arial><font face=\"No Such Face\">a", "Arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontOf(c.Html, 'a').Name, c.Face) << c.Html;
}

TEST(TreeInline, FontColorIsSetFromTheAttribute)
{
    // TColor keeps red in its lowest byte, so #ff0000 reads as 0x0000FF.
    EXPECT_EQ(FontOf("<font color=#ff0000>a</font>b", 'a').Color, 0x0000FFu);
    EXPECT_EQ(FontOf("<font color=#ff0000>a</font>b", 'b').Color, 0u);
}

TEST(TreeInline, SubAndSupShiftTheirRunsAndNestedTagsKeepTheShift)
{
    THtmlParser parser;
    auto document = ParseDocument(parser, "x<sub>a<b>b</b></sub>c<sup>d</sup>e");
    TSection& section = *testing::TextSections(*document).at(0);
    ASSERT_EQ(section.Text, "xabcde");
    std::string shifts;
    // A run reaches up to the next run's start, so the last run with Pos at or before the
    // character is the one that covers it; hence the walk from the end.
    for (size_t pos = 0; pos < section.Text.size(); ++pos)
        for (int i = section.Fonts->Count() - 1; i >= 0; --i)
            if (section.Fonts->Items(i)->Pos <= static_cast<int32_t>(pos)) {
                shifts += static_cast<char>('0' + section.Fonts->Items(i)->Shift);
                break;
            }
    EXPECT_EQ(shifts, "011020");
}

TEST(TreeInline, NobrKeepsTextTogetherAndWbrOpensOneBreakInside)
{
    THtmlParser parser;
    auto document = ParseDocument(parser, "a b<nobr>c d<wbr>e f</nobr> g");
    TSection& section = *testing::TextSections(*document).at(0);
    // The WBR itself has become the blank between d and e.
    ASSERT_EQ(section.Text, "a bc d e f g");
    // The flag of each blank: outside NOBR and at the WBR a line may break there.
    std::string blanks;
    for (size_t i = 0; i < section.Text.size(); ++i)
        if (section.Text[i] == ' ')
            blanks += section.BreakFlags[i];
    EXPECT_EQ(blanks, "ynyny");
}

TEST(TreeInline, WbrOutsideNobrAddsNothing)
{
    EXPECT_EQ(BodyContent("ab<wbr>cd"), Lines{"text \"abcd\""});
}

} // namespace
} // namespace html
