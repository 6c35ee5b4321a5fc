// The on-foot intake with its anticheat, through real clients: relays to a
// player who sees the sender, and the kicks of the stat and weapon rules.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
// The default class: weapon 17 with 100 rounds in slot 3, at this point.
SOnFoot AtDefaultClass()
{
    // Tests take this record as a base and change only the fields they are about, so a kick or a
    // relay can be traced to that change.
    SOnFoot record;
    record.afPosition[0] = -657.786f;
    record.afPosition[1] = 762.576f;
    record.afPosition[2] = 11.601f;
    record.nHealth = 100;
    return record;
}

// The sequence of the last server set the client saw of this number.
uint32_t LastSequenceOf(CTestClient &client, int nNumber)
{
    // TakeAll empties the client's queue, so messages of other numbers are gone for later waits.
    // The result stays 0 when no message of this number was among them.
    uint32_t nSequence = 0;
    for (const SReceivedMessage &message : client.TakeAll())
    {
        if (message.nNumber == nNumber)
            nSequence = FirstUInt32(message);
    }
    return nSequence;
}
} // namespace

TEST(SyncRelay, ObserverGetsTheLastReportAndOnlyWhileStreamed)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient sender, observer;
    ASSERT_TRUE(JoinAndSpawn(sender, server, "Sender"));
    ASSERT_TRUE(JoinAndSpawn(observer, server, "Observer"));
    SReceivedMessage create;
    // Reports are relayed only to players who have the sender streamed in, so the create must
    // arrive before the first report is sent. Id 0x100 is slot 0 in its first use.
    ASSERT_TRUE(observer.WaitForMessage(156, create));
    EXPECT_EQ(FirstUInt32(create), 0x100u);

    SOnFoot first = AtDefaultClass();
    first.nKeys = 1;
    // The second report differs in keys and position, so a relay shows which of the two it
    // carries.
    SOnFoot second = first;
    second.nKeys = 2;
    second.afPosition[0] += 1.0f;
    ASSERT_TRUE(SendOnFoot(sender, first));
    ASSERT_TRUE(SendOnFoot(sender, second));
    ASSERT_TRUE(RoundTrip(sender));

    // Relays arrive until one carries the second report; none after it
    // repeats a report.
    SOnFoot relayed;
    int nRelays = 0;
    while (relayed.nKeys != 2)
    {
        SReceivedMessage relay;
        ASSERT_TRUE(observer.WaitForMessage(147, relay));
        auto pReader = relay.MakeReader();
        EXPECT_EQ(pReader->ReadUInt8(), 0);
        relayed = GetOnFoot(*pReader);
        ++nRelays;
    }
    // Two reports allow at most two relays. One is enough when the second report replaces the
    // first before the server relays it.
    EXPECT_LE(nRelays, 2);
    EXPECT_EQ(relayed.afPosition[0], second.afPosition[0]);
    EXPECT_EQ(relayed.nWeapon, 0);
    EXPECT_EQ(relayed.nHealth, 100);
    // The sender himself is not his own observer.
    for (const SReceivedMessage &message : sender.TakeAll())
    {
        if (message.nNumber == 147)
        {
            // The leading byte is the slot of the player being relayed. The sender may receive
            // relays about others, but none about slot 0, himself.
            EXPECT_NE(message.MakeReader()->ReadUInt8(), 0);
        }
    }
    // The line names both key values, so the server handled the first report even if it was never
    // relayed.
    EXPECT_TRUE(WaitForPluginLine(server, "keys 0 1 2"));
}

TEST(SyncAnticheat, HealthRiseKickedOnTheNextTickWithItsLine)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server, "Healer"));
    SOnFoot record = AtDefaultClass();
    // The fall from 100 to 80 is accepted and becomes the new stored value. The 90 that follows is
    // therefore a rise, although it is still below the starting 100.
    record.nHealth = 80;
    ASSERT_TRUE(SendOnFoot(client, record));
    record.nHealth = 90;
    ASSERT_TRUE(SendOnFoot(client, record));
    EXPECT_TRUE(server.WaitForLine("Kicking player 'Healer' (0), health increased from 80 to 90."));
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
}

