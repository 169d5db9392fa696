/*
 * Breaks the value of a shorthand declaration into pieces and hands them, each under the name of a
 * longhand property, to a store callback. ShorthandIndex turns a property name into the index on
 * which ExpandShorthand picks the expander. Border and background values first go through
 * ExtractFunctionValues, and what is left of them through SplitStyleValue. Words are mostly sorted
 * by what they look like; their place counts in the box shorthands and in the background position.
 * The views given to the callback may point into local strings, so it must copy whatever it keeps.
 */
#include "html/style/style_shorthands.h"

#include "html/style/colors.h"
#include "html/style/property_index.h"
#include "html/style/style_props.h"
#include "html/support/text_routines.h"
#include "html/support/url_routines.h"

namespace html {

// The position in this table is the index ExpandShorthand branches on, and the first three
// positions also serve as the kind of ExpandBoxShorthand. Reordering the names means changing
// those branches too.
const std::array<std::string_view, 11> ShorthandNames = {
    "margin",        "padding",     "border-width", "border",     "border-top", "border-right",
    "border-bottom", "border-left", "font",         "background", "list-style",
};

// ExpandFontShorthand tells the groups apart by index: 0 and 1 are styles, 2 to 5 weights, 6 the
// variant, and 7 onwards sizes. A keyword inserted in the middle would shift these limits.
const std::array<std::string_view, 16> FontKeywords = {
    "italic",  "oblique",  "normal",  "bolder", "lighter", "bold",  "small-caps", "larger",
    "smaller", "xx-small", "x-small", "small",  "medium",  "large", "x-large",    "xx-large",
};

const std::array<std::string_view, 9> BorderStyleNames = {
    "none", "solid", "dashed", "dotted", "double", "groove", "inset", "outset", "ridge",
};

namespace {

template <size_t N> int IndexIn(const std::array<std::string_view, N>& table, std::string_view name)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Only the success of ParseColor matters; the colour itself is thrown away, and callers store the
// word as text.
bool IsColorWord(std::string_view word)
{
    TColor color;
    return ParseColor(word, true, color);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

} // namespace

int ShorthandIndex(std::string_view name)
{
    return IndexIn(ShorthandNames, name);
}

int FontKeywordIndex(std::string_view word)
{
    return IndexIn(FontKeywords, word);
}

bool IsBorderStyleName(std::string_view word)
{
    return IndexIn(BorderStyleNames, word) >= 0;
}

std::string UnquoteValue(std::string_view v)
{
    // The length test keeps a lone quote character as it is; otherwise that one character would
    // count as both the opening and the closing quote.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

// Expects a value that holds "url(", which the expanders test before calling, because
// ExtractUrlValue otherwise leaves url empty. The result is written without the quotes that
// surrounded the url.
std::string ResolveStyleUrl(std::string_view value, std::string_view base)
{
    std::string url;
    ExtractUrlValue(StyleValue(value), url);
    if (base.find("://") != std::string_view::npos) {
        if (!IsAbsoluteUrl(url))
            url = JoinUrl(base, url);
    } else {
        url = UrlToLocalPath(url);
        const bool drive = url.size() >= 2 && url[1] == ':';
        const bool share = url.starts_with("\\\\");
        if (!drive && !share)
            url.insert(0, base);
    }
    return "url(" + url + ")";
}

void SplitStyleValue(std::string_view value, std::vector<std::string>& words, int maxIndex)
{
    words.clear();
    // The sign is tested before the cast, since a maxIndex of -2 would otherwise become a huge
    // limit. A negative maxIndex yields no words.
    const size_t limit = maxIndex < 0 ? 0 : static_cast<size_t>(maxIndex) + 1;
    // Runs of blanks shrink to one, and a blank after a comma goes, so "a, b" stays one word.
    const std::string trimmed = TrimBlanks(value);
    std::string text;
    text.reserve(trimmed.size());
    for (char c : trimmed) {
        if (c == ' ' && !text.empty() && (text.back() == ' ' || text.back() == ','))
            continue;
        text += c;
    }
    // Words end at blanks outside quotes.
    size_t i = 0;
    // After trimming and collapsing, at most one blank stands between two words, so skipping a
    // single blank puts start on the next word and no word comes out empty. ExpandFontShorthand
    // relies on this when it reads word[0].
    while (words.size() < limit && i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            if (IsQuote(text[i])) {
                // A quote without a partner takes the rest of the text into the word, blanks
                // included.
                const size_t close = text.find(text[i], i + 1);
                i = close == std::string::npos ? text.size() : close + 1;
            } else
                ++i;
        }
        const std::string_view word = std::string_view(text).substr(start, i - start);
        if (i < text.size())
            ++i; // the blank that ended the word
        // A "/" inside a word starts a word of its own (12px/14px).
        const size_t slash = word.size() > 1 ? word.find('/', 1) : std::string_view::npos;
        if (slash == std::string_view::npos)
            words.emplace_back(word);
        else {
            words.emplace_back(word.substr(0, slash));
            // The second half counts against the limit as well and is dropped when the first half
            // filled the last place.
            if (words.size() < limit)
                words.emplace_back(word.substr(slash));
        }
    }
}

void ExtractFunctionValues(std::string& value, std::vector<std::string>& parts, int maxIndex)
{
    parts.clear();
    const size_t limit = maxIndex < 0 ? 0 : static_cast<size_t>(maxIndex) + 1;
    while (parts.size() < limit && !value.empty()) {
        size_t at = value.find("url(");
        if (at == std::string::npos)
            at = value.find("rgb(");
        const size_t close = value.find(')');
        // A ")" in front of the function (an earlier function's) ends the search.
        if (at == std::string::npos || close == std::string::npos || close < at)
            break;
        // The blanks around the function stay behind in value; SplitStyleValue shrinks them when
        // the caller splits the remainder.
        parts.push_back(value.substr(at, close - at + 1));
        value.erase(at, close - at + 1);
    }
}

void ExpandBoxShorthand(int kind, std::string_view value, const TStoreProperty& store)
{
    if (value.empty())
        return;
    std::vector<std::string> w;
    SplitStyleValue(value, w, 3);
    if (w.empty())
        return;
    // This needs margins, paddings and border widths to follow one another in the property table,
    // four each, in the order of the enum below. For kind 1 the top side is piMarginTop + 4 and
    // the left side piMarginTop + 7.
    const int first = piMarginTop + 4 * kind;
    auto put = [&](int side, const std::string& v) { store(StylePropertyNames[first + side], v); };
    enum { top, right, bottom, left };
    put(top, w[0]);
    // "1px 2px 3px" gives top 1px, right and left 2px, bottom 3px. The split returned at most four
    // words, so the default branch has exactly four, and further words of the value are ignored.
    switch (w.size()) {
    case 1:
        put(right, w[0]);
        put(bottom, w[0]);
        put(left, w[0]);
        break;
    case 2:
        put(bottom, w[0]);
        put(right, w[1]);
        put(left, w[1]);
        break;
    case 3:
        put(bottom, w[2]);
        put(right, w[1]);
        put(left, w[1]);
        break;
    default:
        put(right, w[1]);
        put(bottom, w[2]);
        put(left, w[3]);
        break;
    }
}

void ExpandBorderShorthand(std::string_view name, std::string_view value, const TStoreProperty& store)
{
    // Colours written as functions first, so that the blanks inside them do not split words.
    std::string rest(value);
    std::vector<std::string> parts;
    ExtractFunctionValues(rest, parts, 6);
    // A part that is no colour is dropped here. It has already left rest, so it cannot be mistaken
    // for a width below.
    for (const std::string& part : parts)
        if (IsColorWord(part))
            store("border-color", part);
    // Each remaining word is a colour, a style or a width.
    const std::string style = std::string(name) + "-style";
    const std::string width = std::string(name) + "-width";
    // For "border" the name in width would be "border-width", itself a shorthand, so the four
    // longhand widths are stored one by one instead.
    const bool allSides = name == "border";
    std::vector<std::string> words;
    SplitStyleValue(rest, words, 6);
    // The order of the tests matters, because a width is never recognised as such: it is whatever
    // is neither a colour nor a style name. "1px solid red" for border-top stores border-top-width
    // 1px, border-top-style solid and border-color red, the colour without a side in its name.
    for (const std::string& word : words) {
        if (IsColorWord(word))
            store("border-color", word);
        else if (IsBorderStyleName(word))
            store(style, word);
        else if (allSides)
            for (int p = piBorderTopWidth; p <= piBorderLeftWidth; ++p)
                store(StylePropertyNames[p], word);
        else
            store(width, word);
    }
}

void ExpandFontShorthand(std::string_view value, const TStoreProperty& store)
{
    std::vector<std::string> words;
    SplitStyleValue(value, words, 6);
    // "bold 12px/14px Arial" gives font-weight bold, font-size 12px, line-height 14px and
    // font-family Arial. A list such as "Arial, Helvetica" arrives as one word, since the splitter
    // drops the blank after a comma.
    for (const std::string& word : words) {
        if (word[0] == '/') {
            store("line-height", std::string_view(word).substr(1));
            continue;
        }
        const int keyword = FontKeywordIndex(word);
        if (keyword >= 0 && keyword <= 1)
            store("font-style", word);
        else if (keyword >= 2 && keyword <= 5)
            store("font-weight", word);
        else if (keyword == 6)
            store("font-variant", word); // not in the property table: dropped there
        else if (keyword >= 7)
            store("font-size", word);
        else if (IsDigit(word[0]))
            store("font-size", word);
        else
            store("font-family", word);
    }
}

void ExpandBackgroundShorthand(std::string_view value, std::string_view base, const TStoreProperty& store)
{
    // Colours and images written as functions first, so that the blanks inside them do not split words.
    std::string rest(value);
    std::vector<std::string> parts;
    ExtractFunctionValues(rest, parts, 6);
    for (const std::string& part : parts) {
        if (part.starts_with("rgb("))
            store("background-color", part);
        else if (part.starts_with("url("))
            store("background-image", base.empty() ? part : ResolveStyleUrl(part, base));
    }
    // Colour words and "none" first.
    std::vector<std::string> words;
    SplitStyleValue(rest, words, 6);
    // Marks the words already handed out, so that each pass sees only what the earlier ones left.
    // The position has to come last because its words are not recognised, just taken from the
    // remainder.
    std::vector<bool> used(words.size(), false);
    for (size_t i = 0; i < words.size(); ++i) {
        if (IsColorWord(words[i])) {
            store("background-color", words[i]);
            used[i] = true;
        } else if (words[i] == "none") {
            store("background-image", words[i]);
            used[i] = true;
        }
    }
    // Then the repeat word.
    for (size_t i = 0; i < words.size(); ++i)
        if (!used[i] && words[i].find("repeat") != std::string::npos) {
            store("background-repeat", words[i]);
            used[i] = true;
        }
    // The last two words left are the position.
    std::vector<const std::string*> left;
    // The pointers refer to elements of words, which must not grow or shrink from here on.
    for (size_t i = 0; i < words.size(); ++i)
        if (!used[i])
            left.push_back(&words[i]);
    if (left.empty())
        return;
    std::string position;
    // For "red fixed left top" the remainder is fixed, left and top; the loop starts at its second
    // word and builds "left top " with a trailing blank. A single remaining word is stored alone.
    for (size_t i = left.size() >= 2 ? left.size() - 2 : 0; i < left.size(); ++i)
        position += *left[i] + " ";
    store("background-position", position);
}

void ExpandListStyleShorthand(std::string_view value, std::string_view base, const TStoreProperty& store)
{
    std::vector<std::string> words;
    SplitStyleValue(value, words, 6);
    for (const std::string& word : words) {
        if (word.find("url(") == std::string::npos)
            store("list-style-type", word);
        else
            store("list-style-image", base.empty() ? word : ResolveStyleUrl(word, base));
    }
}

void ExpandShorthand(int index, std::string_view quoted, std::string_view unquoted, std::string_view base,
                     const TStoreProperty& store)
{
    // The -1 that ShorthandIndex gives for an unknown name fits no branch, so nothing is stored.
    // Only the background and list-style expanders take base, as they are the ones that store
    // images.
    if (index >= 0 && index <= 2)
        ExpandBoxShorthand(index, unquoted, store);
    else if (index >= 3 && index <= 7)
        ExpandBorderShorthand(ShorthandNames[index], unquoted, store);
    else if (index == 8)
        ExpandFontShorthand(quoted, store);
    else if (index == 9)
        ExpandBackgroundShorthand(unquoted, base, store);
    else if (index == 10)
        ExpandListStyleShorthand(unquoted, base, store);
}

} // namespace html
