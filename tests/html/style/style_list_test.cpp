/*
 * Tests the sorted list of style rules and the cascade that merges them into the levels of a
 * property stack. Rules are filed under selector keys, with a special key form for selectors of
 * several words; LoadDefaults supplies the built-in ones. Push then opens an element: the new
 * level inherits from the one below, merges the rules that match it and, for a link, derives a
 * font for each link state. PopForTag removes a level and lets those above it derive their values
 * again. Rules must be filed before the element they are meant for is pushed.
 */
#include "html/style/style_list.h"

#include "html/style/style_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using style_test::StyleDoc;

namespace {

// Keys in the list's own order, which is what the sorting tests compare.
std::vector<std::string> Keys(const TStyleList& list)
{
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list.Strings(i));
    return keys;
}

// The key of a selector of several words, as the style-sheet parser files it.
std::string ContextKey(TStyleList& list, const std::vector<std::string>& wordsNearestLast)
{
    const int ancestors = static_cast<int>(wordsNearestLast.size()) - 1;
    // Builds the last word, a blank, the number of ancestors and a sequence number, then the
    // ancestors from the nearest outwards, each followed by a blank. On a new list {"div", "ul",
    // "li"} gives "li 210ul div ": two ancestors, sequence 10. Each call uses up a sequence
    // number, so the same selector filed twice gets two keys.
    std::string key = wordsNearestLast.back() + " " + std::to_string(ancestors) + list.NextSequence();
    for (int i = ancestors - 1; i >= 0; --i)
        key += wordsNearestLast[i] + " ";
    return key;
}

// The form in which link colors given to LoadDefaults are stored: 0x22 becomes 0x02000022. Named
// colors such as clGreen carry no flag, which lets a test tell a default from a rule's color.
constexpr TColor Flagged(TColor c)
{
    return c | ComputedColorFlag;
}

} // namespace

TEST(StyleList, SortsWithoutCaseAndPutsANewDuplicateFirst)
{
    TStyleList list;
    // The list takes ownership of the rules; these pointers only serve to recognize them
    // afterwards.
    std::vector<TProperties*> rules;
    for (const char* key : {"b", "A", "\xE9t\xE9", "a", "c", "\xC9T\xC9"}) {
        auto rule = std::make_unique<TProperties>();
        rules.push_back(rule.get());
        list.AddObject(key, std::move(rule));
    }
    // The lower-case "a" was added after "A" and stands before it, and the same goes for the
    // accented pair. Letters beyond ASCII are also compared without case.
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "A", "b", "c", "\xC9T\xC9", "\xE9t\xE9"}));
    // A lookup finds the first of equal keys, which is the one added last.
    EXPECT_EQ(list.RuleOf("a"), rules[3]);
    EXPECT_EQ(list.RuleOf("\xE9T\xC9"), rules[5]);
    EXPECT_EQ(rules[1]->ElementTag, "A");
    EXPECT_EQ(list.RuleOf("d"), nullptr);

    // Sequence numbers start at two digits, and Clear starts them over as well as emptying the
    // list.
    EXPECT_EQ(list.NextSequence(), "10");
    EXPECT_EQ(list.NextSequence(), "11");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.NextSequence(), "10");
}

