/*
 * Feeds short style texts to the sheet reader and checks which rules come out and where the
 * reading stopped. Read runs ParseStyleSheet over a TSheetTextSource and keeps the stop character
 * and the unread text next to the rules; ValueOf, Keys and ExpectValues then look into that
 * result. Many tests compare the full list of keys, so a rule too many fails them just as a
 * missing one does. The last tests go past the sheet reader and call MakeSelectorKey or
 * ParseInlineStyle directly.
 */
#include "html/style/style_parser.h"

#include "html/style/property_index.h"
#include "html/style/style_list.h"
#include "html/style/style_props.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// Blue sits in the high byte and red in the low one, the reverse of the #rrggbb order in the sheet
// text.
constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000;
// What a rule holds for a box property no declaration gave.
constexpr int32_t NotGiven = -12345678;

// Can be moved but not copied, since it alone owns its rule list.
struct Sheet
{
    std::unique_ptr<TStyleList> Styles = std::make_unique<TStyleList>();
    // Goes into the parser as the character reading starts with and comes out as the one it
    // stopped at: "<" for an end tag, StyleEndChar at the end of the input.
    char EndCh = 0;
    std::string Rest; // what the source still holds after the sheet
};

// Decides what an end tag does: in a StyleElement it stops the reading, in a Linked sheet it is
// ordinary text that can spoil the next selector.
enum class SheetKind { Linked, StyleElement };

// Reads text as a sheet whose reading starts with ch; a STYLE element's starts at its tag's ">".
Sheet Read(std::string_view text, std::string_view base = {}, char ch = ' ', SheetKind kind = SheetKind::Linked)
{
    Sheet sheet;
    TSheetTextSource source(text, kind == SheetKind::StyleElement);
    // The parser takes this field by reference, so the start character must be in place before the
    // call and is gone after it.
    sheet.EndCh = ch;
    ParseStyleSheet(*sheet.Styles, sheet.EndCh, source, base);
    // The stop character has already been taken from the source, which is why "</style>after"
    // leaves "/style>after" here. After a linked sheet the end has been read once already, so the
    // loop relies on NextChar giving StyleEndChar again.
    for (char c = source.NextChar(); c != StyleEndChar; c = source.NextChar())
        sheet.Rest += c;
    return sheet;
}

// The value under key, or an empty value when the key or the property is missing.
StyleValue ValueOf(const Sheet& sheet, std::string_view key, std::string_view property)
{
    uint8_t index;
    EXPECT_TRUE(LookupPropertyIndex(property, index)) << property;
    const TProperties* rule = sheet.Styles->RuleOf(key);
    // A box property that an existing rule leaves out does not come back empty but as NotGiven, so
    // a table has to name the right one of the two.
    return rule ? rule->Values[index] : StyleValue();
}

// Gives the keys in the list's order, which is sorted and not that of the sheet: a text with p
// before i yields "i", "p".
std::vector<std::string> Keys(const Sheet& sheet)
{
    std::vector<std::string> keys;
    for (int i = 0; i < sheet.Styles->Count(); ++i)
        keys.push_back(sheet.Styles->Strings(i));
    return keys;
}

struct Expected
{
    std::string_view Key;
    std::string_view Property;
    StyleValue Value;
};

// label goes into the failure message because the rows of a table all fail at the same source line
// and could not be told apart otherwise.
void ExpectValues(const Sheet& sheet, const std::vector<Expected>& expected, std::string_view label)
{
    for (const Expected& e : expected)
        EXPECT_EQ(ValueOf(sheet, e.Key, e.Property), e.Value) << label << ": " << e.Key << " " << e.Property;
}

} // namespace

// The reading starts with the tag's ">", and neither that nor the "<!--" and "-->" may end up in a
// selector, so "p" has to be the sole key.
TEST(StyleSheet, CommentWrapperInStyleElementLeavesEndTagToCaller)
{
    const Sheet sheet = Read("<!--\r\n p { color: red }\r\n--></style>after", {}, '>', SheetKind::StyleElement);
    EXPECT_EQ(Keys(sheet), std::vector<std::string>{"p"});
    EXPECT_EQ(ValueOf(sheet, "p", "color"), StyleValue(Red));
    EXPECT_EQ(sheet.EndCh, '<');
    EXPECT_EQ(sheet.Rest, "/style>after");
}

