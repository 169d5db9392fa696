#include "platform/gui/message_pump.h"

#include "platform/gui/key_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

namespace plat {
namespace {

// What the window system counts as user input: Qt's own exclusion holds exactly these back.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Qt's ExcludeUserInputEvents keeps input in the window system's queue, where nothing can look at it, so a key
// pressed during a long run would only be seen after it. Our pump lets Qt deliver everything and catches the input
// at the application's event filter instead: first, before any window or control sees it.
class InputHold : public QObject
{
public:
    InputHold() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        delivery_.setInterval(0);
        connect(&delivery_, &QTimer::timeout, this, [this] { Deliver(); });
    }

    void Pump()
    {
        struct Done
        {
            InputHold& hold;
            int level;
            ~Done()
            {
                --hold.holding_;
                hold.pumpLevel_ = level;
            }
        } done{*this, std::exchange(pumpLevel_, LoopLevel())};
        ++holding_;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    void PumpWithInput()
    {
        // An input pump inside one of ours wants the input, the held input first.
        const int saved = std::exchange(holding_, 0);
        struct Done
        {
            int& n;
            int saved;
            ~Done() { n = saved; }
        } done{holding_, saved};
        Deliver();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A loop that runs inside the pump (a message box a timer opens) is not held: the box needs its input.
        // Input that comes after the run but before the held input is out queues behind it, so that the order
        // stays as typed; not while held input is being sent, whose handlers may open a box that needs input.
        const int level = LoopLevel();
        const bool pumping = holding_ > 0 && level <= pumpLevel_;
        const bool behind = !held_.empty() && !delivering_ && level <= level_;
        if (!pumping && !behind)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepted as overridden, so that no shortcut fires now; the key press itself comes next and waits.
            event->accept();
            return true;
        }
        // Only what the window system sends: the program's own calls (a close(), a posted event) go through.
        if (!event->spontaneous() || !IsUserInput(event->type()))
            return false;
        TrackKeyEvent(*event);
        if (held_.empty())
            level_ = level;
        held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        if (!delivery_.isActive())
            delivery_.start();
        return true;
    }

private:
    static int LoopLevel() { return QThread::currentThread()->loopLevel(); }

    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // Runs at each pass of any event loop until the held input is out. A message box that the run opens runs a
    // deeper loop than the one that started the run, and the run is not over while it shows.
    void Deliver()
    {
        // Input held before the main loop began goes out in the main loop.
        if (holding_ > 0 || delivering_ || LoopLevel() > std::max(level_, 1))
            return;
        delivering_ = true;
        // One at a time: an event may start a run of its own, whose held input then queues behind the rest.
        while (!held_.empty() && holding_ == 0) {
            Held next = std::move(held_.front());
            held_.pop_front();
            if (next.receiver)
                QCoreApplication::sendEvent(next.receiver, next.event.get());
        }
        delivering_ = false;
        if (held_.empty())
            delivery_.stop();
    }

    int holding_ = 0;
    int pumpLevel_ = 0;   // the event loop level of the innermost pump
    bool delivering_ = false;
    int level_ = 0;       // the level of the event loop that the held input waits for
    std::deque<Held> held_;
    QTimer delivery_;
};

InputHold& Hold()
{
    static InputHold* hold = new InputHold; // owned by the application
    return *hold;
}

} // namespace

void ProcessMessagesHoldingInput()
{
    Hold().Pump();
}

void ProcessMessagesWithAllInput()
{
    Hold().PumpWithInput();
}

} // namespace plat
