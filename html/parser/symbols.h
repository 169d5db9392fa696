#pragma once
// The HTML reader's one numbering of token kinds, tag start and end symbols and attribute symbols, the name
// tables that map to it, and the lookups back to tag names. The numbers are fixed: the lexer, the tree builder's
// terminator sets and the attribute lists all test them, so each enumerator carries its value explicitly and the
// list below is checked to be dense and in order.
#include "html/parser/name_index.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace html {

// X(name, value). A number with two roles (tag and attribute) has one enumerator.
// clang-format off
#define HTML_SYMBOL_LIST(X)                                                                                          \
    X(HtmlSy, 0) X(TitleSy, 1) X(BodySy, 2) X(HeadSy, 3) X(PSy, 4) X(PEndSy, 5) X(BSy, 6) X(BEndSy, 7) X(ISy, 8)   \
    X(IEndSy, 9) X(HtmlEndSy, 10) X(TitleEndSy, 11) X(BodyEndSy, 12) X(HeadEndSy, 13) X(BRSy, 14)                  \
    X(HeadingSy, 15) X(HeadingEndSy, 16) X(EmSy, 17) X(EmEndSy, 18) X(StrongSy, 19) X(StrongEndSy, 20) X(USy, 21)  \
    X(UEndSy, 22) X(HRSy, 23) X(CiteSy, 24) X(VarSy, 25) X(CiteEndSy, 26) X(VarEndSy, 27) X(BaseSy, 28)            \
    X(TTSy, 29) X(CodeSy, 30) X(KbdSy, 31) X(SampSy, 32) X(TTEndSy, 33) X(CodeEndSy, 34) X(KbdEndSy, 35)           \
    X(SampEndSy, 36) X(OLSy, 37) X(OLEndSy, 38) X(LISy, 39) X(ULSy, 40) X(ULEndSy, 41) X(DirSy, 42)                \
    X(DirEndSy, 43) X(MenuSy, 44) X(MenuEndSy, 45) X(DLSy, 46) X(DLEndSy, 47) X(DDSy, 48) X(DTSy, 49)              \
    X(AddressSy, 50) X(AddressEndSy, 51) X(BlockQuoteSy, 52) X(BlockQuoteEndSy, 53) X(PreSy, 54) X(PreEndSy, 55)   \
    X(ImageSy, 56) X(CenterSy, 57) X(CenterEndSy, 58) X(OtherAttributeSy, 59) X(ASy, 60) X(AEndSy, 61)             \
    X(HrefSy, 62) X(NameSy, 63) X(SrcSy, 64) X(AltSy, 65) X(AlignSy, 66) X(OtherCharSy, 67) X(ReservedSy, 68)      \
    X(UnknownTagSy, 69) X(TextSy, 70) X(EofSy, 71) X(LinkSy, 72) X(BgColorSy, 73) X(BackgroundSy, 74)              \
    X(TableSy, 75) X(TableEndSy, 76) X(TDSy, 77) X(TDEndSy, 78) X(TRSy, 79) X(TREndSy, 80) X(THSy, 81)             \
    X(THEndSy, 82) X(ColSpanSy, 83) X(RowSpanSy, 84) X(BorderSy, 85) X(CellPaddingSy, 86) X(CellSpacingSy, 87)     \
    X(VAlignSy, 88) X(WidthSy, 89) X(CaptionSy, 90) X(CaptionEndSy, 91) X(StartSy, 92) X(ButtonSy, 93)             \
    X(InputSy, 94) X(ValueSy, 95) X(TypeSy, 96) X(CheckBoxSy, 97) X(RadioSy, 98) X(FormSy, 99) X(FormEndSy, 100)   \
    X(MethodSy, 101) X(ActionSy, 102) X(CheckedSy, 103) X(SizeSy, 104) X(MaxLengthSy, 105) X(TextAreaSy, 106)      \
    X(TextAreaEndSy, 107) X(ColsSy, 108) X(RowsSy, 109) X(SelectSy, 110) X(SelectEndSy, 111) X(OptionSy, 112)      \
    X(OptionEndSy, 113) X(SelectedSy, 114) X(MultipleSy, 115) X(FontSy, 116) X(FontEndSy, 117) X(ColorSy, 118)     \
    X(FaceSy, 119) X(BaseFontSy, 120) X(TranspSy, 121) X(SubSy, 122) X(SubEndSy, 123) X(SupSy, 124)                \
    X(SupEndSy, 125) X(ClearSy, 126) X(IsMapSy, 127) X(BigSy, 128) X(BigEndSy, 129) X(SmallSy, 130)                \
    X(SmallEndSy, 131) X(BorderColorSy, 132) X(MapSy, 133) X(MapEndSy, 134) X(AreaSy, 135) X(ShapeSy, 136)         \
    X(CoordsSy, 137) X(NoHrefSy, 138) X(UseMapSy, 139) X(HeightSy, 140) X(PlainSy, 141) X(FrameSetSy, 142)         \
    X(FrameSetEndSy, 143) X(FrameSy, 144) X(TargetSy, 145) X(NoFramesSy, 146) X(NoFramesEndSy, 147)                \
    X(NoResizeSy, 148) X(ScrollingSy, 149) X(PageSy, 150) X(HSpaceSy, 151) X(VSpaceSy, 152) X(ScriptSy, 153)       \
    X(ScriptEndSy, 154) X(LanguageSy, 155) X(DivSy, 156) X(DivEndSy, 157) X(SSy, 158) X(SEndSy, 159)               \
    X(StrikeSy, 160) X(StrikeEndSy, 161) X(FrameBorderSy, 162) X(MarginWidthSy, 163) X(MarginHeightSy, 164)        \
    X(BgSoundSy, 165) X(LoopSy, 166) X(OnClickSy, 167) X(WrapSy, 168) X(NoShadeSy, 169) X(MetaSy, 170)             \
    X(HttpEqSy, 171) X(ContentSy, 172) X(EncTypeSy, 173) X(VLinkSy, 174) X(OLinkSy, 175) X(ActiveSy, 176)          \
    X(PanelSy, 177) X(NoBrSy, 178) X(NoBrEndSy, 179) X(WbrSy, 180) X(ClassSy, 181) X(IdSy, 182) X(StyleSy, 183)    \
    X(StyleEndSy, 184) X(SpanSy, 185) X(SpanEndSy, 186) X(LIAloneSy, 187) X(RelSy, 188) X(RevSy, 189)              \
    X(NoWrapSy, 190) X(BorderColorLightSy, 191) X(BorderColorDarkSy, 192) X(CharSetSy, 193) X(RatioSy, 194)        \
    X(OnFocusSy, 195) X(OnBlurSy, 196) X(OnChangeSy, 197) X(EolSy, 198)
