/*
 * Checks TProperties from its start state through inheritance and the setters to the getters that
 * turn stored values into codes, pixels and addresses. Tests that need a parent or rules build a
 * StyleDoc, whose Push adds a level that inherits from the one before; the getter tests write
 * straight into Values of a single object. SetHere runs through several tests: it marks what was
 * given on the element itself, and the own-colour getters and Reinherit go by it. Cached fonts and
 * LinkFonts hold copies of font data, so tests also check that a change reaches them.
 */
#include "html/style/style_props.h"

#include "html/style/style_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using style_test::StyleDoc;

// Unset does not mean empty throughout: box values hold the number UnsetLength and z-index holds
// 0, so IsEmpty cannot tell whether a length was given.
TEST(StyleProperties, NewObjectHasUnsetBoxValuesAndZeroStackLevel)
{
    TProperties p;
    for (int i = 0; i < PropertyCount; ++i) {
        // Needs the box properties to stay one unbroken run of indexes from piMarginTop to piLeft.
        if (i >= piMarginTop && i <= piLeft)
            EXPECT_EQ(p.Values[i], StyleValue(UnsetLength)) << StylePropertyNames[i];
        else if (i == piZIndex)
            EXPECT_EQ(p.Values[i], StyleValue(int32_t(0)));
        else
            EXPECT_TRUE(p.Values[i].IsEmpty()) << StylePropertyNames[i];
        EXPECT_FALSE(p.SetHere[i]);
    }
    EXPECT_EQ(p.TextBackColor, plat::clNone);
    // 99 is beyond the last index, so the check below shows that the lookup wrote its result.
    uint8_t index = 99;
    EXPECT_TRUE(LookupPropertyIndex("z-index", index));
    EXPECT_EQ(index, piZIndex);
    // The lookup does not fold case, so callers must pass lower-case names. Shorthands such as
    // margin have no index and must be split up beforehand.
    EXPECT_FALSE(LookupPropertyIndex("Z-INDEX", index));
    EXPECT_FALSE(LookupPropertyIndex("margin", index));
}

TEST(StyleProperties, NewLevelCopiesResetsOrKeepsByProperty)
{
    StyleDoc d;
    TProperties& parent = d.Push("div", "", "", "", "tip");
    parent.SetByIndex(piMarginTop, "2em");
    parent.SetByIndex(piColor, "green");
    parent.SetByIndex(piBackgroundColor, "yellow");
    parent.SetByIndex(piDisplay, "none");
    parent.SetByIndex(piLineHeight, "2");
    parent.TextBackColor = 0x00ABCDEF;
    // Sets the code page along with the charset; the child has to receive both.
    parent.ApplyCharSet(204);

    // parent is still read after this Push, so adding a level must not move the ones already on
    // the stack.
    TProperties& child = d.Push("span");
    EXPECT_EQ(child.Values[piMarginTop], StyleValue(UnsetLength));
    EXPECT_EQ(child.Values[piColor], parent.Values[piColor]);
    EXPECT_EQ(child.Values[piLineHeight], StyleValue("2"));
    EXPECT_TRUE(child.Values[piBackgroundColor].IsEmpty());
    EXPECT_TRUE(child.Values[piDisplay].IsEmpty());
    EXPECT_EQ(child.TextBackColor, 0x00ABCDEFu);
    EXPECT_EQ(child.CharSetId, 204);
    EXPECT_EQ(child.CodePageId, 1251);
    EXPECT_EQ(child.ElementTitle, "tip");
    // The em is the parent font's: 12 points, 16 pixels.
    EXPECT_EQ(child.EmPixels, 16);
    // 12 points are 12 * 96 / 72 = 16 pixels at 96 dots per inch, and the ex comes out as half of
    // that.
    EXPECT_EQ(child.ExPixels, 8);
    EXPECT_EQ(d.stack.LevelAt(0).ElementTag, "default");
    // The bottom level has no parent font to measure, so its em stays 0.
    EXPECT_EQ(d.stack.LevelAt(0).EmPixels, 0);
}

