/*
 * Lays out and paints three small section kinds and keeps a queue of postponed image drawings.
 * Preformatted lines reuse the layout of TSection under a temporarily huge width. Rules fit
 * themselves between the float edges and store the result, so LayOut has to run before Paint. A
 * page break draws nothing: when printing it pulls the document's PageBottom up to itself, and a
 * rule's Paint tests that same value to leave out what starts there or below. Images put in by
 * QueueImage are painted by a later DrawAll.
 */
#include "html/layout/small_sections.h"

#include "html/doc/document_state.h"
#include "html/layout/image_obj.h"
#include "html/style/style_props.h"
#include "html/support/attributes.h"
#include "html/support/sel_text.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"

#include <algorithm>

namespace html {

namespace {

// A preformatted line is laid out as wide as this, so that nothing in it ever breaks.
constexpr int32_t UnwrappedWidth = 32000;
// A preformatted line's minimum width: a long line may make its table wide, but not without bound.
constexpr int32_t PreMinWidthCap = 2000;
// A page break this close below the page's top would only leave an empty page.
constexpr int32_t PageTopSlack = 5;

constexpr TColor RuleLightGrey = 0xC0C0C0;

} // namespace

// Preformatted text.

std::unique_ptr<TSectionBase> TPreformatted::CreateClone(TDocState* document) const
{
    // Plain new, because make_unique cannot reach the private copy constructor.
    return std::unique_ptr<TSectionBase>(new TPreformatted(document, *this));
}

void TPreformatted::FinishText()
{
    // Replaces characters one for one, so text positions stay valid, and flags each at the same
    // index in BreakFlags. Ordinary characters keep the flag they had.
    for (size_t p = 0; p < Text.size(); ++p)
        if (Text[p] == sectionchar::KeptBlank) {
            Text[p] = ' ';
            BreakFlags[p] = 'n';
        }
    BuildIndexRuns();
}

void TPreformatted::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    if (PosCount == 0 || !canvas) {
        min = max = 0;
        return;
    }
    // 0 stands for not yet measured; later calls reuse the width without touching the canvas.
    if (CachedMaxWidth == 0)
        CachedMaxWidth = RunWidth(*canvas, 0, false, PosCount);
    max = CachedMaxWidth;
    min = std::min(PreMinWidthCap, max);
}

int32_t TPreformatted::LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                              int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    if (Document)
        Document->FitCountCache.Clear();

    // A blank line of the PRE: as high as its font's point size in pixels, and like an empty paragraph it starts
    // its positions and its drawn band where it stands.
    if (PosCount == 0) {
        // Lines of an earlier layout are dropped here, as the base layout that follows is not
        // reached. Without any font the height is 0.
        Lines->FreeItems();
        const int32_t h = Fonts->Empty() ? 0 : Fonts->First()->TheFont->Size();
        PosY = LayoutY = DrawnTop = y;
        FirstPos = curs;
        FlowHeight = DrawnHeight = h;
        FlowBottom = DrawnBottom = y + h;
        maxWidth = 0;
        return h;
    }

    // The manager belongs to the whole cell, so its real width must be back on both ways out;
    // otherwise the sections after this one would be laid out 32000 wide.
    const int32_t savedWidth = iMgr.Width;
    iMgr.Width = UnwrappedWidth;
    int32_t h;
    try {
        h = TSection::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
    } catch (...) {
        iMgr.Width = savedWidth;
        throw;
    }
    iMgr.Width = savedWidth;
    int32_t min = 0;
    // Replaces the maximum found under the widened width by the line's measured width; min is not
    // needed here.
    WidthRange(canvas, min, maxWidth);
    return h;
}

// Horizontal rules.

