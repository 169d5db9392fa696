/*
 * Checks the conversion of style lengths, font sizes and box properties into pixels and points.
 * Single texts go straight to LengthToPixels and FontSizeToPoints. The box tests fill a
 * TBoxVariants, by hand or from a TProperties through BoxVariants, and pass it to a converter that
 * writes a TBoxValues. AutoLength, UnsetLength and AutoParaMargin share the integer slots with
 * real lengths, so the tests also pin which converter resolves them and which passes them on.
 */
#include "html/style/style_props.h"
#include "html/style/style_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace html;

namespace {

// Keeps the unit's base font size as each test found it.
class BaseFontScope
{
public:
    // Saves the global before overwriting it; the destructor puts it back however the test body is
    // left, so later tests see the old base.
    explicit BaseFontScope(double points) : saved_(BaseFontPoints) { BaseFontPoints = points; }
    ~BaseFontScope() { BaseFontPoints = saved_; }

private:
    double saved_;
};

} // namespace

TEST(StyleUnits, LengthsInEveryUnit)
{
    struct Case
    {
        std::string text;
        bool relative;
        int base;
        int want;
    };
    // Em 16, ex 8, default 77 for words that are no length; 96 pixels per inch.
    const std::vector<Case> cases = {
        {"1in", false, 0, 96},  {"2.54cm", false, 0, 96}, {"25.4mm", false, 0, 96}, {"12pt", false, 0, 16},
        {"7px", false, 0, 7},   {"1pc", false, 0, 16},    {"2em", false, 0, 32},    {"1.5em", false, 0, 24},
        {"3ex", false, 0, 24},  {"50%", false, 400, 200}, {"5", true, 14, 70},      {"5", false, 14, 5},
        {"1e2", false, 0, 100},                         // wholly a number: the e is an exponent
        {"1e2", true, 3, 300},  {"2.5px", false, 0, 2}, // halves go to the even neighbour
        {"3.5px", false, 0, 4}, {"-2.5px", false, 0, -2}, {"12 px", false, 0, 12}, // the unit is trimmed
        {"px", false, 0, 0},                                                       // no number reads as 0
        {"auto", false, 0, 77}, {"normal", false, 0, 77}, {"1e2px", false, 0, 77}, // the number stops at the first e:
                                                                                   // unit "e2px"
        {"", true, 14, 0},
    };
    // The relative flag multiplies a bare number by the base: 5 with base 14 gives 70, and without
    // the flag it stays 5. The empty relative text gives 0, not the default 77.
    for (const Case& c : cases)
        EXPECT_EQ(LengthToPixels(c.text, c.relative, c.base, 16, 8, 77), c.want) << '"' << c.text << '"';
}

TEST(StyleUnits, FontSizesInEveryUnitAndKeyword)
{
    BaseFontScope base(12);
    struct Case
    {
        std::string text;
        double want; // points, parent 10
    };
    // A bare number counts as pixels: 16 * 72 / 96 is 12 points. Em, ex and percent go by the
    // parent size of 10, with an ex as half of it, so 2ex is 10. Smaller and larger multiply the
    // parent by 0.75 and 1.25. The unknown word huge gives 12, not the parent's size.
    const std::vector<Case> cases = {
        {"1in", 72},      {"2.54cm", 72},   {"25.4mm", 72},  {"9pt", 9},    {"16px", 12},     {"16", 12},
        {"2pc", 24},      {"2em", 20},      {"1.5em", 15},   {"2ex", 10},   {"150%", 15},     {"smaller", 7.5},
        {"larger", 12.5}, {"xx-small", 8},  {"x-small", 10}, {"small", 12}, {"medium", 14.4}, {"large", 18},
        {"x-large", 24},  {"xx-large", 36}, {"huge", 12},    {"12 pt", 12}, {"1e2", 75},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FontSizeToPoints(c.text, 10), c.want, 1e-9) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(FontSizeToPoints("larger", 12), 15);
}

