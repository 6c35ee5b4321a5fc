/*
 * Checks the life cycle of reference-counted entities and the linked list that pools keep them in.
 * Delete() destroys an unlocked entity at once and only marks a locked one, which the last
 * Unlock() then destroys. The list is a ring around a sentinel, and entities leave it in their
 * destructor, so a walk has to lock what it still needs while its callback deletes entities. The
 * tests read the destroyed numbers from a shared vector that is emptied before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "server/refcounter/PoolLink.h"
#include "server/refcounter/RefCounter.h"

namespace
{
std::vector<int32_t> g_vecDestroyed;

class CTestEntity : public IRefCounter
{
public:
    explicit CTestEntity(int32_t nNumber, SPoolLink *pSentinel = nullptr) : m_nNumber(nNumber), m_pSentinel(pSentinel)
    {
        // Without a sentinel the entity stays out of any list, and the destructor then calls
        // Unlink() on a link that was never linked.
        if (m_pSentinel != nullptr)
            LinkAtHead(*m_pSentinel, m_Link, this);
    }
    int32_t GetPluginNumber() const override { return m_nNumber; }
    SPoolLink m_Link;

protected:
    ~CTestEntity() override
    {
        // Leaving the list is part of the destruction itself, so a marked entity that is still
        // locked remains linked and a destroyed one is never met by a walk.
        Unlink(m_Link);
        g_vecDestroyed.push_back(m_nNumber);
    }

private:
    int32_t m_nNumber;
    SPoolLink *m_pSentinel;
};

class RefCounterTest : public ::testing::Test
{
protected:
    void SetUp() override { g_vecDestroyed.clear(); }
};
} // namespace

TEST_F(RefCounterTest, DeleteOfAnUnlockedEntityDestroysAtOnce)
{
    auto *pEntity = new CTestEntity(1);
    EXPECT_TRUE(pEntity->Delete());
    EXPECT_EQ(g_vecDestroyed, std::vector<int32_t>{1});
}

TEST_F(RefCounterTest, DeleteWhileLockedMarksAndTheUnlockDestroys)
{
    auto *pEntity = new CTestEntity(1);
    pEntity->Lock();
    EXPECT_FALSE(pEntity->Delete());
    EXPECT_TRUE(pEntity->IsMarkedForDeletion());
    // A second delete in between changes nothing.
    EXPECT_FALSE(pEntity->Delete());
    EXPECT_TRUE(g_vecDestroyed.empty());
    EXPECT_TRUE(pEntity->Unlock());
    EXPECT_EQ(g_vecDestroyed, std::vector<int32_t>{1});
}

TEST_F(RefCounterTest, TwoLocksSurviveTheFirstUnlockAndDieOnceOnTheSecond)
{
    auto *pEntity = new CTestEntity(1);
    pEntity->Lock();
    pEntity->Lock();
    EXPECT_FALSE(pEntity->Delete());
    // Count 2 to 1: marked, but still held by the other lock.
    EXPECT_FALSE(pEntity->Unlock());
    EXPECT_TRUE(g_vecDestroyed.empty());
    EXPECT_TRUE(pEntity->Unlock());
    EXPECT_EQ(g_vecDestroyed.size(), 1u);
}

TEST_F(RefCounterTest, UnlockOfAnUnmarkedEntityNeverDestroys)
{
    CTestEntity *pEntity = new CTestEntity(1);
    pEntity->Lock();
    EXPECT_FALSE(pEntity->Unlock());
    EXPECT_EQ(pEntity->GetLockCount(), 0);
    EXPECT_TRUE(g_vecDestroyed.empty());
    EXPECT_TRUE(pEntity->Delete());
}

// Events raised from an entity's destructor lock and unlock it again; that
// must never destroy it a second time.
TEST_F(RefCounterTest, LockAndUnlockDuringDestructionDoNotDestroyAgain)
{
    class CSelfReporting : public CTestEntity
    {
    public:
        CSelfReporting() : CTestEntity(7) {}

    protected:
        ~CSelfReporting() override
        {
            // The derived destructor runs before the one of CTestEntity, and the entity already
            // counts as destroyed here. That is why the unlock below, which takes the count from 1
            // back to 0, answers false, and why 7 is recorded just once.
            EXPECT_TRUE(IsDestroyed());
            Lock();
            EXPECT_FALSE(Unlock());
        }
    };
    auto *pEntity = new CSelfReporting();
    EXPECT_TRUE(pEntity->Delete());
    EXPECT_EQ(g_vecDestroyed, std::vector<int32_t>{7});
}

TEST_F(RefCounterTest, UnbalancedUnlockStopsTheProcess)
{
    // The statement runs in a child process, so neither the entity nor the abort reaches this one.
    // The text is matched against what the child wrote to its error output.
    EXPECT_DEATH(
        {
            auto *pEntity = new CTestEntity(1);
            pEntity->Unlock();
        },
        "m_nLockCounter > 0");
}

class PoolLinkTest : public RefCounterTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so the vector is only emptied if it is called
        // here.
        RefCounterTest::SetUp();
        InitPoolList(m_Sentinel);
    }
    void TearDown() override
    {
        // Destroys what a test left in the list. The walk holds a lock on the visited entity, so
        // Delete() only marks it and the walk's own unlock destroys it.
        WalkPoolList(m_Sentinel, [](IRefCounter *pEntity) { pEntity->Delete(); });
        EXPECT_TRUE(IsPoolListEmpty(m_Sentinel));
    }
    std::vector<int32_t> Walk()
    {
        std::vector<int32_t> vecOrder;
        WalkPoolList(m_Sentinel, [&](IRefCounter *pEntity) { vecOrder.push_back(pEntity->GetPluginNumber()); });
        return vecOrder;
    }
    SPoolLink m_Sentinel;
};

TEST_F(PoolLinkTest, EmptyListIsTheSentinelAlone)
{
    EXPECT_TRUE(IsPoolListEmpty(m_Sentinel));
    EXPECT_EQ(m_Sentinel.m_pNext, &m_Sentinel);
    EXPECT_EQ(m_Sentinel.m_pPrevious, &m_Sentinel);
    EXPECT_EQ(m_Sentinel.m_pOwner, nullptr);
    EXPECT_TRUE(Walk().empty());
}

TEST_F(PoolLinkTest, WalkMeetsTheNewestFirst)
{
    // The pointers are not kept: the list is the only way to these entities, and TearDown deletes
    // them through it.
    new CTestEntity(1, &m_Sentinel);
    new CTestEntity(2, &m_Sentinel);
    new CTestEntity(3, &m_Sentinel);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(PoolLinkTest, LinkingTwiceAndUnlinkingTwiceChangeNothing)
{
    auto *pFirst = new CTestEntity(1, &m_Sentinel);
    auto *pSecond = new CTestEntity(2, &m_Sentinel);
    // Entity 1 is already linked, so it keeps its place and is not moved to the head; otherwise
    // the walk would give 1, 2.
    LinkAtHead(m_Sentinel, pFirst->m_Link, pFirst);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 1}));
    Unlink(pSecond->m_Link);
    Unlink(pSecond->m_Link);
    EXPECT_EQ(pSecond->m_Link.m_pOwner, nullptr);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{1}));
    // The sentinel's previous link is the tail of the ring, here the one entity left.
    EXPECT_EQ(m_Sentinel.m_pPrevious, &pFirst->m_Link);
    // It is no longer in the list, so TearDown would not find it.
    pSecond->Delete();
}

// The walk keeps the visited entity and the next one locked, so a visit may
// delete either; both are then destroyed exactly once and the walk goes on.
TEST_F(PoolLinkTest, WalkSurvivesDeletingTheCurrentAndTheNextEntity)
{
    struct SCase
    {
        const char *szName;
        int32_t nVisited;
        std::vector<int32_t> vecDeleted;
        std::vector<int32_t> vecWalked;
    };
    // The list is walked as 4, 3, 2, 1. In the fourth case the visit to 3 deletes 2 and 1: 2 is
    // the next one and locked, so it is marked and still visited, while 1 is unlocked, goes at
    // once and is missing from the walk.
    const SCase aCases[] = {
        {"current", 3, {3}, {4, 3, 2, 1}},
        {"next", 3, {2}, {4, 3, 2, 1}},
        {"current and next", 3, {3, 2}, {4, 3, 2, 1}},
        {"next and the one after", 3, {2, 1}, {4, 3, 2}},
        {"last", 1, {1}, {4, 3, 2, 1}},
    };
    for (const SCase &testCase : aCases)
    {
        SCOPED_TRACE(testCase.szName);
        g_vecDestroyed.clear();
        // One element more than there are entities, so that the index is the entity's number and
        // element 0 stays null.
        CTestEntity *apEntities[5] = {};
        for (int32_t n = 1; n <= 4; ++n)
            apEntities[n] = new CTestEntity(n, &m_Sentinel);
        std::vector<int32_t> vecWalked;
        WalkPoolList(m_Sentinel, [&](IRefCounter *pEntity) {
            vecWalked.push_back(pEntity->GetPluginNumber());
            if (pEntity->GetPluginNumber() != testCase.nVisited)
                return;
            // The one after the next is not locked: it goes at once.
            for (int32_t nDeleted : testCase.vecDeleted)
                EXPECT_EQ(apEntities[nDeleted]->Delete(), nDeleted < testCase.nVisited - 1);
        });
        // A marked entity stays in the list until its last lock goes, so the
        // walk still visits the next one even when it was marked; one
        // destroyed at once has left the list.
        EXPECT_EQ(vecWalked, testCase.vecWalked);
        std::vector<int32_t> vecDestroyed = g_vecDestroyed;
        // Destruction need not follow the order of the deletes: in the fourth case 1 goes before
        // 2. Sorting removes the order but keeps duplicates, so an entity destroyed twice would
        // still show.
        std::sort(vecDestroyed.begin(), vecDestroyed.end());
        std::vector<int32_t> vecExpected = testCase.vecDeleted;
        std::sort(vecExpected.begin(), vecExpected.end());
        EXPECT_EQ(vecDestroyed, vecExpected);
        // Empties the list so that the next case starts with just its own four entities.
        WalkPoolList(m_Sentinel, [](IRefCounter *pEntity) { pEntity->Delete(); });
        EXPECT_TRUE(IsPoolListEmpty(m_Sentinel));
    }
}
