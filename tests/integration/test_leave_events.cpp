// What a plugin does from a leaving player's disconnect event, while his
// slot still holds him, must leave nothing on that slot: no spectator
// watching it, no spectating of its own, no player or pickup the streamer
// believes streamed in for it. Otherwise the next player in the slot would
// be watched without anyone asking, or never be sent what is around him.
#include "test_sync_support.h"

using namespace sync_test;

TEST(LeaveEvents, CallsFromTheDisconnectEventLeaveNothingOnTheSlot)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("class 0 0 0 0 10 0 0\n", "", {}, {"leave_calls"}));
    CTestClient watcher, leaver, newcomer;
    ASSERT_TRUE(JoinAndSpawn(watcher, server, "Watcher"));
    ASSERT_TRUE(JoinAndSpawn(leaver, server, "Leaver"));
    leaver.Disconnect();
    ASSERT_TRUE(server.WaitForLine("Player 'Leaver' ID 1 disconnected."));
    ASSERT_TRUE(server.Process().WaitForFileText("leave_calls.log", "disconnect 1\n"));

    // The newcomer takes the freed slot 1.
    ASSERT_TRUE(ConnectAndJoin(newcomer, server.GetPort(), "Newcomer"));
    ASSERT_TRUE(server.Process().WaitForFileText("leave_calls.log", "connect 1 checked\n"));
    const std::string strLog = server.Process().ReadFile("leave_calls.log");
    EXPECT_EQ(strLog.find("connect 1 watched by"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("connect 1 sees"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("connect 1 has the pickup"), std::string::npos) << strLog;

    // Once he spawns beside it, the pickup reaches him like any other.
    ASSERT_TRUE(SpawnWithClass(newcomer, 0));
    SReceivedMessage create;
    EXPECT_TRUE(newcomer.WaitForMessage(216, create));
}
