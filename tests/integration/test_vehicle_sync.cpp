// Vehicle synchronisation through real clients: the nearest player
// simulates a vehicle nobody sits in, only his reports count and they go to
// the others; wrecks, falls, idleness and a raised flag respawn the vehicle
// on a sped-up clock; a damage word the server set outlasts stale reports.
#include "test_vehicle_sync_support.h"

using namespace vehicle_sync_test;

namespace
{
// The server's clock runs this many times faster in the timer tests.
constexpr int FAST_CLOCK = 5;

class VehicleSyncTest : public ::testing::Test
{
protected:
    void StartWithTwoPlayers(int nTimeScale = 1)
    {
        ASSERT_TRUE(m_Server.Start(nTimeScale));
        ASSERT_TRUE(ConnectAndJoin(m_aClients[0], m_Server.GetPort(), "First") && SpawnWithClass(m_aClients[0], 0));
        ASSERT_TRUE(ConnectAndJoin(m_aClients[1], m_Server.GetPort(), "Second") && SpawnWithClass(m_aClients[1], 0));
    }
    std::string Run(const std::string &strCommand) { return m_Server.Run(m_aClients[0], strCommand); }
    // Creates the vehicle and waits until a nearest player simulates it.
    void CreateSimulated(const std::string &strCreate, int nVehicle)
    {
        ASSERT_EQ(Run(strCreate), "create " + std::to_string(nVehicle) + " 0");
        m_nSource = WaitForNearestSource(m_Server, m_aClients[0], nVehicle);
        ASSERT_TRUE(m_nSource == 0 || m_nSource == 1) << m_nSource;
    }
    CTestClient &Source() { return m_aClients[m_nSource]; }
    CTestClient &Observer() { return m_aClients[1 - m_nSource]; }

    CSyncedVehicleServer m_Server;
    CTestClient m_aClients[2];
    int m_nSource = -1;
};

// The x of every unoccupied relay of the vehicle the client holds now.
std::vector<float> RelayedXs(CTestClient &client, uint16_t nVehicle)
{
    std::vector<float> vecXs;
    client.Pump();
    for (const SReceivedMessage &message : client.TakeAll())
    {
        if (message.nNumber != 151)
            continue;
        auto pReader = message.MakeReader();
        if (pReader->ReadUInt16() != nVehicle)
            continue;
        vecXs.push_back(GetVehicleReport(*pReader).afPosition[0]);
    }
    return vecXs;
}
} // namespace

// The nearest player gets the vehicle with 248 and its damage word; his
// report moves it and goes to the other observer, not back to him; reports
// from the other player or with a stale respawn counter change nothing.
TEST_F(VehicleSyncTest, NearestPlayerSimulatesAndOnlyHisReportsCount)
{
    StartWithTwoPlayers();
    CreateSimulated("create 140 1 5 0 10 0", 1);
    SReceivedMessage gained;
    ASSERT_TRUE(Source().WaitForMessage(248, gained));
    auto pReader = gained.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 1);
    EXPECT_EQ(pReader->ReadUInt32(), 0u);

    ASSERT_TRUE(SendUnoccupiedReport(Observer(), 1, 0, ReportAt(50.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 1, ReportAt(60.0f, 0.0f, 10.0f)));
    SVehicleReport report = ReportAt(30.0f, 2.0f, 10.0f);
    report.nValueA = 5;
    report.nValueC = -3;
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 0, report));
    ASSERT_TRUE(m_Server.WaitForEvent("vupdate 1 1"));
    EXPECT_EQ(Run("pos 1"), "pos 30.0 2.0 10.0 1000.0 0");

    SReceivedMessage relay;
    ASSERT_TRUE(Observer().WaitForMessage(151, relay));
    pReader = relay.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 1);
    SVehicleReport relayed = GetVehicleReport(*pReader);
    EXPECT_EQ(relayed.afPosition[0], 30.0f);
    EXPECT_EQ(relayed.nValueC, -3);
    // Values A and B travel only with a driver's relay.
    EXPECT_EQ(relayed.nValueA, 0);
    ASSERT_TRUE(RoundTrip(Source()));
    EXPECT_TRUE(RelayedXs(Source(), 1).empty());
    for (float fX : RelayedXs(Observer(), 1))
        EXPECT_EQ(fX, 30.0f);
}

