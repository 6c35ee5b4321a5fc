// Projectile slots against a clock in the test's hand: lifetimes by weapon,
// the last millisecond of a live projectile, the slot a shot takes, and the
// wrap of the millisecond clock.
#include "../core/TestServer.h"

#include "server/core/Globals.h"
#include "server/core/Quaternion.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/world/WeaponSlots.h"

#include <gtest/gtest.h>

namespace
{
class CClockServer : public CTestServer
{
public:
    using CServer::m_nCurrentTime;
    using CServer::m_pPlayerPool;
};

class ProjectileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lifetimes started here end past the wrap of the clock.
        m_Server.m_nCurrentTime = 0xFFFFF000u;
        m_Server.m_pPlayerPool = &m_Pool;
        g_pServer = &m_Server;
        char szName[] = "Shooter";
        ASSERT_TRUE(m_Pool.New(0, szName, "a", "b"));
        m_pPlayer = m_Pool.Get(0);
        m_pPlayer->SetSpawned();
    }
    void TearDown() override
    {
        m_Pool.DeleteAll();
        m_Server.m_pPlayerPool = nullptr;
        g_pServer = nullptr;
    }
    void Arm(int nWeapon)
    {
        m_pPlayer->GiveWeapon(nWeapon, 10, false);
        m_pPlayer->SetWeaponSlot(GetWeaponSlot(nWeapon));
    }
    // The slot the shot took, -1 when it was dropped (a dropped shot draws
    // no id).
    int Fire(uint8_t nWeapon, float fStartX = 1.0f)
    {
        CVector vecStart(fStartX, 0.0f, 0.0f);
        m_pPlayer->FireProjectile(nWeapon, vecStart, CVector(), CQuaternion());
        return m_pPlayer->FindLiveProjectile(m_nNextId) >= 0 ? m_pPlayer->FindLiveProjectile(m_nNextId++) : -1;
    }
    void Advance(uint32_t nMs) { m_Server.m_nCurrentTime += nMs; }

    CClockServer m_Server;
    CPlayerPool m_Pool;
    CPlayer *m_pPlayer = nullptr;
    int32_t m_nNextId = 1;
};
} // namespace

TEST_F(ProjectileTest, LifetimeByWeaponEndsAfterItsLastMillisecond)
{
    struct SCase
    {
        int nWeapon;
        uint32_t nLifetime; // 0: not a projectile weapon
    };
    const SCase aCases[] = {{12, 6000}, {13, 12000}, {14, 5000}, {15, 7000}, {16, 6000}, {30, 6000}, {17, 0}, {28, 0}};
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.nWeapon);
        Arm(c.nWeapon);
        const int32_t nId = m_nNextId;
        const int nSlot = Fire(static_cast<uint8_t>(c.nWeapon));
        if (c.nLifetime == 0)
        {
            EXPECT_EQ(nSlot, -1);
            continue;
        }
        ASSERT_GE(nSlot, 0);
        Advance(c.nLifetime);
        EXPECT_EQ(m_pPlayer->FindLiveProjectile(nId), nSlot);
        Advance(1);
        EXPECT_EQ(m_pPlayer->FindLiveProjectile(nId), -1);
    }
}

TEST_F(ProjectileTest, FourLiveSlotsTakenFromTheHighest)
{
    Arm(12);
    EXPECT_EQ(Fire(12), 3);
    EXPECT_EQ(Fire(12), 2);
    EXPECT_EQ(Fire(12), 1);
    EXPECT_EQ(Fire(12), 0);
    EXPECT_EQ(Fire(12), -1);

    // At its last millisecond a projectile can still be detonated, but its
    // slot takes no new shot yet.
    Advance(6000);
    EXPECT_EQ(Fire(12), -1);
    m_pPlayer->DetonateProjectile(3, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(m_pPlayer->FindLiveProjectile(3), -1);
    EXPECT_EQ(Fire(12), 1);
    Advance(1);
    EXPECT_EQ(Fire(12), 3);
}

TEST_F(ProjectileTest, ShotsThePlayerCannotFireAreDropped)
{
    Arm(16);
    // Not in hand, too far from him, not spawned.
    EXPECT_EQ(Fire(12), -1);
    EXPECT_EQ(Fire(16, 10.01f), -1);
    EXPECT_EQ(Fire(16, 10.0f), 3);
    m_pPlayer->ClearSpawned();
    EXPECT_EQ(Fire(16), -1);
}

TEST_F(ProjectileTest, DeathClearsTheSlotsButNotTheCounter)
{
    Arm(13);
    ASSERT_EQ(Fire(13), 3);
    m_pPlayer->SetState(PLAYER_STATE_ON_FOOT);
    m_pPlayer->ProcessDeath(255, 0, 0);
    EXPECT_EQ(m_pPlayer->FindLiveProjectile(1), -1);
    m_pPlayer->SetSpawned();
    EXPECT_EQ(Fire(13), 3);
    EXPECT_EQ(m_nNextId, 3);
}