THorzLine::THorzLine(TDocState* document, TProperties& prop, const TAttributeList* attributes) : TSectionBase(document)
{
    if (attributes)
        for (int i = 0; i < attributes->Count(); ++i) {
            const TAttribute& a = *attributes->Items(i);
            switch (a.Symbol) {
            case SizeSy:
                // Anything outside 1 to 20 is ignored, not clamped: SIZE=30 leaves the height at
                // 2.
                if (a.NumValue >= 1 && a.NumValue <= 20)
                    RuleHeight = a.NumValue;
                break;
            case WidthSy:
                // The width goes into the properties, not into RuleWidth, which only LayOut sets.
                // 200 is passed as a number and 50% as text with its sign; 150% is ignored.
                if (a.NumValue < 1)
                    break;
                if (a.TextValue.find('%') == std::string::npos)
                    prop.SetFromAttribute(StyleValue(a.NumValue), piWidth);
                else if (a.NumValue <= 100)
                    prop.SetFromAttribute(StyleValue(plat::IntToStr(a.NumValue) + "%"), piWidth);
                break;
            case ColorSy: {
                TColor color;
                // A text that is no colour changes nothing, so RuleColor stays clNone and the rule
                // is painted as a frame.
                if (ParseColor(a.TextValue, false, color)) {
                    RuleColor = color;
                    prop.SetFromAttribute(StyleValue(static_cast<int32_t>(color)), piColor);
                }
                break;
            }
            case NoShadeSy:
                NoShade = true;
                break;
            case AlignSy: {
                const std::string align = plat::LowerCase(a.TextValue);
                // Other values, center among them, leave the default of 2.
                if (align == "left")
                    RuleAlign = 1;
                else if (align == "right")
                    RuleAlign = 3;
                break;
            }
            default:
                break;
            }
        }

    // The style has the last word on colour and alignment.
    prop.Values[piHeight] = StyleValue(RuleHeight);
    if (const TColor own = prop.OwnTextColor(); own != plat::clNone)
        RuleColor = own;
    // SetHere limits this to an alignment set on this element; otherwise the one from the
    // attribute stands.
    if (prop.SetHere[piTextAlign]) {
        const StyleValue& align = prop.Values[piTextAlign];
        if (align.Is("left"))
            RuleAlign = 1;
        else if (align.Is("right"))
            RuleAlign = 3;
        else if (align.Is("center"))
            RuleAlign = 2;
    }
}

// RuleWidth and RuleX are not taken over; they are layout results, and the copy gets its own from
// LayOut.
THorzLine::THorzLine(TDocState* document, const THorzLine& source)
    : TSectionBase(document, source), RuleHeight(source.RuleHeight), RuleColor(source.RuleColor),
      RuleAlign(source.RuleAlign), NoShade(source.NoShade)
{
}

std::unique_ptr<TSectionBase> THorzLine::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new THorzLine(document, *this));
}

void THorzLine::CopySelectedText()
{
    if (Document && Document->SelSink)
        PutLine(*Document->SelSink, nullptr, 0);
}

int32_t THorzLine::LayOut(plat::TCanvas*, int32_t x, int32_t y, int32_t, int32_t, int32_t aWidth, int32_t,
                          IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    // A rule covers no positions.
    LayoutY = PosY = DrawnTop = y;
    FirstPos = curs;
    // Starts at x or at the left float edge, whichever is further right, and ends at the nearer of
    // the two right limits. With x 10, aWidth 400 and edges 60 and 500, RuleX is 60 and RuleWidth
    // is min(350, 440) = 350.
    RuleX = std::max(x, iMgr.LeftEdgeAt(y));
    RuleWidth = std::min(x + aWidth - RuleX, iMgr.RightEdgeAt(y) - RuleX);
    maxWidth = RuleWidth;
    FlowHeight = DrawnHeight = RuleHeight;
    FlowBottom = DrawnBottom = y + RuleHeight;
    return RuleHeight;
}

