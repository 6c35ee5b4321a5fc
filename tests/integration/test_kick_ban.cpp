// Leaving, kicks and bans: what the leaving client, the other clients, the
// plugins, the console and the ban-list file see.
#include "test_join_support.h"

#include <filesystem>

using namespace join_test;

namespace
{
// A leave as another client is told of it. The defaults stand for no message at all: they match
// none of the ids and reasons the tests expect, so a missing message fails the comparison.
struct SLeave
{
    // The low byte is the slot and the part above it grows with each connection: 0x101 is slot 1
    // on its first use, 0x200 is slot 0 on its second.
    uint32_t nId = 0;
    // Read from one unsigned byte, so a received reason is 0 to 255 and never -1. The tests expect
    // 0 for a time-out, 1 for a quit, 2 for a kick or ban, and 3 for a crash the client reports
    // itself.
    int nReason = -1;
};

// Waits for one message 153 and reads the four-byte id, then the reason byte; the order of the
// reads is the message's layout. Each call waits for a further leave, so a test with two leavers
// calls it once for each, in the order they go.
SLeave WaitForLeave(CTestClient &client)
{
    SLeave leave;
    SReceivedMessage message;
    if (!client.WaitForMessage(153, message))
        return leave;
    auto pReader = message.MakeReader();
    leave.nId = pReader->ReadUInt32();
    leave.nReason = pReader->ReadUInt8();
    return leave;
}
} // namespace

// A client that sends 153 itself chooses the reason. The one byte 3 must come out the same in the
// server's output, in the watcher's copy and in the plugin's event.
TEST(Leave, QuitMessageCarriesTheClientsReason)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient watcher, leaver;
    // The join order fixes the slots: the watcher takes 0 and the leaver 1, which the lines and
    // the id below rely on.
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(ConnectAndJoin(leaver, server.GetPort(), "Leaver"));
    ASSERT_TRUE(leaver.SendMessage(153, {3}));
    EXPECT_TRUE(server.WaitForLine("Disconnecting player 'Leaver' at ID 1, sent quit packet with reason 3."));
    EXPECT_TRUE(server.WaitForLine("Player 'Leaver' ID 1 disconnected (crashed)."));
    SLeave leave = WaitForLeave(watcher);
    EXPECT_EQ(leave.nId, 0x101u);
    EXPECT_EQ(leave.nReason, 3);
    // The client only sent the message and did not close; the server ends the connection and gives
    // notice of it.
    EXPECT_EQ(leaver.WaitForDisconnect(), ETestDisconnect::Notified);
    // The plugin hears of the leave after the console line.
    EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "disconnect 1 3\n"))
        << server.Process().ReadFile("player_rules.log");
}

// Neither client sends 153 here, so the server must work out the reason from how the connection
// ended: 1 after a disconnection notice, 0 when the client just falls silent.
TEST(Leave, DisconnectionNoticeIsAQuitAndALostConnectionATimeout)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient watcher, polite, vanishing;
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(ConnectAndJoin(polite, server.GetPort(), "Polite"));
    polite.Disconnect();
    EXPECT_TRUE(server.WaitForLine("Player 'Polite' ID 1 disconnected."));
    EXPECT_EQ(WaitForLeave(watcher).nReason, 1);

    ASSERT_TRUE(ConnectAndJoin(vanishing, server.GetPort(), "Vanishing"));
    vanishing.Drop();
    // RakNet needs its own time-out to notice.
    EXPECT_TRUE(server.WaitForLine("Player 'Vanishing' ID ", 5000));
    // The line is matched in two parts, which leaves the ID open. The wait is long because nothing
    // is printed until the time-out has run.
    EXPECT_TRUE(server.WaitForLine(" disconnected (timeout).", 30000));
    EXPECT_EQ(WaitForLeave(watcher).nReason, 0);
}

// Two connections in turn use slot 0. Their ids must differ, so that a late message about the
// first player cannot be taken for the second.
TEST(Leave, IdsGrowAcrossReconnectsInOneSlot)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    std::vector<uint32_t> vecIds;
    for (int i = 0; i < 2; ++i)
    {
        // Built inside the loop, so each pass is a new connection.
        CTestClient client;
        SJoinReply reply;
        ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Again", &reply));
        vecIds.push_back(reply.nId);
        ASSERT_TRUE(client.SendMessage(153, {1}));
        ASSERT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
        // The slot must be free before the next join, or the second client would land in slot 1.
        // The count, 1 and then 2, tells this pass's line from the one before.
        ASSERT_TRUE(server.Process().WaitForOutputCount("Player 'Again' ID 0 disconnected.", i + 1));
    }
    EXPECT_EQ(vecIds, (std::vector<uint32_t>{0x100, 0x200}));
}

