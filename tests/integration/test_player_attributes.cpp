// Player attributes and weapons as plugins set them and clients see them:
// the plugin functions' argument checks, error codes and getters, the
// message each change sends and to whom, and the sequence numbers of server
// sets that the anticheat waits for.
#include "test_vehicle_sync_support.h"

#include <map>

using namespace sync_test;
using vehicle_sync_test::ReportAt;
using vehicle_sync_test::SendDriverReport;

namespace
{
// A server with the spawn-rules plugin for classes and the call plugin that
// runs the functions a test asks for.
class CAttrServer
{
public:
    bool Start(const std::string &strRules) { return m_Server.Start(strRules, "", {}, {"attr_calls"}); }
    CSyncServer &Sync() { return m_Server; }
    uint16_t GetPort() const { return m_Server.GetPort(); }

    // Runs the calls inside one server frame and answers what the plugin
    // logged for them: "<call> => <result> <code>[ <outputs>]" and the
    // events the calls raised, in order.
    std::vector<std::string> Run(const std::vector<std::string> &vecCalls)
    {
        const std::string strTag = std::to_string(++m_nBatch);
        std::vector<std::string> vecBatch = vecCalls;
        vecBatch.push_back("batch " + strTag);
        CServerProcess &process = m_Server.Process();
        const std::string strDone = "batch " + strTag + " done\n";
        auto fnDone = [&](int) { return process.ReadFile("calls.log").find(strDone) != std::string::npos; };
        if (m_Server.RunCommands(vecBatch, fnDone) == 0)
            return {"no answer to batch " + strTag};
        std::string strLog = process.ReadFile("calls.log");
        size_t nEnd = strLog.find(strDone);
        std::string strBatch = strLog.substr(m_nLogOffset, nEnd - m_nLogOffset);
        m_nLogOffset = nEnd + strDone.size();
        std::vector<std::string> vecLines;
        for (size_t nStart = 0; nStart < strBatch.size();)
        {
            size_t nLineEnd = strBatch.find('\n', nStart);
            vecLines.push_back(strBatch.substr(nStart, nLineEnd - nStart));
            nStart = nLineEnd + 1;
        }
        return vecLines;
    }

