/*
 * Drives single players through time: a fixture publishes a server through g_pServer, gives it a
 * pool, and moves the cached clock by hand, so nothing waits on real time. Players join through
 * the pool, and ticks run its Process, where idle players turn away and requested removals are
 * carried out.
 */
#include "../core/TestServer.h"

#include "server/core/Globals.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

#include <gtest/gtest.h>

namespace
{
class CClockServer : public CTestServer
{
public:
    using CServer::m_nCurrentTime;
    using CServer::m_pPlayerPool;
};

// A published server object with its clock in the test's hand, and a pool.
class PlayerLifeCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Server.m_nCurrentTime = 0xFFFFF000u; // the wrap of the clock falls inside the test
        m_Server.m_pPlayerPool = &m_Pool;
        g_pServer = &m_Server;
    }
    void TearDown() override
    {
        // Players are destroyed while the server is still published; only then are the borrowed
        // pool pointer and the global cleared.
        m_Pool.DeleteAll();
        m_Server.m_pPlayerPool = nullptr;
        g_pServer = nullptr;
    }
    CPlayer *Join(uint32_t nSlot, const char *szName)
    {
        // New rewrites the name it is given, so a literal has to be copied into a writable buffer
        // first.
        char szBuffer[32];
        snprintf(szBuffer, sizeof(szBuffer), "%s", szName);
        return m_Pool.New(nSlot, szBuffer, "a", "b") ? m_Pool.Get(nSlot) : nullptr;
    }
    void AdvanceAndTick(uint32_t nMs)
    {
        m_Server.m_nCurrentTime += nMs;
        m_Pool.Process();
    }

    CClockServer m_Server;
    CPlayerPool m_Pool;
};
} // namespace

TEST_F(PlayerLifeCycleTest, AwayFourSecondsAfterJoiningWithoutSync)
{
    CPlayer *pPlayer = Join(0, "Idle");
    ASSERT_NE(pPlayer, nullptr);
    // The limit is strict: exactly 4000 ms is still present, 4001 ms is away.
    AdvanceAndTick(4000);
    EXPECT_FALSE(pPlayer->IsAway());
    AdvanceAndTick(1);
    EXPECT_TRUE(pPlayer->IsAway());
}

TEST_F(PlayerLifeCycleTest, Option17GivesNewPlayersTheirFlag)
{
    // Set before the join, because the flag is expected on a player straight after creation.
    m_Server.SetOption17(true);
    CPlayer *pPlayer = Join(1, "Flagged");
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetOptionFlags(), PLAYER_INITIAL_OPTION_FLAGS | PLAYER_OPTION_OPTION17);
}

TEST_F(PlayerLifeCycleTest, PendingRemovalIsCarriedOutByTheNextTick)
{
    CPlayer *pFirst = Join(2, "Cheater");
    CPlayer *pSecond = Join(3, "Honest");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    pFirst->SetPendingRemoval(1);
    EXPECT_EQ(m_Pool.Get(2), pFirst); // nothing happens until the tick
    // The tick destroys the first player, so pFirst must not be dereferenced after this.
    AdvanceAndTick(1);
    EXPECT_EQ(m_Pool.Get(2), nullptr);
    EXPECT_EQ(m_Pool.Get(3), pSecond);
    EXPECT_EQ(m_Pool.GetCount(), 1u);
}

TEST_F(PlayerLifeCycleTest, StatSequencesStampTheCachedTime)
{
    CPlayer *pPlayer = Join(4, "Stamped");
    ASSERT_NE(pPlayer, nullptr);
    m_Server.m_nCurrentTime = 5000;
    pPlayer->NextStatSequence(STAT_ARMOUR);
    EXPECT_EQ(pPlayer->GetStatSetTime(STAT_ARMOUR), 5000u);
    EXPECT_EQ(pPlayer->GetStatSetTime(STAT_HEALTH), 0u);
}
