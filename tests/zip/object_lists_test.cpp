/*
 * Checks the plain and the sorted object list, and the class registry through which lists are
 * streamed. Items count themselves in liveItems, which shows whether a list freed what it owned,
 * and Order turns a list into text so that position and arrival order can be compared at once.
 * KeyList and NeverEqualList supply the comparisons that drive sorting and duplicates, while
 * RecordingFiler stands in for a component writer and reader. The item counter and the registry
 * are shared by the tests, so each test has to leave both empty for the next.
 */
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "zip/component/object_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace zip;

namespace {

// Raised by Item's constructor and lowered by its destructor, so items on the stack and those held
// by a unique_ptr count too.
int liveItems = 0;

// An item with a sort key and a tag that tells equal keys apart.
struct Item : TObject
{
    Item(int key = 0, char tag = ' ') : key(key), tag(tag) { ++liveItems; }
    ~Item() override { --liveItems; }
    std::string ClassName() const override { return "TTestItem"; }
    int key;
    char tag;
};

class KeyList : public TSortedObjectList
{
public:
    using TSortedObjectList::TSortedObjectList;
    // The difference gives the sign the list needs; the small keys used here cannot overflow it.
    // Both arguments must be Items, as the casts are unchecked.
    int CompareKeys(const TObject* a, const TObject* b) const override
    {
        return static_cast<const Item*>(a)->key - static_cast<const Item*>(b)->key;
    }
};

// Keys that never compare equal, as the zip directory's date and size orders: ties go behind.
class NeverEqualList : public KeyList
{
public:
    using KeyList::KeyList;
    // Equal keys give -1, so whichever item is passed as a counts as the smaller one, and no pair
    // can fall under the duplicates rule.
    int CompareKeys(const TObject* a, const TObject* b) const override
    {
        return KeyList::CompareKeys(a, b) > 0 ? 1 : -1;
    }
};

// Item(1, 'a') gives "1a " and an item without a tag gives its key and two spaces. Slots are not
// checked for nullptr, so a list grown by ResizeCount must be shrunk again first.
std::string Order(const TObjectList& list)
{
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const auto* item = static_cast<const Item*>(list.ItemAt(i));
        out += std::to_string(item->key) + item->tag + ' ';
    }
    return out;
}

std::string ListIndexMessage(int index)
{
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the "be" of the next part would be read as two of them.
    return "Der Index der Liste \xFC"
           "berschreitet das Maximum (" +
           std::to_string(index) + ")";
}

// A call that raises nothing yields "no error", which matches no expected message. Exceptions of
// other types pass through and fail the test.
template <typename F> std::string ListErrorOf(F&& f)
{
    try {
        f();
    } catch (const plat::EListError& e) {
        return e.Message();
    }
    return "no error";
}

// Collects what an object declares, as a component writer would, and runs the writer of each present property.
struct RecordingFiler : TFiler
{
    // The writer runs at once and its bytes are kept under the property's name. An object without
    // data leaves no reader behind either, so a test that wants to load through the filer needs a
    // list that already holds an item.
    void DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc writeData, bool hasData) override
    {
        if (!hasData)
            return;
        plat::TMemoryStream data;
        writeData(data);
        written[std::string(name)] = std::string(data.View());
        readers[std::string(name)] = std::move(readData);
    }
    std::map<std::string, std::string> written;
    std::map<std::string, TStreamProc> readers;
};

} // namespace

