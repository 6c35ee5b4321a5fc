// Vehicle entry and exit through real clients and a real plugin: a request
// granted and completed by the first driver or passenger report, refusals
// with their codes, the entry deadline, a plugin's placement, and leaving
// the vehicle by an on-foot report, a plugin or the server.
#include "test_vehicle_sync_support.h"

using namespace vehicle_sync_test;

namespace
{
constexpr uint32_t FIRST_PLAYER_ID = 0x100;

class VehicleEntryTest : public ::testing::Test
{
protected:
    void StartWithTwoPlayers(int nTimeScale = 1)
    {
        ASSERT_TRUE(m_Server.Start(nTimeScale));
        ASSERT_TRUE(ConnectAndJoin(m_Driver, m_Server.GetPort(), "Driver") && SpawnWithClass(m_Driver, 0));
        ASSERT_TRUE(ConnectAndJoin(m_Other, m_Server.GetPort(), "Other") && SpawnWithClass(m_Other, 0));
        // Each sees the other before anything is asked of the vehicles.
        SReceivedMessage create;
        ASSERT_TRUE(m_Other.WaitForMessage(156, create));
        ASSERT_TRUE(m_Driver.WaitForMessage(156, create));
        ASSERT_EQ(Run("create 140 1 5 0 10 0"), "create 1 0");
    }
    std::string Run(const std::string &strCommand) { return m_Server.Run(m_Driver, strCommand); }

    // The entry granted to the client: the 162 about its own player (it
    // may have seen others' entries before).
    SEntryMessage WaitForGrant(CTestClient &client)
    {
        const uint32_t nOwnId = &client == &m_Driver ? FIRST_PLAYER_ID : FIRST_PLAYER_ID + 1;
        SReceivedMessage message;
        while (client.WaitForMessage(162, message))
        {
            SEntryMessage entry = DecodeEntryMessage(message);
            if (entry.nPlayerId == nOwnId)
                return entry;
        }
        ADD_FAILURE() << "no entry of player " << nOwnId;
        return SEntryMessage();
    }

    CSyncedVehicleServer m_Server;
    CTestClient m_Driver, m_Other;
};
} // namespace

// The request reserves the seat and is announced to the players who see
// the driver (without the radio) and to him (with it); his first driver
// report seats him, makes him the sync source and moves the vehicle, whose
// state then travels with his relay; an on-foot report takes him out.
TEST_F(VehicleEntryTest, DriverEntersDrivesAndLeavesOnFoot)
{
    StartWithTwoPlayers();
    ASSERT_TRUE(SendEntryRequest(m_Driver, 1, 15, 1, 18));
    SEntryMessage own = WaitForGrant(m_Driver);
    EXPECT_EQ(own.nPlayerId, FIRST_PLAYER_ID);
    EXPECT_EQ(own.nVehicle, 1);
    EXPECT_EQ(own.nCodeA, 15);
    EXPECT_EQ(own.nCodeB, 1);
    EXPECT_EQ(own.nKind, 18);
    EXPECT_EQ(own.nSize, 11u);
    SReceivedMessage observed;
    ASSERT_TRUE(m_Other.WaitForMessage(162, observed));
    SEntryMessage seen = DecodeEntryMessage(observed);
    EXPECT_EQ(seen.nPlayerId, FIRST_PLAYER_ID);
    EXPECT_EQ(seen.nCodeA, 15);
    EXPECT_EQ(seen.nSize, 9u);
    EXPECT_TRUE(m_Server.WaitForEvent("request 0 1 0"));
    EXPECT_EQ(Run("where 0"), "where 1 0 1 0");
    EXPECT_EQ(Run("occupant 1 0"), "occupant 0 0");

    SVehicleReport report = ReportAt(20.0f, 5.0f, 10.0f);
    report.nValueA = 7;
    ASSERT_TRUE(SendDriverReport(m_Driver, 1, report, 4));
    EXPECT_TRUE(m_Server.WaitForEvent("enter 0 1 0"));
    SReceivedMessage gained;
    ASSERT_TRUE(m_Driver.WaitForMessage(248, gained));
    EXPECT_EQ(VehicleIdOf(gained), 1);
    EXPECT_EQ(Run("source 1"), "source 0 1 0");
    EXPECT_TRUE(m_Server.WaitForEvent("vupdate 1 0"));
    EXPECT_EQ(Run("pos 1"), "pos 20.0 5.0 10.0 1000.0 0");

    SReceivedMessage relay;
    ASSERT_TRUE(m_Other.WaitForMessage(149, relay));
    auto pReader = relay.MakeReader();
    EXPECT_EQ(pReader->ReadUInt8(), 0);
    pReader->SkipBytes(9);
    SVehicleReport relayed = GetVehicleReport(*pReader);
    EXPECT_EQ(relayed.afPosition[0], 20.0f);
    EXPECT_EQ(relayed.nValueA, 7);
    EXPECT_EQ(relayed.nFlag, 0);

    // On foot once the client says the entry is over.
    ASSERT_TRUE(SendEntryGrantDone(m_Driver));
    SOnFoot onFoot;
    onFoot.afPosition[0] = 22.0f;
    onFoot.afPosition[2] = 10.0f;
    ASSERT_TRUE(SendOnFoot(m_Driver, onFoot));
    EXPECT_TRUE(m_Server.WaitForEvent("exit 0 1"));
    EXPECT_EQ(Run("where 0"), "where 0 -1 0 0");
    EXPECT_EQ(Run("occupant 1 0"), "occupant 255 0");
    SReceivedMessage lost;
    EXPECT_TRUE(m_Driver.WaitForMessage(247, lost));
    // A driven vehicle's state travels with the driver's relay only.
    m_Other.Pump();
    EXPECT_FALSE(m_Other.HasMessage(151));
}