// clang-format on

#define HTML_SYMBOL_ENUMERATOR(name, value) name = value,
enum THtmlSymbol : std::uint8_t { HTML_SYMBOL_LIST(HTML_SYMBOL_ENUMERATOR) };
#undef HTML_SYMBOL_ENUMERATOR

namespace symbols_detail {
#define HTML_SYMBOL_VALUE(name, value) value,
inline constexpr int ListedValues[] = {HTML_SYMBOL_LIST(HTML_SYMBOL_VALUE)};
#undef HTML_SYMBOL_VALUE
// clang-format off
#define HTML_SYMBOL_PAIR(name, value) static_cast<int>(name) == value &&
// clang-format on
inline constexpr bool EnumeratorsMatch = HTML_SYMBOL_LIST(HTML_SYMBOL_PAIR) true;
#undef HTML_SYMBOL_PAIR

constexpr bool DenseAndOrdered()
{
    for (int i = 0; i < static_cast<int>(std::size(ListedValues)); ++i)
        if (ListedValues[i] != i)
            return false;
    return true;
}
} // namespace symbols_detail

inline constexpr int SymbolCount = 199;
static_assert(std::size(symbols_detail::ListedValues) == SymbolCount, "every number from 0 to 198 has a symbol");
static_assert(symbols_detail::DenseAndOrdered(), "symbols are listed once each, in numeric order");
static_assert(symbols_detail::EnumeratorsMatch);
static_assert(sizeof(THtmlSymbol) == 1);

