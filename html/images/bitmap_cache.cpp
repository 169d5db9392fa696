/*
 * Keeps decoded images under their keys and decides when each may go. Adding or fetching an entry
 * counts a user and Release takes one off, so the two must be paired for an entry to become
 * unused. AgeAll and TrimTo then drop entries that are both unused and too old, by way of Delete,
 * which frees the entry along with its line.
 */
#include "html/images/bitmap_cache.h"

#include "platform/core/strings.h"

namespace html {

std::string ImageCacheKey(std::string_view name)
{
    return plat::Trim(plat::UpperCase(name));
}

TBitmapItem::TBitmapItem(std::unique_ptr<plat::TGraphic> image, std::unique_ptr<plat::TBitmap> mask,
                         uint8_t transparency)
    : Transparency(transparency), Image(std::move(image)), Mask(std::move(mask))
{
}

TStringBitmapList::~TStringBitmapList()
{
    Clear();
}

int TStringBitmapList::AddObject(std::string key, void* object)
{
    const int index = TStringList::AddObject(std::move(key), object);
    // A sorted list that ignores duplicates may answer with the line already there.
    if (object && Objects(index) == object)
        ++static_cast<TBitmapItem*>(object)->Users;
    return index;
}

int TStringBitmapList::AddItem(std::string key, std::unique_ptr<TBitmapItem>& item)
{
    // The caller's pointer keeps ownership during the add and lets go only if the line now holds
    // this very entry.
    const int index = AddObject(std::move(key), item.get());
    if (Item(index) == item.get())
        item.release();
    return index;
}

plat::TGraphic* TStringBitmapList::Fetch(int index)
{
    TBitmapItem* item = Item(index);
    item->Age = 0;
    ++item->Users;
    return item->Image.get();
}

void TStringBitmapList::Release(std::string_view key)
{
    const int index = IndexOf(key);
    if (index >= 0)
        if (TBitmapItem* item = Item(index))
            --item->Users;
}

void TStringBitmapList::AgeAll()
{
    // Runs from the end because Delete moves later lines down. With MaxAge 4, an unused entry at
    // age 0 survives four calls and goes on the fifth.
    for (int i = Count() - 1; i >= 0; --i) {
        TBitmapItem* item = Item(i);
        if (!item)
            continue;
        ++item->Age;
        if (item->Age > MaxAge && item->Users <= 0)
            Delete(i);
    }
}

void TStringBitmapList::TrimTo(int maxAge)
{
    for (int i = Count() - 1; i >= 0; --i) {
        TBitmapItem* item = Item(i);
        if (item && item->Age > maxAge && item->Users <= 0)
            Delete(i);
    }
    MaxAge = maxAge;
}

void TStringBitmapList::Clear()
{
    for (int i = 0; i < Count(); ++i)
        delete Item(i);
    TStringList::Clear();
}

void TStringBitmapList::Delete(int index)
{
    std::unique_ptr<TBitmapItem> item(Item(index));
    TStringList::Delete(index);
}

} // namespace html
