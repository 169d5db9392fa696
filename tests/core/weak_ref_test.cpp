// Weak references: they name their object while it lives and go blank when it goes, copies included.
#include "platform/core/weak_ref.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Named
{
    int Value = 7;
    plat::TWeakAnchor<Named> Anchor{this};
};

} // namespace

TEST(WeakRef, NamesItsObjectUntilItGoes)
{
    plat::TWeakRef<Named> empty;
    EXPECT_EQ(empty.Get(), nullptr);

    auto object = std::make_unique<Named>();
    const plat::TWeakRef<Named> ref = object->Anchor.Ref();
    const plat::TWeakRef<Named> copy = ref;
    ASSERT_EQ(ref.Get(), object.get());
    EXPECT_EQ(copy.Get()->Value, 7);

    object.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // A reference made from a new object at the same place does not revive the old ones.
    object = std::make_unique<Named>();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(object->Anchor.Ref().Get(), object.get());
}
