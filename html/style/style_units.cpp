/*
 * Turns style texts such as "1.5em" into numbers and fills arrays of box values with pixels.
 * SplitNumberAndUnit does the reading for both FontSizeToPoints, whose result is left unrounded,
 * and LengthToPixels, which rounds through RoundLength. The box converters send text through
 * LengthToPixels and mostly pass stored integers on, replacing some sentinels. ConvertBoxValues
 * leaves the two vertical margins alone and VerticalMarginsToPixels writes nothing else, so both
 * can fill the same array in either order. BaseFontPoints and the screen resolution are read anew
 * at each call, so a change affects later conversions only.
 */
#include "html/style/style_units.h"

#include "html/style/property_index.h"
#include "html/support/text_routines.h"
#include "platform/core/strings.h"
#include "platform/gui/font.h"

#include <charconv>
#include <cmath>

namespace html {

double BaseFontPoints = 12;

namespace {

// Inches in one centimetre, 1 / 2.54; at 96 pixels per inch, 2.54cm therefore comes to 96 pixels.
constexpr double CmPerInchFactor = 0.3937007874015748;
constexpr double MmPerInchFactor = 0.03937007874015748;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where reading a decimal number (sign, digits, point, exponent) from the start of text stops; 0 when no digit
// starts it. An exponent counts only with its digits.
size_t NumberEnd(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers, while
    // a lone sign or point is not.
    if (digits == 0)
        return 0;
    // j runs ahead and i follows only once a digit is found: "2em" stops after the 2, while "2e3"
    // is taken whole.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The number of a text that NumberEnd accepted in whole; 0 when it does not read (also when out of range).
double ReadNumber(std::string_view text)
{
    // std::from_chars accepts a minus sign but not a plus sign, so the plus has to go first.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0;
    return value;
}

} // namespace

int ScreenPPI()
{
    return plat::ScreenPixelsPerInch;
}

int32_t RoundLength(double pixels)
{
    // NaN fails both comparisons below and would reach plat::Round, so it is caught first.
    if (std::isnan(pixels))
        return 0;
    // Clamping before rounding keeps the result within int32_t and keeps converted text away from
    // the sentinels: "-12345678px" gives -1000000 instead of UnsetLength.
    if (pixels > MaxLengthPixels)
        return MaxLengthPixels;
    if (pixels < -MaxLengthPixels)
        return -MaxLengthPixels;
    return plat::Round(pixels);
}

int32_t RoundFontPoints(double points)
{
    // As 0, NaN then falls under the lower limit and gives MinFontPoints, just like zero and
    // negative sizes.
    if (std::isnan(points))
        points = 0;
    if (points < MinFontPoints)
        return MinFontPoints;
    if (points > MaxFontPoints)
        return MaxFontPoints;
    return plat::Round(points);
}

NumberAndUnit SplitNumberAndUnit(std::string_view text)
{
    NumberAndUnit result;
    size_t end = NumberEnd(text);
    // Empty text does not count as a whole number: it goes on below and yields number 0, an empty
    // unit and WholeNumber false.
    if (end > 0 && end == text.size()) {
        result.Number = ReadNumber(text);
        result.WholeNumber = true;
        return result;
    }
    // "1.5em": the e of the unit ends the number even where it could start an exponent.
    const size_t e = text.find('e');
    if (e != std::string_view::npos && e < end)
        end = e;
    result.Number = ReadNumber(text.substr(0, end));
    // Unit is a view into the caller's text and is valid only as long as that text is.
    result.Unit = text.substr(end);
    return result;
}

// A keyword has no digits, so it arrives as number 0 with the whole word as its unit; that is why
// keywords and units share one chain of tests. An unknown unit gives the default size, not the
// parent's.
double FontSizeToPoints(std::string_view text, double parentPoints)
{
    const NumberAndUnit nu = SplitNumberAndUnit(text);
    const double n = nu.Number;
    const double ppi = ScreenPPI();
    const std::string_view u = nu.Unit;
    // At 96 pixels per inch, 16 gives 16 * 72 / 96 = 12 points.
    if (u.empty())
        return n * 72 / ppi; // a bare number is pixels
    if (u == "in")
        return 72 * n;
    if (u == "cm")
        return 72 * n * CmPerInchFactor;
    if (u == "mm")
        return 72 * n * MmPerInchFactor;
    if (u == "pt")
        return n;
    if (u == "px")
        return n * 72 / ppi;
    if (u == "pc")
        return 12 * n;
    if (u == "em")
        return n * parentPoints;
    if (u == "ex")
        return n * parentPoints * 0.5;
    if (u == "%")
        return n * parentPoints * 0.01;
    if (u == "smaller")
        return 0.75 * parentPoints;
    if (u == "larger")
        return 1.25 * parentPoints;
    // With BaseFontPoints at 12, the keywords from here on give 8, 10, 12, 14.4, 18, 24 and 36
    // points. The default size belongs to "small", not to "medium".
    if (u == "xx-small")
        return BaseFontPoints * 2 / 3;
    if (u == "x-small")
        return BaseFontPoints * 5 / 6;
    if (u == "small")
        return BaseFontPoints;
    if (u == "medium")
        return BaseFontPoints * 1.2;
    if (u == "large")
        return BaseFontPoints * 1.5;
    if (u == "x-large")
        return BaseFontPoints * 2;
    if (u == "xx-large")
        return BaseFontPoints * 3;
    return BaseFontPoints;
}

// def skips RoundLength and its clamp, so a caller can pass a sentinel: with AutoLength as def,
// the text "auto" comes back as AutoLength.
int32_t LengthToPixels(std::string_view text, bool numberIsRelative, int32_t base, int32_t em, int32_t ex, int32_t def)
{
    const NumberAndUnit nu = SplitNumberAndUnit(text);
    const double n = nu.Number;
    const double ppi = ScreenPPI();
    // Trimming lets "12 px" count as pixels.
    const std::string unit = TrimBlanks(nu.Unit);
    double pixels;
    // With a base of 20, "1.5" gives 30 pixels when numbers are relative; otherwise it means 1.5
    // pixels and rounds to 2.
    if (unit.empty())
        pixels = numberIsRelative ? double(base) * n : n;
    else if (unit == "in")
        pixels = ppi * n;
    else if (unit == "cm")
        pixels = ppi * n * CmPerInchFactor;
    else if (unit == "mm")
        pixels = ppi * n * MmPerInchFactor;
    else if (unit == "pt")
        pixels = n * ppi / 72;
    else if (unit == "px")
        pixels = n;
    else if (unit == "pc")
        pixels = n * ppi / 6;
    else if (unit == "em")
        pixels = double(em) * n;
    else if (unit == "ex")
        pixels = double(ex) * n;
    else if (unit == "%")
        pixels = double(base) * n * 0.01;
    else
        return def;
    return RoundLength(pixels);
}

void VerticalMarginsToPixels(const TBoxVariants& values, int32_t base, int32_t em, int32_t ex, TBoxValues& out,
                             bool& topAuto, bool& bottomAuto)
{
    auto convert = [&](int property, bool& isAuto) {
        // The flag reports only the stored AutoParaMargin. The text "auto" gives 0 pixels here and
        // leaves the flag false.
        isAuto = false;
        const StyleValue& v = values[property];
        if (v.IsText())
            out[property] = LengthToPixels(v.Text(), false, base, em, ex, 0);
        else if (v.IsInt()) {
            if (v.Int() == UnsetLength)
                out[property] = 0;
            else if (v.Int() == AutoParaMargin) {
                out[property] = 14;
                isAuto = true;
            } else
                out[property] = v.Int();
        } else
            out[property] = 0;
    };
    convert(piMarginTop, topAuto);
    convert(piMarginBottom, bottomAuto);
}

void ConvertBoxValues(const TBoxVariants& values, int32_t widthBase, int32_t heightBase, int32_t em, int32_t ex,
                      int& autoCount, TBoxValues& out)
{
    autoCount = 0;
    // Text as a length; an integer as stored, UnsetLength as unsetGives; anything else otherGives.
    auto length = [&](int property, int32_t def, int32_t unsetGives, int32_t otherGives) {
        const StyleValue& v = values[property];
        // A percentage height is taken from heightBase: "50%" with a heightBase of 600 gives 300.
        const int32_t base = property == piHeight ? heightBase : widthBase;
        if (v.IsText())
            out[property] = LengthToPixels(v.Text(), false, base, em, ex, def);
        else if (v.IsInt())
            out[property] = v.Int() == UnsetLength ? unsetGives : v.Int();
        else
            out[property] = otherGives;
    };
    for (int p = FirstBoxProperty; p <= LastBoxProperty; ++p) {
        const StyleValue& v = values[p];
        switch (p) {
        case piBackgroundColor:
        case piBorderColor:
            out[p] = v.IsInt() ? v.Int() : static_cast<int32_t>(plat::clNone);
            break;
        case piMarginTop:
        case piMarginBottom:
            break;
        case piMarginRight:
        case piMarginLeft:
            // This must be tested before calling length, which would turn "auto" into its default
            // of 0 and lose the count.
            if (v.Is("auto")) {
                out[p] = AutoLength;
                ++autoCount;
            } else
                length(p, 0, 0, 0);
            break;
        // The style of a side sits four properties after its width, and BoxVariants gives it as 0
        // for none. The width keywords are tested ahead of length because LengthToPixels knows no
        // such units and would return the default 4 for each of them. An integer UnsetLength also
        // becomes 4, so a side with a style but no width gets a medium border.
        case piBorderTopWidth:
        case piBorderRightWidth:
        case piBorderBottomWidth:
        case piBorderLeftWidth:
            // No border without a style.
            if (values[p + 4].Is(0))
                out[p] = 0;
            else if (v.Is("thin"))
                out[p] = 2;
            else if (v.Is("medium"))
                out[p] = 4;
            else if (v.Is("thick"))
                out[p] = 6;
            else if (v.IsText() || v.IsInt())
                length(p, 4, 4, 0);
            break;
        case piWidth:
            length(p, AutoLength, AutoLength, AutoLength);
            // "auto", an unset integer and a value that is neither text nor integer all come out
            // of length as AutoLength, so one test counts them all.
            if (out[p] == AutoLength)
                ++autoCount;
            break;
        // An automatic top or left is marked with AutoLength but not added to autoCount.
        case piTop:
        case piLeft:
            length(p, AutoLength, AutoLength, AutoLength);
            break;
        default: // paddings, border styles, height
            length(p, 0, 0, 0);
            break;
        }
    }
}

void CellPaddingValues(const TBoxVariants& values, int32_t em, int32_t ex, TBoxValues& out)
{
    for (int p = piPaddingTop; p <= piPaddingLeft; ++p) {
        const StyleValue& v = values[p];
        // The base of -100 makes a percentage come out as its own negative number: "10%" gives
        // -100 * 10 * 0.01 = -10. Plain lengths do not use the base and keep their sign.
        if (v.IsText())
            out[p] = LengthToPixels(v.Text(), false, -100, em, ex, 0);
        else if (v.IsInt())
            out[p] = v.Int() == UnsetLength ? -1 : v.Int();
        else
            out[p] = -1;
    }
}

void ConvertMarginsAndSize(const TBoxVariants& values, int32_t base, int32_t em, int32_t ex, TBoxValues& out)
{
    // Integers pass through unchanged, including UnsetLength, so the caller can still tell a value
    // that was not given from a 0.
    auto convert = [&](int property, int32_t def) {
        const StyleValue& v = values[property];
        if (v.IsText())
            out[property] = LengthToPixels(v.Text(), false, base, em, ex, def);
        else if (v.IsInt())
            out[property] = v.Int();
        else
            out[property] = UnsetLength;
    };
    // The default applies to text with an unknown unit: "auto" becomes 0 for a margin, but
    // AutoLength for the width and height below.
    for (int p = piMarginTop; p <= piMarginLeft; ++p)
        convert(p, 0);
    convert(piWidth, AutoLength);
    convert(piHeight, AutoLength);
}

} // namespace html
