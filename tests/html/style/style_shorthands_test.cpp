/*
 * Pins how a style value is cut up before a shorthand such as font is spread over single
 * properties. The text helpers come first: splitting into words, lifting out function values and
 * dropping quotes. Then come the name lookups and the font expansion, which hands its results to a
 * callback.
 */
#include "html/style/style_shorthands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

TEST(StyleValueWords, SplitKeepsQuotedTextAndSplitsAtSlash)
{
    struct Case
    {
        std::string_view Value;
        int MaxIndex;
        std::vector<std::string> Words;
    };
    // MaxIndex is the highest index filled, so 3 keeps four words of "1 2 3 4 5" and drops the
    // fifth. A blank after a comma vanishes but one before it splits, so "a , b ,c" gives three
    // words.
    const std::vector<Case> cases = {
        {"  a   b  ", 6, {"a", "b"}},
        {"'times new roman', serif", 6, {"'times new roman',serif"}},
        {"x \"a b\" 'c", 6, {"x", "\"a b\"", "'c"}},
        {"\"it's\" y", 6, {"\"it's\"", "y"}},
        {"12px/14px arial", 6, {"12px", "/14px", "arial"}},
        {"/14px", 6, {"/14px"}},
        {"a , b ,c", 6, {"a", ",b", ",c"}},
        {"1 2 3 4 5", 3, {"1", "2", "3", "4"}},
        {"a b/c", 1, {"a", "b"}},
        {"", 6, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        SplitStyleValue(c.Value, words, c.MaxIndex);
        EXPECT_EQ(words, c.Words) << c.Value;
    }
}

TEST(StyleValueWords, FunctionValuesComeOutUrlFirstUntilAnEarlierParenthesis)
{
    struct Case
    {
        std::string_view Value;
        std::vector<std::string> Parts;
        std::string_view Rest;
    };
    const std::vector<Case> cases = {
        {"url(a.gif) red rgb(1,2,3) x", {"url(a.gif)", "rgb(1,2,3)"}, " red  x"},
        {"repeat url(b.gif)", {"url(b.gif)"}, "repeat "},
        // The ")" of the rgb() stands before the url(): the search stops.
        {"rgb(1,2,3) url(c.gif)", {}, "rgb(1,2,3) url(c.gif)"},
        {"url(open", {}, "url(open"},
    };
    for (const Case& c : cases) {
        // The call cuts the parts out of its argument, so it needs a copy. Blanks around a cut
        // stay, which leaves two between "red" and "x".
        std::string value(c.Value);
        std::vector<std::string> parts;
        ExtractFunctionValues(value, parts, 6);
        EXPECT_EQ(parts, c.Parts) << c.Value;
        EXPECT_EQ(value, c.Rest) << c.Value;
    }
}

TEST(StyleValueWords, UnquoteRemovesOnlyMatchingPair)
{
    EXPECT_EQ(UnquoteValue("'a b'"), "a b");
    EXPECT_EQ(UnquoteValue("\"x\""), "x");
    EXPECT_EQ(UnquoteValue("'x\""), "'x\"");
    // A lone quote is both first and last character, so comparing the two ends is not enough to
    // find a pair.
    EXPECT_EQ(UnquoteValue("'"), "'");
    EXPECT_EQ(UnquoteValue("''"), "");
}

TEST(StyleShorthands, TablesAnswerExactNamesOnly)
{
    EXPECT_EQ(ShorthandIndex("border-left"), 7);
    EXPECT_EQ(ShorthandIndex("list-style"), 10);
    EXPECT_EQ(ShorthandIndex("Margin"), -1);
    EXPECT_EQ(FontKeywordIndex("small-caps"), 6);
    EXPECT_EQ(FontKeywordIndex("xx-large"), 15);
    EXPECT_TRUE(IsBorderStyleName("ridge"));
    EXPECT_FALSE(IsBorderStyleName("hidden"));
}

TEST(StyleShorthands, FontVariantIsOfferedToTheStoreUnderItsOwnName)
{
    std::vector<std::string> stored;
    // Name and value arrive as views, so they are copied into strings that outlast the call.
    ExpandFontShorthand("small-caps 9pt", [&](std::string_view name, std::string_view value) {
        stored.push_back(std::string(name) + "=" + std::string(value));
    });
    EXPECT_EQ(stored, (std::vector<std::string>{"font-variant=small-caps", "font-size=9pt"}));
}
