/*
 * Wraps a QScrollBar so that the control's own numbers, not Qt's, decide the position. A user
 * action arrives as a Qt signal, becomes a scroll code and goes to Scroll; afterwards the bar is
 * set again from the stored values. TScrollBar works out the new position itself, while
 * T32ScrollBar only reports the code and shows whatever ApplyRange last stored. Both write to the
 * widget through ShowRange.
 */
#include "platform/gui/scrollbars.h"

#include "platform/gui/control_widget.h"
#include "platform/gui/guard.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace plat {

namespace {

QScrollBar* Bar(QWidget* w)
{
    return static_cast<QScrollBar*>(w);
}

int Clamp32(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The codes serve both orientations: a step towards the minimum is scLineUp on a horizontal bar
// too.
TScrollCode CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return scLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return scPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scPageDown;
    case QAbstractSlider::SliderToMinimum:
        return scTop;
    case QAbstractSlider::SliderToMaximum:
        return scBottom;
    case QAbstractSlider::SliderMove:
        return scTrack;
    default:
        return scEndScroll;
    }
}

} // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner, WrappedTag{})
{
    auto* bar = new ControlWidget<QScrollBar>(this, Qt::Horizontal);
    AttachWidget(bar);
    impl_->ownPaint = false;
    impl_->synthesizeClick = false;
    Connect();
    Sync();
}

void TScrollBar::Connect()
{
    QScrollBar* bar = Bar(impl_->widget);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        // Qt has moved the slider by its own rule already; the handler decides instead.
        const int track = bar->sliderPosition();
        // The handler may delete the widget; the pointer then turns null and is tested before
        // anything else is touched.
        QPointer<QScrollBar> alive(bar);
        Guard([&] { Scroll(CodeOf(action), track); });
        if (alive && impl_->link->control == this)
            Sync();
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] {
        const int track = bar->sliderPosition();
        QPointer<QScrollBar> alive(bar);
        // A release sends two codes, the final position and then the end of scrolling, with the
        // same track value taken before either handler runs.
        Guard([&] { Scroll(scPosition, track); });
        if (alive && impl_->link->control == this)
            Guard([&] { Scroll(scEndScroll, track); });
        if (alive && impl_->link->control == this)
            Sync();
    });
}

int TScrollBar::SystemThickness()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    kind_ = kind;
    Bar(impl_->widget)->setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TScrollBar::SetParams(int position, int min, int max)
{
    // A maximum below the minimum is raised to it before the position is clamped: position 5, min
    // 10, max 3 gives 10, 10, 10.
    max = std::max(max, min);
    position = std::clamp(position, min, max);
    // Compared before the fields are overwritten; OnChange runs last, when fields and bar already
    // agree.
    const bool changed = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    Sync();
    if (changed && OnChange)
        OnChange(this);
}

void TScrollBar::SetPageSize(int page)
{
    page_ = std::max(0, page);
    Sync();
}

void TScrollBar::ShowRange(int64_t lo, int64_t hi, int page, int position)
{
    QScrollBar* bar = Bar(impl_->widget);
    // Signals stay blocked so that the program's own changes are not heard as scrolling by the
    // user.
    const QSignalBlocker quiet(bar);
    // A page larger than the range puts hi below lo; the range then shrinks to the single value
    // lo.
    const int top = Clamp32(std::max(lo, hi));
    bar->setRange(Clamp32(lo), top);
    bar->setPageStep(std::max(page, 1));
    bar->setSingleStep(std::max(smallChange_, 1));
    bar->setValue(std::clamp(position, Clamp32(lo), top));
    bar->setSliderPosition(bar->value());
}

void TScrollBar::Sync()
{
    // With range32_ set, the fields here do not describe the bar, and showing them would overwrite
    // the range T32ScrollBar put there.
    if (range32_)
        return;
    // The last position is the one whose page ends at max_: with max 100 and page 10 it is 91. The
    // sum is done in 64 bits so extreme limits cannot overflow.
    const int64_t hi = page_ > 0 ? int64_t{max_} - page_ + 1 : int64_t{max_};
    ShowRange(min_, hi, page_ > 0 ? page_ : largeChange_, position_);
}

void TScrollBar::Scroll(TScrollCode code, int trackPos)
{
    // Kept in 64 bits until clamped, so a step near the int limits cannot wrap. From 95 with a
    // large change of 10 and max 100, a page down gives 105, then 100.
    int64_t pos = position_;
    switch (code) {
    case scLineUp:
        pos -= smallChange_;
        break;
    case scLineDown:
        pos += smallChange_;
        break;
    case scPageUp:
        pos -= largeChange_;
        break;
    case scPageDown:
        pos += largeChange_;
        break;
    case scPosition:
    case scTrack:
        pos = trackPos;
        break;
    case scTop:
        pos = min_;
        break;
    case scBottom:
        pos = max_;
        break;
    case scEndScroll:
        break;
    }
    int scrollPos = static_cast<int>(std::clamp<int64_t>(pos, min_, max_));
    if (OnScroll)
        OnScroll(this, code, scrollPos);
    SetPosition(scrollPos);
}

T32ScrollBar::T32ScrollBar(TComponent* owner) : TScrollBar(owner)
{
    // The base constructor has already shown its own range, so it is cleared here. The bar stays
    // disabled until ApplyRange brings a range with room to move.
    range32_ = true;
    SetKind(sbVertical);
    ShowRange(0, 0, 0, 0);
    SetEnabled(false);
}

void T32ScrollBar::ApplyRange(int pos, int page, int min, int max)
{
    // Repeated values neither touch the widget nor count in rangeUpdates_.
    if (pos == pos32_ && page == page32_ && min == min32_ && max == max32_)
        return;
    ++rangeUpdates_;
    // As the system clamps a scroll bar: the position lies in min .. max - page + 1; the values are kept as given.
    const int64_t top = page > 0 ? int64_t{max} - page + 1 : int64_t{max};
    ShowRange(min, top, page, pos);
    // Nothing to scroll means disabled: min 0, max 9 and page 10 give top 0.
    SetEnabled(top > min);
    pos32_ = pos;
    page32_ = page;
    min32_ = min;
    max32_ = max;
}

void T32ScrollBar::Scroll(TScrollCode code, int trackPos)
{
    // Stored before the notification so it is up to date while OnNotify runs. No position is
    // computed here; the stored values are read again after the handler, which may have changed
    // them through ApplyRange.
    trackPos_ = trackPos;
    CNVScroll(code);
    // The bar shows what ApplyRange left, not what Qt's action made of it.
    const int64_t top = page32_ > 0 ? int64_t{max32_} - page32_ + 1 : int64_t{max32_};
    ShowRange(min32_, top, page32_, pos32_);
}

void T32ScrollBar::CNVScroll(TScrollCode code)
{
    if (OnNotify)
        OnNotify(this, code);
}

} // namespace plat
