// The administrator login and the administrator's kick and ban through real
// clients.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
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
    while (client.WaitForMessage(203, message))
    {
        auto pReader = message.MakeReader();
        text.nColour = pReader->ReadUInt32();
        char szText[256];
        pReader->ReadText(szText, sizeof(szText), 32);
        text.strText = szText;
        if (text.strText.find(" as an admin. <*") != std::string::npos)
            return text;
    }
    return SClientText();
}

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
    ASSERT_TRUE(RoundTrip(rogue));
    EXPECT_EQ(server.Process().GetOutput().find("kicked player"), std::string::npos);
    EXPECT_TRUE(target.IsConnected());
    target.Pump();
    EXPECT_TRUE(target.IsConnected());
    EXPECT_FALSE(server.Process().FileExists("kalo-svr.banlist") &&
                 server.Process().ReadFile("kalo-svr.banlist").find("127.0.0.1") != std::string::npos);
}
