// The viewer's scroll model and painting: the two bars after each layout, moving the view, the reading position,
// the document painted on the paint panel and the focus frame.
#include "html/view/page_viewer.h"

#include "html/doc/section_list.h"
#include "html/view/paint_panel.h"
#include "platform/gui/panels.h"
#include "platform/gui/scrollbars.h"

#include <algorithm>

namespace html {

namespace {

// Caps the width that the horizontal bar can cover, and is the width handed to the document when
// it paints.
constexpr int32_t MaxDocWidth = 6000;

} // namespace

// Works from the DocWidth and DocHeight of the last layout. The order matters: the border gives
// the panel its corner, the bars needed give its size, and the bar ranges are then computed from
// that size.
void TPageViewer::ArrangeScrollBars()
{
    const int sbw = ScrollBarWidth;
    const int height = Height();
    const int width = Width();
    DocWidth = std::min(DocWidth, MaxDocWidth);

    int b = 0;
    if (borderStyle_ == pbNone) {
        paintPanel_->SetBounds(0, 0, paintPanel_->Width(), paintPanel_->Height());
        borderPanel_->Hide();
    } else {
        b = 1;
        paintPanel_->SetBounds(1, 1, paintPanel_->Width(), paintPanel_->Height());
        borderPanel_->Hide();
        borderPanel_->Show();
    }

    // Which bars are needed; the 2 stands for the frame whatever the border.
    const bool showAlways = (viewerOptions_ & voShowVScroll) != 0;
    const bool vertAllowed = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    bool needV = false, showV = false, needH = false;
    if (vertAllowed) {
        // Each bar takes room from the other. Take both bars allowed, a 400 by 302 window, bars 16
        // wide and a document of 390 by 290. Alone, neither direction overflows, but 302 - 2 - 16
        // = 284 is under 290 and 400 - 16 = 384 is under 390, so needV is true, and through showV
        // needH becomes true as well.
        needV = height - 2 <= DocHeight ||
                (scrollBars_ == ssBoth && height - 2 - sbw <= DocHeight && width - sbw < DocWidth);
        showV = needV || showAlways;
        needH = scrollBars_ == ssBoth && (DocWidth > width || (showV && width - sbw < DocWidth));
    } else {
        needH = scrollBars_ == ssHorizontal && DocWidth > width;
    }

    const int w = showV || (showAlways && vertAllowed) ? width - sbw : width;
    // The panel gets what the frame and the bars leave: a 400 wide window with a 16 wide vertical
    // bar and a border gives w = 384 and a panel 382 wide.
    paintPanel_->SetBounds(paintPanel_->Left(), paintPanel_->Top(), w - 2 * b, height - 2 * b - (needH ? sbw : 0));

    hScrollBar_->SetVisible(needH);
    hScrollBar_->SetLargeChange(std::max(1, w - 20));
    hScrollBar_->SetBounds(b, height - sbw - b, w - b, sbw);

    vScrollBar_->SetBounds(width - sbw - b, b, sbw, height - 2 * b);
    // Reads the panel's new height, so it must follow the SetBounds above. A page step is one line
    // step short of the panel, which keeps a strip of the old view visible.
    vScrollBar_->SetLargeChange(paintPanel_->Height() - vScrollBar_->SmallChange());
    // With voShowVScroll the bar keeps its place when the document fits, and is disabled instead
    // of hidden.
    if (showAlways) {
        vScrollBar_->SetVisible(vertAllowed);
        vScrollBar_->SetEnabled(needV);
    } else {
        vScrollBar_->SetVisible(showV);
    }

    // The maximum is at least the panel's width, so HorzMaxPos does not come out negative for a
    // narrow document.
    hScrollBar_->SetMax(std::max(0, std::max(DocWidth, w - 2 * b)));
    vScrollBar_->ApplyRange(vScrollBar_->Pos32(), paintPanel_->Height() + 1, 0, DocHeight);
    hScrollBar_->SetPageSize(w);
}

void TPageViewer::MoveTopTo(int32_t y)
{
    // The lower limit is applied last, so a document shorter than the panel ends at 0: with
    // DocHeight 200 and a panel of 300 the inner value is at most -100.
    const int32_t p = std::max(std::min(y, DocHeight - paintPanel_->Height()), 0);
    // The bar and the document's offset must get the same value, because the backdrop is tiled
    // from the bar's position and the text is placed by the offset.
    vScrollBar_->PutPosition(p);
    sectionList_->ChangeScrollOffset(p);
    Invalidate();
    paintPanel_->Invalidate();
}

int32_t TPageViewer::VertPos() const
{
    return vScrollBar_->Pos32();
}

void TPageViewer::SetVertPos(int32_t y)
{
    // For a document shorter than the panel p is negative here; MoveTopTo brings it up to 0.
    const int32_t p = std::min(std::max(y, 0), DocHeight - paintPanel_->Height());
    if (p != VertPos())
        MoveTopTo(p);
}

int32_t TPageViewer::HorzPos() const
{
    return hScrollBar_->Position();
}

void TPageViewer::SetHorzPos(int32_t x)
{
    hScrollBar_->SetPosition(x);
}

int TPageViewer::HorzMaxPos() const
{
    return hScrollBar_->Max() - paintPanel_->Width();
}

int64_t TPageViewer::ReadingPos() const
{
    const int32_t p = VertPos();
    int32_t y = 0;
    int index = 0;
    if (!sectionList_->SectionAtY(p, y, index))
        return p;
    // The high half holds the section index plus one, which leaves 0 there to mean a plain pixel
    // position. At p = 500 in section 2, which starts at 480, the value is 3 in the high half and
    // 20 in the low half.
    return (int64_t{index + 1} << 32) + (int64_t{p} - y);
}

void TPageViewer::SetReadingPos(int64_t value)
{
    const int64_t high = value >> 32;
    const int32_t offset = static_cast<int32_t>(value & 0xFFFFFFFF);
    if (high == 0) {
        MoveTopTo(offset);
        return;
    }
    const int64_t index = high - 1;
    const auto& positions = *sectionList_->PositionList;
    // A position saved for a longer document can name a section that no longer exists; the view
    // then stays where it is.
    if (index < 0 || index >= static_cast<int64_t>(positions.size()))
        return;
    const int64_t y = int64_t{offset} + positions[static_cast<size_t>(index)]->PositionY();
    // The sum is made in 64 bits and clamped before the cast, so a large offset cannot wrap round;
    // MoveTopTo then limits it to the document.
    MoveTopTo(static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
}

void TPageViewer::WMSize()
{
    plat::TWinControl::WMSize();
    // While Busy the document is not laid out again, and only the bars and the panel follow the
    // new size.
    if (Busy)
        ArrangeScrollBars();
    else
        LayoutKeepingPosition();
    if (paintPanel_->Height() > DocHeight)
        SetReadingPos(0);
    else
        MoveTopTo(vScrollBar_->Pos32());
    // A wider window lowers HorzMaxPos, so the old horizontal position may now lie beyond it.
    SetHorzPos(std::min(HorzPos(), HorzMaxPos()));
}

void TPageViewer::HorzBarScroll(plat::TComponent*, int, int& ScrollPos)
{
    if (CanFocus())
        SetFocus();
    // The bar's own maximum is the full document width; writing back through the reference stops
    // it where the right edge of the document meets the panel's.
    ScrollPos = std::min(ScrollPos, HorzMaxPos());
    paintPanel_->Invalidate();
}

void TPageViewer::CNVScroll(int code)
{
    if (CanFocus())
        SetFocus();
    const int32_t old = vScrollBar_->Pos32();
    // Held in 64 bits so that adding a page step near the top of the 32-bit range cannot overflow
    // before the clamp below.
    int64_t pos = old;
    switch (code & 0x7F) {
    case plat::scTrack:
        pos = vScrollBar_->TrackPos();
        break;
    case plat::scLineUp:
        pos -= vScrollBar_->SmallChange();
        break;
    case plat::scLineDown:
        pos += vScrollBar_->SmallChange();
        break;
    case plat::scPageUp:
        pos -= vScrollBar_->LargeChange();
        break;
    case plat::scPageDown:
        pos += vScrollBar_->LargeChange();
        break;
    case plat::scTop:
        pos = 0;
        break;
    case plat::scBottom:
        pos = int64_t{DocHeight} - paintPanel_->Height();
        break;
    default:
        break;
    }
    const int32_t p =
        static_cast<int32_t>(std::clamp<int64_t>(pos, 0, std::max<int64_t>(0, int64_t{DocHeight} - paintPanel_->Height())));
    // Both positions must be set before Update, which paints at once from them. Moving from 100 to
    // 140 scrolls the picture by -40, that is, upwards.
    vScrollBar_->PutPosition(p);
    sectionList_->ChangeScrollOffset(p);
    // The picture moves along; only the strip it uncovers is painted.
    paintPanel_->ScrollBy(0, old - p);
    paintPanel_->Update();
}

// Runs as the panel's paint callback. OffscreenCanvas is set only during the panel's Paint, so a
// call at another time draws nothing.
void TPageViewer::PaintDocument(plat::TComponent*)
{
    // A style-sheet request that pumps messages must not paint a half-built document.
    if (InLayout || Busy || !paintPanel_->OffscreenCanvas)
        return;
    const plat::TRect r{0, 1, paintPanel_->Width(), paintPanel_->Height()};
    sectionList_->Paint(paintPanel_->OffscreenCanvas, r, MaxDocWidth, -HorzPos(), 0, 0, 0);
}

void TPageViewer::PaintWindow()
{
    paintPanel_->Repaint();
    vScrollBar_->Repaint();
    hScrollBar_->Repaint();
}

void TPageViewer::Repaint()
{
    // Every control is placed again by the next paint, the visible ones shown.
    sectionList_->ResetPlacedFlags();
    sectionList_->HideUnplacedControls();
    // The frame is taken off here and comes back during the panel's paint, which calls
    // RefreshBorderFrame.
    borderPanel_->SetBorderStyle(plat::bsNone);
    plat::TWinControl::Repaint();
}

void TPageViewer::SectionBackgroundChanged(TSectionList* document)
{
    SetColor(document->BackgroundColor | 0x02000000);
}

void TPageViewer::RefreshBorderFrame()
{
    // pbFocused shows the frame only while the viewer has the focus, which is why DoEnter and
    // DoExit call this; pbSingle shows it regardless.
    const bool frame = (Focused() && borderStyle_ == pbFocused) || borderStyle_ == pbSingle;
    const plat::TBorderStyle style = frame ? plat::bsSingle : plat::bsNone;
    // Setting the border repaints the border panel; setting it only on a change keeps a paint from asking for
    // the next one.
    if (borderPanel_->BorderStyle() != style)
        borderPanel_->SetBorderStyle(style);
}

void TPageViewer::DoEnter()
{
    plat::TWinControl::DoEnter();
    RefreshBorderFrame();
}

void TPageViewer::DoExit()
{
    plat::TWinControl::DoExit();
    RefreshBorderFrame();
}

void TPageViewer::SetBorderStyle(TPageBorderStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    RefreshBorderFrame();
}

void TPageViewer::SetScrollBars(TScrollStyle value)
{
    if (value == scrollBars_)
        return;
    scrollBars_ = value;
    struct NotBusy
    {
        TPageViewer& v;
        ~NotBusy() { v.SetBusy(false); }
    };
    {
        SetBusy(true);
        NotBusy end{*this};
        LayoutDocument();
    }
    Invalidate();
}

} // namespace html
