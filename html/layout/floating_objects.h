#pragma once
// What images and panels share as objects that stand in a paragraph's text: their place in the text, their size,
// alignment or float side, the space around them, and where the last paint put them.
#include "html/doc/id_names.h"
#include "html/style/style_props.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace html {

class TFloatingObj : public TIDObject
{
public:
    // Alignment kinds an object can take: inline ones (top to bottom) and the two float sides.
    static constexpr html::AlignKind AlignTop = 1, AlignMiddle = 2, AlignBaseline = 3, AlignBottom = 4, AlignLeft = 5,
                                     AlignRight = 6;

    TFloatingObj() = default;
    ~TFloatingObj() override = default;
    TFloatingObj(const TFloatingObj&) = delete;
    TFloatingObj& operator=(const TFloatingObj&) = delete;

    // The top at the last paint; a float's Y is set by text layout.
    int32_t PositionY() override { return PlacedY; }

    bool IsFloat() const { return AlignKind == AlignLeft || AlignKind == AlignRight; }

    // Takes the object out of every list of its document that refers to it; nothing for a plain object.
    virtual void UnlinkFromDocument() {}

    int32_t TextPos = 0;                 // the object's character position in its paragraph text
    int32_t BoxHeight = 0, BoxWidth = 0; // size without the spaces around
    html::AlignKind AlignKind = AlignBottom;
    int32_t FloatX = 0; // set when a float is registered with the float edges
    int32_t LeftSpace = 0, RightSpace = 0, TopSpace = 0, BottomSpace = 0;
    int32_t SpecWidth = 0; // WIDTH in pixels, or a percentage 1..100 when SpecWidthIsPercent
    bool SpecWidthIsPercent = false;
    std::string Title; // the hint
    std::string Alt;
    int32_t PlacedY = 0; // document Y of the top at the last paint
    int32_t PlacedX = 0; // window X at the last paint

protected:
    // The fields that every copy of an object takes from its source.
    void CopyCommon(const TFloatingObj& source)
    {
        TextPos = source.TextPos;
        BoxHeight = source.BoxHeight;
        BoxWidth = source.BoxWidth;
        AlignKind = source.AlignKind;
        FloatX = source.FloatX;
        LeftSpace = source.LeftSpace;
        RightSpace = source.RightSpace;
        TopSpace = source.TopSpace;
        BottomSpace = source.BottomSpace;
    }
};

// ALIGN of an image or panel: TOP, MIDDLE (or ABSMIDDLE), LEFT and RIGHT, without regard to case; any other
// value leaves kind as it is.
void AlignFromAttribute(std::string_view value, html::AlignKind& kind);
// HSPACE and VSPACE: the distance whichever its sign, at most 40 (the smallest number has no positive twin in 32
// bits, so the magnitude is taken in 64).
int32_t SpaceFromAttribute(int32_t value);

} // namespace html
