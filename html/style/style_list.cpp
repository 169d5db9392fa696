/*
 * Keeps the style rules of a document in one list sorted by key, and fills it with the built-in
 * defaults and with the declarations of style sheets. CompareStyleKeys defines the order; Find
 * searches by it and AddObject inserts at the place Find reports, so the list is sorted at all
 * times. LoadDefaults empties the list before it adds its rules, so it has to run before any sheet
 * is read. SetRuleValue then changes the rule of a key or creates it. The list owns the rules, and
 * DefaultRule merely points at one of them.
 */
#include "html/style/style_list.h"

#include "html/doc/document_state.h"
#include "html/style/colors.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace html {

// LoadDefaults picks these tags by position, so a changed order would hand the margins and list
// styles to the wrong tags.
const std::array<std::string_view, 7> ListTagNames = {"ul", "ol", "menu", "dir", "dl", "dd", "blockquote"};

namespace {

// A key as it sorts. A contextual key ("p 1100div ") holds its number of ancestor words and its rule's sequence
// number as one run of digits after the first blank; as text, sequence number 100 would sort before 11 and a later
// rule would lose to an earlier one. So keys sort by the word before the first blank, then, for contextual keys, by
// the number of ancestor words and the sequence number as numbers, then by the rest.
struct SortedKey
{
    // The views point into the key that was split, so the parts are usable only as long as that
    // key's text lives.
    std::string_view Word;
    bool Contextual = false;
    size_t Ancestors = 0;      // each ancestor word ends in a blank
    std::string_view Digits;   // the whole run
    std::string_view Sequence; // the run without the leading number of ancestors
    std::string_view Rest;
};

// "p 1100div " splits into the word "p", one ancestor (one blank after the first), the digits
// "1100", the sequence "100" and the rest "div ". A key without a blank is all word and is not
// contextual.
SortedKey SplitKey(std::string_view key)
{
    SortedKey parts;
    const size_t blank = key.find(' ');
    parts.Word = key.substr(0, blank);
    if (blank == std::string_view::npos)
        return parts;
    parts.Contextual = true;
    const std::string_view after = key.substr(blank + 1);
    parts.Ancestors = static_cast<size_t>(std::count(after.begin(), after.end(), ' '));
    size_t digits = 0;
    while (digits < after.size() && after[digits] >= '0' && after[digits] <= '9')
        ++digits;
    parts.Digits = after.substr(0, digits);
    parts.Rest = after.substr(digits);
    // Large enough for any 64-bit size_t, which has at most 20 digits, so to_chars cannot run out
    // of room.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, parts.Ancestors).ptr;
    const std::string_view count(buffer, static_cast<size_t>(written - buffer));
    // The count is cut off only if the run starts with it and at least one digit remains for the
    // sequence. "p 11pre" has no blank after "pre", so its count is 0, the run does not start with
    // that, and the sequence stays "11".
    parts.Sequence = parts.Digits;
    if (parts.Digits.size() > count.size() && parts.Digits.starts_with(count))
        parts.Sequence.remove_prefix(count.size());
    return parts;
}

int Sign(bool less, bool greater)
{
    return less ? -1 : greater ? 1 : 0;
}

// Runs of decimal digits by their value.
int CompareNumbers(std::string_view a, std::string_view b)
{
    // Leading zeros are dropped and a run of zeros becomes empty. After that the longer run is the
    // larger number, so 99 comes before 100, and runs of equal length compare as text. Nothing is
    // converted to an integer, so a run of any length works without overflow.
    const auto significant = [](std::string_view digits) {
        const size_t first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr(first);
    };
    const std::string_view x = significant(a), y = significant(b);
    if (x.size() != y.size())
        return Sign(x.size() < y.size(), x.size() > y.size());
    const int c = x.compare(y);
    return Sign(c<0, c> 0);
}

} // namespace