    // The answer of one call: "<result> <code>[ <outputs>]".
    std::string Call(const std::string &strCall)
    {
        std::vector<std::string> vecLines = Run({strCall});
        std::string strPrefix = strCall + " => ";
        for (const std::string &strLine : vecLines)
        {
            if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
                return strLine.substr(strPrefix.size());
        }
        return "no answer";
    }

private:
    CSyncServer m_Server;
    int m_nBatch = 0;
    size_t m_nLogOffset = 0;
};

// One class at the origin, one far away from it.
const char *const NEAR_AND_FAR = "class 0 0 0 0 10 0 0\nclass 0 0 1500 1500 10 0 0\n";

std::string Hex(const std::vector<uint8_t> &bytes)
{
    std::string strHex;
    char szByte[4];
    for (uint8_t n : bytes)
    {
        snprintf(szByte, sizeof(szByte), "%02X ", n);
        strHex += szByte;
    }
    return strHex;
}

// Expected payload bytes; -1 stands for a byte of a sequence number.
bool Matches(const std::vector<uint8_t> &payload, const std::vector<int> &expected)
{
    if (payload.size() != expected.size())
        return false;
    for (size_t n = 0; n < payload.size(); ++n)
    {
        if (expected[n] >= 0 && payload[n] != expected[n])
            return false;
    }
    return true;
}

const std::vector<int> SEQ = {-1, -1, -1, -1};

std::vector<int> Join(std::vector<int> first, const std::vector<int> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
} // namespace

// Every slot's argument checks in the order the table gives them, its last
// error code, and what the getters read back after the setters.
TEST(PlayerAttributeSlots, ArgumentChecksCodesAndGettersAfterSetters)
{
    CAttrServer server;
    ASSERT_TRUE(server.Start(NEAR_AND_FAR));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Alpha"));

    struct SCase
    {
        const char *szCall;
        const char *szAnswer;
    };
    const SCase aCases[] = {
        // Administration and identity; slot 5 is empty.
        {"IsPlayerAdmin 5", "0 1"},
        {"SetPlayerAdmin 0 0x100", "0 0"},
        {"IsPlayerAdmin 0", "0 0"},
        {"SetPlayerAdmin 0 1", "0 0"},
        {"IsPlayerAdmin 0", "1 0"},
        {"GetPlayerIp 0 7", "2 2 127.0."},
        {"GetPlayerIp 0 16", "0 0 127.0.0.1"},
        {"GetPlayerIp 5 16", "1 1 "},
        {"GetPlayerName 5 16", "1 1 untouched"},
        {"FindPlayerByName \"alpha\"", "-1 0"},
        {"FindPlayerByName \"Alpha\"", "0 0"},
        {"IsPlayerConnected 100", "0 0"},
        {"IsPlayerStreamedForPlayer 0 5", "0 1"},
        {"IsPlayerStreamedForPlayer 5 0", "0 1"},
        {"IsPlayerStreamedForPlayer 0 0", "0 0"},
        {"GetPlayerId 0", "256 0"},
        // Names: null, look-up, length, the pool's rules.
        {"SetPlayerName 0 null", "5 5"},
        {"SetPlayerName 5 \"Zed\"", "1 1"},
        {"SetPlayerName 0 \"abcdefghijklmnopqrstuvwx\"", "3 3"},
        {"SetPlayerName 0 \"ALPHA\"", "7 7"},
        {"SetPlayerName 0 \"A\"", "7 7"},
        {"GetPlayerName 0 32", "0 0 Alpha"},
        {"SetPlayerName 0 \"abcdefghijklmnopqrstuvw\"", "0 0"},
        {"SetPlayerName 0 \"Bob Smith\"", "0 0"},
        {"GetPlayerName 0 32", "0 0 Bob_Smith"},
        {"FindPlayerByName \"Bob_Smith\"", "0 0"},
        // Options: the bit of each option, option 8 inverted, 10 refused.
        {"GetPlayerOption 0 0", "1 0"},
        {"SetPlayerOption 0 0 0", "0 0"},
        {"GetPlayerOption 0 0", "0 0"},
        {"GetPlayerOption 0 8", "1 0"},
        {"SetPlayerOption 0 8 0", "0 0"},
        {"GetPlayerOption 0 8", "0 0"},
        {"SetPlayerOption 0 8 1", "0 0"},
        {"GetPlayerOption 0 8", "1 0"},
        {"GetPlayerOption 0 9", "0 0"},
        {"SetPlayerOption 0 9 1", "0 0"},
        {"GetPlayerOption 0 9", "1 0"},
        {"GetPlayerOption 0 7", "1 0"},
        {"SetPlayerOption 0 10 1", "4 4"},
        {"GetPlayerOption 0 10", "0 4"},
        {"SetPlayerOption 5 10 1", "1 1"},
        {"GetPlayerOption 5 0", "0 1"},
        // Worlds: 1..65535 only (world 0 is seen by every world, and the
        // world is 16 bits); a refusal leaves the world as it was.
        {"SetPlayerWorld 0 4464", "0 0"},
        {"SetPlayerWorld 0 -5", "4 4"},
        {"SetPlayerWorld 0 0", "4 4"},
        {"SetPlayerWorld 0 65536", "4 4"},
        {"SetPlayerWorld 0 70000", "4 4"},
        {"GetPlayerWorld 0", "4464 0"},
        {"SetPlayerWorld 0 65535", "0 0"},
        {"GetPlayerWorld 0", "65535 0"},
        {"SetPlayerWorld 0 4464", "0 0"},
        {"GetPlayerWorld 0", "4464 0"},
        {"SetPlayerSecondWorld 0 65537", "0 0"},
        {"GetPlayerSecondWorld 0", "1 0"},
        {"SetPlayerSecondWorld 0 0", "0 0"},
        {"GetPlayerSecondWorld 0", "0 0"},
        {"SetPlayerSecondWorld 5 3", "1 1"},
        {"GetPlayerPrivateWorld 0", "10000 0"},
        {"CanPlayerSeeWorld 0 10000", "1 0"},
        {"CanPlayerSeeWorld 0 4464", "1 0"},
        {"CanPlayerSeeWorld 0 0", "1 0"},
        {"CanPlayerSeeWorld 0 77", "0 0"},
        // Colour, the plain values, score.
        {"GetPlayerColour 0", "4294967295 0"},
        {"SetPlayerColour 0 0xAB123456", "0 0"},
        {"GetPlayerColour 0", "1193046 0"},
        {"GetPlayerColour 5", "0 1"},
        {"SetPlayerValue184 0 3", "0 0"},
        {"AddPlayerValue184 0 -5", "0 0"},
        {"GetPlayerValue184 0", "-2 0"},
        {"SetPlayerValue184 0 2147483647", "0 0"},
        {"AddPlayerValue184 0 1", "0 0"},
        {"GetPlayerValue184 0", "-2147483648 0"},
        {"AddPlayerValue184 5 1", "1 1"},
        {"SetPlayerScore 0 42", "0 0"},
        {"GetPlayerScore 0", "42 0"},
        {"SetPlayerValue189 0 300", "0 0"},
        {"GetPlayerValue189 0", "44 0"},
        {"IsPlayerClientFlagSet 0", "0 0"},
        {"SetPlayerClassByte0 5 255", "4 4"},
        {"SetPlayerClassByte0 5 254", "1 1"},
        {"IsPlayerClientFlagSet 5", "0 1"},
        // Body: health and armour by their float's low byte.
        {"SetPlayerHealth 0 150.5", "0 0"},
        {"GetPlayerHealth 0", "150 0"},
        {"SetPlayerHealth 0 300", "0 0"},
        {"GetPlayerHealth 0", "44 0"},
        {"SetPlayerArmour 0 -1", "0 0"},
        {"GetPlayerArmour 0", "255 0"},
        {"SetPlayerOptionByte 0 0x1FF", "0 0"},
        {"GetPlayerOptionByte 0", "255 0"},
        {"SetPlayerVelocity 0 1 2 3", "0 0"},
        {"AddPlayerSpeed 0 0.5 0.5 -3", "0 0"},
        {"GetPlayerVelocity 0", "0 0 1.5 2.5 0"},
        {"SetPlayerVelocity 5 1 2 3", "1 1"},
        {"SetPlayerHeading 0 1.25", "0 0"},
        {"GetPlayerHeading 0", "1.25 0"},
        {"SetPlayerAlpha 0 300 70000", "0 0"},
        {"GetPlayerAlpha 0", "255 0"},
        {"SetPlayerAlpha 0 -4 -1", "0 0"},
        {"GetPlayerAlpha 0", "0 0"},
        {"SetPlayerAlpha 5 1 1", "1 1"},
        {"GetPlayerAimVector1 0", "0 0 0 0 0"},
        {"GetPlayerAimVector1 5", "1 1 0 0 0"},
        {"IsPlayerSyncFlag0Set 0", "0 0"},
        {"IsPlayerSyncFlag1Set 5", "0 1"},
        {"GetPlayerSyncByte 0", "0 0"},
        {"GetPlayerKeys 5", "0 1"},
        // A teleport clamps to the world box and leaves him on foot, still,
        // with slot 0 in hand.
        {"SetPlayerWeapon 0 24 30", "0 0"},
        {"SetPlayerWeaponSlot 0 5", "0 0"},
        {"SetPlayerPosition 0 5000 10 -500", "0 0"},
        {"GetPlayerPosition 0", "0 0 1550 10 -100"},
        {"GetPlayerPosition 5", "1 1 0 0 0"},
        {"GetPlayerVelocity 0", "0 0 0 0 0"},
        {"GetPlayerState 0", "1 0"},
        {"GetPlayerWeaponSlot 0", "0 0"},
        // Weapons: ids, the cap, added ammunition, melee slots, slot 10.
        {"GivePlayerWeapon 5 35 1", "1 1"},
        {"GivePlayerWeapon 0 35 10", "4 4"},
        {"GivePlayerWeapon 0 37 10", "4 4"},
        {"GivePlayerWeapon 0 -1 10", "4 4"},
        {"GivePlayerWeapon 0 36 10", "0 0"},
        {"SetPlayerWeapon 0 34 5", "0 0"},
        {"GetPlayerWeaponInSlot 0 9", "34 0"},
        {"GetPlayerAmmoInSlot 0 9", "5 0"},
        {"GetPlayerAmmoInSlot 0 5", "30 0"},
        {"GivePlayerWeapon 0 24 100", "0 0"},
        {"GetPlayerAmmoInSlot 0 5", "130 0"},
        {"SetPlayerWeapon 0 24 100", "0 0"},
        {"GetPlayerAmmoInSlot 0 5", "100 0"},
        {"GivePlayerWeapon 0 25 7", "0 0"},
        {"GetPlayerWeaponInSlot 0 5", "25 0"},
        {"GetPlayerAmmoInSlot 0 5", "7 0"},
        {"SetPlayerWeapon 0 24 60000", "0 0"},
        {"GetPlayerAmmoInSlot 0 5", "50000 0"},
        {"GivePlayerWeapon 0 24 60000", "0 0"},
        {"GetPlayerAmmoInSlot 0 5", "50000 0"},
        {"GivePlayerWeapon 0 5 500", "0 0"},
        {"GivePlayerWeapon 0 5 500", "0 0"},
        {"GetPlayerAmmoInSlot 0 1", "1 0"},
        {"SetPlayerWeapon 0 30 -1", "0 0"},
        {"GetPlayerWeaponInSlot 0 7", "30 0"},
        {"GetPlayerAmmoInSlot 0 7", "0 0"},
        {"GetPlayerWeaponInSlot 0 10", "0 0"},
        {"GetPlayerWeaponInSlot 0 11", "0 4"},
        {"GetPlayerAmmoInSlot 0 11", "0 4"},
        {"GetPlayerAmmoInSlot 5 11", "0 1"},
        // Selection: slot 10 changes nothing, 11 is refused.
        {"SetPlayerWeaponSlot 0 5", "0 0"},
        {"GetPlayerWeapon 0", "24 0"},
        {"GetPlayerWeaponAmmo 0", "50000 0"},
        {"SetPlayerWeaponSlot 0 10", "0 0"},
        {"GetPlayerWeaponSlot 0", "5 0"},
        // A give into the slot in hand changes the record, not the hand.
        {"SetPlayerWeapon 0 25 9", "0 0"},
        {"GetPlayerWeapon 0", "24 0"},
        {"GetPlayerWeaponAmmo 0", "9 0"},
        {"SetPlayerWeaponSlot 0 5", "0 0"},
        {"GetPlayerWeapon 0", "25 0"},
        {"SetPlayerWeapon 0 24 50000", "0 0"},
        {"SetPlayerWeaponSlot 0 5", "0 0"},
        {"SetPlayerWeaponSlot 0 11", "4 4"},
        {"SetPlayerWeaponSlot 5 11", "1 1"},
        // Removing another weapon of the slot keeps the slot; removing the
        // one in hand falls back to slot 0.
        {"RemovePlayerWeapon 0 25", "0 0"},
        {"GetPlayerWeaponInSlot 0 5", "24 0"},
        {"RemovePlayerWeapon 0 24", "0 0"},
        {"GetPlayerWeaponInSlot 0 5", "0 0"},
        {"GetPlayerWeaponSlot 0", "0 0"},
        {"GetPlayerWeapon 0", "0 0"},
        {"SetPlayerWeaponSlot 0 9", "0 0"},
        {"GetPlayerWeapon 0", "34 0"},
        {"RemoveAllPlayerWeapons 0", "0 0"},
        {"GetPlayerWeaponInSlot 0 9", "0 0"},
        {"GetPlayerWeapon 0", "0 0"},
        {"GetPlayerWeaponSlot 0", "0 0"},
        {"RemoveAllPlayerWeapons 5", "1 1"},
        {"RemovePlayerWeapon 5 24", "1 1"},
        // Camera, surface, away, spectating.
        {"IsPlayerCameraSet 0", "1 0"},
        {"GetPlayerSurfaceVehicle 0", "-1 0"},
        {"GetPlayerSurfaceObject 0", "-1 0"},
        {"GetPlayerSurfaceVehicle 5", "0 1"},
        {"IsPlayerAway 0", "0 0"},
        {"GetPlayerSpectateTarget 0", "-1 0"},
        {"GetPlayerSpectateTarget 5", "0 1"},
        {"SetPlayerSpectateTarget 0 7", "1 1"},
        {"SetPlayerSpectateTarget 5 -1", "1 1"},
        {"SetPlayerSpectateTarget 0 0", "0 0"},
        {"SetPlayerSpectateTarget 0 -1", "0 0"},
        {"GetPlayerSpectateTarget 0", "-1 0"},
    };
    std::vector<std::string> vecCalls;
    for (const SCase &c : aCases)
        vecCalls.push_back(c.szCall);
    std::vector<std::string> vecLines = server.Run(vecCalls);
    std::vector<std::string> vecAnswers;
    for (const std::string &strLine : vecLines)
    {
        if (strLine.find(" => ") != std::string::npos)
            vecAnswers.push_back(strLine);
    }
    ASSERT_EQ(vecAnswers.size(), std::size(aCases));
    for (size_t n = 0; n < vecAnswers.size(); ++n)
        EXPECT_EQ(vecAnswers[n], std::string(aCases[n].szCall) + " => " + aCases[n].szAnswer);

    // The refused renames raised no event; the two accepted ones did, with
    // the names before and after.
    std::vector<std::string> vecNames;
    for (const std::string &strLine : vecLines)
    {
        if (strLine.compare(0, 5, "name ") == 0)
            vecNames.push_back(strLine);
    }
    EXPECT_EQ(vecNames, (std::vector<std::string>{"name 0 Alpha abcdefghijklmnopqrstuvw",
                                                  "name 0 abcdefghijklmnopqrstuvw Bob_Smith"}));
    // Spectating himself or nobody while watching nobody raised nothing.
    EXPECT_EQ(std::count_if(vecLines.begin(), vecLines.end(),
                            [](const std::string &s) { return s.rfind("spectate ", 0) == 0; }),
              0);
}

// Each change goes to the receivers its message names: himself (first), his
// observers (second, who has him streamed in) or every connection (the
// third, far away), with the bytes the client decodes.
TEST(PlayerAttributeMessages, EachChangeReachesItsReceiversWithItsBytes)
{
    CAttrServer server;
    ASSERT_TRUE(server.Start(NEAR_AND_FAR));
    CTestClient self, observer, far;
    ASSERT_TRUE(JoinAndSpawn(self, server.Sync(), "Self", 0));
    ASSERT_TRUE(JoinAndSpawn(observer, server.Sync(), "Observer", 0));
    ASSERT_TRUE(JoinAndSpawn(far, server.Sync(), "Far", 1));
    SReceivedMessage create;
    ASSERT_TRUE(observer.WaitForMessage(156, create));
    ASSERT_EQ(FirstUInt32(create), 0x100u);
    ASSERT_EQ(server.Call("IsPlayerStreamedForPlayer 0 1"), "1 0");
    ASSERT_EQ(server.Call("IsPlayerStreamedForPlayer 0 2"), "0 0");

    enum EReceivers
    {
        SELF = 1,
        OBSERVER = 2,
        FAR = 4,
        NOBODY = 0,
        ALL = 7,
    };
    struct SRow
    {
        const char *szCall;
        int nNumber;
        int nReceivers;
        std::vector<int> expected;
    };
    const SRow aRows[] = {
        {"SetPlayerName 0 \"Renamed\"", 154, ALL, {0, 0, 1, 0, 7, 'R', 'e', 'n', 'a', 'm', 'e', 'd'}},
        {"SetPlayerColour 0 0xFF123456", 160, ALL, {0, 0x00, 0x12, 0x34, 0x56}},
        {"SetPlayerAlpha 0 300 70000", 161, SELF | OBSERVER, {0, 0xFF, 0xC3, 0x50}},
        {"SetPlayerAlpha 0 -3 -3", 161, SELF | OBSERVER, {0, 0, 0, 0}},
        {"SetPlayerScore 0 7", 165, NOBODY, {}},
        {"SetPlayerHealth 0 50", 180, SELF, Join(SEQ, {50})},
        {"SetPlayerArmour 0 20", 181, SELF, Join(SEQ, {20})},
        {"SetPlayerValue184 0 -2", 184, SELF, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"AddPlayerValue184 0 -5", 184, SELF, {0xFF, 0xFF, 0xFF, 0xF9}},
        {"SetPlayerVelocity 0 1 2 3", 186, SELF, {0x40, 0x40, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x80, 0, 0}},
        {"AddPlayerSpeed 0 0.5 0 0", 187, SELF, {0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0}},
        {"SetPlayerHeading 0 1.5", 188, SELF, {0x3F, 0xC0, 0, 0}},
        {"SetPlayerValue189 0 300", 189, SELF, {0x2C}},
        {"SetPlayerOptionByte 0 7", 194, SELF, {0x10, 0x63, 0x07}},
        {"SetPlayerOption 0 0 0", 194, SELF, {0x10, 0x62, 0x07}},
        {"SetPlayerOption 0 0 0", 194, NOBODY, {}},
        // Bits other clients do not see send their peers nothing.
        {"SetPlayerOption 0 1 0", 166, NOBODY, {}},
        {"SetPlayerWeapon 0 24 60000", 192, SELF, Join(SEQ, {24, 0xC3, 0x50, 1})},
        {"SetPlayerWeaponSlot 0 5", 191, SELF, {5}},
        {"RemovePlayerWeapon 0 25", 193, SELF, Join(SEQ, {25})},
        {"RemoveAllPlayerWeapons 0", 190, SELF, SEQ},
        {"SetPlayerWorld 2 5", 177, NOBODY, {}},
        {"SetPlayerSpectateTarget 0 2", 177, NOBODY, {}},
        {"SetPlayerSpectateTarget 0 1", 177, SELF, {0, 0, 1, 1}},
        {"SetPlayerSpectateTarget 0 1", 177, NOBODY, {}},
        {"SetPlayerSpectateTarget 0 -1", 177, SELF, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"SetPlayerSpectateTarget 0 1", 177, SELF, {0, 0, 1, 1}},
        // The watched player leaving for another world ends the watch.
        {"SetPlayerWorld 1 3", 177, SELF, {0xFF, 0xFF, 0xFF, 0xFF}},
        // A marker of world 77 appears and goes with the second world.
        {"AddMarker -1 77 0 0 0 1 2 3", 225, NOBODY, {}},
        {"SetPlayerSecondWorld 0 77", 225, SELF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 3}},
        {"SetPlayerSecondWorld 0 0", 226, SELF, {0}},
        {"SetPlayerPosition 0 5000 0 10", 185, SELF, {0x41, 0x20, 0, 0, 0, 0, 0, 0, 0x44, 0xC1, 0xC0, 0}},
    };
    CTestClient *apClients[] = {&self, &observer, &far};
    for (const SRow &row : aRows)
    {
        SCOPED_TRACE(row.szCall);
        for (CTestClient *pClient : apClients)
        {
            ASSERT_TRUE(RoundTrip(*pClient));
            pClient->TakeAll();
        }
        ASSERT_EQ(server.Call(row.szCall), "0 0");
        for (int n = 0; n < 3; ++n)
        {
            SCOPED_TRACE(n);
            if ((row.nReceivers & (1 << n)) != 0)
            {
                SReceivedMessage message;
                ASSERT_TRUE(apClients[n]->WaitForMessage(row.nNumber, message));
                EXPECT_TRUE(Matches(message.payload, row.expected)) << Hex(message.payload);
            }
            else
            {
                // Everything sent before the round trip's answer is in.
                ASSERT_TRUE(RoundTrip(*apClients[n]));
                EXPECT_FALSE(apClients[n]->HasMessage(row.nNumber));
            }
        }
    }
    // The watcher's own event came with each 177, and only then.
    std::string strLog = server.Sync().Process().ReadFile("calls.log");
    EXPECT_EQ(CountOf(strLog, "spectate "), 4u);
    EXPECT_LT(strLog.find("spectate 0 1\n"), strLog.find("spectate 0 -1\n"));
    EXPECT_NE(strLog.find("spectate 0 -1\n"), std::string::npos);
}