// A set over the symbol numbers 0 to 199, as the tree builder's terminator sets are.
class SymbolSet
{
public:
    constexpr SymbolSet() = default;
    constexpr SymbolSet(std::initializer_list<THtmlSymbol> symbols)
    {
        for (THtmlSymbol sy : symbols)
            Include(sy);
    }
    constexpr void Include(THtmlSymbol sy) { bits_[sy / 64] |= std::uint64_t{1} << (sy % 64); }
    constexpr void Exclude(THtmlSymbol sy) { bits_[sy / 64] &= ~(std::uint64_t{1} << (sy % 64)); }
    constexpr bool Contains(THtmlSymbol sy) const { return (bits_[sy / 64] >> (sy % 64)) & 1; }
    constexpr bool Empty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }
    friend constexpr SymbolSet operator|(SymbolSet a, const SymbolSet& b)
    {
        for (int i = 0; i < 4; ++i)
            a.bits_[i] |= b.bits_[i];
        return a;
    }
    friend constexpr SymbolSet operator-(SymbolSet a, const SymbolSet& b)
    {
        for (int i = 0; i < 4; ++i)
            a.bits_[i] &= ~b.bits_[i];
        return a;
    }
    friend constexpr bool operator==(const SymbolSet&, const SymbolSet&) = default;

private:
    std::uint64_t bits_[4] = {};
};

struct TagRow
{
    std::string_view Name; // upper case, at most 12 characters
    THtmlSymbol Start;
    THtmlSymbol End; // UnknownTagSy for the rows that have no end symbol
};

// Rows 0 to 50 carry an end symbol, rows 51 to 70 only a start symbol.
inline constexpr int TagRowsWithEnd = 51;
inline constexpr std::array<TagRow, 71> TagNameTable = {{
    {"HTML", HtmlSy, HtmlEndSy},
    {"TITLE", TitleSy, TitleEndSy},
    {"BODY", BodySy, BodyEndSy},
    {"HEAD", HeadSy, HeadEndSy},
    {"B", BSy, BEndSy},
    {"I", ISy, IEndSy},
    {"H", HeadingSy, HeadingEndSy},
    {"EM", EmSy, EmEndSy},
    {"STRONG", StrongSy, StrongEndSy},
    {"U", USy, UEndSy},
    {"CITE", CiteSy, CiteEndSy},
    {"VAR", VarSy, VarEndSy},
    {"TT", TTSy, TTEndSy},
    {"CODE", CodeSy, CodeEndSy},
    {"KBD", KbdSy, KbdEndSy},
    {"SAMP", SampSy, SampEndSy},
    {"OL", OLSy, OLEndSy},
    {"UL", ULSy, ULEndSy},
    {"DIR", DirSy, DirEndSy},
    {"MENU", MenuSy, MenuEndSy},
    {"DL", DLSy, DLEndSy},
    {"A", ASy, AEndSy},
    {"ADDRESS", AddressSy, AddressEndSy},
    {"BLOCKQUOTE", BlockQuoteSy, BlockQuoteEndSy},
    {"PRE", PreSy, PreEndSy},
    {"CENTER", CenterSy, CenterEndSy},
    {"TABLE", TableSy, TableEndSy},
    {"TD", TDSy, TDEndSy},
    {"TH", THSy, THEndSy},
    {"CAPTION", CaptionSy, CaptionEndSy},
    {"FORM", FormSy, FormEndSy},
    {"TEXTAREA", TextAreaSy, TextAreaEndSy},
    {"SELECT", SelectSy, SelectEndSy},
    {"OPTION", OptionSy, OptionEndSy},
    {"FONT", FontSy, FontEndSy},
    {"SUB", SubSy, SubEndSy},
    {"SUP", SupSy, SupEndSy},
    {"BIG", BigSy, BigEndSy},
    {"SMALL", SmallSy, SmallEndSy},
    {"P", PSy, PEndSy},
    {"MAP", MapSy, MapEndSy},
    {"FRAMESET", FrameSetSy, FrameSetEndSy},
    {"NOFRAMES", NoFramesSy, NoFramesEndSy},
    {"SCRIPT", ScriptSy, ScriptEndSy},
    {"DIV", DivSy, DivEndSy},
    {"S", SSy, SEndSy},
    {"STRIKE", StrikeSy, StrikeEndSy},
    {"TR", TRSy, TREndSy},
    {"NOBR", NoBrSy, NoBrEndSy},
    {"STYLE", StyleSy, StyleEndSy},
    {"SPAN", SpanSy, SpanEndSy},
    {"LI", LISy, UnknownTagSy},
    {"BR", BRSy, UnknownTagSy},
    {"HR", HRSy, UnknownTagSy},
    {"DD", DDSy, UnknownTagSy},
    {"DT", DTSy, UnknownTagSy},
    {"IMG", ImageSy, UnknownTagSy},
    {"BASE", BaseSy, UnknownTagSy},
    {"BUTTON", ButtonSy, UnknownTagSy},
    {"INPUT", InputSy, UnknownTagSy},
    {"SELECTED", SelectedSy, UnknownTagSy},
    {"BASEFONT", BaseFontSy, UnknownTagSy},
    {"AREA", AreaSy, UnknownTagSy},
    {"FRAME", FrameSy, UnknownTagSy},
    {"PAGE", PageSy, UnknownTagSy},
    {"BGSOUND", BgSoundSy, UnknownTagSy},
    {"WRAP", WrapSy, UnknownTagSy},
    {"META", MetaSy, UnknownTagSy},
    {"PANEL", PanelSy, UnknownTagSy},
    {"WBR", WbrSy, UnknownTagSy},
    {"LINK", LinkSy, UnknownTagSy},
}};

