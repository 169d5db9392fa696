#pragma once
// The Qt side of TWinControl, for the layer's own source files: the widget template that routes every event
// into the control, and the control's private state.
#include "platform/gui/controls.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <utility>

class QPainter;

namespace plat {

// Connects painting to the canvas layer: builds a canvas on the control's picture (RGB32, the control's size, the
// background and frames already drawn inside the clip), clipped to the rectangle, and calls paint with it. Until
// one is set, the background and frames are drawn but Paint is not called. Returns the bridge it replaces.
using CanvasBridge =
    std::function<void(QImage& surface, const TRect& clip, const std::function<void(TCanvas&)>& paint)>;
CanvasBridge SetCanvasBridge(CanvasBridge bridge);

// The colour a control paints with; clNone ($1FFFFFFF) gives a transparent colour.
QColor QtColor(TColor color);

namespace detail {

// What every routed widget knows of its control; cleared when the control goes first.
struct WidgetLink
{
    TWinControl* control = nullptr;
    int depth = 0; // events of this widget under way
};

enum class Step { Pass, Consumed };

struct ControlAccess
{
    // Before and after Qt's own handling of the event.
    static Step Before(TWinControl& control, QWidget& widget, QEvent* event);
    static void After(TWinControl& control, QWidget& widget, QEvent* event);
    static void WidgetGone(TWinControl& control);
    // The outermost event of the control's window has ended.
    static void EventsDone(TWinControl& control);
};

} // namespace detail

template <class Base> class ControlWidget : public Base, public detail::WidgetLink
{
public:
    template <class... Args>
    explicit ControlWidget(TWinControl* owner, Args&&... args) : Base(std::forward<Args>(args)...)
    {
        control = owner;
    }
    ~ControlWidget() override
    {
        if (control)
            detail::ControlAccess::WidgetGone(*control);
    }

protected:
    bool event(QEvent* e) override
    {
        if (!control)
            return Base::event(e);
        ++depth;
        struct Leave
        {
            WidgetLink& link;
            ~Leave()
            {
                if (--link.depth == 0 && link.control)
                    detail::ControlAccess::EventsDone(*link.control);
            }
        } leave{*this};
        if (detail::ControlAccess::Before(*control, *this, e) == detail::Step::Consumed)
            return true;
        const bool result = Base::event(e);
        if (control)
            detail::ControlAccess::After(*control, *this, e);
        return result;
    }
};

struct TWinControl::Impl
{
    QWidget* widget = nullptr;
    detail::WidgetLink* link = nullptr;
    TWinControl* parent = nullptr;
    std::vector<TWinControl*> children;
    bool visible = true;
    TAlign align = alNone;
    TCursor cursor = crDefault;
    TColor color = clBtnFace;
    bool parentColor = false;
    bool erase = true;
    bool wantArrows = false;
    TFont font;
    bool ownPaint = true;                    // the layer paints the widget; off for Qt's own controls
    bool synthesizeClick = true;             // Click from press and release; Qt's buttons have their own
    QSize reported{0, 0};                    // the size WMSize last saw
    bool clickPending = false;               // a left press gave MouseDown; its release inside gives Click
    QRegion dirty;                           // invalidated since the last Update
    int border = 0;                          // single border, outside the client area
    int frame = 0;                           // bevels inside the client area, kept free of client-aligned children
    std::function<void(QPainter&)> decorate; // frames of panels, painted after the background
    QImage surface;                          // the picture painting draws on before it is shown
    int holds = 0;                           // work of the control's own under way (THold)
    bool releasePending = false;             // Release was asked; freed from the message loop
    bool releasePosted = false;              // the message that frees it is on its way
};

} // namespace plat
