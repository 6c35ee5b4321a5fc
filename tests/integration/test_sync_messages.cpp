// Texts and data a client hands to the plugins: the limits and caps of the
// text report (154) and the client script data (188), and only the bytes
// that arrived are passed on.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
std::vector<uint8_t> Prefixed(uint32_t nDeclared, int nPrefixBytes, size_t nSent, uint8_t nFill)
{
    std::vector<uint8_t> vecPayload;
    for (int n = nPrefixBytes - 1; n >= 0; --n)
        vecPayload.push_back(static_cast<uint8_t>(nDeclared >> (8 * n)));
    for (size_t n = 0; n < nSent; ++n)
        vecPayload.push_back(nFill);
    return vecPayload;
}
} // namespace

TEST(ClientTexts, TextReportLimitAndArrivedBytes)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Reporter"));
    struct SCase
    {
        uint32_t nDeclared;
        size_t nSent;
        const char *szExpected;
    };
    const SCase aCases[] = {
        {15001, 15001, nullptr},
        {15000, 15000, "text 0 15000"},
        // A declared length over fewer bytes reports what came.
        {200, 20, "text 0 20"},
        {0, 0, "text 0 0"},
    };
    for (const SCase &c : aCases)
    {
        ASSERT_TRUE(client.SendMessage(154, Prefixed(c.nDeclared, 2, c.nSent, 'a')));
        ASSERT_TRUE(client.SendMessage(164, {0}));
        SReceivedMessage reply;
        ASSERT_TRUE(client.WaitForMessage(178, reply));
    }
    EXPECT_EQ(LinesStartingWith(PluginLog(server), "text "),
              (std::vector<std::string>{"text 0 15000", "text 0 20", "text 0 0"}));
}

// The largest message a client sends, a dozen times back to back: at the
// loopback's MTU what the server may hold for one connection leaves room
// for all of them at once.
TEST(ClientTexts, BurstOfLargestTextReportsAllArrive)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Reporter"));
    const int nReports = 12;
    for (int n = 0; n < nReports; ++n)
        ASSERT_TRUE(client.SendMessage(154, Prefixed(15000, 2, 15000, static_cast<uint8_t>('a' + n))));
    ASSERT_TRUE(client.SendMessage(164, {0}));
    SReceivedMessage reply;
    ASSERT_TRUE(client.WaitForMessage(178, reply));
    EXPECT_EQ(LinesStartingWith(PluginLog(server), "text "), std::vector<std::string>(nReports, "text 0 15000"));
    EXPECT_EQ(server.Process().CountOutput("Closed the connection"), 0u);
}

TEST(ClientTexts, ScriptDataCappedAndOnlyArrivedBytesLoggedAndPassed)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Scripter"));
    ASSERT_TRUE(client.SendMessage(188, Prefixed(5000, 4, 5000, 7)));
    EXPECT_TRUE(server.WaitForLine("Received 4095 bytes of client data from Scripter."));
    ASSERT_TRUE(client.SendMessage(188, Prefixed(4000, 4, 10, 9)));
    EXPECT_TRUE(server.WaitForLine("Received 10 bytes of client data from Scripter."));
    EXPECT_TRUE(WaitForPluginLine(server, "script 0 10 9"));
    EXPECT_NE(PluginLog(server).find("script 0 4095 7\n"), std::string::npos);
}
