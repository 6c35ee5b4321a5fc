// Class selection, spawning and death as a real client sees them.
#include "test_sync_support.h"

#include <cstring>

using namespace sync_test;

namespace
{
uint32_t FloatBits(float f)
{
    uint32_t n;
    memcpy(&n, &f, sizeof(n));
    return n;
}

const std::set<int> PREVIEW_NUMBERS = {195, 185, 158, 159, 160, 192, 178, 182, 188};
} // namespace

// With no class configured, the first class request adds the default class
// and previews it; the spawn then puts the player at its point.
TEST(Spawn, DefaultClassPreviewAndSpawnSequences)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Preview"));
    client.TakeAll();

    ASSERT_TRUE(client.SendMessage(164, {0}));
    std::vector<SReceivedMessage> vecPreview = TakeUpTo(client, 178);
    EXPECT_EQ(NumbersAmong(vecPreview, PREVIEW_NUMBERS), (std::vector<int>{195, 185, 158, 159, 160, 192, 178}));
    for (const SReceivedMessage &message : vecPreview)
    {
        auto pReader = message.MakeReader();
        if (message.nNumber == 160)
        {
            EXPECT_EQ(pReader->ReadUInt8(), 0);
            EXPECT_EQ(pReader->ReadUInt32(), 0xAA5500u);
        }
        else if (message.nNumber == 192)
        {
            pReader->ReadUInt32();
            EXPECT_EQ(pReader->ReadUInt8(), 17);
            EXPECT_EQ(pReader->ReadUInt16(), 100);
            EXPECT_EQ(pReader->ReadUInt8(), 1);
        }
    }
    EXPECT_TRUE(WaitForPluginLine(server, "class 0 0"));

    ASSERT_TRUE(client.SendMessage(165));
    EXPECT_EQ(NumbersAmong(TakeUpTo(client, 178), PREVIEW_NUMBERS), (std::vector<int>{182, 178}));

    ASSERT_TRUE(client.SendMessage(166));
    std::vector<SReceivedMessage> vecSpawn = TakeUpTo(client, 160);
    // The weapon give travels in its own delivery class, so its place among
    // the others is not fixed.
    EXPECT_EQ(NumbersAmong(vecSpawn, {185, 188, 158, 159, 160}), (std::vector<int>{185, 188, 158, 159, 160}));
    for (const SReceivedMessage &message : vecSpawn)
    {
        if (message.nNumber != 185)
            continue;
        auto pReader = message.MakeReader();
        CWireBlock block;
        pReader->ReadBlock(block, 12);
        EXPECT_EQ(FloatBits(block.GetFloat()), 0xC424724Eu);
        EXPECT_EQ(FloatBits(block.GetFloat()), 0x443EA4DDu);
        EXPECT_EQ(FloatBits(block.GetFloat()), 0x41399DB2u);
    }
    // The class weapon comes without the preview flag.
    SReceivedMessage give;
    auto itGive =
        std::find_if(vecSpawn.begin(), vecSpawn.end(), [](const SReceivedMessage &m) { return m.nNumber == 192; });
    if (itGive != vecSpawn.end())
        give = *itGive;
    else
        ASSERT_TRUE(client.WaitForMessage(192, give));
    auto pGive = give.MakeReader();
    pGive->ReadUInt32();
    EXPECT_EQ(pGive->ReadUInt8(), 17);
    EXPECT_EQ(pGive->ReadUInt16(), 100);
    EXPECT_EQ(pGive->ReadUInt8(), 0);
    EXPECT_TRUE(WaitForPluginLine(server, "spawn 0"));
    // On foot (teleport) before the spawn event.
    std::string strLog = PluginLog(server);
    EXPECT_LT(strLog.rfind("state 0 "), strLog.find("spawn 0"));
}

TEST(Spawn, ClassIndexStepsThroughThreeClasses)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("class 1 0 0 0 10 0 0\nclass 2 0 10 0 10 0 0\nclass 3 0 20 0 10 0 0\n"));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Browser"));
    struct SStep
    {
        uint8_t nByte;
        int nExpectedIndex;
    };
    const SStep aSteps[] = {{255, 2}, {1, 0}, {1, 1}, {7, 1}, {0, 1}, {255, 0}};
    for (const SStep &step : aSteps)
    {
        ASSERT_TRUE(client.SendMessage(164, {step.nByte}));
        SReceivedMessage reply;
        ASSERT_TRUE(client.WaitForMessage(178, reply));
    }
    EXPECT_EQ(LinesStartingWith(PluginLog(server), "class "),
              (std::vector<std::string>{"class 0 2", "class 0 0", "class 0 1", "class 0 1", "class 0 1", "class 0 0"}));
}

