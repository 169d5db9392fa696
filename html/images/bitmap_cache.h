#pragma once
// The image cache: decoded images by name, shared by the documents of a viewer (or of all frames of a frame
// viewer) and their print copies, dropped once no document has fetched them for MaxAge documents.
#include "platform/core/stringlist.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TBitmapItem
{
public:
    TBitmapItem(std::unique_ptr<plat::TGraphic> image, std::unique_ptr<plat::TBitmap> mask, uint8_t transparency);

    int Age = 0;
    // Image objects that use the entry now; at 0 or below it counts as unused.
    int Users = 0;
    // 0 opaque, 1 lower-left colour, 2 colour from the host, 3 PNG transparency.
    uint8_t Transparency = 0;
    std::unique_ptr<plat::TGraphic> Image;
    std::unique_ptr<plat::TBitmap> Mask;
};

// The key of an image name: upper case, without surrounding blanks.
std::string ImageCacheKey(std::string_view name);

// Lines are keys (ImageCacheKey of the names); every object is a TBitmapItem the list owns.
class TStringBitmapList : public plat::TStringList
{
public:
    TStringBitmapList() = default;
    ~TStringBitmapList() override;
    TStringBitmapList(const TStringBitmapList&) = delete;
    TStringBitmapList& operator=(const TStringBitmapList&) = delete;

    int MaxAge = 4;

    // object must be a TBitmapItem (or nullptr); the list takes it over and counts one user.
    int AddObject(std::string key, void* object) override;
    // The list takes item when it adds its line (item is left empty); when the add raises or the line was there
    // already (sorted, duplicates ignored), item stays with the caller.
    int AddItem(std::string key, std::unique_ptr<TBitmapItem>& item);
    TBitmapItem* Item(int index) const { return static_cast<TBitmapItem*>(Objects(index)); }

    // The entry's image, fetched by one more user; its age starts again.
    plat::TGraphic* Fetch(int index);
    // One user fewer for key; an absent key changes nothing.
    void Release(std::string_view key);
    // Called as each new document starts.
    void AgeAll();
    void TrimTo(int maxAge);
    // Removing a line frees its entry, in use or not; so does Clear.
    void Delete(int index) override;
    void Clear() override;
};

} // namespace html
