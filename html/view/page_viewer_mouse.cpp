// The viewer's mouse and keys: hit tests and cursors, the hover state and its leave timer, selection by dragging
// and by double click, auto-scrolling and panning, the right-click report, the scrolling keys and the wheel.
#include "html/view/page_viewer.h"

#include "html/doc/section_list.h"
#include "html/forms/image_control.h"
#include "html/images/shared_graphics.h"
#include "html/support/url_target.h"
#include "html/view/paint_panel.h"
#include "platform/gui/scrollbars.h"
#include "platform/gui/timer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace html {

namespace {

constexpr int HotSpotInterval = 200;
constexpr int AutoScrollInterval = 100;
// How far the middle-button pan must move from where it began before the view moves.
constexpr int PanDeadZone = 20;
constexpr int WheelNotch = 120;
constexpr int LinesPerNotch = 3;

bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 192;
}

} // namespace

void TPageViewer::SetUpMouseAndKeys()
{
    SetWantArrows(true);
    hotSpotTimer_ = std::make_unique<plat::TTimer>();
    hotSpotTimer_->SetEnabled(false);
    hotSpotTimer_->SetInterval(HotSpotInterval);
    hotSpotTimer_->OnTimer = [this](plat::TComponent* sender) { HotSpotTimerTick(sender); };
    autoScrollTimer_ = std::make_unique<plat::TTimer>();
    autoScrollTimer_->SetEnabled(false);
    autoScrollTimer_->SetInterval(AutoScrollInterval);
    autoScrollTimer_->OnTimer = [this](plat::TComponent*) { AutoScrollStep(); };
}

void TPageViewer::SetCaretIndex(int32_t value)
{
    if (value >= 0)
        CaretIndex = value;
}

int32_t TPageViewer::SelectionLength() const
{
    const TSectionList& d = *sectionList_;
    return d.SelStart == CaretIndex ? d.SelEnd - d.SelStart : d.SelStart - d.SelEnd;
}

void TPageViewer::CopySelectedText()
{
    sectionList_->CopySelection();
}

LinkHits TPageViewer::HitTestLink(int X, int Y, std::unique_ptr<TUrlTarget>& link, TFormControlObj*& formControl,
                                  std::string& title)
{
    TUrlTarget* target = nullptr;
    formControl = nullptr;
    const LinkHits hits =
        sectionList_->LinkAtPoint(measureCanvas_.get(), X, Y + sectionList_->YOff, target, formControl, title);
    link.reset(target);
    return hits;
}

void TPageViewer::EndPanning()
{
    Panning = false;
    paintPanel_->SetCursor(Cursor());
    AutoScrolling = false;
}

void TPageViewer::PanelMouseDown(plat::TComponent*, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TWinControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus())
        SetFocus();
    LinkFollowed = false;

    // Any press ends panning and does nothing else.
    if (Panning) {
        EndPanning();
        return;
    }

    if (Button == plat::mbMiddle) {
        Panning = true;
        PanAnchorY = Y;
        paintPanel_->SetCursor(crUpDownCursor);
        return;
    }

    // The left button anchors a new, empty selection at the caret position under it.
    if (Button == plat::mbLeft) {
        LeftSelecting = true;
        MouseIsDown = true;
        TSectionList& d = *sectionList_;
        int32_t caretX = 0, caretY = 0, caretHeight = 0;
        bool inText = false;
        SelAnchor = d.CaretAtPoint(measureCanvas_.get(), X, Y + d.YOff, caretX, caretY, caretHeight, inText);
        if (SelAnchor >= 0) {
            if (d.SelStart != d.SelEnd)
                paintPanel_->Invalidate();
            d.SelStart = d.SelEnd = SelAnchor;
            SetCaretIndex(SelAnchor);
        }
        d.PressActiveImage(true);
    }
}