TEST(StyleSheet, EmptyStyleElementKeepsItsEndTagAndTheTextAfterIt)
{
    for (std::string_view text : {"</style>after", "  </STYLE>after"}) {
        const Sheet sheet = Read(text, {}, '>', SheetKind::StyleElement);
        EXPECT_EQ(sheet.Styles->Count(), 0) << text;
        EXPECT_EQ(sheet.EndCh, '<') << text;
        // The expected rest is what follows the first "<", with its letter case kept: "
        // </STYLE>after" leaves "/STYLE>after".
        EXPECT_EQ(sheet.Rest, std::string(text.substr(text.find('<') + 1))) << text;
    }
}

TEST(StyleSheet, OnlyAnEndTagEndsAStyleElementAndNothingButTheEndALinkedSheet)
{
    struct Case
    {
        std::string_view Text;
        SheetKind Kind;
        // Each key listed is also checked for the colour red, so a row cannot hold a rule with
        // another colour.
        std::vector<std::string> Keys;
        char EndCh;
        std::string_view Rest;
    };
    // A "<" inside a comment or a quoted string ends neither kind. In the linked rows "<!-" and
    // "</style>" break off a selector at once, and the rule goes to the empty key. In the element
    // rows the end tag wins over whatever is still open: an unclosed comment, a block without its
    // "}", whose declarations are still stored, or a nested at-rule block, which leaves no rule.
    const std::vector<Case> cases = {
        {"/* <x@y.org> */ p {color:red}", SheetKind::Linked, {"p"}, StyleEndChar, ""},
        {"p { content: \"<\" ; color: red } i { color: red }", SheetKind::Linked, {"i", "p"}, StyleEndChar, ""},
        {"<!- p { color: red }", SheetKind::Linked, {""}, StyleEndChar, ""},
        {"p { color: red } </style> i { color: red }", SheetKind::Linked, {"", "p"}, StyleEndChar, ""},
        {"/* <x@y.org> */ p {color:red}</style>after", SheetKind::StyleElement, {"p"}, '<', "/style>after"},
        {"p { content: \"<\" ; color: red } i { color: red }</style>x",
         SheetKind::StyleElement,
         {"i", "p"},
         '<',
         "/style>x"},
        {"p { color: red } /* never closed </style>after", SheetKind::StyleElement, {"p"}, '<', "/style>after"},
        {"p { color: red; margin-top: 1px</style>x", SheetKind::StyleElement, {"p"}, '<', "/style>x"},
        {"@media print { p { color: blue </style>x", SheetKind::StyleElement, {}, '<', "/style>x"},
    };
    for (const Case& c : cases) {
        const Sheet sheet = Read(c.Text, {}, ' ', c.Kind);
        EXPECT_EQ(Keys(sheet), c.Keys) << c.Text;
        // The @media row lists no keys, so nothing is checked here; the comparison of the key
        // lists covers it.
        for (const std::string& key : c.Keys)
            EXPECT_EQ(ValueOf(sheet, key, "color"), StyleValue(Red)) << c.Text << ": " << key;
        EXPECT_EQ(sheet.EndCh, c.EndCh) << c.Text;
        EXPECT_EQ(sheet.Rest, c.Rest) << c.Text;
    }
}

TEST(StyleSheet, SheetEndsAtEndOfInputWithUpperCaseEndCharacter)
{
    const Sheet sheet = Read("b { color: green }");
    EXPECT_EQ(sheet.EndCh, StyleEndChar);
    EXPECT_EQ(ValueOf(sheet, "b", "color"), StyleValue(Green));
}

// A comma list stores one rule for each selector, with the same values in both. ".note" sorts
// before "h1" because "." comes before the letters.
TEST(StyleSheet, NamesKeysAndValuesAreLowerCased)
{
    const Sheet sheet = Read("H1, .Note { COLOR: Blue }");
    EXPECT_EQ(Keys(sheet), (std::vector<std::string>{".note", "h1"}));
    ExpectValues(sheet, {{"h1", "color", Blue}, {".note", "color", Blue}}, "lower case");
}