// Each refusal reaches the requester as 163 with the request's values and
// its code, and leaves the vehicle to the next request.
TEST_F(VehicleEntryTest, RefusalsCarryTheirCodes)
{
    StartWithTwoPlayers();
    ASSERT_EQ(Run("create 140 1 -5 0 10 0"), "create 2 0");
    ASSERT_EQ(Run("lock 2 1"), "lock 0");
    ASSERT_EQ(Run("create 178 1 0 5 10 0"), "create 3 0");
    ASSERT_EQ(Run("lock 3 1"), "lock 0");
    CTestClient unspawned;
    ASSERT_TRUE(ConnectAndJoin(unspawned, m_Server.GetPort(), "Unspawned"));

    struct SCase
    {
        const char *szName;
        CTestClient *pClient;
        const char *szBefore;
        uint16_t nVehicle;
        uint8_t nCodeA, nCodeB, nKind;
        uint8_t nResult;
    } aCases[] = {
        {"not spawned", &unspawned, nullptr, 1, 15, 1, 18, 1},
        {"no such vehicle", &m_Driver, nullptr, 99, 15, 1, 18, 2},
        {"direct passenger codes from a client", &m_Driver, nullptr, 1, 1, 255, 17, 5},
        {"codes that do not pair", &m_Driver, nullptr, 1, 11, 5, 18, 6},
        {"no entry kind", &m_Driver, nullptr, 1, 15, 1, 0, 3},
        {"locked", &m_Driver, nullptr, 2, 15, 1, 18, 50},
        {"refused by the plugin", &m_Driver, "refuse 1", 1, 15, 1, 18, 70},
        {"wrecked", &m_Driver, "explode 1", 1, 15, 1, 18, 2},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szName);
        if (c.szBefore != nullptr)
            m_Server.Run(m_Driver, c.szBefore);
        ASSERT_TRUE(SendEntryRequest(*c.pClient, c.nVehicle, c.nCodeA, c.nCodeB, c.nKind));
        SReceivedMessage message;
        ASSERT_TRUE(c.pClient->WaitForMessage(163, message));
        SEntryMessage refusal = DecodeEntryMessage(message);
        EXPECT_EQ(refusal.nVehicle, c.nVehicle);
        EXPECT_EQ(refusal.nCodeA, c.nCodeA);
        EXPECT_EQ(refusal.nCodeB, c.nCodeB);
        EXPECT_EQ(refusal.nKind, c.nKind);
        EXPECT_EQ(refusal.nLast, c.nResult);
    }
    // The plugin's veto undid the reservation without an exit event.
    EXPECT_TRUE(m_Server.HasEvent("request 0 1 0"));
    EXPECT_FALSE(m_Server.HasEvent("exit 0 1"));
    EXPECT_EQ(Run("where 0"), "where 0 -1 0 0");
    // The lock holds back the first model class only.
    m_Server.Run(m_Driver, "refuse 0");
    ASSERT_TRUE(SendEntryRequest(m_Driver, 3, 0, 255, 18));
    EXPECT_EQ(WaitForGrant(m_Driver).nVehicle, 3);
}

