/*
 * Checks image maps: how an area is built from its tag's attributes, and which link a point leads
 * to. MapOf feeds attribute lists to a map one area at a time, and HitAt turns the result of a hit
 * test into a string, so that most tests are tables of coordinates and answers. Other tests read
 * the stored numbers of an area directly or call the tokenizer that splits the coordinate text.
 * Order matters on two levels: that of the areas in the map and that of the attributes within one
 * tag.
 */
#include "html/support/map_item.h"

#include "html/support/attributes.h"
#include "html/support/url_target.h"

#include "attribute_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

using Attr = testing_support::AttrSpec;
using testing_support::AttributeList;

// Areas keep the order given here, which decides the hits. A list with too few coordinates adds
// nothing, so the count can be lower than the number of lists.
TMapItem MapOf(const std::vector<std::vector<Attr>>& areas)
{
    TMapItem map;
    for (const auto& area : areas)
        map.AppendArea(*AttributeList(area));
    return map;
}

// The URL the map answers at the point; "-" when it answers False.
std::string HitAt(const TMapItem& map, int32_t x, int32_t y)
{
    std::unique_ptr<TUrlTarget> target;
    // The target is read only after a True answer, as it may be null otherwise.
    return map.HitTest(x, y, target) ? target->Url : "-";
}

std::string Join(const std::vector<int32_t>& numbers)
{
    std::string s;
    for (int32_t n : numbers)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

} // namespace

TEST(ImageMap, ShapesHoldTheirPoints)
{
    struct Case
    {
        std::string_view Shape; // empty: no SHAPE attribute
        std::string_view Coords;
        int32_t X, Y;
        bool Hit;
    };
    // For the circle, (31,41) is 21 away on both axes and 441 + 441 = 882 is within 30 squared,
    // 900; (32,42) gives 484 + 484 = 968 and is outside. Polygons are tested at the pixel's
    // centre: (4,4) counts as 4.5 + 4.5 = 9, inside the slope where x + y is 10, but (9,0) counts
    // as 9.5 + 0.5 = 10 and lies on it.
    const std::vector<Case> cases = {
        // The right and bottom edges of a rectangle are inside.
        {"", "10,20,30,40", 10, 20, true},
        {"", "10,20,30,40", 30, 40, true},
        {"rect", "10,20,30,40", 31, 20, false},
        {"RECTANGLE", "10,20,30,40", 20, 41, false},
        {"", "10,20,30,40", 9, 25, false},
        // Swapped corners are put in order: x from 11 to 29.
        {"", "30,40,10,20", 11, 21, true},
        {"", "30,40,10,20", 30, 40, false},
        // Circle of radius 30 around (10, 20), written with blanks around the commas.
        {"circle", "10 , 20 , 30", 40, 20, true},
        {"circ", "10 , 20 , 30", 41, 20, false},
        {"Circle", "10 , 20 , 30", 10, -10, true},
        {"circle", "10 , 20 , 30", 31, 41, true},
        {"circle", "10 , 20 , 30", 32, 42, false},
        {"circle", "5,5,0", 5, 5, true},
        {"circle", "5,5,0", 6, 5, false},
        // Triangle; a centre on its sloping right edge lies outside.
        {"poly", "0,0,10,0,0,10", 0, 0, true},
        {"polygon", "0,0,10,0,0,10", 4, 4, true},
        {"poly", "0,0,10,0,0,10", 9, 0, false},
        {"poly", "0,0,10,0,0,10", 10, 0, false},
        // A star whose points wind twice round its centre: filled by winding, the centre is inside.
        {"poly", "50,0,79,90,2,35,97,35,21,90", 50, 50, true},
        {"poly", "50,0,79,90,2,35,97,35,21,90", 50, 80, false},
    };
    for (const Case& c : cases) {
        std::vector<Attr> attrs = {{HrefSy, "in.htm"}, {CoordsSy, std::string(c.Coords)}};
        // Leaving the attribute out altogether tests the default shape, which is the rectangle.
        if (!c.Shape.empty())
            attrs.push_back({ShapeSy, std::string(c.Shape)});
        const TMapItem map = MapOf({attrs});
        ASSERT_EQ(map.AreaCount(), 1) << c.Shape << " " << c.Coords;
        EXPECT_EQ(HitAt(map, c.X, c.Y), c.Hit ? "in.htm" : "-")
            << c.Shape << " " << c.Coords << " at " << c.X << "," << c.Y;
    }
}

