#pragma once
// The class library's timer: OnTimer every Interval milliseconds while enabled, on the GUI thread.
#include "platform/core/component.h"

#include <memory>

namespace plat {

class TTimer : public TComponent
{
public:
    // Enabled, 1000 ms, as the class library makes it; nothing fires until OnTimer is assigned.
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    // A new interval starts the count again; 0 stops the timer.
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    struct Impl;
    void Restart();

    bool enabled_ = true;
    int interval_ = 1000;
    std::unique_ptr<Impl> impl_;
};

} // namespace plat
