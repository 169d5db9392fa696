#include "platform/core/component.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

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
        if (SameName(c->Name, name))
            return c;
    return nullptr;
}

void TComponent::SetOwner(TComponent* owner)
{
    if (owner == owner_)
        return;
    if (owner_)
        std::erase(owner_->owned_, this);
    owner_ = owner;
    if (owner_)
        owner_->owned_.push_back(this);
}

} // namespace plat