TEST(StyleList, ContextualKeysSortByAncestorCountThenSequenceNumberAsNumbers)
{
    // Sorted order; added in another.
    const std::vector<std::string> sorted = {"p",          "p 11pre",     "p 110div ",    "p 111div ",     "p 199div ",
                                             "p 1100div ", "p 1101div ",  "p 210ul div ", "p 2100ul div ", "p.x",
                                             "pre",        "pre 1100div "};
    TStyleList list;
    std::vector<TProperties*> rules(sorted.size());
    // Every index occurs once, in a scrambled order, so the result can't come from the order of
    // insertion. A rule is stored at the index of its sorted place.
    for (size_t i : {5, 11, 2, 8, 0, 6, 3, 10, 1, 9, 4, 7}) {
        auto rule = std::make_unique<TProperties>();
        rules[i] = rule.get();
        list.AddObject(sorted[i], std::move(rule));
    }
    // After the blank comes one digit for the ancestor count, then the sequence number: "p 1100div
    // " is one ancestor and number 100. Compared as plain text it would come before "p 110div ",
    // number 10; as a number it comes after "p 199div ".
    EXPECT_EQ(Keys(list), sorted);
    for (size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(list.RuleOf(sorted[i]), rules[i]) << sorted[i];
    EXPECT_EQ(list.RuleOf("P 1100DIV "), rules[5]);
    // The beginning of a key is not enough for a match.
    EXPECT_EQ(list.RuleOf("p 1100"), nullptr);
}

TEST(StyleList, RuleValuesByProperty)
{
    StyleDoc d;
    TStyleList& s = d.styles;
    // An unknown property is dropped. The default sheet already has a rule for P, so here the rule
    // exists and its color stays unset.
    s.SetRuleValue("p", "colour", "red");
    EXPECT_EQ(s.RuleOf("p")->Values[piColor], StyleValue());
    s.SetRuleValue("div.x", "margin", "1px");
    EXPECT_EQ(s.RuleOf("div.x"), nullptr); // no rule for a declaration that is dropped

    s.SetRuleValue(".x", "color", "red");
    // A color that can't be parsed leaves the earlier red in place, whereas for the background the
    // same text stores clNone.
    s.SetRuleValue(".x", "color", "nonsense");
    EXPECT_EQ(s.RuleOf(".x")->Values[piColor], StyleValue(int32_t(plat::clRed)));
    s.SetRuleValue(".x", "background-color", "nonsense");
    EXPECT_EQ(s.RuleOf(".x")->Values[piBackgroundColor], StyleValue(int32_t(plat::clNone)));
    // The style of a single side is stored as the one border style that the rule has.
    s.SetRuleValue(".x", "border-top-style", "solid");
    EXPECT_EQ(s.RuleOf(".x")->Values[piBorderStyle], StyleValue("solid"));
    s.SetRuleValue(".x", "visibility", "hidden");
    EXPECT_EQ(s.RuleOf(".x")->Values[piVisibility], StyleValue(int32_t(1)));
    // Filing a value does not mark it in SetHere; the mark appears on a level once the cascade has
    // merged the value.
    EXPECT_FALSE(s.RuleOf(".x")->SetHere[piColor]);

    EXPECT_FALSE(d.doc.LinksActive);
    // A hover rule also switches on LinksActive in the document state that the list was
    // constructed with.
    s.SetRuleValue("a.nav:hover", "font-weight", "bold");
    EXPECT_TRUE(d.doc.LinksActive);
}

TEST(StyleList, LinkRulesReachTheBuiltInLinkStates)
{
    StyleDoc d;
    TStyleList& s = d.styles;
    auto color = [&s](const char* key) { return s.RuleOf(key)->Values[piColor]; };
    EXPECT_EQ(color("::link"), StyleValue(int32_t(Flagged(style_test::LinkBlue))));

    // A color for A is passed on to the built-in ::link rule, but ::visited keeps its default.
    s.SetRuleValue("a", "color", "green");
    EXPECT_EQ(color("a"), StyleValue(int32_t(plat::clGreen)));
    EXPECT_EQ(color("::link"), StyleValue(int32_t(plat::clGreen)));
    EXPECT_EQ(color("::visited"), StyleValue(int32_t(Flagged(style_test::VisitedPurple))));

    // A color for :link goes further and replaces those of ::visited and ::hover too, so the order
    // in which link rules are filed matters.
    s.SetRuleValue(":link", "color", "olive");
    EXPECT_EQ(color("::visited"), StyleValue(int32_t(plat::clOlive)));
    EXPECT_EQ(color("::hover"), StyleValue(int32_t(plat::clOlive)));
    // This color shows up in ::hover, while the built-in ::visited rule still has the olive from
    // the step before.
    s.SetRuleValue(":visited", "color", "teal");
    EXPECT_EQ(color("::visited"), StyleValue(int32_t(plat::clOlive)));
    EXPECT_EQ(color("::hover"), StyleValue(int32_t(plat::clTeal)));

    // SetPseudoColor takes the state's name without colons and changes a rule that exists; it does
    // not create one.
    s.SetPseudoColor("visited", plat::clMaroon);
    s.SetPseudoColor("active", plat::clMaroon); // no such rule: nothing happens
    EXPECT_EQ(color("::visited"), StyleValue(int32_t(plat::clMaroon)));
    EXPECT_EQ(s.RuleOf("::active"), nullptr);
}

TEST(StyleList, DefaultSheet)
{
    TStyleList s;
    // The arguments differ from one another so that a mix-up shows: 10 points, four separate
    // colors, no underlined links, charset 204 and margins of 7 and 9.
    s.LoadDefaults("Arial", "Courier New", 10, 0x000011, 0x000022, 0x000033, 0x000044, false, 204, 7, 9);
    // LoadDefaults also sets this global base size. It outlasts the list, and each StyleDoc sets
    // it back to 12.
    EXPECT_DOUBLE_EQ(BaseFontPoints, 10);
    ASSERT_NE(s.DefaultRule, nullptr);
    EXPECT_EQ(s.DefaultRule, s.RuleOf("default"));
    EXPECT_EQ(s.DefaultRule->CharSetId, 204);
    struct Row
    {
        const char* key;
        int property;
        StyleValue want;
    };
    // Sizes held as numbers scale with the base size over 12: H1 is 24 points at base 12 and so 20
    // here, PRE is 10 * 10 / 12. Sizes with a unit stay text until the cascade. UnsetLength marks
    // a box value that the rule leaves open, which is not the same as a margin of 0.
    const std::vector<Row> rows = {
        {"default", piFontFamily, "Arial"},
        {"default", piFontSize, 10.0},
        {"default", piFontStyle, "none"},
        {"default", piTextTransform, int32_t(0)},
        {"default", piColor, int32_t(0x11)},
        {"default", piMarginTop, int32_t(7)},
        {"default", piMarginRight, int32_t(9)},
        {"default", piVisibility, int32_t(2)},
        {"default", piPaddingTop, UnsetLength},
        {"default", piBackgroundColor, StyleValue()},
        {"::link", piColor, int32_t(0x02000022)},
        {"::link", piTextDecoration, "none"},
        {"::visited", piColor, int32_t(0x02000033)},
        {"::hover", piColor, int32_t(0x02000044)},
        {"null", piColor, StyleValue()},
        {"pre", piFontFamily, "Courier New"},
        {"pre", piFontSize, 10.0 * 10 / 12},
        {"p", piMarginTop, AutoParaMargin},
        {"p", piMarginBottom, AutoParaMargin},
        {"p 11pre", piMarginTop, int32_t(0)},
        {"p 11pre", piMarginBottom, UnsetLength},
        {"dir", piMarginLeft, int32_t(35)},
        {"dir", piListStyleType, "blank"},
        {"dl", piListStyleType, "none"},
        {"dd", piMarginLeft, int32_t(40)},
        {"blockquote", piMarginTop, AutoParaMargin},
        {"blockquote", piMarginBottom, int32_t(14)},
        {"samp", piFontSize, "0.833em"},
        {"th", piFontWeight, "bold"},
        {"sub", piFontSize, "75%"},
        {"big", piFontSize, "1.25em"},
        {"small", piFontSize, "0.75em"},
        {"table", piTextAlign, "none"},
        {"address", piFontStyle, "italic"},
        {"u", piTextDecoration, "underline"},
        {"strike", piTextDecoration, "line-through"},
        {"caption", piTextAlign, "center"},
        {"select", piFontFamily, "MS sans serif, sans-serif"},
        {"select", piColor, int32_t(0x11)},
        {"textarea", piFontFamily, "Courier New"},
        {"textarea", piFontSize, "10pt"},
        {"hr", piMarginTop, int32_t(10)},
        {"hr", piMarginLeft, int32_t(0)},
        {"h1", piFontSize, 20.0},
        {"h3", piFontSize, 10.0 * 14 / 12},
        {"h6", piFontSize, 10.0 * 8 / 12},
        {"h6", piMarginBottom, int32_t(19)},
        {"h6", piFontWeight, "bold"},
    };
    for (const Row& r : rows) {
        const TProperties* rule = s.RuleOf(r.key);
        // Stops at a missing rule, since the next line reads through the pointer.
        ASSERT_NE(rule, nullptr) << r.key;
        EXPECT_EQ(rule->Values[r.property], r.want) << r.key << ' ' << StylePropertyNames[r.property];
    }
    // Keys of one row have rules of their own.
    EXPECT_NE(s.RuleOf("ul"), s.RuleOf("ol"));
    EXPECT_EQ(s.RuleOf("ol")->ElementTag, "ol");
    // A second load into the same list must take effect: with underlining on, a lookup of ::link
    // now finds "underline".
    s.LoadDefaults("Arial", "Courier New", 12, 0, 0, 0, 0, true, 0, 0, 0);
    EXPECT_EQ(s.RuleOf("::link")->Values[piTextDecoration], StyleValue("underline"));
}

// For each element, the keys that reach it in merge order: with any two of them, the later one wins.
TEST(StyleCascade, MergeOrder)
{
    struct Element
    {
        const char *tag, *cls, *id, *pseudo;
        std::vector<std::string> keysInOrder; // "*": a contextual rule under a div; "style": the STYLE attribute
    };
    const std::vector<Element> elements = {
        {"p", "x", "y", "", {"p", ".x", "p.x", "#y", "p#y", "#y.x", "p.x#y", "*", "style"}},
        {"a", "x", "", "link", {"::link", "a", ":link", ".x", "a.x", "a:link", ".x:link", "a.x:link", "style"}},
        {"a", "", "y", "link", {"::link", "a", ":link", "a:link", "#y", "a#y", "#y:link", "a#y:link"}},
        {"a",
         "x",
         "y",
         "link",
         {"a.x:link", "#y", "a#y", "#y.x", "#y:link", "a#y:link", "a.x#y", ".x#y:link", "a.x#y:link"}},
    };
    // Every pair from a list is tried, 36 pairs for nine keys, each in a document of its own so
    // that no other added rule can interfere.
    for (const Element& e : elements)
        for (size_t i = 0; i < e.keysInOrder.size(); ++i)
            for (size_t j = i + 1; j < e.keysInOrder.size(); ++j) {
                StyleDoc d;
                std::shared_ptr<TProperties> inlineStyle;
                // Two declarations per key: the earlier merge's text-indent must give way to the later one's.
                for (size_t k : {j, i}) {
                    // The later key of the pair is filed first. If filing order decided, the wrong
                    // one would win.
                    const std::string& key = e.keysInOrder[k];
                    if (key == "style")
                        inlineStyle = StyleDoc::Inline({{"text-indent", "style"}});
                    else {
                        // "*" stands for a rule that needs a DIV around the element, so it is
                        // filed under a contextual key; the DIV is pushed below for every pair.
                        const std::string fileAs = key == "*" ? ContextKey(d.styles, {"div", e.tag}) : key;
                        // The value is the key's own text, so the level's text-indent names the
                        // rule that won.
                        d.styles.SetRuleValue(fileAs, "text-indent", key);
                    }
                }
                d.Push("div");
                TProperties& level = d.Push(e.tag, e.cls, e.id, e.pseudo, "", inlineStyle);
                EXPECT_EQ(level.Values[piTextIndent], StyleValue(e.keysInOrder[j]))
                    << e.tag << '.' << e.cls << '#' << e.id << ':' << e.pseudo << " with " << e.keysInOrder[i];
                EXPECT_TRUE(level.SetHere[piTextIndent]);
            }
}

TEST(StyleCascade, UnsetBoxValuesInARuleLeaveTheLevelAlone)
{
    StyleDoc d;
    // The class rule is merged after that of P. If its unset margins were copied as values, they
    // would wipe out the 2em and the top margin from the default sheet.
    d.styles.SetRuleValue("p", "margin-left", "2em");
    d.styles.SetRuleValue(".x", "color", "red"); // its margins stay unset
    TProperties& p = d.Push("p", "x");
    EXPECT_EQ(p.Values[piMarginLeft], StyleValue("2em"));
    EXPECT_EQ(p.Values[piMarginTop], StyleValue(AutoParaMargin));
    // No matching rule gives a right margin, so the level does not claim it as its own.
    EXPECT_FALSE(p.SetHere[piMarginRight]);
    EXPECT_EQ(p.ElementTag, "p");
    EXPECT_EQ(p.ElementClass, "x");
}

TEST(StyleCascade, ContextualRulesMatchAncestorsAtAnyDepth)
{
    struct Case
    {
        std::vector<std::string> selector;            // nearest word last
        std::vector<std::vector<std::string>> levels; // tag, class, pseudo if any; the last is the element
        bool applies;
    };
    // Levels between two matching ancestors are skipped, but the order has to hold: "div ul li"
    // fails when the DIV is inside the UL. The last selector has nine ancestors, so its count
    // still fits in one digit of the key.
    const std::vector<Case> cases = {
        {{"ul", "li"}, {{"ul", ""}, {"li", ""}}, true},
        {{"ul", "li"}, {{"ul", ""}, {"div", ""}, {"span", ""}, {"li", ""}}, true},
        {{"ul", "li"}, {{"ol", ""}, {"li", ""}}, false},
        {{"div", "ul", "li"}, {{"div", ""}, {"p", ""}, {"ul", ""}, {"li", ""}}, true},
        {{"div", "ul", "li"}, {{"ul", ""}, {"div", ""}, {"li", ""}}, false},
        {{"div", "ul", "li"}, {{"ul", ""}, {"li", ""}}, false},
        {{".nav", "a"}, {{"div", "nav"}, {"p", ""}, {"a", ""}}, true},
        {{".nav", "a"}, {{"div", "menu"}, {"a", ""}}, false},
        {{"div.nav", "b.x"}, {{"div", "nav"}, {"b", "x"}}, true},
        {{"div.nav", "b.x"}, {{"div", "nav"}, {"b", ""}}, false},
        {{"default", "p"}, {{"p", ""}}, false},        // the root level never takes part
        {{"", "li"}, {{"div", ""}, {"li", ""}}, true}, // an ancestor word left empty fits any level
        {{"", "li"}, {{"li", ""}}, false},
        {{"div", ":link"}, {{"div", ""}, {"a", "", "link"}}, true}, // filed under the pseudo-class alone
        {{"p", ":link"}, {{"div", ""}, {"a", "", "link"}}, false},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}, {"f", ""}, {"g", ""}, {"h", ""}, {"i", ""}, {"j", ""}},
         true},
    };
    for (const Case& c : cases) {
        StyleDoc d;
        d.styles.SetRuleValue(ContextKey(d.styles, c.selector), "text-indent", "7px");
        TProperties* level = nullptr;
        // The levels are pushed from the outside in, and the pointer ends on the last one, the
        // element under test.
        for (const auto& l : c.levels)
            level = &d.Push(l[0], l[1], "", l.size() > 2 ? l[2] : "");
        std::string label;
        for (const auto& w : c.selector)
            label += w + " ";
        EXPECT_EQ(level->Values[piTextIndent].Is("7px"), c.applies) << label << "levels " << c.levels.size();
    }
}

