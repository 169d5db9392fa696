#pragma once
// The background image of a box as one bitmap of the box's size: the image placed and repeated as the style asks,
// black where no image pixel is drawn, with a mask that is white there.
#include "html/style/style_props.h"

#include <memory>

namespace plat {
class TBitmap;
}

namespace html {

// Builds tile (and, unless the tile is solid, mask) for an area w x h from image and its mask (nullptr for none).
// solidTile: the image has no mask and repeats both ways, so the tile covers the whole area and needs no mask.
void TileBackgroundImage(plat::TBitmap& image, plat::TBitmap* imageMask, const BackgroundPosRec (&placement)[2], int w,
                         int h, std::unique_ptr<plat::TBitmap>& tile, std::unique_ptr<plat::TBitmap>& mask,
                         bool& solidTile);

} // namespace html
