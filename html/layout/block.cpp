/*
 * Builds a block from its element's style, settles its vertical margins against its neighbours,
 * and answers width and position queries through its content cell. Construction may rewrite the
 * bottom margin of the block before it, so blocks must be built in document order, each added to
 * the parent cell before the next is made. BoxVariants holds the values that every layout converts
 * anew and BoxValues the resulting pixels, so a margin change that is to last goes into both. A
 * print copy takes over the settled margins and does not merge them again.
 */
#include "html/layout/block.h"

#include "html/doc/document_state.h"
#include "html/layout/image_obj.h"
#include "html/support/attributes.h"
#include "platform/core/strings.h"
#include "platform/gui/bitmap.h"

#include <algorithm>

namespace html {

namespace {

// The cells whose first block keeps an automatic top margin: the document's own and the body's.
bool KeepsFirstTopMargin(const TCellBasic& cell)
{
    return cell.OwnerTag == "default" || cell.OwnerTag == "body";
}

// Two adjoining margins become one gap.
int32_t MergedMargin(int32_t top, int32_t bottom)
{
    // For example 20 and 12 give 20, -5 and -8 give -8, and 20 and -8 give 12.
    if (top >= 0 && bottom >= 0)
        return std::max(top, bottom);
    if (top < 0 && bottom < 0)
        return std::min(top, bottom);
    return plat::ClampToInt(int64_t{top} + bottom);
}

// The six horizontal margin, border and padding widths.
int32_t SidesOf(const TBoxValues& v)
{
    // Summed in 64 bits and clamped. An AutoLength left in a margin would be added as if it were
    // pixels, which is why WidthRange zeroes it first.
    return plat::ClampToInt(int64_t{v[piMarginLeft]} + v[piBorderLeftWidth] + v[piPaddingLeft] + v[piMarginRight] +
                            v[piBorderRightWidth] + v[piPaddingRight]);
}

} // namespace

TBlock::TBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes)
    : TBlock(document, properties, parentCell, attributes, Kind::Plain)
{
}

TBlock::TBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes,
               Kind kind)
    : TSectionBase(document), ParentCell(parentCell), kind_(kind)
{
    ContentCell = std::make_unique<TBlockCell>(document);
    ContentCell->OwnerTag = properties.ElementTag;

    properties.BoxVariants(BoxVariants);
    if (!properties.ClearSide(ClearKind))
        ClearKind = 0;
    if (!properties.FloatSide(FloatKind))
        FloatKind = 0;
    HasBorder = properties.HasBorder();
    const StyleValue& color = properties.Values[piColor];
    // A colour that did not resolve to a number falls back to black.
    TextColor = color.IsInt() ? static_cast<TColor>(color.Int()) : plat::clBlack;
    EmSize = properties.EmPixels;
    ExSize = properties.ExPixels;
    DisplayNone = properties.IsDisplayNone();
    Title = properties.ElementTitle;

    // The body's background image belongs to the page.
    std::string url;
    if (kind_ != Kind::Body && properties.BackgroundImageUrl(url) && !url.empty() && document) {
        BackgroundImage = TImageObj::CreateFromUrl(*document, url);
        properties.BackgroundPlacement(EmSize, ExSize, BackgroundPlacement);
    }

    PositionKind = properties.PositionKind();
    VisibilityKind = properties.VisibilityKind();
    properties.PageBreakFlags(BreakBefore, BreakAfter, AvoidBreakInside);

    // Static and relative blocks without z-index paint in the flow; floats and absolute blocks above it.
    if (PositionKind != PosStatic) {
        // The factor 10 leaves keys free between two levels: a z-index of 1 becomes 10, while an
        // absolute block at level 0 gets 1, above the flow's 0 and below every positive z-index. A
        // relative block at level 0 stays in the flow.
        StackKey = plat::ClampToInt(int64_t{properties.StackLevel()} * 10);
        if (PositionKind == PosAbsolute && StackKey == 0)
            StackKey = 1;
    }
    // A float that already got a key from its own z-index keeps it.
    if (IsFloating() && StackKey == 0)
        StackKey = 1;

    TagClass = properties.ElementTag + "." + properties.ElementClass;

    // Must come after the fields above are set, because the merging reads PositionKind, FloatKind,
    // TagClass and the em and ex sizes.
    if (kind_ != Kind::Table)
        MergeAdjacentMargins();

    // The list is given this block's own address, not a copy, so that the element can be found by
    // its id.
    if (attributes && document && document->IDNameList) {
        const std::string id = attributes->IdValue();
        if (!id.empty())
            document->IDNameList->AddObject(id, this);
    }
}

