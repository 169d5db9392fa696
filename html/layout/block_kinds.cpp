// The rule's block, which gives the horizontal rule its width and alignment, and the body, which spans the
// document and hands its background to the page.
#include "html/doc/section_list.h"
#include "html/layout/block_kinds.h"
#include "html/layout/clamped_sum.h"
#include "html/layout/small_sections.h"

#include <algorithm>

namespace html {

namespace {

// The sides of one edge of the box: margin, padding and border. An auto margin counts as none.
int32_t EdgeSides(TBoxValues& v, int margin, int padding, int border)
{
    // The zero is written back into v, so later sums over the same values no longer meet
    // AutoLength. Margin 10, padding 5 and border 1 give 16.
    if (v[margin] == AutoLength)
        v[margin] = 0;
    return ClampedSum(v[margin], v[padding], v[border]);
}

} // namespace

THRBlock::THRBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes)
    : TBlock(document, properties, parentCell, attributes, Kind::Rule)
{
}

THRBlock::THRBlock(TDocState* document, const THRBlock& source) : TBlock(document, source), Align(source.Align) {}

std::unique_ptr<TSectionBase> THRBlock::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new THRBlock(document, *this));
}

// Places the rule by widening its left margin. With 600 available, no sides and a width of 200,
// Align 3 adds all 400 spare pixels, Align 1 adds none and other values add 200. Because the
// margin is changed in place, BoxValues must be converted afresh before each call, or the shift
// would build up.
int32_t THRBlock::SettleWidth(plat::TCanvas*, int32_t aWidth, int32_t, int)
{
    TBoxValues& v = BoxValues;
    const int32_t left = EdgeSides(v, piMarginLeft, piPaddingLeft, piBorderLeftWidth);
    const int32_t right = EdgeSides(v, piMarginRight, piPaddingRight, piBorderRightWidth);
    const int32_t room = ClampedSum(aWidth, -int64_t{left}, -int64_t{right});
    // A set width is cut to the room. Without one the rule fills the room but is at least 15 wide:
    // a room of 8 gives 15, and the negative spare then leaves the margin alone.
    const int32_t width = v[piWidth] > 0 ? std::min(v[piWidth], room) : std::max(15, room);
    const int32_t spare = ClampedSum(room, -int64_t{width});
    if (Align != 1 && spare > 0)
        v[piMarginLeft] = ClampedSum(v[piMarginLeft], Align == 3 ? spare : spare / 2);
    // The rule's size came in as the block's height; a print copy's rule keeps its own.
    if (Line && Document && !Document->IsPrintCopy && v[piHeight] > 0)
        Line->RuleHeight = v[piHeight];
    return width;
}

TBodyBlock::TBodyBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell,
                       TAttributeList* attributes)
    : TBlock(document, properties, parentCell, attributes, Kind::Body)
{
    // Without a document, or with one that is not a TSectionList, there is no page to take the
    // background and construction ends here.
    auto* page = dynamic_cast<TSectionList*>(document);
    if (!page)
        return;
    std::string url;
    properties.BackgroundImageUrl(url);
    BackgroundPosRec placement[2]{};
    properties.BackgroundPlacement(EmSize, ExSize, placement);
    // The page tiles its background: an image that does not repeat both ways is not shown.
    if (!url.empty() && placement[0].Tiled && placement[1].Tiled)
        page->SetBackgroundImageName(url);
    const TColor own = properties.OwnBackgroundColor();
    // With clNone the body names no colour of its own and the page keeps the one it has.
    if (own != plat::clNone)
        page->SetBackgroundColor(own | plat::PaletteColorFlag);
}

std::unique_ptr<TSectionBase> TBodyBlock::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TBodyBlock(document, *this));
}

