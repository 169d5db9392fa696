/*
 * Turns the style values of a document level into fonts that can be drawn, and into plain
 * descriptions for the states of a link. FillFontInfo reads a level's values into a TFontInfo,
 * taking the face from the first installed family of its list. MakeFont builds a TMyFont from that
 * description once per level and hands out copies, and FontEmPixels measures the cached font.
 * BuildLinkFonts runs the cascade again on temporary levels, one for each further link state, and
 * records a description of each. LinkFonts must be set before it is called.
 */
#include "html/style/style_fonts.h"

#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "html/support/text_routines.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"
#include "platform/gui/screen_metrics.h"

namespace html {

// Searched by TakeNextFamily without regard to case. A generic name that has no row here, such as
// fantasy, passes through as an ordinary face name and counts only if a font of that name is
// installed.
const std::array<GenericFamily, 4> GenericFamilyNames = {{
    {"serif", "Times New Roman"},
    {"monospace", "Courier New"},
    {"sans-serif", "Arial"},
    {"cursive", "Lucida Handwriting"},
}};

TLeadByteSet LeadByteSetFor(int charset)
{
    TLeadByteSet set;
    // Both ends belong to the range. For SHIFTJIS_CHARSET the two calls leave out 0xA0 to 0xDF, so
    // a byte such as 0xB1 stands as a character of its own, while 0x83 starts a pair.
    auto range = [&set](int from, int to) {
        for (int b = from; b <= to; ++b)
            set.set(b);
    };
    switch (charset) {
    case plat::SHIFTJIS_CHARSET:
        range(0x81, 0x9F);
        range(0xE0, 0xFC);
        break;
    case plat::HANGEUL_CHARSET:
    case plat::GB2312_CHARSET:
        range(0xA1, 0xFE);
        break;
    case plat::JOHAB_CHARSET:
    case plat::CHINESEBIG5_CHARSET:
        range(0x81, 0xFE);
        break;
    default:
        break;
    }
    return set;
}

void TMyFont::Assign(const plat::TFont& source)
{
    // A source that is a plain TFont has neither field, so this font then keeps the background and
    // lead bytes it had.
    if (const auto* my = dynamic_cast<const TMyFont*>(&source)) {
        TextBackColor = my->TextBackColor;
        LeadByteSet = my->LeadByteSet;
    }
    plat::TFont::Assign(source);
}

// With "'Foo Sans', serif" the first call returns Foo Sans and leaves " serif"; the second returns
// Times New Roman and empties the list; a third returns an empty name. Callers use that empty name
// as the end of the list.
std::string TakeNextFamily(std::string& list)
{
    // The first family of the list; the list keeps the rest.
    std::string name;
    const size_t comma = list.find(',');
    if (comma != std::string::npos) {
        name = TrimBlanks(std::string_view(list).substr(0, comma));
        list.erase(0, comma + 1);
    } else {
        name = TrimBlanks(list);
        list.clear();
    }
    // Generic families become their faces.
    for (const GenericFamily& generic : GenericFamilyNames)
        if (plat::SameText(name, generic.Name)) {
            name = generic.Face;
            break;
        }
    // Quotes around the name go.
    auto isQuote = [](char c) { return c == '"' || c == '\''; };
    // This has to follow the generic lookup: a quoted "serif" does not match there and so stays a
    // literal face name.
    if (!name.empty() && isQuote(name.back()))
        name.pop_back();
    if (!name.empty() && isQuote(name.front()))
        name.erase(0, 1);
    return name;
}

namespace {

// The first installed face of the list; false when an empty name comes first or none is installed.
bool FirstInstalledFace(std::string_view familyList, std::string& face)
{
    // Works on a copy, since TakeNextFamily eats the list. Each round shortens it, so the loop
    // ends at an installed face or at an empty name; face is written only on success.
    std::string list(familyList);
    for (;;) {
        std::string name = TakeNextFamily(list);
        if (name.empty())
            return false;
        if (plat::IsFontInstalled(name)) {
            face = std::move(name);
            return true;
        }
    }
}

// Bold starts at 600, whether the weight is an integer or digits in a text: "700" is bold, "500"
// is not. Any text containing "bold" counts as well, so "bolder" does too.
bool IsBoldWeight(const StyleValue& weight)
{
    if (weight.IsInt())
        return weight.Int() >= 600;
    if (!weight.IsText())
        return false;
    int number;
    return weight.Text().find("bold") != std::string::npos ||
           (plat::TryStrToInt(weight.Text(), number) && number >= 600);
}

// A rule's new size for a font of `current` points: a real or integer is points, a text scales the current size.
int32_t SizeForFont(const StyleValue& size, int32_t current)
{
    if (size.IsNumber())
        return RoundFontPoints(size.Number());
    return RoundFontPoints(FontSizeToPoints(size.Text(), current));
}

// A level put above another while the link fonts are built, freed again on every path.
class TemporaryLevel
{
public:
    TemporaryLevel(TPropStack& stack, int index) : stack_(stack), index_(index)
    {
        // The raw pointer is taken before the level moves into the stack, because the unique_ptr
        // is empty afterwards.
        auto level = std::make_unique<TProperties>();
        level_ = level.get();
        stack.Insert(index, std::move(level));
    }
    // Frees by index, not by pointer, so whatever was inserted at or below this index in the
    // meantime must be gone again by now.
    ~TemporaryLevel() { stack_.FreeLevel(index_); }
    TemporaryLevel(const TemporaryLevel&) = delete;
    TemporaryLevel& operator=(const TemporaryLevel&) = delete;