struct AttributeRow
{
    std::string_view Name; // upper case, at most 16 characters
    THtmlSymbol Symbol;
};

// VALUE stands twice (rows 17 and 29); the lookup takes the first equal row, so the second is never reached.
inline constexpr std::array<AttributeRow, 76> AttributeNameTable = {{
    {"HREF", HrefSy},
    {"NAME", NameSy},
    {"SRC", SrcSy},
    {"ALT", AltSy},
    {"ALIGN", AlignSy},
    {"TEXT", TextSy},
    {"BGCOLOR", BgColorSy},
    {"LINK", LinkSy},
    {"BACKGROUND", BackgroundSy},
    {"COLSPAN", ColSpanSy},
    {"ROWSPAN", RowSpanSy},
    {"BORDER", BorderSy},
    {"CELLPADDING", CellPaddingSy},
    {"CELLSPACING", CellSpacingSy},
    {"VALIGN", VAlignSy},
    {"WIDTH", WidthSy},
    {"START", StartSy},
    {"VALUE", ValueSy},
    {"TYPE", TypeSy},
    {"CHECKBOX", CheckBoxSy},
    {"RADIO", RadioSy},
    {"METHOD", MethodSy},
    {"ACTION", ActionSy},
    {"CHECKED", CheckedSy},
    {"SIZE", SizeSy},
    {"MAXLENGTH", MaxLengthSy},
    {"COLS", ColsSy},
    {"ROWS", RowsSy},
    {"MULTIPLE", MultipleSy},
    {"VALUE", ValueSy},
    {"SELECTED", SelectedSy},
    {"FACE", FaceSy},
    {"COLOR", ColorSy},
    {"TRANSP", TranspSy},
    {"CLEAR", ClearSy},
    {"ISMAP", IsMapSy},
    {"BORDERCOLOR", BorderColorSy},
    {"USEMAP", UseMapSy},
    {"SHAPE", ShapeSy},
    {"COORDS", CoordsSy},
    {"NOHREF", NoHrefSy},
    {"HEIGHT", HeightSy},
    {"PLAIN", PlainSy},
    {"TARGET", TargetSy},
    {"NORESIZE", NoResizeSy},
    {"SCROLLING", ScrollingSy},
    {"HSPACE", HSpaceSy},
    {"LANGUAGE", LanguageSy},
    {"FRAMEBORDER", FrameBorderSy},
    {"MARGINWIDTH", MarginWidthSy},
    {"MARGINHEIGHT", MarginHeightSy},
    {"LOOP", LoopSy},
    {"ONCLICK", OnClickSy},
    {"WRAP", WrapSy},
    {"NOSHADE", NoShadeSy},
    {"HTTP-EQUIV", HttpEqSy},
    {"CONTENT", ContentSy},
    {"ENCTYPE", EncTypeSy},
    {"VLINK", VLinkSy},
    {"OLINK", OLinkSy},
    {"ACTIVE", ActiveSy},
    {"VSPACE", VSpaceSy},
    {"CLASS", ClassSy},
    {"ID", IdSy},
    {"STYLE", StyleSy},
    {"REL", RelSy},
    {"REV", RevSy},
    {"NOWRAP", NoWrapSy},
    {"BORDERCOLORLIGHT", BorderColorLightSy},
    {"BORDERCOLORDARK", BorderColorDarkSy},
    {"CHARSET", CharSetSy},
    {"RATIO", RatioSy},
    {"TITLE", TitleSy},
    {"ONFOCUS", OnFocusSy},
    {"ONBLUR", OnBlurSy},
    {"ONCHANGE", OnChangeSy},
}};

