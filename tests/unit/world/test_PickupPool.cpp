// The pickup pool and the pickup slots of the plugin function table over a
// server object with its defaults, a pickup pool and a streamer (no players,
// no transport): ids by slot and generation, the full pool, deletion under a
// lock, and the slots' checks, clamps and codes.
#include "../core/TestServer.h"
#include "../plugin/PluginTestSupport.h"
#include "server/plugin_api/PluginError.h"
#include "server/world/Pickup.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::string g_strPoolEvents;

// Publishes a server with a pickup pool and a streamer as g_pServer, and a
// plugin host whose one plugin records the pool-change events.
class PickupPoolTest : public ::testing::Test
{
protected:
    class CPickupServer : public CTestServer
    {
    public:
        CPickupServer()
        {
            m_pStreamer = new CStreamer();
            AttachPickupsToStreamer(m_pStreamer);
            m_pPickupPool = new CPickupPool();
        }
    };

    PickupPoolTest() : m_pPrevious(g_pServer)
    {
        g_strPoolEvents.clear();
        m_Host.AddPlugin("recorder").OnEntityPoolChange = [](int32_t nKind, int32_t nId, int32_t bDeleted) {
            g_strPoolEvents += std::to_string(nKind) + ":" + std::to_string(nId) + (bDeleted ? "-" : "+") + " ";
        };
        m_pServer = new CPickupServer();
        g_pServer = m_pServer;
    }
    ~PickupPoolTest() override
    {
        delete m_pServer;
        g_pServer = m_pPrevious;
    }

    CPickupPool &Pool() { return *m_pServer->GetPickupPool(); }
    PluginFunctionTable &Functions() { return m_Host.Functions(); }
    int32_t CreateAt(float fX) { return Pool().Create(1000, 0, 1, fX, 0.0f, 10.0f, 255, 0); }

    CPublishedHost m_Host;
    CServer *m_pServer;
    CServer *m_pPrevious;
};
} // namespace

TEST_F(PickupPoolTest, IdsCarryTheSlotAndItsGeneration)
{
    ASSERT_EQ(CreateAt(0.0f), 0);
    EXPECT_EQ(Pool().Get(0)->GetId(), 2048u);
    EXPECT_TRUE(Pool().Delete(0));
    EXPECT_EQ(Pool().Get(0), nullptr);
    ASSERT_EQ(CreateAt(0.0f), 0);
    EXPECT_EQ(Pool().Get(0)->GetId(), 4096u);
    Pool().Get(0)->RenewId();
    EXPECT_EQ(Pool().Get(0)->GetId(), 6144u);
    EXPECT_EQ(Pool().Get(0)->GetSlot(), 0u);
    ASSERT_EQ(CreateAt(1.0f), 1);
    EXPECT_EQ(Pool().Get(1)->GetId(), 2049u);

    // Lookups by id want the current generation of a slot in the pool.
    EXPECT_EQ(Pool().FindById(4096), nullptr);
    EXPECT_EQ(Pool().FindById(6144), Pool().Get(0));
    EXPECT_EQ(Pool().FindById(2000), nullptr);
    EXPECT_EQ(Pool().Get(2000), nullptr);
    EXPECT_FALSE(Pool().Delete(2000));
    EXPECT_FALSE(Pool().Delete(5));
    EXPECT_EQ(Pool().NextGeneration(2000), 0u);
    EXPECT_EQ(g_strPoolEvents, "3:0+ 3:0- 3:0+ 3:1+ ");
}

TEST_F(PickupPoolTest, FullPoolRefusesWithoutAnEventAndReusesAFreedSlot)
{
    for (int32_t nSlot = 0; nSlot < 2000; ++nSlot)
        ASSERT_EQ(CreateAt(static_cast<float>(nSlot % 100)), nSlot);
    g_strPoolEvents.clear();
    EXPECT_EQ(CreateAt(0.0f), -1);
    EXPECT_EQ(g_strPoolEvents, "");
    EXPECT_TRUE(Pool().Delete(7));
    ASSERT_EQ(CreateAt(0.0f), 7);
    // The refused create drew no generation: slot 7 is in its second use.
    EXPECT_EQ(Pool().Get(7)->GetId(), (2u << 11) | 7u);
    EXPECT_EQ(g_strPoolEvents, "3:7- 3:7+ ");
}

