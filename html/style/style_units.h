#pragma once
// Style lengths and font sizes to numbers, and the box values of blocks, cells, images and controls to pixels.
#include "html/style/style_value.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace html {

// Sentinels, the same in stored values and in converted box arrays. No conversion ever yields one of them.
inline constexpr int32_t UnsetLength = -12345678;    // the value was not given
inline constexpr int32_t AutoLength = -12348765;     // "auto": the layout decides
inline constexpr int32_t AutoParaMargin = -12348766; // a default paragraph margin: 14 pixels and an auto flag

// Converted lengths stay well inside this range, far from the sentinels.
inline constexpr int32_t MaxLengthPixels = 1000000;
// Font sizes in whole points stay in this range (1 to 1000 pixels at 96 pixels per inch).
inline constexpr int32_t MinFontPoints = 1;
inline constexpr int32_t MaxFontPoints = 750;

// The point size of the document's default font; the font-size keywords scale it. Set by the style list's
// defaults.
extern double BaseFontPoints;

// The screen's pixels per inch.
int ScreenPPI();

// A real length to whole pixels: halves to even, NaN as 0, clamped to +-MaxLengthPixels.
int32_t RoundLength(double pixels);
// A real font size to whole points: halves to even, NaN as 0, clamped to MinFontPoints..MaxFontPoints.
int32_t RoundFontPoints(double points);

// A style text split into its number and its unit.
struct NumberAndUnit
{
    double Number = 0;
    std::string_view Unit;    // untrimmed; empty when the whole text reads as a number
    bool WholeNumber = false; // the whole text reads as a number
};
NumberAndUnit SplitNumberAndUnit(std::string_view text);

// Font size in points (not rounded); parentPoints is the parent's size.
double FontSizeToPoints(std::string_view text, double parentPoints);
// A length in pixels. base is the reference of percentages (and of bare numbers when numberIsRelative);
// def is returned, unscaled, for a unit that is no length unit.
int32_t LengthToPixels(std::string_view text, bool numberIsRelative, int32_t base, int32_t em, int32_t ex, int32_t def);

// The box values: properties 8 to 29 (colours, margins, paddings, border widths and styles, width, height,
// top, left) as one array indexed by property number.
inline constexpr int FirstBoxProperty = 8;
inline constexpr int LastBoxProperty = 29;
inline constexpr int BoxPropertyCount = LastBoxProperty - FirstBoxProperty + 1;

template <class T> struct BoxArray
{
    std::array<T, BoxPropertyCount> Slots{};

    T& operator[](int property) { return Slots[property - FirstBoxProperty]; }
    const T& operator[](int property) const { return Slots[property - FirstBoxProperty]; }
};
using TBoxValues = BoxArray<int32_t>;      // converted: integers, sentinels or pixels
using TBoxVariants = BoxArray<StyleValue>; // as TProperties::BoxVariants gives them

// margin-top and margin-bottom only, with their auto flags (a default paragraph margin).
void VerticalMarginsToPixels(const TBoxVariants& values, int32_t base, int32_t em, int32_t ex, TBoxValues& out,
                             bool& topAuto, bool& bottomAuto);
// Every slot but the vertical margins; autoCount counts "auto" in margin-right, margin-left and width.
void ConvertBoxValues(const TBoxVariants& values, int32_t widthBase, int32_t heightBase, int32_t em, int32_t ex,
                      int& autoCount, TBoxValues& out);
// The four paddings of a table cell: -1 when not given, a percentage as its negative number.
void CellPaddingValues(const TBoxVariants& values, int32_t em, int32_t ex, TBoxValues& out);
// The four margins, width and height of images and form controls; not given stays UnsetLength.
void ConvertMarginsAndSize(const TBoxVariants& values, int32_t base, int32_t em, int32_t ex, TBoxValues& out);

} // namespace html
