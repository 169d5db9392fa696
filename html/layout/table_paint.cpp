// Painting of tables, rows and cells (with the page-break decisions of printing), and the table's answers to the
// hit tests and position queries, which it hands to its caption and cells.
#include "html/doc/document_state.h"
#include "html/images/shared_graphics.h"
#include "html/layout/background_tile.h"
#include "html/layout/image_obj.h"
#include "html/layout/table.h"
#include "html/support/drawing.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/region.h"

#include <algorithm>
#include <exception>

namespace html {

namespace {

// The frame in the system colours unless the table was given colours of its own.
void DrawFrame(const TDocState& document, plat::TCanvas& canvas, int x1, int y1, int x2, int y2, TColor light,
               TColor dark, bool raised)
{
    // Setting just one of the two colours is enough to leave the system look: the pair then goes
    // to DrawBevelBoxColors as it stands, the untouched default included.
    if (light == DefaultBorderLight && dark == DefaultBorderDark)
        DrawBevelBox(document, canvas, x1, y1, x2, y2, raised);
    else
        DrawBevelBoxColors(canvas, x1, y1, x2, y2, light, dark, raised);
}

// Whether what starts at top (window) in the lowest third of the page would cross the page bottom while it could
// fit on a page of its own: it then moves to the next page.
bool MovesToNextPage(const TDocState& document, const plat::TRect& aRect, int32_t top, int32_t y, int32_t height)
{
    // top is a window coordinate while y and PageBottom are document coordinates, so the page top
    // is brought into document terms before it is compared with them.
    const int32_t pageTop = aRect.Top + document.YOff;
    // With a page from 0 to 900 and no offset, something 300 high at 700 moves: 700 is past 600,
    // 1000 is past 900, and 900 exceeds 300. At 500 it stays and is cut by the page bottom.
    // Something as high as the page or higher stays too, since moving it would not make it fit.
    // The sum is 64-bit so that a huge height cannot wrap.
    return top > aRect.Top + aRect.Height() * 2 / 3 && int64_t{y} + height > document.PageBottom &&
           document.PageBottom - pageTop > height;
}

// Moves the page bottom up to y for a row that starts the next page.
void BreakRowAt(TDocState& document, int32_t y)
{
    // The page bottom only ever moves up here, so among several break requests on one page the
    // highest wins. PageBottomByRow is set only when this request took effect.
    if (y < document.PageBottom) {
        document.PageBottom = y;
        document.PageBottomByRow = true;
    }
}

} // namespace

void TCellObj::PaintBackground(plat::TCanvas& canvas, const plat::TRect& padBox, const plat::TRect& aRect,
                               int32_t spacing)
{
    // Only the band that the clip rectangle shows; the tile row matches its top.
    const int32_t top = std::max(padBox.Top, aRect.Top - 2);
    // For a padding box from 100 to 400 and a clip from 150 to 300, top is 148, height is 152 and
    // tileRow is 48, which is again 148 less 100. The 2 pixels of margin must stay the same in top
    // and tileRow, or the pattern shifts against the cell while scrolling.
    const int32_t height = std::min(padBox.Bottom - top, aRect.Bottom - top);
    const int32_t tileRow = std::max(0, aRect.Top - padBox.Top - 2);
    const plat::TRect band{padBox.Left, top, padBox.Right, top + height};
    const bool printCopy = document_ && document_->IsPrintCopy;

    // The tile covers the cell less its spacing, anchored at the padding box.
    if (BackgroundPending && BackgroundImage && BackgroundImage->Image != NoImageBitmap.get()) {
        // The tile is built once and reused by later paints until BackgroundPending is set again.
        // While the image is still the shared NoImageBitmap this block is not entered, so the flag
        // stays set and a later paint can build the tile.
        if (plat::TBitmap* picture = BackgroundImage->PaletteBitmap()) {
            TileBackgroundImage(*picture, BackgroundImage->Mask, BackgroundPlacement, CellWidth - spacing,
                                CellHeight - spacing, TileBitmap, TileMask, SolidTile);
            if (printCopy)
                TileBitmap->SetPixelFormat(plat::pf24bit);
        }
        BackgroundPending = false;
    }
    // ShowImages is asked here and not when the tile is built, so switching images on needs no new
    // tile. The pending test keeps a tile of an earlier image from being drawn for one that has
    // yet to arrive.
    const bool drawImage = !BackgroundPending && BackgroundImage && TileBitmap &&
                           BackgroundImage->Image != NoImageBitmap.get() && BackgroundImage->PaletteBitmap() &&
                           document_ && document_->ShowImages;

    if (Cell->HasBackground) {
        if (printCopy && drawImage) {
            // The printer gets colour and image in one bitmap.
            plat::TBitmap& scratch = ScratchBitmapOf(ScratchBitmap, band.Width(), band.Height());
            // The scratch bitmap has its own origin, so the fill starts at 0,0 and not at the
            // band's corner. Nothing reaches the canvas here; the filled bitmap is handed on to
            // DrawBackgroundTile below.
            scratch.Canvas().Brush().SetColor(Cell->BackgroundColor);
            scratch.Canvas().Brush().SetStyle(plat::bsSolid);
            scratch.Canvas().FillRect({0, 0, band.Width(), band.Height()});
        } else {
            // A bordered cell's fill reaches under its border's first pixel.
            const int32_t grow = HasBorder ? 1 : 0;
            canvas.Brush().SetColor(Cell->BackgroundColor);
            canvas.Brush().SetStyle(plat::bsSolid);
            canvas.FillRect({band.Left, band.Top, band.Right + grow, band.Bottom + grow});
        }
    }
    if (drawImage)
        DrawBackgroundTile(canvas, band, tileRow, Cell->HasBackground, printCopy, *TileBitmap, TileMask.get(),
                           SolidTile, ScratchBitmap);
}

void TCellObj::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t x, int32_t y, int32_t spacing,
                     bool border3D, TColor light, TColor dark, plat::TRegion* region)
{
    // y stays in document coordinates for the content and for PaintY; y0 is the same place in the
    // window, for everything drawn directly here.
    const int32_t y0 = y - (document_ ? document_->YOff : 0);
    // CellWidth and CellHeight include one spacing, taken off at the left and top only. With x 10,
    // spacing 2 and CellWidth 100 the box runs from 12 to 110, and the next cell brings the gap
    // between them.
    const plat::TRect cellBox{x + spacing, y0 + spacing, x + CellWidth, y0 + CellHeight};
    // Leaving before the region is cut does no harm, because PaintTable ends the region at
    // aRect.Bottom.
    if (cellBox.Top > aRect.Bottom)
        return;
    const plat::TRect padBox{cellBox.Left + BorderLeft, cellBox.Top + BorderTop, cellBox.Right - BorderRight,
                             cellBox.Bottom - BorderBottom};

    // A failure in the background or the content leaves the cell partly painted; the table goes on.
    try {
        // The order matters: the background would cover the content, and the border is drawn last
        // so that it lies over both.
        PaintBackground(*canvas, padBox, aRect, spacing);
        Cell->Paint(canvas, aRect, CellWidth - HorzExtra - spacing, x + spacing + PaddingLeft + BorderLeft,
                    y + PaddingTop + BorderTop + VOffset, 1000, 1000);
        // Hit tests find the cell by its row's Y.
        Cell->PaintY = y;
        if (HasBorder) {
            // Taking the padding box out of the cell box leaves a ring whose four sides may differ
            // in width, filled in one go. A cell with such a border gets no 3D frame, and an empty
            // cell without one gets neither.
            plat::TRegion ring = plat::CreateRectRgnIndirect(cellBox);
            plat::CombineRgn(ring, ring, plat::CreateRectRgnIndirect(padBox), plat::RGN_DIFF);
            const TColor color = BoxValues[piBorderColor] == static_cast<int32_t>(plat::clNone)
                                     ? plat::clBlack
                                     : static_cast<TColor>(BoxValues[piBorderColor]);
            plat::FillRgn(*canvas, ring, color);
        } else if (border3D && !Cell->Empty() && document_)
            DrawFrame(*document_, *canvas, x + spacing - 1, y0 + spacing - 1, x + CellWidth, y0 + CellHeight, light,
                      dark, false);
    } catch (const std::exception&) {
    }

    // The border-colour region keeps only the spacing: the cell's box, and its frame's pixel, come out of it.
    if (region) {
        // This stands after the try block, so a cell whose painting failed is still cut out and
        // not flooded with the border colour.
        const int32_t m = border3D ? 1 : 0;
        const plat::TRegion cut = plat::CreateRectRgn(x + spacing - m, std::max(y0 + spacing - m, -200),
                                                      x + CellWidth + m, std::min(y0 + CellHeight + m, 5000));
        plat::CombineRgn(*region, *region, cut, plat::RGN_DIFF);
    }
}

