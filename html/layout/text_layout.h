#pragma once
// The lines a paragraph is broken into: what each laid-out line holds, and the byte classes of double-byte text
// that decide where such text may break.
#include "html/style/style_fonts.h"

#include <cstdint>
#include <string_view>

namespace html {

// One laid-out line of a paragraph. Its height in the flow is GapAbove + TextHeight + GapBelow.
class LineRec
{
public:
    int32_t TextStart = 0; // offset of the line's first character in the section's text
    int32_t GapAbove = 0;  // half of a surplus line height, or room for tall inline objects
    int32_t GapBelow = 0;
    // The largest font line height among the line's runs; a line that only clears floats has its whole height
    // here and no characters.
    int32_t TextHeight = 0;
    int32_t ExtentHeight = 0; // how far down from its top the line reaches, floats placed at or after it included
    int32_t CharCount = 0;
    int32_t LineDescent = 0;
    int32_t Indent = 0;    // of the text from the section's X: alignment and first-line indent
    int32_t LeftX = 0;     // X at which the last paint started the text
    int32_t LineWidth = 0; // between the float edges at the line's Y
    int32_t TopY = 0;      // document Y of the top of the text at the last paint
    // A justified line other than the last: its blanks and the pixels to spread over them.
    int32_t BlankCount = 0;
    int32_t ExtraPixels = 0;

    int32_t Height() const { return GapAbove + TextHeight + GapBelow; }
};

// Byte classes of double-byte text.
inline constexpr int SingleByte = 0, LeadByte = 1, TrailByte = 2;

// The class of the byte at offset in text, which starts at a character boundary: a byte preceded by an odd number
// of lead-set bytes is the trail of a pair; otherwise a lead byte when it is in the set. Past the end: SingleByte.
int ByteClass(std::string_view text, int32_t offset, const TLeadByteSet& leadBytes);

} // namespace html
