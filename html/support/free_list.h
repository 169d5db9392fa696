#pragma once
// The engine's owning list: it frees its items, from index 0 upwards, when it is cleared and when it is
// destroyed. A position may hold no item.
#include "html/support/owned.h"
#include "platform/core/exceptions.h"

#include <memory>
#include <string>
#include <vector>

namespace html {

template <class T> class TFreeList
{
public:
    TFreeList() = default;
    TFreeList(const TFreeList&) = delete;
    TFreeList& operator=(const TFreeList&) = delete;
    virtual ~TFreeList() { FreeAll(); }

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    T* Items(int index) const { return items_[Checked(index)].get(); }
    T* operator[](int index) const { return Items(index); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int Add(Owned<T> item)
    {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    template <class U> int Add(std::unique_ptr<U> item) { return Add(Owned<T>(std::move(item))); }
    // index may be Count(): the item is appended.
    void Insert(int index, Owned<T> item)
    {
        if (index != Count())
            Checked(index);
        items_.insert(items_.begin() + index, std::move(item));
    }
    template <class U> void Insert(int index, std::unique_ptr<U> item) { Insert(index, Owned<T>(std::move(item))); }
    // Removes and frees the item.
    void Delete(int index)
    {
        Owned<T> gone = std::move(items_[Checked(index)]);
        items_.erase(items_.begin() + index);
    }
    // Removes the item without freeing it.
    Owned<T> Extract(int index)
    {
        Owned<T> item = std::move(items_[Checked(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    // Puts another item at the index and frees the one that stood there.
    void Replace(int index, Owned<T> item) { std::swap(items_[Checked(index)], item); }
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (items_[i].get() == item)
                return i;
        return -1;
    }
    void Exchange(int a, int b) { std::swap(items_[Checked(a)], items_[Checked(b)]); }

    // Frees every item, index 0 upwards, then empties the list.
    virtual void FreeItems() { FreeAll(); }

private:
    size_t Checked(int index) const
    {
        if (index < 0 || index >= Count())
            throw plat::EListError(plat::FormatMessage(plat::msg::ListIndexError, std::to_string(index)));
        return static_cast<size_t>(index);
    }
    void FreeAll()
    {
        for (Owned<T>& item : items_)
            item.reset();
        items_.clear();
    }

    std::vector<Owned<T>> items_;
};

} // namespace html
