#pragma once
// Fonts from style values: a drawable font that carries its text background and lead bytes, font descriptions,
// the four fonts of a link, and font-family lists resolved to installed faces.
#include "html/style/style_value.h"
#include "platform/gui/colors.h"
#include "platform/gui/font.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

using plat::TColor;

// The bytes that start a double-byte character.
using TLeadByteSet = std::bitset<256>;

// The lead bytes of a charset's double-byte characters; none for single-byte charsets.
TLeadByteSet LeadByteSetFor(int charset);

class TMyFont : public plat::TFont
{
public:
    TColor TextBackColor = 0; // clNone for no background
    TLeadByteSet LeadByteSet;

    // A TMyFont source gives its background and lead bytes too.
    void Assign(const plat::TFont& source) override;
};

struct TFontInfo
{
    std::string FontName;
    int32_t FontSize = 0; // points
    plat::TFontStyles FontStyle = 0;
    TColor FontColor = 0;
    TColor TextBackColor = plat::clNone;
    uint8_t FontCharset = 0;
};

// The fonts of a link by state.
enum LinkState { lsLink, lsVisited, lsHover, lsVisitedHover };

class TFontInfoArray
{
public:
    std::array<TFontInfo, 4> Infos;

    void CopyFrom(const TFontInfoArray& source) { Infos = source.Infos; }
};

struct GenericFamily
{
    std::string_view Name;
    std::string_view Face;
};
extern const std::array<GenericFamily, 4> GenericFamilyNames;

// Takes the next family off a comma-separated list (the list shrinks): blank-trimmed, a generic name replaced by
// its face, a closing and then an opening quote removed.
std::string TakeNextFamily(std::string& list);

// What a rule's value of property index (font-family, font-size, font-style, font-weight, text-decoration,
// color or background-color) does to a link font.
void ApplyToLinkFont(TFontInfo& info, uint8_t index, const StyleValue& value);

// name := the first face of the list that is installed; unchanged when none is.
void ResolveFontFamily(std::string_view list, std::string& name);

} // namespace html