TEST(ObjectList, CapacityGrowsByFourEightThenSixteen)
{
    TObjectList list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(list.Append(new Item(i)), i);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // The store grows by 4, 4 and 8, then by 16 each time: 96 slots are too few for 100 items, so
    // the last step goes to 112.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 16, 32, 48, 64, 80, 96, 112}));
    list.DisposeAll();
    EXPECT_EQ(liveItems, 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(ObjectList, IndexErrorsCarryTheIndexAndChangeNothing)
{
    TObjectList list;
    // The last index of an empty list is count - 1, so Tail complains about -1 while Head
    // complains about 0.
    EXPECT_EQ(ListErrorOf([&] { list.Tail(); }), ListIndexMessage(-1));
    EXPECT_EQ(ListErrorOf([&] { list.Head(); }), ListIndexMessage(0));
    for (int i = 0; i < 3; ++i)
        list.Append(new Item(i));
    struct Case
    {
        std::function<void()> call;
        int index;
    };
    // Lives on the stack and is passed only to calls that must raise; a list that took it in would
    // try to free it.
    Item stray;
    // With three items, 3 is out of range for reading and replacing, and 4 for inserting. The
    // store cannot shrink below the item count or grow beyond MaxListSize, and the count cannot be
    // negative.
    const std::vector<Case> cases = {
        {[&] { list.ItemAt(3); }, 3},
        {[&] { list.ItemAt(-1); }, -1},
        {[&] { list.InsertAt(4, &stray); }, 4},
        {[&] { list.ReplaceAt(3, &stray); }, 3},
        {[&] { list.ResizeStore(2); }, 2},
        {[&] { list.ResizeCount(-2); }, -2},
        {[&] { list.ResizeStore(TObjectList::MaxListSize + 1); }, TObjectList::MaxListSize + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListErrorOf(c.call), ListIndexMessage(c.index));
    EXPECT_EQ(Order(list), "0  1  2  ");
}

TEST(ObjectList, InsertReplaceLocateAndNeighbours)
{
    TObjectList list;
    auto* a = new Item(1, 'a');
    auto* b = new Item(2, 'b');
    auto* c = new Item(3, 'c');
    list.Append(a);
    list.Append(c);
    list.InsertAt(1, b);
    EXPECT_EQ(Order(list), "1a 2b 3c ");
    EXPECT_EQ(list.Locate(c), 2);
    Item outside(2, 'b');
    EXPECT_EQ(list.Locate(&outside), -1); // the same object, not an equal one
    struct Case
    {
        const TObject* from;
        bool forward;
        const TObject* expected;
    };
    // Starting from nullptr gives the first item going forward and the last going backward;
    // stepping off either end gives nullptr.
    const std::vector<Case> cases = {
        {nullptr, true, a}, {nullptr, false, c}, {a, true, b}, {c, true, nullptr}, {a, false, nullptr}, {c, false, b},
    };
    for (const auto& k : cases)
        EXPECT_EQ(list.Neighbour(k.from, k.forward), k.expected);
    // An item that is not in the list raises, so nullptr can only mean that the end was reached.
    EXPECT_EQ(ListErrorOf([&] { list.Neighbour(&outside, true); }), "tObject TTestItem not in item list");

    // The replacement lives on the stack while the list owns its items, so b has to be put back
    // before the list is destroyed.
    Item replacement(9, 'r');
    list.ReplaceAt(1, &replacement);
    EXPECT_EQ(liveItems, 5); // the replaced item is not freed
    list.ReplaceAt(1, b);
    // Growing the count adds nullptr slots, and shrinking it back to 3 removes just those two.
    list.ResizeCount(5);
    EXPECT_EQ(list.ItemAt(4), nullptr);
    list.ResizeCount(3);
    EXPECT_EQ(Order(list), "1a 2b 3c ");
}

TEST(ObjectList, FreesItsItemsOnlyWhenItOwnsThem)
{
    std::vector<std::unique_ptr<Item>> kept;
    {
        TObjectList list;
        // Without ownership the list's destructor leaves the items alone, so all three are still
        // alive after the block.
        list.OwnsItems = false;
        for (int i = 0; i < 3; ++i) {
            kept.push_back(std::make_unique<Item>(i));
            list.Append(kept.back().get());
        }
    }
    EXPECT_EQ(liveItems, 3);
    kept.clear();
    auto first = std::make_unique<Item>(1);
    {
        TObjectList list;
        list.Append(first.get());
        auto* second = new Item(2);
        list.Append(second);
        // The list owns its items by default, so first has to leave it before the block ends, or
        // it would be freed here and again by its unique_ptr. The second item is appended again
        // and goes with the list.
        list.Empty(); // drops the references only
        EXPECT_EQ(liveItems, 2);
        list.Append(second);
    }
    EXPECT_EQ(liveItems, 1);
}

TEST(SortedObjectList, DuplicatesRules)
{
    struct Case
    {
        uint8_t rule;
        std::string order;
        bool raises;
        bool takesDuplicate;
    };
    const std::vector<Case> cases = {
        {drIgnore, "3b 5a 7d ", false, false},
        {drAccept, "3b 5c 5a 7d ", false, true}, // the newer equal item goes first
        {drError, "3b 5a 7d ", true, false},
    };
    for (const auto& c : cases) {
        KeyList list(c.rule);
        list.Append(new Item(5, 'a'));
        list.Append(new Item(3, 'b'));
        list.Append(new Item(7, 'd'));
        auto duplicate = std::make_unique<Item>(5, 'c');
        if (c.raises) {
            EXPECT_EQ(ListErrorOf([&] { list.Append(duplicate.get()); }), "Duplicate Object index");
        } else {
            // Under drAccept the new item lands at index 1, yet Append returns 0, as it does when
            // drIgnore turns the item down. The result tells neither the position nor whether the
            // item was taken; only the count does.
            EXPECT_EQ(list.Append(duplicate.get()), 0);
        }
        // Ownership passes only after a successful append. Under drIgnore and drError the
        // unique_ptr still has to free the item, and under drAccept keeping it would free the item
        // twice.
        if (list.Count() == 4)
            duplicate.release(); // the list took it over
        EXPECT_EQ(c.takesDuplicate, list.Count() == 4) << int(c.rule);
        EXPECT_EQ(Order(list), c.order) << int(c.rule);
    }
    EXPECT_EQ(liveItems, 0);
}

TEST(SortedObjectList, ItemsArrivingInOrderGoBehindTheLastWithOneComparison)
{
    // A list that counts its comparisons; the last item of each case arrives out of order or ties with the tail.
    struct CountingList : NeverEqualList
    {
        using NeverEqualList::NeverEqualList;
        int CompareKeys(const TObject* a, const TObject* b) const override
        {
            ++comparisons;
            return plain ? KeyList::CompareKeys(a, b) : NeverEqualList::CompareKeys(a, b);
        }
        // Chooses the comparison after construction, so one list type serves both kinds of case.
        bool plain = true;
        mutable int comparisons = 0;
    };
    struct Case
    {
        bool neverEqual;
        uint8_t rule;
        int last;
        std::string order;
    };
    const std::vector<Case> cases = {
        {false, drAccept, 9, "1a 2a 3a 4a 5a 6a 7a 8a 9z "},
        {false, drAccept, 8, "1a 2a 3a 4a 5a 6a 7a 8z 8a "}, // the newer equal item goes first
        {false, drIgnore, 8, "1a 2a 3a 4a 5a 6a 7a 8a "},
        {false, drAccept, 0, "0z 1a 2a 3a 4a 5a 6a 7a 8a "},
        {true, drAccept, 8, "1a 2a 3a 4a 5a 6a 7a 8a 8z "}, // ties go behind
    };
    for (const auto& c : cases) {
        CountingList list(c.rule);
        list.plain = !c.neverEqual;
        for (int k = 1; k <= 8; ++k)
            list.Append(new Item(k, 'a'));
        // Keys 1 to 8 arrive in order: the first has nothing to be compared with, and the other
        // seven are each compared with the tail alone. A full search would need more.
        EXPECT_EQ(list.comparisons, 7) << c.order; // one per item after the first
        auto last = std::make_unique<Item>(c.last, 'z');
        // The item tagged z is the ninth. In the drIgnore case it is refused, the count stays at 8
        // and the unique_ptr frees it.
        list.Append(last.get());
        if (list.Count() == 9)
            last.release();
        EXPECT_EQ(Order(list), c.order);
    }
    EXPECT_EQ(liveItems, 0);
}

TEST(SortedObjectList, FindsByKeyAndRefusesPut)
{
    KeyList list(drAccept);
    for (int key : {40, 10, 30, 20, 20})
        list.InsertAt(99, new Item(key)); // the index is ignored
    EXPECT_EQ(Order(list), "10  20  20  30  40  ");
    Item probe(30);
    // A sorted list looks up by key, so a separate object with key 30 is found, where the plain
    // list would look for the same object.
    EXPECT_EQ(list.Locate(&probe), 3);
    Item missing(25);
    EXPECT_EQ(list.Locate(&missing), -1);
    int32_t position = -1;
    EXPECT_FALSE(list.BinaryFind(&missing, position));
    // After a failed search the position is where the key would go: 25 belongs behind 10, 20 and
    // 20, at index 3.
    EXPECT_EQ(position, 3);
    Item twenty(20);
    EXPECT_TRUE(list.BinaryFind(&twenty, position));
    EXPECT_EQ(position, 1); // the first of the equal items
    // Putting an item at a chosen index could break the order, so the list refuses whatever the
    // key.
    EXPECT_EQ(ListErrorOf([&] { list.ReplaceAt(0, &probe); }), "Cannot <Put> an Object in a sorted list!");
    EXPECT_EQ(list.Neighbour(list.ItemAt(0), true), list.ItemAt(1));

    NeverEqualList ties(drError);
    ties.Append(new Item(5, 'a'));
    ties.Append(new Item(5, 'b'));
    ties.Append(new Item(1, 'c'));
    EXPECT_EQ(Order(ties), "1c 5a 5b "); // never equal: no duplicate error, ties keep their arrival order
}

TEST(ClassRegistry, UnregisteredClassesRaise)
{
    // Holds only while no class stays registered from another test.
    EXPECT_EQ(ClassRegistry().Count(), 0);
    EXPECT_EQ(FindRegisteredClass("TTestItem"), nullptr);
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const EClassNotFound& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    plat::TMemoryStream stream;
    Item item;
    EXPECT_EQ(message([&] { WriteRegisteredObject(nullptr, stream); }), "Nil Source Class!");
    EXPECT_EQ(message([&] { WriteRegisteredObject(&item, stream); }), "Source Class <TTestItem> not registered");
    // A name is streamed as a length byte and its characters, here 5 and TNone. Nothing need
    // follow, since the lookup fails before any item data is read.
    stream.WriteString(std::string("\x05TNone", 6));
    stream.SetPosition(0);
    EXPECT_EQ(message([&] { ReadRegisteredObject(stream); }), "Class <TNone> not registered");
}

TEST(ClassRegistry, ListsStreamTheirItemsThroughRegisteredClasses)
{
    TRegisterRec rec;
    rec.ItemClass = [] { return std::make_unique<Item>(); };
    // Only the tag is streamed; the key is worked out from it, so tag 'c' comes back with key 2.
    // Reading has to restore the key, because the list sorts by it.
    rec.ReadProc = [](TObject& o, plat::TStream& s) {
        auto& item = static_cast<Item&>(o);
        s.ReadBuffer(&item.tag, 1);
        item.key = item.tag - 'a';
    };
    rec.WriteProc = [](const TObject& o, plat::TStream& s) { s.WriteBuffer(&static_cast<const Item&>(o).tag, 1); };
    RegisterItemClass("TTestItem", rec);
    EXPECT_NE(FindRegisteredClass("ttestitem"), nullptr); // without regard to case
    // A name of 70 letters finds the class registered under 63, so the lookup ignores whatever
    // follows the 63rd character.
    RegisterItemClass(std::string(63, 'N'), rec);
    EXPECT_NE(FindRegisteredClass(std::string(70, 'N')), nullptr); // names count up to 63 characters
    UnregisterItemClass(std::string(63, 'N'));

    RecordingFiler emptyFiler;
    KeyList empty(drAccept);
    empty.DefineProperties(emptyFiler);
    EXPECT_TRUE(emptyFiler.written.empty()); // no items, no property

    KeyList list(drAccept);
    // The tags arrive as c, a, b with keys 2, 0, 1, and are written in sorted order.
    for (char tag : {'c', 'a', 'b'})
        list.Append(new Item(tag - 'a', tag));
    RecordingFiler filer;
    list.DefineProperties(filer);
    ASSERT_EQ(filer.written.count("ObjectContainer"), 1u);
    // The length 6 is given because the literal contains zero bytes. Each item then takes 11
    // bytes: the name length 9, TTestItem and the tag, which makes 39 bytes in all.
    const std::string expected =
        std::string("\x01\x01\x03\x00\x00\x00", 6) + "\x09TTestItema" + "\x09TTestItemb" + "\x09TTestItemc";
    EXPECT_EQ(filer.written["ObjectContainer"], expected);

    // Starts with drIgnore so that the outcome shows the order of loading: the streamed rule must
    // take effect before the items are added, or the second b would be dropped.
    KeyList loaded(drIgnore);
    loaded.Append(new Item(1, 'b')); // an equal key is already there
    plat::TMemoryStream data;
    data.WriteString(expected);
    data.SetPosition(0);
    RecordingFiler reader;
    loaded.DefineProperties(reader);
    reader.readers["ObjectContainer"](data);
    EXPECT_EQ(loaded.DuplicatesRule(), drAccept);
    EXPECT_EQ(Order(loaded), "0a 1b 1b 2c ");

    plat::TMemoryStream truncated;
    // Of 39 bytes 27 remain: the first 6, one whole item of 11 and 10 bytes of the next. The
    // second item's class name is complete but its tag is missing, so the read fails inside
    // ReadProc, after the item has been created.
    truncated.WriteString(expected.substr(0, expected.size() - 12));
    truncated.SetPosition(0);
    KeyList partial(drAccept);
    EXPECT_THROW(partial.LoadItems(truncated), plat::EReadError);
    EXPECT_EQ(partial.Count(), 1); // the cut item was freed, the whole one kept

    UnregisterItemClass("TTestItem");
    EXPECT_EQ(ClassRegistry().Count(), 0);
    // The lists are still in scope when the counter is checked, so their items have to be freed by
    // hand first.
    list.DisposeAll();
    empty.DisposeAll();
    loaded.DisposeAll();
    partial.DisposeAll();
    EXPECT_EQ(liveItems, 0);
}
