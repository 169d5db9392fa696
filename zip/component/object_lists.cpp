/*
 * Keeps object pointers in a growable array and streams them by class name. Append and InsertAt
 * place items through PlaceAt, which grows the store when it is full; the sorted list first finds
 * the position by its keys. Loading looks up each item's name in one shared registry, whose
 * functions create and fill the object, so a class has to be registered before its items are
 * streamed.
 */
#include "zip/component/object_lists.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zip {

namespace {

// The literal is split after \xFC because a hex escape takes every hex digit that follows, so the
// b and e of the next word would join it.
constexpr std::string_view ListIndexMessage = "Der Index der Liste \xFC"
                                              "berschreitet das Maximum (%d)";
constexpr size_t MaxClassName = 63;

uint8_t ReadByte(plat::TStream& stream)
{
    uint8_t b = 0;
    stream.ReadBuffer(&b, 1);
    return b;
}

int32_t ReadInt32(plat::TStream& stream)
{
    unsigned char b[4];
    stream.ReadBuffer(b, 4);
    // Lowest byte first, whatever the host's order: the bytes 04 03 02 01 give 0x01020304.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

void WriteByte(plat::TStream& stream, uint8_t b)
{
    stream.WriteBuffer(&b, 1);
}

void WriteInt32(plat::TStream& stream, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    stream.WriteBuffer(b, 4);
}

// Each record sits in its own allocation, so the pointers kept in names stay good when the vector
// grows.
struct Registry
{
    Registry() { names.SetSorted(true); }
    plat::TStringList names;
    std::vector<std::unique_ptr<TRegisterRec>> records; // owned here, referenced from names
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Registration, lookup and writing all cut names here, so a longer name still matches itself, and
// two names alike in their first 63 characters share one entry.
std::string_view CutName(std::string_view name)
{
    return name.substr(0, std::min(name.size(), MaxClassName));
}

} // namespace

// ---- TObjectList ----

TObjectList::TObjectList() = default;

TObjectList::~TObjectList()
{
    DisposeAll();
    Empty();
}

void TObjectList::BadIndex(int32_t index) const
{
    throw plat::EListError(plat::FormatMessage(ListIndexMessage, std::to_string(index)));
}

TObject* TObjectList::ItemAt(int32_t index) const
{
    if (index < 0 || index >= count_)
        BadIndex(index);
    return items_[index];
}

// Growing comes first so that the shift has a free slot at the end. With 5 items and index 2,
// three pointers move up; at index 5 nothing moves.
void TObjectList::PlaceAt(int32_t index, TObject* item)
{
    if (count_ == capacity_)
        EnlargeStore();
    if (index < count_)
        std::memmove(&items_[index + 1], &items_[index], sizeof(TObject*) * static_cast<size_t>(count_ - index));
    items_[index] = item;
    ++count_;
}

int32_t TObjectList::Append(TObject* item)
{
    PlaceAt(count_, item);
    return count_ - 1;
}

void TObjectList::InsertAt(int32_t index, TObject* item)
{
    if (index < 0 || index > count_)
        BadIndex(index);
    PlaceAt(index, item);
}

void TObjectList::ReplaceAt(int32_t index, TObject* item)
{
    if (index < 0 || index >= count_)
        BadIndex(index);
    items_[index] = item;
}

int32_t TObjectList::Locate(const TObject* item) const
{
    for (int32_t i = 0; i < count_; ++i)
        if (items_[i] == item)
            return i;
    return -1;
}

TObject* TObjectList::Head() const
{
    return ItemAt(0);
}

TObject* TObjectList::Tail() const
{
    return ItemAt(count_ - 1);
}

TObject* TObjectList::Neighbour(const TObject* item, bool forward) const
{
    if (!item)
        return forward ? Head() : Tail();
    const int32_t i = Locate(item);
    if (i < 0)
        throw plat::EListError(plat::FormatMessage("tObject %s not in item list", item->ClassName()));
    if (forward)
        return i + 1 < count_ ? items_[i + 1] : nullptr;
    return i > 0 ? items_[i - 1] : nullptr;
}

void TObjectList::DisposeItem(TObject* item)
{
    if (OwnsItems)
        delete item;
}

void TObjectList::DisposeAll()
{
    for (int32_t i = 0; i < count_; ++i)
        DisposeItem(items_[i]);
    Empty();
}

void TObjectList::Empty()
{
    items_.reset();
    count_ = 0;
    capacity_ = 0;
}

// From empty, capacity runs 4, 8, 16, 32 and then on by 16. Near the maximum the request becomes
// MaxListSize + 1, which ResizeStore refuses through BadIndex.
void TObjectList::EnlargeStore()
{
    const int32_t delta = capacity_ >= 9 ? 16 : capacity_ >= 5 ? 8 : 4;
    ResizeStore(capacity_ > MaxListSize - delta ? MaxListSize + 1 : capacity_ + delta);
}

void TObjectList::ResizeStore(int32_t newCapacity)
{
    if (newCapacity == capacity_)
        return;
    if (newCapacity < count_ || newCapacity > MaxListSize)
        BadIndex(newCapacity);
    // The new array is filled before the old one is let go, so a failed allocation leaves the list
    // as it was.
    std::unique_ptr<TObject*[]> store;
    if (newCapacity > 0) {
        store = std::make_unique<TObject*[]>(static_cast<size_t>(newCapacity));
        std::copy(items_.get(), items_.get() + count_, store.get());
    }
    items_ = std::move(store);
    capacity_ = newCapacity;
}

void TObjectList::ResizeCount(int32_t newCount)
{
    if (newCount < 0 || newCount > MaxListSize)
        BadIndex(newCount);
    if (newCount > capacity_)
        ResizeStore(newCount);
    // Slots beyond the count may still hold old pointers: cut 5 items to 2, then grow to 4, and
    // places 2 and 3 would show the former items again.
    for (int32_t i = count_; i < newCount; ++i)
        items_[i] = nullptr;
    count_ = newCount;
}

void TObjectList::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "ObjectContainer", [this](plat::TStream& s) { LoadItems(s); }, [this](plat::TStream& s) { SaveItems(s); },
        count_ > 0);
}

