// The server and world settings slots of the plugin function table, called
// by a real plugin inside the running server: codes, clamps, bounded text
// copies, read-backs, the messages joined players get, and the shut-down.
#include "test_pickup_support.h"

using namespace pickup_test;

namespace
{
struct SSettingsCase
{
    std::string strCommand;
    std::string strAnswer; // "<result> <last error>" of the call
};

std::string Repeated(size_t nCount)
{
    return std::string(nCount, 'n');
}

// Waits for a message of that number for which fnWanted is true, skipping
// earlier ones of the same number.
template <typename TWanted> bool WaitForMessageWhere(CTestClient &client, int nNumber, TWanted fnWanted)
{
    SReceivedMessage message;
    while (client.WaitForMessage(nNumber, message))
    {
        if (fnWanted(message))
            return true;
    }
    return false;
}
} // namespace

TEST(SettingsSlots, StoreClampCopyAndReadBackThroughAPlugin)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Watcher"));

    const SSettingsCase aCases[] = {
        // The limit is tested as unsigned: above 100 (and -1) becomes 100.
        {"setu SetMaxPlayers 150", "4 4"},
        {"geti GetMaxPlayers", "100 0"},
        {"setu SetMaxPlayers -1", "4 4"},
        {"geti GetMaxPlayers", "100 0"},
        {"setu SetMaxPlayers 0", "0 0"},
        {"geti GetMaxPlayers", "1 0"},
        {"setu SetMaxPlayers 50", "0 0"},
        {"geti GetMaxPlayers", "50 0"},
        // Text copies: size - 1 characters and a zero, code 2 when cut.
        {"sets SetServerName ElevenChars", "0 0"},
        {"gets GetServerName 8", "[ElevenC] 2 2"},
        {"gets GetServerName 12", "[ElevenChars] 0 0"},
        {"gets GetServerName 0", "[] 2 2"},
        {"setlong SetServerName 130", "3 3"},
        {"gets GetServerName 200", "[" + Repeated(127) + "] 0 0"},
        {"setlong SetServerPassword 64", "3 3"},
        {"gets GetServerPassword 100", "[" + Repeated(63) + "] 0 0"},
        {"sets SetServerPassword", "0 0"},
        {"gets GetServerPassword 10", "[] 0 0"},
        {"setlong SetGameModeText 63", "0 0"},
        {"setlong SetGameModeText 64", "3 3"},
        {"gets GetGameModeText 100", "[" + Repeated(63) + "] 0 0"},
        // Options: 21 does not exist; 3 is a bit of the word, 16 a byte.
        {"option 21 1", "4 4"},
        {"getoption 21", "0 4"},
        {"option 3 1", "0 0"},
        {"getoption 3", "1 0"},
        {"option 16 0", "0 0"},
        {"getoption 16", "0 0"},
        {"bounds 10 -20 30 -40", "0 0"},
        {"getbounds", "10 -20 30 -40 0 0"},
        {"words 1 2 2.5 3.5 5 6 7", "0 0"},
        {"getwords", "1 2 2.5 3.5 5 6 7 0 0"},
        // Clock and settings bytes clamp a signed argument.
        {"seti SetTimeRate 1000", "0 0"},
        {"geti GetTimeRate", "1000 0"},
        {"seti SetTimeRate 70000", "0 0"},
        {"geti GetTimeRate", "65535 0"},
        {"seti SetTimeRate -5", "0 0"},
        {"geti GetTimeRate", "0 0"},
        {"seti SetGameMinute -1", "0 0"},
        {"geti GetGameMinute", "0 0"},
        {"seti SetTimeSettingsByte 7", "0 0"},
        {"geti GetTimeSettingsByte", "7 0"},
        {"seti SetGameHour 300", "0 0"},
        {"geti GetGameHour", "255 0"},
        {"seti SetSettingsByte 300", "0 0"},
        {"geti GetSettingsByte", "255 0"},
        {"seti SetSettingsByte -1", "0 0"},
        {"geti GetSettingsByte", "0 0"},
        {"getf GetSettingsFloat1", "0.008 0"},
        {"setf SetSettingsFloat1 0.5", "0 0"},
        {"getf GetSettingsFloat1", "0.5 0"},
        {"getf GetSettingsFloat4", "10000 0"},
        {"setf SetSettingsFloat4 -2", "0 0"},
        {"getf GetSettingsFloat4", "-2 0"},
        {"getf GetVehicleRespawnHeight", "200 0"},
        {"setf SetVehicleRespawnHeight 150.5", "0 0"},
        {"getf GetVehicleRespawnHeight", "150.5 0"},
    };
    for (const SSettingsCase &c : aCases)
        EXPECT_EQ(server.Run(c.strCommand), c.strAnswer) << c.strCommand;

    // The players were told: the cut name, the hour byte, option bit 3 in
    // the settings word, the seven words.
    EXPECT_TRUE(WaitForMessageWhere(client, 174, [](const SReceivedMessage &message) {
        char szName[300] = "";
        message.MakeReader()->ReadText(szName, sizeof(szName), 8);
        return std::string(szName) == Repeated(127);
    }));
    EXPECT_TRUE(WaitForMessageWhere(client, 171, [](const SReceivedMessage &message) {
        CWireBlock block;
        message.MakeReader()->ReadBlock(block, 5);
        block.GetUInt8();
        return block.GetUInt8() == 255;
    }));
    EXPECT_TRUE(WaitForMessageWhere(client, 170, [](const SReceivedMessage &message) {
        CWireBlock block;
        message.MakeReader()->ReadBlock(block, 21);
        return (block.GetUInt32() & 0x8) != 0;
    }));
    EXPECT_TRUE(WaitForMessageWhere(client, 172, [](const SReceivedMessage &message) {
        CWireBlock block;
        message.MakeReader()->ReadBlock(block, 28);
        return block.GetUInt32() == 1 && block.GetUInt32() == 2 && block.GetFloat() == 2.5f;
    }));

    // The shut-down ends the main loop after the tick and the server exits
    // cleanly.
    EXPECT_EQ(server.Run("shutdown"), "0 0");
    EXPECT_EQ(server.Process().WaitExit(), 0);
}