// ParentCell stays null, PaintList empty and Title blank. No merging is needed, since the source's
// BoxValues and BoxVariants already carry the merged margins.
TBlock::TBlock(TDocState* document, const TBlock& source)
    : TSectionBase(document, source), BoxValues(source.BoxValues), EmSize(source.EmSize), ExSize(source.ExSize),
      TextColor(source.TextColor), HasBorder(source.HasBorder), FloatKind(source.FloatKind),
      ClearKind(source.ClearKind),
      NeedsMarkerRoom(source.NeedsMarkerRoom), BackgroundPlacement{source.BackgroundPlacement[0],
                                                                   source.BackgroundPlacement[1]},
      PositionKind(source.PositionKind), VisibilityKind(source.VisibilityKind),
      BottomMarginDefaulted(source.BottomMarginDefaulted), BreakBefore(source.BreakBefore),
      BreakAfter(source.BreakAfter), AvoidBreakInside(source.AvoidBreakInside), DisplayNone(source.DisplayNone),
      BoxVariants(source.BoxVariants), TagClass(source.TagClass), kind_(source.kind_)
{
    ContentCell = std::make_unique<TBlockCell>(document, *source.ContentCell);
    // The target document's PrintTableBackground decides this for every kind of block, not just
    // tables.
    if (source.BackgroundImage && document && document->PrintTableBackground)
        BackgroundImage = TImageObj::CreateClone(*document, *source.BackgroundImage);
}

TBlock::~TBlock() = default;

std::unique_ptr<TSectionBase> TBlock::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TBlock(document, *this));
}

void TBlock::SetVerticalMargin(int property, int32_t pixels)
{
    // Into the variants as well, so that the next layout's conversion keeps it.
    BoxValues[property] = pixels;
    BoxVariants[property] = StyleValue(pixels);
}

// Looks back in the parent cell for the nearest section that is not absolutely positioned and
// adjusts the top margin to it. The block itself is not in the cell yet, so the search starts at
// the cell's last section.
void TBlock::MergeAdjacentMargins()
{
    bool topDefaulted = false;
    // No layout width is known while the tree is built, so 400 goes in where a layout passes the
    // real one.
    VerticalMarginsToPixels(BoxVariants, 400, EmSize, ExSize, BoxValues, topDefaulted, BottomMarginDefaulted);
    int32_t top = BoxValues[piMarginTop];

    // An absolute block is out of the flow and merges with nothing; it only loses an automatic top
    // margin.
    if (PositionKind == PosAbsolute) {
        if (topDefaulted)
            top = 0;
    } else if (!IsFloating() && ParentCell) {
        TSectionBase* previous = nullptr;
        for (int i = ParentCell->Count() - 1; i >= 0 && !previous; --i)
            if (!(*ParentCell)[i]->IsAbsolutelyPositioned())
                previous = (*ParentCell)[i];
        auto* previousBlock = dynamic_cast<TBlock*>(previous);
        if (!previous) {
            // The first block of a list item, a table cell or another block loses its automatic top margin.
            if (topDefaulted && !KeepsFirstTopMargin(*ParentCell))
                top = 0;
        } else if (previousBlock && previousBlock->kind_ == Kind::Table && previousBlock->IsFloating() &&
                   topDefaulted) {
            // The floating table keeps its bottom margin here; only this block's automatic top
            // margin goes.
            top = 0;
        } else if (previousBlock) {
            // The whole gap moves into this block's top margin: a bottom of 16 above a top of 10
            // becomes 0 and 16. Leaving the old bottom in place would count the gap twice.
            const int32_t bottom = previousBlock->BoxValues[piMarginBottom];
            previousBlock->SetVerticalMargin(piMarginBottom, 0);
            top = MergedMargin(top, bottom);
        } else if (ParentCell->OwnerTag == "li" && topDefaulted &&
                   (TagClass.starts_with("ul.") || TagClass.starts_with("ol."))) {
            top = 0;
        }
    }
    SetVerticalMargin(piMarginTop, top);
    SetVerticalMargin(piMarginBottom, BoxValues[piMarginBottom]);
}

