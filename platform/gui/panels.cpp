/*
 * Draws a panel's border and bevels and keeps the space they take in step with its properties.
 * Each setter stores its value and calls FrameChanged, which recomputes the widths, realigns and
 * repaints; the decorate callback reads the same fields when it paints.
 */
#include "platform/gui/panels.h"

#include "platform/gui/control_widget.h"

#include <QPainter>

namespace plat {

namespace {

// A bevel of the given width just inside r; lowered has the shadow at the top and left.
void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width)
{
    if (cut == bvNone)
        return;
    const QColor shadow = QtColor(clBtnShadow);
    const QColor light = QtColor(clBtnHighlight);
    const QColor topLeft = cut == bvLowered ? shadow : light;
    const QColor bottomRight = cut == bvLowered ? light : shadow;
    // r shrinks with each ring and is the caller's rectangle, so a second bevel starts inside the
    // first. The bottom and right lines come last and own the shared corners.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner)
{
    impl_->decorate = [this](QPainter& p) {
        QRect r = impl_->widget->rect();
        if (borderStyle_ == bsSingle) {
            p.setPen(QtColor(clWindowFrame));
            p.setBrush(Qt::NoBrush);
            // drawRect with a one-pixel pen covers one pixel more than its width and height, hence
            // the -1.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
        DrawBevel(p, r, bevelOuter_, bevelWidth_);
        DrawBevel(p, r, bevelInner_, bevelWidth_);
    };
    FrameChanged();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    bevelOuter_ = cut;
    FrameChanged();
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    bevelInner_ = cut;
    FrameChanged();
}

void TPanel::SetBevelWidth(int width)
{
    bevelWidth_ = std::max(1, width);
    FrameChanged();
}

void TPanel::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    FrameChanged();
}

void TPanel::FrameChanged()
{
    // Two bevels of width 2 with a single border give border 1 and frame 4.
    impl_->border = borderStyle_ == bsSingle ? 1 : 0;
    impl_->frame = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
    Realign();
    Invalidate();
}

} // namespace plat
