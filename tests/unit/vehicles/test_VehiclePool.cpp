/*
 * Checks how the pool hands out ids, refuses models, and keeps its live list while a vehicle is
 * locked. Create either returns an id that Get turns into the vehicle, or -1 with the pool
 * unchanged. Delete frees an unlocked vehicle at once, but only marks a locked one, and the last
 * Unlock then finishes the job. Pointers from Get are therefore good only until one of those two
 * steps.
 */
#include "VehicleTestServer.h"

#include <gtest/gtest.h>
#include <vector>

TEST(VehiclePool, IdsRunFromOneToAThousandLowestFreeFirst)
{
    CVehicleTestServer server;
    CVehiclePool &pool = server.Pool();
    EXPECT_EQ(pool.Get(0), nullptr);
    EXPECT_EQ(pool.Get(1001), nullptr);
    EXPECT_EQ(pool.Get(-1), nullptr);
    for (int32_t nExpected = 1; nExpected <= 3; ++nExpected)
        EXPECT_EQ(pool.Create(130, 1, 0, 0, 0, 0, 0, 0), nExpected);
    EXPECT_TRUE(pool.Delete(2));
    EXPECT_EQ(pool.Get(2), nullptr);
    EXPECT_FALSE(pool.Delete(2));
    // With 1 and 3 in use, the gap at 2 is filled before 4 is handed out.
    EXPECT_EQ(pool.Create(130, 1, 0, 0, 0, 0, 0, 0), 2);
    // The assertion also ends the loop: a failed create returns -1 and leaves the count alone, so
    // without it the loop would never finish.
    while (pool.GetCount() < VEHICLE_POOL_SIZE)
        ASSERT_GT(pool.Create(130, 1, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_NE(pool.Get(1000), nullptr);
    EXPECT_EQ(pool.Create(130, 1, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(pool.GetCount(), VEHICLE_POOL_SIZE);
}

TEST(VehiclePool, RefusesModelsTheRegistryDoesNotKnow)
{
    CVehicleTestServer server;
    // 129 and 237 lie just outside the built-in numbers, 165, 180 and 181 are gaps among them, and
    // 6450 is a custom number with no file loaded.
    for (int32_t nModel : {165, 180, 181, 129, 237, 6450})
        EXPECT_EQ(server.Pool().Create(nModel, 1, 0, 0, 0, 0, 0, 0), -1) << nModel;
    EXPECT_EQ(server.Pool().GetCount(), 0);
    EXPECT_TRUE(IsPoolListEmpty(*server.Pool().GetLiveList()));
}

TEST(VehiclePool, LiveListHoldsTheNewestFirstAndALockedVehicleUntilItsLastUnlock)
{
    CVehicleTestServer server;
    CVehicle *pFirst = server.Create();
    CVehicle *pSecond = server.Create();
    std::vector<int> vecIds;
    SPoolLink *pList = server.Pool().GetLiveList();
    for (SPoolLink *p = pList->m_pNext; p != pList; p = p->m_pNext)
        vecIds.push_back(static_cast<CVehicle *>(p->m_pOwner)->GetId());
    EXPECT_EQ(vecIds, (std::vector<int>{2, 1}));

    pFirst->Lock();
    // False here means "not yet deleted": the id still resolves, and the vehicle carries the mark.
    EXPECT_FALSE(server.Pool().Delete(1));
    EXPECT_EQ(server.Pool().Get(1), pFirst);
    EXPECT_TRUE(pFirst->IsMarkedForDeletion());
    // Setters do nothing for a vehicle marked for deletion.
    pFirst->SetHealth(10.0f, true);
    EXPECT_EQ(pFirst->GetHealth(), 1000.0f);
    EXPECT_TRUE(pFirst->Unlock());
    // pFirst is gone once the unlock has returned true, so the remaining checks go through the
    // pool and the list head.
    EXPECT_EQ(server.Pool().Get(1), nullptr);
    EXPECT_EQ(pList->m_pNext, &pSecond->GetPoolLink());
    EXPECT_EQ(pList->m_pNext->m_pNext, pList);
}
