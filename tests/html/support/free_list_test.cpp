/*
 * Checks who owns what in the item list and the memory blocks. Items write their id to a log as
 * they are destroyed, so the log tells both that an item was freed and in which order. The list
 * tests compare that log after clearing, deleting, extracting and a refused insert. The block test
 * allocates, fills and frees blocks of several sizes.
 */
#include "html/support/free_list.h"
#include "html/support/memory_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace html;

namespace {

// Records the order in which items go.
struct Item
{
    Item(std::vector<int>& log, int id) : log(log), id(id) {}
    // Virtual because the list holds Item pointers and must still run the destructor of a Derived.
    virtual ~Item() { log.push_back(id); }
    std::vector<int>& log;
    int id;
};

// Its own destructor runs before that of Item, so one deletion sets the note and then logs the id.
struct Derived : Item
{
    Derived(std::vector<int>& log, int id, std::string& note) : Item(log, id), note(note) {}
    ~Derived() override { note = "derived gone"; }
    std::string& note;
};

} // namespace

TEST(FreeList, FreesItemsFromIndexZeroUpwardsWhenClearedAndDestroyed)
{
    // Declared outside the inner block so that it outlives the list, whose destructor still writes
    // to it.
    std::vector<int> log;
    {
        TFreeList<Item> list;
        for (int i = 1; i <= 3; ++i)
            list.Add(std::make_unique<Item>(log, i));
        list.FreeItems();
        EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(list.Count(), 0);
        list.Add(std::make_unique<Item>(log, 4));
        list.Add(Owned<Item>()); // a position may hold no item
        // The list is now 5, 4 and an empty position. Its destructor logs 5 and then 4, and the
        // empty position logs nothing.
        list.Insert(0, std::make_unique<Item>(log, 5));
        EXPECT_EQ(list[0]->id, 5);
        EXPECT_EQ(list.Last(), nullptr);
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 5, 4}));
}

TEST(FreeList, DeleteFreesExtractHandsOver)
{
    std::vector<int> log;
    std::string note;
    TFreeList<Item> list;
    list.Add(std::make_unique<Item>(log, 1));
    list.Add(std::make_unique<Derived>(log, 2, note));
    list.Add(std::make_unique<Item>(log, 3));
    Item* third = list[2];
    EXPECT_EQ(list.IndexOf(third), 2);

    list.Delete(1);
    EXPECT_EQ(note, "derived gone"); // freed as what it was made
    EXPECT_EQ(log, (std::vector<int>{2}));

    // Items 1 and 3 are left after the deletion. Taking out index 0 removes 1 from the list
    // without freeing it, so the log grows at the reset below and not here.
    Owned<Item> taken = list.Extract(0);
    EXPECT_EQ(log, (std::vector<int>{2}));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(taken.get()), -1);
    taken.reset();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    // One item is left, so index 1 is already one past the end.
    EXPECT_THROW(list.Items(1), plat::EListError);
    EXPECT_THROW(list.Delete(-1), plat::EListError);
    EXPECT_THROW(list.Insert(3, std::make_unique<Item>(log, 9)), plat::EListError);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 9})); // the refused item is not kept
}

TEST(MemoryBlock, BlocksOfEverySizeComeFromTheHeap)
{
    for (int size : {0, 1, 65279, 65280, 1 << 20}) {
        std::unique_ptr<AllocRec> rec = AllocBlock(size);
        ASSERT_NE(rec->Memory, nullptr);
        EXPECT_EQ(rec->Size, size);
        // A block of size 0 still has a non-null address but no byte to write, so the fill is
        // skipped.
        if (size > 0) {
            std::memset(rec->Memory, 0xA5, static_cast<size_t>(size));
            EXPECT_EQ(static_cast<unsigned char*>(rec->Memory)[size - 1], 0xA5);
        }
        // The record is moved in, so rec must not be used after this call.
        FreeBlock(std::move(rec));
    }
    EXPECT_THROW(AllocBlock(-1), plat::EOutOfMemory);
}
