// The table's block: the TABLE element's attributes and style become its box; it settles the table's width and
// height and stands between the floats unless it floats itself.
#include "html/doc/document_state.h"
#include "html/layout/block_kinds.h"
#include "html/layout/clamped_sum.h"
#include "html/layout/image_obj.h"
#include "html/layout/table.h"
#include "html/style/colors.h"
#include "html/support/attributes.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <cstdlib>

namespace html {

namespace {

// min(limit, |value|), without overflow for the most negative value.
int32_t CappedMagnitude(int32_t value, int32_t limit)
{
    // The value is widened before its sign is dropped. With a limit of 40, -5 gives 5 and -50
    // gives 40.
    return static_cast<int32_t>(std::min<int64_t>(limit, std::llabs(int64_t{value})));
}

// Tenths of a percent of base, rounded; 0 where the product does not fit.
int32_t TenthsOf(int32_t base, int32_t tenths)
{
    // 800 with 333 tenths gives 266. A negative result, such as from a negative base, also becomes
    // 0.
    return std::max(0, plat::MulDiv(base, tenths, 1000));
}

} // namespace

// The content cell takes ownership of the table, and Table is a plain pointer read from the
// argument before the move. Attributes come before the style, so that a style width replaces the
// WIDTH attribute. The table's Floating flag is set after both, because ALIGN can make the block a
// float.
TTableBlock::TTableBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell,
                         std::unique_ptr<TDocTable> table, TAttributeList* attributes, int tableDepth)
    : TBlock(document, properties, parentCell, attributes, Kind::Table), Table(table.get())
{
    ContentCell->AddSection(std::move(table));
    if (attributes)
        TakeAttributes(document, *attributes, tableDepth);
    TakeStyleWidth(properties);
    MergeAdjacentMargins();
    if (Table)
        Table->Floating = IsFloating();
    // BuildPaintList sorts by this key, so a floating table is painted after its neighbours with
    // key 0. A key that is already set is kept.
    if (IsFloating() && StackKey == 0)
        StackKey = 1;
}

void TTableBlock::TakeAttributes(TDocState* document, const TAttributeList& attributes, int tableDepth)
{
    // Read before the loop, because ALIGN itself changes FloatKind. The tests below thus ask
    // whether the style made the block float, and in that case ALIGN left or right changes
    // nothing.
    const bool styleFloats = IsFloating();
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        const bool percent = a.TextValue.find('%') != std::string::npos;
        switch (a.Symbol) {
        case AlignSy: {
            const std::string align = plat::UpperCase(a.TextValue);
            if (align == "CENTER")
                Justify = JustifyCenter;
            else if (align == "LEFT" && !styleFloats)
                FloatKind = 5;
            else if (align == "RIGHT" && !styleFloats)
                FloatKind = 6;
            break;
        }
        case BgColorSy:
            HasAttrBgColor = ParseColor(a.TextValue, false, AttrBgColor);
            break;
        case BackgroundSy:
            // An image that the style has already set wins over the attribute.
            if (!BackgroundImage && document && !a.TextValue.empty()) {
                BackgroundImage = TImageObj::CreateFromUrl(*document, a.TextValue);
                for (BackgroundPosRec& axis : BackgroundPlacement)
                    axis = BackgroundPosRec{BackgroundPosRec::Length, 0, true};
            }
            break;
        case WidthSy:
            if (percent) {
                // 50% is kept as 500. A share outside 1 to 100 leaves WidthAttr as it was,
                // normally 0, and SettleWidth then treats the width as automatic.
                if (a.NumValue >= 1 && a.NumValue <= 100)
                    WidthAttr = a.NumValue * 10;
                WidthIsPercent = true;
            } else {
                WidthAttr = a.NumValue;
            }
            break;
        case HeightSy:
            if (!percent) {
                HeightAttr = a.NumValue;
            } else if (a.NumValue >= 1 && a.NumValue <= 110 && tableDepth == 1) {
                // Only a top-level table has a window height to take a share of.
                HeightAttr = a.NumValue * 10;
                HeightIsPercent = true;
            }
            break;
        case HSpaceSy:
            HSpace = CappedMagnitude(a.NumValue, 40);
            break;
        case VSpaceSy:
            VSpace = CappedMagnitude(a.NumValue, 200);
            break;
        default:
            break;
        }
    }
}