void TPageViewer::PanelMouseMove(plat::TComponent*, plat::TShiftState Shift, int X, int Y)
{
    plat::TWinControl::MouseMove(Shift, X, Y);

    // While panning only the distance from where it began counts.
    if (Panning) {
        if (!AutoScrolling && std::abs(Y - PanAnchorY) > PanDeadZone) {
            AutoScrolling = true;
            PostMessage(AutoScrollMessage);
        }
        return;
    }

    // The cursor tells a link or an image input from an image and from text.
    TSectionList& d = *sectionList_;
    plat::TCursor cursor = plat::crArrow;
    HoverTitle.clear();
    std::string url, target;
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    const LinkHits hits = HitTestLink(X, Y, link, control, HoverTitle);
    if (hits & HitLink) {
        cursor = crHandCursor;
        url = link->Url;
        target = link->Target;
    }
    if (hits & HitFormControl)
        cursor = crHandCursor;

    TImageObj* image = nullptr;
    int32_t imageX = 0, imageY = 0;
    if ((OnImageClick || OnImageOver) && d.ImageAtPoint(X, Y + d.YOff, image, imageX, imageY)) {
        if (cursor != crHandCursor)
            cursor = plat::crArrow;
        if (OnImageOver)
            OnImageOver(this, image, Shift, imageX, imageY);
    } else {
        int32_t caretX = 0, caretY = 0, caretHeight = 0;
        bool inText = false;
        if (d.CaretAtPoint(measureCanvas_.get(), X, Y + d.YOff, caretX, caretY, caretHeight, inText) >= 0 && inText &&
            cursor != crHandCursor)
            cursor = Cursor();
    }

    // The leave timer watches for the mouse leaving whatever is shown hovered.
    paintPanel_->SetCursor(cursor);
    hotSpotTimer_->SetEnabled(cursor == crHandCursor || d.HoverImage);

    // Leaving a link reports an empty URL.
    if (url != HoverURL || target != HoverTarget) {
        HoverURL = url;
        HoverTarget = target;
        if (OnHotSpotCovered)
            OnHotSpotCovered(this, url);
    }

    // A selection dragged past the top or the bottom scrolls the view.
    if ((Shift & plat::ssLeft) && !AutoScrolling && (Y <= 0 || Y >= Height())) {
        AutoScrolling = true;
        PostMessage(AutoScrollMessage);
    }
    if ((Shift & plat::ssLeft) && !NoSelect)
        ExtendSelection(X, Y);
}

void TPageViewer::ExtendSelection(int X, int Y)
{
    if (!MouseIsDown || SelAnchor < 0)
        return;
    // Above or below the view the selection reaches to its top or bottom edge.
    TSectionList& d = *sectionList_;
    const int y = std::clamp(Y, 0, std::max(0, Height()));
    int32_t caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    const int32_t p = d.CaretAtPoint(measureCanvas_.get(), X, y + d.YOff, caretX, caretY, caretHeight, inText);
    if (p >= 0 && !NoSelect) {
        d.SelStart = std::min(p, SelAnchor);
        d.SelEnd = std::max(p, SelAnchor);
        paintPanel_->Invalidate();
    }
    SetCaretIndex(p);
}

void TPageViewer::PanelMouseUp(plat::TComponent*, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    // A middle click that did not move leaves panning on until the next press or key.
    if (Panning) {
        if (Button != plat::mbMiddle || Y != PanAnchorY)
            EndPanning();
        return;
    }

    plat::TWinControl::MouseUp(Button, Shift, X, Y);
    TSectionList& d = *sectionList_;

    TImageObj* image = nullptr;
    int32_t imageX = 0, imageY = 0;
    bool onImage = false;
    if (OnImageClick || OnRightClick) {
        onImage = d.ImageAtPoint(X, Y + d.YOff, image, imageX, imageY);
        if (OnImageClick && onImage)
            OnImageClick(this, image, Button, Shift, imageX, imageY);
    }

    if (Button == plat::mbRight && OnRightClick) {
        TRightClickParameters parameters;
        if (onImage) {
            parameters.HitImage = image;
            parameters.HitImageX = imageX;
            parameters.HitImageY = imageY;
        }
        std::unique_ptr<TUrlTarget> link;
        TFormControlObj* control = nullptr;
        std::string title;
        if (HitTestLink(X, Y, link, control, title) & HitLink) {
            parameters.HitURL = link->Url;
            parameters.HitTarget = link->Target;
        }
        std::string word;
        int32_t wordEnd = 0, beforeStart = 0;
        if (WordUnderPoint(X, Y, word, wordEnd, beforeStart))
            parameters.HitWord = word;
        // The host's pop-up menu runs without the leave timer; it runs again afterwards, also on failure.
        hotSpotTimer_->SetEnabled(false);
        struct Restart
        {
            plat::TTimer& timer;
            ~Restart() { timer.SetEnabled(true); }
        } restart{*hotSpotTimer_};
        OnRightClick(this, parameters);
    }

    if (Button == plat::mbLeft) {
        AutoScrolling = false;
        ExtendSelection(X, Y);
        MouseIsDown = false;
        d.PressActiveImage(false);
        // Only a press and release that selected nothing is a click on what lies there.
        if (std::exchange(LeftSelecting, false) && d.SelEnd <= d.SelStart) {
            std::unique_ptr<TUrlTarget> link;
            TFormControlObj* control = nullptr;
            std::string title;
            const LinkHits hits = HitTestLink(X, Y, link, control, title);
            if (hits & HitFormControl) {
                if (auto* input = dynamic_cast<TImageFormControlObj*>(control))
                    input->HandleImageClick();
            } else if (hits & HitLink) {
                HoverURL = link->Url;
                HoverTarget = link->Target;
                LinkFollowed = true;
                FollowHotSpot();
            }
        }
    }
}