// The string below has one letter for each property in index order, so a property that is added or
// moved needs its letter at the same place.
TEST(StyleProperties, EveryPropertyFollowsItsInheritColumn)
{
    // c: copied from the parent, r: reset to unset, k: kept as the new level had it.
    const std::string column = "cccccckckk"
                               "rrrrrrrrrrrrrrrrrrrr"
                               "cckkkkkccckkckkkck";
    // 10 + 20 + 18 letters. This has to stop the test, since the last loop indexes the string by
    // property and would run past the end of a shorter one.
    ASSERT_EQ(column.size(), static_cast<size_t>(PropertyCount));
    StyleDoc d;
    TProperties& parent = d.stack.LevelAt(0);
    for (int p = piTextAlign; p < PropertyCount; ++p) // the font values stay the root's, so its em stays sound
        parent.Values[p] = int32_t(1000 + p);
    TProperties child;
    // With 1000 + p in the parent and 2000 + p in the child, a wrong result tells both which
    // object and which property it came from.
    for (int p = 0; p < PropertyCount; ++p)
        child.Values[p] = int32_t(2000 + p);
    child.InheritFrom(parent);
    for (int p = 0; p < PropertyCount; ++p) {
        // Compares with the parent's stored value and not with 1000 + p, because the font
        // properties were left out of the filling loop.
        const StyleValue want = column[p] == 'c'   ? parent.Values[p]
                                : column[p] == 'r' ? StyleValue(UnsetLength)
                                                   : StyleValue(int32_t(2000 + p));
        EXPECT_EQ(child.Values[p], want) << StylePropertyNames[p];
    }
}

// What is already given wins, whether a rule gave it, as with the colour, or an earlier attribute,
// as with the alignment: "center" followed by "right" stays "center".
TEST(StyleProperties, AttributesNeverOverrideWhatWasGiven)
{
    StyleDoc d;
    d.styles.SetRuleValue("p", "color", "red");
    TProperties& p = d.Push("p");
    p.SetFromAttribute(int32_t(0x00FF00), piColor);
    EXPECT_EQ(p.Values[piColor], StyleValue(int32_t(plat::clRed)));

    p.SetFromAttribute("center", piTextAlign);
    p.SetFromAttribute("right", piTextAlign);
    EXPECT_EQ(p.Values[piTextAlign], StyleValue("center"));
    EXPECT_TRUE(p.SetHere[piTextAlign]);
}

// A link holds a font for each entry of LinkFonts, so a font attribute inside it has to be written
// to all of them, or some link states would keep the old look.
TEST(StyleProperties, AttributesReachTheLinkFonts)
{
    StyleDoc d;
    d.Push("a", "", "", "link");
    TProperties& font = d.Push("font");
    // The font level takes over being a link from the a level. The test must stop here if it does
    // not, because the loop below goes through LinkFonts.
    ASSERT_TRUE(font.IsLink);
    font.SetFromAttribute("Arial", piFontFamily);
    font.SetFromAttribute(17.6, piFontSize);
    font.SetFromAttribute(int32_t(0x00123456), piColor);
    for (const TFontInfo& info : font.LinkFonts->Infos) {
        EXPECT_EQ(info.FontName, "Arial");
        // 17.6 is rounded to the nearest whole size; cutting it off would give 17.
        EXPECT_EQ(info.FontSize, 18);
        EXPECT_EQ(info.FontColor, 0x00123456u);
    }
}