TEST(StyleCascade, ParagraphInsidePreLosesItsTopMargin)
{
    StyleDoc d;
    EXPECT_EQ(d.Push("p").Values[piMarginTop], StyleValue(AutoParaMargin));
    // The first P has to be closed, or the second one would stand inside it as well as inside the
    // PRE.
    d.PopForTag("p");
    d.Push("pre");
    TProperties& p = d.Push("p");
    // The sheet's rule for P inside PRE sets the top margin to 0 and leaves the bottom one unset,
    // so the bottom margin of the plain P rule survives.
    EXPECT_EQ(p.Values[piMarginTop], StyleValue(int32_t(0)));
    EXPECT_EQ(p.Values[piMarginBottom], StyleValue(AutoParaMargin));
}

TEST(StyleCascade, FontSizesBecomePointsOfTheParentSize)
{
    StyleDoc d;
    d.styles.SetRuleValue(".big", "font-size", "2em");
    d.styles.SetRuleValue("q", "font-size", "larger");
    // Each size is turned into points at once and the next element builds on it: 12 doubled is 24,
    // doubled again 48, and "larger" adds a quarter to give 60. H1 has a size in points already,
    // so the 60 around it has no effect.
    EXPECT_EQ(d.Push("span", "big").Values[piFontSize], StyleValue(24.0));
    EXPECT_EQ(d.Push("span", "big").Values[piFontSize], StyleValue(48.0));
    EXPECT_EQ(d.Push("q").Values[piFontSize], StyleValue(60.0));
    EXPECT_EQ(d.Push("h1").Values[piFontSize], StyleValue(24.0)); // a real from the default sheet stays

    // A level that inherited no real size measures against the base size.
    TPropStack bare;
    bare.Add(std::make_unique<TProperties>());
    // The parent's size is an integer, not a real, and therefore not used: 2em gives twice the
    // base of 12 points, not twice 10.
    bare.LevelAt(0).Values[piFontSize] = int32_t(10);
    auto level = std::make_unique<TProperties>();
    TProperties& l = *level;
    bare.Add(std::move(level));
    l.InheritFrom(bare.LevelAt(0));
    l.Cascade(d.styles, bare, 1, "span", "big", "", "", "", nullptr);
    EXPECT_EQ(l.Values[piFontSize], StyleValue(2 * BaseFontPoints));
}

