// Table geometry: span expansion, column widths and the layout of rows, cells and caption.
#include "html/doc/document_state.h"
#include "html/layout/process_error.h"
#include "html/layout/table.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <numeric>

namespace html {

namespace {

constexpr const char* TooManyColumns = "Table has too many Columns";

// A proportional share whose divisor can be 0: MulDiv's failure value never becomes a width.
int32_t Share(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return 0;
    const int64_t q = int64_t{a} * b / c;
    return q > INT32_MAX || q < INT32_MIN ? 0 : plat::MulDiv(a, b, c);
}

int32_t SumOf(const TColumnArray& a, int from, int to)
{
    int64_t sum = 0;
    for (int k = from; k <= to; ++k)
        sum += a[k];
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

struct PlacedCell
{
    TCellObj* Cell;
    int Column;
};

// Calls f(cell, column) for every cell that is no placeholder, single columns first, then wider spans by width,
// each width in row and column order: a span spreads over columns that already hold their own cells' needs.
template <class F> void ForEachCellBySpan(TFreeList<TCellList>& rows, F f)
{
    std::vector<PlacedCell> spanning;
    for (int r = 0; r < rows.Count(); ++r) {
        TCellList& row = *rows[r];
        for (int c = 0; c < row.Count(); ++c) {
            TCellObj* cell = row[c];
            if (!cell || cell->ColSpan <= 0)
                continue;
            if (cell->ColSpan == 1)
                f(*cell, c);
            else
                spanning.push_back({cell, c});
        }
    }
    std::stable_sort(spanning.begin(), spanning.end(),
                     [](const PlacedCell& a, const PlacedCell& b) { return a.Cell->ColSpan < b.Cell->ColSpan; });
    for (const PlacedCell& p : spanning)
        f(*p.Cell, p.Column);
}

} // namespace

void TDocTable::ExpandSpans()
{
    if (Expanded)
        return;
    ColumnCount = 0;
    bool anyPixel = false;

    // Each cell's further columns become placeholders right after it: fillers when it spans rows too.
    for (int r = 0; r < Rows.Count(); ++r) {
        TCellList& row = *Rows[r];
        row.ApplyRowColor();
        for (int i = row.Count() - 1; i >= 0; --i) {
            TCellObj* cell = row[i];
            if (!cell)
                continue;
            cell->ApplyDefaults(CellPadding, row.BgImageUrl, row.BgPlacement);
            if (!cell->SpecWidthIsPercent && cell->SpecWidth > 0)
                anyPixel = true;
            if (HasBgColor && !cell->Cell->HasBackground) {
                cell->Cell->HasBackground = true;
                cell->Cell->BackgroundColor = BgColor;
            }
            // Before any placeholder is made: a huge COLSPAN must not allocate its columns first.
            if (int64_t{row.Count()} + cell->ColSpan - 1 > MaxTableColumns)
                throw EProcessError(TooManyColumns);
            for (int k = 1; k < cell->ColSpan; ++k) {
                if (cell->RowSpan > 1)
                    row.Insert(i + 1, NewFillerCell(Document, cell->RowSpan));
                else
                    row.Insert(i + 1, Owned<TCellObj>(nullptr));
            }
        }
        ColumnCount = std::max(ColumnCount, int32_t(row.Count()));
    }
    AnyPixelWidth = anyPixel;

    // Row spans: the rows below get a filler in the spanned column, padded with fillers up to it.
    const int rowCount = Rows.Count();
    for (int c = 0; c < ColumnCount; ++c)
        for (int r = 0; r < rowCount; ++r) {
            TCellList& row = *Rows[r];
            if (c >= row.Count() || !row[c])
                continue;
            TCellObj* cell = row[c];
            cell->RowSpan = std::min(cell->RowSpan, rowCount - r);
            for (int k = r + 1; k < r + cell->RowSpan; ++k) {
                TCellList& below = *Rows[k];
                while (below.Count() < c)
                    below.Add(NewFillerCell(Document, 0));
                below.Insert(c, NewFillerCell(Document, 0));
                if (below.Count() > MaxTableColumns)
                    throw EProcessError(TooManyColumns);
            }
        }

    // Cells that the fillers pushed beyond the columns looked at above keep spans no longer than the rows left.
    ColumnCount = 0;
    for (int r = 0; r < rowCount; ++r) {
        TCellList& row = *Rows[r];
        for (int i = 0; i < row.Count(); ++i)
            if (TCellObj* cell = row[i])
                cell->RowSpan = std::min(cell->RowSpan, rowCount - r);
        ColumnCount = std::max(ColumnCount, int32_t(row.Count()));
    }
    if (ColumnCount > MaxTableColumns)
        throw EProcessError(TooManyColumns);
    Expanded = true;
}

void TDocTable::ColumnWidthsPlain(plat::TCanvas* canvas, int32_t& totalMin, int32_t& totalMax, TColumnArray& minW,
                                  TColumnArray& maxW)
{
    minW.fill(0);
    maxW.fill(0);
    ForEachCellBySpan(Rows, [&](TCellObj& cell, int c) {
        int32_t min = 0, max = 0;
        cell.Cell->WidthRange(canvas, min, max);
        const int32_t e = CellSpacing + cell.HorzExtra;
        min += e;
        max += e;
        const bool pixelWidth = !cell.SpecWidthIsPercent && cell.SpecWidth > 0;
        const int s = cell.ColSpan;
        if (s == 1) {
            if (pixelWidth)
                max = std::max(min, cell.SpecWidth + e);
            minW[c] = std::max(minW[c], min);
            maxW[c] = std::max(maxW[c], max);
            return;
        }
        const int last = c + s - 1;
        const int32_t sumMin = SumOf(minW, c, last), sumMax = SumOf(maxW, c, last);
        // A spanning cell's own width is compared without the spacing and padding.
        if (pixelWidth) {
            min = std::max(min, cell.SpecWidth);
            max = std::max(min, cell.SpecWidth);
        }
        // The covered columns grow in proportion to what they have; with nothing, the first takes it all.
        auto grow = [&](TColumnArray& w, int32_t need, int32_t sum) {
            if (sum >= need)
                return;
            if (sum <= 0)
                w[c] = need;
            else
                for (int k = c; k <= last; ++k)
                    w[k] += plat::MulDiv(w[k], need - sum, sum);
        };
        grow(minW, min, sumMin);
        grow(maxW, max, sumMax);
    });
    totalMin = SumOf(minW, 0, ColumnCount - 1);
    totalMax = SumOf(maxW, 0, ColumnCount - 1);
}

void TDocTable::DistributePlain(plat::TCanvas* canvas, int32_t width, TColumnArray& minW, TColumnArray& maxW)
{
    int32_t totalMin = 0, totalMax = 0;
    ColumnWidthsPlain(canvas, totalMin, totalMax, minW, maxW);
    if (totalMin >= width)
        Widths = minW;
    else if (totalMax <= width)
        Widths = maxW;
    else {
        const int32_t d = totalMax - totalMin, extra = width - totalMin;
        Widths.fill(0);
        for (int k = 0; k < ColumnCount; ++k)
            Widths[k] = minW[k] + Share(maxW[k] - minW[k], extra, d);
    }
}

void TDocTable::ColumnWidthsPercent(plat::TCanvas* canvas, int32_t& totalMin, int32_t& totalMax, TColumnArray& minW,
                                    TColumnArray& maxW, int32_t pixelBase)
{
    minW.fill(0);
    maxW.fill(0);
    Percents.fill(0);
    ForEachCellBySpan(Rows, [&](TCellObj& cell, int c) {
        // The cell's percentage; a pixel width counts as its part of the base.
        int32_t p = 0;
        if (cell.SpecWidthIsPercent)
            p = cell.SpecWidth;
        else if (cell.SpecWidth > 0 && pixelBase > 0)
            p = std::min(1000, plat::MulDiv(cell.SpecWidth, 1000, pixelBase));

        int32_t min = 0, max = 0;
        cell.Cell->WidthRange(canvas, min, max);
        const int32_t e = CellSpacing + cell.HorzExtra;
        min += e;
        max += e;
        const int s = cell.ColSpan;
        if (s == 1) {
            maxW[c] = std::max(maxW[c], max);
            minW[c] = std::max(minW[c], min);
            Percents[c] = std::max(Percents[c], p);
            return;
        }

        const int last = c + s - 1;
        const int32_t sumMin = SumOf(minW, c, last), sumMax = SumOf(maxW, c, last);
        int32_t sumPct = 0;
        int unset = 0;
        for (int k = c; k <= last; ++k)
            if (Percents[k] > 0)
                sumPct += Percents[k];
            else
                ++unset;
        const int32_t extraMin = min - sumMin, extraMax = max - sumMax;

        if (p > 0 || sumPct > 0) {
            // The span's percentage spreads over its columns without one, or scales theirs when all have one.
            const int32_t each = unset > 0 ? std::max(0, (p - sumPct) / unset) : 0;
            if (unset == 0 && p > sumPct) {
                for (int k = c; k <= last; ++k)
                    Percents[k] = Share(Percents[k], p, sumPct);
            } else if (each > 0) {
                for (int k = c; k <= last; ++k)
                    if (Percents[k] == 0)
                        Percents[k] = each;
            }
            const int32_t t = std::max(sumPct, p);
            if (extraMin > 0) {
                if (unset > 0) {
                    if (sumMax > 0)
                        for (int k = c; k <= last; ++k)
                            minW[k] += Share(extraMin, maxW[k], sumMax);
                    else {
                        // Nothing to weigh the columns by: an even split, the remainder to the last.
                        for (int k = c; k <= last; ++k)
                            minW[k] += extraMin / s;
                        minW[last] += extraMin % s;
                    }
                } else
                    for (int k = c; k <= last; ++k)
                        minW[k] += Share(extraMin, Percents[k], t);
            }
            if (extraMax > 0) {
                if (unset > 0) {
                    for (int k = c; k <= last; ++k)
                        if (Percents[k] == 0)
                            maxW[k] += extraMax / unset;
                } else
                    for (int k = c; k <= last; ++k)
                        maxW[k] += Share(extraMax, Percents[k], t);
            }
        } else {
            if (extraMin > 0)
                for (int k = c; k <= last; ++k)
                    minW[k] = sumMin == 0 ? min / s : plat::MulDiv(min, minW[k], sumMin);
            if (extraMax > 0)
                for (int k = c; k <= last; ++k)
                    maxW[k] = sumMax == 0 ? max / s : plat::MulDiv(max, maxW[k], sumMax);
        }
    });
    totalMin = SumOf(minW, 0, ColumnCount - 1);
    totalMax = SumOf(maxW, 0, ColumnCount - 1);
}

void TDocTable::FitPercent(const TColumnArray& maxW, const TColumnArray& minW, int32_t width)
{
    // Each percentage column gets its share unless its minimum is more; that pins it.
    std::array<bool, MaxTableColumns + 1> pinned{};
    int32_t pctSum = 0, unset = 0, slack = 0;
    Widths.fill(0);
    for (int k = 0; k < ColumnCount; ++k) {
        if (Percents[k] > 0) {
            const int32_t p = plat::MulDiv(width, Percents[k], 1000);
            if (p > minW[k]) {
                Widths[k] = p;
                pctSum += Percents[k];
            } else {
                Widths[k] = minW[k];
                pinned[k] = true;
            }
        } else {
            Widths[k] = minW[k];
            ++unset;
            slack += maxW[k] - minW[k];
        }
    }
    int32_t diff = SumOf(Widths, 0, ColumnCount - 1) - width;

    if (diff < 0) {
        // Room left: to the columns without a percentage by their slack, or evenly; else by percentage.
        const int32_t r = -diff;
        for (int k = 0; k < ColumnCount; ++k) {
            if (unset > 0) {
                if (Percents[k] > 0)
                    continue;
                if (slack > 0 && r / 4 <= slack)
                    Widths[k] += Share(r, maxW[k] - minW[k], slack);
                else
                    Widths[k] += r / unset;
            } else if (Percents[k] > 0 && !pinned[k])
                Widths[k] += Share(r, Percents[k], pctSum);
        }
    } else if (diff > 0) {
        // Too wide: percentage columns give back their share; one that would fall below its minimum is pinned
        // there, and the rest is shared out again.
        bool pinnedOne = true;
        for (int pass = 0; pass < 4 && pinnedOne; ++pass) {
            pinnedOne = false;
            for (int k = 0; k < ColumnCount; ++k) {
                if (Percents[k] <= 0 || pinned[k])
                    continue;
                if (Widths[k] - Share(diff, Percents[k], pctSum) < minW[k]) {
                    pinned[k] = true;
                    pinnedOne = true;
                    diff -= Widths[k] - minW[k];
                    pctSum -= Percents[k];
                    Widths[k] = minW[k];
                }
            }
        }
        for (int k = 0; k < ColumnCount; ++k)
            if (Percents[k] > 0 && !pinned[k])
                Widths[k] -= Share(diff, Percents[k], pctSum);
    }

    // Rounding: an excess comes off the first column that is free to give, a shortfall goes to column 0.
    const int32_t excess = SumOf(Widths, 0, ColumnCount - 1) - width;
    if (excess > 0) {
        for (int k = 0; k < ColumnCount; ++k)
            if (!pinned[k]) {
                Widths[k] -= excess;
                break;
            }
    } else if (excess < 0)
        Widths[0] -= excess;
}

void TDocTable::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    ExpandSpans();
    TColumnArray minW, maxW;
    int32_t totalMin = 0, totalMax = 0;
    if (AnyPixelWidth && SpecWidth == 0)
        ColumnWidthsPlain(canvas, totalMin, totalMax, minW, maxW);
    else
        ColumnWidthsPercent(canvas, totalMin, totalMax, minW, maxW, SpecWidthIsPercent ? 0 : SpecWidth);
    min = totalMin + CellSpacing;
    max = totalMax + CellSpacing;
    if (!SpecWidthIsPercent) {
        min = std::max(min, SpecWidth);
        max = std::max(max, SpecWidth);
    }
    int32_t captionMax = 0;
    Caption->Cell->WidthRange(canvas, CaptionMinWidth, captionMax);
    min = std::max(min, CaptionMinWidth);
    max = std::max(max, CaptionMinWidth);
}

void TDocTable::SettleColumnWidths(plat::TCanvas* canvas, int32_t w, bool specified)
{
    TColumnArray minW, maxW;
    if (AnyPixelWidth && !specified) {
        DistributePlain(canvas, w, minW, maxW);
        return;
    }
    int32_t totalMin = 0, totalMax = 0;
    ColumnWidthsPercent(canvas, totalMin, totalMax, minW, maxW, w);
    if (totalMin >= w) {
        Widths = minW;
        return;
    }
    if (specified) {
        FitPercent(maxW, minW, w);
        return;
    }

    int32_t pctSum = 0;
    for (int k = 0; k < ColumnCount; ++k)
        pctSum += Percents[k];
    if (pctSum > 0 && pctSum <= 1000) {
        // The width the percentages imply: the widest column for its percentage, or the other columns for the
        // percent they have left (a table that is wholly percentages plus one more column wants "unlimited").
        int32_t nonPctMax = 0, pctImplied = 0;
        for (int k = 0; k < ColumnCount; ++k)
            if (Percents[k] > 0)
                pctImplied = std::max(pctImplied, plat::MulDiv(maxW[k], 1000, Percents[k]));
            else
                nonPctMax += maxW[k];
        const int32_t e = pctSum < 1000 ? plat::MulDiv(nonPctMax, 1000, 1000 - pctSum) : nonPctMax > 0 ? 30000 : 0;
        const int32_t wanted = std::max(pctImplied, e);
        if (wanted <= w) {
            const int32_t rest = plat::MulDiv(wanted, 1000 - pctSum, 1000);
            Widths.fill(0);
            for (int k = 0; k < ColumnCount; ++k)
                Widths[k] = Percents[k] > 0 ? plat::MulDiv(wanted, Percents[k], 1000) : Share(maxW[k], rest, nonPctMax);
            return;
        }
        // Too wide: percentages whose share is below their column's minimum are dropped, the others are scaled
        // down to what the fixed columns leave, until they fit.
        int32_t previousN = 268435455;
        for (;;) {
            int64_t pctTotal = 0, fixed = 0;
            bool anyPct = false;
            for (int k = 0; k < ColumnCount; ++k) {
                if (Percents[k] > 0) {
                    const int32_t p = plat::MulDiv(w, Percents[k], 1000);
                    if (minW[k] > p) {
                        Percents[k] = 0;
                        fixed += minW[k];
                    } else {
                        pctTotal += p;
                        anyPct = true;
                    }
                } else
                    fixed += minW[k];
            }
            if (!anyPct)
                break;
            if (pctTotal + fixed <= w) {
                for (int k = 0; k < ColumnCount; ++k)
                    if (Percents[k] > 0)
                        minW[k] = maxW[k] = plat::MulDiv(w, Percents[k], 1000);
                totalMin = SumOf(minW, 0, ColumnCount - 1);
                totalMax = SumOf(maxW, 0, ColumnCount - 1);
                break;
            }
            // Strictly below the last pass's bound, so the loop ends.
            int32_t n = static_cast<int32_t>(std::max<int64_t>(w - fixed, INT32_MIN + 1));
            if (n >= previousN)
                n = previousN - 1;
            previousN = n;
            for (int k = 0; k < ColumnCount; ++k)
                if (Percents[k] > 0)
                    Percents[k] = Share(Percents[k], n, static_cast<int32_t>(std::min<int64_t>(pctTotal, INT32_MAX)));
        }
    }

    const int32_t range = totalMax - totalMin;
    if (totalMax <= w || range == 0)
        Widths = maxW;
    else {
        Widths.fill(0);
        for (int k = 0; k < ColumnCount; ++k)
            Widths[k] = minW[k] + Share(maxW[k] - minW[k], w - totalMin, range);
    }
}

void TDocTable::RowHeights(plat::TCanvas* canvas, std::vector<int32_t>& heights)
{
    // Pass p measures the cells that span p rows; a taller span spreads its excess over its rows.
    const int n = Rows.Count();
    heights.assign(n, 0);
    bool later = true;
    for (int32_t p = 1; later; ++p) {
        later = false;
        for (int j = 0; j + p <= n; ++j) {
            const int32_t h = Rows[j]->TallestCellInPass(canvas, Widths, later, CellSpacing, p) + CellSpacing;
            if (p == 1) {
                heights[j] = h;
                continue;
            }
            const int32_t s = std::accumulate(heights.begin() + j, heights.begin() + j + p, int32_t{0});
            if (s < h) {
                const int32_t grow = (h - s) / p;
                for (int k = j; k < j + p; ++k)
                    heights[k] += grow;
                heights[j + p - 1] += (h - s) % p;
            }
        }
    }
}

void TDocTable::LayOutCaption(plat::TCanvas* canvas, int32_t y, int32_t captionMax, int32_t& curs)
{
    // Percentages inside the caption refer to its widest width.
    int32_t maxWidth = 0;
    CaptionHeight = Caption->Cell->LayOut(canvas, y, BoxWidth, captionMax, maxWidth, curs);
}

int32_t TDocTable::LayOut(plat::TCanvas* canvas, int32_t, int32_t y, int32_t, int32_t, int32_t, int32_t,
                          IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    LayoutY = PosY = DrawnTop = y;
    FirstPos = curs;
    // A list item waiting for its first baseline gets the table's bottom.
    int32_t* baseline =
        Document && Document->BaselineRequest && *Document->BaselineRequest == 0 ? Document->BaselineRequest : nullptr;

    const int32_t room = iMgr.RightEdgeAt(y) - iMgr.LeftEdgeAt(y);
    const bool specified = SpecWidth > 0;
    int32_t w = room;
    if (specified)
        w = SpecWidthIsPercent ? plat::MulDiv(room, SpecWidth, 1000) : SpecWidth;
    w = std::max(w - CellSpacing, 20);

    ExpandSpans();
    SettleColumnWidths(canvas, w, specified);

    TableWidth = CellSpacing + SumOf(Widths, 0, ColumnCount - 1);
    int32_t captionMax = 0;
    Caption->Cell->WidthRange(canvas, CaptionMinWidth, captionMax);
    BoxWidth = std::max(TableWidth, CaptionMinWidth);

    std::vector<int32_t> heights;
    RowHeights(canvas, heights);

    int32_t rowY = y;
    if (CaptionOnTop) {
        LayOutCaption(canvas, y, captionMax, curs);
        FlowHeight = CaptionHeight;
        rowY += CaptionHeight;
    } else
        FlowHeight = 0;

    // A HEIGHT taller than the rows: every row grows evenly, the last takes what rounding leaves.
    const int n = Rows.Count();
    const int64_t sum = std::accumulate(heights.begin(), heights.end(), int64_t{0});
    const int64_t wantedRows = int64_t{SpecHeight} - CellSpacing;
    if (n > 0 && sum < wantedRows) {
        const int32_t grow = static_cast<int32_t>((wantedRows - sum) / n);
        int64_t above = 0;
        for (int j = 0; j + 1 < n; ++j) {
            heights[j] += grow;
            above += heights[j];
        }
        heights[n - 1] = static_cast<int32_t>(wantedRows - above);
    }

    for (int j = 0; j < n; ++j) {
        TCellList& row = *Rows[j];
        row.RowHeight = heights[j];
        row.SpanHeight = 0;
        FlowHeight += heights[j];
        for (int i = 0; i < row.Count(); ++i)
            if (TCellObj* cell = row[i]) {
                const int last = std::min(j + cell->RowSpan, n);
                cell->CellHeight = std::accumulate(heights.begin() + j, heights.begin() + std::max(j, last), 0);
                row.SpanHeight = std::max(row.SpanHeight, cell->CellHeight);
            }
        row.PlaceCells(canvas, rowY, curs, CellSpacing);
        rowY += heights[j];
    }
    FlowHeight += CellSpacing;
    RowsHeight = FlowHeight - (CaptionOnTop ? CaptionHeight : 0);

    if (!CaptionOnTop) {
        LayOutCaption(canvas, LayoutY + RowsHeight, captionMax, curs);
        FlowHeight += CaptionHeight;
    }
    TableIndent = (BoxWidth - TableWidth) / 2;
    PosCount = curs - FirstPos;
    maxWidth = BoxWidth;
    DrawnHeight = FlowHeight;
    FlowBottom = DrawnBottom = LayoutY + FlowHeight;
    if (baseline)
        *baseline = LayoutY + FlowHeight;
    return FlowHeight;
}

} // namespace html
