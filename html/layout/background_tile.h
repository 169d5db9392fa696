#pragma once
// The background image of a box as one bitmap of the box's size: the image placed and repeated as the style asks,
// black where no image pixel is drawn, with a mask that is white there.
#include "html/style/style_props.h"

#include <memory>

namespace plat {
class TBitmap;
class TCanvas;
struct TRect;
} // namespace plat

namespace html {

// Builds tile (and, unless the tile is solid, mask) for an area w x h from image and its mask (nullptr for none).
// solidTile: the image has no mask and repeats both ways, so the tile covers the whole area and needs no mask.
void TileBackgroundImage(plat::TBitmap& image, plat::TBitmap* imageMask, const BackgroundPosRec (&placement)[2], int w,
                         int h, std::unique_ptr<plat::TBitmap>& tile, std::unique_ptr<plat::TBitmap>& mask,
                         bool& solidTile);

// A bitmap of at least w x h (and 2 x 2), made on first need.
plat::TBitmap& ScratchBitmapOf(std::unique_ptr<plat::TBitmap>& bitmap, int w, int h);

// A box's built background tile, drawn from tileRow down over band. On screen the band already holds the colour;
// on a print copy with withColor the colour waits in scratch, and the printer gets colour and image in one bitmap.
void DrawBackgroundTile(plat::TCanvas& canvas, const plat::TRect& band, int tileRow, bool withColor, bool printCopy,
                        plat::TBitmap& tile, plat::TBitmap* tileMask, bool solidTile,
                        std::unique_ptr<plat::TBitmap>& scratch);

} // namespace html