// A wreck respawns the vehicle in the first tick after the respawn delay:
// destroyed and created again with the next respawn counter, after which
// only reports with the new counter are taken.
TEST_F(VehicleSyncTest, WreckedVehicleRespawnsAfterTheDelay)
{
    StartWithTwoPlayers(FAST_CLOCK);
    CreateSimulated("create 140 1 5 0 10 0", 1);
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 0, ReportAt(30.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(m_Server.WaitForEvent("vupdate 1 1"));

    auto start = std::chrono::steady_clock::now();
    CWireWriter exploded(178);
    exploded.WriteUInt16(1);
    exploded.WriteUInt32(0);
    exploded.WriteUInt8(0);
    ASSERT_TRUE(Observer().Send(exploded));
    ASSERT_TRUE(RoundTrip(Observer()));
    EXPECT_FALSE(m_Server.HasEvent("exploded 1")) << "only the sync source may wreck it";
    ASSERT_TRUE(Source().Send(exploded));
    ASSERT_TRUE(Source().Send(exploded));
    EXPECT_TRUE(m_Server.WaitForEvent("exploded 1"));
    SReceivedMessage wrecked;
    EXPECT_TRUE(Observer().WaitForMessage(249, wrecked));

    ASSERT_TRUE(m_Server.WaitForEvent("respawned 1"));
    // 5000 ms of server time are 1000 ms at this clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000 - 50));
    EXPECT_EQ(m_Server.CountEvents("exploded 1"), 1u);
    SReceivedMessage destroy, create;
    ASSERT_TRUE(Observer().WaitForMessage(234, destroy));
    // The first create the observer holds is the vehicle's first.
    SVehicleCreate created;
    while (created.nRespawnCounter == 0 && Observer().WaitForMessage(233, create))
        created = DecodeVehicleCreate(create);
    EXPECT_EQ(created.nRespawnCounter, 1);
    EXPECT_EQ(created.afPosition[0], 5.0f);
    EXPECT_EQ(created.fHealth, 1000.0f);
    EXPECT_EQ(created.nOptions & 0x80, 0);

    // The respawn took the vehicle from its source; the nearest player gets
    // it again.
    m_nSource = WaitForNearestSource(m_Server, m_aClients[0], 1);
    ASSERT_GE(m_nSource, 0);
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 0, ReportAt(40.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 1, ReportAt(41.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(RoundTrip(Source()));
    EXPECT_TRUE(m_Server.RunUntil(m_aClients[0], "pos 1", "pos 41.0 0.0 10.0 1000.0 0"));
}

// The tick's other respawns: a vehicle above the respawn height that nobody
// used for 3000 ms, one idle for longer than its idle time, and one whose
// flag stayed up for 8000 ms while nobody stood on it (a player standing on
// it restarts that time).
TEST_F(VehicleSyncTest, HeightIdleAndFlagRulesRespawn)
{
    StartWithTwoPlayers(FAST_CLOCK);
    CreateSimulated("create 140 1 5 0 10 0", 1);
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 0, ReportAt(5.0f, 0.0f, 210.0f)));
    ASSERT_TRUE(m_Server.WaitForEvent("respawned 1"));
    EXPECT_TRUE(m_Server.RunUntil(m_aClients[0], "pos 1", "pos 5.0 0.0 10.0 1000.0 0"));

    ASSERT_EQ(Run("create 140 1 -5 0 10 0"), "create 2 0");
    ASSERT_EQ(Run("idle 2 2000"), "idle 0");
    EXPECT_TRUE(m_Server.WaitForEvent("respawned 2"));

    // Two flagged vehicles; a player stands on the second, which keeps it.
    CreateSimulated("create 140 1 0 5 10 0", 3);
    const int nSourceOf3 = m_nSource;
    CreateSimulated("create 140 1 0 -5 10 0", 4);
    SOnFoot onTop;
    onTop.nSurface = 4;
    onTop.afPosition[2] = 1.0f;
    ASSERT_TRUE(SendOnFoot(m_aClients[0], onTop));
    ASSERT_TRUE(RoundTrip(m_aClients[0]));
    // The second is flagged first, so its 8000 ms end first: the tick that
    // respawns the first has tested the second too (newer vehicles first).
    SVehicleReport flagged = ReportAt(0.0f, -5.0f, 10.0f);
    flagged.nFlag = 1;
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 4, 0, flagged));
    ASSERT_TRUE(RoundTrip(Source()));
    flagged.afPosition[1] = 5.0f;
    ASSERT_TRUE(SendUnoccupiedReport(m_aClients[nSourceOf3], 3, 0, flagged));
    EXPECT_TRUE(m_Server.WaitForEvent("respawned 3"));
    EXPECT_FALSE(m_Server.HasEvent("respawned 4"));
}