TEST(StyleProperties, StyleAttributeDeclarations)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::pair<int, StyleValue>> want;
    };
    const StyleValue none; // not given
    // One side's border style also sets the common one, except for "none". Hex digits count as a
    // colour without "#". An unknown colour word becomes 0 for the text but clNone for the
    // background. Visibility and text-transform are stored as numbers, where "collapse" stores
    // nothing and "capitalize" stores 0. "margin" is no longhand and changes nothing.
    const std::vector<Case> cases = {
        {"border-style",
         "dotted",
         {{piBorderStyle, "dotted"}, {piBorderTopStyle, "dotted"}, {piBorderLeftStyle, "dotted"}}},
        {"border-left-style", "solid", {{piBorderStyle, "solid"}, {piBorderLeftStyle, "solid"}}},
        {"border-left-style", "none", {{piBorderStyle, none}, {piBorderLeftStyle, "none"}}},
        {"color", "ff0000", {{piColor, int32_t(0x020000FF)}}},
        {"color", "nonsense", {{piColor, int32_t(0)}}},
        {"background-color", "nonsense", {{piBackgroundColor, int32_t(plat::clNone)}}},
        {"border-color", "navy", {{piBorderColor, int32_t(plat::clNavy)}}},
        {"visibility", "hidden", {{piVisibility, int32_t(1)}}},
        {"visibility", "visible", {{piVisibility, int32_t(2)}}},
        {"visibility", "collapse", {{piVisibility, none}}},
        {"text-transform", "uppercase", {{piTextTransform, int32_t(1)}}},
        {"text-transform", "lowercase", {{piTextTransform, int32_t(2)}}},
        {"text-transform", "capitalize", {{piTextTransform, int32_t(0)}}},
        {"margin-top", "3px", {{piMarginTop, "3px"}}},
        {"margin", "3px", {{piMarginTop, UnsetLength}}},
    };
    for (const Case& c : cases) {
        TProperties p;
        p.SetByName(c.name, c.text);
        for (const auto& [index, value] : c.want)
            EXPECT_EQ(p.Values[index], value) << c.name << ": " << c.text << " -> " << StylePropertyNames[index];
        // SetByName leaves the mark alone even in the colour rows, whereas SetFromAttribute sets
        // it.
        EXPECT_FALSE(p.SetHere[piColor]);
    }
}

TEST(StyleProperties, KindGetters)
{
    TProperties plain;
    // 9 is a value none of the getters gives, so it shows that a getter returning false leaves its
    // output as it was.
    AlignKind kind = 9;
    EXPECT_FALSE(plain.VerticalAlignment(kind));
    EXPECT_FALSE(plain.FloatSide(kind));
    ClearKind clear = 9;
    EXPECT_FALSE(plain.ClearSide(clear));
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(clear, 9);

    struct AlignCase
    {
        int property;
        const char* text;
        int want; // -1: false
    };
    // Vertical alignment and float share one numbering while clear has its own, so "left" is 5 for
    // the one and 1 for the other. "none" is a valid answer of 0; an unknown word such as "center"
    // for float makes the getter return false.
    const std::vector<AlignCase> aligns = {
        {piVerticalAlign, "top", 1},    {piVerticalAlign, "text-top", 1},
        {piVerticalAlign, "middle", 2}, {piVerticalAlign, "baseline", 3},
        {piVerticalAlign, "bottom", 4}, {piVerticalAlign, "sub", -1},
        {piFloat, "left", 5},           {piFloat, "right", 6},
        {piFloat, "none", 0},           {piFloat, "center", -1},
        {piClear, "left", 1},           {piClear, "right", 2},
        {piClear, "both", 3},           {piClear, "none", 0},
        {piClear, "all", -1},
    };
    for (const AlignCase& c : aligns) {
        TProperties p;
        p.Values[c.property] = c.text;
        // One variable serves all three getters, which works as long as AlignKind and ClearKind
        // are both uint8_t.
        uint8_t got = 77;
        const bool ok = c.property == piVerticalAlign ? p.VerticalAlignment(got)
                        : c.property == piFloat       ? p.FloatSide(got)
                                                      : p.ClearSide(got);
        EXPECT_EQ(ok ? got : -1, c.want) << StylePropertyNames[c.property] << ' ' << c.text;
    }

    struct ByteCase
    {
        int property;
        StyleValue value;
        int want;
    };
    // Unknown list and position words give 0. The getters differ in the value type they accept:
    // visibility and text-transform want the number that SetByName stores, so the text "hidden"
    // reads as 2, the same as visible, and the text "2" as 0. The stack level takes both, "7" as
    // well as -3.
    const std::vector<ByteCase> bytes = {
        {piListStyleType, "square", 7}, {piListStyleType, "upper-roman", 9},
        {piListStyleType, "blank", 0},  {piListStyleType, "hebrew", 0},
        {piPosition, "absolute", 1},    {piPosition, "relative", 2},
        {piPosition, "fixed", 0},       {piVisibility, int32_t(1), 1},
        {piVisibility, int32_t(2), 2},  {piVisibility, "hidden", 2},
        {piZIndex, "auto", 0},          {piZIndex, "7", 7},
        {piZIndex, int32_t(-3), -3},    {piTextTransform, int32_t(2), 2},
        {piTextTransform, "2", 0},
    };
    for (const ByteCase& c : bytes) {
        TProperties p;
        p.Values[c.property] = c.value;
        const int got = c.property == piListStyleType ? p.ListMarkerKind()
                        : c.property == piPosition    ? p.PositionKind()
                        : c.property == piVisibility  ? p.VisibilityKind()
                        : c.property == piZIndex      ? p.StackLevel()
                                                      : p.TextTransformKind();
        EXPECT_EQ(got, c.want) << StylePropertyNames[c.property] << ' ' << c.value.Text();
    }
}

