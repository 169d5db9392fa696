#pragma once
// Tables: the table section, its rows and its cells. A row holds one entry per column once spans are expanded;
// an entry may be nil (a column covered by a span of a cell without row span) or a filler with ColSpan 0.
#include "html/layout/cell.h"
#include "html/style/style_props.h"
#include "html/style/style_units.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TBitmap;
class TRegion;
} // namespace plat

namespace html {

class TAttributeList;

inline constexpr int MaxTableColumns = 200;
// Column widths, percentages and the layout's minimum and maximum widths: fixed, no allocation per column.
using TColumnArray = std::array<int32_t, MaxTableColumns + 1>;

// The system's highlight and shadow colours: a table's 3-D colours unless its attributes give others.
inline constexpr TColor DefaultBorderLight = 0x80000014;
inline constexpr TColor DefaultBorderDark = 0x80000010;

using TBgPlacement = BackgroundPosRec[2];

class TCellObj
{
public:
    // properties is nullptr for the caption and for fillers: the attributes alone make the cell.
    TCellObj(TDocState* document, TProperties* properties, TAttributeList* attributes, AlignKind defaultVertAlign);
    // The print copy; backgrounds only when the document prints them.
    TCellObj(TDocState* document, const TCellObj& source);
    ~TCellObj();
    TCellObj(const TCellObj&) = delete;
    TCellObj& operator=(const TCellObj&) = delete;

    int32_t ColSpan = 1; // 0: a filler that a span covers
    int32_t RowSpan = 1;
    int32_t CellWidth = 0, CellHeight = 0; // of the spanned columns and rows, one spacing included
    int32_t ContentHeight = 0;
    int32_t SpecHeight = 0; // a minimum
    int32_t VOffset = 0;
    AlignKind VertAlign = 0; // 1 top, 2 middle, 3 and 4 bottom
    int32_t SpecWidth = 0;   // pixels, or tenths of a percent when SpecWidthIsPercent
    bool SpecWidthIsPercent = false;
    int32_t EmSize = 0, ExSize = 0;
    TBgPlacement BackgroundPlacement{};
    int32_t PaddingTop = 0, PaddingRight = 0, PaddingBottom = 0, PaddingLeft = 0;
    int32_t BorderTop = 0, BorderRight = 0, BorderBottom = 0, BorderLeft = 0;
    int32_t HorzExtra = 0, VertExtra = 0;
    bool HasBorder = false;
    std::unique_ptr<TCell> Cell; // its background colour is the cell's
    bool BackgroundPending = false;
    std::unique_ptr<TImageObj> BackgroundImage;
    std::unique_ptr<plat::TBitmap> TileBitmap, TileMask, ScratchBitmap;
    bool SolidTile = false;
    TBoxValues BoxValues{};
    TBoxVariants BoxVariants{};
    bool BreakBefore = false, BreakAfter = false, AvoidBreakInside = false;

    // Once, when spans are expanded: unset or percentage paddings become the table's; a row image applies.
    void ApplyDefaults(int32_t tablePadding, const std::string& rowImageUrl, const TBgPlacement& rowPlacement);
    // Aligns and lays out the content inside the row at y; document positions are handed out here.
    void LayOutInRow(plat::TCanvas* canvas, int32_t y, int32_t& curs, int32_t spacing);
    // x window, y document; region, when given, loses the cell's rectangle.
    void Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t x, int32_t y, int32_t spacing, bool border3D,
               TColor light, TColor dark, plat::TRegion* region);

private:
    void PaintBackground(plat::TCanvas& canvas, const plat::TRect& padBox, const plat::TRect& aRect, int32_t spacing);
    TDocState* document_;
};

// A row.
class TCellList : public TFreeList<TCellObj>
{
public:
    TCellList(TAttributeList* attributes, TProperties* properties);
    TCellList(TDocState* document, const TCellList& source);

    int32_t RowHeight = 0, SpecRowHeight = 0, SpanHeight = 0;
    bool HasBgColor = false;
    TColor BgColor = 0;
    std::string BgImageUrl;
    TBgPlacement BgPlacement{};
    bool BreakBefore = false, BreakAfter = false, AvoidBreakInside = false;

