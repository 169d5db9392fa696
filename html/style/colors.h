#pragma once
// Colour values as pages and style sheets write them: names, rgb() and hexadecimal, to Windows colours
// ($00BBGGRR).
#include "platform/gui/colors.h"

#include <array>
#include <string_view>

namespace html {

using plat::clNone;
using plat::TColor;
// Marks a colour computed from rgb() or hexadecimal text; named colours come without it.
inline constexpr TColor ComputedColorFlag = plat::PaletteColorFlag;

struct ColorRow
{
    std::string_view Name; // lower case, at most 20 characters
    TColor Value;
};

// Not every common web colour name is here, and "crimson" is $003614DC: pages rely on these values as they are.
extern const std::array<ColorRow, 141> ColorNameTable;

// True with color set when text is a colour. needHash refuses hexadecimal text without "#", so that the shorthand
// readers do not take ordinary words (like "bad") for colours; names and rgb() pass either way. Text that is no
// colour leaves color untouched. The last colour that parsed is remembered and answered again at once, whatever
// needHash says.
bool ParseColor(std::string_view text, bool needHash, TColor& color);

} // namespace html