TEST(ImageMap, CoordinatesAreReadAsDecimalNumbers)
{
    struct Case
    {
        std::string_view Coords;
        std::string_view Numbers;
    };
    // Commas and blanks both separate numbers, and a blank between two commas adds none. A token
    // that is not wholly a decimal number becomes 0 and keeps its place, as "12px", "$10" and
    // "1e2" do, and so does one too large for 32 bits, such as 99999999999. A comma at the very
    // start leaves no numbers at all.
    const std::vector<Case> cases = {
        {"10, ,20 ,30", "10,20,30"},
        {"  1 2,3  4 ", "1,2,3,4"},
        {"12px,0,5,5", "0,0,5,5"},
        {"-3,+4,$10,1e2", "-3,4,0,0"},
        {"2,000,000,000", "2,0,0,0"},
        {"99999999999,1,2,3", "0,1,2,3"},
        {"123456789012345678901,1,1", "0,1,1"},
        {",5,5,5,5", ""},
    };
    for (const Case& c : cases) {
        TMapItem map;
        // A circle needs just three numbers, so each row but the last makes an area; a fourth
        // number is stored all the same. The area needs no HREF to be added.
        map.AppendArea(*AttributeList({{ShapeSy, "circle"}, {CoordsSy, std::string(c.Coords)}}));
        if (c.Numbers.empty())
            EXPECT_EQ(map.AreaCount(), 0) << c.Coords;
        else if (map.AreaCount() == 1)
            EXPECT_EQ(Join(map.Area(0).Coords), c.Numbers) << c.Coords;
        else
            ADD_FAILURE() << c.Coords;
    }
}

TEST(ImageMap, TooFewNumbersAddNoArea)
{
    struct Case
    {
        std::string_view Shape;
        std::string_view Coords;
        int Areas;
    };
    // The least is four numbers for a rectangle, three for a circle and six, or three points, for
    // a polygon.
    const std::vector<Case> cases = {
        {"rect", "1,2,3", 0},     {"rect", "1,2,3,4", 1},     {"circle", "1,2", 0}, {"circle", "1,2,3", 1},
        {"poly", "0,0,9,0,0", 0}, {"poly", "0,0,9,0,0,9", 1}, {"poly", "", 0},      {"rect", "", 0},
    };
    for (const Case& c : cases) {
        const TMapItem map = MapOf({{{ShapeSy, std::string(c.Shape)}, {CoordsSy, std::string(c.Coords)}}});
        EXPECT_EQ(map.AreaCount(), c.Areas) << c.Shape << " " << c.Coords;
    }
}

TEST(ImageMap, PolygonWithOddCountUsesTheFirstSixOfSeven)
{
    // The 99 has no partner and makes no point, so the shape is the triangle (0,0), (10,0),
    // (0,10). The centre of (8,8) gives 8.5 + 8.5 = 17, well past the slope at 10.
    const TMapItem map = MapOf({{{HrefSy, "t"}, {ShapeSy, "poly"}, {CoordsSy, "0,0,10,0,0,10,99"}}});
    ASSERT_EQ(map.AreaCount(), 1);
    EXPECT_EQ(HitAt(map, 2, 2), "t");
    EXPECT_EQ(HitAt(map, 8, 8), "-");
}

TEST(ImageMap, KeepsAtMost301Numbers)
{
    std::string coords;
    // Writes 0 to 399, so each number equals its index: the 301 that are kept end with 300 and the
    // other 99 are dropped.
    for (int i = 0; i < 400; ++i)
        coords += std::to_string(i) + ",";
    const TMapItem map = MapOf({{{ShapeSy, "poly"}, {CoordsSy, coords}}});
    ASSERT_EQ(map.AreaCount(), 1);
    EXPECT_EQ(map.Area(0).Coords.size(), 301u);
    EXPECT_EQ(map.Area(0).Coords.back(), 300);
}