int32_t TCellList::PaintRow(plat::TCanvas* canvas, TDocState& document, const plat::TRect& aRect,
                            const TColumnArray& widths, int32_t x, int32_t y, int32_t yOff, int32_t spacing,
                            bool border3D, TColor light, TColor dark, plat::TRegion* region, int rowIndex)
{
    // Breaks fall in the middle of the gap above a row: with spacing 4 and y 800 the cell boxes
    // start at 804 and the page ends at 802.
    const int32_t h = spacing / 2;
    const int32_t rowTop = y - yOff;
    const int32_t rowBottom = y + RowHeight;

    if (document.Printing) {
        const int32_t pageTop = aRect.Top + yOff;
        const int32_t pageHeight = document.PageBottom - pageTop;
        // A row already at the page top is not put off again; otherwise it would be moved from
        // page to page and never printed. The return value still advances by the row height, so
        // the rows below keep their places.
        if (BreakBefore && rowTop > aRect.Top) {
            BreakRowAt(document, y + h);
            return rowBottom;
        }
        if (AvoidBreakInside && rowTop > aRect.Top) {
            // First the row with all that its cells span is kept whole; if that is too high for
            // the page, at least the row itself is. On a page from 0 to 1000, a row at 800 with
            // RowHeight 300 and SpanHeight 1200 fails the first test but moves by the second.
            if ((int64_t{y} + SpanHeight > document.PageBottom && pageHeight > SpanHeight) ||
                (rowBottom > document.PageBottom && pageHeight > RowHeight)) {
                BreakRowAt(document, y + h);
                return rowBottom;
            }
        } else if (BreakAfter && pageTop < rowBottom && int64_t{rowBottom} + h < document.PageBottom) {
            // The row stays on this page and ends it.
            document.PageBottom = rowBottom + h;
            document.PageBottomByRow = true;
        }
        if (MovesToNextPage(document, aRect, rowTop, y, SpanHeight)) {
            // The first row breaks at its very top, because the table's outer frame runs there and
            // has to go along to the next page.
            BreakRowAt(document, rowIndex == 0 ? y : y + h);
            return rowBottom;
        }
    }

    // SpanHeight and not RowHeight decides, as a cell spanning rows reaches below its own row. A
    // row 40 high at -150 with a span of 200 still shows 50 pixels in a window starting at 0.
    if (int64_t{rowTop} + SpanHeight >= aRect.Top && rowTop < aRect.Bottom &&
        (!document.Printing || document.PageBottom > y)) {
        int32_t cx = x;
        // An empty slot paints nothing but still takes its column's width, so the cells after it
        // stay in their columns. CellAtPoint walks the columns in the same way and must be kept in
        // step.
        for (int i = 0; i < Count(); ++i) {
            if (TCellObj* cell = Items(i))
                cell->Paint(canvas, aRect, cx, y, spacing, border3D, light, dark, region);
            cx += widths[std::min(i, MaxTableColumns)];
        }
    }
    return rowBottom;
}