// A locked pickup is only marked: still found, its setters inert, and the
// last unlock destroys it.
TEST_F(PickupPoolTest, LockedPickupGoesWithItsLastUnlock)
{
    ASSERT_EQ(CreateAt(0.0f), 0);
    CPickup *pPickup = Pool().Get(0);
    pPickup->SetRespawnTimer(5000);
    pPickup->Lock();
    EXPECT_FALSE(Pool().Delete(0));
    EXPECT_EQ(Pool().Get(0), pPickup);
    EXPECT_TRUE(pPickup->IsMarkedForDeletion());
    pPickup->SetAlpha(0);
    pPickup->SetPosition(50.0f, 50.0f, 50.0f);
    pPickup->SetRespawnTimer(0);
    pPickup->RenewId();
    EXPECT_EQ(pPickup->GetAlpha(), 255);
    EXPECT_EQ(pPickup->GetPosition().x, 0.0f);
    EXPECT_EQ(pPickup->GetRespawnTimer(), 5000u);
    EXPECT_EQ(pPickup->GetId(), 2048u);
    EXPECT_FALSE(Pool().Delete(0));
    EXPECT_EQ(g_strPoolEvents, "3:0+ ");
    EXPECT_TRUE(pPickup->Unlock());
    EXPECT_EQ(Pool().Get(0), nullptr);
    EXPECT_EQ(g_strPoolEvents, "3:0+ 3:0- ");
}

TEST_F(PickupPoolTest, SlotsStoreClampAndReadBack)
{
    PluginFunctionTable &f = Functions();
    // The create keeps the alpha's low byte, the world's low 16 bits and the
    // automatic flag's low byte; the position is clamped into the world box.
    // A non-finite coordinate creates nothing.
    EXPECT_EQ(f.CreatePickup(366, 1, 25, 0.0f, 0.0f, NAN, 255, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_OUT_OF_RANGE);
    ASSERT_EQ(f.CreatePickup(366, 65537, 25, 5000.0f, -5000.0f, -1e30f, 300, 0x100), 0);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.GetPickupModel(0), 366);
    EXPECT_EQ(f.GetPickupQuantity(0), 25);
    EXPECT_EQ(f.GetPickupWorld(0), 1);
    EXPECT_EQ(f.GetPickupAlpha(0), 44);
    EXPECT_EQ(f.IsPickupAutomatic(0), 0);
    float fX = 1, fY = 1, fZ = 1;
    EXPECT_EQ(f.GetPickupPosition(0, &fX, &fY, &fZ), PLUGIN_ERROR_NONE);
    EXPECT_EQ(fX, 1550.0f);
    EXPECT_EQ(fY, -1950.0f);
    EXPECT_EQ(fZ, -100.0f);

    struct SAlphaCase
    {
        int32_t nIn;
        int32_t nStored;
    };
    for (const SAlphaCase &c : {SAlphaCase{300, 255}, SAlphaCase{-20, 0}, SAlphaCase{128, 128}})
    {
        EXPECT_EQ(f.SetPickupAlpha(0, c.nIn), PLUGIN_ERROR_NONE);
        EXPECT_EQ(f.GetPickupAlpha(0), c.nStored) << c.nIn;
    }
    EXPECT_EQ(f.SetPickupAutomatic(0, 2), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.IsPickupAutomatic(0), 1);
    EXPECT_EQ(f.SetPickupRespawnTime(0, 5000), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.GetPickupRespawnTime(0), 5000u);
    EXPECT_EQ(f.SetPickupRespawnTime(0, 0), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.GetPickupRespawnTime(0), 0u);
    EXPECT_EQ(f.SetPickupWorld(0, 9), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.GetPickupWorld(0), 9);
    EXPECT_EQ(f.SetPickupPosition(0, 1.0f, 2.0f, 3.0f), PLUGIN_ERROR_NONE);
    EXPECT_EQ(Pool().Get(0)->GetPosition().y, 2.0f);
    // The renewal changes the id clients see, never the plugin's handle.
    EXPECT_EQ(f.RenewPickupId(0), PLUGIN_ERROR_NONE);
    EXPECT_EQ(Pool().Get(0)->GetId(), 4096u);
    EXPECT_EQ(f.GetPickupModel(0), 366);
    // No player is in slot 0.
    EXPECT_EQ(f.IsPickupStreamedForPlayer(0, 0), 0);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
}

