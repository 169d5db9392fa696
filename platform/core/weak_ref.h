#pragma once
// A reference that goes blank when the object it names is freed, as a QPointer does for a QObject, for objects
// that are no QObjects. The object keeps an anchor; every reference made from it sees the anchor go.
#include <memory>

namespace plat {

template <class T> class TWeakRef
{
public:
    TWeakRef() = default;
    // The object, or nullptr once its anchor is gone.
    T* Get() const
    {
        const auto target = target_.lock();
        return target ? *target : nullptr;
    }

private:
    template <class> friend class TWeakAnchor;
    explicit TWeakRef(const std::shared_ptr<T*>& target) : target_(target) {}
    std::weak_ptr<T*> target_;
};

// A member of the object it names: it goes when the object goes.
template <class T> class TWeakAnchor
{
public:
    explicit TWeakAnchor(T* object) : target_(std::make_shared<T*>(object)) {}
    // A reference locked at this moment must not reach the object either.
    ~TWeakAnchor() { *target_ = nullptr; }
    TWeakAnchor(const TWeakAnchor&) = delete;
    TWeakAnchor& operator=(const TWeakAnchor&) = delete;

    TWeakRef<T> Ref() const { return TWeakRef<T>(target_); }

private:
    std::shared_ptr<T*> target_;
};

} // namespace plat