// An entry whose completing report never comes is undone by the tick at
// its deadline: no exit event (he never sat), no report of a broken record,
// and the seat is free for the next player.
TEST_F(VehicleEntryTest, EntryWithoutCompletionEndsAtItsDeadline)
{
    StartWithTwoPlayers(5);
    ASSERT_TRUE(SendEntryRequest(m_Driver, 1, 15, 1, 18));
    WaitForGrant(m_Driver);
    EXPECT_TRUE(m_Server.RunUntil(m_Driver, "where 0", "where 0 -1 0 0"));
    EXPECT_FALSE(m_Server.HasEvent("exit 0 1"));
    ASSERT_TRUE(SendEntryRequest(m_Other, 1, 15, 1, 18));
    EXPECT_EQ(WaitForGrant(m_Other).nPlayerId, FIRST_PLAYER_ID + 1);
    m_Driver.Pump();
    EXPECT_FALSE(AnyMessageHolds(m_Driver.TakeAll(), "Broken"));
}

// A plugin's placement: checked seats, the direct passenger codes that
// clients may not use, a driver kept or evicted, and a removal.
TEST_F(VehicleEntryTest, PluginPutsPlayersInSeatsAndTakesThemOut)
{
    StartWithTwoPlayers();
    EXPECT_EQ(Run("put 0 1 9 0 0"), "put 4");
    EXPECT_EQ(Run("put 0 1 4 0 0"), "put 8");
    EXPECT_EQ(Run("put 7 1 0 0 0"), "put 1");
    EXPECT_EQ(Run("put 0 77 0 0 0"), "put 1");

    EXPECT_EQ(Run("put 0 1 1 0 1"), "put 0");
    SEntryMessage own = WaitForGrant(m_Driver);
    EXPECT_EQ(own.nCodeA, 1);
    EXPECT_EQ(own.nCodeB, 255);
    EXPECT_EQ(own.nKind, 17);
    EXPECT_EQ(Run("where 0"), "where 1 1 1 0");
    ASSERT_TRUE(SendPassengerReport(m_Driver, 1, 1));
    EXPECT_TRUE(m_Server.WaitForEvent("enter 0 1 1"));
    // A passenger simulates a vehicle nobody drives, and is relayed with his
    // seat code.
    EXPECT_EQ(Run("source 1"), "source 0 3 0");
    SReceivedMessage relay;
    ASSERT_TRUE(m_Other.WaitForMessage(150, relay));
    auto pReader = relay.MakeReader();
    EXPECT_EQ(pReader->ReadUInt8(), 0);
    CWireBlock passenger;
    pReader->ReadBlock(passenger, 5);
    EXPECT_EQ(passenger.GetUInt16(), 1);
    passenger.GetUInt16();
    EXPECT_EQ(passenger.GetUInt8(), 1);

    EXPECT_EQ(m_Server.Run(m_Other, "put 1 1 0 0 0"), "put 0");
    EXPECT_EQ(WaitForGrant(m_Other).nCodeA, 15);
    ASSERT_TRUE(SendDriverReport(m_Other, 1, ReportAt(5.0f, 0.0f, 10.0f)));
    EXPECT_TRUE(m_Server.WaitForEvent("enter 1 1 0"));
    EXPECT_EQ(Run("source 1"), "source 1 1 0");
    EXPECT_EQ(Run("occupant 1 1"), "occupant 0 0");

    // The driver's seat is taken: refused unless he is evicted.
    EXPECT_EQ(Run("put 0 1 0 0 0"), "put 8");
    EXPECT_EQ(Run("occupant 1 0"), "occupant 1 0");
    EXPECT_EQ(Run("put 0 1 0 1 0"), "put 0");
    EXPECT_TRUE(m_Server.HasEvent("exit 1 1"));
    EXPECT_TRUE(m_Server.HasEvent("exit 0 1"));
    EXPECT_EQ(Run("where 0"), "where 1 0 1 0");

    // Taken out while entering: a position message, and no exit event.
    m_Driver.TakeAll();
    EXPECT_EQ(Run("remove 0"), "remove 0");
    SReceivedMessage position;
    EXPECT_TRUE(m_Driver.WaitForMessage(185, position));
    EXPECT_EQ(Run("where 0"), "where 0 -1 0 0");
    EXPECT_EQ(m_Server.CountEvents("exit 0 1"), 1u);
    EXPECT_EQ(Run("remove 0"), "remove 0");
}