TEST(StyleSheet, CommentsEndAtStarSlashEvenAfterSeveralStars)
{
    const Sheet sheet = Read("/* one **/ p { color: red } /* two *//**/ i { color: blue }");
    ExpectValues(sheet, {{"p", "color", Red}, {"i", "color", Blue}}, "comments");
}

TEST(StyleSheet, SlashWithoutStarStaysInValue)
{
    const Sheet sheet = Read("p { font: 12px/14px serif }");
    ExpectValues(sheet, {{"p", "font-size", "12px"}, {"p", "line-height", "14px"}}, "slash");
}

// At-rules store nothing themselves: "@import" runs to its ";" and "@media" to a "}", so the p
// inside the block gets no key.
TEST(StyleSheet, AtRuleEndsAtFirstClosingBraceOfNestedRule)
{
    const Sheet sheet =
        Read("@import url(x.css);\n@media print { p { color: red } } h1 { color: blue } h2 { color: green }");
    // The "}" left over from the at-rule becomes an empty selector that swallows "h1".
    EXPECT_EQ(Keys(sheet), (std::vector<std::string>{"", "h2"}));
    ExpectValues(sheet, {{"", "color", Blue}, {"h2", "color", Green}}, "at-rule");

    // Without a nested block the at-rule's "}" is its own, and the rule right after it stands.
    const Sheet page = Read("@page{margin:1cm}p{color:red}");
    EXPECT_EQ(Keys(page), std::vector<std::string>{"p"});
    ExpectValues(page, {{"p", "color", Red}}, "page");
}

// "ul > li" is cut at ">" and becomes a rule for ul, while "*" is unknown from the start and
// leaves the empty key. ":", "." and "#" are known, so "a:hover" and "p.x#y" stay whole.
TEST(StyleSheet, SelectorEndsAtFirstCharacterItDoesNotKnow)
{
    const Sheet sheet = Read("ul > li { color: red } * { color: blue } a:hover, p.x#y { color: green }");
    EXPECT_EQ(Keys(sheet), (std::vector<std::string>{"", "a:hover", "p.x#y", "ul"}));
    ExpectValues(sheet, {{"ul", "color", Red}, {"", "color", Blue}, {"a:hover", "color", Green}}, "selectors");
}

// The number in a key is 100 times the count of ancestors plus a sequence number that starts at
// 10: "div p" gets 110, its repetition 111, and "ul li a" with two ancestors 212. The second "div
// p" therefore makes a rule of its own instead of overwriting the first.
TEST(StyleSheet, ContextualSelectorTakesNextSequenceNumberEachTime)
{
    const Sheet sheet = Read("div p { color: red } div   p { color: blue } ul li a { color: green }");
    EXPECT_EQ(Keys(sheet), (std::vector<std::string>{"a 212li ul ", "p 110div ", "p 111div "}));
    ExpectValues(sheet, {{"p 110div ", "color", Red}, {"p 111div ", "color", Blue}}, "contextual");
}

// "color" reaches its ";" without a colon and is dropped, yet the declaration after it still
// counts. "r color: red" never meets a "{", so no key r appears.
TEST(StyleSheet, DeclarationWithoutColonOrBraceStoresNothing)
{
    const Sheet sheet = Read("q { color; margin-top: 1px ; ; } r color: red");
    EXPECT_EQ(Keys(sheet), std::vector<std::string>{"q"});
    ExpectValues(sheet, {{"q", "margin-top", "1px"}, {"q", "color", StyleValue()}}, "no colon");
}

// Quotes go when the same mark stands at both ends. The width opens with one kind and closes with
// the other, so it is kept as written.
TEST(StyleSheet, QuotedValueIsUnquoted)
{
    const Sheet sheet = Read("p { font-family: 'Comic Sans' ; width: \"10px' }");
    ExpectValues(sheet, {{"p", "font-family", "comic sans"}, {"p", "width", "\"10px'"}}, "quotes");
}