int32_t TDocTable::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager&, int32_t x, int32_t, int32_t)
{
    const int32_t y = LayoutY;
    const int32_t y0 = y - Document->YOff;
    if (Document->Printing && MovesToNextPage(*Document, aRect, y0, y, DrawnHeight)) {
        // The table as a whole is put off here, so PageBottomByRow is left alone, unlike in
        // BreakRowAt.
        if (y < Document->PageBottom)
            Document->PageBottom = y;
    } else if (int64_t{y0} + DrawnHeight >= aRect.Top && y0 < aRect.Bottom &&
               (!Document->Printing || y < Document->PageBottom))
        PaintTable(canvas, aRect, x, y);
    // The caller gets the end of the table's flow whether or not anything was painted.
    return LayoutY + FlowHeight;
}

void TDocTable::PaintTable(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t x, int32_t y)
{
    const int32_t yOff = Document->YOff;
    // CellAtPoint reads RowsX, so hit tests go by where the table was last painted.
    RowsX = x + TableIndent;
    RowsY = y;
    const int32_t rowsTop = CaptionOnTop ? Caption->Cell->Paint(canvas, aRect, BoxWidth, x, y, 1000, 1000) : y;

    // BORDERCOLOR: every cell cuts its box out of this region, which then colours the spacing.
    plat::TRegion borderRegion;
    if (HasBorderColor)
        borderRegion = plat::CreateRectRgn(RowsX, std::max(rowsTop - yOff, aRect.Top - 1), RowsX + TableWidth,
                                           std::min(rowsTop + RowsHeight - yOff, aRect.Bottom));
    plat::TRegion* region = HasBorderColor ? &borderRegion : nullptr;

    int32_t rowY = rowsTop;
    for (int j = 0; j < Rows.Count(); ++j)
        rowY = Rows[j]->PaintRow(canvas, *Document, aRect, Widths, RowsX, rowY, yOff, CellSpacing, HasBorder,
                                 BorderColorLight, BorderColorDark, region, j);
    // The fill waits until the rows have cut out their cells; done earlier it would have to be
    // painted over by them.
    if (region)
        plat::FillRgn(*canvas, borderRegion, BorderColor | 0x02000000);

    // Each row brings only the gap above it, so the spacing below the last row is added here. The
    // frame comes after the region's fill, which would otherwise cover its lines.
    if (HasBorder)
        DrawFrame(*Document, *canvas, RowsX, rowsTop - yOff, RowsX + TableWidth - 1, rowY + CellSpacing - yOff - 1,
                  BorderColorLight, BorderColorDark, true);
    if (!CaptionOnTop)
        Caption->Cell->Paint(canvas, aRect, BoxWidth, x, rowsTop + RowsHeight, 1000, 1000);
}

