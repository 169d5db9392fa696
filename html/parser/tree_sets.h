#pragma once
// The symbol sets by which the block routines of the tree builder decide what their content is.
#include "html/parser/symbols.h"

namespace html::tree_sets {

constexpr SymbolSet Range(THtmlSymbol from, THtmlSymbol to)
{
    SymbolSet set;
    for (int sy = from; sy <= to; ++sy)
        set.Include(static_cast<THtmlSymbol>(sy));
    return set;
}

// Text, phrase and font tags, BR, headings, HR, PRE, IMG, A, TABLE, form controls, MAP, PAGE, SCRIPT, PANEL,
// NOBR, WBR and SPAN: what a block content loop or a list hands to the inline dispatcher.
inline constexpr SymbolSet InlineContent =
    Range(BSy, IEndSy) | Range(BRSy, VarEndSy) | Range(TTSy, SampEndSy) | Range(ASy, NameSy) | Range(SubSy, SupEndSy) |
    Range(BigSy, SmallEndSy) | Range(StrikeSy, StrikeEndSy) | Range(PanelSy, WbrSy) | Range(SSy, SEndSy) |
    SymbolSet{PreSy,  ImageSy,   TextSy,     TableSy, InputSy, TextAreaSy, TextAreaEndSy, SelectSy,
              FontSy, FontEndSy, BaseFontSy, MapSy,   PageSy,  ScriptSy,   SpanSy,        SpanEndSy};

// What a paragraph or a list item keeps inside: no HR, PRE or TABLE; a list item keeps headings too.
inline constexpr SymbolSet ItemInlineBase =
    Range(BSy, IEndSy) | SymbolSet{BRSy} | Range(EmSy, UEndSy) | Range(CiteSy, VarEndSy) | Range(TTSy, SampEndSy) |
    Range(SubSy, SupEndSy) | Range(BigSy, SmallEndSy) | Range(SSy, StrikeEndSy) | Range(PanelSy, WbrSy) |
    SymbolSet{ImageSy,   ASy,        AEndSy, TextSy, InputSy,  TextAreaSy,  TextAreaEndSy, SelectSy, FontSy,
              FontEndSy, BaseFontSy, MapSy,  PageSy, ScriptSy, ScriptEndSy, SpanSy,        SpanEndSy};
inline constexpr SymbolSet ParagraphContent = ItemInlineBase | SymbolSet{UnknownTagSy};
inline constexpr SymbolSet ListItemInline = ItemInlineBase | SymbolSet{HeadingSy};

inline constexpr SymbolSet ListStarts = {OLSy, ULSy, DirSy, MenuSy, DLSy};
inline constexpr SymbolSet ListEnds = {OLEndSy, ULEndSy, DirEndSy, MenuEndSy, DLEndSy, AddressEndSy, BlockQuoteEndSy};

} // namespace html::tree_sets