TEST(StyleSheet, ShorthandsExpandToLonghands)
{
    struct Case
    {
        std::string_view Declaration;
        // Lists the longhands worth checking, not all that a declaration touches. StyleValue()
        // demands that a property stayed empty, NotGiven that a box side stayed untouched.
        std::vector<Expected> Values;
    };
    // Box values run top, right, bottom, left, and a missing side takes its opposite: "1px 2px
    // 3px" gives left the 2px of right. Words are sorted by form, so a colour may stand before a
    // width. Colours written as #ff0000 or rgb() carry 02 in the top byte, named ones do not. With
    // more words than a property holds the later ones win: "left center bottom" keeps "center
    // bottom ", and "disc inside" keeps "inside".
    const std::vector<Case> cases = {
        {"margin: 1px 2px 3px",
         {{"p", "margin-top", "1px"},
          {"p", "margin-right", "2px"},
          {"p", "margin-bottom", "3px"},
          {"p", "margin-left", "2px"}}},
        {"padding: 4px",
         {{"p", "padding-top", "4px"},
          {"p", "padding-right", "4px"},
          {"p", "padding-bottom", "4px"},
          {"p", "padding-left", "4px"}}},
        {"border-width: 1px 2px",
         {{"p", "border-top-width", "1px"},
          {"p", "border-bottom-width", "1px"},
          {"p", "border-right-width", "2px"},
          {"p", "border-left-width", "2px"}}},
        {"margin: 1px 2px 3px 4px",
         {{"p", "margin-top", "1px"},
          {"p", "margin-right", "2px"},
          {"p", "margin-bottom", "3px"},
          {"p", "margin-left", "4px"}}},
        {"font: italic bold 12px/14px 'Times New Roman', serif",
         {{"p", "font-style", "italic"},
          {"p", "font-weight", "bold"},
          {"p", "font-size", "12px"},
          {"p", "line-height", "14px"},
          {"p", "font-family", "'times new roman',serif"}}},
        {"font: normal x-large arial",
         {{"p", "font-weight", "normal"},
          {"p", "font-size", "x-large"},
          {"p", "font-family", "arial"},
          {"p", "font-style", StyleValue()}}},
        {"border: 1px solid #ff0000",
         {{"p", "border-color", int32_t(0x020000FF)},
          {"p", "border-style", "solid"},
          {"p", "border-top-style", "solid"},
          {"p", "border-left-style", "solid"},
          {"p", "border-top-width", "1px"},
          {"p", "border-right-width", "1px"},
          {"p", "border-bottom-width", "1px"},
          {"p", "border-left-width", "1px"}}},
        {"border-top: thin dashed",
         {{"p", "border-top-width", "thin"},
          {"p", "border-top-style", "dashed"},
          {"p", "border-bottom-width", NotGiven}}},
        {"border-left: rgb(0, 0, 255) 2px",
         {{"p", "border-color", int32_t(0x02FF0000)}, {"p", "border-left-width", "2px"}}},
        {"background: url(bg.gif) no-repeat right top red",
         {{"p", "background-image", "url(bg.gif)"},
          {"p", "background-repeat", "no-repeat"},
          {"p", "background-color", Red},
          {"p", "background-position", "right top "}}},
        {"background: none rgb(255,0,0) left center bottom",
         {{"p", "background-image", "none"},
          {"p", "background-color", int32_t(0x020000FF)},
          {"p", "background-position", "center bottom "}}},
        {"list-style: square url(dot.gif)",
         {{"p", "list-style-type", "square"}, {"p", "list-style-image", "url(dot.gif)"}}},
        {"list-style: disc inside", {{"p", "list-style-type", "inside"}}},
    };
    for (const Case& c : cases) {
        // Read without a base, so the url() values above are expected just as they are written.
        const Sheet sheet = Read("p { " + std::string(c.Declaration) + " }");
        ExpectValues(sheet, c.Values, c.Declaration);
    }
}

