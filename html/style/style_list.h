#pragma once
// A document's style rules by selector key, starting with the built-in default sheet. Keys sort without regard
// to case on the ANSI code page, contextual keys of one word by their numbers (CompareStyleKeys); equal keys may
// repeat, and a new one goes before those equal to it.
#include "html/style/style_props.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace html {

struct TDocState;

// The seven list and quotation tags.
extern const std::array<std::string_view, 7> ListTagNames;

class TStyleList
{
public:
    explicit TStyleList(TDocState* document = nullptr);
    ~TStyleList();
    TStyleList(const TStyleList&) = delete;
    TStyleList& operator=(const TStyleList&) = delete;

    TDocState* Document; // only its link-hover flag is written here
    int32_t SeqCounter = 10;
    TProperties* DefaultRule = nullptr; // an item of the list too

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const { return items_[Checked(index)].Key; }
    TProperties& Rule(int index) const { return *items_[Checked(index)].Rule; }
    // True when key is in the list; index is the first equal key, or where key would go.
    bool Find(std::string_view key, int& index) const;
    // The rule of the first equal key; nullptr when there is none.
    TProperties* RuleOf(std::string_view key) const;

    void Clear();
    // Adds at the sorted place (before equal keys) and names the rule after the key.
    int AddObject(std::string_view key, std::unique_ptr<TProperties> rule);
    // The next sequence number of contextual keys, in decimal.
    std::string NextSequence();
    // One declaration of a style sheet, into the rule of key (made when missing).
    void SetRuleValue(std::string_view key, std::string_view propName, std::string_view value);
    // A new rule with the values of source.
    TProperties& AddCopy(std::string_view key, const TProperties& source);
    // The colour of the "::" + name rule, when there is one.
    void SetPseudoColor(std::string_view name, TColor color);
    // Clears the list and installs the default sheet.
    void LoadDefaults(std::string_view fontName, std::string_view preFontName, int32_t fontSize, TColor fontColor,
                      TColor linkColor, TColor visitedColor, TColor hoverColor, bool underlineLinks, uint8_t charset,
                      int32_t marginTopBottom, int32_t marginLeftRight);

private:
    struct Item
    {
        std::string Key;
        std::unique_ptr<TProperties> Rule;
    };
    size_t Checked(int index) const;

    std::vector<Item> items_;
};

// Compares keys as the list sorts them.
int CompareStyleKeys(std::string_view a, std::string_view b);

} // namespace html
