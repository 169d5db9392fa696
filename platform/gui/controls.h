#pragma once
// The window control the engine's controls stand on. No Qt header here: the engine derives from TWinControl and
// overrides the handlers; the Qt widget behind it stays in the source file.
#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/gui/colors.h"
#include "platform/gui/cursors.h"
#include "platform/gui/font.h"
#include "platform/gui/keys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace plat {

class TCanvas;
class TWinControl;

enum TAlign { alNone, alClient };

// Window messages of our own, posted to a control and handled after the handler that posted them has returned.
inline constexpr int WM_USER = 0x0400;

struct TMessage
{
    int Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
};

using TMouseEvent = std::function<void(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TComponent* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TComponent* Sender, char& Key)>;

namespace detail {
struct ControlAccess;
}

class TWinControl : public TComponent
{
public:
    explicit TWinControl(TComponent* owner = nullptr);
    // Frees the owned components, then the child controls that are left (as the class library does), then the
    // window. Freed while one of its own handlers runs, the window goes later. A control held by a unique_ptr must
    // therefore leave its parent before the parent goes, as members of a derived parent do.
    ~TWinControl() override;

    // Window tree, apart from ownership.
    TWinControl* Parent() const;
    void SetParent(TWinControl* parent);
    int ControlCount() const;
    TWinControl* Controls(int index) const;
    void BringToFront();
    void SendToBack();

    // Bounds in the parent's client coordinates. A change of size reaches WMSize at once, also while hidden.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    TRect BoundsRect() const;
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    // The window less its single border (or the frame of Qt's own controls). Coordinates of mouse events, painting
    // and children count from the window's outer corner all the same.
    int ClientWidth() const;
    int ClientHeight() const;
    TRect ClientRect() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // The control's own flag; it shows when its parents show.
    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Shown on the screen: visible, with every parent visible.
    bool Showing() const;
    bool Enabled() const;
    void SetEnabled(bool enabled);

    TAlign Align() const;
    void SetAlign(TAlign align);
    // Lays the client-aligned children out again over the client area less the frame.
    void Realign();

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    TCursor Cursor() const;
    void SetCursor(TCursor cursor);
    // With ParentColor the control shows its parent's colour and follows its changes; setting Color ends that.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const;
    void SetParentColor(bool parentColor);
    // The font the control shows and measures its text with; Qt's own controls start with the class library's
    // default font. Only the wrapped Qt controls draw with it.
    const TFont& Font() const;
    void SetFont(const TFont& font);

    void Invalidate();
    void InvalidateRect(const TRect& rect);
    // Redrawing of the window off and on (WM_SETREDRAW): while off, nothing of it or its children is painted; the
    // caller repaints after switching it on again.
    void SetRedraw(bool on);
    bool RedrawOn() const;
    // Paints what is invalid now.
    void Update();
    virtual void Repaint();
    // Moves the client area's picture and the child controls by dx, dy; the uncovered strip is invalidated.
    void ScrollBy(int dx, int dy);

    // Posts a message that HandleMessage receives once the current handler has returned.
    void PostMessage(int msg, intptr_t wParam = 0, intptr_t lParam = 0);

    // Frees the control once none of its own handlers and no hold (a load, a print) is under way any more: from
    // the message loop, never from inside the work that asked for it. For controls that nothing else frees (made
    // with new, owned by no unique_ptr).
    void Release();
    bool ReleasePending() const;
    // Keeps a released control alive for a piece of work of its own that may pump messages.
    class THold
    {
    public:
        explicit THold(TWinControl& control);
        ~THold();
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        TWinControl& control_;
    };

    // The Qt widget, for the application to embed the control in its own windows.
    QWidget* Widget() const;

    TNotifyEvent OnResize;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The Qt side, known only to the layer's own source files.
    struct Impl;

protected:
    struct WrappedTag
    {
    };
    // For the wrappers of Qt's own controls: the widget is made by the wrapper's source file.
    TWinControl(TComponent* owner, WrappedTag);

    // Handlers, each run inside the entry guard. The base versions raise the matching events.
    // WMSize runs after every change of size; the base realigns the children and raises OnResize.
    virtual void WMSize();
    // Paints the client area; the background is already filled with Color unless EraseBackground is off.
    virtual void Paint(TCanvas& canvas);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // A left press and release on the same control.
    virtual void Click();
    // The second press of a double click, instead of a MouseDown; Shift holds ssDouble. The base raises
    // OnDblClick for the left button.
    virtual void DblClick(TMouseButton button, TShiftState shift, int x, int y);
    // A turn of the wheel over the control, in the wheel's units (120 a notch, up positive). False passes it on
    // to the parent, as the base does; true ends it here.
    virtual bool MouseWheel(TShiftState shift, int wheelDelta, int x, int y);
    // Key 0 after the handler swallows the key.
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    // The character as a byte of the ANSI code page; 0 swallows it.
    virtual void KeyPress(char& key);
    // Focus arriving and leaving; focus moves made by pop-up menus and window switches do not count.
    virtual void DoEnter();
    virtual void DoExit();
    virtual void HandleMessage(TMessage& message);

    // Off: Paint covers the whole client area itself and nothing is filled before it.
    void SetEraseBackground(bool erase);
    // On: the arrow keys end at KeyDown, as for a control that asks the dialog for them, instead of moving the
    // focus as Qt's buttons do.
    void SetWantArrows(bool want);
    // After the font changed; controls that size themselves by their font override it.
    virtual void FontChanged() {}

    // Wrappers hand over their widget, made with the control's bridge (control_widget.h), right after construction.
    void AttachWidget(QWidget* widget);

    std::unique_ptr<Impl> impl_;

private:
    friend struct detail::ControlAccess;
    void ColorChanged();
};

// The control whose window lies under the screen point, the innermost one; nullptr when the point is over no window
// of ours.
TWinControl* ControlAtPos(TPoint screenPoint);

} // namespace plat