// Brings a width from the style into WidthAttr, where it replaces the attribute's. A style width
// that does not come out positive leaves the attribute in force.
void TTableBlock::TakeStyleWidth(TProperties& properties)
{
    TBoxValues v{};
    int autoCount = 0;
    // Converted against a width of 100, so that a percentage comes out as its own number: 40%
    // gives 40. The values in v are used for this alone; LayOut converts the box again with the
    // real width.
    ConvertBoxValues(BoxVariants, 100, 0, properties.EmPixels, properties.ExPixels, autoCount, v);
    const int32_t width = v[piWidth];
    if (width <= 0)
        return;
    const StyleValue& written = BoxVariants[piWidth];
    if (written.IsText() && written.Text().find('%') != std::string::npos) {
        // A share of the width is the table's to settle, and a full share (or more) leaves it automatic: the
        // style's percentage leaves the box either way.
        if (width < 100) {
            WidthAttr = width * 10;
            WidthIsPercent = true;
        }
        // If the percentage stayed, LayOut would turn it into pixels and SettleWidth would take it
        // for a fixed style width, passing over WidthAttr.
        BoxVariants[piWidth] = StyleValue(std::string("auto"));
        return;
    }
    WidthAttr = width;
    WidthIsPercent = false;
}

TTableBlock::TTableBlock(TDocState* document, const TTableBlock& source)
    : TBlock(document, source), WidthAttr(source.WidthAttr), WidthIsPercent(source.WidthIsPercent),
      HeightAttr(source.HeightAttr), HeightIsPercent(source.HeightIsPercent), AttrBgColor(source.AttrBgColor),
      HasAttrBgColor(source.HasAttrBgColor), HSpace(source.HSpace), VSpace(source.VSpace), Justify(source.Justify)
{
    // The source's pointer leads to the original table, so the copy looks up its own in the
    // content cell that it got from the base. It is null if the cell is empty or its first section
    // is not a table.
    Table = ContentCell->Count() > 0 ? dynamic_cast<TDocTable*>((*ContentCell)[0]) : nullptr;
}

std::unique_ptr<TSectionBase> TTableBlock::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TTableBlock(document, *this));
}

void TTableBlock::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    // Set before the base call, which measures the content. A percentage cannot be resolved
    // without a width to take it from, so it is passed as 0.
    if (Table)
        Table->SpecWidth = WidthIsPercent ? 0 : WidthAttr;
    TBlock::WidthRange(canvas, min, max);
    if (WidthAttr > 0 && !WidthIsPercent) {
        // A fixed width leaves no range: width 300 with a content minimum of 120 gives 300 for
        // both, and a minimum of 350 gives 350 for both.
        min = std::max(min, WidthAttr);
        max = min;
    }
}

