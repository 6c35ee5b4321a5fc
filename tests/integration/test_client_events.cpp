// Client events passed on to the players who see the reporter, the client
// flag with its events, and the client value, through real clients.
#include "test_chat_support.h"

#include <cstring>

using namespace chat_test;

namespace
{
// Classes 0 and 1 near each other, class 2 far away.
const char *const NEAR_AND_FAR = "class 0 0 0 0 10 0 0\nclass 0 0 50 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

// Slot 0 the subject, slot 1 near him and streamed to him, slot 2 far off.
struct SNearAndFar
{
    CTestClient subject, observer, far;
    bool Spawn(CChatServer &server)
    {
        return server.Start(NEAR_AND_FAR) && JoinAndSpawnAt(subject, server, "Subject", 0) &&
               JoinAndSpawnAt(observer, server, "Observer", 1) && JoinAndSpawnAt(far, server, "Far", 2) &&
               WaitForCreateOf(observer, 0);
    }
};
} // namespace

// 168, 169 and 172 reach the reporter's observers as 168, 169 and 164 with
// his id and the bytes unchanged, and neither him nor a player far away.
TEST(ClientEvents, RelayedOnlyToObservers)
{
    CChatServer server;
    SNearAndFar players;
    ASSERT_TRUE(players.Spawn(server));
    CTestClient &reporter = players.subject, &observer = players.observer, &far = players.far;

    for (CTestClient *pClient : {&reporter, &observer, &far})
        TakeUntilScoreboard(*pClient);
    ASSERT_TRUE(reporter.SendMessage(168, {0xAB, 0xCD}));
    ASSERT_TRUE(reporter.SendMessage(169, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
    ASSERT_TRUE(reporter.SendMessage(172, {1, 2, 3}));
    struct SExpected
    {
        int nNumber;
        std::vector<uint8_t> payload;
    };
    const SExpected aExpected[] = {
        {168, {0x00, 0x00, 0x01, 0x00, 0xAB, 0xCD}},
        {169, {0x00, 0x00, 0x01, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
        {164, {0x00, 0x00, 0x01, 0x00, 1, 2, 3}},
    };
    for (const SExpected &expected : aExpected)
    {
        SReceivedMessage message;
        ASSERT_TRUE(observer.WaitForMessage(expected.nNumber, message)) << expected.nNumber;
        EXPECT_EQ(message.payload, expected.payload) << expected.nNumber;
    }
    // The reporter's own messages are handled before his scoreboard request.
    for (CTestClient *pClient : {&reporter, &far})
    {
        std::vector<SReceivedMessage> vecMessages = TakeUntilScoreboard(*pClient);
        EXPECT_TRUE(NumbersAmong(vecMessages, {164, 168, 169}).empty());
    }
}

// Only changes raise an event, and inside it the flag still has its old
// value; the value of 185 is a big-endian double.
TEST(ClientFlag, EventsOnChangesOnlyAndValueAsDouble)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Flagger"));
    for (int nNumber : {155, 155, 156, 156, 155})
        ASSERT_TRUE(client.SendMessage(nNumber));
    ASSERT_TRUE(client.SendMessage(185, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(SendTalk(client, 163, "value"));
    ASSERT_TRUE(server.WaitForPluginLine("value 0 1"));
    EXPECT_EQ(LinesStartingWith(server.ChatLog(), "flag"),
              (std::vector<std::string>{"flagset 0 0", "flagcleared 0 1", "flagset 0 0"}));
}

// A non-finite value of 185 keeps the one stored before: plugins read no
// NaN or infinity a client made up.
TEST(ClientFlag, NonFiniteValueKeepsTheStoredOne)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Valued"));
    // 2.5, then NaN, +inf and -inf as big-endian doubles.
    const std::vector<std::vector<uint8_t>> vecValues = {
        {0x40, 0x04, 0, 0, 0, 0, 0, 0},
        {0x7F, 0xF8, 0, 0, 0, 0, 0, 0},
        {0x7F, 0xF0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xF0, 0, 0, 0, 0, 0, 0},
    };
    size_t nAnswers = 0;
    for (const std::vector<uint8_t> &vecValue : vecValues)
    {
        ASSERT_TRUE(client.SendMessage(185, vecValue));
        ASSERT_TRUE(SendTalk(client, 163, "value"));
        ++nAnswers;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (LinesStartingWith(server.ChatLog(), "value ").size() < nAnswers &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(LinesStartingWith(server.ChatLog(), "value ").size(), nAnswers);
    }
    EXPECT_EQ(LinesStartingWith(server.ChatLog(), "value "),
              (std::vector<std::string>{"value 0 2.5", "value 0 2.5", "value 0 2.5", "value 0 2.5"}));
}

// A plugin that removes the player as his flag is cleared: the server
// destroys him once the event is over and keeps serving.
TEST(ClientFlag, PlayerRemovedInsideTheClearedEvent)
{
    CChatServer server;
    ASSERT_TRUE(server.Start("", "kick_on_clear\n"));
    CTestClient kicked, other;
    ASSERT_TRUE(ConnectAndJoin(kicked, server.GetPort(), "Kicked"));
    ASSERT_TRUE(ConnectAndJoin(other, server.GetPort(), "Other"));
    ASSERT_TRUE(kicked.SendMessage(155));
    ASSERT_TRUE(kicked.SendMessage(156));
    ASSERT_TRUE(server.WaitForPluginLine("disconnect 0 2"));
    EXPECT_EQ(LinesStartingWith(server.ChatLog(), "flag"),
              (std::vector<std::string>{"flagset 0 0", "flagcleared 0 1"}));
    EXPECT_NE(kicked.WaitForDisconnect(), ETestDisconnect::None);
    EXPECT_FALSE(TakeUntilScoreboard(other).empty());
}

// A plugin's event goes to the observers and then to the player himself,
// with the low bytes of its arguments; a player nobody sees still gets it.
TEST(ClientEvents, PluginEventReachesObserversAndHimself)
{
    CChatServer server;
    SNearAndFar players;
    ASSERT_TRUE(players.Spawn(server));
    CTestClient &subject = players.subject, &observer = players.observer, &far = players.far;

    ASSERT_TRUE(SendTalk(subject, 163, "event167 258 -1"));
    ASSERT_TRUE(server.WaitForPluginLine("event167-code 0"));
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x01, 0x00, 0x02, 0xFF};
    SReceivedMessage message;
    ASSERT_TRUE(observer.WaitForMessage(167, message));
    EXPECT_EQ(message.payload, expected);
    ASSERT_TRUE(subject.WaitForMessage(167, message));
    EXPECT_EQ(message.payload, expected);
    EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(far), {167}).empty());

    ASSERT_TRUE(SendTalk(far, 163, "event167 1 2"));
    ASSERT_TRUE(far.WaitForMessage(167, message));
    EXPECT_EQ(message.payload, (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x02, 1, 2}));
}