TEST(Kick, PluginKickInsideTheConnectEventIsOneCleanKick)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "kick_connect\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    // The join is done step by step because ConnectAndJoin fails without the join reply 175, and a
    // client kicked this early is not required to get one.
    ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(client.SendJoinRequest(RequestFor("Kicked")));
    SReceivedMessage removal;
    ASSERT_TRUE(client.WaitForMessage(179, removal));
    // The one byte of message 179 tells a kick, 0, from a ban, 1.
    EXPECT_EQ(removal.payload, (std::vector<uint8_t>{0}));
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
    EXPECT_TRUE(server.WaitForLine("Player 'Kicked' ID 0 disconnected (kicked)."));
    // Asked only after the disconnect has arrived, when no further message can turn up and make
    // the answer wrong.
    EXPECT_FALSE(client.HasMessage(176));

    // The plugin hears of the leave after the console line.
    EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "disconnect 0 2\n"));
    std::string strEvents = server.Process().ReadFile("player_rules.log");
    // Finding both records as one text shows that they are adjacent and in this order: the leave
    // is raised after the kick call has been recorded, not inside it.
    EXPECT_NE(strEvents.find("call kick 0 0\ndisconnect 0 2\n"), std::string::npos) << strEvents;
    std::string strOutput = server.Process().GetOutput();
    EXPECT_EQ(strOutput.find("unknown error"), std::string::npos);
    // A second pass through the removal would print the line again.
    EXPECT_EQ(server.Process().CountOutput("disconnected (kicked)"), 1u);
}

TEST(Ban, BanWritesTheFileAndHoldsAcrossARestart)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "ban_connect\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(client.SendJoinRequest(RequestFor("Banned")));
    SReceivedMessage removal;
    ASSERT_TRUE(client.WaitForMessage(179, removal));
    EXPECT_EQ(removal.payload, (std::vector<uint8_t>{1}));
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
    // The console line is the same for a ban as for a kick; only the removal byte and the ban-list
    // file tell them apart.
    EXPECT_TRUE(server.WaitForLine("Player 'Banned' ID 0 disconnected (kicked)."));
    EXPECT_EQ(server.Process().ReadFile("kalo-svr.banlist"), "127.0.0.1\n");

    CTestClient again;
    // The refusal comes at the connect, before any join request.
    EXPECT_EQ(again.Connect(server.GetPort(), NoPassword()), ETestConnect::Banned);

    // A new server given the same file refuses the address from its start.
    CJoinServer restarted;
    // Each server has its own folder, so the file has to be carried over, and before the start.
    // This server runs no plugin, so the refusal can come only from the file.
    restarted.Process().WriteFile("kalo-svr.banlist", server.Process().ReadFile("kalo-svr.banlist"));
    ASSERT_TRUE(restarted.Start());
    CTestClient afterRestart;
    EXPECT_EQ(afterRestart.Connect(restarted.GetPort(), NoPassword()), ETestConnect::Banned);
}

// A plugin removes the first player when the second joins: the first gets
// the removal reason and the notice, the second his leave as kicked.
TEST(KickAndBan, OthersSeeTheLeaveWithReasonKicked)
{
    // Each case gives the plugin's rule, the byte the removed player gets in 179 and the ban list
    // expected afterwards.
    const struct
    {
        const char *szRules;
        uint8_t nRemovalReason;
        const char *szBanList;
    } aCases[] = {
        {"kick_others_connect\n", 0, ""},
        {"ban_others_connect\n", 1, "127.0.0.1\n"},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.szRules);
        // A new server for each case, so that no ban or log record carries over into the next.
        CJoinServer server;
        server.Process().WriteFile("player_rules.cfg", c.szRules);
        ASSERT_TRUE(server.Start("", {"player_rules"}));
        CTestClient first, second;
        ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
        ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
        SReceivedMessage removal;
        ASSERT_TRUE(first.WaitForMessage(179, removal));
        EXPECT_EQ(removal.payload, (std::vector<uint8_t>{c.nRemovalReason}));
        SLeave leave = WaitForLeave(second);
        EXPECT_EQ(leave.nId, 0x100u);
        // Other players are told 2 for a ban as well; the removal byte goes to the removed player
        // alone.
        EXPECT_EQ(leave.nReason, 2);
        EXPECT_EQ(first.WaitForDisconnect(), ETestDisconnect::Notified);
        EXPECT_TRUE(server.WaitForLine("Player 'First' ID 0 disconnected (kicked)."));
        // The plugin hears of the leave after the console line.
        EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "disconnect 0 2\n"))
            << server.Process().ReadFile("player_rules.log");
        EXPECT_EQ(server.Process().ReadFile("kalo-svr.banlist"), c.szBanList);
        // A ban holds for new connections only; the second player stays.
        EXPECT_TRUE(second.IsConnected());
    }
}