bool TPageViewer::WordUnderPoint(int X, int Y, std::string& Word, int32_t& WordEnd, int32_t& BeforeStart)
{
    Word.clear();
    TSectionList& d = *sectionList_;
    int32_t caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    const int32_t p = d.CaretAtPoint(measureCanvas_.get(), X, Y + d.YOff, caretX, caretY, caretHeight, inText);
    SetCaretIndex(p);
    if (p < 0 || !inText)
        return false;

    WordEnd = CaretIndex;
    BeforeStart = WordEnd - 1;
    char ch = 0;
    TSectionBase* section = nullptr;
    if (!d.CharAt(WordEnd, ch, section) || !IsWordChar(ch))
        return false;
    // A character of another section counts as a blank: a word never spans two sections.
    const auto wordCharAt = [&](int32_t pos, char& c) {
        TSectionBase* holder = nullptr;
        return d.CharAt(pos, c, holder) && holder == section && IsWordChar(c);
    };
    Word = ch;
    for (++WordEnd; wordCharAt(WordEnd, ch); ++WordEnd)
        Word += ch;
    std::string front; // backwards
    for (; BeforeStart >= 0 && wordCharAt(BeforeStart, ch); --BeforeStart)
        front += ch;
    Word.insert(0, std::string(front.rbegin(), front.rend()));
    return true;
}

void TPageViewer::PanelDblClick(plat::TShiftState Shift, int X, int Y)
{
    sectionList_->PressActiveImage(true);
    // The first click of the double click may have followed a link, which is all it does.
    if (Busy || LinkFollowed)
        return;
    std::string word;
    int32_t wordEnd = 0, beforeStart = 0;
    if (!NoSelect && WordUnderPoint(X, Y, word, wordEnd, beforeStart)) {
        sectionList_->SelStart = beforeStart + 1;
        sectionList_->SelEnd = wordEnd;
        SetCaretIndex(beforeStart + 1);
        paintPanel_->Invalidate();
    }
    if (OnMouseDouble)
        OnMouseDouble(this, plat::mbLeft, Shift, X, Y);
}

void TPageViewer::HotSpotTimerTick(plat::TComponent*)
{
    // A document being rebuilt keeps its hover state until it is done.
    if (Busy)
        return;
    if (plat::ControlAtPos(plat::CursorPos()) == paintPanel_)
        return;
    sectionList_->ClearHover();
    hotSpotTimer_->SetEnabled(false);
    if (!HoverURL.empty()) {
        HoverURL.clear();
        HoverTarget.clear();
        if (OnHotSpotCovered)
            OnHotSpotCovered(this, "");
    }
}

void TPageViewer::HandleMessage(plat::TMessage& message)
{
    if (message.Msg == AutoScrollMessage)
        WMAutoScroll();
    else if (message.Msg == FormSubmitMessage)
        DeliverFormSubmit();
    else
        plat::TWinControl::HandleMessage(message);
}

void TPageViewer::WMAutoScroll()
{
    // The first step at once, the next ones from the timer; a second request finds it running.
    if (autoScrollTimer_->Enabled())
        return;
    autoScrollTimer_->SetEnabled(true);
    AutoScrollStep();
}