// Queries.

template <class F> bool TDocTable::AnyContentCell(bool captionFirst, bool captionLast, bool reverse, F f) const
{
    // The walk ends at the first cell for which f returns true, and empty slots are skipped. An f
    // that always returns false therefore visits every cell.
    if (captionFirst && f(*Caption->Cell))
        return true;
    const int n = Rows.Count();
    for (int jj = 0; jj < n; ++jj) {
        const TCellList& row = *Rows[reverse ? n - 1 - jj : jj];
        const int m = row.Count();
        for (int ii = 0; ii < m; ++ii)
            if (const TCellObj* cell = row[reverse ? m - 1 - ii : ii]; cell && f(*cell->Cell))
                return true;
    }
    return captionLast && f(*Caption->Cell);
}

TCell* TDocTable::CellAtPoint(int32_t x, int32_t y, bool& inCaption) const
{
    inCaption = false;
    if (y < PosY || y >= FlowBottom)
        return nullptr;
    const bool inRows = RowsX <= x && int64_t{x} <= int64_t{RowsX} + TableWidth;
    const int32_t captionLeft = RowsX - TableIndent;
    const bool inCaptionBand = captionLeft <= x && int64_t{x} <= int64_t{captionLeft} + BoxWidth;
    // With PosY 100 and a caption 20 high on top, y 119 belongs to the caption and 120 to the
    // rows.
    const bool captionZone = CaptionOnTop ? y < PosY + CaptionHeight : y >= PosY + RowsHeight;
    if (captionZone) {
        inCaption = inCaptionBand;
        return inCaptionBand ? Caption->Cell.get() : nullptr;
    }
    if (!inRows)
        return nullptr;
    // All rows are searched, not just the one at y, since a cell spanning rows may start far above
    // the point. PaintY is set by TCellObj::Paint, so a cell can be found only where it was last
    // painted.
    for (int j = 0; j < Rows.Count(); ++j) {
        const TCellList& row = *Rows[j];
        int64_t cx = RowsX;
        for (int i = 0; i < row.Count(); ++i) {
            if (const TCellObj* cell = row[i]) {
                const int32_t top = cell->Cell->PaintY;
                if (cx <= x && x < cx + cell->CellWidth && top <= y && int64_t{y} < int64_t{top} + cell->CellHeight)
                    return cell->Cell.get();
            }
            cx += Widths[std::min(i, MaxTableColumns)];
        }
    }
    return nullptr;
}