// Names of the character codes 161 to 255, in code order.
inline constexpr std::array<std::string_view, 95> Latin1EntityNames = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
inline constexpr int Latin1EntityFirstCode = 161;

// The kept blank: a blank that is neither collapsed nor broken.
inline constexpr char16_t KeptBlank = 5;

// UTF-16 values of the other names. rsquo and ndash give the plain apostrophe and hyphen on purpose, and nbsp
// gives the kept blank.
inline constexpr std::array<std::string_view, 34> ExtraEntityNames = {
    "amp",   "lt",    "gt",    "quot",  "ndash",  "trade",  "nbsp",   "OElig",  "oelig",  "Scaron", "scaron", "Yuml",
    "circ",  "tilde", "ensp",  "emsp",  "thinsp", "zwnj",   "zwj",    "lrm",    "rlm",    "mdash",  "lsquo",  "rsquo",
    "sbquo", "ldquo", "rdquo", "bdquo", "dagger", "Dagger", "permil", "lsaquo", "rsaquo", "euro",
};
inline constexpr std::array<char16_t, 34> ExtraEntityValues = {
    38,   60,   62,   34,   45,   8482, KeptBlank, 338,  339,  352,  353,  376,  710,  732,  8194, 8195, 8201,
    8204, 8205, 8206, 8207, 8212, 8216, 39,        8218, 8220, 8221, 8222, 8224, 8225, 8240, 8249, 8250, 8364,
};

// The value of the first extra row named name; -1 when none.
constexpr int ExtraEntityValue(std::string_view name)
{
    for (int i = 0; i < static_cast<int>(ExtraEntityNames.size()); ++i)
        if (ExtraEntityNames[i] == name)
            return ExtraEntityValues[i];
    return -1;
}
static_assert(ExtraEntityValue("amp") == 38 && ExtraEntityValue("Yuml") == 376 && ExtraEntityValue("circ") == 710);
static_assert(ExtraEntityValue("mdash") == 8212 && ExtraEntityValue("lsquo") == 8216 &&
              ExtraEntityValue("euro") == 8364);
static_assert(ExtraEntityValue("rsquo") == 39 && ExtraEntityValue("ndash") == 45 && ExtraEntityValue("nbsp") == 5);

// The lower-case name of the first tag row whose start symbol is sy; empty when none.
std::string TagNameOfSymbol(THtmlSymbol sy);
// The lower-case name of the first of rows 0 to 50 whose end symbol is sy; empty when none.
std::string TagNameOfEndSymbol(THtmlSymbol sy);

// The end symbol of the first of rows 0 to 50 whose start symbol is sy; 0 when none.
constexpr THtmlSymbol EndSymbolOf(THtmlSymbol sy)
{
    for (int i = 0; i < TagRowsWithEnd; ++i)
        if (TagNameTable[i].Start == sy)
            return TagNameTable[i].End;
    return HtmlSy;
}

namespace symbols_detail {
template <class Row, std::size_t N> constexpr std::array<std::string_view, N> NamesOf(const std::array<Row, N>& rows)
{
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = rows[i].Name;
    return names;
}

// Reference names in the order they are tried: "hellip", the extra rows, the Latin-1 names.
inline constexpr int EntityExtraFirst = 1;
inline constexpr int EntityLatin1First = EntityExtraFirst + static_cast<int>(ExtraEntityNames.size());
constexpr std::array<std::string_view, EntityLatin1First + Latin1EntityNames.size()> EntityNamesInTurn()
{
    std::array<std::string_view, EntityLatin1First + Latin1EntityNames.size()> names{};
    names[0] = "hellip";
    for (std::size_t i = 0; i < ExtraEntityNames.size(); ++i)
        names[EntityExtraFirst + i] = ExtraEntityNames[i];
    for (std::size_t i = 0; i < Latin1EntityNames.size(); ++i)
        names[EntityLatin1First + i] = Latin1EntityNames[i];
    return names;
}

inline constexpr NameIndex<128> TagNameIndex{NamesOf(TagNameTable)};
inline constexpr NameIndex<128> AttributeNameIndex{NamesOf(AttributeNameTable)};
inline constexpr NameIndex<256> EntityNameIndex{EntityNamesInTurn()};
} // namespace symbols_detail

