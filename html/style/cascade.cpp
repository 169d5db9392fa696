// The cascade: which rules of the style list reach a level, in which order, and what merging one does.
#include "html/style/style_list.h"
#include "html/style/style_props.h"

#include <array>
#include <string>

namespace html {
namespace {

// One word of a selector: tag.class#id:pseudo, any part empty.
struct SelectorWord
{
    std::string_view Tag, Class, Id, Pseudo;
};

SelectorWord SplitWord(std::string_view word)
{
    SelectorWord w;
    size_t at = word.find(':');
    if (at != std::string_view::npos) {
        w.Pseudo = word.substr(at + 1);
        word = word.substr(0, at);
    }
    at = word.find('#');
    if (at != std::string_view::npos) {
        w.Id = word.substr(at + 1);
        word = word.substr(0, at);
    }
    at = word.find('.');
    if (at != std::string_view::npos) {
        w.Class = word.substr(at + 1);
        word = word.substr(0, at);
    }
    w.Tag = word;
    return w;
}

bool Fits(std::string_view part, std::string_view value)
{
    return part.empty() || part == value;
}

bool Fits(const SelectorWord& w, std::string_view tag, std::string_view cls, std::string_view id,
          std::string_view pseudo)
{
    return Fits(w.Tag, tag) && Fits(w.Class, cls) && Fits(w.Id, id) && Fits(w.Pseudo, pseudo);
}

// Reads a contextual key back word by word: the element's word, then the ancestor words nearest first. At most
// ten words; the tenth keeps the rest. The count and sequence digits that run into the first ancestor word are
// dropped.
class ContextKeyWords
{
public:
    explicit ContextKeyWords(std::string_view key) : rest_(key)
    {
        if (!rest_.empty() && rest_.back() == ' ')
            rest_.remove_suffix(1); // the blank that ends every ancestor word
    }

