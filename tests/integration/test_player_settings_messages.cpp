// Settings a plugin changes while players are present reach them: one 170
// only when an option bit really changes, 171 with the rate clients can
// hold, 174 with the cut name.
#include "test_join_support.h"

using namespace join_test;

TEST(SettingsMessages, ChangesReachThePlayersPresent)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "server_option 5 1\nserver_option 5 0\nserver_option 21 1\n"
                                                   "time_rate 70000\nlong_server_name\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Watcher"));
    SReceivedMessage joinSettings, changed;
    ASSERT_TRUE(client.WaitForMessage(170, joinSettings));
    // Option 5 already on: nothing; switched off: exactly one 170.
    ASSERT_TRUE(client.WaitForMessage(170, changed));
    ASSERT_EQ(changed.payload.size(), 21u);
    EXPECT_EQ(std::vector<uint8_t>(changed.payload.end() - 4, changed.payload.end()),
              (std::vector<uint8_t>{0, 0, 0x26, 0x00}));

    SReceivedMessage joinTime, rate;
    ASSERT_TRUE(client.WaitForMessage(171, joinTime));
    ASSERT_TRUE(client.WaitForMessage(171, rate));
    EXPECT_EQ(rate.payload, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x0C, 0x00}));

    SReceivedMessage name;
    ASSERT_TRUE(client.WaitForMessage(174, name));
    ASSERT_EQ(name.payload.size(), 128u);
    EXPECT_EQ(name.payload[0], 127);
    EXPECT_FALSE(client.HasMessage(170));

    std::string strEvents = server.Process().ReadFile("player_rules.log");
    EXPECT_NE(strEvents.find("call server_option 0 0\ncall server_option 0 0\ncall server_option 4 4\n"
                             "call time_rate 0 0\ncall get_time_rate 65535 0\ncall server_name 3 3\n"),
              std::string::npos)
        << strEvents;
}
