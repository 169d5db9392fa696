#pragma once
// Growable lists of object references that free their items when they own them, a sorted variant that finds its
// items by bisection, and the registry of item classes by which lists stream their items.
#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"
#include "zip/component/persistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zip {

class EClassNotFound : public plat::EStreamError
{
public:
    using EStreamError::EStreamError;
};

// Whether a list owns its items is a run-time switch (OwnsItems), so the items are plain pointers that the list
// deletes itself when it owns them.
class TObjectList : public TPersistent
{
public:
    static constexpr int32_t MaxListSize = 0x1FFFFFFE;

    TObjectList();
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    std::string ClassName() const override { return "TObjectList"; }

    bool OwnsItems = true;
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }

    TObject* ItemAt(int32_t index) const;
    // Answers the new item's index.
    virtual int32_t Append(TObject* item);
    virtual void InsertAt(int32_t index, TObject* item);
    // The item replaced is not freed.
    virtual void ReplaceAt(int32_t index, TObject* item);
    // The index of the first item that is this object, -1 when none.
    virtual int32_t Locate(const TObject* item) const;
    virtual TObject* Head() const;
    virtual TObject* Tail() const;
    // nullptr asks for the first (forward) or last item; an item not in the list raises plat::EListError.
    virtual TObject* Neighbour(const TObject* item, bool forward) const;
    virtual void DisposeItem(TObject* item);
    void DisposeAll();
    // Count and capacity to 0; the items are not freed.
    virtual void Empty();
    virtual void EnlargeStore();
    void ResizeStore(int32_t newCapacity);
    // New places hold nullptr; places cut off are dropped without freeing their items.
    void ResizeCount(int32_t newCount);
    [[noreturn]] virtual void BadIndex(int32_t index) const;

    // The binary property "ObjectContainer", present only when the list holds items.
    void DefineProperties(TFiler& filer) override;
    virtual void LoadItems(plat::TStream& stream);
    virtual void SaveItems(plat::TStream& stream) const;

protected:
    // Puts item at index, moving the items from there up by one place; index is valid.
    void PlaceAt(int32_t index, TObject* item);
    // The same at the end, inline for lists that are filled item by item in their order.
    void PlaceLast(TObject* item)
    {
        if (count_ == capacity_)
            EnlargeStore();
        items_[count_++] = item;
    }
    // The last item of a list that is not empty.
    TObject* LastItem() const { return items_[count_ - 1]; }

private:
    std::unique_ptr<TObject*[]> items_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

enum TDuplicatesRule : uint8_t { drIgnore = 0, drAccept = 1, drError = 2 };

class TSortedObjectList : public TObjectList
{
public:
    explicit TSortedObjectList(uint8_t duplicatesRule);
    std::string ClassName() const override { return "TSortedObjectList"; }

    uint8_t DuplicatesRule() const { return rule_; }
    void SetDuplicatesRule(uint8_t rule) { rule_ = rule; }

    virtual const TObject* SortKey(const TObject* item) const { return item; }
    // Negative when itemKey belongs before key, 0 when equal, positive when after.
    virtual int CompareKeys(const TObject* itemKey, const TObject* key) const = 0;
    // True when an item with an equal key exists; position is where it stands or where key would go.
    virtual bool BinaryFind(const TObject* key, int32_t& position) const;

    // The index is ignored: the item goes where its key belongs. With the rule ignore an item whose key is present
    // is left out and stays the caller's; with the rule error it raises plat::EListError "Duplicate Object index".
    void InsertAt(int32_t index, TObject* item) override;
    // Always answers 0.
    int32_t Append(TObject* item) override;
    // The position of an item whose key equals item's, -1 when none.
    int32_t Locate(const TObject* item) const override;
    [[noreturn]] void ReplaceAt(int32_t index, TObject* item) override;
    void LoadItems(plat::TStream& stream) override;
    void SaveItems(plat::TStream& stream) const override;

protected:
    // InsertAt's search for an item that does not belong behind the last one.
    void InsertBySearch(TObject* item);

private:
    uint8_t rule_;
};

// One registered item class: how to make an instance and how it reads and writes its data.
struct TRegisterRec : TObject
{
    std::string ClassName() const override { return "TRegisterRec"; }
    std::function<std::unique_ptr<TObject>()> ItemClass;
    std::function<void(TObject& item, plat::TStream& stream)> ReadProc;
    std::function<void(const TObject& item, plat::TStream& stream)> WriteProc;
};

// Class names (sorted, without regard to case) with their TRegisterRec as associated object.
const plat::TStringList& ClassRegistry();
// Adds or replaces a registration; nothing in this program registers a class, so the registry stays empty.
void RegisterItemClass(std::string_view name, const TRegisterRec& rec);
void UnregisterItemClass(std::string_view name);

// The name is cut to 63 characters; nullptr when not registered.
const TRegisterRec* FindRegisteredClass(std::string_view name);
// Raises EClassNotFound "Class <%s> not registered".
std::unique_ptr<TObject> CreateRegisteredObject(std::string_view name,
                                                std::function<void(TObject&, plat::TStream&)>& readProc);
// A length-prefixed class name, then the class's own data.
std::unique_ptr<TObject> ReadRegisteredObject(plat::TStream& stream);
void WriteRegisteredObject(const TObject* item, plat::TStream& stream);

} // namespace zip