TEST(SyncAnticheat, ArmourRiseKickedButNotWithTheAnticheatOff)
{
    {
        CSyncServer server;
        ASSERT_TRUE(server.Start(""));
        CTestClient client;
        ASSERT_TRUE(JoinAndSpawn(client, server, "Armoured"));
        SOnFoot record = AtDefaultClass();
        // Armour starts at 0, so the first report is already a rise and no earlier one is needed.
        record.nArmour = 50;
        ASSERT_TRUE(SendOnFoot(client, record));
        EXPECT_TRUE(server.WaitForLine("Kicking player 'Armoured' (0), armour increased from 0 to 50."));
        EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
    }
    CSyncServer server;
    ASSERT_TRUE(server.Start("", "", {"-noanticheat"}));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server, "Tolerated"));
    SOnFoot record = AtDefaultClass();
    // Both stats rise in this report, health from 100 to 120 and armour from 0 to 50, and either
    // would bring a kick with the anticheat on.
    record.nHealth = 120;
    record.nArmour = 50;
    ASSERT_TRUE(SendOnFoot(client, record));
    record.nHealth = 70;
    ASSERT_TRUE(SendOnFoot(client, record));
    ASSERT_TRUE(RoundTrip(client));
    // The rise was not stored, the fall was.
    std::vector<std::string> vecHealth = LinesStartingWith(PluginLog(server), "health 0 ");
    // Guards the index of the last but one line below.
    ASSERT_GE(vecHealth.size(), 2u);
    // Had the 120 been stored, a "health 0 120" line would stand between these two.
    EXPECT_EQ(vecHealth[vecHealth.size() - 2], "health 0 100");
    EXPECT_EQ(vecHealth.back(), "health 0 70");
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(server.Process().GetOutput().find("Kicking player"), std::string::npos);
}

// A server set of health is honoured until the client echoes its sequence.
TEST(SyncAnticheat, ServerSetHonouredUntilAcknowledged)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("set_health 50\n"));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server, "Graced"));
    SReceivedMessage set;
    ASSERT_TRUE(client.WaitForMessage(180, set));
    uint32_t nSequence = FirstUInt32(set);
    SOnFoot record = AtDefaultClass();
    record.nHealth = 100;
    // Echoes a sequence older than the server's set, as a client would that has not yet applied
    // it. The reported 100 is then neither stored nor punished, and health stays at the 50 that
    // was set.
    ASSERT_TRUE(SendOnFoot(client, record, nSequence - 1));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(LinesStartingWith(PluginLog(server), "health 0 ").back(), "health 0 50");
    EXPECT_TRUE(client.IsConnected());

    // The same record with the current sequence: the client now claims to know of the 50, so 100
    // counts as a rise and gets him kicked.
    ASSERT_TRUE(SendOnFoot(client, record, nSequence));
    EXPECT_TRUE(server.WaitForLine("Kicking player 'Graced' (0), health increased from 50 to 100."));
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
}

TEST(SyncAnticheat, WeaponRules)
{
    struct SCase
    {
        const char *szName;
        uint8_t nWeapon;
        uint16_t nAmmo;
        const char *szKickLine;
    };
    // Judged against the class weapon, 17 with 100 rounds. A weapon never given (24) and more
    // rounds than given (150) are kicked. Weapon 34, bare hands, a weapon with no rounds and a
    // fall to 60 rounds pass. A null line means no kick is expected.
    const SCase aCases[] = {
        {"Acquirer", 24, 50, "acquired weapon 24."},
        {"Hoarder", 17, 150, "weapon 17 ammo increased from 100 to 150."},
        {"Camera", 34, 500, nullptr},
        {"Fists", 0, 0, nullptr},
        {"EmptyGun", 24, 0, nullptr},
        {"Spender", 17, 60, nullptr},
    };
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    // Stays 0 throughout: each client is gone before the next one joins, so slot 0 is free again
    // every time.
    int nSlot = 0;
    for (const SCase &c : aCases)
    {
        CTestClient client;
        ASSERT_TRUE(JoinAndSpawn(client, server, c.szName)) << c.szName;
        // The spawn's give carries a sequence; once echoed, reports are judged.
        uint32_t nSequence = LastSequenceOf(client, 192);
        SOnFoot record = AtDefaultClass();
        record.nWeapon = c.nWeapon;
        record.nAmmo = c.nAmmo;
        ASSERT_TRUE(SendOnFoot(client, record, nSequence));
        // All cases share one server and its output, so the name in the line keeps an earlier
        // case's kick from matching.
        std::string strLine = "Kicking player '" + std::string(c.szName) + "' (" + std::to_string(nSlot) + "), ";
        if (c.szKickLine != nullptr)
        {
            EXPECT_TRUE(server.WaitForLine(strLine + c.szKickLine)) << c.szName;
            EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified) << c.szName;
        }
        else
        {
            // The answer shows that the server has got past the report, so a missing kick line is
            // not just a late one.
            ASSERT_TRUE(RoundTrip(client)) << c.szName;
            EXPECT_EQ(server.Process().GetOutput().find(strLine), std::string::npos) << c.szName;
            client.Disconnect();
            // The next client must not join until the server has released the slot, or it would
            // land in another one.
            EXPECT_TRUE(server.WaitForLine("Player '" + std::string(c.szName) + "' ID " + std::to_string(nSlot) +
                                           " disconnected."));
        }
    }
}