TEST(StyleProperties, FlagAndColourGetters)
{
    TProperties p;
    EXPECT_FALSE(p.IsDisplayNone());
    EXPECT_FALSE(p.HasBorder());
    EXPECT_EQ(p.OwnTextColor(), plat::clNone);
    p.Values[piDisplay] = "none";
    p.Values[piBorderStyle] = "none";
    p.Values[piPageBreakBefore] = "always";
    p.Values[piPageBreakAfter] = "avoid";
    p.Values[piPageBreakInside] = "avoid";
    EXPECT_TRUE(p.IsDisplayNone());
    EXPECT_FALSE(p.HasBorder());
    bool before, after, inside;
    // Before and after report a forced break, so "avoid" leaves the after flag false. Inside
    // reports the wish to keep things together, so there "avoid" makes it true.
    p.PageBreakFlags(before, after, inside);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_TRUE(inside);
    p.Values[piBorderStyle] = "groove";
    EXPECT_TRUE(p.HasBorder());

    // Inherited colours are no own colours.
    p.Values[piColor] = int32_t(plat::clRed);
    p.Values[piBackgroundColor] = int32_t(plat::clBlue);
    EXPECT_EQ(p.OwnTextColor(), plat::clNone);
    EXPECT_EQ(p.OwnBackgroundColor(), plat::clNone);
    p.TakeTextBackColor();
    EXPECT_EQ(p.TextBackColor, plat::clNone);
    // The values stay the same and just the marks change, which shows that the getters go by
    // SetHere and not by whether a colour is stored.
    p.SetHere[piColor] = p.SetHere[piBackgroundColor] = true;
    EXPECT_EQ(p.OwnTextColor(), plat::clRed);
    EXPECT_EQ(p.OwnBackgroundColor(), plat::clBlue);
    p.TakeTextBackColor();
    EXPECT_EQ(p.TextBackColor, plat::clBlue);
}

TEST(StyleProperties, UrlValues)
{
    struct Case
    {
        StyleValue value;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"url(a.gif)", "a.gif"},
        {"url('a.gif')", "a.gif"},
        {"url(\"img/b c.png\")", "img/b c.png"},
        {"url('')", "''"}, // two characters are left as they are
        {"url(a.gif", "a.gif"},
        {"red url(x.gif) no-repeat", "x.gif"}, // cut after the url( wherever it stands
        {"none", ""},
        {"a.gif", ""},
        {int32_t(5), ""},
    };
    for (const Case& c : cases) {
        // A value without an address must empty the string, and the old text makes that visible.
        std::string url = "old";
        ExtractUrlValue(c.value, url);
        EXPECT_EQ(url, c.want) << c.value.Text();
    }

    TProperties p;
    std::string url = "old";
    // Unlike ExtractUrlValue, this leaves url alone when no value is stored. "none" returns true
    // with an empty url, so a caller can tell an image that was ruled out from one that was not
    // given; "url()" returns false.
    EXPECT_FALSE(p.BackgroundImageUrl(url));
    EXPECT_EQ(url, "old");
    p.Values[piBackgroundImage] = "none";
    EXPECT_TRUE(p.BackgroundImageUrl(url));
    EXPECT_EQ(url, "");
    p.Values[piBackgroundImage] = "url()";
    EXPECT_FALSE(p.BackgroundImageUrl(url));
    p.Values[piBackgroundImage] = "url(bg.png)";
    EXPECT_TRUE(p.BackgroundImageUrl(url));
    EXPECT_EQ(url, "bg.png");
    p.Values[piListStyleImage] = "url('dot.gif')";
    p.ListMarkerImageUrl(url);
    EXPECT_EQ(url, "dot.gif");
}

