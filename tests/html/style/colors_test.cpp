#include "html/style/colors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace html;

namespace {

constexpr TColor Untouched = 0x7EADBEEF;

struct Case
{
    std::string text;
    bool needHash;
    bool ok;
    TColor want; // Untouched when the parse fails
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        TColor color = Untouched;
        EXPECT_EQ(ParseColor(c.text, c.needHash, color), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(color, c.want) << '"' << c.text << '"' << std::hex << " got " << color;
    }
}

} // namespace

// Cases run in order, and each differs from the one before, so the one-entry cache never answers here.
TEST(ParseColor, NamesRgbAndHexadecimal)
{
    RunCases({
        {"Red", false, true, 0x000000FF},
        {"  red \t", false, true, 0x000000FF},
        {"#ff0000", false, true, 0x020000FF},
        {"#f00", false, true, 0x020000FF},
        {"ff0000", false, true, 0x020000FF},
        {"f00", true, false, Untouched},
        {"red", true, true, 0x000000FF},
        {"rgb(100%, 0%, 50%)", false, true, 0x028000FF},
        {"rgb(300, -5, 12)", false, true, 0x020C00FF},
        {"RGB( 1 ,2,3 )", true, true, 0x02030201},
        {"rgb(10 20 30)", false, true, 0x02000000},     // no commas: the whole text is the blue part
        {"rgb(255,7)", false, true, 0x02070000 | 0xFF}, // one comma: green is empty, blue takes the rest
        {"rgb(x, 50 %, y)", false, true, 0x02008000},   // unreadable parts give 0
        {"rgb(12.5%, 0, 0)", false, true, 0x02000020},  // 31.875 rounds to 32
        {"rgb(30%, 0, 0)", false, true, 0x0200004C},    // 76.5 goes to the even 76
        {"rgb(" + std::string(260, ' ') + "1,2,3)", false, false, Untouched}, // ")" lies past the 255 kept
        {"rgb 1,2,3", false, false, Untouched},
        {"rgb)(", false, true, 0x02000000},
        {"transparent", false, true, clNone},
        {"", false, false, Untouched},
        {"   ", true, false, Untouched},
        {"#12345678", false, true, 0x02785634},
        {"#123456789", false, false, Untouched}, // more than 32 bits
        {"a#b#00ff00", true, true, 0x0200FF00},  // up to the last "#" goes
        {"#", false, false, Untouched},
        {"#ggg", false, false, Untouched},
        {"#a", false, true, 0x02AA0000}, // "aa" is only the low byte, blue,
        {"crimson", false, true, 0x003614DC},
        {"cyan", true, true, 0x00FFFF00},
        {"rebeccapurple", false, false, Untouched}, // not in the table
        {"bad", false, true, 0x02DDAABB},           // hexadecimal after all
        {"bad", true, true, 0x02DDAABB},            // the same text again: from the cache
        {"dad", true, false, Untouched},
    });
}

TEST(ParseColor, CacheAnswersTheLastTextWhateverNeedHashSays)
{
    RunCases({
        {"ff0000", false, true, 0x020000FF},
        {"ff0000", true, true, 0x020000FF},
        {" FF0000 ", true, true, 0x020000FF}, // cached under its trimmed, lower-cased form
        {"00ff00", true, false, Untouched},   // a failure does not touch the cache ...
        {"ff0000", true, true, 0x020000FF},   // ... so the last success still answers
        {"blue", true, true, 0x00FF0000},
        {"ff0000", true, false, Untouched}, // replaced by the last success
        {"#f00", true, true, 0x020000FF},
        {"f00", true, false, Untouched}, // the key keeps its "#"
    });
}

TEST(ParseColor, NameTableHasUniqueLowerCaseNames)
{
    std::set<std::string_view> names;
    for (const ColorRow& row : ColorNameTable) {
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_LE(row.Name.size(), 20u);
        for (char c : row.Name)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << row.Name;
        TColor color = Untouched;
        ASSERT_TRUE(ParseColor(std::string(row.Name), true, color)) << row.Name;
        EXPECT_EQ(color, row.Value) << row.Name;
    }
    EXPECT_EQ(ColorNameTable[0].Name, "transparent");
    EXPECT_EQ(ColorNameTable[140].Name, "yellowgreen");
    EXPECT_EQ(ColorNameTable[140].Value, 0x0032CD9Au);
}
