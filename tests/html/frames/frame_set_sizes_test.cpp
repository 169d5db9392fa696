/*
 * Checks the arithmetic behind ROWS and COLS without a viewer or window. ReadSizeCodes turns the
 * attribute text into one integer per frame, SharesOfCodes divides a length by these codes, and
 * ScaleSizes fits the resulting sizes to a given length. The sign and range of a code tell its
 * kind: a positive one is pixels, -1 to -99 is a star weight, and a percentage p is stored as -100
 * - p.
 */
#include "html/frames/frame_set_sizes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace html;

using Codes = std::vector<int32_t>;

TEST(FrameSetSizes, SizeCodesAreReadFromRowsAndCols)
{
    struct Case
    {
        std::string value;
        Codes codes;
    };
    // The third row shows all three kinds: 100 stays 100, 2* becomes -2 and 30% becomes -130.
    // Pixels are held between 1 and 5000, star weights stop at 99 and percentages at 900, which
    // gives -1000. An empty value or an empty part after a comma counts as one star, a fraction is
    // cut off, and letters before a number are skipped.
    const std::vector<Case> cases = {
        {"", {-1}},
        {"*,*", {-1, -1}},
        {"100,2*,30%", {100, -2, -130}},
        {"0", {1}},
        {"12000", {5000}},
        {"2.5*", {-2}},
        {" 40 , 60 ", {40, 60}},
        {"150*", {-99}},
        {"950%", {-1000}},
        {"50%,*,", {-150, -1, -1}},
        {"px10", {10}},
        {"10\r20", {10}},
        // Past 32 bits a number counts as the largest, then meets the caps.
        {"1234567890123456789012345", {5000}},
        {"1234567890123456789012345*", {-99}},
        {"99999999999%", {-1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSizeCodes(c.value), c.codes) << c.value;
}

// The parts are numbered from 1, so a last code of 20 proves that the first twenty are kept and
// the later ones dropped.
TEST(FrameSetSizes, AtMostTwentyCodesAreKept)
{
    std::string value;
    for (int i = 1; i <= 25; ++i)
        value += std::to_string(i) + ",";
    const Codes codes = ReadSizeCodes(value);
    ASSERT_EQ(codes.size(), 20u);
    EXPECT_EQ(codes.front(), 1);
    EXPECT_EQ(codes.back(), 20);
}

TEST(FrameSetSizes, LengthIsSharedOutByTheCodes)
{
    struct Case
    {
        std::string value;
        int32_t total;
        Codes computed; // SharesOfCodes
        Codes laidOut;  // ScaleSizes of those to the same length
    };
    // Fixed and percentage sizes are taken first and stars divide the rest. For 100,30%,2*,* in
    // 1100 that is 100 and 330, then 670 over three stars: 446 and 223 after cutting fractions.
    // The sum 1099 is one short, and scaling doesn't always close such a gap. 70%,70% in 500 asks
    // for 350 twice and is reduced to 250 each.
    const std::vector<Case> cases = {
        {"*,*", 800, {400, 400}, {400, 400}},
        {"100,*", 500, {100, 400}, {100, 400}},
        {"25%,*", 800, {200, 600}, {200, 600}},
        // One pixel is left over and the layout scales both to the whole length.
        {"1*,3*", 801, {200, 600}, {200, 601}},
        {"600,600", 800, {400, 400}, {400, 400}},
        {"50%,50%,*", 800, {400, 400, 0}, {400, 400, 0}},
        {"100,30%,2*,*", 1100, {100, 330, 446, 223}, {100, 330, 446, 223}},
        {"70%,70%", 500, {250, 250}, {250, 250}},
        // Nothing to share: every size 0, none negative.
        {"*,*", 0, {0, 0}, {0, 0}},
        {"100,*", 0, {0, 0}, {0, 0}},
        {"100,*", -20, {0, 0}, {0, 0}},
        {"50%,*", 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Codes sizes = SharesOfCodes(ReadSizeCodes(c.value), c.total);
        EXPECT_EQ(sizes, c.computed) << c.value << " in " << c.total;
        // ScaleSizes is given the sum really reached, not the wanted length, since cut fractions
        // can make the two differ.
        const int32_t sum = std::accumulate(sizes.begin(), sizes.end(), 0);
        EXPECT_EQ(ScaleSizes(sizes, sum, c.total), c.laidOut) << c.value << " in " << c.total;
    }
}

TEST(FrameSetSizes, TwentyFiveChildrenShareTheLength)
{
    // Codes beyond the twenty read ones are single stars, as FinishFrameSet adds them.
    Codes codes = ReadSizeCodes("*");
    codes.resize(25, -1);
    const Codes sizes = SharesOfCodes(codes, 1000);
    EXPECT_EQ(sizes, Codes(25, 40));
    // Halving the length from 1000 to 500 halves each share from 40 to 20.
    EXPECT_EQ(ScaleSizes(sizes, 1000, 500), Codes(25, 20));
}

// A sum of 0 offers nothing to divide by and must still give zeros, even for a length of 800. A
// negative length counts as 0.
TEST(FrameSetSizes, ZeroTotalScalesToNothing)
{
    EXPECT_EQ(ScaleSizes({0, 0}, 0, 800), (Codes{0, 0}));
    EXPECT_EQ(ScaleSizes({300, 500}, 800, -5), (Codes{0, 0}));
}
