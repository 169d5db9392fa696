// Block layout: the width of the box, clearance, positioning, the content between the block's own sides, and the
// order in which the content paints.
#include "html/doc/document_state.h"
#include "html/images/shared_graphics.h"
#include "html/layout/block.h"
#include "html/layout/clamped_sum.h"
#include "html/layout/image_obj.h"

#include <algorithm>
#include <optional>

namespace html {

namespace {

// Markers of list items stand in this room left of the content.
constexpr int32_t MarkerRoom = 35;

} // namespace

// Turns the available width into a content width by taking off padding, borders and margins: 600
// with sides of 40 gives 560. The minimum wins when the room is smaller. Margins must hold pixels
// by now, so SettleWidth clears auto ones before it calls this.
int32_t TBlock::FitWidth(int32_t aWidth, int32_t min, int32_t max) const
{
    const TBoxValues& v = BoxValues;
    const int64_t room = int64_t{aWidth} - v[piPaddingLeft] - v[piPaddingRight] - v[piBorderLeftWidth] -
                         v[piBorderRightWidth] - v[piMarginLeft] - v[piMarginRight];
    // An absolute block shrinks to its content beside its left offset.
    if (PositionKind == PosAbsolute)
        return std::max(min, std::min(max, plat::ClampToInt(room - LeftShift)));
    return std::max(min, plat::ClampToInt(room));
}

// autoCount tells how many of the width and the two side margins are auto, and each case settles
// those. Margins are written back to BoxValues, where LayOut reads them after the call; the
// returned value is the content width.
int32_t TBlock::SettleWidth(plat::TCanvas* canvas, int32_t aWidth, int32_t, int autoCount)
{
    int32_t min = 0, max = 0;
    ContentCell->WidthRange(canvas, min, max);
    TBoxValues& v = BoxValues;
    const int64_t inner = int64_t{v[piPaddingLeft]} + v[piPaddingRight] + v[piBorderLeftWidth] + v[piBorderRightWidth];
    const bool widthAuto = v[piWidth] == AutoLength;
    const bool leftAuto = v[piMarginLeft] == AutoLength;
    const bool rightAuto = v[piMarginRight] == AutoLength;
    int32_t width = v[piWidth];
    switch (autoCount) {
    case 0:
        // A given width grows to the narrowest the content can take: 100 with a minimum of 130
        // gives 130.
        width = std::max(width, min);
        break;
    case 1:
        if (widthAuto) {
            width = FitWidth(aWidth, min, max);
            break;
        }
        width = std::max(width, min);
        // The one auto margin takes what is left: 600 less 20 of padding and borders, a left
        // margin of 10 and a width of 400 gives 170. A float gets 0 on the right instead.
        if (rightAuto)
            v[piMarginRight] =
                IsFloating() ? 0 : plat::ClampToInt(std::max<int64_t>(0, aWidth - inner - v[piMarginLeft] - width));
        else if (leftAuto)
            v[piMarginLeft] = plat::ClampToInt(std::max<int64_t>(0, aWidth - inner - v[piMarginRight] - width));
        break;
    case 2:
        if (widthAuto) {
            // With the width auto as well, the width takes the room and the auto margin gets
            // nothing.
            v[leftAuto ? piMarginLeft : piMarginRight] = 0;
            width = FitWidth(aWidth, min, max);
            break;
        }
        // Centred; an odd pixel is lost.
        width = std::max(width, min);
        // 600 less a width of 301 and 20 of padding and borders is 279, so each margin is 139. A
        // block wider than its room gets 0 and starts at the left.
        v[piMarginLeft] = v[piMarginRight] = plat::ClampToInt(std::max<int64_t>(0, aWidth - width - inner) / 2);
        break;
    default:
        v[piMarginLeft] = v[piMarginRight] = 0;
        width = FitWidth(aWidth, min, max);
        break;
    }
    return width;
}

// How far the block must move down from y to pass the floats on the side that ClearKind names: 1
// left, 2 right, 3 both. Levels of 150 on the left and 130 on the right with y 100 give 49 and 29,
// and for both sides the larger. Floats that end above y give 0.
int32_t TBlock::ClearOffset(const IndentManager& iMgr, int32_t y) const
{
    int32_t leftY = 0, rightY = 0;
    iMgr.ClearLevels(leftY, rightY);
    const int32_t left = ClampedSum(leftY, -int64_t{y}, -1);
    const int32_t right = ClampedSum(rightY, -int64_t{y}, -1);
    switch (ClearKind) {
    case 1:
        return std::max(0, left);
    case 2:
        return std::max(0, right);
    case 3:
        return std::max({0, left, right});
    default:
        return 0;
    }
}

// The order matters: clearance, box values, offsets, width, then the content, whose bottom gives
// the heights. Returns the height the block takes in the flow, and advances curs past its content.
int32_t TBlock::LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                       int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    // A block that is not displayed takes no room and no positions: curs stays as it came, and the
    // content is not laid out.
    if (DisplayNone) {
        FlowHeight = DrawnHeight = FlowBottom = DrawnBottom = 0;
        maxWidth = 0;
        return 0;
    }
    LayoutY = y;
    // Asked before the content is laid out, so the block's own floats cannot push it down.
    ClearShift = ClearOffset(iMgr, y);
    FirstPos = curs;
    maxWidth = aWidth;