TEST(StyleCascade, TitleIsInheritedUnlessGiven)
{
    StyleDoc d;
    // The span gets the title through inheritance, and the B inside it shows that a title of its
    // own takes precedence.
    d.Push("div", "", "", "", "outer");
    EXPECT_EQ(d.Push("span").ElementTitle, "outer");
    EXPECT_EQ(d.Push("b", "", "", "", "inner").ElementTitle, "inner");
}

TEST(StyleCascade, LinkFontsByState)
{
    StyleDoc d;
    TProperties& a = d.Push("a", "", "", "link");
    ASSERT_TRUE(a.IsLink);
    // Text in a link needs a font for each of the four states, and they are built as soon as the
    // link's level is cascaded.
    ASSERT_TRUE(a.LinkFonts);
    const auto& infos = a.LinkFonts->Infos;
    EXPECT_EQ(infos[lsLink].FontColor, Flagged(style_test::LinkBlue));
    EXPECT_EQ(infos[lsVisited].FontColor, Flagged(style_test::VisitedPurple));
    EXPECT_EQ(infos[lsHover].FontColor, Flagged(style_test::HoverRed));
    // A visited link under the mouse takes the hover color, not the visited one.
    EXPECT_EQ(infos[lsVisitedHover].FontColor, Flagged(style_test::HoverRed));
    for (const TFontInfo& info : infos) {
        // StyleDoc loads its defaults with underlining on, and no rule here takes it away.
        EXPECT_EQ(info.FontStyle, plat::fsUnderline);
        EXPECT_EQ(info.FontName, "Times New Roman");
        EXPECT_EQ(info.FontSize, 12);
    }
    EXPECT_EQ(d.stack.Count(), 2); // the temporary state levels are gone
}

