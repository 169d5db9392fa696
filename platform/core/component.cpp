/*
 * Keeps both ends of the owner link in step: SetOwner changes the back pointer and the owners'
 * lists together, and the destructor uses it too, so a dying component leaves no stale entry with
 * its owner.
 */
#include "platform/core/component.h"

#include "platform/core/strings.h"

#include <algorithm>

namespace plat {

TComponent::TComponent(TComponent* owner)
{
    SetOwner(owner);
}

TComponent::~TComponent()
{
    DestroyComponents();
    SetOwner(nullptr);
}

void TComponent::DestroyComponents()
{
    while (!owned_.empty())
        delete owned_.back(); // the destructor takes it out of owned_
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : owned_)
        if (SameText(c->Name, name))
            return c;
    return nullptr;
}

void TComponent::SetOwner(TComponent* owner)
{
    // Returning early also keeps the component's place in the list, and with it the order of
    // freeing.
    if (owner == owner_)
        return;
    if (owner_)
        std::erase(owner_->owned_, this);
    owner_ = owner;
    if (owner_)
        owner_->owned_.push_back(this);
}

} // namespace plat