TEST(Ban, UnbanRewritesTheFileAndKeepsTheBackup)
{
    CJoinServer server;
    // The address stands in the list twice; one unban must take out both.
    const std::string strOriginal = "10.0.0.1\n1.2.3.4\n10.0.0.1\n";
    server.Process().WriteFile("kalo-svr.banlist", strOriginal);
    server.Process().WriteFile("player_rules.cfg",
                               "is_banned 10.0.0.1\nunban_address 10.0.0.1\nis_banned 10.0.0.1\nunban_address 9.9.9.9\n"
                               "unban_address bad!address\nban_address 5.5.*.*\nban_address 1.2.3.4\\n6.6.6.6\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Operator"));
    ASSERT_TRUE(server.WaitForLine("Player 'Operator' ID 0 connected."));
    // The console line comes before the plugin's connect event makes its
    // calls; the last call's record says they are all done.
    EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "call ban_address 4 4\n"));

    std::string strEvents = server.Process().ReadFile("player_rules.log");
    EXPECT_NE(strEvents.find("call is_banned 1 0\n"
                             "call unban_address 1 0\n"
                             "call is_banned 0 0\n"
                             "call unban_address 0 0\n"
                             "call unban_address 0 4\n"
                             "call ban_address 0 0\n"
                             "call ban_address 4 4\n"),
              std::string::npos)
        << strEvents;
    EXPECT_EQ(server.Process().ReadFile("kalo-svr.banlist"), "1.2.3.4\n5.5.*.*\n");
    EXPECT_EQ(server.Process().ReadFile("kalo-svr.banlist.old"), "1.2.3.4\n");
}

// An unban starts by renaming the list, which fails when there is none. The failure is logged and
// no empty list is left behind.
TEST(Ban, UnbanWithoutAFileLogsTheRenameFailure)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "unban_address 10.0.0.1\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Operator"));
    EXPECT_TRUE(server.WaitForLine("Failed to unban address 10.0.0.1 due to failure to rename banlist."));
    EXPECT_FALSE(server.Process().FileExists("kalo-svr.banlist"));
}

TEST(Ban, ABanTheFileCannotTakeIsLoggedAndStillHolds)
{
    CJoinServer server;
    // A folder where the file should be: every append fails.
    std::filesystem::create_directory(server.Process().PathOf("kalo-svr.banlist"));
    // The query right after the ban shows that the ban is held in memory: it answers 1 although
    // nothing could be saved.
    server.Process().WriteFile("player_rules.cfg", "ban_address 5.5.5.5\nis_banned 5.5.5.5\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Operator"));
    EXPECT_TRUE(server.WaitForLine("Failed to save ban of address 5.5.5.5 due to failure to write banlist."));
    ASSERT_TRUE(server.WaitForLine("Player 'Operator' ID 0 connected."));
    // The plugin's connect event, which makes the calls, comes after the line.
    EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "call ban_address 0 0\ncall is_banned 1 0\n"))
        << server.Process().ReadFile("player_rules.log");
}

// A pattern that begins with '*' matches every address (the first
// character already differs from any address and the '*' takes the rest):
// the ban slot refuses it with code 4 and writes nothing, and the loader
// leaves such a line of the file out with a log line. Range bans stay.
TEST(Ban, PatternsThatMatchEveryAddressAreRefused)
{
    CJoinServer server;
    // Three of the four lines must be left out on loading; 10.1.*.* is the range that has to
    // survive among them.
    const std::string strOriginal = "*\n*.*.*.*\n10.1.*.*\n*.5.5.5\n";
    server.Process().WriteFile("kalo-svr.banlist", strOriginal);
    server.Process().WriteFile("player_rules.cfg",
                               "ban_address *\nban_address *.*.*.*\nban_address *.*\nban_address *.1.2.3\n"
                               "is_banned 127.0.0.1\nban_address 10.2.*.*\nis_banned 10.2.3.4\nis_banned 10.1.0.1\n"
                               "is_banned 9.9.9.9\nis_banned 5.5.5.5\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    for (const char *szPattern : {"*", "*.*.*.*", "*.5.5.5"})
    {
        EXPECT_TRUE(server.WaitForLine(std::string("Ignored ban of address ") + szPattern +
                                       " from banlist: it would match every address."))
            << szPattern;
    }
    // Exactly three, so the range ban was not reported as ignored.
    EXPECT_EQ(server.Process().CountOutput("Ignored ban of address"), 3u);

    // Nobody is locked out.
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Operator"));
    EXPECT_TRUE(server.Process().WaitForFileText("player_rules.log", "call is_banned 0 0\ncall is_banned 0 0\n"))
        << server.Process().ReadFile("player_rules.log");
    std::string strEvents = server.Process().ReadFile("player_rules.log");
    EXPECT_NE(strEvents.find("call ban_address 4 4\n"
                             "call ban_address 4 4\n"
                             "call ban_address 4 4\n"
                             "call ban_address 4 4\n"
                             "call is_banned 0 0\n"
                             "call ban_address 0 0\n"
                             "call is_banned 1 0\n"
                             "call is_banned 1 0\n"
                             "call is_banned 0 0\n"
                             "call is_banned 0 0\n"),
              std::string::npos)
        << strEvents;
    // Loading leaves the ignored lines in the file as they were; the one accepted ban is appended
    // after them.
    EXPECT_EQ(server.Process().ReadFile("kalo-svr.banlist"), strOriginal + "10.2.*.*\n");
    CTestClient second;
    EXPECT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
}