// Each step decides only if the ones before it found the keys equal. Binary search depends on this
// being one consistent order, so a change here must still give opposite signs when the two keys
// are swapped.
int CompareStyleKeys(std::string_view a, std::string_view b)
{
    static const plat::TCodePage& page = plat::GetCodePage(plat::AnsiCodePage);
    const SortedKey x = SplitKey(a), y = SplitKey(b);
    if (const int c = page.CompareText(x.Word, y.Word))
        return c;
    // For the same word the plain key comes first, so "p" stands before "p 1100div "; two plain
    // keys are equal at this point.
    if (!x.Contextual || !y.Contextual)
        return Sign(y.Contextual && !x.Contextual, x.Contextual && !y.Contextual);
    if (x.Ancestors != y.Ancestors)
        return Sign(x.Ancestors<y.Ancestors, x.Ancestors> y.Ancestors);
    if (const int c = CompareNumbers(x.Sequence, y.Sequence))
        return c;
    // Equal numbers written differently (leading zeros) still make different keys.
    if (const int c = x.Digits.compare(y.Digits))
        return Sign(c<0, c> 0);
    return page.CompareText(x.Rest, y.Rest);
}

TStyleList::TStyleList(TDocState* document) : Document(document) {}

TStyleList::~TStyleList()
{
    Clear();
}

size_t TStyleList::Checked(int index) const
{
    // The sign has to be tested before the cast, which would turn -1 into a huge size_t.
    if (index < 0 || index >= Count())
        throw plat::EListError(plat::FormatMessage(plat::msg::ListIndexError, std::to_string(index)));
    return static_cast<size_t>(index);
}

// The list must already be sorted. Among equal keys index is the first one. On a miss it is the
// place where the key belongs, possibly Count(), and AddObject relies on that.
bool TStyleList::Find(std::string_view key, int& index) const
{
    const auto at = std::lower_bound(items_.begin(), items_.end(), key, [](const Item& item, std::string_view k) {
        return CompareStyleKeys(item.Key, k) < 0;
    });
    index = static_cast<int>(at - items_.begin());
    return at != items_.end() && CompareStyleKeys(at->Key, key) == 0;
}

// Returns null when no rule has the key. The pointer survives later insertions, because the items
// hold their rules by pointer and only the items move; Clear ends its life.
TProperties* TStyleList::RuleOf(std::string_view key) const
{
    int index;
    return Find(key, index) ? items_[index].Rule.get() : nullptr;
}

void TStyleList::Clear()
{
    items_.clear();
    // It pointed at one of the rules just freed.
    DefaultRule = nullptr;
    // Numbers may start again at 10 because the rules that carried the earlier ones are gone.
    SeqCounter = 10;
}

// Takes over the rule, which must not be null. The key need not be new: an equal one already there
// is kept, but the new rule goes in front of it, and RuleOf then finds the new one. The returned
// index holds only until the next insertion before it or the next Clear.
int TStyleList::AddObject(std::string_view key, std::unique_ptr<TProperties> rule)
{
    int index;
    // Only the position matters here, so the result is ignored.
    Find(key, index);
    rule->ElementTag = key;
    items_.insert(items_.begin() + index, Item{std::string(key), std::move(rule)});
    return index;
}

// Returns the number before counting on: after Clear the first call gives "10", the next "11".
std::string TStyleList::NextSequence()
{
    return plat::IntToStr(SeqCounter++);
}

// Stores one declaration under a key. A declaration for "a" is stored under that key and then
// again under "::link" by a second call; as "::link" is not "a", it goes no deeper.
void TStyleList::SetRuleValue(std::string_view key, std::string_view propName, std::string_view value)
{
    // Names that are no property are dropped.
    uint8_t index;
    if (!LookupPropertyIndex(propName, index))
        return;
    // The rule of the first equal key, or a new one.
    TProperties* rule = RuleOf(key);
    // Owns a new rule until it is handed to AddObject, so an exception before that frees it and
    // the list stays unchanged.
    std::unique_ptr<TProperties> created;
    if (!rule) {
        created = std::make_unique<TProperties>();
        rule = created.get();
    }
    // A link colour is also the colour of the link's later states, unless a sheet gives those.
    TColor color;
    if (index == piColor) {
        // Hexadecimal text passes without "#" here. Text that is no colour stores nothing, so a
        // colour the rule already had remains.
        if (ParseColor(value, false, color)) {
            if (key == ":link") {
                SetPseudoColor("hover", color);
                SetPseudoColor("visited", color);
            } else if (key == ":visited")
                SetPseudoColor("hover", color);
            rule->Values[piColor] = static_cast<int32_t>(color);
        }
    } else
        rule->StoreDeclaration(index, value, true);
    // A new rule joins the list only now, once it holds the declaration.
    if (created)
        AddObject(key, std::move(created));
    // A hover rule switches the document's hover fonts on.
    if (Document && key.find(":hover") != std::string_view::npos)
        Document->LinksActive = true;
    // Rules for "a" are link rules too.
    if (key == "a")
        SetRuleValue("::link", propName, value);
}

