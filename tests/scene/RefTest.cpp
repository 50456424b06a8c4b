/*
 * Tests Ref, a smart pointer whose count lives inside the Object it points to. A new object starts
 * at 0, the first Ref takes it to 1 and releasing the last one destroys it. Tracked reports its
 * destruction through an integer owned by the test, which stays readable after the object is gone.
 */
#include "scene/Object.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions so tests can see exactly when the last reference let go.
struct Tracked : Object {
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }
    int* destroyed;
};

struct Other : Object {};

} // namespace

TEST(Ref, FirstReferenceTakesCountFromZeroAndLastDestroys)
{
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    // The raw pointer may be used only while some Ref holds the object; after the block it
    // dangles.
    EXPECT_EQ(object->refCount(), 0);
    {
        Ref<Tracked> a(object);
        EXPECT_EQ(object->refCount(), 1);
        {
            Ref<Tracked> b = a;
            EXPECT_EQ(object->refCount(), 2);
        }
        EXPECT_EQ(object->refCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, SelfAssignmentKeepsTheObjectAlive)
{
    int destroyed = 0;
    Ref<Tracked> a(new Tracked(&destroyed));
    Ref<Tracked>& alias = a;
    a = alias;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->refCount(), 1);
    // Here the count is 1. Letting go of the old target first would take it to 0 and delete the
    // very object being assigned.
    a = a.get();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->refCount(), 1);
}

TEST(Ref, ReassignmentReleasesTheOldTargetAfterTakingTheNew)
{
    int destroyedA = 0, destroyedB = 0;
    Ref<Tracked> holder(new Tracked(&destroyedA));
    holder = new Tracked(&destroyedB);
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(destroyedB, 0);
    holder.reset();
    EXPECT_EQ(destroyedB, 1);
    EXPECT_FALSE(holder);
}

TEST(Ref, MoveTransfersWithoutTouchingTheCount)
{
    int destroyed = 0;
    Ref<Tracked> a(new Tracked(&destroyed));
    Ref<Tracked> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b->refCount(), 1);
    // Moves back into an emptied Ref, so there is no old target to release and the count stays at
    // 1.
    a = std::move(b);
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(Ref, ConversionToBaseAndCheckedCastBack)
{
    int destroyed = 0;
    Ref<Tracked> derived(new Tracked(&destroyed));
    Ref<Object> base = derived;
    // Both Ref types share one count, because it belongs to the object.
    EXPECT_EQ(derived->refCount(), 2);
    EXPECT_EQ(refCast<Tracked>(base), derived);
    // A cast to an unrelated class yields an empty Ref.
    EXPECT_FALSE(refCast<Other>(base));
}
