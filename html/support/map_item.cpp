#include "html/support/map_item.h"

#include "html/support/attributes.h"
#include "html/support/text_routines.h"
#include "html/support/url_target.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace html {

namespace {

constexpr size_t MaxCoords = 301;
constexpr size_t MaxCoordTokenLength = 20;

// Wide enough for squares and cross products of doubled 32-bit coordinates.
using Wide = __int128;

// The decimal number in text; 0 when it is not one.
int32_t ReadCoord(std::string_view text)
{
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return 0;
    return value;
}

// The region (left, top, right + 1, bottom + 1) with its corners put in order.
bool InRectangle(const std::vector<int32_t>& c, int64_t x, int64_t y)
{
    int64_t left = c[0], top = c[1], right = int64_t{c[2]} + 1, bottom = int64_t{c[3]} + 1;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return x >= left && x < right && y >= top && y < bottom;
}

// Circles and polygons hold a pixel whose centre lies inside; with every coordinate doubled the centres are whole.
// The circle is the ellipse inscribed in the box (cx - r, cy - r, cx + r + 1, cy + r + 1): a square whose centre
// is the pixel centre of (cx, cy), whatever the sign of r.
bool InCircle(const std::vector<int32_t>& c, int64_t x, int64_t y)
{
    const int64_t size = std::abs(2 * int64_t{c[2]} + 1); // the box's width and height
    const Wide dx = 2 * (x - c[0]), dy = 2 * (y - c[1]);
    const Wide reach = size;
    return dx * dx + dy * dy <= reach * reach;
}

bool InPolygon(const std::vector<int32_t>& c, int64_t x, int64_t y)
{
    const size_t points = c.size() / 2;
    const Wide px = 2 * x + 1, py = 2 * y + 1; // odd: never on a corner's row
    int winding = 0;
    for (size_t i = 0; i < points; ++i) {
        const size_t j = (i + 1) % points;
        const Wide ax = 2 * Wide{c[2 * i]}, ay = 2 * Wide{c[2 * i + 1]};
        const Wide bx = 2 * Wide{c[2 * j]}, by = 2 * Wide{c[2 * j + 1]};
        const Wide cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        if (ay < py && py < by && cross > 0)
            ++winding;
        else if (by < py && py < ay && cross < 0)
            --winding;
    }
    return winding != 0;
}

} // namespace

bool TMapArea::Contains(int32_t x, int32_t y) const
{
    switch (Shape) {
    case AreaShape::Rectangle:
        return InRectangle(Coords, x, y);
    case AreaShape::Circle:
        return InCircle(Coords, x, y);
    case AreaShape::Polygon:
        return InPolygon(Coords, x, y);
    }
    return false;
}

std::string NextCoordToken(std::string_view& s)
{
    const size_t comma = s.find(',');
    const size_t blank = s.find(' ');
    std::string token;
    if (comma != std::string_view::npos && (blank == std::string_view::npos || comma < blank)) {
        token = s.substr(0, comma);
        s.remove_prefix(comma + 1);
    } else if (blank != std::string_view::npos) {
        token = s.substr(0, blank);
        s.remove_prefix(blank + 1);
    } else {
        token = TrimBlanks(s);
        s = {};
    }
    while (!s.empty() && (s.front() == ',' || s.front() == ' '))
        s.remove_prefix(1);
    if (token.size() > MaxCoordTokenLength)
        token.resize(MaxCoordTokenLength);
    return token;
}

void TMapItem::AppendArea(const TAttributeList& attributes)
{
    TMapArea area;
    std::vector<int32_t> coords;
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes[i];
        switch (a.Symbol) {
        case HrefSy:
            area.Href = a.TextValue;
            break;
        case NoHrefSy:
            area.Href.clear();
            break;
        case TargetSy:
            area.Target = a.TextValue;
            break;
        case ShapeSy: {
            const std::string kind = plat::LowerCase(std::string_view(a.TextValue).substr(0, 4));
            area.Shape = kind == "circ"   ? AreaShape::Circle
                         : kind == "poly" ? AreaShape::Polygon
                                          : AreaShape::Rectangle;
            break;
        }
        case CoordsSy: {
            coords.clear();
            const std::string text = TrimBlanks(a.TextValue);
            std::string_view rest = text;
            while (coords.size() < MaxCoords) {
                const std::string token = NextCoordToken(rest);
                if (token.empty())
                    break;
                coords.push_back(ReadCoord(token));
            }
            break;
        }
        default:
            break;
        }
    }
    // Every number taken is kept; a shape reads the ones it needs (a polygon ignores an odd last one).
    const size_t needed = area.Shape == AreaShape::Rectangle ? 4 : area.Shape == AreaShape::Circle ? 3 : 6;
    if (coords.size() < needed)
        return;
    area.Coords = std::move(coords);
    areas_.push_back(std::move(area));
}

bool TMapItem::HitTest(int32_t x, int32_t y, std::unique_ptr<TUrlTarget>& target) const
{
    for (const TMapArea& area : areas_)
        if (area.Contains(x, y)) {
            if (area.Href.empty())
                return false;
            target = std::make_unique<TUrlTarget>();
            target->Url = area.Href;
            target->Target = area.Target;
            return true;
        }
    return false;
}

} // namespace html
