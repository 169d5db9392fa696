/*
 * Checks the conversions between symbol numbers and the names of tags, attributes and entities, as
 * well as the SymbolSet and NameIndex types. Some tests pin literal numbers and characters, others
 * walk the name tables themselves. The indexed lookups are also compared with plain row-by-row
 * searches, the Linear functions, over the many names that ProbeNames builds from the same tables.
 * Since those searches would follow a wrong table row, the written-out values are what catches an
 * error in the tables.
 */
#include "html/parser/symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace html;

// A symbol without a tag name of the asked kind gives an empty string, as text (70) does, or 0
// when asked as an end symbol. Symbol 15 gives just "h", because it serves all heading levels.
TEST(HtmlSymbols, SymbolsNameTheirTags)
{
    struct Case
    {
        int symbol;
        bool end;
        std::string want;
    };
    const std::vector<Case> cases = {
        {15, false, "h"},    {187, false, ""},     {70, false, ""},  {114, false, "selected"},
        {72, false, "link"}, {56, false, "img"},   {5, true, "p"},   {39, true, ""},
        {69, true, ""},      {184, true, "style"}, {33, true, "tt"}, {0, true, ""},
    };
    for (const Case& c : cases) {
        const auto sy = static_cast<THtmlSymbol>(c.symbol);
        EXPECT_EQ(c.end ? TagNameOfEndSymbol(sy) : TagNameOfSymbol(sy), c.want) << c.symbol << (c.end ? " end" : "");
    }
}

// Tags and attributes have separate lookups but may share a number: LINK is 72 in both. An unknown
// tag gives 69 and an unknown attribute 59. 69 is also the answer for the end tag of a name that
// has only a start symbol, such as BR.
TEST(HtmlSymbols, NamesGiveTheFixedNumbers)
{
    enum Lookup { StartTag, EndTag, Attribute, EndOf };
    struct Case
    {
        Lookup lookup;
        const char* name; // for EndOf: the start symbol in decimal
        int want;
    };
    const std::vector<Case> cases = {
        {EndOf, "37", 38},
        {EndOf, "46", 47},
        {EndOf, "50", 51},
        {EndOf, "52", 53},
        {EndOf, "14", 0}, // no end symbol
        {StartTag, "BR", 14},
        {EndTag, "BR", 69},
        {EndTag, "IMG", 69},
        {StartTag, "IMG", 56},
        {EndTag, "TT", 33},
        {StartTag, "br", 69}, // the reader upper-cases before the lookup
        {StartTag, "BLINK", 69},
        {StartTag, "TABL", 69},
        {EndTag, "LINK", 69},
        {StartTag, "LINK", 72},
        {Attribute, "LINK", 72},
        {Attribute, "TEXT", 70},
        {Attribute, "VALUE", 95},
        {Attribute, "TITLE", 1},
        {Attribute, "HTTP-EQUIV", 171},
        {Attribute, "ONCHANGE", 197},
        {Attribute, "BORDERCOLORDARK", 192},
        {Attribute, "DATA-X", 59},
        {Attribute, "", 59},
    };
    for (const Case& c : cases) {
        // No expected value is -1, so a lookup kind that the switch does not handle fails.
        int got = -1;
        switch (c.lookup) {
        case StartTag:
            got = TagSymbolOfName(c.name, false);
            break;
        case EndTag:
            got = TagSymbolOfName(c.name, true);
            break;
        case Attribute:
            got = AttributeSymbolOfName(c.name);
            break;
        case EndOf:
            // The name field holds digits here, and stoi throws on anything else.
            got = EndSymbolOf(static_cast<THtmlSymbol>(std::stoi(c.name)));
            break;
        }
        EXPECT_EQ(got, c.want) << c.lookup << " " << c.name;
    }
}

