#pragma once
// A client-side image map: the areas of one MAP element in page order, each a shape in image pixels with its
// link and target. Earlier areas lie in front of later ones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace html {

class TAttributeList;
class TUrlTarget;

enum class AreaShape : uint8_t { Rectangle, Circle, Polygon };

// An area's shape, tested by arithmetic alone: a test costs nothing in proportion to the coordinates' size.
struct TMapArea
{
    AreaShape Shape = AreaShape::Rectangle;
    // The numbers of COORDS (at most 301). Rectangle: left, top, right, bottom, the right and bottom edges inside;
    // circle: centre x, y and radius; polygon: the corners' x and y in turn, filled by winding.
    std::vector<int32_t> Coords;
    std::string Href;   // empty: an area without a link, which hides the areas behind it
    std::string Target; // empty when none was given

    bool Contains(int32_t x, int32_t y) const;
};

class TMapItem
{
public:
    std::string MapName; // the MAP's NAME in upper case, set by the tree builder

    // One area from the attributes of an AREA tag; nothing when they give too few coordinates for the shape.
    void AppendArea(const TAttributeList& attributes);
    // True with a new target (link id 0) when the first area that holds the point has a link.
    bool HitTest(int32_t x, int32_t y, std::unique_ptr<TUrlTarget>& target) const;

    int AreaCount() const { return static_cast<int>(areas_.size()); }
    const TMapArea& Area(int index) const { return areas_.at(static_cast<size_t>(index)); }

private:
    std::vector<TMapArea> areas_;
};

// Takes the next number's text off a COORDS value (which shrinks): up to a "," that comes before any blank,
// else up to the first blank, else the rest; separators after it go too. At most 20 characters.
std::string NextCoordToken(std::string_view& s);

} // namespace html