TEST(StyleSheet, UrlsResolveAgainstFolderOrUrlBase)
{
    struct Case
    {
        std::string_view Base;
        std::string_view Declaration;
        std::string_view Property;
        std::string_view Expected;
    };
    const std::vector<Case> cases = {
        {"c:\\site\\", "background: url(bg.gif) no-repeat right top red", "background-image", "url(c:\\site\\bg.gif)"},
        {"c:\\site\\", "background-image: url('img/a.gif')", "background-image", "url(c:\\site\\img\\a.gif)"},
        {"c:\\site\\", "background-image: url(d:\\pics\\a.gif)", "background-image", "url(d:\\pics\\a.gif)"},
        {"c:\\site\\", "background-image: url(\\\\server\\a.gif)", "background-image", "url(\\\\server\\a.gif)"},
        {"c:\\site\\", "list-style: url(dot.gif)", "list-style-image", "url(c:\\site\\dot.gif)"},
        {"http://host/css/", "background-image: url(../img/a.gif)", "background-image", "url(http://host/img/a.gif)"},
        {"http://host/css/", "background: url(http://other/b.gif)", "background-image", "url(http://other/b.gif)"},
        {"", "background-image: url(a.gif)", "background-image", "url(a.gif)"},
    };
    for (const Case& c : cases) {
        const Sheet sheet = Read("p { " + std::string(c.Declaration) + " }", c.Base);
        EXPECT_EQ(ValueOf(sheet, "p", c.Property), StyleValue(c.Expected)) << c.Declaration;
    }
}

// The sheet never names "::link", so ValueOf would return an empty value if the rule for a did not
// create that one too.
TEST(StyleSheet, RuleForAnchorAlsoSetsLinkRule)
{
    const Sheet sheet = Read("a { color: green }");
    EXPECT_EQ(ValueOf(sheet, "::link", "color"), StyleValue(Green));
}

TEST(StyleSheet, SelectorKeyListsAncestorsNearestFirst)
{
    struct Case
    {
        std::string_view Selector;
        std::string_view Key;
    };
    const std::vector<Case> cases = {
        {"p", "p"}, {".x", ".x"}, {"div p", "p 110div "}, {"body  div   p.x", "p.x 210div body "}, {"", ""},
    };
    for (const Case& c : cases) {
        // The list supplies the sequence number, so a new one for each row starts again at 10.
        // With a shared list "body div p.x" would get 211 and not 210, and the keys would depend
        // on the order of the rows.
        TStyleList styles;
        std::string key;
        MakeSelectorKey(styles, c.Selector, key);
        EXPECT_EQ(key, c.Key) << c.Selector;
    }
}

// Lower-casing reaches into url() here too. "junk" has no colon and is skipped, the last
// declaration needs no ";", and the font shorthand keeps the quotes around its family name.
TEST(InlineStyle, SetsPropertiesWithoutResolvingUrls)
{
    TProperties props;
    ParseInlineStyle("color:red;FONT-WEIGHT:bold; background-image: url(A.gif) ;margin: 1px 2px;junk;"
                     "font: italic 'Courier New'",
                     props);
    EXPECT_EQ(props.Values[piColor], StyleValue(Red));
    EXPECT_EQ(props.Values[piFontWeight], StyleValue("bold"));
    EXPECT_EQ(props.Values[piBackgroundImage], StyleValue("url(a.gif)"));
    EXPECT_EQ(props.Values[piMarginTop], StyleValue("1px"));
    EXPECT_EQ(props.Values[piMarginLeft], StyleValue("2px"));
    EXPECT_EQ(props.Values[piFontStyle], StyleValue("italic"));
    EXPECT_EQ(props.Values[piFontFamily], StyleValue("'courier new'"));
}

// "}" and "<", which end things in a sheet, are plain characters here. The line break before the
// ";" and the blanks around the name and value are trimmed off.
TEST(InlineStyle, ValueRunsToSemicolonOnly)
{
    TProperties props;
    ParseInlineStyle("font-family: a}b<c\r\n; width : 5px", props);
    EXPECT_EQ(props.Values[piFontFamily], StyleValue("a}b<c"));
    EXPECT_EQ(props.Values[piWidth], StyleValue("5px"));
}
