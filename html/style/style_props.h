#pragma once
// The style values of one element (a level of the parser's property stack), of one style rule, or of one STYLE
// attribute: 48 properties by index, which of them the element set itself, the element's identity, its charset,
// em and ex sizes, and its fonts.
#include "html/style/property_index.h"
#include "html/style/style_fonts.h"
#include "html/style/style_units.h"
#include "html/style/style_value.h"
#include "html/support/free_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TStyleList;
class TPropStack;

using AlignKind = uint8_t; // 0 none, 1 top, 2 middle, 3 baseline, 4 bottom, 5 left, 6 right
using ClearKind = uint8_t; // 0 none, 1 left, 2 right, 3 both

struct BackgroundPosRec
{
    enum : uint8_t { Top, Center, Bottom, Left, Right, Percent, Length };
    uint8_t Kind = Length;
    int32_t Value = 0; // the percentage or the pixels
    bool Tiled = false;
};

extern const std::array<std::string_view, 10> MarkerStyleNames;

struct CodePageRow
{
    uint8_t Charset;
    int32_t CodePage;
};
extern const std::array<CodePageRow, 19> CodePageTable;

// The text after "url(" (from the first "url(" on), cut before the first ")", with surrounding quotes removed;
// empty for a value that is no text or holds no "url(".
void ExtractUrlValue(const StyleValue& value, std::string& url);

class TProperties
{
public:
    TProperties();
    ~TProperties();
    TProperties(const TProperties&) = delete;
    TProperties& operator=(const TProperties&) = delete;

    std::unique_ptr<TMyFont> CachedFont;
    bool IsLink = false;
    std::string ElementTag;
    std::string ElementClass;
    std::string ElementId;
    std::string ElementPseudo;
    std::string ElementTitle;
    // The element's parsed STYLE attribute. Shared: the attribute list drops its reference at the next tag with a
    // STYLE attribute, while the level needs it again whenever its link fonts are rebuilt.
    std::shared_ptr<const TProperties> InlineStyle;
    TColor TextBackColor = plat::clNone;
    uint8_t CharSetId = 0;
    int32_t CodePageId = 0;
    int32_t EmPixels = 0;
    int32_t ExPixels = 0;
    std::array<StyleValue, PropertyCount> Values;
    std::array<bool, PropertyCount> SetHere{};
    std::unique_ptr<TFontInfoArray> LinkFonts;

    // Levels and copies.
    void CopyValues(const TProperties& source) { Values = source.Values; }
    void InitFromDefault(const TProperties& defaultRule);
    void InheritFrom(TProperties& parent);
    // Re-derives what the element did not set from another parent; the level stands at levelIndex of stack.
    void Reinherit(TProperties& parent, TStyleList& styles, TPropStack& stack, int levelIndex);
    // Merges the style rules into this level, which stands at levelIndex of stack (its ancestors lie below).
    void Cascade(TStyleList& styles, TPropStack& stack, int levelIndex, std::string_view tag, std::string_view cls,
                 std::string_view id, std::string_view pseudo, std::string_view title,
                 std::shared_ptr<const TProperties> inlineStyle);
    // An HTML attribute: never overrides what a rule, the inline style or an earlier attribute gave.
    void SetFromAttribute(const StyleValue& value, uint8_t index);
    // One declaration of a STYLE attribute.
    void SetByIndex(uint8_t index, std::string_view text);
    void SetByName(std::string_view name, std::string_view text);
    void ApplyCharSet(uint8_t charset);

    // Fonts.
    std::unique_ptr<TMyFont> MakeFont();
    void FillFontInfo(TFontInfo& info) const;
    void BuildLinkFonts(TStyleList& styles, TPropStack& stack, int levelIndex);
    void CopyLinkFonts(TFontInfoArray& dest) const;
    // Em size of this level's font: character height less internal leading, measured once per cached font.
    int32_t FontEmPixels();

    // Box values 8 to 29, the border styles as 0 (none) or 1.
    void BoxVariants(TBoxVariants& out) const;

    // Getters.
    bool BackgroundImageUrl(std::string& url) const;
    void BackgroundPlacement(int32_t em, int32_t ex, BackgroundPosRec (&axes)[2]) const;
    bool VerticalAlignment(AlignKind& kind) const;
    bool FloatSide(AlignKind& kind) const;
    bool ClearSide(ClearKind& kind) const;
    uint8_t ListMarkerKind() const;
    void ListMarkerImageUrl(std::string& url) const;
    uint8_t PositionKind() const;
    uint8_t VisibilityKind() const;
    int32_t StackLevel() const;
    bool IsDisplayNone() const;
    int32_t LineHeightPixels(int32_t fontHeight) const;
    int32_t TextIndentPixels(bool& isPercent) const;
    int32_t TextTransformKind() const;
    void PageBreakFlags(bool& before, bool& after, bool& inside) const;
    TColor OwnBackgroundColor() const;
    TColor OwnTextColor() const;
    bool HasBorder() const;
    void TakeTextBackColor();

private:
    friend class TStyleList;
    // Stores text under index as a declaration does; colorFailKeeps: an unparsable color stores nothing.
    void StoreDeclaration(uint8_t index, std::string_view text, bool colorFailKeeps);
    void DropCachedFont();
    void MergeRule(const TProperties& rule);
    void MergeKey(const TStyleList& styles, std::string_view key);
    // Whether the contextual walk goes on past this item; merges the item's rule when its ancestor words fit the
    // levels below this one.
    bool MatchContextRule(const TStyleList& styles, int item, const TPropStack& stack, int levelIndex,
                          std::string_view tag, std::string_view cls, std::string_view id, std::string_view pseudo);

    int32_t fontEm_ = -1; // FontEmPixels of CachedFont; -1 until measured
};

// The style levels of the open elements; index 0 is the document's root level.
class TPropStack : public TFreeList<TProperties>
{
public:
    int PropStackTop() const { return Count() - 1; }
    TProperties& LevelAt(int index) const { return *Items(index); }
    TProperties& TopLevel() const { return *Items(PropStackTop()); }
    void FreeLevel(int index) { Delete(index); }
};

} // namespace html
