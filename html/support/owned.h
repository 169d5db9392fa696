#pragma once
// Sole ownership of an object whose class may still be incomplete where the owner is declared or destroyed: the
// deleter is fixed at the moment the object is handed over, where its class is known. The document's fields and
// the owning lists use it, so that they can name classes built elsewhere in the engine.
#include <memory>
#include <utility>

namespace html {

template <class T> class Owned
{
public:
    Owned() = default;
    Owned(std::nullptr_t) {}
    template <class U> Owned(std::unique_ptr<U> object) : ptr_(object.release(), &DestroyAs<U>) {}
    Owned(Owned&&) noexcept = default;
    Owned& operator=(Owned&&) noexcept = default;
    Owned& operator=(std::nullptr_t)
    {
        ptr_.reset();
        return *this;
    }

    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() { ptr_.reset(); }
    // Gives the object up without freeing it; the caller takes over.
    std::unique_ptr<T, void (*)(T*)> release() { return std::exchange(ptr_, {nullptr, nullptr}); }

private:
    template <class U> static void DestroyAs(T* object) { delete static_cast<U*>(object); }

    std::unique_ptr<T, void (*)(T*)> ptr_{nullptr, nullptr};
};

template <class T, class... Args> Owned<T> MakeOwned(Args&&... args)
{
    return Owned<T>(std::make_unique<T>(std::forward<Args>(args)...));
}

} // namespace html
