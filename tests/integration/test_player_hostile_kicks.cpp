// A plugin that kicks and bans, the player concerned and everybody else,
// inside every event of the join and leave road: the server keeps serving
// and shuts down cleanly (in the sanitizer build, without a finding).
#include "test_join_support.h"

#include <csignal>

using namespace join_test;

namespace
{
struct SHostileCase
{
    const char *szRules;
    // The client that quits after everybody joined, or -1.
    int nQuitter;
};

void RunHostile(const SHostileCase &c)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", c.szRules);
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    std::vector<std::unique_ptr<CTestClient>> vecClients;
    for (int i = 0; i < 3; ++i)
    {
        auto pClient = std::make_unique<CTestClient>();
        // A ban of 127.0.0.1 refuses the later clients: that is fine here.
        if (pClient->Connect(server.GetPort(), NoPassword()) == ETestConnect::Accepted)
        {
            pClient->SendJoinRequest(RequestFor("Hostile" + std::to_string(i)));
            // Kicked or not, the join reply comes first.
            SReceivedMessage reply;
            EXPECT_TRUE(pClient->WaitForMessage(175, reply, 5000));
        }
        vecClients.push_back(std::move(pClient));
    }
    if (c.nQuitter >= 0)
        vecClients[c.nQuitter]->SendMessage(153, {1});
    for (auto &pClient : vecClients)
    {
        if (pClient->IsConnected())
            pClient->WaitForDisconnect(5000);
    }
    EXPECT_TRUE(server.Process().IsRunning());
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().WaitExit(), 0) << server.Process().GetOutput();
}
} // namespace

TEST(HostileKicks, InsideEveryEventOfTheJoinRoad)
{
    const SHostileCase aCases[] = {
        {"kick_all_incoming\nkick_connect\n", -1},
        {"kick_others_connect\nkick_connect\n", -1},
        {"ban_others_connect\n", -1},
        {"ban_connect\n", -1},
        {"kick_others_disconnect\nkick_self_disconnect\n", 1},
        {"ban_others_disconnect\n", 1},
        {"kick_all_frame\n", -1},
        {"ban_all_frame\n", -1},
    };
    for (const SHostileCase &c : aCases)
    {
        SCOPED_TRACE(c.szRules);
        RunHostile(c);
    }
}

TEST(HostileKicks, TheHostilePluginMeetsJoiningAndLeavingPlayers)
{
    // It refuses every join and changes the password in its first frames, so
    // only the server's survival is asserted, not who gets in.
    CJoinServer server;
    ASSERT_TRUE(server.Start("", {"hostile", "player_rules"}));
    for (int i = 0; i < 3; ++i)
    {
        CTestClient client;
        if (client.Connect(server.GetPort(), NoPassword(), 3000) != ETestConnect::Accepted)
            continue;
        client.SendJoinRequest(RequestFor("Target" + std::to_string(i)));
        SReceivedMessage message;
        client.WaitForMessage(176, message, 3000);
        client.SendMessage(153, {1});
        client.Disconnect();
    }
    EXPECT_TRUE(server.Process().IsRunning());
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().WaitExit(), 0) << server.Process().GetOutput();
    EXPECT_TRUE(server.Process().FileExists("hostile-done.txt"));
}