int32_t THorzLine::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t, int32_t,
                         int32_t)
{
    const int32_t result = LayoutY + FlowHeight;
    if (!canvas || !Document)
        return result;
    const TDocState& doc = *Document;
    // From document to window coordinates; the comparisons with aRect use this, while PageBottom
    // is a document position and is compared with LayoutY.
    const int32_t t = LayoutY - doc.YOff;
    if (t + FlowHeight < aRect.Top || t >= aRect.Bottom || (doc.Printing && doc.PageBottom <= LayoutY))
        return result;
    // RuleX was measured from the manager's left limit, so the limit is added back here.
    const int32_t l = iMgr.LeftLimit + RuleX;
    // r and bottom are the last pixels inside the rule: l 20 and width 100 give r 119. FillRect
    // leaves out its right and bottom edge and so gets r + 1.
    const int32_t r = l + RuleWidth - 1;
    const int32_t bottom = t + RuleHeight - 1;

    if (RuleColor != plat::clNone) {
        canvas->Brush().SetColor(RuleColor | plat::PaletteColorFlag);
        canvas->Brush().SetStyle(plat::bsSolid);
        canvas->FillRect(plat::Rect(l, t, r + 1, t + RuleHeight));
        return result;
    }

    // Paper and white pages get a light grey lower edge; black-and-white devices and NOSHADE a black frame.
    const bool white =
        doc.Printing || doc.BackgroundColor == plat::clWhite ||
        (doc.BackgroundColor == plat::clWindow && plat::GetSysColor(plat::COLOR_WINDOW) == plat::clWhite);
    // One bit per pixel on one plane means a device without greys, where the shaded edges could
    // not be told apart.
    const bool black = NoShade || (doc.Printing && plat::GetDeviceCaps(*canvas, plat::BITSPIXEL) == 1 &&
                                   plat::GetDeviceCaps(*canvas, plat::PLANES) == 1);
    plat::TPen& pen = canvas->Pen();
    pen.SetColor(black ? plat::clBlack : plat::clBtnShadow);
    // One path round the frame: up the left side and along the top, then, after the colour change,
    // down the right side and back along the bottom. The second half continues from where the pen
    // stopped, so the order of the calls must stay.
    canvas->MoveTo(l, bottom);
    canvas->LineTo(l, t);
    canvas->LineTo(r, t);
    pen.SetColor(black ? plat::clBlack : white ? RuleLightGrey : plat::clBtnHighlight);
    canvas->LineTo(r, bottom);
    canvas->LineTo(l, bottom);
    return result;
}

// Page breaks.

std::unique_ptr<TSectionBase> TPage::CreateClone(TDocState* document) const
{
    return std::unique_ptr<TSectionBase>(new TPage(document, *this));
}

int32_t TPage::Paint(plat::TCanvas*, const plat::TRect& aRect, IndentManager&, int32_t, int32_t, int32_t)
{
    if (Document && Document->Printing) {
        TDocState& doc = *Document;
        const int32_t t = LayoutY - doc.YOff;
        // With aRect.Top at 0, a break at t 5 is passed over and one at 6 ends the page. The last
        // test lets PageBottom only move up, so of several breaks on a page the highest wins,
        // whatever the paint order.
        if (aRect.Top + PageTopSlack < t && t < aRect.Bottom && LayoutY < doc.PageBottom)
            doc.PageBottom = LayoutY;
    }
    return LayoutY + FlowHeight;
}

// Deferred image drawing.

void TDrawList::QueueImage(TImageObj* image, plat::TCanvas* canvas, int32_t x, int32_t y, int32_t baselineY,
                           const TFontObj* fontRun)
{
    // The record holds plain pointers: image, canvas and font run must stay alive until DrawAll
    // has run.
    auto rec = std::make_unique<TImageRec>();
    rec->Image = image;
    rec->Canvas = canvas;
    rec->X = x;
    rec->Y = y;
    rec->BaselineY = baselineY;
    rec->FontRun = fontRun;
    Add(std::move(rec));
}

void TDrawList::DrawAll()
{
    // Later entries are painted over earlier ones where they overlap. The records stay in the
    // list, so a second call would paint them again.
    for (int i = 0; i < Count(); ++i) {
        const TImageRec& rec = *Items(i);
        if (rec.Image && rec.Canvas)
            rec.Image->Paint(*rec.Canvas, rec.X, rec.Y, rec.BaselineY, rec.FontRun);
    }
}

} // namespace html