void TPageViewer::AutoScrollStep()
{
    const plat::TPoint p = paintPanel_->ScreenToClient(plat::CursorPos());
    const bool selecting = AutoScrolling && LeftSelecting && (p.Y <= 0 || p.Y > Height());
    const bool panning = Panning && std::abs(p.Y - PanAnchorY) > PanDeadZone;
    if (!selecting && !panning) {
        autoScrollTimer_->SetEnabled(false);
        AutoScrolling = false;
        if (Panning)
            paintPanel_->SetCursor(crUpDownCursor);
        return;
    }
    // A load that pumps messages may run this timer; its document is not to be touched before it is done.
    if (Busy)
        return;

    // Dragging: one line, or eight when well past the edge. Panning: faster the farther from where it began.
    const int32_t q = VertPos();
    int64_t next = q;
    if (selecting) {
        const int small = vScrollBar_->SmallChange();
        if (p.Y < -15)
            next -= 8 * small;
        else if (p.Y <= 0)
            next -= small;
        else if (p.Y > Height() + 15)
            next += 8 * small;
        else
            next += small;
    } else {
        const int dy = p.Y - PanAnchorY;
        if (dy < -60)
            next -= 32;
        else if (dy < -20)
            next -= 8;
        else if (dy > 60)
            next += 32;
        else if (dy > 20)
            next += 8;
        paintPanel_->SetCursor(next < q ? crUpOnlyCursor : crDownOnlyCursor);
    }
    PutTop(next);
    ExtendSelection(p.X, p.Y);
    paintPanel_->Invalidate();
}

int32_t TPageViewer::PutTop(int64_t y)
{
    const int64_t last = std::max<int64_t>(0, int64_t{DocHeight} - paintPanel_->Height());
    const auto top = static_cast<int32_t>(std::clamp<int64_t>(y, 0, last));
    vScrollBar_->PutPosition(top);
    sectionList_->ChangeScrollOffset(top);
    return top;
}

void TPageViewer::KeyScrollTo(int64_t y)
{
    const int32_t old = VertPos();
    const int32_t top = PutTop(y);
    // A line's move takes the picture along and paints only the uncovered strip.
    if (std::abs(top - old) == vScrollBar_->SmallChange()) {
        paintPanel_->ScrollBy(0, old - top);
        paintPanel_->Update();
    } else {
        paintPanel_->Invalidate();
    }
}

void TPageViewer::KeyDown(int& Key, plat::TShiftState Shift)
{
    plat::TWinControl::KeyDown(Key, Shift);
    // Any key ends panning and does nothing else.
    if (Panning) {
        EndPanning();
        return;
    }

    const int64_t q = VertPos();
    const int small = vScrollBar_->SmallChange();
    switch (Key) {
    case plat::VK_PRIOR:
        KeyScrollTo(q - vScrollBar_->LargeChange());
        break;
    case plat::VK_NEXT:
        KeyScrollTo(q + vScrollBar_->LargeChange());
        break;
    case plat::VK_END:
        KeyScrollTo(DocHeight);
        break;
    case plat::VK_HOME:
        KeyScrollTo(0);
        break;
    case plat::VK_UP:
        KeyScrollTo(q - small);
        break;
    case plat::VK_DOWN:
        KeyScrollTo(q + small);
        break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
        const int step = Key == plat::VK_LEFT ? -hScrollBar_->SmallChange() : hScrollBar_->SmallChange();
        SetHorzPos(std::clamp(HorzPos() + step, 0, std::max(0, HorzMaxPos())));
        paintPanel_->Invalidate();
        break;
    }
    default:
        break;
    }
}

bool TPageViewer::MouseWheel(plat::TShiftState, int WheelDelta, int, int)
{
    // A notch is three lines, each moved as the arrow keys move; turns short of a notch are kept for the next.
    wheelRest_ += WheelDelta;
    const int notches = wheelRest_ / WheelNotch;
    wheelRest_ -= notches * WheelNotch;
    const int small = notches > 0 ? -vScrollBar_->SmallChange() : vScrollBar_->SmallChange();
    for (int i = 0; i < std::abs(notches) * LinesPerNotch; ++i)
        KeyScrollTo(int64_t{VertPos()} + small);
    return true;
}

} // namespace html
