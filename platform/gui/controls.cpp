/*
 * Connects controls to Qt: events of a widget are turned into calls of the control's virtual
 * handlers, and the control's methods act on that widget. ControlAccess::Before paints and runs
 * the input handlers, After reports sizes and focus and ends input events, and EventsDone lets a
 * waiting release go ahead. They share Impl, which holds the widget and its link, the dirty
 * region, the last reported size and the release flags. The window tree exists twice, as lists of
 * controls and as Qt parents, and both must change together. A widget has to be attached before
 * the methods that use it are called.
 */
#include "platform/gui/controls.h"
#include "platform/gui/qt_canvas.h"

#include "platform/gui/ansi_text.h"
#include "platform/gui/control_widget.h"
#include "platform/gui/cursors_qt.h"
#include "platform/gui/guard.h"
#include "platform/gui/key_state.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace plat {

namespace {

// One bridge serves all controls. It stays empty until SetCanvasBridge fills it, so painting tests
// it before the call; without one a control still shows its background and decoration.
CanvasBridge& Bridge()
{
    static CanvasBridge bridge;
    return bridge;
}

// A mouse position in w kept inside the pointer clamp.
QPoint ClampedToPointer(const QWidget& w, QPoint p)
{
    // The clamp works in screen coordinates, so the point goes there and back. When the clamp
    // changes nothing, p is returned as it came, without a second mapping.
    const QPoint g = w.mapToGlobal(p);
    const TPoint c = ClampedPointer({g.x(), g.y()});
    return c.X == g.x() && c.Y == g.y() ? p : w.mapFromGlobal(QPoint(c.X, c.Y));
}

// A posted message travels as a custom event of one registered type.
class MessageEvent : public QEvent
{
public:
    static QEvent::Type Kind()
    {
        // Registered on the first call and constant from then on. The number is known only at run
        // time, so Before compares it in its default branch and not in a case label.
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit MessageEvent(const TMessage& m) : QEvent(Kind()), message(m) {}
    TMessage message;
};

// Frees a released control from the message loop.
class ReleaseEvent : public QEvent
{
public:
    static QEvent::Type Kind()
    {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    ReleaseEvent() : QEvent(Kind()) {}
};

// Posts the freeing message once nothing of the control's own is under way.
void PostReleaseWhenIdle(TWinControl::Impl& d)
{
    // Safe to call at any moment: it posts only if a release was asked for, no freeing message is
    // queued yet, no hold is open and no event of the window is being handled. releasePosted keeps
    // the queue to one such message, so the control is not deleted twice.
    if (d.releasePending && !d.releasePosted && d.holds == 0 && d.link->depth == 0) {
        d.releasePosted = true;
        QCoreApplication::postEvent(d.widget, new ReleaseEvent);
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // The buttons are those still held after the event. Releasing the left button with Shift down
    // and the right button held therefore gives ssShift and ssRight, without ssLeft.
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// On false, out is left unwritten, so callers return before they read it. Extra buttons of a mouse
// thus reach no handler.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out)
{
    switch (b) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}


bool CountsForFocus(const QFocusEvent* e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

bool IsInputEvent(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

CanvasBridge SetCanvasBridge(CanvasBridge bridge)
{
    // The previous bridge is returned, so a caller can put it back later.
    return std::exchange(Bridge(), std::move(bridge));
}

QColor QtColor(TColor color)
{
    // A control without a colour lets its parent show through.
    return color == clNone ? QColor(Qt::transparent) : ToQColor(color);
}

namespace detail {

Step ControlAccess::Before(TWinControl& c, QWidget& w, QEvent* e)
{
    TWinControl::Impl& d = *c.impl_;
    switch (e->type()) {
    case QEvent::Paint: {
        // Controls that do not paint themselves leave the whole event to Qt.
        if (!d.ownPaint)
            return Step::Pass;
        // Everything is drawn into the control's picture first (the canvas draws on images), then shown at once.
        // Only the rectangles of the region are painted: Qt leaves opaque children out of it, and a parent that
        // filled its bounding rectangle would paint again what its children cover.
        const QRegion& region = static_cast<QPaintEvent*>(e)->region();
        // What Qt paints now is no longer waiting for Update.
        d.dirty -= region;
        // The picture is kept between paints and made anew only when the size differs. The pixels
        // of a new QImage are uninitialised, so only areas painted below may be copied to the
        // screen.
        if (d.surface.size() != w.size())
            d.surface = QImage(w.size(), QImage::Format_RGB32);
        // A region of many small pieces is painted as its bounding rectangle: each piece costs a paint.
        constexpr int kMostPieces = 8;
        // A region of 3 rectangles causes three Paint calls, one of 9 causes a single call for the
        // bounding rectangle. The copy to the screen goes by the pieces in both cases, so covered
        // children are not drawn over.
        const bool piecewise = region.rectCount() <= kMostPieces;
        const auto paintPiece = [&](const QRect& clip) {
            {
                // The inner block ends this painter before the bridge receives the picture: a
                // paint device takes only one active painter at a time.
                QPainter painter(&d.surface);
                painter.setClipRect(clip);
                if (d.erase)
                    painter.fillRect(clip, QtColor(c.Color()));
                if (d.decorate)
                    Guard([&] { d.decorate(painter); });
            }
            if (Bridge()) {
                // QRect::right() is the last column inside, while TRect ends one past it. A clip
                // at x 10 with width 5 has right() 14 and becomes Left 10, Right 15.
                const TRect r{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
                Guard([&] { Bridge()(d.surface, r, [&](TCanvas& canvas) { c.Paint(canvas); }); });
            }
        };
        if (piecewise)
            for (const QRect& piece : region)
                paintPiece(piece);
        else
            paintPiece(region.boundingRect());
        // One rectangle clip per piece: under the region's own clip Qt blends through spans (and its thread pool)
        // where a rectangle is a plain copy of rows.
        QPainter screen(&w);
        for (const QRect& piece : region) {
            screen.setClipRect(piece);
            screen.drawImage(piece.topLeft(), d.surface, piece);
        }
        return Step::Consumed;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        TMouseButton button;
        const QPoint p = m->position().toPoint();
        const TShiftState shift = ShiftOf(m->modifiers(), m->buttons());
        if (!ButtonOf(m->button(), button))
            return Step::Pass;
        // The press that Qt turns into a double click is the double click, not another press.
        if (m->flags() & Qt::MouseEventCreatedDoubleClick)
            return Step::Pass;
        // Set by every accepted press, so a right press between the left press and its release
        // clears it and no Click follows.
        d.clickPending = d.synthesizeClick && button == mbLeft;
        Guard([&] { c.MouseDown(button, shift, p.x(), p.y()); });
        return Step::Pass;
    }
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        TMouseButton button;
        const QPoint p = m->position().toPoint();
        if (!ButtonOf(m->button(), button))
            return Step::Pass;
        // The release that ends a double click must not count as a click. With synthesizeClick on,
        // press, release, double click, release give one Click and one DblClick.
        d.clickPending = false;
        Guard([&] { c.DblClick(button, ShiftOf(m->modifiers(), m->buttons()) | ssDouble, p.x(), p.y()); });
        return Step::Pass;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        TMouseButton button;
        QPoint p = m->position().toPoint();
        if (!ButtonOf(m->button(), button))
            return Step::Pass;
        p = ClampedToPointer(w, p);
        // A click needs a left press seen earlier and a release inside the window, judged by the
        // clamped position. It is decided before MouseUp runs, because that handler may change the
        // state.
        const bool click = d.clickPending && button == mbLeft && w.rect().contains(p);
        if (button == mbLeft)
            d.clickPending = false;
        QPointer<QWidget> alive(&w);
        Guard([&] { c.MouseUp(button, ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y()); });
        // MouseUp may have freed the control; the link says so.
        if (click && alive && static_cast<WidgetLink*>(d.link)->control == &c)
            Guard([&] { c.Click(); });
        return Step::Pass;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Clamped as in the release, so a drag reports positions from the same range as the
        // MouseUp that ends it.
        const QPoint p = ClampedToPointer(w, m->position().toPoint());
        Guard([&] { c.MouseMove(ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y()); });
        return Step::Pass;
    }
    case QEvent::Wheel: {
        // Offered to the control under the pointer, then to its parents, until one takes it; Qt's own controls
        // (a scroll bar) handle what none of ours takes.
        auto* m = static_cast<QWheelEvent*>(e);
        const int delta = m->angleDelta().y();
        // A purely horizontal turn has no vertical delta and is left to Qt.
        if (delta == 0)
            return Step::Pass;
        const TShiftState shift = ShiftOf(m->modifiers(), m->buttons());
        const QPoint global = m->globalPosition().toPoint();
        bool taken = false;
        // The position is mapped afresh for each control on the way up, since each expects its own
        // coordinates. The QPointer turns null if a handler frees the widget, which ends the walk.
        for (QPointer<QWidget> at(&w); at && !taken;) {
            auto* link = dynamic_cast<WidgetLink*>(at.data());
            TWinControl* target = link ? link->control : nullptr;
            if (!target)
                break;
            const QPoint p = at->mapFromGlobal(global);
            Guard([&] { taken = target->MouseWheel(shift, delta, p.x(), p.y()); });
            // The parent is asked for only while the widget lives and its link still names the
            // target; after the target was freed in its handler, Parent() would read a dead
            // object.
            TWinControl* parent = at && link->control == target ? target->Parent() : nullptr;
            at = parent ? parent->impl_->widget : nullptr;
        }
        if (!taken)
            return Step::Pass;
        e->accept();
        return Step::Consumed;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const TShiftState shift = ShiftOf(k->modifiers(), Qt::NoButton);
        int key = VirtualKeyOf(k->key());
        // Kept in a local because a handler may free the control and its Impl with it. The window
        // outlives the event, as the destructor defers its deletion, so the link can still be
        // asked.
        WidgetLink* link = d.link;
        if (key != 0) {
            // Taken before KeyDown, which may change key. The range test relies on the four arrow
            // codes being consecutive.
            const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
            Guard([&] { c.KeyDown(key, shift); });
            // Stopping here also skips KeyPress, so a key swallowed in KeyDown produces no
            // character.
            if (link->control != &c || key == 0 || (arrow && d.wantArrows)) {
                e->accept();
                return Step::Consumed;
            }
        }
        const std::string text = ToAnsi(k->text());
        // Keys without text, such as function keys, and text of more than one byte raise no
        // KeyPress.
        if (text.size() == 1) {
            char ch = text[0];
            Guard([&] { c.KeyPress(ch); });
            if (link->control != &c || ch == 0) {
                e->accept();
                return Step::Consumed;
            }
        }
        return Step::Pass;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = VirtualKeyOf(k->key());
        if (key != 0) {
            Guard([&] { c.KeyUp(key, ShiftOf(k->modifiers(), Qt::NoButton)); });
            if (d.link->control != &c || key == 0) {
                e->accept();
                return Step::Consumed;
            }
        }
        return Step::Pass;
    }
    default:
        if (e->type() == ReleaseEvent::Kind()) {
            d.releasePosted = false;
            // A handler that pumps may deliver it; the end of that handler or hold posts it again.
            if (d.holds == 0 && d.link->depth == 1)
                delete &c;
            return Step::Consumed;
        }
        if (e->type() == MessageEvent::Kind()) {
            // A copy, since HandleMessage takes a reference it may write to.
            TMessage m = static_cast<MessageEvent*>(e)->message;
            Guard([&] { c.HandleMessage(m); });
            return Step::Consumed;
        }
        return Step::Pass;
    }
}

void ControlAccess::After(TWinControl& c, QWidget& w, QEvent* e)
{
    TWinControl::Impl& d = *c.impl_;
    if (IsInputEvent(e->type())) {
        // Keys, clicks, wheel turns and context-menu requests end at the control that got them, as window messages
        // do; a right click reaches the engine as MouseUp.
        e->accept();
        return;
    }
    switch (e->type()) {
    case QEvent::Resize:
        // SetBounds may already have reported this size while the window was hidden; the late
        // resize event then matches and WMSize does not run twice. The size is stored before the
        // call so that a nested event does not report it again.
        if (w.size() != d.reported) {
            d.reported = w.size();
            Guard([&] { c.WMSize(); });
        }
        break;
    case QEvent::FocusIn:
        if (CountsForFocus(static_cast<QFocusEvent*>(e)))
            Guard([&] { c.DoEnter(); });
        break;
    case QEvent::FocusOut:
        if (CountsForFocus(static_cast<QFocusEvent*>(e)))
            Guard([&] { c.DoExit(); });
        break;
    default:
        break;
    }
}

void ControlAccess::EventsDone(TWinControl& c)
{
    // A release asked for inside a handler finds depth above zero and posts nothing, so the
    // attempt is repeated here when the events have ended.
    PostReleaseWhenIdle(*c.impl_);
}

void ControlAccess::WidgetGone(TWinControl& c)
{
    // Qt freed the window with a parent of its own (the application's); the control goes on with a stand-in.
    TWinControl::Impl& d = *c.impl_;
    // With a hidden replacement in place, widget and link remain usable and the other methods need
    // no null tests.
    auto* standIn = new ControlWidget<QWidget>(&c);
    standIn->hide();
    d.widget = standIn;
    d.link = standIn;
    // A freeing message on its way went with the old window.
    d.releasePosted = false;
    PostReleaseWhenIdle(d);
}

} // namespace detail

// Delegating first creates impl_, so it exists before the widget receives a pointer to this
// control.
TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, WrappedTag{})
{
    auto* w = new ControlWidget<QWidget>(this);
    // The paint step covers every exposed pixel from the picture, so Qt need not clear the
    // background first.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    AttachWidget(w);
}

// Leaves the control without a widget; nothing that uses it may run until AttachWidget has been
// called.
TWinControl::TWinControl(TComponent* owner, WrappedTag) : TComponent(owner), impl_(std::make_unique<Impl>()) {}

void TWinControl::AttachWidget(QWidget* widget)
{
    impl_->widget = widget;
    // The widget must also be a WidgetLink. For another kind the cast gives null, and later code
    // uses link without a test.
    impl_->link = dynamic_cast<detail::WidgetLink*>(widget);
    widget->setGeometry(0, 0, 0, 0);
    widget->setMouseTracking(true);
    // A new control takes no focus by Tab or click until SetTabStop or a wrapper changes the
    // policy.
    widget->setFocusPolicy(Qt::NoFocus);
}

TWinControl::~TWinControl()
{
    // Owned components go first, as they may be child controls that take themselves out of the
    // list; the loop then deletes only the rest. It ends because each child's destructor erases
    // its entry from this list.
    DestroyComponents();
    while (!impl_->children.empty())
        delete impl_->children.back(); // each leaves the list in its destructor
    if (impl_->parent)
        std::erase(impl_->parent->impl_->children, this);
    QWidget* w = impl_->widget;
    // Cleared before the window is hidden or deleted, so that events arriving from then on find no
    // control to call.
    impl_->link->control = nullptr;
    if (impl_->link->depth > 0) {
        // One of our own handlers is still on the stack of this window.
        w->hide();
        // Detached so that the old parent, if deleted first, does not take this window with it
        // while its event is still running.
        w->setParent(nullptr);
        w->deleteLater();
    } else {
        delete w;
    }
}

TWinControl* TWinControl::Parent() const
{
    return impl_->parent;
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == impl_->parent)
        return;
    if (impl_->parent)
        std::erase(impl_->parent->impl_->children, this);
    impl_->parent = parent;
    if (parent)
        parent->impl_->children.push_back(this);
    // QWidget::setParent hides the widget, so a control whose flag is visible must be shown again.
    // With a null parent it stays hidden and does not become a top-level window.
    impl_->widget->setParent(parent ? parent->impl_->widget : nullptr);
    if (parent && impl_->visible)
        impl_->widget->show();
    if (parent && impl_->align != alNone)
        parent->Realign();
    // The effective colour comes from the parent, so it may have changed without SetColor.
    if (impl_->parentColor)
        ColorChanged();
}

int TWinControl::ControlCount() const
{
    return static_cast<int>(impl_->children.size());
}

TWinControl* TWinControl::Controls(int index) const
{
    // No range check: index must lie between 0 and ControlCount() - 1.
    return impl_->children[static_cast<size_t>(index)];
}

void TWinControl::BringToFront()
{
    // Changes only Qt's stacking order; the children list, and so the indexes of Controls, stay as
    // they were.
    impl_->widget->raise();
}

void TWinControl::SendToBack()
{
    impl_->widget->lower();
}

int TWinControl::Left() const
{
    return impl_->widget->x();
}

int TWinControl::Top() const
{
    return impl_->widget->y();
}

int TWinControl::Width() const
{
    return impl_->widget->width();
}

int TWinControl::Height() const
{
    return impl_->widget->height();
}

TRect TWinControl::BoundsRect() const
{
    return Bounds(Left(), Top(), Width(), Height());
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become zero: a width of -3 with a height of 20 gives 0 by 20.
    const QSize size(std::max(0, width), std::max(0, height));
    impl_->widget->setGeometry(QRect(QPoint(left, top), size));
    // Qt holds the resize event back while the window is hidden; the size handler must see the change now.
    if (size != impl_->reported) {
        impl_->reported = size;
        WMSize();
    }
}

int TWinControl::ClientWidth() const
{
    // The border counts on both sides: width 100 with border 1 leaves 98, and width 1 leaves 0,
    // not -1.
    return std::max(0, Width() - 2 * impl_->border);
}

int TWinControl::ClientHeight() const
{
    return std::max(0, Height() - 2 * impl_->border);
}

TRect TWinControl::ClientRect() const
{
    return {0, 0, ClientWidth(), ClientHeight()};
}

TPoint TWinControl::ClientToScreen(TPoint p) const
{
    const QPoint g = impl_->widget->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

TPoint TWinControl::ScreenToClient(TPoint p) const
{
    const QPoint l = impl_->widget->mapFromGlobal(QPoint(p.X, p.Y));
    return {l.x(), l.y()};
}

bool TWinControl::Visible() const
{
    return impl_->visible;
}

void TWinControl::SetVisible(bool visible)
{
    impl_->visible = visible;
    // A window without a parent would become a top-level window of its own; it shows only inside a parent.
    if (impl_->widget->parentWidget() || !visible)
        impl_->widget->setVisible(visible);
    // Realign skips hidden children, so a control shown again must catch up with size changes it
    // missed.
    if (impl_->parent && impl_->align != alNone)
        impl_->parent->Realign();
}

bool TWinControl::Showing() const
{
    return impl_->widget->isVisible();
}

bool TWinControl::Enabled() const
{
    return impl_->widget->isEnabled();
}

void TWinControl::SetEnabled(bool enabled)
{
    impl_->widget->setEnabled(enabled);
}

TAlign TWinControl::Align() const
{
    return impl_->align;
}

void TWinControl::SetAlign(TAlign align)
{
    if (align == impl_->align)
        return;
    impl_->align = align;
    if (impl_->parent)
        impl_->parent->Realign();
}

void TWinControl::Realign()
{
    // With width 200, border 1 and frame 2 a child starts at 3 and is 200 - 2 - 4 = 194 wide,
    // leaving 3 on the right. Several alClient children get the same rectangle and lie over one
    // another. A changed size runs the child's WMSize, which carries the layout down the tree.
    const int f = impl_->frame;
    const int w = std::max(0, ClientWidth() - 2 * f);
    const int h = std::max(0, ClientHeight() - 2 * f);
    for (TWinControl* child : impl_->children)
        if (child->impl_->align == alClient && child->impl_->visible)
            child->SetBounds(impl_->border + f, impl_->border + f, w, h);
}

bool TWinControl::Focused() const
{
    return impl_->widget->hasFocus();
}

bool TWinControl::CanFocus() const
{
    return impl_->widget->isVisible() && impl_->widget->isEnabled();
}

void TWinControl::SetFocus()
{
    impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::TabStop() const
{
    return impl_->widget->focusPolicy() & Qt::TabFocus;
}

void TWinControl::SetTabStop(bool tabStop)
{
    Qt::FocusPolicy policy = impl_->widget->focusPolicy();
    // The click bit is kept, so a widget that takes focus by click still does so after its tab
    // stop is removed.
    const int clickBit = policy & Qt::ClickFocus;
    impl_->widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(clickBit | (tabStop ? Qt::TabFocus : 0)));
}

TCursor TWinControl::Cursor() const
{
    return impl_->cursor;
}

void TWinControl::SetCursor(TCursor cursor)
{
    impl_->cursor = cursor;
    if (cursor == crDefault)
        impl_->widget->unsetCursor();
    else
        impl_->widget->setCursor(QtCursorFor(cursor));
}

TColor TWinControl::Color() const
{
    // Climbs until a control with a colour of its own is found. Without a parent the control's
    // stored colour is used even when ParentColor is set.
    if (impl_->parentColor && impl_->parent)
        return impl_->parent->Color();
    return impl_->color;
}

void TWinControl::SetColor(TColor color)
{
    impl_->parentColor = false;
    if (color == impl_->color)
        return;
    impl_->color = color;
    ColorChanged();
}

bool TWinControl::ParentColor() const
{
    return impl_->parentColor;
}

void TWinControl::SetParentColor(bool parentColor)
{
    impl_->parentColor = parentColor;
    ColorChanged();
}

void TWinControl::ColorChanged()
{
    Invalidate();
    // Goes down only through children that follow their parent; a child with its own colour ends
    // the walk, since nothing below it can change.
    for (TWinControl* child : impl_->children)
        if (child->impl_->parentColor)
            child->ColorChanged();
}

void TWinControl::SetRedraw(bool on)
{
    impl_->widget->setUpdatesEnabled(on);
}

bool TWinControl::RedrawOn() const
{
    return impl_->widget->updatesEnabled();
}

void TWinControl::Invalidate()
{
    // Replaces the region, as the whole window includes whatever was dirty before. Qt keeps its
    // own record for the later paint; this one lets Update paint at once.
    impl_->dirty = QRegion(impl_->widget->rect());
    impl_->widget->update();
}

void TWinControl::InvalidateRect(const TRect& rect)
{
    const QRect r = ToQRect(rect);
    impl_->dirty += r;
    impl_->widget->update(r);
}

void TWinControl::Update()
{
    QWidget* w = impl_->widget;
    // A hidden window paints nothing, and Qt paints it in full when it is shown, so its region can
    // be dropped below. The clearing also serves controls painted by Qt, for which Before
    // subtracts nothing.
    if (!impl_->dirty.isEmpty() && w->isVisible())
        w->repaint(impl_->dirty);
    impl_->dirty = QRegion();
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::ScrollBy(int dx, int dy)
{
    QWidget* w = impl_->widget;
    // Qt moves the child widgets along with the pixels. For a height of 100 and dy -20 the picture
    // goes up and the strip starts at y 80, 20 high; dy 20 uncovers the top 20 rows instead.
    w->scroll(dx, dy);
    const int width = w->width();
    const int height = w->height();
    // The strip that the move uncovers, which Update paints.
    if (dy > 0)
        impl_->dirty += QRect(0, 0, width, dy);
    else if (dy < 0)
        impl_->dirty += QRect(0, height + dy, width, -dy);
    if (dx > 0)
        impl_->dirty += QRect(0, 0, dx, height);
    else if (dx < 0)
        impl_->dirty += QRect(width + dx, 0, -dx, height);
}

void TWinControl::PostMessage(int msg, intptr_t wParam, intptr_t lParam)
{
    // Qt owns the posted event and discards it if the widget is destroyed first, so a message
    // cannot reach a freed control.
    QCoreApplication::postEvent(impl_->widget, new MessageEvent(TMessage{msg, wParam, lParam}));
}

void TWinControl::Release()
{
    // May be called repeatedly, as one freeing message at most is queued. Even an idle control is
    // deleted only when the event loop delivers it, so the caller can finish using it.
    impl_->releasePending = true;
    PostReleaseWhenIdle(*impl_);
}

bool TWinControl::ReleasePending() const
{
    return impl_->releasePending;
}

TWinControl::THold::THold(TWinControl& control) : control_(control)
{
    ++control_.impl_->holds;
}

TWinControl::THold::~THold()
{
    // Holds nest, and only the last one to end can let the release through. If it ends inside a
    // handler, depth still blocks the message and EventsDone posts it.
    --control_.impl_->holds;
    PostReleaseWhenIdle(*control_.impl_);
}

QWidget* TWinControl::Widget() const
{
    return impl_->widget;
}

const TFont& TWinControl::Font() const
{
    return impl_->font;
}

void TWinControl::SetFont(const TFont& font)
{
    impl_->font.Assign(font);
    QWidget* w = impl_->widget;
    w->setFont(MakeQFont(impl_->font));
    QPalette palette = w->palette();
    const QColor text = ToQColor(impl_->font.Color());
    // Qt's controls take their text colour from different roles, an edit field from Text, a label
    // from WindowText and a button from ButtonText, so all three are set.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, text);
    w->setPalette(palette);
    // Comes last, so that overrides measure with the new font already in place.
    FontChanged();
}

void TWinControl::SetWantArrows(bool want)
{
    impl_->wantArrows = want;
}

void TWinControl::SetEraseBackground(bool erase)
{
    impl_->erase = erase;
    // A control that paints itself keeps the attribute even with erasing off, since its picture
    // covers the window either way. Only for a wrapped control does turning it off make Qt fill
    // the background.
    impl_->widget->setAttribute(Qt::WA_OpaquePaintEvent, erase || impl_->ownPaint);
}

void TWinControl::WMSize()
{
    // Children are laid out first, so an OnResize handler finds them in their new places.
    Realign();
    if (OnResize)
        OnResize(this);
}

void TWinControl::Paint(TCanvas&) {}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TWinControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TWinControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TWinControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TWinControl::DblClick(TMouseButton button, TShiftState, int, int)
{
    // The position and shift state end here, as OnDblClick does not carry them; double clicks of
    // other buttons reach only overrides.
    if (button == mbLeft && OnDblClick)
        OnDblClick(this);
}

bool TWinControl::MouseWheel(TShiftState, int, int, int)
{
    return false;
}

void TWinControl::KeyDown(int& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::HandleMessage(TMessage&) {}

TWinControl* ControlAtPos(TPoint screenPoint)
{
    // A Qt control of ours may be made of inner widgets; the nearest routed one is the control.
    for (QWidget* w = QApplication::widgetAt(QPoint(screenPoint.X, screenPoint.Y)); w; w = w->parentWidget())
        if (auto* link = dynamic_cast<detail::WidgetLink*>(w); link && link->control)
            return link->control;
    return nullptr;
}

} // namespace plat
