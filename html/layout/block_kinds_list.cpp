// The list item: a block whose marker (a shape, a number, a letter, a roman numeral or an image) stands left of
// its first text line, on that line's baseline.
#include "html/doc/document_state.h"
#include "html/images/shared_graphics.h"
#include "html/layout/block_kinds.h"
#include "html/layout/clamped_sum.h"
#include "html/layout/image_obj.h"
#include "html/style/style_fonts.h"
#include "html/style/style_units.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"

#include <algorithm>

namespace html {

// These codes are not the ListType constants: 2 here becomes ListOrdered, which is 1, and 1
// becomes ListUnordered, which is 2, so the constructor translates them in a switch. A 0 marks a
// symbol inside the range that is treated like an item outside a list.
const std::array<uint8_t, 10> ListKindTable = {2, 0, 0, 1, 0, 1, 0, 1, 0, 3};

// Entry n - 1 holds numeral n. MarkerText caps the number at 20, so this table, its capital twin
// and that cap must change together.
const std::array<std::string_view, 20> LowerRomanTable = {"i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",
                                                          "viii", "ix", "x",   "xi",   "xii", "xiii", "xiv",
                                                          "xv", "xvi", "xvii", "xviii", "xix", "xx"};
const std::array<std::string_view, 20> UpperRomanTable = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",
                                                          "VIII", "IX", "X",   "XI",   "XII", "XIII", "XIV",
                                                          "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};

namespace {

// Must stay the symbol of the first entry of ListKindTable, since the constructor subtracts it to
// get the index.
constexpr int FirstListSymbol = 37; // OL
constexpr int32_t MarkerOutside = 16; // the left margin of an item outside any list
constexpr int32_t MarkerLongest = 7;  // characters of a marker text, its full stop included

// Points the document's first-baseline slot at the item's field while its layout runs; clears it on every way
// out, so no later line writes into an item that is done.
class BaselineSlotScope
{
public:
    // The slot points into the item itself, so the item has to outlive the scope. The baseline is
    // zeroed first: a layout that records no line leaves 0, and Paint then draws no marker.
    BaselineSlotScope(TDocState* document, int32_t& baseline) : document_(document)
    {
        baseline = 0;
        if (document_)
            document_->BaselineRequest = &baseline;
    }
    ~BaselineSlotScope()
    {
        // The slot becomes null, not its earlier value, so once a nested item is laid out it stays
        // empty for the rest of the enclosing item too.
        if (document_)
            document_->BaselineRequest = nullptr;
    }
    BaselineSlotScope(const BaselineSlotScope&) = delete;
    BaselineSlotScope& operator=(const BaselineSlotScope&) = delete;

private:
    TDocState* document_;
};

// The pen and the brush come back when the scope ends.
class CanvasStateScope
{
public:
    // Pen and brush are copied here, before the caller changes them. The font, the text alignment
    // and the background mode are not part of what comes back.
    explicit CanvasStateScope(plat::TCanvas& canvas) : canvas_(canvas), pen_(canvas.Pen()), brush_(canvas.Brush()) {}
    ~CanvasStateScope()
    {
        canvas_.SetPen(pen_);
        canvas_.SetBrush(brush_);
    }
    CanvasStateScope(const CanvasStateScope&) = delete;
    CanvasStateScope& operator=(const CanvasStateScope&) = delete;

private:
    plat::TCanvas& canvas_;
    plat::TPen pen_;
    plat::TBrush brush_;
};

// Not given, or a bare number 0.
bool NoOwnMargin(const StyleValue& v)
{
    if (v.IsText()) {
        const NumberAndUnit n = SplitNumberAndUnit(v.Text());
        return n.WholeNumber && n.Number == 0;
    }
    // A value that is neither text nor a number counts as not given, and so does the UnsetLength
    // marker.
    return !v.IsNumber() || v.Is(UnsetLength) || v.Number() == 0;
}

// Case matters, as 'a' and 'A' give different alphabets. Any other character, a missing one
// included, gives plain numbers.
uint8_t OrderedMarker(char typeChar)
{
    switch (typeChar) {
    case 'A':
        return TBlockLI::MarkerUpperAlpha;
    case 'I':
        return TBlockLI::MarkerUpperRoman;
    case 'a':
        return TBlockLI::MarkerLowerAlpha;
    case 'i':
        return TBlockLI::MarkerLowerRoman;
    default:
        return TBlockLI::MarkerDecimal;
    }
}

// The shapes repeat every three levels: 1 disc, 2 circle, 3 square, 4 disc again. The C++
// remainder keeps the sign of the level, hence the negative cases: -1 % 3 is -1 and joins 2, -2
// joins 1, and 0 gives the square.
uint8_t BulletForLevel(int32_t listLevel)
{
    switch (listLevel % 3) {
    case 1:
    case -2:
        return TBlockLI::MarkerDisc;
    case 2:
    case -1:
        return TBlockLI::MarkerCircle;
    default:
        return TBlockLI::MarkerSquare;
    }
}

} // namespace

// The marker is settled in steps that must keep their order: the enclosing list gives a default,
// then a marker kind from the style replaces it. The font and the image are fetched last and do
// not change MarkerType.
TBlockLI::TBlockLI(TDocState* document, TProperties& properties, TCellBasic* parentCell, int listSymbol,
                   bool noBullets, char typeChar, int32_t itemNumber, int32_t listLevel, TAttributeList* attributes)
    : TBlock(document, properties, parentCell, attributes, Kind::ListItem), ItemNumber(itemNumber)
{
    const int index = listSymbol - FirstListSymbol;
    // Symbol 40 gives index 3 and so kind 1, unordered. Symbol 36 gives -1, which the range test
    // turns into 0 instead of reading outside the table.
    const uint8_t kind = index >= 0 && index < static_cast<int>(ListKindTable.size()) ? ListKindTable[index] : 0;
    switch (kind) {
    case 2:
        ListType = ListOrdered;
        MarkerType = OrderedMarker(typeChar);
        break;
    case 1:
        ListType = ListUnordered;
        MarkerType = noBullets ? MarkerNone : BulletForLevel(listLevel);
        break;
    case 3:
        // MarkerType stays blank here. Even if the style sets one below, PaintMarker returns
        // before the shapes and texts for this list type, so just an image can appear.
        ListType = ListDefinition;
        break;
    default: {
        ListType = ListNone;
        MarkerType = MarkerDisc;
        // Room for the marker, which would otherwise stand outside the item's cell.
        if (NoOwnMargin(BoxVariants[piMarginLeft]))
            BoxVariants[piMarginLeft] = StyleValue(MarkerOutside);
        break;
    }
    }
    // MarkerBlank means that the style names no marker, so the default from the list stays.
    if (const uint8_t styled = properties.ListMarkerKind(); styled != MarkerBlank)
        MarkerType = styled;

    MarkerFont = std::make_unique<TMyFont>();
    MarkerFont->Assign(*properties.MakeFont());
    std::string url;
    properties.ListMarkerImageUrl(url);
    if (!url.empty() && document)
        MarkerImage = TImageObj::CreateFromUrl(*document, url);
}

// FirstBaseline is not copied and starts at 0, because the copy gets its own from its own layout.
// The image is cloned for the new document, not shared with the source.
TBlockLI::TBlockLI(TDocState* document, const TBlockLI& source)
    : TBlock(document, source), ListType(source.ListType), ItemNumber(source.ItemNumber),
      MarkerType(source.MarkerType)
{
    if (source.MarkerImage && document)
        MarkerImage = TImageObj::CreateClone(*document, *source.MarkerImage);
    // Made even when the source has no font, since PaintMarker uses MarkerFont without testing it.
    MarkerFont = std::make_unique<TMyFont>();
    if (source.MarkerFont)
        MarkerFont->Assign(*source.MarkerFont);
}

// Defined here and not in the header, where TMyFont is just declared: the unique_ptr needs the
// complete type to delete it.
TBlockLI::~TBlockLI() = default;

std::unique_ptr<TSectionBase> TBlockLI::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TBlockLI(document, *this));
}