// The symbol of a tag name already in upper case: the start symbol for a start tag; for an end tag the end symbol
// of rows 0 to 50, UnknownTagSy for the others. A name in no row gives UnknownTagSy.
constexpr THtmlSymbol TagSymbolOfName(std::string_view upperName, bool endTag)
{
    const int row = symbols_detail::TagNameIndex.Find(upperName);
    if (row < 0)
        return UnknownTagSy;
    return endTag ? TagNameTable[row].End : TagNameTable[row].Start;
}

// The symbol of an attribute name already in upper case; OtherAttributeSy when it is in no row.
constexpr THtmlSymbol AttributeSymbolOfName(std::string_view upperName)
{
    const int row = symbols_detail::AttributeNameIndex.Find(upperName);
    return row < 0 ? OtherAttributeSy : AttributeNameTable[row].Symbol;
}

// The characters a character reference name stands for (names compared exactly): "hellip" gives "...", then the
// first equal extra row, then the Latin-1 names. Empty when the name matches none, and the reference stays text.
std::u16string EntityChars(std::string_view name);

namespace symbols_detail {
constexpr bool TagTableWellFormed()
{
    for (int i = 0; i < static_cast<int>(TagNameTable.size()); ++i) {
        const TagRow& row = TagNameTable[i];
        if (row.Name.empty() || row.Name.size() > 12)
            return false;
        for (char c : row.Name)
            if (c < 'A' || c > 'Z')
                return false;
        if ((i < TagRowsWithEnd) != (row.End != UnknownTagSy))
            return false;
    }
    return true;
}
constexpr bool AttributeTableWellFormed()
{
    for (const AttributeRow& row : AttributeNameTable) {
        if (row.Name.empty() || row.Name.size() > 16)
            return false;
        for (char c : row.Name)
            if ((c < 'A' || c > 'Z') && c != '-')
                return false;
    }
    return true;
}
constexpr bool EntityNamesShort()
{
    for (std::string_view name : Latin1EntityNames)
        if (name.empty() || name.size() > 6)
            return false;
    for (std::string_view name : ExtraEntityNames)
        if (name.empty() || name.size() > 6)
            return false;
    return true;
}
} // namespace symbols_detail

static_assert(symbols_detail::TagTableWellFormed());
static_assert(symbols_detail::AttributeTableWellFormed());
static_assert(symbols_detail::EntityNamesShort());
static_assert(Latin1EntityNames.front() == "iexcl" && Latin1EntityNames.back() == "yuml");
static_assert(Latin1EntityFirstCode + static_cast<int>(Latin1EntityNames.size()) == 256);

// Values that other units test by number.
static_assert(OtherAttributeSy == 59 && OtherCharSy == 67 && ReservedSy == 68 && UnknownTagSy == 69);
static_assert(TextSy == 70 && EofSy == 71 && LIAloneSy == 187 && EolSy == 198);
static_assert(HrefSy == 62 && BorderSy == 85 && ClearSy == 126 && ShapeSy == 136 && CoordsSy == 137);
static_assert(NoHrefSy == 138 && TargetSy == 145 && ClassSy == 181 && IdSy == 182 && StyleSy == 183);
static_assert(AttributeSymbolOfName("TEXT") == TextSy && AttributeSymbolOfName("TITLE") == TitleSy);
static_assert(AttributeSymbolOfName("HTTP-EQUIV") == HttpEqSy && AttributeSymbolOfName("NOPE") == OtherAttributeSy);
static_assert(TagSymbolOfName("STYLE", false) == StyleSy && AttributeSymbolOfName("STYLE") == StyleSy);
static_assert(TagSymbolOfName("BR", true) == UnknownTagSy && TagSymbolOfName("P", true) == PEndSy);
static_assert(EndSymbolOf(OLSy) == OLEndSy && EndSymbolOf(DLSy) == DLEndSy && EndSymbolOf(BlockQuoteSy) == 53);
static_assert(EndSymbolOf(LISy) == 0);

} // namespace html