    // Converted afresh at every layout, so that percentages follow the width; the vertical margins are the merged
    // ones.
    TBoxValues& v = BoxValues;
    bool topAuto = false, bottomAuto = false;
    VerticalMarginsToPixels(BoxVariants, 400, EmSize, ExSize, v, topAuto, bottomAuto);
    int autoCount = 0;
    ConvertBoxValues(BoxVariants, aWidth, aHeight, EmSize, ExSize, autoCount, v);

    TopShift = v[piTop];
    LeftShift = v[piLeft];
    if (PositionKind == PosRelative) {
        if (TopShift == AutoLength)
            TopShift = 0;
        if (LeftShift == AutoLength)
            LeftShift = 0;
    } else if (PositionKind == PosAbsolute) {
        // Without an offset of its own an absolute block stays where the flow would put it: the offsets count from
        // the references.
        if (TopShift == AutoLength)
            TopShift = ClampedSum(y, -int64_t{yRef});
        else
            y = ClampedSum(TopShift, yRef);
        if (LeftShift == AutoLength)
            LeftShift = ClampedSum(x, -int64_t{xRef});
        else
            x = LeftShift;
    }

    // After the conversion, which supplies the values it works on, and before the sides are read
    // below, since it can still change margins.
    ContentWidth = SettleWidth(canvas, aWidth, aHeight, autoCount);
    ContentCell->IndentMgr = &iMgr;
    // The block is the owner while it lays out its content; a float registers itself under the owner before it.
    std::optional<CurrentOwnerScope> owner;
    owner.emplace(iMgr, this);

    const int32_t ml = v[piMarginLeft], mr = v[piMarginRight], mt = v[piMarginTop], mb = v[piMarginBottom];
    const int32_t pl = v[piPaddingLeft], pr = v[piPaddingRight], pt = v[piPaddingTop], pb = v[piPaddingBottom];
    const int32_t bl = v[piBorderLeftWidth], br = v[piBorderRightWidth], bt = v[piBorderTopWidth],
                  bb = v[piBorderBottomWidth];
    const int32_t sides = Sides();
    const int32_t fullWidth = ClampedSum(ContentWidth, sides);
    const int32_t y1 = ClampedSum(ClearShift, y);
    // A negative top margin pulls the drawn box up: y1 100 with a margin of -20 gives 80.
    DrawnTop = mt > 0 ? y1 : ClampedSum(y1, mt);

    // The offset is kept relative to x. A left float starts beside earlier floats: with x 10, a
    // free edge at 110, a margin of 5 and a border of 1 it is 106, so the content starts at 116. A
    // right float is measured back from the free right edge, taking off its right sides and its
    // width.
    if (FloatKind == 5)
        ContentOffset = ClampedSum(std::max(x, iMgr.LeftEdgeAt(y1)), ml, pl, bl - int64_t{x});
    else if (FloatKind == 6)
        ContentOffset = ClampedSum(std::min<int64_t>(aWidth, int64_t{iMgr.RightEdgeAt(y1)} - x), -int64_t{mr},
                                   -int64_t{pr}, -int64_t{br} - ContentWidth);
    else
        ContentOffset = ClampedSum(ml, pl, bl);
    int32_t contentX = ClampedSum(x, ContentOffset);

    if (NeedsMarkerRoom) {
        const int32_t markerLeft = ClampedSum(iMgr.LeftEdgeAt(y1), MarkerRoom);
        if (contentX < markerLeft) {
            // The content moves right and narrows by the same amount, so its right edge stays.
            // With the left edge at 0, content at 16 and a width of 500, the shift is 19, leaving
            // 35 and 481.
            const int32_t shift = ClampedSum(markerLeft, -int64_t{contentX});
            ContentOffset = ClampedSum(ContentOffset, shift);
            ContentWidth = std::max(0, ClampedSum(ContentWidth, -int64_t{shift}));
            contentX = markerLeft;
        }
    }