TEST(StyleCascade, LinkStateRulesReachTheirFonts)
{
    StyleDoc d;
    TStyleList& s = d.styles;
    s.SetRuleValue("a", "font-weight", "bold");
    s.SetRuleValue(":hover", "color", "lime");
    s.SetRuleValue("::visited", "color", "olive");
    s.SetRuleValue("a:visited", "text-decoration", "none");
    s.SetRuleValue("a:hover", "font-family", "Foo, monospace");
    s.SetRuleValue(".x", "font-size", "2em");
    s.SetRuleValue(".x", "background-color", "yellow");
    // Contextual rules with a pseudo-class count for the state fonts too; the DIV pushed next
    // provides the ancestor.
    s.SetRuleValue(ContextKey(s, {"div", "a:hover"}), "font-style", "italic");
    d.Push("div");
    TProperties& a = d.Push("a", "x", "", "link");
    const auto& infos = a.LinkFonts->Infos;

    EXPECT_EQ(infos[lsLink].FontColor, Flagged(style_test::LinkBlue));
    EXPECT_EQ(infos[lsVisited].FontColor, plat::clOlive);
    EXPECT_EQ(infos[lsHover].FontColor, plat::clLime);
    EXPECT_EQ(infos[lsVisitedHover].FontColor, plat::clLime);
    EXPECT_EQ(infos[lsLink].FontStyle, plat::fsBold | plat::fsUnderline);
    // The underline is gone because of a:visited, and the bold comes from the rule for A, which
    // holds in every state.
    EXPECT_EQ(infos[lsVisited].FontStyle, plat::fsBold);
    EXPECT_EQ(infos[lsHover].FontStyle, plat::fsBold | plat::fsUnderline | plat::fsItalic);
    // Both states are merged, visited first and hover on top: the underline stays off, hover adds
    // italic, and its lime replaces the olive. The contextual rule is what makes it italic.
    EXPECT_EQ(infos[lsVisitedHover].FontStyle, plat::fsBold | plat::fsItalic);
    EXPECT_EQ(infos[lsLink].FontName, "Times New Roman");
    // Foo is not installed, so the search goes on to monospace, which stands for Courier New.
    EXPECT_EQ(infos[lsHover].FontName, "Courier New");
    // The state levels do not merge the class rule again: 2em once, not twice.
    for (const TFontInfo& info : infos) {
        EXPECT_EQ(info.FontSize, 24);
        EXPECT_EQ(info.TextBackColor, plat::clYellow);
    }
}