void TBlockLI::UnlinkFromDocument()
{
    TBlock::UnlinkFromDocument();
    if (MarkerImage)
        MarkerImage->UnlinkFromDocument();
}

// Text is built in full, then cut to the longest length, then given its full stop if there is
// room. Item 3 in lower alpha gives "c.", and item 0 in any numbered style gives "0.".
std::string TBlockLI::MarkerText(uint8_t markerType, int32_t itemNumber)
{
    std::string text;
    const bool numbered = markerType == MarkerDecimal || markerType == MarkerLowerAlpha ||
                          markerType == MarkerUpperAlpha || markerType == MarkerLowerRoman ||
                          markerType == MarkerUpperRoman;
    if (!numbered)
        return text;
    // Letters and numerals start at 1; numbers below that are shown as they are.
    if (markerType == MarkerDecimal || itemNumber < 1) {
        text = plat::IntToStr(itemNumber);
    } else if (markerType == MarkerLowerAlpha || markerType == MarkerUpperAlpha) {
        const char first = markerType == MarkerLowerAlpha ? 'a' : 'A';
        // Items after the 26th all keep the last letter: item 30 gives min(29, 25) = 25, which is
        // 'z'.
        text.assign(1, static_cast<char>(first + std::min(itemNumber - 1, 25)));
    } else {
        const auto& table = markerType == MarkerLowerRoman ? LowerRomanTable : UpperRomanTable;
        // Item 4 reads index 3, "iv". Item 25 is capped to 20 and reads the last entry, "xx". The
        // test for numbers below 1 above keeps the index from going negative.
        text = table[static_cast<size_t>(std::min(itemNumber, 20) - 1)];
    }
    // 123456 has six characters and becomes "123456."; 1234567 fills all seven and gets no full
    // stop; 12345678 is cut to "1234567".
    if (text.size() > MarkerLongest)
        text.resize(MarkerLongest);
    if (text.size() < MarkerLongest)
        text += '.';
    return text;
}

