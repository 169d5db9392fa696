// Block painting: the page-break decisions of printing, the box (background colour, background image, border)
// and the content in stacking order.
#include "html/doc/document_state.h"
#include "html/images/shared_graphics.h"
#include "html/layout/background_tile.h"
#include "html/layout/block.h"
#include "html/layout/clamped_sum.h"
#include "html/layout/image_obj.h"
#include "platform/gui/bitmap.h"

#include <algorithm>

namespace html {

namespace {

// Ends the printed page at bottom. A page must move forward: a bottom at or above the page top is refused and
// the caller paints the block on this page after all.
bool EndPageAt(TDocState& doc, int32_t pageTop, int32_t bottom)
{
    // The page end can only move up here: a bottom past the current one leaves PageBottom as it is
    // but still counts as success. With a page from 0 to 1000, a block whose edge is at 1200
    // leaves it at 1000 and true is returned, so the caller skips that block on this page.
    bottom = std::min(doc.PageBottom, bottom);
    if (bottom <= pageTop)
        return false;
    doc.PageBottom = bottom;
    return true;
}

} // namespace

int32_t TBlock::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                      int32_t yRef)
{
    if (DisplayNone)
        return 0;
    const int32_t result = ClampedSum(LayoutY, FlowHeight);
    if (!Document || !canvas)
        return result;
    TDocState& doc = *Document;
    const int32_t mt = BoxValues[piMarginTop];

    // Runs before the visibility test, so a hidden block still shapes the pages. The three cases
    // exclude one another: when BreakBefore is set and its break is refused, the other two flags
    // are not looked at.
    if (doc.Printing && PositionKind != PosAbsolute) {
        const int32_t pageTop = ClampedSum(aRect.Top, doc.YOff);
        if (BreakBefore) {
            // Not on this page: the next one starts at its top margin edge.
            const int32_t edge = ClampedSum(LayoutY, mt);
            // The strict comparison lets the block paint on the page it opens: with LayoutY 980
            // and a margin of 20 the page ends at 1000, and once a page starts at 1000 the test
            // fails and painting goes on.
            if (edge > pageTop && EndPageAt(doc, pageTop, edge))
                return result;
        } else if (AvoidBreakInside) {
            const bool startsOnPage = aRect.Top < ClampedSum(LayoutY, -int64_t{doc.YOff});
            const bool reachesPast = ClampedSum(LayoutY, DrawnHeight) > doc.PageBottom;
            const bool fitsOnePage = aRect.Height() > ClampedSum(DrawnHeight, -int64_t{mt});
            // Take a page from 0 to 1000 and a block at 900 with DrawnHeight 300 and a margin of
            // 20: it starts below the page top, reaches 1200 and needs 280, so the page ends at
            // 920. A block taller than a page is painted where it stands, as no page could hold it
            // whole.
            if (startsOnPage && reachesPast && fitsOnePage && EndPageAt(doc, pageTop, ClampedSum(LayoutY, mt)))
                return result;
        } else if (BreakAfter) {
            // No return here: the block is painted on this page, which is shortened to end at its
            // flow bottom.
            if (pageTop < result && result < doc.PageBottom)
                doc.PageBottom = result;
        }
    }

    if (VisibilityKind == Hidden)
        return result;

    int32_t bx = x, by = LayoutY;
    if (PositionKind == PosRelative) {
        bx = ClampedSum(x, LeftShift);
        by = ClampedSum(LayoutY, TopShift);
    } else if (PositionKind == PosAbsolute) {
        bx = ClampedSum(xRef, LeftShift);
        by = ClampedSum(yRef, TopShift);
    }
    PaintBox(*canvas, aRect, bx, by);
    PaintChildren(canvas, aRect, iMgr, bx, by, xRef, yRef);
    return result;
}

int32_t TBlock::BoxX(int32_t bx) const
{
    // A float's content moved beside the floats before it; its box goes along.
    if (!IsFloating())
        return bx;
    const TBoxValues& v = BoxValues;
    // ContentOffset leads to the content's left edge, so the left margin, border and padding are
    // taken off again to reach the margin edge: bx 10, offset 115, margin 5, padding 8 and border
    // 2 give 110.
    return ClampedSum(bx, ContentOffset, -int64_t{v[piMarginLeft]}, -int64_t{v[piPaddingLeft]} - v[piBorderLeftWidth]);
}

