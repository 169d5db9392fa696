/*
 * Holds the style values of one element level and turns them into the codes, pixel lengths and
 * colours that layout asks for. A level is filled from the default rule or from its parent, then
 * takes declarations and attributes on top. One property index ties the name table, the inherit
 * table, Values and SetHere together, so their order must agree. Colours, visibility and text
 * transform are stored as integers, while most other declarations stay text until a reader
 * interprets them; a change to how a value is stored therefore needs the same change in its
 * reader. SetHere separates what a level set itself from what it merely received.
 */
#include "html/style/style_props.h"

#include "html/style/colors.h"
#include "html/style/style_list.h"
#include "html/support/text_routines.h"
#include "platform/core/strings.h"
#include "platform/gui/screen_metrics.h"

#include <initializer_list>

namespace html {

// A name's position here is its property index: LookupPropertyIndex returns it and Values is read
// with it through the pi constants. A new name needs its constant at the same place, and the runs
// from margin-top to left and over the four side styles must stay unbroken, because loops and
// range tests walk them.
const std::array<std::string_view, PropertyCount> StylePropertyNames = {
    "font-family",
    "font-size",
    "font-style",
    "font-weight",
    "text-align",
    "text-decoration",
    "border-style",
    "color",
    "background-color",
    "border-color",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "width",
    "height",
    "top",
    "left",
    "visibility",
    "line-height",
    "background-image",
    "background-position",
    "background-repeat",
    "vertical-align",
    "position",
    "z-index",
    "list-style-type",
    "list-style-image",
    "float",
    "clear",
    "text-indent",
    "page-break-before",
    "page-break-after",
    "page-break-inside",
    "text-transform",
    "display",
};

// ListMarkerKind returns the position in this table, so reordering it changes the codes its
// callers receive. Position 0 also stands for a missing or unknown value.
const std::array<std::string_view, 10> MarkerStyleNames = {
    "blank", "circle", "decimal", "disc", "lower-alpha", "lower-roman", "none", "square", "upper-alpha", "upper-roman",
};

// Pairs a font charset with its code page, for example 204 with 1251. ApplyCharSet looks up the
// charset the system realized, not the one asked for.
const std::array<CodePageRow, 19> CodePageTable = {{
    {0, 1252},   {1, 0},      {2, 0},      {77, 2},     {128, 932},  {129, 949},  {130, 1361},
    {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 1},
}};

namespace {

// What a new level does with a parent's value.
enum Inherit : uint8_t { Copy, Reset, Keep };

// The action for each property when InheritFrom opens a level. A colour is copied from the parent,
// a margin goes back to unset, and a background image is left as the level already has it.
constexpr std::array<Inherit, PropertyCount> InheritTable = [] {
    std::array<Inherit, PropertyCount> t{};
    for (auto& i : t)
        i = Keep;
    for (int p :
         {piFontFamily, piFontSize, piFontStyle, piFontWeight, piTextAlign, piTextDecoration, piColor, piVisibility,
          piLineHeight, piZIndex, piListStyleType, piListStyleImage, piTextIndent, piTextTransform})
        t[p] = Copy;
    // The range takes in margins, paddings, border widths, the four side styles, width, height,
    // top and left. It is the same range the constructor marks unset.
    for (int p = piMarginTop; p <= piLeft; ++p)
        t[p] = Reset;
    return t;
}();

// Relies on the four side styles having consecutive indexes, top first and left last.
bool IsSideBorderStyle(int index)
{
    return index >= piBorderTopStyle && index <= piBorderLeftStyle;
}

} // namespace

// Matches the exact spelling, so names must arrive in lower case, as both style readers deliver
// them. When nothing matches, index is left unwritten and must not be read.
bool LookupPropertyIndex(std::string_view name, uint8_t& index)
{
    for (int i = 0; i < PropertyCount; ++i)
        if (StylePropertyNames[i] == name) {
            index = static_cast<uint8_t>(i);
            return true;
        }
    return false;
}

// Yields the text between "url(" and the next ")", or an empty string when the value is no text or
// has no "url(". A missing ")" takes the rest of the text.
void ExtractUrlValue(const StyleValue& value, std::string& url)
{
    url.clear();
    if (!value.IsText())
        return;
    const std::string_view text = value.Text();
    const size_t at = text.find("url(");
    if (at == std::string_view::npos)
        return;
    std::string_view rest = text.substr(at + 4);
    const size_t close = rest.find(')');
    if (close != std::string_view::npos)
        rest = rest.substr(0, close);
    // An opening quote takes the last character off with it: "a.png" in quotes becomes a.png. The
    // size test leaves an empty pair of quotes as it is.
    if (rest.size() > 2 && (rest[0] == '"' || rest[0] == '\''))
        rest = rest.substr(1, rest.size() - 2);
    url = rest;
}

TProperties::TProperties()
{
    for (int p = piMarginTop; p <= piLeft; ++p)
        Values[p] = UnsetLength;
    // An integer from the start, so StackLevel gives 0 until a declaration or attribute replaces
    // it.
    Values[piZIndex] = int32_t(0);
}

TProperties::~TProperties() = default;

// Needed whenever a value the font is built from changes, or text would go on being measured and
// drawn with the old one. The em is forgotten together with the font it belongs to.
void TProperties::DropCachedFont()
{
    CachedFont.reset();
    fontEm_ = -1;
}

void TProperties::InitFromDefault(const TProperties& defaultRule)
{
    CopyValues(defaultRule);
    // Runs after the copy because it works out the charset and code page anew from what the system
    // realizes, and drops the cached font.
    ApplyCharSet(defaultRule.CharSetId);
    ElementTag = "default";
}

void TProperties::InheritFrom(TProperties& parent)
{
    // Values by the inherit column.
    for (int p = 0; p < PropertyCount; ++p)
        if (InheritTable[p] == Copy)
            Values[p] = parent.Values[p];
        else if (InheritTable[p] == Reset)
            Values[p] = UnsetLength;
    // The text background colour, charset, code page and title pass on too.
    TextBackColor = parent.TextBackColor;
    // The parent's charset has already been through ApplyCharSet when it was set that way, so it
    // is copied without measuring a font again.
    CharSetId = parent.CharSetId;
    CodePageId = parent.CodePageId;
    ElementTitle = parent.ElementTitle;
    // Inside a link, its state fonts pass on.
    IsLink = parent.IsLink;
    // The level gets an array of its own, so an attribute set here later changes these fonts and
    // not the parent's.
    if (parent.IsLink && parent.LinkFonts) {
        if (!LinkFonts)
            LinkFonts = std::make_unique<TFontInfoArray>();
        LinkFonts->CopyFrom(*parent.LinkFonts);
    }
    // The em is the parent font's.
    EmPixels = parent.FontEmPixels();
    ExPixels = EmPixels / 2;
}

// Refreshes an existing level after its parent has changed. It goes by SetHere and not by the
// inherit table, so properties that InheritFrom resets or keeps are taken from the parent here as
// well.
void TProperties::Reinherit(TProperties& parent, TStyleList& styles, TPropStack& stack, int levelIndex)
{
    // Every value this level did not set comes again from the parent.
    for (int p = 0; p < PropertyCount; ++p)
        if (!SetHere[p])
            Values[p] = parent.Values[p];
    DropCachedFont();
    // Link fonts follow the parent's, are built again for a link, or go.
    if (LinkFonts) {
        if (parent.IsLink && parent.LinkFonts)
            LinkFonts->CopyFrom(*parent.LinkFonts);
        else if (ElementPseudo == "link")
            BuildLinkFonts(styles, stack, levelIndex);
        else {
            // Neither the parent nor this level is a link any more, so the flag goes with the
            // fonts; SetFromAttribute tests both.
            LinkFonts.reset();
            IsLink = false;
        }
    }
}

// The first setting at this level wins: once SetHere is true, a later attribute for the same
// property is ignored. Font family expects a text value and font size a numeric one when link
// fonts are present.
void TProperties::SetFromAttribute(const StyleValue& value, uint8_t index)
{
    if (SetHere[index])
        return;
    Values[index] = value;
    SetHere[index] = true;
    // The link state fonts hold their own name, size and colour, so a change to Values alone would
    // not reach them.
    if (IsLink && LinkFonts)
        for (TFontInfo& info : LinkFonts->Infos)
            switch (index) {
            case piFontFamily:
                info.FontName = value.Text();
                break;
            case piFontSize:
                info.FontSize = RoundFontPoints(value.Number());
                break;
            case piColor:
                info.FontColor = value.IsInt() ? static_cast<TColor>(value.Int()) : 0;
                break;
            default:
                break;
            }
}

// Converts one declaration to its stored form without touching SetHere. With colorFailKeeps an
// unreadable text colour leaves the old value; without it the colour becomes 0.
void TProperties::StoreDeclaration(uint8_t index, std::string_view text, bool colorFailKeeps)
{
    TColor color = 0;
    switch (index) {
    case piBorderStyle:
        // The one value spreads to all four sides, so BoxVariants and HasBorder see the same
        // border.
        for (int p : {piBorderStyle, piBorderTopStyle, piBorderRightStyle, piBorderBottomStyle, piBorderLeftStyle})
            Values[p] = text;
        break;
    case piColor:
        if (ParseColor(text, false, color))
            Values[index] = static_cast<int32_t>(color);
        else if (!colorFailKeeps)
            Values[index] = int32_t(0);
        break;
    case piBackgroundColor:
    case piBorderColor:
        // An unreadable colour is stored as clNone and so replaces an earlier colour instead of
        // leaving it.
        if (!ParseColor(text, false, color))
            color = plat::clNone;
        Values[index] = static_cast<int32_t>(color);
        break;
    case piVisibility:
        // The codes are those VisibilityKind returns. Any other word leaves the value as it was,
        // so an inherited "hidden" stays.
        if (text == "visible")
            Values[index] = int32_t(2);
        else if (text == "hidden")
            Values[index] = int32_t(1);
        break;
    case piTextTransform:
        Values[index] = int32_t(text == "uppercase" ? 1 : text == "lowercase" ? 2 : 0);
        break;
    default:
        // A visible side also marks the whole border for HasBorder. A "none" does not clear that
        // mark: "solid" on top followed by "none" on the left leaves piBorderStyle at "solid".
        if (IsSideBorderStyle(index) && text != "none")
            Values[piBorderStyle] = text;
        Values[index] = text;
        break;
    }
}

void TProperties::SetByIndex(uint8_t index, std::string_view text)
{
    StoreDeclaration(index, text, false);
}

// Unknown property names are dropped silently, which lets a sheet carry properties that have no
// index here.
void TProperties::SetByName(std::string_view name, std::string_view text)
{
    uint8_t index;
    if (LookupPropertyIndex(name, index))
        SetByIndex(index, text);
}

void TProperties::ApplyCharSet(uint8_t charset)
{
    // The charset the system really gives a font of that charset.
    plat::TFont font;
    // A fixed font name makes the result depend on the charset alone.
    font.SetName("Arial");
    font.SetCharset(charset);
    const int realized = plat::ScreenTextMetrics(font).tmCharSet;
    // The realized charset; the default charset stays as asked.
    CharSetId = charset == plat::DEFAULT_CHARSET ? plat::DEFAULT_CHARSET : static_cast<uint8_t>(realized);
    // Link fonts take the new charset too.
    if (LinkFonts)
        for (TFontInfo& info : LinkFonts->Infos)
            info.FontCharset = CharSetId;
    // The code page of the realized charset.
    for (const CodePageRow& row : CodePageTable)
        if (row.Charset == realized) {
            // A realized charset without a row leaves the code page as it was. For the default
            // charset, CharSetId keeps the request while the code page follows the realized one:
            // realized 0 gives 1252.
            CodePageId = row.CodePage;
            break;
        }
    // Text from here on is read in the new code page.
    DropCachedFont();
}

// Side styles are reduced to 1 for a drawn side and 0 for "none" or an unset one; the other box
// properties pass through unchanged.
void TProperties::BoxVariants(TBoxVariants& out) const
{
    for (int p = FirstBoxProperty; p <= LastBoxProperty; ++p)
        if (IsSideBorderStyle(p))
            out[p] = int32_t(Values[p].IsText() && !Values[p].Is("none") ? 1 : 0);
        else
            out[p] = Values[p];
}

// True with an empty url means an explicit "none", which a caller can tell from false, where no
// usable image was given.
bool TProperties::BackgroundImageUrl(std::string& url) const
{
    const StyleValue& v = Values[piBackgroundImage];
    if (!v.IsText())
        return false;
    if (v.Is("none")) {
        url.clear();
        return true;
    }
    ExtractUrlValue(v, url);
    return !url.empty();
}

// axes[0] is horizontal and axes[1] vertical. An empty position leaves both as a default
// BackgroundPosRec, while the repeat mode is set in either case.
void TProperties::BackgroundPlacement(int32_t em, int32_t ex, BackgroundPosRec (&axes)[2]) const
{
    axes[0] = axes[1] = BackgroundPosRec{};
    // The position: one or two words.
    const StyleValue& position = Values[piBackgroundPosition];
    if (position.IsText()) {
        const std::string text = TrimBlanks(position.Text());
        std::string words[2];
        int wordCount = 1;
        const size_t blank = text.find(' ');
        if (blank != std::string::npos) {
            words[0] = text.substr(0, blank);
            words[1] = TrimBlanks(std::string_view(text).substr(blank + 1)).substr(0, 255);
            wordCount = 2;
        } else
            words[0] = text;
        // Each word takes its axis: keywords their own, numbers the next free slot.
        int slot = 1;
        bool wentHorizontal = true; // where a single word went
        for (int w = 0; w < wordCount; ++w) {
            const std::string& word = words[w];
            BackgroundPosRec& own = axes[slot - 1];
            own.Kind = BackgroundPosRec::Length;
            bool toOwnSlot = true;
            bool stayInSlot = false;
            if (word == "center")
                own.Kind = BackgroundPosRec::Center;
            else if (word.find('%') != std::string::npos)
                own.Kind = BackgroundPosRec::Percent;
            else if (word == "left" || word == "right") {
                // The first word took the horizontal slot but turns out to be vertical, so it
                // moves over. In "center left", Center goes to axes[1] and axes[0] becomes Left.
                // After "top" the slot is still 1, so "top left" keeps its Top.
                if (slot == 2)
                    axes[1] = axes[0];
                axes[0].Kind = word == "left" ? BackgroundPosRec::Left : BackgroundPosRec::Right;
                toOwnSlot = false;
            } else if (word == "top" || word == "bottom") {
                axes[1].Kind = word == "top" ? BackgroundPosRec::Top : BackgroundPosRec::Bottom;
                // A vertical keyword first leaves the horizontal slot to the next word.
                stayInSlot = slot == 1;
                toOwnSlot = false;
                wentHorizontal = false;
            }
            if (toOwnSlot && (own.Kind == BackgroundPosRec::Percent || own.Kind == BackgroundPosRec::Length))
                own.Value = LengthToPixels(word, false, 100, em, ex, 0);
            if (!stayInSlot)
                ++slot;
        }
        // One word alone centres the other axis.
        if (wordCount == 1)
            axes[wentHorizontal ? 1 : 0].Kind = BackgroundPosRec::Center;
    }
    // The repeat mode.
    axes[0].Tiled = axes[1].Tiled = true;
    // Tiling is per axis, so "repeat-x" turns it off vertically. An unknown word leaves both axes
    // tiled.
    const StyleValue& repeat = Values[piBackgroundRepeat];
    if (repeat.IsText()) {
        const std::string r = TrimBlanks(repeat.Text());
        if (r == "no-repeat")
            axes[0].Tiled = axes[1].Tiled = false;
        else if (r == "repeat-x")
            axes[1].Tiled = false;
        else if (r == "repeat-y")
            axes[0].Tiled = false;
    }
}

namespace {

struct KeywordKind
{
    std::string_view Keyword;
    uint8_t Kind;
};

// kind := the code of the value's keyword; false, kind untouched, for any other value.
bool KindOfKeyword(const StyleValue& value, std::initializer_list<KeywordKind> table, uint8_t& kind)
{
    for (const KeywordKind& row : table)
        if (value.Is(row.Keyword)) {
            kind = row.Kind;
            return true;
        }
    return false;
}

} // namespace

// False means that no known keyword was given and kind keeps what the caller put there. The codes
// 1 to 4 stay clear of the 5 and 6 of FloatSide, which shares the type.
bool TProperties::VerticalAlignment(AlignKind& kind) const
{
    return KindOfKeyword(Values[piVerticalAlign],
                         {{"top", 1}, {"text-top", 1}, {"middle", 2}, {"baseline", 3}, {"bottom", 4}}, kind);
}

// "none" returns true with 0, so an explicit "none" overrides a side the caller had already set,
// while a missing value does not.
bool TProperties::FloatSide(AlignKind& kind) const
{
    return KindOfKeyword(Values[piFloat], {{"left", 5}, {"right", 6}, {"none", 0}}, kind);
}

bool TProperties::ClearSide(ClearKind& kind) const
{
    return KindOfKeyword(Values[piClear], {{"left", 1}, {"right", 2}, {"both", 3}, {"none", 0}}, kind);
}

uint8_t TProperties::ListMarkerKind() const
{
    const StyleValue& v = Values[piListStyleType];
    if (v.IsText())
        for (size_t i = 0; i < MarkerStyleNames.size(); ++i)
            if (MarkerStyleNames[i] == v.Text())
                return static_cast<uint8_t>(i);
    return 0;
}

void TProperties::ListMarkerImageUrl(std::string& url) const
{
    ExtractUrlValue(Values[piListStyleImage], url);
}

uint8_t TProperties::PositionKind() const
{
    const StyleValue& v = Values[piPosition];
    return v.Is("absolute") ? 1 : v.Is("relative") ? 2 : 0;
}

// Anything but the stored 1 counts as visible, including a level with no value.
uint8_t TProperties::VisibilityKind() const
{
    return Values[piVisibility].Is(1) ? 1 : 2;
}

// A sheet's z-index arrives as text and is parsed here; text that is no integer, such as "auto",
// gives level 0.
int32_t TProperties::StackLevel() const
{
    const StyleValue& v = Values[piZIndex];
    if (v.IsInt())
        return v.Int();
    if (v.IsReal())
        return plat::Round(v.Real());
    return v.IsText() ? plat::StrToIntDef(v.Text(), 0) : 0;
}

bool TProperties::IsDisplayNone() const
{
    return Values[piDisplay].Is("none");
}

// 0 means that no line height was given. A plain number multiplies the font height, so 2 at a
// height of 16 gives 32; a value with a unit is converted with this level's em and ex.
int32_t TProperties::LineHeightPixels(int32_t fontHeight) const
{
    const StyleValue& v = Values[piLineHeight];
    if (!v.IsText())
        return 0;
    const NumberAndUnit nu = SplitNumberAndUnit(v.Text());
    if (nu.WholeNumber)
        return RoundLength(fontHeight * nu.Number);
    return LengthToPixels(v.Text(), true, EmPixels, EmPixels, ExPixels, 0);
}

// isPercent tells the caller how to read the result, since the width a percentage refers to is not
// known here.
int32_t TProperties::TextIndentPixels(bool& isPercent) const
{
    isPercent = false;
    const StyleValue& v = Values[piTextIndent];
    if (!v.IsText())
        return 0;
    if (v.Text().find('%') != std::string::npos) {
        isPercent = true;
        return LengthToPixels(v.Text(), false, 100, EmPixels, ExPixels, 0);
    }
    return LengthToPixels(v.Text(), false, 0, EmPixels, ExPixels, 0);
}

int32_t TProperties::TextTransformKind() const
{
    const StyleValue& v = Values[piTextTransform];
    return v.IsInt() ? v.Int() : 0;
}

void TProperties::PageBreakFlags(bool& before, bool& after, bool& inside) const
{
    before = Values[piPageBreakBefore].Is("always");
    after = Values[piPageBreakAfter].Is("always");
    inside = Values[piPageBreakInside].Is("avoid");
}

// SetHere is tested because Reinherit can put the parent's background into Values; such a colour
// is not this level's own and gives clNone.
TColor TProperties::OwnBackgroundColor() const
{
    const StyleValue& v = Values[piBackgroundColor];
    return v.IsInt() && SetHere[piBackgroundColor] ? static_cast<TColor>(v.Int()) : plat::clNone;
}

// Text colour is copied into each new level, so the value by itself does not show whether it was
// set here.
TColor TProperties::OwnTextColor() const
{
    const StyleValue& v = Values[piColor];
    return v.IsInt() && SetHere[piColor] ? static_cast<TColor>(v.Int()) : plat::clNone;
}

// Looks at piBorderStyle alone, which StoreDeclaration also fills from the side styles.
bool TProperties::HasBorder() const
{
    const StyleValue& v = Values[piBorderStyle];
    return v.IsText() && !v.Is("none");
}

// Without a background of its own the level keeps the colour InheritFrom took from the parent. A
// stored clNone counts as a value and replaces it.
void TProperties::TakeTextBackColor()
{
    const StyleValue& v = Values[piBackgroundColor];
    if (v.IsInt() && SetHere[piBackgroundColor])
        TextBackColor = static_cast<TColor>(v.Int());
}

} // namespace html