// The copy is independent of its source, and AddObject sets its ElementTag to the new key. The
// reference stays good while further rules are added.
TProperties& TStyleList::AddCopy(std::string_view key, const TProperties& source)
{
    auto rule = std::make_unique<TProperties>();
    rule->CopyValues(source);
    TProperties& added = *rule;
    AddObject(key, std::move(rule));
    return added;
}

// Changes only a rule that is already there, such as those LoadDefaults adds under "::hover" and
// "::visited"; otherwise nothing happens and no rule is made.
void TStyleList::SetPseudoColor(std::string_view name, TColor color)
{
    if (TProperties* rule = RuleOf(std::string("::") + std::string(name)))
        rule->Values[piColor] = static_cast<int32_t>(color);
}

void TStyleList::LoadDefaults(std::string_view fontName, std::string_view preFontName, int32_t fontSize,
                              TColor fontColor, TColor linkColor, TColor visitedColor, TColor hoverColor,
                              bool underlineLinks, uint8_t charset, int32_t marginTopBottom, int32_t marginLeftRight)
{
    // Drops every rule, those from sheets included, and all pointers obtained from RuleOf with
    // them.
    Clear();
    BaseFontPoints = fontSize;

    // The reference may be used after later add calls: these shift the items but leave the rule
    // objects where they are.
    auto add = [this](std::string_view key) -> TProperties& {
        auto rule = std::make_unique<TProperties>();
        TProperties& added = *rule;
        AddObject(key, std::move(rule));
        return added;
    };
    // Each further key of a row gets its own copy.
    auto copies = [this](const TProperties& first, std::initializer_list<std::string_view> keys) {
        for (std::string_view key : keys)
            AddCopy(key, first);
    };
    // The cast makes it an integer value, the only kind that FillFontInfo and ApplyToLinkFont
    // accept as a colour.
    auto color = [](TColor c) { return StyleValue(static_cast<int32_t>(c)); };
    auto verticalMargins = [](TProperties& rule, int32_t margin) {
        rule.Values[piMarginTop] = margin;
        rule.Values[piMarginBottom] = margin;
    };

    TProperties& def = add("default");
    def.Values[piFontFamily] = fontName;
    // Stored as a real number, which SizeForFont and FillFontInfo read as points; a text would be
    // taken as a size to work out.
    def.Values[piFontSize] = double(fontSize);
    def.Values[piFontStyle] = "none";
    def.Values[piFontWeight] = "normal";
    def.Values[piTextAlign] = "left";
    def.Values[piTextDecoration] = "none";
    def.Values[piTextTransform] = int32_t(0);
    def.Values[piColor] = color(fontColor);
    verticalMargins(def, marginTopBottom);
    def.Values[piMarginLeft] = marginLeftRight;
    def.Values[piMarginRight] = marginLeftRight;
    def.Values[piVisibility] = int32_t(2);
    def.CharSetId = charset;
    // Stays valid until the next Clear, whatever is added in between.
    DefaultRule = &def;

    // Link colours carry the computed-colour flag.
    TProperties& link = add("::link");
    link.Values[piColor] = color(linkColor | ComputedColorFlag);
    link.Values[piTextDecoration] = underlineLinks ? "underline" : "none";
    add("::visited").Values[piColor] = color(visitedColor | ComputedColorFlag);
    add("::hover").Values[piColor] = color(hoverColor | ComputedColorFlag);
    add("null");

    TProperties& pre = add("pre");
    pre.Values[piFontFamily] = preFontName;
    // Ten twelfths of the base size: 12 points give 10, and 10 give about 8.33. The factor 10.0
    // keeps the division from dropping the fraction.
    pre.Values[piFontSize] = fontSize * 10.0 / 12;
    pre.Values[piFontStyle] = "none";
    pre.Values[piFontWeight] = "normal";
    pre.Values[piTextDecoration] = "none";

    verticalMargins(add("p"), AutoParaMargin);
    add("p 11pre").Values[piMarginTop] = int32_t(0); // a P inside PRE

    TProperties& ul = add(ListTagNames[0]);
    ul.Values[piMarginLeft] = int32_t(35);
    verticalMargins(ul, AutoParaMargin);
    ul.Values[piListStyleType] = "blank";
    // Copies take the values as they are now, so the row has to be complete before this call; a
    // later change to ul would not reach ol, menu or dir.
    copies(ul, {ListTagNames[1], ListTagNames[2], ListTagNames[3]});

    TProperties& dl = add(ListTagNames[4]);
    dl.Values[piMarginLeft] = int32_t(0);
    verticalMargins(dl, 0);
    dl.Values[piListStyleType] = "none";

    TProperties& dd = add(ListTagNames[5]);
    dd.Values[piMarginLeft] = int32_t(40);
    verticalMargins(dd, 0);

    TProperties& quote = add(ListTagNames[6]);
    quote.Values[piMarginLeft] = int32_t(35);
    quote.Values[piMarginTop] = AutoParaMargin;
    quote.Values[piMarginBottom] = int32_t(14);

    TProperties& code = add("code");
    code.Values[piFontFamily] = preFontName;
    // Being text, this size remains relative until the font is worked out, whereas "pre" above
    // gets a fixed number of points.
    code.Values[piFontSize] = "0.833em";
    copies(code, {"tt", "kbd", "samp"});

    TProperties& bold = add("b");
    bold.Values[piFontWeight] = "bold";
    copies(bold, {"strong", "th"});

    TProperties& sup = add("sup");
    sup.Values[piFontSize] = "75%";
    copies(sup, {"sub"});

    add("big").Values[piFontSize] = "1.25em";
    add("small").Values[piFontSize] = "0.75em";
    add("table").Values[piTextAlign] = "none";

    TProperties& italic = add("i");
    italic.Values[piFontStyle] = "italic";
    copies(italic, {"em", "cite", "var", "address"});

    add("u").Values[piTextDecoration] = "underline";
    TProperties& strike = add("s");
    strike.Values[piTextDecoration] = "line-through";
    copies(strike, {"strike"});

    TProperties& center = add("center");
    center.Values[piTextAlign] = "center";
    copies(center, {"caption"});

    TProperties& input = add("input");
    // A list tried from the left: if the first face is not installed, TakeNextFamily turns
    // "sans-serif" into Arial.
    input.Values[piFontFamily] = "MS sans serif, sans-serif";
    input.Values[piFontSize] = "10pt";
    input.Values[piFontStyle] = "none";
    input.Values[piFontWeight] = "normal";
    input.Values[piTextAlign] = "left";
    input.Values[piTextDecoration] = "none";
    input.Values[piColor] = color(fontColor);
    copies(input, {"select"});
    // Copied from input with all its settings, after which only the family is replaced by the
    // preformatted one.
    AddCopy("textarea", input).Values[piFontFamily] = preFontName;

    TProperties& hr = add("hr");
    hr.Values[piMarginLeft] = int32_t(0);
    hr.Values[piMarginRight] = int32_t(0);
    verticalMargins(hr, 10);

    // Heading sizes in twelfths of the base size, h1 first. A base of 12 gives exactly these
    // numbers; a base of 10 makes h1 20 points and h3 about 11.67, since the product is a double.
    static constexpr int headingTwelfths[6] = {24, 18, 14, 12, 10, 8};
    for (int h = 0; h < 6; ++h) {
        TProperties& heading = add("h" + std::to_string(h + 1));
        heading.Values[piFontSize] = fontSize * double(headingTwelfths[h]) / 12;
        verticalMargins(heading, 19);
        heading.Values[piFontWeight] = "bold";
    }
}

} // namespace html
