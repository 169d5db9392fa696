/*
 * Turns symbols back into lower-case tag names by walking the tag table, and reference names into
 * UTF-16 text through the compile-time index.
 */
#include "html/parser/symbols.h"

namespace html {

namespace {

std::string Lower(std::string_view upper)
{
    std::string s(upper);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return s;
}

} // namespace

std::string TagNameOfSymbol(THtmlSymbol sy)
{
    for (const TagRow& row : TagNameTable)
        if (row.Start == sy)
            return Lower(row.Name);
    return {};
}

std::string TagNameOfEndSymbol(THtmlSymbol sy)
{
    // Rows past these hold UnknownTagSy as End; walking them too would answer "li" for
    // UnknownTagSy.
    for (int i = 0; i < TagRowsWithEnd; ++i)
        if (TagNameTable[i].End == sy)
            return Lower(TagNameTable[i].Name);
    return {};
}

std::u16string EntityChars(std::string_view name)
{
    const int at = symbols_detail::EntityNameIndex.Find(name);
    if (at < 0)
        return {};
    if (at == 0)
        return u"...";
    // Positions 1 to 34 are extra rows, Latin-1 starts at 35: "cent" at 36 gives 161 + 36 - 35 =
    // 162.
    if (at < symbols_detail::EntityLatin1First)
        return std::u16string(1, ExtraEntityValues[at - symbols_detail::EntityExtraFirst]);
    return std::u16string(1, static_cast<char16_t>(Latin1EntityFirstCode + at - symbols_detail::EntityLatin1First));
}

} // namespace html
