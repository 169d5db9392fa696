// Sheets and STYLE attributes read by the style-sheet reader reach elements through the cascade.
#include "html/style/style_parser.h"
#include "html/support/attributes.h"
#include "style_fixture.h"

#include <gtest/gtest.h>

using namespace html;

namespace {

void ReadInto(TStyleList& styles, std::string_view text)
{
    TSheetTextSource source(text);
    char ch = '>';
    ParseStyleSheet(styles, ch, source, {});
}

} // namespace

TEST(StyleSheetCascade, ContextualAndClassRulesApplyWhereTheirSelectorsFit)
{
    style_test::StyleDoc d;
    ReadInto(d.styles, "<!-- div p { color: red } .Note { font-weight: bold } a:hover { color: green } -->");
    EXPECT_TRUE(d.doc.LinksActive); // a hover rule switches hover fonts on

    d.Push("div");
    const TProperties& inDiv = d.Push("p", "note");
    EXPECT_EQ(inDiv.Values[piColor], StyleValue(int32_t(0x0000FF)));
    EXPECT_EQ(inDiv.Values[piFontWeight], StyleValue("bold"));
    d.PopForTag("p");
    d.PopForTag("div");

    const TProperties& alone = d.Push("p");
    EXPECT_NE(alone.Values[piColor], StyleValue(int32_t(0x0000FF)));
    EXPECT_NE(alone.Values[piFontWeight], StyleValue("bold"));
}

TEST(StyleSheetCascade, StyleAttributeOverridesTheSheet)
{
    style_test::StyleDoc d;
    ReadInto(d.styles, "p { color: red; margin-left: 3px }");
    TAttributeList attributes;
    attributes.Add(std::make_unique<TAttribute>(StyleSy, 0, "COLOR: Blue"));
    const TProperties& p = d.Push("p", {}, {}, {}, {}, attributes.StyleProperties());
    EXPECT_EQ(p.Values[piColor], StyleValue(int32_t(0xFF0000)));
    EXPECT_EQ(p.Values[piMarginLeft], StyleValue("3px"));
}

TEST(StyleSheetCascade, LaterContextualRuleWinsAfterNinetyOthers)
{
    // Sequence numbers run from 10: the first rule draws 10, the last 100, which as text sorts before it.
    std::string sheet = "div p { color: red }\n";
    for (int i = 0; i < 89; ++i)
        sheet += "div i { margin-left: 1px }\n";
    sheet += "div p { color: blue }";
    style_test::StyleDoc d;
    ReadInto(d.styles, sheet);
    d.Push("div");
    EXPECT_EQ(d.Push("p").Values[piColor], StyleValue(int32_t(0xFF0000)));
}