void TObjectList::LoadItems(plat::TStream& stream)
{
    OwnsItems = ReadByte(stream) != 0;
    const int32_t n = ReadInt32(stream);
    if (n < 0 || int64_t{count_} + n > MaxListSize)
        BadIndex(n);
    // Every item takes at least its name's length byte, so a count beyond the stream's bytes is not reserved.
    const int64_t room = std::max<int64_t>(0, stream.Size() - stream.Position());
    // A stated count of 1000000 with 20 bytes left reserves only 20 more places.
    const auto wanted = static_cast<int32_t>(count_ + std::min<int64_t>(n, room));
    if (wanted > capacity_)
        ResizeStore(wanted);
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<TObject> item = ReadRegisteredObject(stream);
        const int32_t before = count_;
        Append(item.get());
        if (count_ > before)
            item.release(); // the list holds it now; a sorted list may have left it out
    }
}

// Writes one ownership byte, a four-byte count, then the items. A nullptr place, as ResizeCount
// can leave, makes WriteRegisteredObject raise partway.
void TObjectList::SaveItems(plat::TStream& stream) const
{
    WriteByte(stream, OwnsItems ? 1 : 0);
    WriteInt32(stream, count_);
    for (int32_t i = 0; i < count_; ++i)
        WriteRegisteredObject(items_[i], stream);
}

// ---- TSortedObjectList ----

TSortedObjectList::TSortedObjectList(uint8_t duplicatesRule) : rule_(duplicatesRule) {}

// The list must already be in key order. For key 5 in 2, 5, 5, 5, 9 the first probe hits index 2;
// drAccept goes on to the left and ends at position 1, while the other rules stop with position 2.
bool TSortedObjectList::BinaryFind(const TObject* key, int32_t& position) const
{
    int32_t low = 0, high = Count() - 1;
    bool found = false;
    // With duplicates accepted the search goes on to the first of equal keys; otherwise it stops at a match.
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const int c = CompareKeys(SortKey(ItemAt(middle)), key);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (rule_ != drAccept)
                    low = middle; // ends the search at this item
            }
        }
    }
    // Where the key is, or where it would be inserted.
    position = low;
    return found;
}

// The comparison is strict, so a key equal to the last one still goes through the search, where
// the duplicates rule is applied.
void TSortedObjectList::InsertAt(int32_t, TObject* item)
{
    // An item that belongs behind the last one goes to the end without a search: records mostly arrive in order.
    if (Count() > 0 && CompareKeys(SortKey(ItemAt(Count() - 1)), SortKey(item)) < 0) {
        PlaceAt(Count(), item);
        return;
    }
    InsertBySearch(item);
}

