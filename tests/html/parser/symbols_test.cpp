#include "html/parser/symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace html;

TEST(HtmlSymbols, NameLookupsGiveTheFixedNumbers)
{
    struct Case
    {
        const char* what;
        int got;
        int want;
    };
    const std::vector<Case> cases = {
        {"TagNameOfSymbol(15) is h", TagNameOfSymbol(THtmlSymbol(15)) == "h", 1},
        {"TagNameOfSymbol(187) empty", TagNameOfSymbol(THtmlSymbol(187)).empty(), 1},
        {"TagNameOfSymbol(70) empty", TagNameOfSymbol(THtmlSymbol(70)).empty(), 1},
        {"TagNameOfSymbol(114) is selected", TagNameOfSymbol(THtmlSymbol(114)) == "selected", 1},
        {"TagNameOfSymbol(72) is link", TagNameOfSymbol(THtmlSymbol(72)) == "link", 1},
        {"TagNameOfEndSymbol(5) is p", TagNameOfEndSymbol(THtmlSymbol(5)) == "p", 1},
        {"TagNameOfEndSymbol(39) empty", TagNameOfEndSymbol(THtmlSymbol(39)).empty(), 1},
        {"TagNameOfEndSymbol(69) empty", TagNameOfEndSymbol(THtmlSymbol(69)).empty(), 1},
        {"TagNameOfEndSymbol(184) is style", TagNameOfEndSymbol(THtmlSymbol(184)) == "style", 1},
        {"EndSymbolOf(37)", EndSymbolOf(THtmlSymbol(37)), 38},
        {"EndSymbolOf(46)", EndSymbolOf(THtmlSymbol(46)), 47},
        {"EndSymbolOf(50)", EndSymbolOf(THtmlSymbol(50)), 51},
        {"EndSymbolOf(14) none", EndSymbolOf(THtmlSymbol(14)), 0},
        {"BR start", TagSymbolOfName("BR", false), 14},
        {"BR end", TagSymbolOfName("BR", true), 69},
        {"IMG end", TagSymbolOfName("IMG", true), 69},
        {"IMG start", TagSymbolOfName("IMG", false), 56},
        {"TT end", TagSymbolOfName("TT", true), 33},
        {"lower-case name is not upper-cased here", TagSymbolOfName("br", false), 69},
        {"unknown tag", TagSymbolOfName("BLINK", false), 69},
        {"prefix of a tag name", TagSymbolOfName("TABL", false), 69},
        {"attribute VALUE", AttributeSymbolOfName("VALUE"), 95},
        {"attribute TITLE", AttributeSymbolOfName("TITLE"), 1},
        {"attribute ONCHANGE", AttributeSymbolOfName("ONCHANGE"), 197},
        {"attribute BORDERCOLORDARK", AttributeSymbolOfName("BORDERCOLORDARK"), 192},
        {"unknown attribute", AttributeSymbolOfName("DATA-X"), 59},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(HtmlSymbols, EveryTagRowRoundTripsThroughItsName)
{
    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(TagNameTable.size()); ++i) {
        const TagRow& row = TagNameTable[i];
        EXPECT_TRUE(names.insert(std::string(row.Name)).second) << row.Name;
        EXPECT_EQ(TagSymbolOfName(row.Name, false), row.Start) << row.Name;
        EXPECT_EQ(TagSymbolOfName(row.Name, true), i < TagRowsWithEnd ? row.End : UnknownTagSy) << row.Name;
        std::string lower(row.Name);
        for (char& ch : lower)
            ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_EQ(TagNameOfSymbol(row.Start), lower);
        if (i < TagRowsWithEnd) {
            EXPECT_EQ(TagNameOfEndSymbol(row.End), lower);
        }
    }
    EXPECT_EQ(names.size(), 71u);
}

TEST(HtmlSymbols, EntityNamesAreExactAndTheFirstRowWins)
{
    struct Case
    {
        const char* name;
        std::u16string want;
    };
    const std::vector<Case> cases = {
        {"rsquo", u"'"},     {"ndash", u"-"},     {"nbsp", std::u16string(1, KeptBlank)},
        {"Auml", u"\u00C4"}, {"auml", u"\u00E4"}, {"iexcl", u"\u00A1"},
        {"yuml", u"\u00FF"}, {"Yuml", u"\u0178"}, {"euro", u"\u20AC"},
        {"amp", u"&"},       {"hellip", u"..."},  {"AMP", u""},
        {"Hellip", u""},     {"nbs", u""},        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityChars(c.name), c.want) << c.name;
}

TEST(HtmlSymbols, SymbolSetsHoldEveryNumber)
{
    constexpr SymbolSet set{HtmlSy, OLEndSy, UnknownTagSy, LIAloneSy, EolSy};
    static_assert(set.Contains(EolSy) && !set.Contains(OnChangeSy));
    for (int i = 0; i < SymbolCount; ++i) {
        const auto sy = static_cast<THtmlSymbol>(i);
        const bool in = i == 0 || i == 38 || i == 69 || i == 187 || i == 198;
        EXPECT_EQ(set.Contains(sy), in) << i;
    }
    SymbolSet more = set | SymbolSet{TextSy};
    EXPECT_TRUE(more.Contains(TextSy));
    more.Exclude(HtmlSy);
    EXPECT_FALSE(more.Contains(HtmlSy));
    EXPECT_TRUE((more - SymbolSet{TextSy, OLEndSy, UnknownTagSy, LIAloneSy, EolSy}).Empty());
    EXPECT_TRUE(SymbolSet{}.Empty());
}