    // The top of the content, below clearance, margin, padding and border. It leaves out a
    // relative offset, so that the flow can be reckoned from it.
    PosY = ClampedSum(ClearShift, y, mt, int64_t{pt} + bt);
    int32_t result = 0;
    {
        // Holds the content between the block's inner edges. It ends with these braces, before the
        // block adds itself as a float.
        const IndentLimitsScope limits(iMgr, this, contentX, ClampedSum(contentX, ContentWidth), PosY);

        int32_t contentY = PosY, childXRef = xRef, childYRef = yRef;
        if (PositionKind == PosRelative) {
            // The content is laid out at the shifted place, while PosY stays unshifted.
            contentY = childYRef = ClampedSum(PosY, TopShift);
        } else if (PositionKind == PosAbsolute) {
            // The padding box corner is the origin of absolute descendants.
            childXRef = ClampedSum(LeftShift, xRef, ml, bl);
            childYRef = ClampedSum(TopShift, yRef, mt, bt);
        }
        int32_t contentMax = 0;
        ContentCell->LayOutChildren(canvas, contentX, contentY, childXRef, childYRef, ContentWidth, v[piHeight],
                                    contentMax, curs);
        // The children have moved curs on, so the difference from FirstPos is the number of
        // positions in this block.
        PosCount = curs - FirstPos;
        maxWidth = ClampedSum(contentMax, sides);
        if (PositionKind != PosStatic)
            maxWidth = ClampedSum(maxWidth, -int64_t{mr}, LeftShift);

        // Takes the relative shift out again, so what follows stays put: a bottom of 320 with a
        // shift of 20 counts as 300.
        const int32_t contentBottom = PositionKind == PosRelative
                                          ? ClampedSum(ContentCell->ContentBottom, -int64_t{TopShift})
                                          : ContentCell->ContentBottom;
        // Content that ends above its own top, or an empty cell, counts as height 0.
        InnerBottom = std::max(PosY, contentBottom);
        // A given height is a minimum.
        if (int64_t{InnerBottom} - PosY < v[piHeight])
            InnerBottom = ClampedSum(PosY, v[piHeight]);
        // The flow includes the bottom margin. The drawn bottom leaves it out but includes content
        // that hangs below the box.
        FlowBottom = ClampedSum(InnerBottom, pb, bb, mb);
        DrawnBottom = ClampedSum(std::max(InnerBottom, ContentCell->DrawnBottom), pb, bb);
        // Counted from y, so clearance and top margin are part of the height.
        result = ClampedSum(FlowBottom, -int64_t{y});

        if (BackgroundImage && Document && Document->ShowImages && canvas) {
            BackgroundImage->Measure(*canvas, 100, nullptr);
            // A broken background is unlinked and dropped, so later layouts and paints go without
            // it.
            if (BackgroundImage->Image == BrokenImageBitmap.get() && BrokenImageBitmap) {
                BackgroundImage->UnlinkFromDocument();
                BackgroundImage.reset();
            } else {
                BackgroundImage->SizeSettled = true;
                BackgroundPending = true;
            }
        }
        FlowHeight = result;
    }
    owner.reset();

    if (IsFloating() || PositionKind == PosAbsolute) {
        // Read before FlowHeight is cleared below; a float still has to be drawn although it takes
        // no room.
        DrawnHeight = PositionKind == PosAbsolute ? 0 : FlowHeight;
        // A float takes no room in the flow; the content beside it moves over.
        const int32_t height = ClampedSum(DrawnBottom, -int64_t{y});
        // The two calls pass different things as the second argument: a left float its outer right
        // edge, a right float its full width. An absolute block that does not float registers
        // nothing.
        if (FloatKind == 5)
            iMgr.AddFloatingBlock(y, ClampedSum(contentX, ContentWidth, mr, int64_t{pr} + br), height, FloatKind);
        else if (FloatKind == 6)
            iMgr.AddFloatingBlock(y, fullWidth, height, FloatKind);
        FlowHeight = 0;
        result = 0;
    } else {
        // Reaches down over floats that hang out of the block: y 100 with a lowest bottom at 220
        // gives at least 120.
        DrawnHeight = std::max(FlowHeight, ClampedSum(iMgr.LowestBottom(), -int64_t{y}));
    }

    // Kept from the first layout on, so a later change to the sections or their keys shows once
    // the list is emptied or rebuilt.
    if (PaintList.empty())
        BuildPaintList();
    return result;
}

void TBlock::BuildPaintList()
{
    // Stable by key: each section goes after those with a key no larger than its own, in content order.
    PaintList.clear();
    PaintList.reserve(static_cast<size_t>(ContentCell->Count()));
    for (int i = 0; i < ContentCell->Count(); ++i)
        PaintList.push_back((*ContentCell)[i]);
    // Keys 0, 1, 0 paint as first, third, second. A plain sort could swap sections with equal keys
    // and so change which one lies on top.
    std::stable_sort(PaintList.begin(), PaintList.end(),
                     [](const TSectionBase* a, const TSectionBase* b) { return a->StackKey < b->StackKey; });
}

} // namespace html