void TSortedObjectList::InsertBySearch(TObject* item)
{
    int32_t position = 0;
    if (BinaryFind(SortKey(item), position)) {
        if (rule_ == drError)
            throw plat::EListError("Duplicate Object index");
        if (rule_ != drAccept)
            return;
    }
    PlaceAt(position, item);
}

int32_t TSortedObjectList::Append(TObject* item)
{
    InsertAt(0, item);
    return 0;
}

// Matches by key, not by identity, so the item found may be another object than the one passed.
int32_t TSortedObjectList::Locate(const TObject* item) const
{
    int32_t position = 0;
    return BinaryFind(SortKey(item), position) ? position : -1;
}

void TSortedObjectList::ReplaceAt(int32_t, TObject*)
{
    throw plat::EListError("Cannot <Put> an Object in a sorted list!");
}

// The rule comes ahead of the base data because it governs how the items that follow are appended.
void TSortedObjectList::LoadItems(plat::TStream& stream)
{
    rule_ = ReadByte(stream);
    TObjectList::LoadItems(stream);
}

void TSortedObjectList::SaveItems(plat::TStream& stream) const
{
    WriteByte(stream, rule_);
    TObjectList::SaveItems(stream);
}

// ---- Class registry ----

const plat::TStringList& ClassRegistry()
{
    return TheRegistry().names;
}

// An existing record is overwritten in place, so pointers handed out by FindRegisteredClass stay
// valid and show the new functions.
void RegisterItemClass(std::string_view name, const TRegisterRec& rec)
{
    Registry& r = TheRegistry();
    int index = 0;
    if (r.names.Find(CutName(name), index)) {
        *static_cast<TRegisterRec*>(r.names.Objects(index)) = rec;
        return;
    }
    r.records.push_back(std::make_unique<TRegisterRec>(rec));
    r.names.AddObject(std::string(CutName(name)), r.records.back().get());
}

void UnregisterItemClass(std::string_view name)
{
    Registry& r = TheRegistry();
    int index = 0;
    if (!r.names.Find(CutName(name), index))
        return;
    auto* rec = static_cast<TRegisterRec*>(r.names.Objects(index));
    // The name goes first, so that names never refers to a destroyed record; pointers obtained
    // earlier from FindRegisteredClass end here.
    r.names.Delete(index);
    std::erase_if(r.records, [rec](const auto& owned) { return owned.get() == rec; });
}

const TRegisterRec* FindRegisteredClass(std::string_view name)
{
    const plat::TStringList& names = TheRegistry().names;
    int index = 0;
    if (!names.Find(CutName(name), index))
        return nullptr;
    return static_cast<const TRegisterRec*>(names.Objects(index));
}

std::unique_ptr<TObject> CreateRegisteredObject(std::string_view name,
                                                std::function<void(TObject&, plat::TStream&)>& readProc)
{
    const TRegisterRec* rec = FindRegisteredClass(name);
    if (!rec || !rec->ItemClass)
        throw EClassNotFound(plat::FormatMessage("Class <%s> not registered", name));
    readProc = rec->ReadProc;
    return rec->ItemClass();
}

// The length byte allows 255 characters, of which the lookup uses 63. An unset ReadProc leaves the
// object as created; if it throws, the object is freed.
std::unique_ptr<TObject> ReadRegisteredObject(plat::TStream& stream)
{
    std::string name(ReadByte(stream), '\0');
    stream.ReadBuffer(name.data(), static_cast<int64_t>(name.size()));
    std::function<void(TObject&, plat::TStream&)> readProc;
    std::unique_ptr<TObject> item = CreateRegisteredObject(name, readProc);
    if (readProc)
        readProc(*item, stream);
    return item;
}

// Both checks run before the item's first byte is written. A 70-character name is stored as length
// 63 and its first 63 characters.
void WriteRegisteredObject(const TObject* item, plat::TStream& stream)
{
    if (!item)
        throw EClassNotFound("Nil Source Class!");
    const std::string className = item->ClassName();
    const TRegisterRec* rec = FindRegisteredClass(className);
    if (!rec)
        throw EClassNotFound(plat::FormatMessage("Source Class <%s> not registered", className));
    const std::string_view name = CutName(className);
    WriteByte(stream, static_cast<uint8_t>(name.size()));
    stream.WriteBuffer(name.data(), static_cast<int64_t>(name.size()));
    if (rec->WriteProc)
        rec->WriteProc(*item, stream);
}

} // namespace zip