    void AddCell(std::unique_ptr<TCellObj> cell);
    void ApplyRowColor();
    // The tallest cell whose row span is pass; later is set when a cell waits for a later pass.
    int32_t TallestCellInPass(plat::TCanvas* canvas, const TColumnArray& widths, bool& later, int32_t spacing,
                              int32_t pass);
    void PlaceCells(plat::TCanvas* canvas, int32_t y, int32_t& curs, int32_t spacing);
    // Returns the document Y just below the row; when printing it may move the page bottom up to the row.
    int32_t PaintRow(plat::TCanvas* canvas, TDocState& document, const plat::TRect& aRect, const TColumnArray& widths,
                     int32_t x, int32_t y, int32_t yOff, int32_t spacing, bool border3D, TColor light, TColor dark,
                     plat::TRegion* region, int rowIndex);
};

class TDocTable : public TSectionBase
{
public:
    TDocTable(TDocState* document, TCellBasic* parentCell, TProperties* properties, TAttributeList* attributes);
    TDocTable(TDocState* document, const TDocTable& source);
    ~TDocTable() override;

    TFreeList<TCellList> Rows;
    std::unique_ptr<TCellObj> Caption;
    bool Expanded = false;
    bool HasBorder = false;
    bool CaptionOnTop = true;
    int32_t TableIndent = 0; // X of the rows inside the table box
    bool Floating = false;
    int32_t ColumnCount = 0;
    int32_t TableWidth = 0, BoxWidth = 0; // of the rows, of the box with the caption
    int32_t SpecWidth = 0;
    bool SpecWidthIsPercent = false;
    int32_t SpecHeight = 0;
    bool AnyPixelWidth = false;
    int32_t CaptionHeight = 0, RowsHeight = 0;
    int32_t CellPadding = 1, CellSpacing = 2;
    int32_t CaptionMinWidth = 0;
    TColumnArray Widths{};
    TColumnArray Percents{}; // tenths of a percent, 0 for none
    TColor BorderColorLight = DefaultBorderLight, BorderColorDark = DefaultBorderDark;
    int32_t RowsX = 0, RowsY = 0; // where the rows were last painted: window X, document Y
    bool HasBgColor = false;
    TColor BgColor = 0;
    bool HasBorderColor = false;
    TColor BorderColor = 0;

    // A placeholder under a row span.
    static std::unique_ptr<TCellObj> NewFillerCell(TDocState* document, int32_t rowSpan);

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    void CopySelectedText() override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                         TFormControlObj*& formControl, std::string& title) override;
    bool ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy) override;
    int32_t CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                         int32_t& caretHeight, bool& inText) override;
    int32_t SearchText(int32_t pos, std::string_view subStr, bool matchCase) override;
    int32_t DocToSourcePos(int32_t pos) override;
    int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd) override;
    bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y) override;
    bool CharAt(int32_t pos, char& ch, TSectionBase*& obj) override;
    void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max) override;
    void UnlinkFromDocument() override;

    // Inserts the span placeholders, once; raises EProcessError past MaxTableColumns columns.
    void ExpandSpans();
    void ColumnWidthsPlain(plat::TCanvas* canvas, int32_t& totalMin, int32_t& totalMax, TColumnArray& minW,
                           TColumnArray& maxW);
    void DistributePlain(plat::TCanvas* canvas, int32_t width, TColumnArray& minW, TColumnArray& maxW);
    void ColumnWidthsPercent(plat::TCanvas* canvas, int32_t& totalMin, int32_t& totalMax, TColumnArray& minW,
                             TColumnArray& maxW, int32_t pixelBase);
    void FitPercent(const TColumnArray& maxW, const TColumnArray& minW, int32_t width);
    // x window, y document: the caption, the border-colour region, the rows and the raised frame.
    void PaintTable(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t x, int32_t y);

private:
    // The content cell under a document point: the caption's or a cell's; nullptr for none. inCaption tells which.
    TCell* CellAtPoint(int32_t x, int32_t y, bool& inCaption) const;
    // Calls f on the caption's content cell (first or last as asked) and every cell's in row order, or in reverse
    // order, until f answers true; answers whether one did.
    template <class F> bool AnyContentCell(bool captionFirst, bool captionLast, bool reverse, F f) const;
    void LayOutCaption(plat::TCanvas* canvas, int32_t y, int32_t captionMax, int32_t& curs);
    // The column widths for a layout width w (after expansion).
    void SettleColumnWidths(plat::TCanvas* canvas, int32_t w, bool specified);
    void RowHeights(plat::TCanvas* canvas, std::vector<int32_t>& heights);
};

} // namespace html