TEST(StyleCascade, TextInsideALinkChangesAllFourFonts)
{
    StyleDoc d;
    d.styles.SetRuleValue("a:hover", "color", "lime");
    d.Push("a", "", "", "link");
    TProperties& b = d.Push("b");
    TProperties& small = d.Push("small");
    ASSERT_TRUE(small.IsLink);
    // B and SMALL each change the fonts they inherit in all four states: bold from the one, 0.75
    // of 12 points from the other. The link's hover color comes through both levels.
    for (const TFontInfo& info : small.LinkFonts->Infos) {
        EXPECT_TRUE(info.FontStyle & plat::fsBold);
        EXPECT_EQ(info.FontSize, 9);
    }
    EXPECT_EQ(small.LinkFonts->Infos[lsHover].FontColor, plat::clLime);
    // The outer B keeps fonts of its own, still at 12 points after SMALL made its copy smaller.
    TFontInfoArray copy;
    b.CopyLinkFonts(copy);
    EXPECT_EQ(copy.Infos[lsHover].FontSize, 12);
}

TEST(StyleCascade, RulesInsideALinkChangeAllFourFonts)
{
    struct Case
    {
        const char *property, *value;
        plat::TFontStyles style;
        std::string name;
    };
    // The link is bold and underlined in every state. Each rule changes one thing and must leave
    // the rest: normal weight removes the bold but not the underline, and the reverse for the
    // decoration.
    const std::vector<Case> cases = {
        {"font-weight", "normal", plat::fsUnderline, "Times New Roman"},
        {"text-decoration", "none", plat::fsBold, "Times New Roman"},
        {"font-family", "NoSuchFaceA, Arial", plat::fsBold | plat::fsUnderline, "Arial"},
    };
    for (const Case& c : cases) {
        StyleDoc d;
        d.styles.SetRuleValue("a", "font-weight", "bold");
        d.styles.SetRuleValue("span", c.property, c.value);
        d.Push("a", "", "", "link");
        TProperties& span = d.Push("span");
        ASSERT_TRUE(span.IsLink);
        for (const TFontInfo& info : span.LinkFonts->Infos) {
            EXPECT_EQ(info.FontStyle, c.style) << c.property << ": " << c.value;
            EXPECT_EQ(info.FontName, c.name) << c.property << ": " << c.value;
        }
    }
}