TEST(SyncRelay, AimReportRelayedWithBothRecords)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient sender, observer;
    ASSERT_TRUE(JoinAndSpawn(sender, server, "Aimer"));
    ASSERT_TRUE(JoinAndSpawn(observer, server, "Observer"));
    SReceivedMessage create;
    ASSERT_TRUE(observer.WaitForMessage(156, create));

    SOnFoot record = AtDefaultClass();
    record.nKeys = 4;
    CWireWriter aim(148);
    aim.WriteUInt32(0);
    CWireBlock onFoot;
    PutOnFoot(onFoot, record);
    aim.WriteBlock(onFoot);
    CWireBlock vectors;
    // Six different values, 1 to 6, so a swapped or dropped float is noticed. They take 6 * 4 = 24
    // bytes, the size read back from the relay.
    for (int n = 1; n <= 6; ++n)
        vectors.PutFloat(static_cast<float>(n));
    aim.WriteBlock(vectors);
    ASSERT_TRUE(sender.Send(aim));

    SReceivedMessage relay;
    ASSERT_TRUE(observer.WaitForMessage(148, relay));
    auto pReader = relay.MakeReader();
    // The relay puts the sender's slot in one byte ahead of the two blocks, where the report had a
    // 32-bit value.
    EXPECT_EQ(pReader->ReadUInt8(), 0);
    EXPECT_EQ(GetOnFoot(*pReader).nKeys, 4);
    CWireBlock relayedAim;
    pReader->ReadBlock(relayedAim, 24);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(relayedAim.GetFloat(), static_cast<float>(n));
    // The state passes through on foot to aiming.
    EXPECT_TRUE(WaitForPluginLine(server, "state 0 1 1"));
    EXPECT_TRUE(WaitForPluginLine(server, "state 0 1 2"));
    EXPECT_TRUE(WaitForPluginLine(server, "update 0 1"));
}

// A driver or passenger report for a vehicle that does not exist still takes
// the player's health from the report, then puts him on foot where he is and
// tells his client with a teleport.
TEST(SyncIntake, VehicleReportsWithoutTheVehiclePutThePlayerOnFoot)
{
    struct SCase
    {
        const char *szName;
        int nNumber;
    };
    const SCase aCases[] = {{"Driver", 149}, {"Rider", 150}};
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    // Declared outside the loop so that the first client stays connected. The second then gets
    // slot 1, and the loop index matches the slot in the plugin's lines.
    CTestClient aClients[2];
    for (int nSlot = 0; nSlot < 2; ++nSlot)
    {
        const SCase &c = aCases[nSlot];
        CTestClient &client = aClients[nSlot];
        ASSERT_TRUE(JoinAndSpawn(client, server, c.szName)) << c.szName;
        // Spawning sends a teleport as well. Dropping what has arrived so far keeps the wait for
        // 185 below from being met by that one.
        client.TakeAll();
        CWireWriter writer(c.nNumber);
        writer.WriteUInt32(0);
        CWireBlock record;
        if (c.nNumber == 149)
        {
            // The driver's own block: three 16-bit and three 8-bit fields, 9 bytes, written in the
            // order the server reads them.
            record.PutUInt16(0); // keys
            record.PutUInt16(5); // vehicle id
            record.PutUInt16(0); // ammunition
            record.PutUInt8(60); // health
            record.PutUInt8(0);  // armour
            record.PutUInt8(0);  // weapon
            writer.WriteBlock(record);
            CWireBlock vehicle;
            vehicle.PutFloat(-657.786f);
            vehicle.PutFloat(762.576f);
            vehicle.PutFloat(11.601f);
            // The three floats fill bytes 0 to 11; zeros pad the block to 59 bytes.
            for (int n = 12; n < 59; ++n)
                vehicle.PutUInt8(0);
            writer.WriteBlock(vehicle);
        }
        else
        {
            // The passenger's block is shorter, 5 bytes, starts with the vehicle id and has no
            // second block after it.
            record.PutUInt16(5); // vehicle id
            record.PutUInt8(60); // health
            record.PutUInt8(0);  // armour
            record.PutUInt8(1);  // seat
            writer.WriteBlock(record);
        }
        ASSERT_TRUE(client.Send(writer)) << c.szName;
        SReceivedMessage teleport;
        EXPECT_TRUE(client.WaitForMessage(185, teleport)) << c.szName;
        // 60 is a fall from the 100 of the spawn, so the health rule does not step in and the
        // value is stored.
        EXPECT_TRUE(WaitForPluginLine(server, "health " + std::to_string(nSlot) + " 60")) << c.szName;
    }
}