void TBlock::PaintBox(plat::TCanvas& canvas, const plat::TRect& aRect, int32_t bx, int32_t by)
{
    TDocState& doc = *Document;
    const TBoxValues& v = BoxValues;
    const int32_t ml = v[piMarginLeft], mt = v[piMarginTop], mb = v[piMarginBottom];
    const int32_t pl = v[piPaddingLeft], pr = v[piPaddingRight], pt = v[piPaddingTop], pb = v[piPaddingBottom];
    const int32_t bl = v[piBorderLeftWidth], br = v[piBorderRightWidth], bt = v[piBorderTopWidth],
                  bb = v[piBorderBottomWidth];
    const int64_t yOff = doc.YOff;

    const int32_t x0 = BoxX(bx);
    plat::TRect border;
    border.Left = ClampedSum(x0, ml);
    border.Right = ClampedSum(border.Left, bl, pl, int64_t{ContentWidth} + pr + br);
    border.Top = ClampedSum(by, ClearShift, mt, -yOff);
    // FlowBottom includes the bottom margin, which lies outside the border, and knows nothing of
    // the relative shift; a float ends at its DrawnBottom with no margin taken off.
    if (PositionKind == PosRelative)
        border.Bottom = ClampedSum(FlowBottom, TopShift, -int64_t{mb}, -yOff);
    else if (IsFloating())
        border.Bottom = ClampedSum(DrawnBottom, -yOff);
    else
        border.Bottom = ClampedSum(FlowBottom, -int64_t{mb}, -yOff);
    const plat::TRect padding{ClampedSum(border.Left, bl), ClampedSum(border.Top, bt),
                              ClampedSum(border.Right, -int64_t{br}), ClampedSum(border.Bottom, -int64_t{bb})};
    // Stored before the clip test, so it is up to date even for a box that is out of view. The
    // early return after it also keeps BackgroundPending set, and the tile is built when the box
    // first comes into view.
    BorderRect = border;
    if (border.Top > aRect.Bottom || border.Bottom < aRect.Top)
        return;

    // Only the band of the padding box inside the clip rectangle is filled; the tile row matches its top.
    const int32_t bandTop = std::max(padding.Top, ClampedSum(aRect.Top, -2));
    const int32_t bandHeight =
        std::min(ClampedSum(padding.Bottom, -int64_t{bandTop}), ClampedSum(aRect.Bottom, -int64_t{bandTop}));
    // Equals bandTop less padding.Top. With the padding box from 100 to 900 and a clip from 300 to
    // 500 the band runs from 298 to 500 and starts at tile row 198.
    const int32_t tileRow = std::max(0, ClampedSum(aRect.Top, -int64_t{padding.Top}, -2));
    const plat::TRect band{padding.Left, bandTop, padding.Right, ClampedSum(bandTop, bandHeight)};

    // While the picture is still awaited Image is NoImageBitmap, and the pending flag stays set so
    // that a later paint builds the tile from the real one.
    if (BackgroundPending && BackgroundImage && BackgroundImage->Image != NoImageBitmap.get()) {
        if (plat::TBitmap* picture = BackgroundImage->PaletteBitmap()) {
            const int32_t innerTop = PosY;
            const int32_t innerBottom = IsFloating() ? DrawnBottom : InnerBottom;
            TileBackgroundImage(*picture, BackgroundImage->Mask, BackgroundPlacement, ClampedSum(pl, ContentWidth, pr),
                                ClampedSum(innerBottom, -int64_t{innerTop}, pt, pb), TileBitmap, TileMask, SolidTile);
            if (doc.IsPrintCopy)
                TileBitmap->SetPixelFormat(plat::pf24bit);
        }
        BackgroundPending = false;
    }
    const bool drawImage = !BackgroundPending && BackgroundImage && TileBitmap &&
                           BackgroundImage->Image != NoImageBitmap.get() && BackgroundImage->PaletteBitmap() &&
                           doc.ShowImages;

    const TColor background = static_cast<TColor>(v[piBackgroundColor]);
    const bool fillColor = background != plat::clNone && (!doc.Printing || doc.PrintTableBackground);
    if (fillColor) {
        if (doc.IsPrintCopy && drawImage) {
            // The printer gets colour and image in one bitmap.
            plat::TBitmap& scratch = ScratchBitmapOf(ScratchBitmap, band.Width(), band.Height());
            scratch.Canvas().Brush().SetColor(background | 0x02000000);
            scratch.Canvas().Brush().SetStyle(plat::bsSolid);
            scratch.Canvas().FillRect({0, 0, band.Width(), band.Height()});
        } else {
            canvas.Brush().SetColor(background | 0x02000000);
            canvas.Brush().SetStyle(plat::bsSolid);
            canvas.FillRect(band);
        }
    }
    if (drawImage)
        DrawBackgroundTile(canvas, band, tileRow, fillColor, doc.IsPrintCopy, *TileBitmap, TileMask.get(), SolidTile,
                           ScratchBitmap);

    if (HasBorder) {
        plat::TRegion ring;
        plat::CombineRgn(ring, plat::CreateRectRgnIndirect(border), plat::CreateRectRgnIndirect(padding),
                         plat::RGN_DIFF);
        const TColor borderColor = static_cast<TColor>(v[piBorderColor]);
        plat::FillRgn(canvas, ring, borderColor != plat::clNone ? borderColor : TextColor);
    }
}

void TBlock::PaintChildren(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t bx, int32_t by,
                           int32_t xRef, int32_t yRef)
{
    const TBoxValues& v = BoxValues;
    const int32_t x0 = BoxX(bx);
    // Other blocks pass on the corner they were given, so absolute descendants are placed from the
    // nearest positioned ancestor.
    if (PositionKind == PosRelative) {
        // The content box corner.
        xRef = ClampedSum(x0, v[piMarginLeft], v[piBorderLeftWidth], v[piPaddingLeft]);
        yRef = ClampedSum(by, v[piMarginTop], v[piBorderTopWidth], v[piPaddingTop]);
    } else if (PositionKind == PosAbsolute) {
        // The padding box corner.
        xRef = ClampedSum(x0, v[piMarginLeft], v[piBorderLeftWidth]);
        yRef = ClampedSum(by, v[piMarginTop], v[piBorderTopWidth]);
    }
    const CurrentOwnerScope owner(iMgr, this);
    // Starts from bx and not from x0, since ContentOffset already holds the margin, border and
    // padding that BoxX took off.
    const int32_t contentX = ClampedSum(bx, ContentOffset);
    for (TSectionBase* section : PaintList)
        section->Paint(canvas, aRect, iMgr, contentX, xRef, yRef);
}

} // namespace html