TEST(StyleCascade, TextInALinkKeepsItsLinkFontsWhenAnOuterElementCloses)
{
    StyleDoc d;
    d.styles.SetRuleValue("a:hover", "color", "lime");
    d.Push("p");
    d.Push("div");
    d.Push("a", "", "", "link");
    d.Push("b");
    d.PopForTag("div");
    // Without the DIV the link moves down to level 2 and B to level 3. They are rebuilt from the
    // bottom up, so B inherits from a link whose fonts are already renewed.
    TProperties& b = d.stack.LevelAt(3);
    ASSERT_EQ(b.ElementTag, "b");
    EXPECT_TRUE(b.IsLink);
    ASSERT_TRUE(b.LinkFonts);
    EXPECT_EQ(b.LinkFonts->Infos[lsHover].FontColor, plat::clLime);
    EXPECT_EQ(b.LinkFonts->Infos[lsLink].FontColor, Flagged(style_test::LinkBlue));
}

// <div><b><a href=x style="color:red">t<i style="color:blue">u</b>: the attribute list lets go of the link's
// STYLE when the I's is read, and closing B rebuilds the link's fonts with it.
TEST(StyleCascade, InlineStyleOutlivesTheAttributeList)
{
    StyleDoc d;
    d.Push("div");
    d.Push("b");
    std::shared_ptr<TProperties> attributeStyle = StyleDoc::Inline({{"color", "red"}});
    d.Push("a", "", "", "link", "", attributeStyle);
    // Reusing the variable drops the test's share of the red style. From here on the link's level
    // must hold one itself, or the rebuild would read a freed object.
    attributeStyle = StyleDoc::Inline({{"color", "blue"}});
    d.Push("i", "", "", "", "", attributeStyle);
    attributeStyle.reset();

    d.PopForTag("b");
    ASSERT_EQ(d.stack.Count(), 4);
    TProperties& a = d.stack.LevelAt(2);
    ASSERT_EQ(a.ElementTag, "a");
    ASSERT_TRUE(a.IsLink);
    for (const TFontInfo& info : a.LinkFonts->Infos) {
        EXPECT_EQ(info.FontColor, plat::clRed);
        // The bold was inherited from the closed B, so it must be gone, while the red of the
        // link's own STYLE is applied again.
        EXPECT_FALSE(info.FontStyle & plat::fsBold);
    }
    EXPECT_EQ(d.stack.LevelAt(3).Values[piColor], StyleValue(int32_t(plat::clBlue)));
}

