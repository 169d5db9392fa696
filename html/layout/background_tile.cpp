/*
 * Turns a box's background image into one bitmap of the box's size and draws bands of it to the
 * screen or a printer. The copies' start positions are worked out per axis, the copies are painted
 * over black, and a mask stays white where none lands. The solid flag found while building must go
 * along with the tile into drawing, since it decides whether the mask is used at all. The caller
 * owns tile, mask and scratch bitmap and passes the same pointers again, so rebuilding reuses
 * them.
 */
#include "html/layout/background_tile.h"

#include "html/images/image_drawing.h"
#include "html/images/shared_graphics.h"
#include "platform/core/strings.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

#include <algorithm>
#include <vector>

namespace html {

namespace {

// Where the image starts on one axis of an area of size `size`, clamped to -imageSize .. size.
int Offset(const BackgroundPosRec& axis, int size, int imageSize)
{
    // Computed in 64 bits because the percentage product can exceed an int before the division.
    int64_t offset = 0;
    switch (axis.Kind) {
    case BackgroundPosRec::Center:
        // Each half is rounded down by itself: size 100 and image 51 give 50 - 25 = 25.
        offset = size / 2 - imageSize / 2;
        break;
    case BackgroundPosRec::Bottom:
    case BackgroundPosRec::Right:
        offset = int64_t{size} - imageSize;
        break;
    case BackgroundPosRec::Percent:
        // The percentage applies to the free space: size 200, image 50 and 30 percent give 150 *
        // 30 / 100 = 45. An image larger than the area makes the offset negative.
        offset = (int64_t{size} - imageSize) * axis.Value / 100;
        break;
    case BackgroundPosRec::Length:
        offset = axis.Value;
        break;
    default: // top, left
        break;
    }
    // Either limit puts a single copy just outside the area, and the clamp keeps the stepping in
    // Starts short for huge lengths.
    return static_cast<int>(std::clamp<int64_t>(offset, -imageSize, size));
}

// The starts of the copies on one axis: from the offset moved back over the area's start when repeating.
std::vector<int> Starts(const BackgroundPosRec& axis, int size, int imageSize)
{
    int start = Offset(axis, size, imageSize);
    if (!axis.Tiled)
        return {start};
    // Size 100, image 40 and offset 30 step back to -10, so the copies start at -10, 30 and 70.
    // imageSize must be positive or neither loop would end.
    while (start > 0)
        start -= imageSize;
    std::vector<int> starts;
    for (; start < size; start += imageSize)
        starts.push_back(start);
    return starts;
}

// The image through its mask onto what dest already holds: where the mask is white the tile is black and dest
// stays, elsewhere the tile's pixels replace it.
void CombineThroughMask(plat::TCanvas& dest, int w, int h, plat::TBitmap& tile, plat::TBitmap& mask, int tileRow)
{
    // The order matters. Under white mask the tile's 0 bits leave dest alone in the XOR and the
    // OR, and the AND keeps it. Under black mask the AND clears dest and the OR puts the tile's
    // pixel in.
    plat::BitBlt(dest, 0, 0, w, h, tile.Canvas(), 0, tileRow, plat::SRCINVERT);
    plat::BitBlt(dest, 0, 0, w, h, mask.Canvas(), 0, tileRow, plat::SRCAND);
    plat::BitBlt(dest, 0, 0, w, h, tile.Canvas(), 0, tileRow, plat::SRCPAINT);
}

} // namespace

void TileBackgroundImage(plat::TBitmap& image, plat::TBitmap* imageMask, const BackgroundPosRec (&placement)[2], int w,
                         int h, std::unique_ptr<plat::TBitmap>& tile, std::unique_ptr<plat::TBitmap>& mask,
                         bool& solidTile)
{
    solidTile = !imageMask && placement[0].Tiled && placement[1].Tiled;
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (!tile)
        tile = std::make_unique<plat::TBitmap>();
    if (ScreenDepth <= 8 && SharedPalette)
        tile->SetPalette(SharedPalette->Entries);
    tile->SetSize(w, h);
    // CombineThroughMask relies on this black wherever no copy is painted; other values there
    // would be mixed into the background.
    tile->Canvas().Brush().SetColor(plat::clBlack);
    tile->Canvas().FillRect({0, 0, w, h});
    // For a solid tile a mask from an earlier build is left as it was; drawing tests solidTile
    // first and never reads it.
    if (!solidTile) {
        if (!mask)
            mask = std::make_unique<plat::TBitmap>();
        mask->SetPixelFormat(plat::pf1bit);
        mask->SetSize(w, h);
        // White wherever no copy of the image lands, whether the image has a mask or not.
        mask->Canvas().Brush().SetColor(plat::clWhite);
        mask->Canvas().FillRect({0, 0, w, h});
    }
    const int iw = image.Width(), ih = image.Height();
    // Starts cannot step by an image size of 0. Leaving here keeps a non-solid mask all white, so
    // nothing is drawn.
    if (iw <= 0 || ih <= 0 || w == 0 || h == 0)
        return;
    const std::vector<int> xs = Starts(placement[0], w, iw);
    const std::vector<int> ys = Starts(placement[1], h, ih);
    for (const int y : ys)
        for (const int x : xs) {
            tile->Canvas().Draw(x, y, image);
            if (imageMask)
                mask->Canvas().Draw(x, y, *imageMask);
            else if (!solidTile) {
                // An image without a mask is opaque, so its whole rectangle turns black in the
                // mask.
                mask->Canvas().Brush().SetColor(plat::clBlack);
                mask->Canvas().FillRect({x, y, x + iw, y + ih});
            }
        }
}

plat::TBitmap& ScratchBitmapOf(std::unique_ptr<plat::TBitmap>& bitmap, int w, int h)
{
    if (!bitmap) {
        bitmap = std::make_unique<plat::TBitmap>();
        if (ScreenDepth <= 8 && SharedPalette)
            bitmap->SetPalette(SharedPalette->Entries);
    }
    w = std::max(w, 2);
    h = std::max(h, 2);
    // Grows but never shrinks: a 300 x 20 bitmap asked for 100 x 50 becomes 300 x 50. Callers must
    // therefore use their own w and h, not the bitmap's size.
    if (bitmap->Width() < w || bitmap->Height() < h)
        bitmap->SetSize(std::max(w, bitmap->Width()), std::max(h, bitmap->Height()));
    return *bitmap;
}

void DrawBackgroundTile(plat::TCanvas& canvas, const plat::TRect& band, int tileRow, bool withColor, bool printCopy,
                        plat::TBitmap& tile, plat::TBitmap* tileMask, bool solidTile,
                        std::unique_ptr<plat::TBitmap>& scratch)
{
    const int w = band.Width(), h = band.Height();
    if (w <= 0 || h <= 0 || (!solidTile && !tileMask))
        return;
    if (!printCopy) {
        if (solidTile) {
            plat::BitBlt(canvas, band.Left, band.Top, w, h, tile.Canvas(), 0, tileRow, plat::SRCCOPY);
            return;
        }
        // The three combining steps run off screen on a copy of the band, so the window receives
        // only the finished picture.
        plat::TBitmap& under = ScratchBitmapOf(scratch, w, h);
        plat::BitBlt(under.Canvas(), 0, 0, w, h, canvas, band.Left, band.Top, plat::SRCCOPY);
        CombineThroughMask(under.Canvas(), w, h, tile, *tileMask, tileRow);
        plat::BitBlt(canvas, band.Left, band.Top, w, h, under.Canvas(), 0, 0, plat::SRCCOPY);
        return;
    }
    // The printer takes device-independent bitmaps of exactly the band.
    if (solidTile || withColor) {
        auto bandBitmap = std::make_unique<plat::TBitmap>(w, h);
        // The caller must have put the band's colour at the top left of scratch before this call;
        // it becomes the ground that the image is combined onto.
        if (withColor && scratch)
            plat::BitBlt(bandBitmap->Canvas(), 0, 0, w, h, scratch->Canvas(), 0, 0, plat::SRCCOPY);
        if (solidTile)
            plat::BitBlt(bandBitmap->Canvas(), 0, 0, w, h, tile.Canvas(), 0, tileRow, plat::SRCCOPY);
        else
            CombineThroughMask(bandBitmap->Canvas(), w, h, tile, *tileMask, tileRow);
        bandBitmap->SetPixelFormat(plat::pf24bit);
        StretchDibDraw(canvas, band.Left, band.Top, w, h, bandBitmap.get());
        return;
    }
    // With neither colour nor a solid tile there is no ground to merge with, so tile and mask go
    // to the printer together.
    StretchMaskedDraw(canvas, band.Left, band.Top, w, h, tile, *tileMask, tileRow, h);
}

} // namespace html