// Rows below TagRowsWithEnd have an end symbol and those from there on do not, so the order of the
// table matters: a row put on the wrong side fails here.
TEST(HtmlSymbols, EveryTagRowRoundTripsThroughItsName)
{
    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(TagNameTable.size()); ++i) {
        const TagRow& row = TagNameTable[i];
        // insert reports false for a name already present, which catches a doubled row.
        EXPECT_TRUE(names.insert(std::string(row.Name)).second) << row.Name;
        EXPECT_EQ(TagSymbolOfName(row.Name, false), row.Start) << row.Name;
        EXPECT_EQ(TagSymbolOfName(row.Name, true), i < TagRowsWithEnd ? row.End : UnknownTagSy) << row.Name;
        std::string lower(row.Name);
        // Shifts each character without a test, so table names may hold only the letters A to Z; a
        // digit would turn into some other character.
        for (char& ch : lower)
            ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_EQ(TagNameOfSymbol(row.Start), lower);
        if (i < TagRowsWithEnd) {
            EXPECT_EQ(TagNameOfEndSymbol(row.End), lower);
        }
    }
    // Pins the number of rows; adding or removing a tag means changing it here too.
    EXPECT_EQ(names.size(), 71u);
}

// Case decides between entities: Yuml is U+0178 and yuml U+00FF. An unknown name, a shortened one
// or a wrong case gives an empty string. The result is a string, not one character, because hellip
// stands for three dots.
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
    // Being constexpr, the set can be tested by static_assert during compilation; the loop then
    // tests each number at run time. The members lie far apart, so a set that lost its higher
    // numbers would show.
    constexpr SymbolSet set{HtmlSy, OLEndSy, UnknownTagSy, LIAloneSy, EolSy};
    static_assert(set.Contains(EolSy) && !set.Contains(OnChangeSy));
    for (int i = 0; i < SymbolCount; ++i) {
        const auto sy = static_cast<THtmlSymbol>(i);
        const bool in = i == 0 || i == 38 || i == 69 || i == 187 || i == 198;
        EXPECT_EQ(set.Contains(sy), in) << i;
    }
    // The union is a new set, so excluding HtmlSy below leaves the first one alone.
    SymbolSet more = set | SymbolSet{TextSy};
    EXPECT_TRUE(more.Contains(TextSy));
    more.Exclude(HtmlSy);
    EXPECT_FALSE(more.Contains(HtmlSy));
    // Four of the first five members and TextSy are left, and taking them away must leave nothing.
    EXPECT_TRUE((more - SymbolSet{TextSy, OLEndSy, UnknownTagSy, LIAloneSy, EolSy}).Empty());
    EXPECT_TRUE(SymbolSet{}.Empty());
}

namespace {

// Row-by-row lookups, the way the tables read: the first equal row wins.
int LinearTagSymbol(std::string_view name, bool endTag)
{
    // For an end tag this returns the row's End even past TagRowsWithEnd. It agrees with
    // TagSymbolOfName only if those rows hold UnknownTagSy there.
    for (int i = 0; i < static_cast<int>(TagNameTable.size()); ++i)
        if (TagNameTable[i].Name == name)
            return endTag ? TagNameTable[i].End : TagNameTable[i].Start;
    return UnknownTagSy;
}

int LinearAttributeSymbol(std::string_view name)
{
    for (const AttributeRow& row : AttributeNameTable)
        if (row.Name == name)
            return row.Symbol;
    return OtherAttributeSy;
}

std::u16string LinearEntityChars(std::string_view name)
{
    // Handled apart because each table row stands for a single character.
    if (name == "hellip")
        return u"...";
    // Searched before the Latin-1 names, so a name found in both lists takes its value from here.
    for (int i = 0; i < static_cast<int>(ExtraEntityNames.size()); ++i)
        if (ExtraEntityNames[i] == name)
            return std::u16string(1, ExtraEntityValues[i]);
    // The code follows from the row's place, so moving a row changes the value of its name.
    for (int i = 0; i < static_cast<int>(Latin1EntityNames.size()); ++i)
        if (Latin1EntityNames[i] == name)
            return std::u16string(1, static_cast<char16_t>(Latin1EntityFirstCode + i));
    return {};
}

// Every name of every table, and near misses of each: other case, one character short, one too many.
std::vector<std::string> ProbeNames()
{
    std::vector<std::string> names = {"", "hellip", "HELLIP", "A-", "-"};
    // Adds five names for each table name: TD gives "TD", "td", "T", "TDX" and "TD1". A changed
    // name may be a real one too, as BR shortened gives B, so the expected answer has to come from
    // the linear search.
    auto add = [&names](std::string_view name) {
        std::string s(name);
        names.push_back(s);
        std::string flipped = s;
        for (char& ch : flipped)
            ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        names.push_back(flipped);
        names.push_back(s.substr(0, s.size() - 1));
        names.push_back(s + "X");
        names.push_back(s + "1");
    };
    for (const TagRow& row : TagNameTable)
        add(row.Name);
    for (const AttributeRow& row : AttributeNameTable)
        add(row.Name);
    for (std::string_view name : ExtraEntityNames)
        add(name);
    for (std::string_view name : Latin1EntityNames)
        add(name);
    return names;
}

} // namespace