int32_t TBlockLI::LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                         int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    if (MarkerImage && canvas) {
        MarkerImage->Measure(*canvas, 100, nullptr);
        // A broken image is dropped for good, so that PaintMarker falls back to the shape or text.
        // It is unlinked from the document before it is destroyed. The first test keeps a null
        // Image from matching a null bitmap.
        if (BrokenImageBitmap && MarkerImage->Image == BrokenImageBitmap.get()) {
            MarkerImage->UnlinkFromDocument();
            MarkerImage.reset();
        }
    }
    // Has to live across the base call, as FirstBaseline is filled while the content is laid out.
    const BaselineSlotScope slot(Document, FirstBaseline);
    return TBlock::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
}

int32_t TBlockLI::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x,
                        int32_t xRef, int32_t yRef)
{
    // The content is painted first and the marker over it; the result is the base's, whatever
    // happens to the marker.
    const int32_t result = TBlock::Paint(canvas, aRect, iMgr, x, xRef, yRef);
    // A hidden item keeps its marker hidden too.
    if (!canvas || !Document || DisplayNone || VisibilityKind == Hidden || FirstBaseline <= 0)
        return result;
    // From document to window coordinates: a baseline at 500 with the document scrolled by 300 is
    // painted at 200.
    const int32_t baseline = ClampedSum(FirstBaseline, -int64_t{Document->YOff});
    // The slack of 50 pixels lets a marker that reaches into the rectangle be painted although its
    // baseline is outside: for 0 to 400, baselines from -50 to 450 count.
    if (baseline < ClampedSum(aRect.Top, -50) || baseline > ClampedSum(aRect.Bottom, 50))
        return result;
    // The same sum that gave LayOut the left edge of the content; the marker's positions count
    // leftwards from it.
    PaintMarker(*canvas, ClampedSum(x, ContentOffset), baseline);
    return result;
}

// Expects Document to be set, which Paint has checked.
void TBlockLI::PaintMarker(plat::TCanvas& canvas, int32_t cx, int32_t baseline)
{
    // While the image is still NoImageBitmap, or images are switched off, the code goes on to the
    // shape or text.
    if (MarkerImage && MarkerImage->Image != NoImageBitmap.get() && Document->ShowImages) {
        MarkerImage->PaintImage(canvas, cx - 16, ClampedSum(baseline, -int64_t{MarkerImage->DrawHeight}),
                                MarkerImage->Mask, MarkerImage->Image);
        return;
    }
    if (ListType == ListDefinition)
        return;

    const CanvasStateScope saved(canvas);
    const TColor color = MarkerFont->Color();
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(plat::bsSolid);
    switch (MarkerType) {
    case MarkerCircle:
        // A clear brush leaves just the outline, which tells the circle from the disc.
        canvas.Brush().SetStyle(plat::bsClear);
        canvas.Ellipse(cx - 16, baseline - 7, cx - 9, baseline);
        break;
    case MarkerDisc:
        canvas.Ellipse(cx - 15, baseline - 6, cx - 10, baseline - 1);
        break;
    case MarkerSquare:
        canvas.FillRect({cx - 15, baseline - 6, cx - 10, baseline - 1});
        break;
    default: {
        const std::string text = MarkerText(MarkerType, ItemNumber);
        if (text.empty())
            break;
        canvas.SetFont(*MarkerFont);
        const int oldMode = plat::SetBkMode(canvas, plat::TRANSPARENT);
        const int oldAlign = plat::SetTextAlign(canvas, plat::TA_BASELINE);
        // Right-aligned, ending 10 pixels before the content, so the full stops of short and long
        // numbers line up. With cx 40 and a text 12 wide it starts at 18.
        canvas.TextOut(cx - 10 - canvas.TextWidth(text), baseline, text);
        // CanvasStateScope does not cover these two modes, so they are put back by hand.
        plat::SetTextAlign(canvas, oldAlign);
        plat::SetBkMode(canvas, oldMode);
        break;
    }
    }
}

} // namespace html