// Rebuilding a link's fonts while other levels stand above it matches the link's own ancestors.
TEST(StyleCascade, RebuiltLinkFontsSeeTheLinksOwnAncestors)
{
    StyleDoc d;
    d.styles.SetRuleValue(ContextKey(d.styles, {"em", "a:hover"}), "color", "lime");
    d.Push("p");
    d.Push("span");
    d.Push("a", "", "", "link");
    d.Push("em");
    d.Push("b");
    d.PopForTag("span");
    // Closing the span puts the link at level 2 with EM and B above it on the stack. EM is inside
    // the link, not around it, so the search for ancestors has to begin below the link's own level
    // rather than at the top of the stack.
    TProperties& a = d.stack.LevelAt(2);
    ASSERT_EQ(a.ElementTag, "a");
    EXPECT_EQ(a.LinkFonts->Infos[lsHover].FontColor, Flagged(style_test::HoverRed));

    // The same rule does reach a link inside EM, also when rebuilt.
    StyleDoc e;
    e.styles.SetRuleValue(ContextKey(e.styles, {"em", "a:hover"}), "color", "lime");
    e.Push("p");
    e.Push("em");
    e.Push("span");
    e.Push("a", "", "", "link");
    e.Push("b");
    EXPECT_EQ(e.stack.LevelAt(4).LinkFonts->Infos[lsHover].FontColor, plat::clLime);
    // The link moves from level 4 to 3 and the EM at level 2 is still around it, so the rebuilt
    // hover font must come out lime again.
    e.PopForTag("span");
    TProperties& rebuilt = e.stack.LevelAt(3);
    ASSERT_EQ(rebuilt.ElementTag, "a");
    EXPECT_EQ(rebuilt.LinkFonts->Infos[lsHover].FontColor, plat::clLime);
    // The rule names hover, so the font of the plain link state keeps its default color.
    EXPECT_EQ(rebuilt.LinkFonts->Infos[lsLink].FontColor, Flagged(style_test::LinkBlue));
}

TEST(StyleCascade, ReinheritDropsLinkFontsOutsideALink)
{
    StyleDoc d;
    d.Push("p");
    d.Push("a", "", "", "link");
    d.Push("b");
    TProperties& b = d.stack.LevelAt(3);
    ASSERT_TRUE(b.IsLink);
    d.PopForTag("a");
    // The level is the same object, moved down one place and derived again from P, so the cleared
    // link state is not that of a new level.
    ASSERT_EQ(&d.stack.LevelAt(2), &b);
    EXPECT_FALSE(b.IsLink);
    // Fonts left behind here would go on drawing text outside the link as link text.
    EXPECT_FALSE(b.LinkFonts);
}
