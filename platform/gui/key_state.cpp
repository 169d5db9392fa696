/*
 * Keeps one bit per Windows virtual-key code, set while that key or mouse button is down. An event
 * filter on the application object feeds the bits from Qt events, translating each Qt key or
 * button first, and TrackKeyEvent feeds them by hand. Readers come in through the hook that
 * InstallKeyStateTracker sets, so they need no Qt. Until that call there is no tracker, and
 * TrackKeyEvent does nothing.
 */
#include "platform/gui/key_state.h"

#include "platform/core/keystate.h"
#include "platform/gui/keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <bitset>

namespace plat {

// Qt's key to the Windows virtual-key code; 0 when there is none.
int VirtualKeyOf(int key)
{
    // For these ranges Qt's key values are the ASCII codes, which are the virtual-key codes too.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Both ranges run without gaps, so the offset carries over: F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Shift+Tab arrives from Qt as a key of its own, but it is the same physical key.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

namespace {

int VirtualKeyOfButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return VK_LBUTTON;
    case Qt::RightButton:
        return VK_RBUTTON;
    case Qt::MiddleButton:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

class KeyStateTracker : public QObject
{
public:
    using QObject::QObject;
    // Codes outside 1..255 count as not down; 0 is VirtualKeyOf's answer for an unknown key.
    bool Down(int vk) const { return vk > 0 && vk < 256 && down_[static_cast<size_t>(vk)]; }

    void Track(const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // Only the keyboard's own events: one the program sends, or held input sent late, says nothing
            // about the keys as they are now.
            if (!event.spontaneous())
                break;
            const int vk = VirtualKeyOf(static_cast<const QKeyEvent&>(event).key());
            if (vk > 0 && vk < 256)
                down_[static_cast<size_t>(vk)] = event.type() == QEvent::KeyPress;
            break;
        }
        case QEvent::MouseButtonPress:
        // Qt widgets get the second press of a double click as this event, so it has to set the
        // bit just as a press does.
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            const int vk = VirtualKeyOfButton(static_cast<const QMouseEvent&>(event).button());
            if (vk)
                down_[static_cast<size_t>(vk)] = event.type() != QEvent::MouseButtonRelease;
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Clears the mouse buttons along with the keys.
            down_.reset();
            break;
        default:
            break;
        }
    }

protected:
    // Only watches: the event goes on to its receiver, as the base class returns false.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Track(*event);
        return QObject::eventFilter(watched, event);
    }

private:
    std::bitset<256> down_;
};

KeyStateTracker* tracker = nullptr;

} // namespace

// Needs the application object to exist, as it owns the tracker and carries the filter. A second
// call adds no second filter and only sets the hook again.
void InstallKeyStateTracker()
{
    if (!tracker) {
        tracker = new KeyStateTracker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(tracker);
    }
    SetKeyStateHook([](int vk) { return tracker->Down(vk); });
}

void TrackKeyEvent(const QEvent& event)
{
    if (tracker)
        tracker->Track(event);
}

} // namespace plat
