#pragma once
// Regions from lists of rectangles through a world transform (ExtCreateRegion with region data).
#include "platform/gui/region.h"

#include <vector>

namespace plat {

struct XFORM
{
    float eM11 = 1;
    float eM12 = 0;
    float eM21 = 0;
    float eM22 = 1;
    float eDx = 0;
    float eDy = 0;
};

// The union of rects, each mapped through transform (nullptr for none). Only scaling and moving are supported, as
// the engine uses no other transform; a transform that rotates or shears gives false. Mapped edges round to the
// nearest pixel, so rectangles that touch stay touching.
bool ExtCreateRegion(const XFORM* transform, const std::vector<TRect>& rects, TRegion& result);

} // namespace plat