TEST(HtmlSymbols, IndexedLookupsAnswerAsTheRowByRowSearch)
{
    const std::vector<std::string> names = ProbeNames();
    // Guards against a test that passes on nearly nothing: with five fixed names and five per row,
    // the tables need at least 200 names together.
    ASSERT_GT(names.size(), 1000u);
    // Each name goes to all the lookups, so tag names are also tried as attributes and entities,
    // where many of them must miss.
    for (const std::string& name : names) {
        EXPECT_EQ(TagSymbolOfName(name, false), LinearTagSymbol(name, false)) << name;
        EXPECT_EQ(TagSymbolOfName(name, true), LinearTagSymbol(name, true)) << name;
        EXPECT_EQ(AttributeSymbolOfName(name), LinearAttributeSymbol(name)) << name;
        EXPECT_EQ(EntityChars(name), LinearEntityChars(name)) << name;
    }
}

TEST(HtmlSymbols, NameIndexGivesTheFirstOfEqualNamesEvenWhenCrowded)
{
    // Seven names in eight slots, so that probes run long and wrap around; "b" and "" stand twice.
    static constexpr std::array<std::string_view, 7> list = {"b", "a", "", "b", "ab", "", "ba"};
    static constexpr NameIndex<8> index{list};
    const std::vector<std::string> probes = {"a", "b", "", "ab", "ba", "c", "B", "aa", "abc"};
    for (const std::string& name : probes) {
        // The loop stops at the first hit, so "b" must give 0 and not 3, and "" must give 2 and
        // not 5. Names not in the list leave -1, which Find has to return for them as well.
        int want = -1;
        for (int i = 0; i < static_cast<int>(list.size()) && want < 0; ++i)
            if (list[i] == name)
                want = i;
        EXPECT_EQ(index.Find(name), want) << '"' << name << '"';
    }
    EXPECT_EQ(EntityChars("Yuml"), u"\u0178");
    EXPECT_EQ(EntityChars("yuml"), u"\u00FF");
}

TEST(HtmlSymbols, EveryLatin1EntityNameGivesItsOwnCodePoint)
{
    // The names of 161 to 255 in code order, written out apart from the table so that two swapped rows show.
    const std::string names = "iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn "
                              "sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest "
                              "Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave "
                              "Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute "
                              "Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring aelig ccedil egrave "
                              "eacute ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml "
                              "divide oslash ugrave uacute ucirc uuml yacute thorn yuml";
    char16_t code = 161;
    std::size_t from = 0;
    while (from < names.size()) {
        std::size_t to = names.find(' ', from);
        // The last name has no blank after it. Its end becomes the length of the string, and from
        // then passes that length and ends the loop.
        if (to == std::string::npos)
            to = names.size();
        const std::string name = names.substr(from, to - from);
        EXPECT_EQ(EntityChars(name), std::u16string(1, code)) << name;
        ++code;
        from = to + 1;
    }
    // Starting from 161, 95 names bring the code to 256, so a name left out of the list or written
    // twice shows here.
    EXPECT_EQ(code, 256);
}