TEST(Spawn, RefusedSpawnIsStillAnsweredAndReportWithoutOrderIgnored)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("refuse_spawn\n"));
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Refused"));
    ASSERT_TRUE(client.SendMessage(165));
    std::vector<SReceivedMessage> vecReply = TakeUpTo(client, 178);
    EXPECT_EQ(NumbersAmong(vecReply, {182, 178}), (std::vector<int>{178}));
    // A spawn report without the server's order changes nothing.
    ASSERT_TRUE(client.SendMessage(166));
    ASSERT_TRUE(client.SendMessage(164, {0}));
    std::vector<SReceivedMessage> vecAfter = TakeUpTo(client, 178);
    EXPECT_TRUE(NumbersAmong(vecAfter, {188}).empty());
    EXPECT_EQ(PluginLog(server).find("spawn 0"), std::string::npos);
}

TEST(Spawn, DeathIsReportedOnceAndBrowsingWhileSpawnedChangesNothing)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient watcher, victim;
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(JoinAndSpawn(victim, server, "Victim"));

    // Browsing while spawned is answered and does nothing.
    ASSERT_TRUE(RoundTrip(victim));
    EXPECT_EQ(CountOf(PluginLog(server), "class 1 "), 0u);

    // Reason 5, killer slot 2 (no player there), body part 9.
    ASSERT_TRUE(victim.SendMessage(167, {5, 2, 9}));
    SReceivedMessage death;
    ASSERT_TRUE(watcher.WaitForMessage(155, death));
    auto pReader = death.MakeReader();
    EXPECT_EQ(pReader->ReadUInt32(), 0x101u);
    EXPECT_EQ(pReader->ReadUInt8(), 5);
    EXPECT_EQ(pReader->ReadUInt8(), 2);
    EXPECT_EQ(pReader->ReadUInt8(), 9);
    EXPECT_TRUE(WaitForPluginLine(server, "death 1 -1 5 9"));

    // A second report before any new state is no second death.
    ASSERT_TRUE(victim.SendMessage(167, {5, 2, 9}));
    ASSERT_TRUE(RoundTrip(victim));
    EXPECT_EQ(CountOf(PluginLog(server), "death 1 "), 1u);
}

// A player who browsed the classes stands on foot (the preview teleports),
// but he is not in the world: his death report is no death, and a class
// request while his spawn is pending moves nothing.
TEST(Spawn, DeathFromClassSelectionAndBrowsingWhileSpawnPendingChangeNothing)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("class 1 2 10 20 30 24 50\nclass 3 4 10 20 30 25 60\n"));
    CTestClient watcher, browser;
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(ConnectAndJoin(browser, server.GetPort(), "Browser"));
    ASSERT_TRUE(RoundTrip(browser));
    EXPECT_TRUE(WaitForPluginLine(server, "state 1 8 1"));

    ASSERT_TRUE(browser.SendMessage(167, {5, 2, 9}));
    ASSERT_TRUE(RoundTrip(browser));
    EXPECT_EQ(CountOf(PluginLog(server), "death 1 "), 0u);

    SReceivedMessage message;
    ASSERT_TRUE(browser.SendMessage(165));
    ASSERT_TRUE(browser.WaitForMessage(182, message));
    ASSERT_TRUE(browser.WaitForMessage(178, message));
    size_t nClassLines = CountOf(PluginLog(server), "class 1 ");
    ASSERT_TRUE(browser.SendMessage(164, {1}));
    ASSERT_TRUE(browser.WaitForMessage(178, message));
    EXPECT_EQ(CountOf(PluginLog(server), "class 1 "), nClassLines);
    for (const SReceivedMessage &received : watcher.TakeAll())
    {
        EXPECT_NE(received.nNumber, 155);
    }
}

// With the spawn classes off a player is in the world from his spawn on,
// before any report of his: a death then counts, and he can spawn again.
TEST(Spawn, DeathBeforeTheFirstReportWithoutSpawnClassesCounts)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start("", "", {}, {"chat_rules"}));
    CTestClient watcher, player;
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(ConnectAndJoin(player, server.GetPort(), "Early"));
    CWireWriter command(163);
    command.WriteText("option 18 0", 11, 16);
    ASSERT_TRUE(player.Send(command));
    ASSERT_TRUE(server.Process().WaitForFileText("chat_rules.log", "option-code 18 0\n"));

    SReceivedMessage message;
    for (int nLife = 1; nLife <= 2; ++nLife)
    {
        SCOPED_TRACE(nLife);
        ASSERT_TRUE(player.SendMessage(165));
        ASSERT_TRUE(player.WaitForMessage(182, message));
        ASSERT_TRUE(player.WaitForMessage(178, message));
        ASSERT_TRUE(player.SendMessage(166));
        ASSERT_TRUE(RoundTrip(player));
        ASSERT_EQ(CountOf(PluginLog(server), "spawn 1\n"), static_cast<size_t>(nLife));

        ASSERT_TRUE(player.SendMessage(167, {5, 255, 0}));
        ASSERT_TRUE(watcher.WaitForMessage(155, message));
        EXPECT_EQ(FirstUInt32(message), 0x101u);
        EXPECT_TRUE(WaitForPluginLine(server, "death 1 -1 5 0"));
    }
    EXPECT_EQ(CountOf(PluginLog(server), "death 1 -1 5 0\n"), 2u);
}
