#pragma once
// The 48 style properties by index; the index is a property's identity in values, flags and lookups.
#include <array>
#include <cstdint>
#include <string_view>

namespace html {

enum PropIndex : uint8_t {
    piFontFamily,
    piFontSize,
    piFontStyle,
    piFontWeight,
    piTextAlign,
    piTextDecoration,
    piBorderStyle,
    piColor,
    piBackgroundColor,
    piBorderColor,
    piMarginTop,
    piMarginRight,
    piMarginBottom,
    piMarginLeft,
    piPaddingTop,
    piPaddingRight,
    piPaddingBottom,
    piPaddingLeft,
    piBorderTopWidth,
    piBorderRightWidth,
    piBorderBottomWidth,
    piBorderLeftWidth,
    piBorderTopStyle,
    piBorderRightStyle,
    piBorderBottomStyle,
    piBorderLeftStyle,
    piWidth,
    piHeight,
    piTop,
    piLeft,
    piVisibility,
    piLineHeight,
    piBackgroundImage,
    piBackgroundPosition,
    piBackgroundRepeat,
    piVerticalAlign,
    piPosition,
    piZIndex,
    piListStyleType,
    piListStyleImage,
    piFloat,
    piClear,
    piTextIndent,
    piPageBreakBefore,
    piPageBreakAfter,
    piPageBreakInside,
    piTextTransform,
    piDisplay,
};

inline constexpr int PropertyCount = 48;

extern const std::array<std::string_view, PropertyCount> StylePropertyNames;

// The first property of this name (exact comparison); false when the table has none.
bool LookupPropertyIndex(std::string_view name, uint8_t& index);

} // namespace html
