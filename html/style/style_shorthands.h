#pragma once
// Declaration values of style sheets: unquoting, url() against a sheet's base, splitting into words, and the
// shorthand properties expanded into the longhand properties of the property table.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace html {

// Receives one longhand declaration (name and value); names the property table lacks are dropped there.
using TStoreProperty = std::function<void(std::string_view name, std::string_view value)>;

extern const std::array<std::string_view, 11> ShorthandNames;
extern const std::array<std::string_view, 16> FontKeywords;
extern const std::array<std::string_view, 9> BorderStyleNames;

// Exact comparisons; -1 when the name is not in the table.
int ShorthandIndex(std::string_view name);
int FontKeywordIndex(std::string_view word);
bool IsBorderStyleName(std::string_view word);

// v without one pair of matching quotes around it.
std::string UnquoteValue(std::string_view v);

// "url(" + the value's url resolved against base + ")": a URL base joins relative URLs; a folder base goes in
// front of a local path that names no drive and no network share.
std::string ResolveStyleUrl(std::string_view value, std::string_view base);

// At most maxIndex + 1 words of value: blanks collapsed, none after a comma, quoted text kept in one word, and a
// "/" after a word's first character starting a word of its own.
void SplitStyleValue(std::string_view value, std::vector<std::string>& words, int maxIndex);

// Moves up to maxIndex + 1 url() and rgb() parts out of value into parts, url() first.
void ExtractFunctionValues(std::string& value, std::vector<std::string>& parts, int maxIndex);

// kind 0 margin, 1 padding, 2 border-width: the one to four values of top, right, bottom and left.
void ExpandBoxShorthand(int kind, std::string_view value, const TStoreProperty& store);
// name is "border" or one of its four sides.
void ExpandBorderShorthand(std::string_view name, std::string_view value, const TStoreProperty& store);
// value keeps its quotes, so that a quoted family name stays one word.
void ExpandFontShorthand(std::string_view value, const TStoreProperty& store);
void ExpandBackgroundShorthand(std::string_view value, std::string_view base, const TStoreProperty& store);
void ExpandListStyleShorthand(std::string_view value, std::string_view base, const TStoreProperty& store);

// The expander of shorthand index (from ShorthandIndex): the font shorthand gets the value with its quotes
// (quoted), the others the unquoted value.
void ExpandShorthand(int index, std::string_view quoted, std::string_view unquoted, std::string_view base,
                     const TStoreProperty& store);

} // namespace html