namespace
{
uint32_t SequenceOf(const SReceivedMessage &message)
{
    return message.MakeReader()->ReadUInt32();
}
} // namespace

// Health and weapon sets share one counter, and the anticheat judges a
// client's weapon only once the client echoed the removal's number.
TEST(PlayerWeapons, SetsShareOneSequenceAndTheAnticheatWaitsForItsEcho)
{
    CAttrServer server;
    ASSERT_TRUE(server.Start(NEAR_AND_FAR));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server.Sync(), "Gunner", 0));
    client.TakeAll();

    std::vector<std::string> vecAnswers = server.Run(
        {"SetPlayerWeapon 0 25 10", "SetPlayerHealth 0 90", "SetPlayerArmour 0 0", "RemovePlayerWeapon 0 24"});
    SReceivedMessage give, health, armour, remove;
    ASSERT_TRUE(client.WaitForMessage(192, give));
    ASSERT_TRUE(client.WaitForMessage(180, health));
    ASSERT_TRUE(client.WaitForMessage(181, armour));
    ASSERT_TRUE(client.WaitForMessage(193, remove));
    uint32_t nGive = SequenceOf(give);
    EXPECT_EQ(SequenceOf(health), nGive + 1);
    EXPECT_EQ(SequenceOf(armour), nGive + 2);
    // The removal of a weapon the slot does not hold still draws a number.
    EXPECT_EQ(SequenceOf(remove), nGive + 3);

    // The client has applied the give: its report of the weapon passes.
    SOnFoot record;
    record.afPosition[2] = 10.0f;
    record.nHealth = 90;
    record.nWeapon = 25;
    record.nAmmo = 10;
    ASSERT_TRUE(SendOnFoot(client, record, nGive + 3));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.Call("GetPlayerWeapon 0"), "25 0");
    EXPECT_EQ(server.Call("GetPlayerWeaponAmmo 0"), "10 0");

    // Taken away by the server; reports made before the client applied
    // that are not judged, and the server's record stands.
    ASSERT_EQ(server.Call("RemovePlayerWeapon 0 25"), "0 0");
    SReceivedMessage removal;
    ASSERT_TRUE(client.WaitForMessage(193, removal));
    uint32_t nRemoval = SequenceOf(removal);
    EXPECT_EQ(nRemoval, nGive + 4);
    ASSERT_TRUE(SendOnFoot(client, record, nRemoval - 1));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.Call("GetPlayerWeapon 0"), "0 0");
    EXPECT_EQ(server.Call("GetPlayerWeaponInSlot 0 5"), "0 0");
    EXPECT_EQ(server.Sync().Process().CountOutput("Kicking player"), 0u);

    // Once the client echoed the removal, still holding the weapon is a
    // cheat.
    ASSERT_TRUE(SendOnFoot(client, record, nRemoval));
    EXPECT_TRUE(server.Sync().WaitForLine("Kicking player 'Gunner' (0), acquired weapon 25."));
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
}