// A damage word the server sets is sent to the sync source and is not
// overwritten by his reports for the next 2000 ms.
TEST_F(VehicleSyncTest, ServerDamageOutlastsStaleReports)
{
    StartWithTwoPlayers();
    CreateSimulated("create 140 1 5 0 10 0", 1);
    ASSERT_EQ(Run("damage 1 5"), "damage 0");
    SReceivedMessage damage;
    ASSERT_TRUE(Source().WaitForMessage(245, damage));
    SVehicleReport stale = ReportAt(6.0f, 0.0f, 10.0f);
    stale.nDamage = 9;
    ASSERT_TRUE(SendUnoccupiedReport(Source(), 1, 0, stale));
    ASSERT_TRUE(RoundTrip(Source()));
    EXPECT_EQ(Run("pos 1"), "pos 6.0 0.0 10.0 1000.0 5");
}

// The nearest-player source keeps the vehicle until a candidate is more
// than 5 units nearer: a player 10 units away gives it up to one 3 units
// away.
TEST_F(VehicleSyncTest, NearestSourceHandsOverToAClearlyNearerPlayer)
{
    StartWithTwoPlayers();
    CreateSimulated("create 140 1 0 50 10 0", 1);
    SOnFoot near;
    near.afPosition[1] = 40.0f;
    near.afPosition[2] = 10.0f;
    ASSERT_TRUE(SendOnFoot(m_aClients[0], near));
    ASSERT_TRUE(m_Server.RunUntil(m_aClients[0], "source 1", "source 0 4 0"));
    m_aClients[0].TakeAll();
    SOnFoot nearer = near;
    nearer.afPosition[1] = 47.0f;
    ASSERT_TRUE(SendOnFoot(m_aClients[1], nearer));
    EXPECT_TRUE(m_Server.RunUntil(m_aClients[0], "source 1", "source 1 4 0"));
    SReceivedMessage lost, gained;
    EXPECT_TRUE(m_aClients[0].WaitForMessage(247, lost));
    EXPECT_TRUE(m_aClients[1].WaitForMessage(248, gained));
}

// A vehicle parked above the respawn height (on a roof, say) stands where
// it was spawned: the height rule leaves it there. Moved off that point it
// is respawned as any other. Vehicle 2, sent above the height twice, shows
// that the rule has run long enough meanwhile.
TEST_F(VehicleSyncTest, HeightRuleLeavesAVehicleAtItsSpawnPoint)
{
    StartWithTwoPlayers(FAST_CLOCK);
    // Too high above the players for any of them to simulate it.
    ASSERT_EQ(Run("create 140 1 5 0 210 0"), "create 1 0");
    CreateSimulated("create 140 1 -5 0 10 0", 2);
    for (size_t nRespawns = 1; nRespawns <= 2; ++nRespawns)
    {
        ASSERT_TRUE(
            SendUnoccupiedReport(Source(), 2, static_cast<uint16_t>(nRespawns - 1), ReportAt(-5.0f, 0.0f, 210.0f)));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_Server.CountEvents("respawned 2") < nRespawns && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(m_Server.CountEvents("respawned 2"), nRespawns);
        m_nSource = WaitForNearestSource(m_Server, m_aClients[0], 2);
        ASSERT_TRUE(m_nSource == 0 || m_nSource == 1) << m_nSource;
    }
    EXPECT_FALSE(m_Server.HasEvent("respawned 1"));
    EXPECT_EQ(Run("pos 1"), "pos 5.0 0.0 210.0 1000.0 0");

    // A player who climbs up to it simulates it; his report that moves it
    // off its spawn point makes it an ordinary vehicle above the height.
    SOnFoot climber;
    climber.afPosition[2] = 205.0f;
    ASSERT_TRUE(SendOnFoot(m_aClients[0], climber));
    ASSERT_EQ(WaitForNearestSource(m_Server, m_aClients[0], 1), 0);
    ASSERT_TRUE(SendUnoccupiedReport(m_aClients[0], 1, 0, ReportAt(5.0f, 0.0f, 215.0f)));
    EXPECT_TRUE(m_Server.WaitForEvent("respawned 1"));
    EXPECT_TRUE(m_Server.RunUntil(m_aClients[0], "pos 1", "pos 5.0 0.0 210.0 1000.0 0"));
}
