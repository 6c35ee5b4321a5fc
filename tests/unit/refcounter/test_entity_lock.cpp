/*
 * Checks that a scoped lock on a reference-counted entity holds off its destruction until the last
 * lock goes. The tests create entities on the heap, ask for their deletion while locks are held,
 * and read from a shared vector which were destroyed and in what order. The entity's destructor
 * fills that vector and the fixture empties it before each test, so a check never has to touch an
 * entity that may be gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "server/refcounter/EntityLock.h"
#include "server/refcounter/RefCounter.h"

namespace
{
std::vector<int32_t> g_vecGuardDestroyed;

class CGuardedEntity : public IRefCounter
{
public:
    explicit CGuardedEntity(int32_t nNumber) : m_nNumber(nNumber) {}
    int32_t GetPluginNumber() const override { return m_nNumber; }

protected:
    // Protected, so a test can neither put an entity on the stack nor delete it directly: it ends
    // through Delete() or through the unlock that follows one.
    ~CGuardedEntity() override { g_vecGuardDestroyed.push_back(m_nNumber); }

private:
    int32_t m_nNumber;
};

class EntityLockTest : public ::testing::Test
{
protected:
    void SetUp() override { g_vecGuardDestroyed.clear(); }
};
} // namespace

TEST_F(EntityLockTest, DeleteDuringTheScopeDestroysAtItsEnd)
{
    auto *pEntity = new CGuardedEntity(1);
    {
        CEntityLock lock(pEntity);
        EXPECT_EQ(pEntity->GetLockCount(), 1);
        // False means not destroyed yet: with one lock held the entity is only marked.
        EXPECT_FALSE(pEntity->Delete());
        EXPECT_FALSE(lock.IsAlive());
        EXPECT_TRUE(g_vecGuardDestroyed.empty());
    }
    EXPECT_EQ(g_vecGuardDestroyed, std::vector<int32_t>{1});
}

TEST_F(EntityLockTest, ReleaseReportsTheDestructionAndTheScopeEndAddsNothing)
{
    auto *pEntity = new CGuardedEntity(2);
    {
        CEntityLock lock(pEntity);
        pEntity->Delete();
        // The count falls from 1 to 0 on a marked entity, so this call destroys it and pEntity
        // must not be used afterwards.
        EXPECT_TRUE(lock.Release());
        EXPECT_EQ(g_vecGuardDestroyed, std::vector<int32_t>{2});
        // Released: it holds nothing any more.
        EXPECT_FALSE(lock.Release());
        EXPECT_FALSE(lock.IsAlive());
    }
    EXPECT_EQ(g_vecGuardDestroyed.size(), 1u);
}

TEST_F(EntityLockTest, WithoutADeleteNothingIsDestroyed)
{
    auto *pEntity = new CGuardedEntity(3);
    {
        CEntityLock lock(pEntity);
        EXPECT_TRUE(lock.IsAlive());
    }
    EXPECT_EQ(pEntity->GetLockCount(), 0);
    {
        CEntityLock lock(*pEntity);
        EXPECT_FALSE(lock.Release());
        // Release() has already brought the count to 0; a second unlock at the end of the scope
        // would be unbalanced.
        EXPECT_EQ(pEntity->GetLockCount(), 0);
    }
    EXPECT_TRUE(g_vecGuardDestroyed.empty());
    EXPECT_TRUE(pEntity->Delete());
}

TEST_F(EntityLockTest, ALockOnNothingDoesNothing)
{
    CEntityLock none(nullptr);
    EXPECT_FALSE(none.IsAlive());
    EXPECT_FALSE(none.Release());
    CEntityLock empty;
    EXPECT_FALSE(empty.Release());
}

TEST_F(EntityLockTest, OnlyTheLastOfTwoLocksDestroys)
{
    auto *pEntity = new CGuardedEntity(4);
    CEntityLock outer(pEntity);
    {
        CEntityLock inner(pEntity);
        pEntity->Delete();
        // The count goes from 2 to 1, so the mark alone does not destroy.
        EXPECT_FALSE(inner.Release());
    }
    EXPECT_TRUE(g_vecGuardDestroyed.empty());
    EXPECT_TRUE(outer.Release());
    EXPECT_EQ(g_vecGuardDestroyed, std::vector<int32_t>{4});
}

// As a walk hands its lock on: the lock assigned to unlocks its own entity
// first, then holds the other one, which the moved-from lock no longer does.
TEST_F(EntityLockTest, MovingHandsTheLockOn)
{
    auto *pFirst = new CGuardedEntity(5);
    auto *pSecond = new CGuardedEntity(6);
    CEntityLock current(pFirst);
    CEntityLock next(pSecond);
    pFirst->Delete();
    pSecond->Delete();
    // Entity 5 is marked and loses its only lock here, so it goes at once. Entity 6 is marked too,
    // but its count stays 1 throughout, because the lock is passed on and not taken anew.
    current = std::move(next);
    EXPECT_EQ(g_vecGuardDestroyed, std::vector<int32_t>{5});
    EXPECT_EQ(pSecond->GetLockCount(), 1);
    EXPECT_FALSE(next.Release());
    CEntityLock last(std::move(current));
    EXPECT_FALSE(current.Release());
    EXPECT_TRUE(last.Release());
    EXPECT_EQ(g_vecGuardDestroyed, (std::vector<int32_t>{5, 6}));
}