TEST(StyleProperties, BackgroundPositions)
{
    using R = BackgroundPosRec;
    struct Case
    {
        StyleValue position;
        const char* repeat;
        int hKind, hValue, vKind, vValue;
        bool hTiled, vTiled;
    };
    // Em 10, ex 5. Values of keyword kinds are not read and not compared (-1).
    const std::vector<Case> cases = {
        {StyleValue(), nullptr, R::Length, 0, R::Length, 0, true, true},
        {"top left", nullptr, R::Left, -1, R::Top, -1, true, true},
        {"left top", nullptr, R::Left, -1, R::Top, -1, true, true},
        {"right", nullptr, R::Right, -1, R::Center, -1, true, true},
        {"top", nullptr, R::Center, -1, R::Top, -1, true, true},
        {"50%", nullptr, R::Percent, 50, R::Center, -1, true, true},
        {"10px left", nullptr, R::Left, -1, R::Length, 10, true, true},
        {"left 2em", nullptr, R::Left, -1, R::Length, 20, true, true},
        {"bottom 20%", nullptr, R::Percent, 20, R::Bottom, -1, true, true},
        {" center   bottom ", nullptr, R::Center, -1, R::Bottom, -1, true, true},
        {"3px 4ex", "repeat-x", R::Length, 3, R::Length, 20, true, false},
        {"0 0", "repeat-y", R::Length, 0, R::Length, 0, false, true},
        {"0 0", "no-repeat", R::Length, 0, R::Length, 0, false, false},
        {"0 0", "repeat", R::Length, 0, R::Length, 0, true, true},
    };
    for (const Case& c : cases) {
        TProperties p;
        p.Values[piBackgroundPosition] = c.position;
        if (c.repeat)
            p.Values[piBackgroundRepeat] = c.repeat;
        BackgroundPosRec axes[2];
        // Entry 0 receives the horizontal axis and entry 1 the vertical one.
        p.BackgroundPlacement(10, 5, axes);
        const std::string label = c.position.Text() + " / " + (c.repeat ? c.repeat : "");
        EXPECT_EQ(axes[0].Kind, c.hKind) << label;
        EXPECT_EQ(axes[1].Kind, c.vKind) << label;
        if (c.hValue >= 0) {
            EXPECT_EQ(axes[0].Value, c.hValue) << label;
        }
        if (c.vValue >= 0) {
            EXPECT_EQ(axes[1].Value, c.vValue) << label;
        }
        EXPECT_EQ(axes[0].Tiled, c.hTiled) << label;
        EXPECT_EQ(axes[1].Tiled, c.vTiled) << label;
    }
}

TEST(StyleProperties, LineHeightAndTextIndent)
{
    TProperties p;
    p.EmPixels = 16;
    p.ExPixels = 8;
    struct Case
    {
        const char* text;
        int fontHeight;
        int want;
    };
    // Without a stored value the result is 0, the same as for "normal".
    EXPECT_EQ(p.LineHeightPixels(16), 0);
    // A bare number multiplies the font height passed in: 1.5 * 16 = 24. Percentages and units
    // ignore it and go by EmPixels and ExPixels, so 150% is 16 * 1.5 = 24 even with a height of
    // 99. Halves round to the even number, 2.5 to 2 and 3.5 to 4. "1e2" is the number 100, times 2
    // gives 200; its "e" must not be taken for the start of a unit.
    const std::vector<Case> lines = {
        {"1.5", 16, 24}, {"2.5", 1, 2},  {"3.5", 1, 4},    {"normal", 16, 0}, {"150%", 99, 24},
        {"2em", 99, 32}, {"1ex", 99, 8}, {"20px", 99, 20}, {"1e2", 2, 200},
    };
    for (const Case& c : lines) {
        p.Values[piLineHeight] = c.text;
        EXPECT_EQ(p.LineHeightPixels(c.fontHeight), c.want) << c.text;
    }

    // Starts as true so that the first call is seen to clear it; the flag is written even when no
    // indent is stored.
    bool isPercent = true;
    EXPECT_EQ(p.TextIndentPixels(isPercent), 0);
    EXPECT_FALSE(isPercent);
    p.Values[piTextIndent] = "10%";
    // A percentage comes back as the plain 10 with the flag set, and it is left to the caller to
    // apply it to a width.
    EXPECT_EQ(p.TextIndentPixels(isPercent), 10);
    EXPECT_TRUE(isPercent);
    p.Values[piTextIndent] = "2em";
    EXPECT_EQ(p.TextIndentPixels(isPercent), 32);
    EXPECT_FALSE(isPercent);
    p.Values[piTextIndent] = "7";
    EXPECT_EQ(p.TextIndentPixels(isPercent), 7);
}