// Replaces the base's rules for the width. It returns the content width, and on the way writes
// margins and height into BoxValues and the settled sizes into the table, which LayOut relies on
// afterwards.
int32_t TTableBlock::SettleWidth(plat::TCanvas* canvas, int32_t aWidth, int32_t aHeight, int)
{
    TBoxValues& v = BoxValues;
    // Auto becomes 0 first, so that the tests for 0 below treat an auto margin like a missing one.
    for (const int p : {piMarginLeft, piMarginRight})
        if (v[p] == AutoLength)
            v[p] = 0;
    if (IsFloating()) {
        for (const int p : {piMarginLeft, piMarginRight})
            if (v[p] == 0)
                v[p] = HSpace;
        for (const int p : {piMarginTop, piMarginBottom})
            if (v[p] == 0)
                v[p] = VSpace;
    }

    // The attribute's colour fills in just where the style gives none.
    if (HasAttrBgColor && static_cast<TColor>(v[piBackgroundColor]) == plat::clNone)
        v[piBackgroundColor] = static_cast<int32_t>(AttrBgColor);
    const TColor background = static_cast<TColor>(v[piBackgroundColor]);

    const int32_t sides = Sides();
    const int32_t room = ClampedSum(aWidth, -int64_t{sides});
    const int32_t styleWidth = std::max(0, v[piWidth]);
    int32_t result = 0;
    if (!Table) {
        result = styleWidth > 0 ? styleWidth : std::max(0, room);
    } else {
        Table->HasBgColor = background != plat::clNone && !BackgroundImage;
        Table->BgColor = background;
        // Clears what WidthRange or an earlier layout left behind, which would otherwise influence
        // the measuring below.
        Table->SpecWidth = 0;
        Table->SpecWidthIsPercent = false;
        int32_t min = 0, max = 0;
        if (styleWidth > 0) {
            result = styleWidth;
            Table->SpecWidth = styleWidth;
        } else if (WidthAttr <= 0) {
            Table->WidthRange(canvas, min, max);
            // In a room of 500, a maximum of 300 gives 300; a range of 200 to 900 gives 500; a
            // minimum of 600 gives 600 and the table sticks out.
            result = max <= room ? max : std::max(min, room);
        } else {
            if (WidthIsPercent) {
                result = TenthsOf(aWidth, WidthAttr);
            } else {
                result = WidthAttr;
                Table->SpecWidth = WidthAttr;
            }
            Table->WidthRange(canvas, min, max);
            // The content minimum wins over a smaller width. The table is told the final width
            // after it has been measured, so it lays out with exactly what is returned.
            result = std::max(min, result);
            Table->SpecWidth = result;
        }
    }

    // Margins of its own switch the alignment off. For 300 in 800, centring gives a left margin of
    // 250 and right alignment 500.
    if (result < aWidth && v[piMarginLeft] == 0 && v[piMarginRight] == 0) {
        if (Justify == JustifyCenter)
            v[piMarginLeft] = ClampedSum(aWidth, -int64_t{result}) / 2;
        else if (Justify == JustifyRight)
            v[piMarginLeft] = ClampedSum(aWidth, -int64_t{result});
    }

    // A height from the style wins. Otherwise 50%, kept as 500, of an available 600 gives 300.
    if (v[piHeight] <= 0 && HeightAttr > 0)
        v[piHeight] = HeightIsPercent ? TenthsOf(aHeight, HeightAttr) : HeightAttr;
    if (Table)
        Table->SpecHeight = v[piHeight];
    return result;
}

int32_t TTableBlock::LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                            int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    if (!IsFloating()) {
        // Between the floats at its top.
        const int32_t left = std::max(x, iMgr.LeftEdgeAt(y));
        // With x 10 and a width of 500, a float that reaches to 110 moves the table to 110 and
        // leaves it 400.
        const int32_t right = std::min(ClampedSum(x, aWidth), iMgr.RightEdgeAt(y));
        aWidth = ClampedSum(right, -int64_t{left});
        x = left;
    }
    return TBlock::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
}

int32_t TTableBlock::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x,
                           int32_t xRef, int32_t yRef)
{
    // Repeats the shift made in LayOut, because ContentOffset counts from the shifted x. LayoutY
    // is the y at which the floats were asked then.
    if (!IsFloating())
        x = std::max(x, iMgr.LeftEdgeAt(LayoutY));
    return TBlock::Paint(canvas, aRect, iMgr, x, xRef, yRef);
}

void TTableBlock::RegisterPosition()
{
    if (Table)
        Table->RegisterPosition();
}

} // namespace html
