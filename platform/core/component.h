#pragma once
// The class library's component: an owner frees what it owns, and owned components are found by name.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class TComponent;

// Events are std::function; "assigned" is operator bool.
using TNotifyEvent = std::function<void(TComponent* Sender)>;

class TComponent
{
public:
    explicit TComponent(TComponent* owner = nullptr);
    // Frees the owned components, the newest first. A component freed earlier (for example by a unique_ptr member
    // of a derived class) has already left the list.
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(owned_.size()); }
    TComponent* Components(int index) const { return owned_[static_cast<size_t>(index)]; }
    // First owned component of that name, without regard to case; nullptr when none.
    TComponent* FindComponent(const std::string& name) const;

    // Moves the component to another owner (nullptr: nobody frees it).
    void SetOwner(TComponent* owner);

    std::string Name;
    int Tag = 0;

protected:
    // Frees the owned components now, the newest first (a derived destructor that must outlive them).
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> owned_;
};

} // namespace plat
