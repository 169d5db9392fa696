/*
 * Tests how the image cache counts users, ages its entries and frees them. An entry goes in with
 * one user; Fetch adds a user and sets the age back to 0, and Release takes a user away. AgeAll
 * raises the ages and drops entries that are unused and older than MaxAge, while TrimTo sets
 * MaxAge and drops such entries at once. The graphics raise a counter when destroyed, which makes
 * the freeing visible to the tests.
 */
#include "html/images/bitmap_cache.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// A graphic that counts its own destruction, so the tests see which entries were freed.
class CountedGraphic : public plat::TGraphic
{
public:
    explicit CountedGraphic(int& freed) : freed_(freed) {}
    ~CountedGraphic() override { ++freed_; }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    bool Empty() const override { return false; }

private:
    // The counter belongs to the test and must outlive the cache. The tests declare it first,
    // since locals are destroyed in reverse order.
    int& freed_;
};

int AddEntry(TStringBitmapList& cache, const std::string& key, int& freed)
{
    auto item = std::make_unique<TBitmapItem>(std::make_unique<CountedGraphic>(freed), nullptr, 0);
    // AddItem takes the pointer by reference. If it refuses the entry, the item stays in this
    // local and is freed on return, which raises the counter too.
    return cache.AddItem(key, item);
}

} // namespace

TEST(ImageCache, AddCountsOneUserAndFetchAnother)
{
    int freed = 0;
    TStringBitmapList cache;
    EXPECT_EQ(cache.MaxAge, 4);
    const int index = AddEntry(cache, "PIC.GIF", freed);
    EXPECT_EQ(cache.Item(index)->Users, 1);
    EXPECT_EQ(cache.Item(index)->Age, 0);

    cache.AgeAll();
    cache.AgeAll();
    EXPECT_EQ(cache.Item(index)->Age, 2);
    plat::TGraphic* image = cache.Fetch(index);
    EXPECT_EQ(image, cache.Item(index)->Image.get());
    EXPECT_EQ(cache.Item(index)->Age, 0);
    EXPECT_EQ(cache.Item(index)->Users, 2);
    EXPECT_EQ(cache.IndexOf("pic.gif"), index); // keys compare without case
}

TEST(ImageCache, UnusedEntrySurvivesMaxAgeAgingsAndGoesAtTheNext)
{
    struct Case
    {
        int maxAge;
        int survivingAgings;
    };
    // An entry goes once its age exceeds the maximum: with 4 it survives at ages 1 to 4 and is
    // dropped at 5, with 0 it is dropped at age 1.
    const std::vector<Case> cases = {{4, 4}, {1, 1}, {0, 0}, {20, 20}};
    for (const Case& c : cases) {
        int freed = 0;
        TStringBitmapList cache;
        // The cache is still empty, so this call only sets MaxAge.
        cache.TrimTo(c.maxAge);
        AddEntry(cache, "A", freed);
        // Giving up the user counted by the add is what makes the entry eligible for dropping.
        cache.Release("A");
        for (int i = 0; i < c.survivingAgings; ++i)
            cache.AgeAll();
        EXPECT_EQ(cache.Count(), 1) << "max age " << c.maxAge;
        EXPECT_EQ(freed, 0);
        cache.AgeAll();
        EXPECT_EQ(cache.Count(), 0) << "max age " << c.maxAge;
        EXPECT_EQ(freed, 1);
    }
}

TEST(ImageCache, EntryInUseIsNeverDroppedAndNegativeUsersCountAsUnused)
{
    int freed = 0;
    TStringBitmapList cache;
    AddEntry(cache, "USED", freed);
    AddEntry(cache, "OVERRELEASED", freed);
    cache.Release("OVERRELEASED");
    // The count goes from 1 to 0 to -1; it is not held at zero.
    cache.Release("OVERRELEASED");
    EXPECT_EQ(cache.Item(1)->Users, -1);
    for (int i = 0; i < 50; ++i)
        cache.AgeAll();
    // The over-released entry is already gone, dropped by the fifth aging. This call shows that
    // age 50 against a maximum of 0 still does not remove an entry with a user.
    cache.TrimTo(0);
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache[0], "USED");
    EXPECT_EQ(cache.Item(0)->Age, 50);
    EXPECT_EQ(freed, 1);
}

TEST(ImageCache, TrimToZeroDropsAgedUnusedEntriesAndMakesAgingDropAtOnce)
{
    int freed = 0;
    TStringBitmapList cache;
    AddEntry(cache, "AGED", freed);
    // Aging between the two adds leaves AGED at 1 and FRESH at 0, so only AGED is above the new
    // maximum of 0.
    cache.AgeAll();
    AddEntry(cache, "FRESH", freed);
    cache.Release("AGED");
    cache.Release("FRESH");

    cache.TrimTo(0);
    EXPECT_EQ(cache.MaxAge, 0);
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache[0], "FRESH"); // never aged, so not older than 0
    cache.AgeAll();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(freed, 2);
}

TEST(ImageCache, ReleaseOfAnAbsentNameChangesNothing)
{
    int freed = 0;
    TStringBitmapList cache;
    AddEntry(cache, "A", freed);
    cache.Release("B");
    cache.Release("");
    EXPECT_EQ(cache.Item(0)->Users, 1);
    EXPECT_EQ(cache.Count(), 1);
}

TEST(ImageCache, ClearAndDestructionFreeEntriesStillInUse)
{
    int freed = 0;
    {
        // The inner block ends the cache's life while the counter can still be read; C, still in
        // use, takes it from 2 to 3.
        TStringBitmapList cache;
        AddEntry(cache, "A", freed);
        AddEntry(cache, "B", freed);
        cache.Clear();
        EXPECT_EQ(cache.Count(), 0);
        EXPECT_EQ(freed, 2);
        AddEntry(cache, "C", freed);
    }
    EXPECT_EQ(freed, 3);
}

TEST(ImageCache, DeletingALineFreesItsEntry)
{
    int freed = 0;
    TStringBitmapList cache;
    AddEntry(cache, "A", freed);
    AddEntry(cache, "B", freed);
    // The entry still has its one user; deleting by index pays no heed to that.
    cache.Delete(0);
    EXPECT_EQ(freed, 1);
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache[0], "B");
}

TEST(ImageCache, FailedAddLeavesTheItemWithTheCaller)
{
    int freed = 0;
    TStringBitmapList cache;
    cache.SetSorted(true);
    cache.Duplicates = plat::dupError;
    AddEntry(cache, "A", freed);
    auto item = std::make_unique<TBitmapItem>(std::make_unique<CountedGraphic>(freed), nullptr, 0);
    // The refusal must come before the item is taken over or its user counted, so the caller still
    // holds it with Users at 0.
    EXPECT_THROW(cache.AddItem("A", item), plat::EListError);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Users, 0);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(cache.Count(), 1);

    cache.Duplicates = plat::dupIgnore;
    // The key "a" matches "A", so the index of the existing entry comes back. That entry gains no
    // user, and a caller can tell that its item was not taken only by the pointer still being set.
    EXPECT_EQ(cache.AddItem("a", item), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Users, 0);
    EXPECT_EQ(cache.Item(0)->Users, 1);
}