TEST(ImageMap, FirstAreaThatHoldsThePointDecides)
{
    // The last two areas cover the same rectangle. The search stops at the first one that holds
    // the point even when it has no link, so behind.htm is out of reach.
    const TMapItem map = MapOf({
        {{NoHrefSy, ""}, {CoordsSy, "0,0,9,9"}},
        {{HrefSy, "big.htm"}, {TargetSy, "main"}, {CoordsSy, "0,0,99,99"}},
        {{HrefSy, "hidden.htm"}, {CoordsSy, "50,50,60,60"}},
        {{NoHrefSy, ""}, {HrefSy, "wins.htm"}, {CoordsSy, "200,0,210,10"}},
        {{HrefSy, "lost.htm"}, {NoHrefSy, ""}, {CoordsSy, "300,0,310,10"}},
        {{HrefSy, "behind.htm"}, {CoordsSy, "300,0,310,10"}},
    });
    ASSERT_EQ(map.AreaCount(), 6);
    EXPECT_EQ(HitAt(map, 5, 5), "-");          // the NOHREF area in front hides the link behind it
    EXPECT_EQ(HitAt(map, 55, 55), "big.htm");  // earlier areas lie in front
    EXPECT_EQ(HitAt(map, 205, 5), "wins.htm"); // NOHREF then HREF in one tag: HREF wins
    EXPECT_EQ(HitAt(map, 305, 5), "-");        // HREF then NOHREF: no link
    EXPECT_EQ(HitAt(map, 150, 5), "-");        // no area

    std::unique_ptr<TUrlTarget> target;
    ASSERT_TRUE(map.HitTest(20, 20, target));
    EXPECT_EQ(target->Url, "big.htm");
    EXPECT_EQ(target->Target, "main");
    EXPECT_EQ(target->LinkId, 0);
}

TEST(ImageMap, HugeCoordinatesAreTestedWithoutOverflow)
{
    struct Case
    {
        std::string_view Shape;
        std::string_view Coords;
        int32_t X, Y;
        bool Hit;
    };
    // Differences here can exceed 32 bits. From centre 2000000000 to x = -2000000000 it is
    // 4000000000, which wrapped to 32 bits would look like 294967296 and fall inside the radius.
    // Its square, 1.6e19, is too large even for a signed 64-bit number. The pair 1414213562 and
    // 1414213563 lies on either side of 2000000000 divided by the square root of 2. A right edge
    // of 2147483647 leaves no room to add 1 in 32 bits.
    const std::vector<Case> cases = {
        {"rect", "0,0,2000000000,2000000000", 2000000000, 2000000000, true},
        {"rect", "0,0,2000000000,2000000000", 2000000001, 0, false},
        {"rect", "-2000000000,-2000000000,2147483647,2147483647", 2147483647, -2000000000, true},
        {"circle", "0,0,2000000000", 2000000000, 0, true},
        {"circle", "0,0,2000000000", 2000000001, 0, false},
        {"circle", "0,0,2000000000", 1414213562, 1414213562, true},
        {"circle", "0,0,2000000000", 1414213563, 1414213563, false},
        {"circle", "2000000000,2000000000,2000000000", -2000000000, 2000000000, false},
        {"circle", "2000000000,2000000000,2000000000", 1, 2000000000, true},
        {"poly", "0,0,2000000000,0,0,2000000000", 999999999, 999999999, true},
        {"poly", "0,0,2000000000,0,0,2000000000", 1000000000, 1000000000, false},
        {"poly", "-2000000000,-2000000000,2000000000,-2000000000,0,2000000000", 0, 1999999990, true},
    };
    for (const Case& c : cases) {
        const TMapItem map =
            MapOf({{{HrefSy, "x"}, {ShapeSy, std::string(c.Shape)}, {CoordsSy, std::string(c.Coords)}}});
        ASSERT_EQ(map.AreaCount(), 1);
        EXPECT_EQ(HitAt(map, c.X, c.Y), c.Hit ? "x" : "-") << c.Shape << " " << c.Coords << " at " << c.X << "," << c.Y;
    }
}

TEST(ImageMap, CoordTokensEndAtCommaBeforeBlankOrAtBlank)
{
    struct Case
    {
        std::string_view Text;
        std::string_view Token;
        std::string_view Rest;
    };
    // A blank followed by a comma counts as one separator, and so does the whole run in "1,, ,2".
    // A token keeps at most 20 characters: of the 24 digits in the last row the final four are
    // dropped, and the rest still starts behind the comma.
    const std::vector<Case> cases = {
        {"10,20", "10", "20"}, {"10 ,20", "10", "20"}, {"10 20,30", "10", "20,30"},
        {"10", "10", ""},      {"1,, ,2", "1", "2"},   {"123456789012345678901234,5", "12345678901234567890", "5"},
    };
    for (const Case& c : cases) {
        // The call moves this view past the token and its separators; c.Text stays whole for the
        // messages.
        std::string_view s = c.Text;
        EXPECT_EQ(NextCoordToken(s), c.Token) << c.Text;
        EXPECT_EQ(s, c.Rest) << c.Text;
    }
}