TEST(StyleProperties, CharsetsAndTheirCodePages)
{
    style_test::StyleDoc d; // fixed screen metrics
    struct Case
    {
        int charset;
        int wantCharset;
        int wantCodePage;
    };
    // Charsets 2 and 99 are not taken over but fall back to 0 with code page 1252.
    const std::vector<Case> cases = {
        {1, 1, 1252}, // the default charset stays 1; its code page is the one the system realises
        {0, 0, 1252},    {204, 204, 1251}, {238, 238, 1250}, {161, 161, 1253},
        {128, 128, 932}, {136, 136, 950},  {2, 0, 1252},     {99, 0, 1252},
    };
    for (const Case& c : cases) {
        TProperties p;
        // No code page is -1, so a call that failed to set one would show.
        p.CodePageId = -1;
        p.ApplyCharSet(static_cast<uint8_t>(c.charset));
        EXPECT_EQ(p.CharSetId, c.wantCharset) << c.charset;
        EXPECT_EQ(p.CodePageId, c.wantCodePage) << c.charset;
    }
}

TEST(StyleProperties, CharsetChangeRebuildsTheFont)
{
    StyleDoc d;
    TProperties& body = d.Push("body");
    // This call also builds and caches a font with charset 0. Without it the later check could not
    // show that ApplyCharSet discards the old font.
    EXPECT_EQ(body.MakeFont()->Charset(), 0);
    // Body is no link, so the array is put in by hand to see that its entries get the charset too.
    body.LinkFonts = std::make_unique<TFontInfoArray>();
    body.ApplyCharSet(204);
    EXPECT_EQ(body.MakeFont()->Charset(), 204);
    EXPECT_EQ(body.MakeFont()->CodePage(), 1251);
    for (const TFontInfo& info : body.LinkFonts->Infos)
        EXPECT_EQ(info.FontCharset, 204);
}

TEST(StyleProperties, ReinheritFollowsTheNewParentExceptWhereSetHere)
{
    StyleDoc d;
    TProperties& outer = d.Push("div");
    outer.SetByIndex(piFloat, "left");
    outer.SetByIndex(piColor, "red");
    TProperties& inner = d.Push("span");
    // Goes through SetFromAttribute because that marks SetHere, which makes Reinherit spare the
    // colour. The red taken from the parent does not block it, since inherited values do not count
    // as given.
    inner.SetFromAttribute(int32_t(plat::clGreen), piColor);
    // Asking for the size builds the font before Reinherit runs, so a stale one would be found
    // afterwards.
    const int oldSize = inner.MakeFont()->Size();

    TProperties other;
    // The new parent is not on the stack. Copying the default rule first gives it a full set of
    // font values, and the three lines after it change just what the test looks at.
    other.CopyValues(*d.styles.DefaultRule);
    other.Values[piFontSize] = 24.0;
    other.Values[piFloat] = "right";
    other.Values[piColor] = int32_t(plat::clBlue);
    inner.Reinherit(other, d.styles, d.stack, d.stack.PropStackTop());
    EXPECT_EQ(inner.Values[piFloat], StyleValue("right")); // not copied by a new level, but here
    EXPECT_EQ(inner.Values[piColor], StyleValue(int32_t(plat::clGreen)));
    EXPECT_EQ(oldSize, 12);
    EXPECT_EQ(inner.MakeFont()->Size(), 24); // the cached font was dropped
}
