/*
 * Turns table markup into cells, rows and table settings, and places a cell's content inside its
 * row. The constructors read attributes first and style properties after them, so a usable style
 * value takes over from the attribute's. Span expansion then calls ApplyRowColor and
 * ApplyDefaults, which settle the padding and border sums that measuring relies on.
 * TallestCellInPass fixes cell widths and content heights, the table layout derives CellHeight
 * from the row heights, and PlaceCells hands out the final positions through the running curs. The
 * copying constructors rebuild the same tree for another document, whose PrintTableBackground
 * decides about backgrounds.
 */
#include "html/layout/table.h"

#include "html/doc/document_state.h"
#include "html/images/shared_graphics.h"
#include "html/layout/image_obj.h"
#include "html/style/colors.h"
#include "platform/gui/bitmap.h"
#include "html/support/attributes.h"

#include <algorithm>
#include <cstdlib>

namespace html {

namespace {

// The result tells whether the text parsed as a colour; most callers store it directly as their
// has-colour flag.
bool ParseAttrColor(const TAttribute& a, TColor& color)
{
    return ParseColor(a.TextValue, false, color);
}

bool HasPercent(std::string_view text)
{
    return text.find('%') != std::string_view::npos;
}

} // namespace

// Cells.

TCellObj::TCellObj(TDocState* document, TProperties* properties, TAttributeList* attributes, AlignKind defaultVertAlign)
    : VertAlign(defaultVertAlign), Cell(std::make_unique<TCell>(document)), document_(document)
{
    // Held back until attributes and style have both been read, so that a single image object is
    // created from the final choice.
    std::string imageUrl;
    if (attributes)
        for (int i = 0; i < attributes->Count(); ++i) {
            const TAttribute& a = *attributes->Items(i);
            switch (a.Symbol) {
            case BgColorSy:
                Cell->HasBackground = ParseAttrColor(a, Cell->BackgroundColor);
                break;
            case BackgroundSy:
                imageUrl = a.TextValue;
                break;
            case ColSpanSy:
                // Values of 0 and below are ignored, which keeps ColSpan 0 reserved for the
                // fillers that NewFillerCell makes.
                if (a.NumValue > 1)
                    ColSpan = a.NumValue;
                break;
            case RowSpanSy:
                if (a.NumValue > 1)
                    RowSpan = a.NumValue;
                break;
            case WidthSy:
                // Percentages are kept in tenths: WIDTH="25%" gives 250 with the flag set. A
                // percentage outside 1 to 100, or a pixel width that is not positive, leaves the
                // cell without a width of its own.
                if (!HasPercent(a.TextValue)) {
                    if (a.NumValue > 0)
                        SpecWidth = a.NumValue;
                } else if (a.NumValue >= 1 && a.NumValue <= 100) {
                    SpecWidth = a.NumValue * 10;
                    SpecWidthIsPercent = true;
                }
                break;
            case HeightSy:
                SpecHeight = a.NumValue;
                break;
            default:
                break;
            }
        }
    // Captions and fillers stop here, so their paddings and borders stay 0 and ApplyDefaults does
    // not replace them with the table's padding.
    if (!properties)
        return;

    // Baseline is no cell alignment: the VALIGN default stays.
    AlignKind align = 0;
    if (properties->VerticalAlignment(align) && (align == 1 || align == 2 || align == 4))
        VertAlign = align;

    properties->BoxVariants(BoxVariants);
    EmSize = properties->EmPixels;
    ExSize = properties->ExPixels;
    int autoCount = 0;
    // EmSize and ExSize must be set before this call, because the conversion takes them.
    ConvertBoxValues(BoxVariants, 100, 0, EmSize, ExSize, autoCount, BoxValues);
    if (BoxValues[piWidth] > 0) {
        const StyleValue& written = BoxVariants[piWidth];
        if (written.IsText() && HasPercent(written.Text())) {
            // Converted against 100, the pixels are the percentage; a full 100 % is left to the columns.
            if (BoxValues[piWidth] < 100) {
                // A style width of 40% was converted to 40 and is stored as 400 tenths.
                SpecWidth = BoxValues[piWidth] * 10;
                SpecWidthIsPercent = true;
            }
        } else {
            // The flag must be cleared along with the new value: after WIDTH="50%" and a style
            // width of 80 pixels, a flag left set would make the 80 mean 8 percent.
            SpecWidth = BoxValues[piWidth];
            SpecWidthIsPercent = false;
        }
    }
    if (BoxValues[piHeight] > 0)
        SpecHeight = BoxValues[piHeight];

    // clNone means the style gives no background of its own; a BGCOLOR read above then stays in
    // force.
    const TColor own = properties->OwnBackgroundColor();
    if (own != plat::clNone) {
        Cell->HasBackground = true;
        Cell->BackgroundColor = own;
    }

    if (properties->Values[piBackgroundImage].IsText())
        properties->BackgroundImageUrl(imageUrl);
    if (!imageUrl.empty() && document) {
        BackgroundImage = TImageObj::CreateFromUrl(*document, imageUrl);
        properties->BackgroundPlacement(EmSize, ExSize, BackgroundPlacement);
    }

    HasBorder = properties->HasBorder();
    // Paddings are stored as delivered, possibly negative. HorzExtra and VertExtra are therefore
    // not valid until ApplyDefaults has run.
    TBoxValues paddings{};
    CellPaddingValues(BoxVariants, EmSize, ExSize, paddings);
    PaddingTop = paddings[piPaddingTop];
    PaddingRight = paddings[piPaddingRight];
    PaddingBottom = paddings[piPaddingBottom];
    PaddingLeft = paddings[piPaddingLeft];
    if (HasBorder) {
        BorderTop = std::max(0, BoxValues[piBorderTopWidth]);
        BorderRight = std::max(0, BoxValues[piBorderRightWidth]);
        BorderBottom = std::max(0, BoxValues[piBorderBottomWidth]);
        BorderLeft = std::max(0, BoxValues[piBorderLeftWidth]);
    }
    properties->PageBreakFlags(BreakBefore, BreakAfter, AvoidBreakInside);
}

// The geometry is taken over as it stands, including the sums made by ApplyDefaults, so a copy of
// an expanded cell needs no second call. BackgroundPending and the tile bitmaps start fresh;
// LayOutInRow sets the flag again for the copy's own image.
TCellObj::TCellObj(TDocState* document, const TCellObj& source)
    : ColSpan(source.ColSpan), RowSpan(source.RowSpan), CellWidth(source.CellWidth), CellHeight(source.CellHeight),
      ContentHeight(source.ContentHeight), SpecHeight(source.SpecHeight), VOffset(source.VOffset),
      VertAlign(source.VertAlign), SpecWidth(source.SpecWidth), SpecWidthIsPercent(source.SpecWidthIsPercent),
      EmSize(source.EmSize), ExSize(source.ExSize), PaddingTop(source.PaddingTop), PaddingRight(source.PaddingRight),
      PaddingBottom(source.PaddingBottom), PaddingLeft(source.PaddingLeft), BorderTop(source.BorderTop),
      BorderRight(source.BorderRight), BorderBottom(source.BorderBottom), BorderLeft(source.BorderLeft),
      HorzExtra(source.HorzExtra), VertExtra(source.VertExtra), HasBorder(source.HasBorder),
      Cell(std::make_unique<TCell>(document, *source.Cell)), BoxValues(source.BoxValues),
      BoxVariants(source.BoxVariants), BreakBefore(source.BreakBefore), BreakAfter(source.BreakAfter),
      AvoidBreakInside(source.AvoidBreakInside), document_(document)
{
    std::copy(std::begin(source.BackgroundPlacement), std::end(source.BackgroundPlacement), BackgroundPlacement);
    // The receiving document decides, not the source's. The image is cloned into that document, so
    // the two cells do not share one image object.
    if (document && document->PrintTableBackground) {
        Cell->HasBackground = source.Cell->HasBackground;
        Cell->BackgroundColor = source.Cell->BackgroundColor;
        if (source.BackgroundImage)
            BackgroundImage = TImageObj::CreateClone(*document, *source.BackgroundImage);
    }
}

// Defined here because the header only forward-declares TBitmap, and destroying the bitmap
// pointers needs the complete type.
TCellObj::~TCellObj() = default;

void TCellObj::ApplyDefaults(int32_t tablePadding, const std::string& rowImageUrl, const TBgPlacement& rowPlacement)
{
    // Unset paddings come as -1 and percentages as negative numbers: the table's padding stands for both.
    for (int32_t* padding : {&PaddingTop, &PaddingRight, &PaddingBottom, &PaddingLeft})
        if (*padding < 0)
            *padding = tablePadding;
    // With a table padding of 4, an unset left padding, a right padding of 10 and side borders of
    // 1, HorzExtra is 4 + 1 + 1 + 10 = 16. Negative paddings must be replaced first or they would
    // shrink the sum.
    HorzExtra = PaddingLeft + BorderLeft + BorderRight + PaddingRight;
    VertExtra = PaddingTop + BorderTop + BorderBottom + PaddingBottom;
    // The cell's own image wins over the row's. A row image is applied by giving the cell its own
    // image object and the row's placement.
    if (!rowImageUrl.empty() && !BackgroundImage && document_) {
        BackgroundImage = TImageObj::CreateFromUrl(*document_, rowImageUrl);
        std::copy(std::begin(rowPlacement), std::end(rowPlacement), BackgroundPlacement);
    }
}

void TCellObj::LayOutInRow(plat::TCanvas* canvas, int32_t y, int32_t& curs, int32_t spacing)
{
    // An empty cell is not laid out, and its background image is never measured, so never drawn.
    if (Cell->Empty())
        return;

    // CellHeight includes one spacing, so that comes off too. A CellHeight of 60 with content 20,
    // spacing 2 and VertExtra 8 leaves 30: middle alignment moves the content down by 15, bottom
    // by 30. ContentHeight and CellHeight must both be set before this.
    const int32_t room = CellHeight - ContentHeight - spacing - VertExtra;
    if (VertAlign == 2)
        VOffset = room / 2;
    else if (VertAlign == 3 || VertAlign == 4)
        VOffset = room;
    else
        VOffset = 0;

    int32_t maxWidth = 0;
    // The width is the same as in TallestCellInPass, so the content is laid out at the width its
    // ContentHeight was measured for.
    Cell->LayOut(canvas, y + spacing + PaddingTop + BorderTop + VOffset, CellWidth - spacing - HorzExtra, 0, maxWidth,
                 curs);

    if (BackgroundImage && document_ && document_->ShowImages && canvas) {
        BackgroundImage->Measure(*canvas, 100, nullptr);
        // An image that measures as the shared broken-image bitmap is unlinked and dropped,
        // leaving the cell with just its background colour, if any.
        if (BackgroundImage->Image == BrokenImageBitmap.get()) {
            BackgroundImage->UnlinkFromDocument();
            BackgroundImage.reset();
        } else {
            BackgroundImage->SizeSettled = true;
            BackgroundPending = true;
        }
    }
}

// Rows.

TCellList::TCellList(TAttributeList* attributes, TProperties* properties)
{
    if (attributes)
        for (int i = 0; i < attributes->Count(); ++i) {
            const TAttribute& a = *attributes->Items(i);
            if (a.Symbol == BgColorSy)
                HasBgColor = ParseAttrColor(a, BgColor);
            else if (a.Symbol == BackgroundSy)
                BgImageUrl = a.TextValue;
            else if (a.Symbol == HeightSy)
                SpecRowHeight = a.NumValue;
        }
    if (!properties)
        return;
    const TColor own = properties->OwnBackgroundColor();
    if (own != plat::clNone) {
        HasBgColor = true;
        BgColor = own;
    }
    if (properties->Values[piBackgroundImage].IsText())
        properties->BackgroundImageUrl(BgImageUrl);
    if (!BgImageUrl.empty())
        properties->BackgroundPlacement(properties->EmPixels, properties->ExPixels, BgPlacement);
    properties->PageBreakFlags(BreakBefore, BreakAfter, AvoidBreakInside);
}

// Row colour, row image and SpecRowHeight are not copied: in an expanded table the cells already
// carry them. Row heights start at 0 until the copy is laid out.
TCellList::TCellList(TDocState* document, const TCellList& source)
    : BreakBefore(source.BreakBefore), BreakAfter(source.BreakAfter), AvoidBreakInside(source.AvoidBreakInside)
{
    for (int i = 0; i < source.Count(); ++i) {
        // Nil entries are copied as nil, because an entry's index is its column number.
        const TCellObj* cell = source[i];
        if (cell)
            Add(std::make_unique<TCellObj>(document, *cell));
        else
            Add(Owned<TCellObj>(nullptr));
    }
}

void TCellList::AddCell(std::unique_ptr<TCellObj> cell)
{
    // The row takes on a page-break flag as soon as one of its cells has it. A row height of 30
    // raises a cell's 20 to 30 but leaves a cell's 50 alone.
    if (cell) {
        BreakBefore = BreakBefore || cell->BreakBefore;
        BreakAfter = BreakAfter || cell->BreakAfter;
        AvoidBreakInside = AvoidBreakInside || cell->AvoidBreakInside;
        if (SpecRowHeight > 0)
            cell->SpecHeight = std::max(SpecRowHeight, cell->SpecHeight);
        Add(std::move(cell));
    } else
        Add(Owned<TCellObj>(nullptr));
}

// ExpandSpans calls this before it applies the table's colour, which gives the order cell, row,
// table.
void TCellList::ApplyRowColor()
{
    if (!HasBgColor)
        return;
    for (int i = 0; i < Count(); ++i)
        if (TCellObj* cell = Items(i); cell && !cell->Cell->HasBackground) {
            cell->Cell->HasBackground = true;
            cell->Cell->BackgroundColor = BgColor;
        }
}

// Returns 0 when no cell has this row span. The flag later is only ever set here, so the caller
// must clear it before a pass.
int32_t TCellList::TallestCellInPass(plat::TCanvas* canvas, const TColumnArray& widths, bool& later, int32_t spacing,
                                     int32_t pass)
{
    int32_t tallest = 0;
    for (int i = 0; i < Count(); ++i) {
        TCellObj* cell = Items(i);
        if (!cell || cell->ColSpan <= 0)
            continue;
        // The limit keeps k inside the widths array. A cell at column 2 with ColSpan 3 adds up
        // columns 2 to 4.
        const int last = std::min(i + cell->ColSpan - 1, MaxTableColumns);
        int64_t width = 0;
        for (int k = i; k <= last; ++k)
            width += widths[k];
        cell->CellWidth = static_cast<int32_t>(width);
        if (cell->RowSpan == pass) {
            // Measured only: the positions are handed out when the cells are placed.
            int32_t maxWidth = 0, curs = 0;
            cell->ContentHeight =
                cell->Cell->LayOut(canvas, 0, cell->CellWidth - cell->HorzExtra - spacing, 0, maxWidth, curs);
            // SpecHeight is compared with the content plus padding and borders: 50 against 20 + 8
            // gives 50.
            tallest = std::max(tallest, std::max(cell->SpecHeight, cell->ContentHeight + cell->VertExtra));
        } else if (pass < cell->RowSpan)
            later = true;
    }
    return tallest;
}

// Cells are placed from left to right with one shared curs, so document positions follow column
// order within the row.
void TCellList::PlaceCells(plat::TCanvas* canvas, int32_t y, int32_t& curs, int32_t spacing)
{
    for (int i = 0; i < Count(); ++i)
        if (TCellObj* cell = Items(i))
            cell->LayOutInRow(canvas, y, curs, spacing);
}

// The table.

TDocTable::TDocTable(TDocState* document, TCellBasic*, TProperties*, TAttributeList* attributes)
    : TSectionBase(document), Caption(std::make_unique<TCellObj>(document, nullptr, nullptr, AlignKind{1}))
{
    if (attributes)
        for (int i = 0; i < attributes->Count(); ++i) {
            const TAttribute& a = *attributes->Items(i);
            switch (a.Symbol) {
            case BorderSy:
                HasBorder = a.NumValue > 0;
                break;
            case CellPaddingSy:
                // A negative value keeps the default of 1, and larger ones are capped at 50.
                if (a.NumValue >= 0)
                    CellPadding = std::min(a.NumValue, 50);
                break;
            case CellSpacingSy:
                if (a.NumValue >= 0)
                    CellSpacing = std::min(a.NumValue, 40);
                break;
            case BorderColorSy:
                HasBorderColor = ParseAttrColor(a, BorderColor);
                break;
            case BorderColorLightSy:
                ParseAttrColor(a, BorderColorLight);
                break;
            case BorderColorDarkSy:
                ParseAttrColor(a, BorderColorDark);
                break;
            default:
                break;
            }
        }
    // Done after the loop, since the attributes may come in any order. The default spacing of 2
    // becomes 4 with a border, and CELLSPACING="0" becomes 2.
    if (HasBorder)
        CellSpacing = std::max(1, CellSpacing + 2);
    // BORDERCOLOR stands for whichever of the two 3-D colours was not given.
    if (HasBorderColor) {
        // Being equal to the default is what counts as not given, so an attribute that names
        // exactly the default colour is replaced as well.
        if (BorderColorLight == DefaultBorderLight)
            BorderColorLight = BorderColor;
        if (BorderColorDark == DefaultBorderDark)
            BorderColorDark = BorderColor;
    }
}

// Expanded is copied with the rows, so ExpandSpans returns at once on a copy of an expanded table
// and does not insert the placeholders twice.
TDocTable::TDocTable(TDocState* document, const TDocTable& source)
    : TSectionBase(document, source), Caption(std::make_unique<TCellObj>(document, *source.Caption)),
      Expanded(source.Expanded), HasBorder(source.HasBorder), CaptionOnTop(source.CaptionOnTop),
      TableIndent(source.TableIndent), Floating(source.Floating), ColumnCount(source.ColumnCount),
      TableWidth(source.TableWidth), BoxWidth(source.BoxWidth), SpecWidth(source.SpecWidth),
      SpecWidthIsPercent(source.SpecWidthIsPercent), SpecHeight(source.SpecHeight), AnyPixelWidth(source.AnyPixelWidth),
      CaptionHeight(source.CaptionHeight), RowsHeight(source.RowsHeight), CellPadding(source.CellPadding),
      CellSpacing(source.CellSpacing), CaptionMinWidth(source.CaptionMinWidth), Widths(source.Widths),
      Percents(source.Percents), BorderColorLight(source.BorderColorLight), BorderColorDark(source.BorderColorDark)
{
    for (int i = 0; i < source.Rows.Count(); ++i)
        Rows.Add(std::make_unique<TCellList>(document, *source.Rows[i]));
    if (document && document->PrintTableBackground) {
        HasBgColor = source.HasBgColor;
        BgColor = source.BgColor;
        HasBorderColor = source.HasBorderColor;
        BorderColor = source.BorderColor;
    }
}

TDocTable::~TDocTable() = default;

std::unique_ptr<TSectionBase> TDocTable::CreateClone(TDocState* document) const
{
    return std::make_unique<TDocTable>(document, *this);
}

// ColSpan 0 makes the measuring passes skip the filler. For a cell with COLSPAN 2 and ROWSPAN 3,
// the filler beside it carries row span 3, so ExpandSpans reserves its column in the two rows
// below as well. Fillers in those lower rows get row span 0 and reserve nothing further.
std::unique_ptr<TCellObj> TDocTable::NewFillerCell(TDocState* document, int32_t rowSpan)
{
    auto filler = std::make_unique<TCellObj>(document, nullptr, nullptr, AlignKind{0});
    filler->ColSpan = 0;
    filler->RowSpan = rowSpan;
    return filler;
}

// Covers the base section, the caption and the cells with their background images; nil entries
// under column spans are skipped.
void TDocTable::UnlinkFromDocument()
{
    TSectionBase::UnlinkFromDocument();
    Caption->Cell->UnlinkFromDocument();
    for (int r = 0; r < Rows.Count(); ++r) {
        TCellList& row = *Rows[r];
        for (int i = 0; i < row.Count(); ++i)
            if (TCellObj* cell = row[i]) {
                cell->Cell->UnlinkFromDocument();
                if (cell->BackgroundImage)
                    cell->BackgroundImage->UnlinkFromDocument();
            }
    }
}

} // namespace html
