// The spawn-class and class-selection slots of the plugin function table
// over a server object with its defaults.
#include "../core/TestServer.h"
#include "../plugin/PluginTestSupport.h"
#include "server/plugin_api/PlayerActions.h"
#include "server/plugin_api/PluginError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Publishes a defaults-only server as g_pServer for the length of a test.
class CPublishedServer
{
public:
    // Remembers the server published before, so that the destructor can put it back; nested
    // objects must therefore end in reverse order.
    CPublishedServer() : m_pPrevious(g_pServer) { g_pServer = &m_Server; }
    // Runs before m_Server is destroyed, so the global never points at a dead server.
    ~CPublishedServer() { g_pServer = m_pPrevious; }
    CTestServer &Get() { return m_Server; }

private:
    CTestServer m_Server;
    CServer *m_pPrevious;
};
} // namespace

TEST(SpawnClassSlot, ArgumentChecksInOrderAndTheFiftyClassLimit)
{
    CPublishedHost host;
    CPublishedServer server;
    PluginFunctionTable &table = host.Functions();

    struct SCase
    {
        // In argument order: the byte before the colour, the byte after it, then the three
        // weapons. The first and the last case show 255 and 300 refused, the fourth shows 254
        // accepted.
        int32_t anBytes[5];
        int32_t nResult;
        int32_t nError;
    };
    const SCase aCases[] = {
        {{255, 0, 0, 0, 0}, -1, PLUGIN_ERROR_OUT_OF_RANGE}, {{0, -1, 0, 0, 0}, -1, PLUGIN_ERROR_OUT_OF_RANGE},
        {{0, 0, 0, 0, 300}, -1, PLUGIN_ERROR_OUT_OF_RANGE}, {{254, 254, 254, 254, 254}, 0, PLUGIN_ERROR_NONE},
        {{1, 2, 17, 0, 0}, 1, PLUGIN_ERROR_NONE},
    };
    for (const SCase &c : aCases)
    {
        EXPECT_EQ(table.AddSpawnClass(c.anBytes[0], 0xFF00FF00u, c.anBytes[1], 1.0f, 2.0f, 3.0f, 4.0f, c.anBytes[2], -5,
                                      c.anBytes[3], 70000, c.anBytes[4], 7),
                  c.nResult);
        // Read right after its call, because a successful call resets the error left by the
        // refused one before it.
        EXPECT_EQ(GetPluginError(), c.nError);
    }
    // The three refused calls added nothing, so the accepted ones received indexes 0 and 1.
    ASSERT_EQ(server.Get().GetSpawnClassCount(), 2);
    const CSpawnClass *pClass = server.Get().GetSpawnClass(0);
    ASSERT_NE(pClass, nullptr);
    // Ammunition is clamped to 16 bits rather than refused.
    EXPECT_EQ(pClass->m_wAmmo[0], 0);
    // 70000 exceeds 16 bits and is held at 65535, just as -5 became 0 above.
    EXPECT_EQ(pClass->m_wAmmo[1], 65535);
    EXPECT_EQ(pClass->m_wAmmo[2], 7);
    EXPECT_EQ(server.Get().GetSpawnClass(1)->m_byteClassByte1, 2);
    EXPECT_EQ(server.Get().GetSpawnClass(1)->m_byteWeapons[0], 17);

    // Ends only because all-zero arguments form a valid class; a refused call would leave the
    // count where it is.
    while (server.Get().GetSpawnClassCount() < MAX_SPAWN_CLASSES)
        table.AddSpawnClass(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(table.AddSpawnClass(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_CREATION_FAILED);
}

TEST(SpawnClassSlot, ClassSelectionPlayerPositionIsKeptInTheWorldBox)
{
    CPublishedHost host;
    CPublishedServer server;
    PluginFunctionTable &table = host.Functions();
    // -1e30 is huge but finite, so it is clamped instead of refused.
    EXPECT_EQ(table.SetClassSelectPlayerPosition(-1e30f, 5000.0f, -500.0f), PLUGIN_ERROR_NONE);
    // A reference, not a copy: the check after the refused call below sees the server's current
    // value.
    const CVector &vec = server.Get().GetClassSelectPlayerPosition();
    EXPECT_EQ(vec.x, -2350.0f);
    EXPECT_EQ(vec.y, 1950.0f);
    EXPECT_EQ(vec.z, -100.0f);
    // A non-finite coordinate is refused and leaves the position as it was.
    EXPECT_EQ(table.SetClassSelectPlayerPosition(NAN, 0.0f, 0.0f), PLUGIN_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(vec.x, -2350.0f);
    // The camera is not clamped.
    EXPECT_EQ(table.SetClassSelectCameraPosition(5000.0f, 0.0f, 0.0f), PLUGIN_ERROR_NONE);
    EXPECT_EQ(server.Get().GetClassSelectCameraPosition().x, 5000.0f);
}

TEST(SpawnClassSlot, WithoutTheServerObjectNothingIsCreated)
{
    CPublishedHost host;
    CServer *pPrevious = g_pServer;
    g_pServer = nullptr;
    // This call returns an index, so -1 signals failure and the reason is fetched separately; the
    // setter below returns its error code directly.
    EXPECT_EQ(host.Functions().AddSpawnClass(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_CREATION_FAILED);
    EXPECT_EQ(host.Functions().SetClassSelectCameraLookAt(0, 0, 0), PLUGIN_ERROR_UNAVAILABLE);
    // Restored by hand; the expectations above do not end the test on failure, so this line is
    // always reached.
    g_pServer = pPrevious;
}

TEST(PluginFloatArgument, TruncatedTowardZeroAndItsLowByteKept)
{
    struct SCase
    {
        float fValue;
        uint8_t nExpected;
    };
    // 300 keeps 300 - 256 = 44 and -1 keeps 0xFF. NaN and 1e20 do not fit an integer, where a
    // plain C++ conversion would be undefined, so they are fixed at 0.
    const SCase aCases[] = {{100.9f, 100}, {-0.5f, 0}, {256.0f, 0}, {300.0f, 44}, {-1.0f, 255}, {NAN, 0}, {1e20f, 0}};
    for (const SCase &c : aCases)
        EXPECT_EQ(PluginFloatLowByte(c.fValue), c.nExpected) << c.fValue;
}