// Removes only an automatic margin; one set by the style stays and the answer is false.
// BottomMarginDefaulted is not reset, so a repeated call answers true again.
std::optional<bool> TBlock::DropLastBottomMargin()
{
    if (!BottomMarginDefaulted)
        return false;
    SetVerticalMargin(piMarginBottom, 0);
    return true;
}

// Content and background image were created with the same document, so the call is passed on to
// both.
void TBlock::UnlinkFromDocument()
{
    TSectionBase::UnlinkFromDocument();
    ContentCell->UnlinkFromDocument();
    if (BackgroundImage)
        BackgroundImage->UnlinkFromDocument();
}

int32_t TBlock::Sides() const
{
    return SidesOf(BoxValues);
}

// With sides of 20 and content of 50 to 300, no set width gives 70 to 320, and a width of 200
// gives 220 for both. Content whose minimum exceeds the set width still widens the box.
void TBlock::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    int32_t contentMin = 0, contentMax = 0;
    ContentCell->WidthRange(canvas, contentMin, contentMax);
    // Converted apart from the layout's values, which the paint after a layout still needs.
    TBoxValues v = BoxValues;
    int autoCount = 0;
    ConvertBoxValues(BoxVariants, 0, 400, EmSize, ExSize, autoCount, v);
    // An automatic width thus becomes 0 and takes the content's maximum below.
    for (const int p : {piMarginLeft, piMarginRight, piWidth})
        if (v[p] == AutoLength)
            v[p] = 0;
    const int32_t sides = SidesOf(v);
    const int32_t width = v[piWidth];
    min = plat::ClampToInt(int64_t{sides} + std::max(contentMin, width));
    max = width < 1 ? plat::ClampToInt(int64_t{sides} + std::max(contentMax, width)) : min;
}

// The queries: nothing while the block is not displayed, else its content's answer.

LinkHits TBlock::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                             TFormControlObj*& formControl, std::string& title)
{
    if (DisplayNone)
        return 0;
    // y is in document coordinates but BorderRect in window coordinates, so the scroll offset
    // comes off first: y 1250 with YOff 1000 is tested as 250.
    const int32_t windowY = plat::ClampToInt(int64_t{y} - (Document ? Document->YOff : 0));
    // Set before the content is asked, so that a title found deeper inside can replace this one.
    if (!Title.empty() && BorderRect.Left <= x && x < BorderRect.Right && BorderRect.Top <= windowY &&
        windowY < BorderRect.Bottom)
        title = Title;
    return ContentCell->LinkAtPoint(canvas, x, y, urlTarget, formControl, title);
}

bool TBlock::ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy)
{
    if (DisplayNone) {
        // Cleared so that the caller is not left with an object from an earlier query.
        obj = nullptr;
        return false;
    }
    return ContentCell->ImageAtPoint(x, y, obj, ix, iy);
}

int32_t TBlock::CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                             int32_t& caretHeight, bool& inText)
{
    if (DisplayNone)
        return -1;
    return ContentCell->CaretAtPoint(canvas, x, y, caretX, caretY, caretHeight, inText);
}

int32_t TBlock::SearchText(int32_t pos, std::string_view subStr, bool matchCase)
{
    return DisplayNone ? -1 : ContentCell->SearchText(pos, subStr, matchCase);
}

int32_t TBlock::DocToSourcePos(int32_t pos)
{
    return DisplayNone ? -1 : ContentCell->DocToSourcePos(pos);
}

int32_t TBlock::SourceToDocPos(int32_t sourceIndex, bool atEnd)
{
    return DisplayNone ? -1 : ContentCell->SourceToDocPos(sourceIndex, atEnd);
}

bool TBlock::CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y)
{
    return !DisplayNone && ContentCell->CaretToPoint(canvas, pos, x, y);
}

bool TBlock::CharAt(int32_t pos, char& ch, TSectionBase*& obj)
{
    return !DisplayNone && ContentCell->CharAt(pos, ch, obj);
}

void TBlock::CopySelectedText()
{
    if (!DisplayNone)
        ContentCell->CopySelectedText();
}

// Passed on even while the block is not displayed, unlike the queries above.
void TBlock::RegisterPosition()
{
    ContentCell->RegisterPosition();
}

} // namespace html