TEST_F(PickupPoolTest, SlotsOfAMissingPickupAnswerCodeOne)
{
    PluginFunctionTable &f = Functions();
    for (int32_t nPickup : {-1, 0, 1999, 2000})
    {
        SCOPED_TRACE(nPickup);
        float fX = 1, fY = 1, fZ = 1;
        EXPECT_EQ(f.GetPickupPosition(nPickup, &fX, &fY, &fZ), PLUGIN_ERROR_NO_SUCH_ENTITY);
        EXPECT_EQ(fX + fY + fZ, 0.0f);
        const int32_t anCodes[] = {
            f.DeletePickup(nPickup),
            f.SetPickupWorld(nPickup, 1),
            f.SetPickupAlpha(nPickup, 1),
            f.SetPickupAutomatic(nPickup, 1),
            f.SetPickupRespawnTime(nPickup, 1),
            f.RenewPickupId(nPickup),
            f.SetPickupPosition(nPickup, 1, 2, 3),
        };
        for (int32_t nCode : anCodes)
            EXPECT_EQ(nCode, PLUGIN_ERROR_NO_SUCH_ENTITY);
        EXPECT_EQ(f.GetPickupModel(nPickup), 0);
        EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
        EXPECT_EQ(f.GetPickupRespawnTime(nPickup), 0u);
        EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
        EXPECT_EQ(f.IsPickupAutomatic(nPickup), 0);
        EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
    }
}

TEST_F(PickupPoolTest, CreateSlotCodeSixWhenFullThenReusesTheDeletedSlot)
{
    PluginFunctionTable &f = Functions();
    for (int32_t n = 0; n < 2000; ++n)
        ASSERT_EQ(f.CreatePickup(1000, 0, 1, 0, 0, 0, 255, 0), n);
    EXPECT_EQ(f.CreatePickup(1000, 0, 1, 0, 0, 0, 255, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_CREATION_FAILED);
    EXPECT_EQ(f.DeletePickup(1234), PLUGIN_ERROR_NONE);
    EXPECT_EQ(f.CreatePickup(1000, 0, 1, 0, 0, 0, 255, 0), 1234);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
}

// The entity-existence slot names pickups by their slot.
TEST_F(PickupPoolTest, EntityExistenceSlotFindsPickupsBySlot)
{
    PluginFunctionTable &f = Functions();
    ASSERT_EQ(CreateAt(0.0f), 0);
    struct SCase
    {
        int32_t nId;
        uint8_t nExists;
    };
    for (const SCase &c : {SCase{0, 1}, SCase{1, 0}, SCase{-1, 0}, SCase{2000, 0}, SCase{2048, 0}})
    {
        EXPECT_EQ(f.IsEntityValid(ENTITY_POOL_PICKUP, c.nId), c.nExists) << c.nId;
        EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
    }
    EXPECT_TRUE(Pool().Delete(0));
    EXPECT_EQ(f.IsEntityValid(ENTITY_POOL_PICKUP, 0), 0);
}

// Without the server object (an entry point, shut-down) nothing is there.
TEST(PickupSlotsWithoutServer, CreateFailsWithCodeOne)
{
    CPublishedHost host;
    CServer *pPrevious = g_pServer;
    g_pServer = nullptr;
    EXPECT_EQ(host.Functions().CreatePickup(1000, 0, 1, 0, 0, 0, 255, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
    g_pServer = pPrevious;
}

// A plugin that creates a pickup inside every deletion event cannot leave
// one behind the pool's destruction: creates are refused while it closes.
TEST(PickupPoolClosing, CreatesFromDeletionEventsAreRefused)
{
    static std::vector<int32_t> s_vecCreated;
    static CPickupPool *s_pPool = nullptr;
    s_vecCreated.clear();
    CPublishedHost host;
    host.AddPlugin("creator").OnEntityPoolChange = [](int32_t, int32_t, int32_t bDeleted) {
        if (bDeleted)
            s_vecCreated.push_back(s_pPool->Create(1000, 0, 1, 0, 0, 0, 255, 0));
    };
    s_pPool = new CPickupPool();
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(s_pPool->Create(1000, 0, 1, 0, 0, 0, 255, 0), n);
    delete s_pPool;
    EXPECT_EQ(s_vecCreated, (std::vector<int32_t>{-1, -1, -1}));
}
