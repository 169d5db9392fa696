/*
 * Drives OnTimer from a QTimer that the object deletes itself. Both setters go through Restart,
 * which stops the QTimer and starts it again only when enabled with a positive interval. The
 * timeout lambda notes in firing that the handler runs, and the destructor reads this to choose
 * how the QTimer goes.
 */
#include "platform/gui/timer.h"

#include "platform/gui/guard.h"

#include <QTimer>

namespace plat {

struct TTimer::Impl
{
    QTimer* timer = nullptr;
    bool firing = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>())
{
    impl_->timer = new QTimer;
    QObject::connect(impl_->timer, &QTimer::timeout, impl_->timer, [this] {
        if (!OnTimer)
            return;
        impl_->firing = true;
        // This copy keeps the flag readable after the handler has destroyed this object and impl_
        // with it.
        const std::shared_ptr<bool> alive = impl_->alive;
        Guard([&] { OnTimer(this); });
        // The handler may have freed this timer; then only the QTimer is left, stopped and waiting to go.
        if (*alive)
            impl_->firing = false;
    });
    Restart();
}

TTimer::~TTimer()
{
    QTimer* timer = impl_->timer;
    *impl_->alive = false;
    timer->stop();
    if (impl_->firing) {
        // The QTimer's timeout signal is still on the call stack here, so its deletion waits for
        // the event loop.
        timer->deleteLater();
    } else {
        delete timer;
    }
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart()
{
    impl_->timer->stop();
    if (enabled_ && interval_ > 0)
        impl_->timer->start(interval_);
}

} // namespace plat