    bool Next(SelectorWord& word)
    {
        static constexpr int maxWords = 10;
        for (;;) {
            if (rest_.empty() || count_ == maxWords)
                return false;
            std::string_view text = rest_;
            const size_t blank = rest_.find(' ');
            if (blank != std::string_view::npos && count_ < maxWords - 1) {
                text = rest_.substr(0, blank);
                rest_.remove_prefix(blank + 1);
            } else
                rest_ = {};
            if (count_ == 1) {
                size_t digits = 0;
                while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
                    ++digits;
                text.remove_prefix(digits); // may leave an empty word, which fits any level
            } else if (text.empty())
                continue;
            ++count_;
            word = SplitWord(text);
            return true;
        }
    }
    bool AtEnd() const { return rest_.empty() || count_ == 10; }

private:
    std::string_view rest_;
    int count_ = 0;
};

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool IsBoxProperty(int p)
{
    return p >= piMarginTop && p <= piLeft;
}

bool IsFontProperty(int p)
{
    return p == piFontFamily || p == piFontSize || p == piFontStyle || p == piFontWeight || p == piTextDecoration ||
           p == piColor || p == piBackgroundColor;
}

} // namespace

void TProperties::MergeRule(const TProperties& rule)
{
    for (int p = 0; p < PropertyCount; ++p) {
        const StyleValue& v = rule.Values[p];
        if (!v.IsGiven())
            continue;
        // An unset box value in a rule leaves the level's alone.
        if (IsBoxProperty(p) && !v.IsText() && !(v.IsInt() && v.Int() != UnsetLength))
            continue;
        Values[p] = v;
        SetHere[p] = true;
        if (IsFontProperty(p) && IsLink && LinkFonts)
            for (TFontInfo& info : LinkFonts->Infos)
                ApplyToLinkFont(info, static_cast<uint8_t>(p), v);
    }
}

void TProperties::MergeKey(const TStyleList& styles, std::string_view key)
{
    int i;
    if (!styles.Find(key, i))
        return;
    for (; i < styles.Count() && CompareStyleKeys(styles.Strings(i), key) == 0; ++i)
        MergeRule(styles.Rule(i));
}

bool TProperties::MatchContextRule(const TStyleList& styles, int item, const TPropStack& stack, int levelIndex,
                                   std::string_view tag, std::string_view cls, std::string_view id,
                                   std::string_view pseudo)
{
    ContextKeyWords words(styles.Strings(item));
    SelectorWord own;
    if (!words.Next(own))
        return true;
    const bool goOn = own.Tag == tag || own.Class == cls || own.Pseudo == pseudo;
    SelectorWord ancestor;
    if (!words.AtEnd() && Fits(own, tag, cls, id, pseudo) && words.Next(ancestor)) {
        // Ancestors at any depth: a level that does not fit the word is passed over. The root never takes part.
        bool fitted = false;
        for (int level = levelIndex - 1; level >= 1; --level) {
            const TProperties& l = stack.LevelAt(level);
            if (Fits(ancestor, l.ElementTag, l.ElementClass, l.ElementId, l.ElementPseudo) && !words.Next(ancestor)) {
                fitted = true;
                break;
            }
        }
        if (fitted)
            MergeRule(styles.Rule(item));
    }
    return goOn;
}

void TProperties::Cascade(TStyleList& styles, TPropStack& stack, int levelIndex, std::string_view tagText,
                          std::string_view clsText, std::string_view idText, std::string_view pseudoText,
                          std::string_view title, std::shared_ptr<const TProperties> inlineStyle)
{
    // The texts may be this level's own fields, which are rewritten below: work on copies.
    const std::string tag(tagText), cls(clsText), id(idText), pseudo(pseudoText);
    // Relative font sizes are taken against the inherited size.
    const StyleValue& inherited = Values[piFontSize];
    const double parentPoints = inherited.IsReal() && inherited.Real() > 0 ? inherited.Real() : BaseFontPoints;
    // The temporary link-state levels skip what the link level below them merged already.
    const bool plain = pseudo != "hover" && pseudo != "visited";
    // Rules by selector, from the least to the most specific; later merges win.
    const bool hasClass = !cls.empty(), hasPseudo = !pseudo.empty(), hasId = !id.empty();
    if (tag == "a" && hasPseudo)
        MergeKey(styles, "::" + pseudo);
    if (plain)
        MergeKey(styles, tag);
    if (hasPseudo)
        MergeKey(styles, ":" + pseudo);
    if (hasClass && plain) {
        MergeKey(styles, "." + cls);
        MergeKey(styles, tag + "." + cls);
    }
    if (hasPseudo)
        MergeKey(styles, tag + ":" + pseudo);
    if (hasClass && hasPseudo) {
        MergeKey(styles, "." + cls + ":" + pseudo);
        MergeKey(styles, tag + "." + cls + ":" + pseudo);
    }
    if (hasId) {
        MergeKey(styles, "#" + id);
        MergeKey(styles, tag + "#" + id);
        if (hasClass)
            MergeKey(styles, "#" + id + "." + cls);
        if (hasPseudo) {
            MergeKey(styles, "#" + id + ":" + pseudo);
            MergeKey(styles, tag + "#" + id + ":" + pseudo);
        }
        if (hasClass)
            MergeKey(styles, tag + "." + cls + "#" + id);
        if (hasClass && hasPseudo) {
            MergeKey(styles, "." + cls + "#" + id + ":" + pseudo);
            MergeKey(styles, tag + "." + cls + "#" + id + ":" + pseudo);
        }
    }
    // Contextual rules, matched against this level's own ancestors.
    for (const std::string& prefix : {tag, "." + cls, ":" + pseudo}) {
        int i;
        styles.Find(prefix, i);
        while (i < styles.Count() && StartsWith(styles.Strings(i), prefix) &&
               MatchContextRule(styles, i, stack, levelIndex, tag, cls, id, pseudo))
            ++i;
    }
    // The STYLE attribute wins over every rule.
    if (inlineStyle)
        MergeRule(*inlineStyle);
    // A relative font size becomes points once all rules are in.
    if (Values[piFontSize].IsText())
        Values[piFontSize] = FontSizeToPoints(Values[piFontSize].Text(), parentPoints);
    // The element's own names, which the contextual rules of its descendants match, and a title of its own.
    ElementTag = tag;
    ElementClass = cls;
    ElementId = id;
    ElementPseudo = pseudo;
    InlineStyle = std::move(inlineStyle);
    if (!title.empty())
        ElementTitle = title;
    // A link builds its four state fonts.
    if (pseudo == "link") {
        if (!LinkFonts)
            LinkFonts = std::make_unique<TFontInfoArray>();
        BuildLinkFonts(styles, stack, levelIndex);
        IsLink = true;
    }
}

} // namespace html