TEST(StyleUnits, ConversionsClampAndNeverYieldASentinel)
{
    // The limit has to be applied while the value is still a double, because converting one
    // outside the int range is undefined in C++. 1000000000% of 2000000000 is 2e16, far beyond an
    // int.
    EXPECT_EQ(LengthToPixels("1e300", false, 0, 16, 8, 0), MaxLengthPixels);
    EXPECT_EQ(LengthToPixels("-1e300", false, 0, 16, 8, 0), -MaxLengthPixels);
    EXPECT_EQ(LengthToPixels("-12345678px", false, 0, 16, 8, 0), -MaxLengthPixels);
    EXPECT_EQ(LengthToPixels("1000000000%", false, 2000000000, 16, 8, 0), MaxLengthPixels);
    EXPECT_EQ(LengthToPixels("1e400", false, 0, 16, 8, 5), 0); // a number out of range does not read
    // NaN compares false with both limits, so a plain clamp would let it through; it needs an
    // answer of its own.
    EXPECT_EQ(RoundLength(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundLength(std::numeric_limits<double>::infinity()), MaxLengthPixels);

    EXPECT_EQ(RoundFontPoints(0), MinFontPoints);
    EXPECT_EQ(RoundFontPoints(-5), MinFontPoints);
    EXPECT_EQ(RoundFontPoints(1e12), MaxFontPoints);
    EXPECT_EQ(RoundFontPoints(std::numeric_limits<double>::quiet_NaN()), MinFontPoints);
    // Halves go to the even neighbour here too: 12.5 down to 12, 13.5 up to 14.
    EXPECT_EQ(RoundFontPoints(12.5), 12);
    EXPECT_EQ(RoundFontPoints(13.5), 14);
}

namespace {

// A box with nothing given: lengths hold UnsetLength, colours are empty and border style flags are
// 0. Colours and flags are set after the loop so that it cannot overwrite them.
TBoxVariants UnsetBox()
{
    TBoxVariants v;
    for (int p = FirstBoxProperty; p <= LastBoxProperty; ++p)
        v[p] = UnsetLength;
    v[piBackgroundColor] = StyleValue();
    v[piBorderColor] = StyleValue();
    for (int p = piBorderTopStyle; p <= piBorderLeftStyle; ++p)
        v[p] = int32_t(0);
    return v;
}

} // namespace

TEST(StyleUnits, BoxValuesByRow)
{
    struct Case
    {
        int property;
        StyleValue value;
        int32_t want;
        // Counts the autos among left margin, right margin and width. An auto left margin plus the
        // width not given makes 2; a width of 50% makes 0. An auto top is not counted.
        int autoCount;
    };
    // Width base 400, height base 300, em 16, ex 8; the other slots not given. Width not given is auto already.
    const std::vector<Case> cases = {
        {piBackgroundColor, int32_t(0x123456), 0x123456, 1},
        {piBackgroundColor, StyleValue(), int32_t(plat::clNone), 1},
        {piMarginLeft, "auto", AutoLength, 2},
        {piMarginRight, "auto", AutoLength, 2},
        {piMarginLeft, "10%", 40, 1},
        {piMarginLeft, UnsetLength, 0, 1},
        {piMarginLeft, "bogus", 0, 1},
        {piPaddingTop, "2em", 32, 1},
        {piPaddingTop, StyleValue(), 0, 1},
        {piWidth, "auto", AutoLength, 1},
        {piWidth, "50%", 200, 0},
        {piWidth, int32_t(123), 123, 0},
        {piHeight, "50%", 150, 1},
        {piHeight, UnsetLength, 0, 1},
        {piTop, UnsetLength, AutoLength, 1},
        {piLeft, "1in", 96, 1},
        {piBorderTopStyle, int32_t(1), 1, 1},
    };
    for (const Case& c : cases) {
        TBoxVariants v = UnsetBox();
        v[c.property] = c.value;
        TBoxValues out;
        // No row expects -1, so a call that leaves the count unwritten fails.
        int autoCount = -1;
        ConvertBoxValues(v, 400, 300, 16, 8, autoCount, out);
        EXPECT_EQ(out[c.property], c.want) << StylePropertyNames[c.property];
        EXPECT_EQ(autoCount, c.autoCount) << StylePropertyNames[c.property];
    }
}

TEST(StyleUnits, BorderWidthNeedsItsStyle)
{
    struct Case
    {
        StyleValue width;
        const char* style; // nullptr: no border style given
        int32_t want;
    };
    // Thin, medium and thick are 2, 4 and 6 pixels. The unknown word wide and a width not given
    // both fall back to 4. With style none or no style the width is 0, even for thick.
    const std::vector<Case> cases = {
        {"thick", "none", 0},   {"thick", "solid", 6}, {"thick", nullptr, 0}, {"thin", "solid", 2},
        {"medium", "solid", 4}, {"3px", "dotted", 3},  {"wide", "solid", 4},  {UnsetLength, "solid", 4},
    };
    for (const Case& c : cases) {
        TProperties props;
        props.Values[piBorderTopWidth] = c.width;
        if (c.style)
            props.SetByIndex(piBorderTopStyle, c.style);
        TBoxVariants v;
        props.BoxVariants(v);
        TBoxValues out;
        int autoCount;
        ConvertBoxValues(v, 400, 300, 16, 8, autoCount, out);
        EXPECT_EQ(out[piBorderTopWidth], c.want) << c.width.Text() << ' ' << (c.style ? c.style : "-");
    }
}

TEST(StyleUnits, BoxVariantsTurnBorderStylesIntoFlags)
{
    TProperties props;
    props.SetByIndex(piBorderStyle, "solid");
    // The single side follows the shorthand, so left ends as none with flag 0 while top keeps
    // solid with flag 1.
    props.SetByIndex(piBorderLeftStyle, "none");
    props.SetByIndex(piMarginTop, "1em");
    TBoxVariants v;
    props.BoxVariants(v);
    EXPECT_EQ(v[piBorderTopStyle], StyleValue(int32_t(1)));
    EXPECT_EQ(v[piBorderLeftStyle], StyleValue(int32_t(0)));
    EXPECT_EQ(v[piMarginTop], StyleValue("1em"));
    EXPECT_EQ(v[piMarginBottom], StyleValue(UnsetLength));
    EXPECT_TRUE(v[piBackgroundColor].IsEmpty());
}

TEST(StyleUnits, VerticalMarginsKnowTheParagraphMargin)
{
    TBoxVariants v = UnsetBox();
    v[piMarginTop] = AutoParaMargin;
    v[piMarginBottom] = "50%";
    TBoxValues out;
    out[piMarginLeft] = 999;
    // Both flags start opposite to the expected result, so the call must write each of them.
    bool topAuto = false, bottomAuto = true;
    VerticalMarginsToPixels(v, 200, 16, 8, out, topAuto, bottomAuto);
    EXPECT_EQ(out[piMarginTop], 14);
    EXPECT_TRUE(topAuto);
    EXPECT_EQ(out[piMarginBottom], 100);
    EXPECT_FALSE(bottomAuto);
    EXPECT_EQ(out[piMarginLeft], 999); // only the vertical margins are written

    v[piMarginTop] = UnsetLength;
    v[piMarginBottom] = "auto";
    // The flag topAuto is still true from the first call, so this also shows that it gets cleared.
    // The word auto gives a vertical margin of 0.
    VerticalMarginsToPixels(v, 200, 16, 8, out, topAuto, bottomAuto);
    EXPECT_EQ(out[piMarginTop], 0);
    EXPECT_EQ(out[piMarginBottom], 0);
    EXPECT_FALSE(topAuto);

    // Images and controls keep the sentinels.
    v[piMarginTop] = AutoParaMargin;
    // An empty value and UnsetLength both come out as UnsetLength here, whereas ConvertBoxValues
    // turns an unset left margin into 0.
    v[piMarginLeft] = StyleValue();
    v[piWidth] = "auto";
    ConvertMarginsAndSize(v, 200, 16, 8, out);
    EXPECT_EQ(out[piMarginTop], AutoParaMargin);
    EXPECT_EQ(out[piMarginRight], UnsetLength);
    EXPECT_EQ(out[piMarginLeft], UnsetLength);
    EXPECT_EQ(out[piWidth], AutoLength);
    EXPECT_EQ(out[piHeight], UnsetLength);
}

TEST(StyleUnits, CellPaddingMarksPercentAndAbsence)
{
    TBoxVariants v = UnsetBox();
    v[piPaddingTop] = "10%";
    v[piPaddingRight] = "3px";
    v[piPaddingBottom] = StyleValue();
    TBoxValues out;
    // No base size is passed, so a percentage cannot become pixels: 10% comes back as -10. Padding
    // not given is -1, whether the slot is empty or holds UnsetLength.
    CellPaddingValues(v, 16, 8, out);
    EXPECT_EQ(out[piPaddingTop], -10);
    EXPECT_EQ(out[piPaddingRight], 3);
    EXPECT_EQ(out[piPaddingBottom], -1);
    EXPECT_EQ(out[piPaddingLeft], -1);
}