// The client's own report of a lost weapon updates the record without a
// reply and without a sequence number; so does a slot selection.
TEST(PlayerWeapons, ClientWeaponReportRemovesSilently)
{
    CAttrServer server;
    ASSERT_TRUE(server.Start(NEAR_AND_FAR));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server.Sync(), "Loser", 0));
    ASSERT_EQ(server.Call("SetPlayerWeapon 0 30 40"), "0 0");
    SReceivedMessage give;
    ASSERT_TRUE(client.WaitForMessage(192, give));
    client.TakeAll();

    // Another weapon of the slot: nothing changes.
    ASSERT_TRUE(client.SendMessage(176, {31}));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.Call("GetPlayerWeaponInSlot 0 7"), "30 0");
    ASSERT_TRUE(client.SendMessage(176, {30}));
    ASSERT_TRUE(client.SendMessage(176, {200}));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.Call("GetPlayerWeaponInSlot 0 7"), "0 0");
    EXPECT_EQ(server.Call("GetPlayerAmmoInSlot 0 7"), "0 0");
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_FALSE(client.HasMessage(193));

    // Selecting a slot draws no number either: the next server set has the
    // number after the give's, and a removal of all the one after that.
    ASSERT_EQ(server.Call("SetPlayerWeaponSlot 0 7"), "0 0");
    SReceivedMessage select;
    ASSERT_TRUE(client.WaitForMessage(191, select));
    ASSERT_EQ(server.Call("SetPlayerHealth 0 80"), "0 0");
    SReceivedMessage health;
    ASSERT_TRUE(client.WaitForMessage(180, health));
    EXPECT_EQ(SequenceOf(health), SequenceOf(give) + 1);
    ASSERT_EQ(server.Call("RemoveAllPlayerWeapons 0"), "0 0");
    SReceivedMessage removeAll;
    ASSERT_TRUE(client.WaitForMessage(190, removeAll));
    EXPECT_EQ(SequenceOf(removeAll), SequenceOf(give) + 2);
}

