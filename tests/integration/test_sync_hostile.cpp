// A plugin kicking the player inside each event of class selection,
// spawning, death, synchronisation and spectating, and then still calling
// the player's setters: the server keeps serving and shuts down cleanly (in
// the sanitizer build, without a finding).
#include "test_sync_support.h"

#include <csignal>

using namespace sync_test;

namespace
{
// Drives one client through the whole road; any step may end with the kick.
void WalkTheRoad(CTestClient &client, CTestClient &target)
{
    client.SendMessage(164, {1});
    client.SendMessage(165);
    client.SendMessage(166);
    SOnFoot record;
    record.afPosition[0] = 10.0f;
    record.nKeys = 5;
    record.nSyncByte = 3;
    record.nFlags = 3;
    SendOnFoot(client, record);
    CWireWriter aim(148);
    aim.WriteUInt32(0);
    CWireBlock onFoot;
    PutOnFoot(onFoot, record);
    aim.WriteBlock(onFoot);
    CWireBlock vectors;
    for (int n = 0; n < 6; ++n)
        vectors.PutFloat(1.0f);
    aim.WriteBlock(vectors);
    client.Send(aim);
    client.SendMessage(167, {1, static_cast<uint8_t>(1), 3});
    (void)target;
}
} // namespace

TEST(SyncHostile, KickInsideEveryEventOfSpawnAndSync)
{
    const char *const aEvents[] = {"class", "request_spawn", "spawn", "state", "keys", "update", "death", "spectate"};
    for (const char *szEvent : aEvents)
    {
        SCOPED_TRACE(szEvent);
        CSyncServer server;
        std::string strRules = std::string("kick_in ") + szEvent + "\nspectate 0 1\n";
        ASSERT_TRUE(server.Start(strRules));
        CTestClient client, target;
        ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Kicked"));
        ASSERT_TRUE(ConnectAndJoin(target, server.GetPort(), "Target"));
        // The target spawns first, so the spectate rule fires for slot 0.
        if (std::string(szEvent) == "spectate")
            SpawnWithClass(client, 0);
        target.SendMessage(165);
        target.SendMessage(166);
        WalkTheRoad(client, target);
        EXPECT_TRUE(WaitForPluginLine(server, "kicked 0")) << PluginLog(server);
        EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
        EXPECT_TRUE(server.Process().IsRunning());
        server.Process().Signal(SIGTERM);
        EXPECT_EQ(server.Process().WaitExit(), 0) << server.Process().GetOutput();
    }
}

// A plugin acting on one player from inside another player's event, and
// kicking the first inside the event that its own call raises: the player
// acted on is not locked by any handler, so the action itself must hold him.
TEST(SyncHostile, KickInsideTheEventOfAnActionOnAnotherPlayer)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("select_at_spawn 0\nkick_into_state 8\n"));
    CTestClient first, second;
    ASSERT_TRUE(JoinAndSpawn(first, server, "First"));
    // The second spawn sends the first back to class selection; his state
    // event kicks him in the middle of it.
    ASSERT_TRUE(JoinAndSpawn(second, server, "Second"));
    EXPECT_EQ(first.WaitForDisconnect(), ETestDisconnect::Notified);
    EXPECT_TRUE(second.IsConnected());
    EXPECT_TRUE(server.Process().IsRunning());
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().WaitExit(), 0) << server.Process().GetOutput();
}