// Lays the content out across the manager's full width; the x passed in is ignored and aWidth
// serves only to convert the style's values.
int32_t TBodyBlock::LayOut(plat::TCanvas* canvas, int32_t, int32_t y, int32_t, int32_t, int32_t aWidth,
                           int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    LayoutY = y;
    FirstPos = curs;
    TBoxValues& v = BoxValues;
    bool topAuto = false, bottomAuto = false;
    VerticalMarginsToPixels(BoxVariants, aWidth, EmSize, ExSize, v, topAuto, bottomAuto);
    int autoCount = 0;
    ConvertBoxValues(BoxVariants, aWidth, aHeight, EmSize, ExSize, autoCount, v);
    const int32_t left = EdgeSides(v, piMarginLeft, piPaddingLeft, piBorderLeftWidth);
    // Called only to zero an automatic right margin, which Sides() would otherwise add as a number
    // a few lines down.
    EdgeSides(v, piMarginRight, piPaddingRight, piBorderRightWidth);
    const int32_t mt = v[piMarginTop], mb = v[piMarginBottom];
    const int32_t pb = v[piPaddingBottom], bb = v[piBorderBottomWidth];

    ContentWidth = ClampedSum(iMgr.Width, -int64_t{Sides()});
    const int32_t contentX = left;
    DrawnTop = mt;
    ContentCell->IndentMgr = &iMgr;
    int32_t contentMax = 0;
    int32_t result = 0;
    {
        // The limits object lives until the closing brace, so LowestBottom further down is read
        // after it is gone.
        const IndentLimitsScope limits(iMgr, this, contentX, ClampedSum(contentX, ContentWidth), y);
        PosY = ClampedSum(y, mt, v[piPaddingTop], v[piBorderTopWidth]);
        ContentOffset = contentX;
        ContentCell->LayOutChildren(canvas, contentX, PosY, 0, 0, ContentWidth,
                                    ClampedSum(aHeight, -int64_t{mt}, -int64_t{mb}), contentMax, curs);
        PosCount = curs - FirstPos;
        // Never above the content's start, so that an empty body still has its paddings and
        // borders.
        const int32_t inner = std::max(PosY, ContentCell->ContentBottom);
        FlowBottom = ClampedSum(inner, pb, bb, mb);
        // With y 0, a flow ending at 500, drawing reaching 540, padding 2, border 1 and margin 8,
        // FlowBottom is 511, DrawnBottom 543 and the result 551. DrawnBottom leaves the margin
        // out, so it is added for the height.
        DrawnBottom = ClampedSum(std::max(inner, ContentCell->DrawnBottom), pb, bb);
        // As tall as everything drawn in it.
        result = ClampedSum(DrawnBottom, mb, -int64_t{y});
        FlowHeight = result;
    }
    // Anything the manager reports below the flow raises DrawnHeight but not the returned height.
    DrawnHeight = std::max(FlowHeight, ClampedSum(iMgr.LowestBottom(), -int64_t{y}));
    // Never less than the manager's width; wider content plus the side margins can raise it.
    maxWidth = std::max(iMgr.Width, ClampedSum(std::max(contentMax, ContentWidth), v[piMarginLeft], v[piMarginRight]));
    // Built at the first layout and kept for later ones.
    if (PaintList.empty())
        BuildPaintList();
    return result;
}

int32_t TBodyBlock::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t, int32_t,
                          int32_t)
{
    // The page paints the background; the body only its content.
    const TBoxValues& v = BoxValues;
    // The content's left edge is derived again from the manager's current limit and the margins
    // settled by the last layout, so a layout must come before painting.
    const int32_t x = ClampedSum(iMgr.LeftLimit, v[piMarginLeft], v[piBorderLeftWidth], v[piPaddingLeft]);
    const CurrentOwnerScope owner(iMgr, this);
    // The list is in stacking order, so sections with higher keys are painted over lower ones.
    for (TSectionBase* section : PaintList)
        section->Paint(canvas, aRect, iMgr, x, iMgr.LeftLimit, 0);
    return ClampedSum(LayoutY, FlowHeight);
}

LinkHits TBodyBlock::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                 TFormControlObj*& formControl, std::string& title)
{
    // No rectangle is tested: the body's title applies at every point until the content supplies
    // another.
    if (!Title.empty())
        title = Title;
    return ContentCell->LinkAtPoint(canvas, x, y, urlTarget, formControl, title);
}

} // namespace html