// A teleport takes a driver out of his vehicle: the exit event, the
// clamped position to his client, and on foot, still, with slot 0 in hand.
TEST(PlayerAttributeMessages, TeleportTakesADriverOutOfHisVehicle)
{
    CAttrServer server;
    ASSERT_TRUE(server.Start(NEAR_AND_FAR));
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawn(client, server.Sync(), "Driver", 0));
    ASSERT_EQ(server.Call("CreateVehicle 140 1 5 0 10 0 0 0"), "1 0");
    ASSERT_EQ(server.Call("PutPlayerInVehicle 0 1 0 0 1"), "0 0");
    SReceivedMessage grant;
    ASSERT_TRUE(client.WaitForMessage(162, grant));
    ASSERT_TRUE(SendDriverReport(client, 1, ReportAt(5.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(server.Sync().Process().WaitForFileText("calls.log", "enter 0 1 0\n"));
    ASSERT_EQ(server.Call("GetPlayerState 0"), "3 0");
    ASSERT_EQ(server.Call("SetPlayerVelocity 0 1 2 3"), "0 0");
    ASSERT_EQ(server.Call("SetPlayerWeaponSlot 0 5"), "0 0");
    client.TakeAll();

    std::vector<std::string> vecLines = server.Run({"SetPlayerPosition 0 -5000 0 10"});
    EXPECT_NE(std::find(vecLines.begin(), vecLines.end(), "exit 0 1"), vecLines.end());
    EXPECT_NE(std::find(vecLines.begin(), vecLines.end(), "state 0 3 1"), vecLines.end());
    SReceivedMessage position;
    ASSERT_TRUE(client.WaitForMessage(185, position));
    EXPECT_TRUE(Matches(position.payload, {0x41, 0x20, 0, 0, 0, 0, 0, 0, 0xC5, 0x12, 0xE0, 0}))
        << Hex(position.payload);
    EXPECT_EQ(server.Call("GetPlayerVehicleEntryState 0"), "0 0");
    EXPECT_EQ(server.Call("GetPlayerSeat 0"), "-1 0");
    EXPECT_EQ(server.Call("GetPlayerState 0"), "1 0");
    EXPECT_EQ(server.Call("GetPlayerVelocity 0"), "0 0 0 0 0");
    EXPECT_EQ(server.Call("GetPlayerWeaponSlot 0"), "0 0");
    EXPECT_EQ(server.Call("GetPlayerPosition 0"), "0 0 -2350 0 10");
    // Once out, a second teleport raises no second exit.
    ASSERT_EQ(server.Call("SetPlayerPosition 0 0 0 10"), "0 0");
    EXPECT_EQ(CountOf(server.Sync().Process().ReadFile("calls.log"), "exit 0 1\n"), 1u);
}