LinkHits TDocTable::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                TFormControlObj*& formControl, std::string& title)
{
    bool inCaption = false;
    TCell* cell = CellAtPoint(x, y, inCaption);
    return cell ? cell->LinkAtPoint(canvas, x, y, urlTarget, formControl, title) : 0;
}

bool TDocTable::ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy)
{
    bool inCaption = false;
    TCell* cell = CellAtPoint(x, y, inCaption);
    return cell && cell->ImageAtPoint(x, y, obj, ix, iy);
}

int32_t TDocTable::CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                                int32_t& caretHeight, bool& inText)
{
    bool inCaption = false;
    TCell* cell = CellAtPoint(x, y, inCaption);
    if (!cell)
        return -1;
    const int32_t pos = cell->CaretAtPoint(canvas, x, y, caretX, caretY, caretHeight, inText);
    // A caption below the rows answers from its own top.
    if (pos >= 0 && inCaption && !CaptionOnTop)
        caretY += RowsHeight;
    return pos;
}

int32_t TDocTable::SearchText(int32_t pos, std::string_view subStr, bool matchCase)
{
    int32_t found = -1;
    // The caption is asked in its visual place, so the first hit is also the first in reading
    // order. The lambda keeps the answer in found as a side effect; with no hit it holds a
    // negative value.
    AnyContentCell(CaptionOnTop, !CaptionOnTop, false,
                   [&](TCell& cell) { return (found = cell.SearchText(pos, subStr, matchCase)) >= 0; });
    return found;
}

int32_t TDocTable::DocToSourcePos(int32_t pos)
{
    int32_t index = -1;
    AnyContentCell(CaptionOnTop, !CaptionOnTop, false,
                   [&](TCell& cell) { return (index = cell.DocToSourcePos(pos)) >= 0; });
    return index;
}

int32_t TDocTable::SourceToDocPos(int32_t sourceIndex, bool atEnd)
{
    int32_t pos = -1;
    // Searching from the end is the exact mirror of the forward walk: rows from the last, cells
    // from the right, then the caption, wherever it is drawn.
    AnyContentCell(!atEnd, atEnd, atEnd,
                   [&](TCell& cell) { return (pos = cell.SourceToDocPos(sourceIndex, atEnd)) >= 0; });
    return pos;
}

bool TDocTable::CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y)
{
    // The position just after the last character is allowed, for a caret at the end: with FirstPos
    // 50 and PosCount 20, 70 is asked and 71 is refused.
    if (PosCount == 0 || int64_t{pos} > int64_t{FirstPos} + PosCount)
        return false;
    return AnyContentCell(CaptionOnTop, !CaptionOnTop, false,
                          [&](TCell& cell) { return cell.CaretToPoint(canvas, pos, x, y); });
}

bool TDocTable::CharAt(int32_t pos, char& ch, TSectionBase*& obj)
{
    if (PosCount == 0 || pos < FirstPos || int64_t{pos} > int64_t{FirstPos} + PosCount)
        return false;
    return AnyContentCell(true, false, false, [&](TCell& cell) { return cell.CharAt(pos, ch, obj); });
}

void TDocTable::CopySelectedText()
{
    // Returning false keeps the walk going, as the selection may run over several cells.
    AnyContentCell(CaptionOnTop, !CaptionOnTop, false, [](TCell& cell) {
        cell.CopySelectedText();
        return false;
    });
}

} // namespace html