// A seated driver who leaves the server is taken out with the exit event,
// and the vehicle goes to the nearest player left.
TEST_F(VehicleEntryTest, DriverLeavingTheServerLeavesTheVehicle)
{
    StartWithTwoPlayers();
    ASSERT_EQ(Run("put 0 1 0 0 1"), "put 0");
    WaitForGrant(m_Driver);
    ASSERT_TRUE(SendDriverReport(m_Driver, 1, ReportAt(5.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(m_Server.WaitForEvent("enter 0 1 0"));
    m_Driver.Disconnect();
    EXPECT_TRUE(m_Server.WaitForEvent("exit 0 1"));
    EXPECT_EQ(WaitForNearestSource(m_Server, m_Other, 1), 1);
    SReceivedMessage gained;
    EXPECT_TRUE(m_Other.WaitForMessage(248, gained));
}

// The enter event may delete the vehicle: the driver's report that
// completed the entry is not applied to it, and the server stays sound.
TEST_F(VehicleEntryTest, VehicleDeletedInsideTheEnterEvent)
{
    StartWithTwoPlayers();
    m_Server.Run(m_Driver, "delete_on_enter 1");
    ASSERT_TRUE(SendEntryRequest(m_Driver, 1, 15, 1, 18));
    WaitForGrant(m_Driver);
    ASSERT_TRUE(SendDriverReport(m_Driver, 1, ReportAt(20.0f, 0.0f, 10.0f)));
    EXPECT_TRUE(m_Server.WaitForEvent("deleted_in_enter 0"));
    EXPECT_TRUE(m_Server.WaitForEvent("exit 0 1"));
    SReceivedMessage destroy;
    EXPECT_TRUE(m_Other.WaitForMessage(234, destroy));
    EXPECT_EQ(Run("where 0"), "where 0 -1 0 0");
    EXPECT_EQ(Run("source 1"), "source 0 0 1");
}

// The enter event may take the player out again: once he is on foot the
// vehicle does not keep him as its driver source, and the report that
// completed his entry (sent after his client finished the entry) does not
// make him a driver or passenger again.
TEST_F(VehicleEntryTest, PlayerTakenOutInsideTheEnterEventStaysOnFoot)
{
    struct SCase
    {
        const char *szSeat;
        uint8_t nCodeA, nCodeB, nKind;
        // 0 a driver report, else the passenger seat code.
        uint8_t nSeatCode;
    };
    static const SCase s_aCases[] = {{"driver", 15, 1, 18, 0}, {"passenger", 11, 4, 17, 1}};
    StartWithTwoPlayers();
    m_Server.Run(m_Driver, "remove_on_enter 1");
    for (const SCase &c : s_aCases)
    {
        SCOPED_TRACE(c.szSeat);
        const size_t nExits = m_Server.CountEvents("exit 0 1");
        ASSERT_TRUE(SendEntryRequest(m_Driver, 1, c.nCodeA, c.nCodeB, c.nKind));
        WaitForGrant(m_Driver);
        ASSERT_TRUE(SendEntryGrantDone(m_Driver));
        if (c.nSeatCode == 0)
            ASSERT_TRUE(SendDriverReport(m_Driver, 1, ReportAt(20.0f, 0.0f, 10.0f)));
        else
            ASSERT_TRUE(SendPassengerReport(m_Driver, 1, c.nSeatCode));
        EXPECT_TRUE(m_Server.RunUntil(m_Driver, "where 0", "where 0 -1 0 0"));
        EXPECT_EQ(m_Server.CountEvents("exit 0 1"), nExits + 1);
        EXPECT_EQ(Run("occupant 1 " + std::to_string(c.nSeatCode)), "occupant 255 0");
        EXPECT_EQ(Run("state 0"), "state 1 0");
        int nSource = -1, nType = -1, nCode = -1;
        ASSERT_EQ(sscanf(Run("source 1").c_str(), "source %d %d %d", &nSource, &nType, &nCode), 3);
        EXPECT_FALSE(nType == 1 || nType == 3) << "nobody sits in the vehicle";
    }
}

// A plugin that deletes the vehicle and kicks the player inside each entry,
// exit and vehicle event, and keeps calling on both, leaves the server
// serving (and the sanitizer build clean).
TEST(VehicleEventsHostile, DeletingAndKickingInsideEveryEvent)
{
    CSyncedVehicleServer server;
    ASSERT_TRUE(server.Start());
    CTestClient aClients[4];
    const char *aszNames[] = {"Keeper", "Exiting", "Entering", "Asking"};
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(ConnectAndJoin(aClients[n], server.GetPort(), aszNames[n]) && SpawnWithClass(aClients[n], 0));
    CTestClient &keeper = aClients[0];
    for (int n = 1; n <= 6; ++n)
        ASSERT_EQ(server.Run(keeper, "create 140 1 " + std::to_string(n) + " 0 10 0"),
                  "create " + std::to_string(n) + " 0");
    const std::string strGone = "source 0 0 1";

    // A report applied: deleted in its update event.
    int nSource = WaitForNearestSource(server, keeper, 1);
    ASSERT_GE(nSource, 0);
    server.Run(keeper, "hostile 8");
    ASSERT_TRUE(SendUnoccupiedReport(aClients[nSource], 1, 0, ReportAt(1.0f, 1.0f, 10.0f)));
    EXPECT_TRUE(server.RunUntil(keeper, "source 1", strGone));
    // Exploded and respawned by the plugin: deleted in those events.
    server.Run(keeper, "hostile 48");
    server.Run(keeper, "explode 2");
    server.Run(keeper, "respawn 3");
    EXPECT_TRUE(server.RunUntil(keeper, "source 2", strGone));
    EXPECT_TRUE(server.RunUntil(keeper, "source 3", strGone));

    // A seated driver's exit: he is kicked, the vehicle deleted.
    server.Run(keeper, "hostile 0");
    ASSERT_EQ(server.Run(keeper, "put 1 4 0 0 1"), "put 0");
    ASSERT_TRUE(SendDriverReport(aClients[1], 4, ReportAt(4.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(server.WaitForEvent("enter 1 4 0"));
    server.Run(keeper, "hostile 4");
    ASSERT_TRUE(SendEntryGrantDone(aClients[1]));
    ASSERT_TRUE(SendOnFoot(aClients[1], SOnFoot()));
    EXPECT_TRUE(server.RunUntil(keeper, "source 4", strGone));
    EXPECT_NE(aClients[1].WaitForDisconnect(), ETestDisconnect::None);

    // The completed entry's enter event, then the request's decision.
    server.Run(keeper, "hostile 2");
    ASSERT_TRUE(SendEntryRequest(aClients[2], 5, 15, 1, 18));
    ASSERT_TRUE(server.WaitForEvent("request 2 5 0"));
    ASSERT_TRUE(SendDriverReport(aClients[2], 5, ReportAt(5.0f, 0.0f, 10.0f)));
    EXPECT_TRUE(server.RunUntil(keeper, "source 5", strGone));
    EXPECT_NE(aClients[2].WaitForDisconnect(), ETestDisconnect::None);
    server.Run(keeper, "hostile 1");
    ASSERT_TRUE(SendEntryRequest(aClients[3], 6, 15, 1, 18));
    EXPECT_TRUE(server.RunUntil(keeper, "source 6", strGone));
    EXPECT_NE(aClients[3].WaitForDisconnect(), ETestDisconnect::None);

    // Still serving, and nobody is left in a seat.
    EXPECT_EQ(server.Run(keeper, "where 0"), "where 0 -1 0 0");
    EXPECT_EQ(server.Run(keeper, "create 140 1 0 0 10 0"), "create 1 0");
}
