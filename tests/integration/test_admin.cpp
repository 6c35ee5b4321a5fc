// The administrator login and the administrator's kick and ban through real
// clients.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
// One decoded message 203, in wire order: the colour first, then the text. The defaults double as
// the result of a wait that found nothing.
struct SClientText
{
    uint32_t nColour = 0;
    std::string strText;
};

// The next answer to a login; other client texts (the join lines) are
// skipped.
SClientText WaitForClientText(CTestClient &client)
{
    SClientText text;
    SReceivedMessage message;
    // Each pass takes one message 203 and tests its text, so lines without the marker are dropped
    // until an answer turns up or a wait fails.
    while (client.WaitForMessage(203, message))
    {
        auto pReader = message.MakeReader();
        text.nColour = pReader->ReadUInt32();
        char szText[256];
        pReader->ReadText(szText, sizeof(szText), 32);
        text.strText = szText;
        // This ending is shared by LOGGED_IN and FAILED, so one test catches either answer and the
        // caller compares the whole text.
        if (text.strText.find(" as an admin. <*") != std::string::npos)
            return text;
    }
    // An empty text equals neither answer, so a missing reply fails the caller's comparison.
    return SClientText();
}

// The result tells only about the sending; the server's verdict has to be fetched with
// WaitForClientText before the next try, or answers and tries get out of step.
bool SendLogin(CTestClient &client, const std::string &strPassword)
{
    CWireWriter writer(158);
    writer.WriteText(strPassword.c_str(), strPassword.size(), 32);
    return client.Send(writer);
}

const char *const LOGGED_IN = "*> Logged in as an admin. <*";
const char *const FAILED = "*> Failed to log in as an admin. <*";
} // namespace

TEST(AdminLogin, RightWrongAndCaseChangedPasswords)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("", "adminpass Secret\n"));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Operator"));
    client.TakeAll();
    struct SCase
    {
        const char *szPassword;
        const char *szAnswer;
        uint32_t nColour;
    };
    // Order matters: three failures come before the right password and one after it, four in all.
    // With five failures ahead of it, "Secret" would be refused too.
    const SCase aCases[] = {
        {"secret", FAILED, 0xFFFFFF00},
        {"Secret2", FAILED, 0xFFFFFF00},
        {"", FAILED, 0xFFFFFF00},
        {"Secret", LOGGED_IN, 0xFFFFFFFF},
        // A wrong try afterwards keeps the right already won.
        {"wrong", FAILED, 0xFFFFFF00},
    };
    for (const SCase &c : aCases)
    {
        ASSERT_TRUE(SendLogin(client, c.szPassword));
        SClientText answer = WaitForClientText(client);
        EXPECT_EQ(answer.strText, c.szAnswer) << c.szPassword;
        EXPECT_EQ(answer.nColour, c.nColour) << c.szPassword;
    }
    CTestClient target;
    ASSERT_TRUE(ConnectAndJoin(target, server.GetPort(), "Target"));
    // Target joined second and so holds slot 1. The kick comes after the "wrong" try, which shows
    // that the right outlived it.
    ASSERT_TRUE(client.SendMessage(159, {1}));
    EXPECT_TRUE(server.WaitForLine("Admin 'Operator' (0) kicked player 'Target' (1)."));
    EXPECT_EQ(target.WaitForDisconnect(), ETestDisconnect::Notified);
}

TEST(AdminLogin, EmptyAdministratorPasswordRefusesEveryLogin)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Hopeful"));
    // The empty try is the important one: it must not count as equal to a password that was never
    // set.
    for (const char *szTry : {"", "changeme"})
    {
        ASSERT_TRUE(SendLogin(client, szTry));
        EXPECT_EQ(WaitForClientText(client).strText, FAILED) << szTry;
    }
}

TEST(AdminCommands, NonAdministratorsKickAndBanAreIgnored)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("", "adminpass Secret\n"));
    CTestClient rogue, target;
    ASSERT_TRUE(JoinAndSpawn(rogue, server, "Rogue"));
    ASSERT_TRUE(ConnectAndJoin(target, server.GetPort(), "Target"));
    ASSERT_TRUE(rogue.SendMessage(159, {1}));
    ASSERT_TRUE(rogue.SendMessage(160, {1}));
    // Both requests have been handled once this returns; without it the checks below could pass
    // merely because the server had not reached them yet.
    ASSERT_TRUE(RoundTrip(rogue));
    EXPECT_EQ(server.Process().GetOutput().find("kicked player"), std::string::npos);
    EXPECT_TRUE(target.IsConnected());
    target.Pump();
    EXPECT_TRUE(target.IsConnected());
    EXPECT_FALSE(server.Process().FileExists("kalo-svr.banlist") &&
                 server.Process().ReadFile("kalo-svr.banlist").find("127.0.0.1") != std::string::npos);
}

// Each failed login is logged with the player's name and address, never
// with what he tried. After five failures a connection's logins are
// refused without comparing, even the right password; a new connection
// starts afresh.
TEST(AdminLogin, FailuresAreLoggedAndTheFifthEndsTheConnectionsLogins)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("", "adminpass Secret\n"));
    CTestClient guesser;
    ASSERT_TRUE(ConnectAndJoin(guesser, server.GetPort(), "Guesser"));
    const std::string strFailedLine = "Failed admin login by player 'Guesser' (0) from 127.0.0.1.";
    for (int nTry = 1; nTry <= 5; ++nTry)
    {
        ASSERT_TRUE(SendLogin(guesser, "guess" + std::to_string(nTry)));
        EXPECT_EQ(WaitForClientText(guesser).strText, FAILED) << nTry;
        // The expected count grows with the tries, tying each failure to one more log line.
        EXPECT_TRUE(server.Process().WaitForOutputCount(strFailedLine, static_cast<size_t>(nTry))) << nTry;
    }
    EXPECT_TRUE(server.WaitForLine("Refusing further admin logins of player 'Guesser' (0) from 127.0.0.1."));
    // The right password gets the same answer as a wrong one.
    for (const char *szTry : {"guess6", "Secret"})
    {
        ASSERT_TRUE(SendLogin(guesser, szTry));
        EXPECT_EQ(WaitForClientText(guesser).strText, FAILED) << szTry;
    }
    // Refused attempts are not logged one by one.
    ASSERT_TRUE(RoundTrip(guesser));
    const std::string strLog = server.Process().ReadFile("server_log.txt");
    // Seven tries were made, but only the first five count here.
    EXPECT_EQ(CountOf(strLog, strFailedLine), 5u);
    EXPECT_EQ(CountOf(strLog, "Refusing further admin logins"), 1u);
    // The search is case-sensitive: the name 'Guesser' does not match, while any logged try from
    // "guess1" to "guess6" would.
    EXPECT_EQ(strLog.find("guess"), std::string::npos);
    EXPECT_EQ(strLog.find("Secret"), std::string::npos);

    // An administrator who mistypes, then types it right, is let in.
    CTestClient admin;
    // The guesser is still connected, so Operator gets slot 1. He shares the guesser's address, so
    // a login that works shows the failures are not counted by address.
    ASSERT_TRUE(ConnectAndJoin(admin, server.GetPort(), "Operator"));
    ASSERT_TRUE(SendLogin(admin, "Secrte"));
    EXPECT_EQ(WaitForClientText(admin).strText, FAILED);
    EXPECT_TRUE(server.WaitForLine("Failed admin login by player 'Operator' (1) from 127.0.0.1."));
    ASSERT_TRUE(SendLogin(admin, "Secret"));
    EXPECT_EQ(WaitForClientText(admin).strText, LOGGED_IN);
}
