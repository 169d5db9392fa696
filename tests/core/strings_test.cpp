/*
 * Pins down the edge behaviour of the string and number helpers: positions that count from one,
 * clipping, trimming, integer parsing, comparison and rounding. The tests are mostly tables of
 * inputs and expected results, run through one loop that prints the inputs when a row fails.
 * Failure shows up in different ways that callers must tell apart: a position of 0, a default
 * value, an EConvertError, or -1 from MulDiv.
 */
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat;

TEST(Strings, CopyCountsFromOneAndClipsOutOfRange)
{
    struct Case
    {
        const char* s;
        int index, count;
        const char* want;
    };
    // An index below 1 is raised to 1 without shortening the count, so -5 with count 2 still gives
    // "ab". A count past the end is cut, and a zero or negative one gives "".
    const std::vector<Case> cases = {
        {"abcdef", 1, 3, "abc"}, {"abcdef", 4, 10, "def"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 2, "ab"},
        {"abcdef", 6, 1, "f"},   {"abcdef", 7, 1, ""},     {"abcdef", 2, 0, ""},  {"abcdef", 2, -1, ""},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy(c.s, c.index, c.count), c.want) << c.s << " " << c.index << " " << c.count;
}

TEST(Strings, PosDeleteInsert)
{
    EXPECT_EQ(Pos("cd", "abcdcd"), 3);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // The result counts from the start of the string, not from the offset: searching from 4 finds
    // the second "cd" at 5. An offset of 0 or past the end finds nothing.
    EXPECT_EQ(PosEx("cd", "abcdcd", 4), 5);
    EXPECT_EQ(PosEx("cd", "abcdcd", 7), 0);
    EXPECT_EQ(PosEx("cd", "abcdcd", 0), 0);

    struct DelCase
    {
        int index, count;
        const char* want;
    };
    // Unlike Copy, Delete does not pull index 0 up to 1: it leaves the string alone. A count that
    // is too large is cut, so {5, 9} removes just "ef".
    for (const auto& c : std::vector<DelCase>{{1, 2, "cdef"}, {5, 9, "abcd"}, {0, 2, "abcdef"}, {7, 1, "abcdef"},
                                              {3, 0, "abcdef"}}) {
        std::string s = "abcdef";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.want) << c.index << " " << c.count;
    }
    struct InsCase
    {
        int index;
        const char* want;
    };
    // Insert clamps at both ends: 0 goes to the front and 99 to the end, so the text is put in
    // whatever the index.
    for (const auto& c : std::vector<InsCase>{{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {0, "XYabc"}}) {
        std::string s = "abc";
        Insert("XY", s, c.index);
        EXPECT_EQ(s, c.want) << c.index;
    }
}

TEST(Strings, TrimCutsControlCharactersAndBlanks)
{
    // The control character \x01 is cut like a blank, while the blank between "a" and "b" stays
    // because trimming stops at the first text character.
    EXPECT_EQ(Trim(" \t\r\na b\x01 "), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // bytes above 127 are text
    EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, IntegerConversions)
{
    struct Case
    {
        const char* s;
        bool ok;
        int value;
    };
    // Hex input may fill all 32 bits and is taken as a signed pattern, so $FFFFFFFF is -1, while
    // the decimal 2147483648 is refused as too large. Blanks around a number are accepted, blanks
    // inside it are not.
    const std::vector<Case> cases = {
        {"123", true, 123},       {" -45 ", true, -45},         {"+7", true, 7},
        {"$FF", true, 255},       {"0x10", true, 16},           {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0}, {"12a", false, 0},            {"", false, 0},
        {"-", false, 0},          {"1 2", false, 0},            {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        // -99 is not the value of any row, so a fallback cannot be mistaken for a parsed number.
        EXPECT_EQ(StrToIntDef(c.s, -99), c.ok ? c.value : -99) << c.s;
        if (c.ok)
            EXPECT_EQ(StrToInt(c.s), c.value) << c.s;
        else
            EXPECT_THROW(StrToInt(c.s), EConvertError) << c.s;
    }
    EXPECT_EQ(IntToStr(-9000000000LL), "-9000000000");
    try {
        StrToInt("x1");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' ist kein g\xFCltiger Integerwert");
    }
}

TEST(Strings, CaseAndComparison)
{
    EXPECT_EQ(UpperCase("abz\xE4"), "ABZ\xE4"); // ASCII only
    EXPECT_EQ(LowerCase("ABZ\xC4"), "abz\xC4");
    EXPECT_EQ(CompareText("Index.HTM", "index.htm"), 0);
    EXPECT_LT(CompareText("abc", "abd"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61); folding to lower case instead would turn the
    // sign round.
    EXPECT_GT(CompareText("_x", "ax"), 0); // letters fold to upper case before comparing
    EXPECT_GT(CompareStr("\x80", "a"), 0); // bytes compare unsigned
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_TRUE(SameText("FORUM", "forum"));
    EXPECT_FALSE(SameText("forum", "forums"));
}

TEST(Numbers, MulDivRoundsHalvesAwayFromZero)
{
    struct Case
    {
        int a, b, c, want;
    };
    // The result -1 stands both for a zero divisor and for a quotient outside int. The smallest
    // int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    const std::vector<Case> cases = {
        {10, 3, 4, 8},       // 7.5 -> 8
        {-10, 3, 4, -8},     // -7.5 -> -8
        {10, -3, 4, -8},     {10, 3, -4, -8}, {-10, -3, -4, -8},
        {5, 1, 2, 3},        // 2.5 -> 3
        {7, 1, 3, 2},        // 2.33 -> 2
        {8, 1, 3, 3},        // 2.67 -> 3
        {1, 1, 0, -1},       // divisor 0
        {2147483647, 2, 1, -1}, // does not fit
        {2147483647, 2147483647, 2147483647, 2147483647}, // 64-bit product
        {-2147483647 - 1, 1, 1, -2147483647 - 1},
        {0, 5, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numbers, RoundHalvesToEvenAndClamps)
{
    struct Case
    {
        double v;
        int round, trunc;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; Trunc cuts towards zero, so
    // -0.6 gives 0. Values beyond int stop at its limits, and NaN becomes 0.
    const std::vector<Case> cases = {
        {2.5, 2, 2},   {3.5, 4, 3},   {-2.5, -2, -2}, {0.4999, 0, 0}, {-0.6, -1, 0},
        {1e12, 2147483647, 2147483647}, {-1e12, -2147483647 - 1, -2147483647 - 1},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
    }
    EXPECT_EQ(ClampToInt(int64_t(1) << 40), 2147483647);
}