    TProperties& operator*() const { return *level_; }
    TProperties* operator->() const { return level_; }

private:
    TPropStack& stack_;
    int index_;
    TProperties* level_;
};

} // namespace

void ResolveFontFamily(std::string_view list, std::string& name)
{
    FirstInstalledFace(list, name);
}

void ApplyToLinkFont(TFontInfo& info, uint8_t index, const StyleValue& value)
{
    const std::string& text = value.Text();
    auto has = [&text](std::string_view word) { return text.find(word) != std::string::npos; };
    switch (index) {
    case piFontFamily:
        ResolveFontFamily(text, info.FontName);
        break;
    case piFontSize:
        // A relative size scales the size info holds at this moment, so applying the same rule
        // twice scales twice. FillFontInfo measures against BaseFontPoints instead.
        info.FontSize = SizeForFont(value, info.FontSize);
        break;
    case piFontStyle:
        if (value.Is("italic") || value.Is("oblique"))
            info.FontStyle |= plat::fsItalic;
        else if (value.Is("normal"))
            info.FontStyle &= ~plat::fsItalic;
        break;
    case piFontWeight:
        if (value.IsText() && has("bold"))
            info.FontStyle |= plat::fsBold;
        else if (value.IsText() && has("normal"))
            info.FontStyle &= ~plat::fsBold;
        else if (IsBoldWeight(value))
            info.FontStyle |= plat::fsBold;
        break;
    case piTextDecoration:
        if (value.Is("underline"))
            info.FontStyle |= plat::fsUnderline;
        else if (value.Is("line-through"))
            info.FontStyle |= plat::fsStrikeOut;
        else if (value.Is("none"))
            info.FontStyle &= ~(plat::fsUnderline | plat::fsStrikeOut);
        break;
    case piColor:
        // Only a colour already parsed to an integer is taken; a text value leaves the font's
        // colour alone.
        if (value.IsInt())
            info.FontColor = static_cast<TColor>(value.Int());
        break;
    case piBackgroundColor:
        if (value.IsInt())
            info.TextBackColor = static_cast<TColor>(value.Int());
        break;
    default:
        break;
    }
}

void TProperties::FillFontInfo(TFontInfo& info) const
{
    info.TextBackColor = TextBackColor;
    // Without an integer colour the font gets 0, which is black.
    info.FontColor = Values[piColor].IsInt() ? static_cast<TColor>(Values[piColor].Int()) : 0;
    plat::TFontStyles style = 0;
    if (IsBoldWeight(Values[piFontWeight]))
        style |= plat::fsBold;
    if (Values[piFontStyle].Is("italic") || Values[piFontStyle].Is("oblique"))
        style |= plat::fsItalic;
    if (Values[piTextDecoration].Is("underline"))
        style |= plat::fsUnderline;
    else if (Values[piTextDecoration].Is("line-through"))
        style |= plat::fsStrikeOut;
    info.FontStyle = style;
    // Relative sizes against the base size.
    const StyleValue& size = Values[piFontSize];
    info.FontSize =
        size.IsText() ? RoundFontPoints(FontSizeToPoints(size.Text(), BaseFontPoints)) : RoundFontPoints(size.Number());
    // The level's charset stands unless the chosen face has "dings" in its name.
    // FirstInstalledFace fills in FontName as part of the condition below, so that call is needed
    // even where the charset does not change. With no face installed, FontName stays as the caller
    // passed it.
    info.FontCharset = CharSetId;
    // Symbol faces draw in their own charset.
    if (Values[piFontFamily].IsText() && FirstInstalledFace(Values[piFontFamily].Text(), info.FontName) &&
        plat::LowerCase(info.FontName).find("dings") != std::string::npos)
        info.FontCharset = plat::DEFAULT_CHARSET;
}

std::unique_ptr<TMyFont> TProperties::MakeFont()
{
    // Built on the first call only; values changed later do not show while CachedFont is set.
    if (!CachedFont) {
        TFontInfo info;
        FillFontInfo(info);
        auto font = std::make_unique<TMyFont>();
        // An empty name means that no family was installed, and the font then keeps the face it
        // was constructed with.
        if (!info.FontName.empty())
            font->SetName(info.FontName);
        font->SetSize(info.FontSize);
        font->SetStyle(info.FontStyle);
        font->TextBackColor = info.TextBackColor;
        font->SetColor(info.FontColor);
        font->SetCharset(info.FontCharset);
        // Reads the charset back from the font, so it must come after SetCharset.
        font->LeadByteSet = LeadByteSetFor(font->Charset());
        CachedFont = std::move(font);
        // A negative value marks the em size as not yet measured for the new font.
        fontEm_ = -1;
    }
    // The caller owns this copy, while the cached font stays with the level. TMyFont::Assign
    // brings the background and lead bytes along.
    auto copy = std::make_unique<TMyFont>();
    copy->Assign(*CachedFont);
    return copy;
}

int32_t TProperties::FontEmPixels()
{
    // Called only to fill CachedFont; the returned copy is dropped at once.
    if (!CachedFont)
        MakeFont();
    if (fontEm_ < 0) {
        const plat::TTextMetric tm = plat::ScreenTextMetrics(*CachedFont);
        // The em is the cell height without the internal leading: a height of 16 with 3 of leading
        // gives 13.
        fontEm_ = tm.tmHeight - tm.tmInternalLeading;
    }
    return fontEm_;
}

void TProperties::BuildLinkFonts(TStyleList& styles, TPropStack& stack, int levelIndex)
{
    TFontInfoArray& fonts = *LinkFonts;
    // The plain link state is this level itself.
    TakeTextBackColor();
    // FillFontInfo copies TextBackColor as it stands, hence the call before it.
    FillFontInfo(fonts.Infos[lsLink]);
    // Tag, class, id, title and inline style are those of this level; only the pseudo class
    // differs, so each temporary level stands for the same element in another state.
    auto cascadeAs = [&](TProperties& level, int index, std::string_view pseudo) {
        level.Cascade(styles, stack, index, ElementTag, ElementClass, ElementId, pseudo, ElementTitle, InlineStyle);
        level.TakeTextBackColor();
    };
    {
        // A visited link, on a temporary level above this one.
        TemporaryLevel visited(stack, levelIndex + 1);
        visited->InheritFrom(*this);
        cascadeAs(*visited, levelIndex + 1, "visited");
        visited->FillFontInfo(fonts.Infos[lsVisited]);
        // A hovered visited link, above that.
        TemporaryLevel visitedHover(stack, levelIndex + 2);
        // Inherits from the visited level, not from this one, so whatever the hover rules leave
        // open keeps its visited look.
        visitedHover->InheritFrom(*visited);
        cascadeAs(*visitedHover, levelIndex + 2, "hover");
        visitedHover->FillFontInfo(fonts.Infos[lsVisitedHover]);
        // Both temporary levels go at the brace, the upper one first.
    }
    // A hovered link, on a temporary level above this one.
    TemporaryLevel hover(stack, levelIndex + 1);
    // This level takes the index the visited level had, which is why the block above has to close
    // first.
    hover->InheritFrom(*this);
    cascadeAs(*hover, levelIndex + 1, "hover");
    hover->FillFontInfo(fonts.Infos[lsHover]);
}

// Without link fonts dest is left as it was.
void TProperties::CopyLinkFonts(TFontInfoArray& dest) const
{
    if (LinkFonts)
        dest.CopyFrom(*LinkFonts);
}

} // namespace html
