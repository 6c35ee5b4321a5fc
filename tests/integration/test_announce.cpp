// The chat lines of deaths, and the join, leave and death lines switched
// off, as players see them.
#include "test_chat_support.h"

using namespace chat_test;

namespace
{
// One class; its colour (0xFF112233 from the spawn-rules plugin) is stored
// without its top byte and printed with six digits.
const char *const ONE_CLASS = "class 0 0 0 0 10 0 0\n";

// The grey server lines before the next message of nLast.
std::vector<SClientText> GreyLinesUpTo(CTestClient &client, int nLast)
{
    std::vector<SClientText> vecLines;
    for (const SReceivedMessage &message : TakeUpTo(client, nLast))
    {
        if (message.nNumber == 203)
            vecLines.push_back(DecodeClientText(message));
    }
    return vecLines;
}
// Waits until the spawn-rules plugin logged the whole line nCount times.
bool WaitForSpawnLogCount(CChatServer &server, const std::string &strLine, size_t nCount)
{
    std::string strNeedle(1, '\n');
    strNeedle += strLine;
    strNeedle += '\n';
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::string strLog(1, '\n');
        strLog += server.Process().ReadFile("spawn_rules.log");
        if (CountOf(strLog, strNeedle) >= nCount)
            return true;
        std::this_thread::yield();
    }
    return false;
}

// Asks to spawn and reports the spawn with the spawn classes off: no class
// sets his heading, so the round trip marks the spawn's handling.
bool SpawnWithoutClass(CTestClient &client)
{
    SReceivedMessage message;
    return client.SendMessage(165) && client.WaitForMessage(182, message) && client.WaitForMessage(178, message) &&
           client.SendMessage(166) && RoundTrip(client);
}
} // namespace

TEST(Announce, DeathLinesByKillerReasonAndBodyPart)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(ONE_CLASS));
    CTestClient killer, victim;
    ASSERT_TRUE(JoinAndSpawnAt(killer, server, "Killer", 0));
    ASSERT_TRUE(JoinAndSpawnAt(victim, server, "Victim", 0));
    struct SCase
    {
        uint8_t nKiller; // slot; 255 and 5 name nobody
        uint8_t nReason;
        uint8_t nBodyPart;
        const char *szLine;
    };
    const SCase aCases[] = {
        {0, 23, 6, "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with an Uzi to head. <*"},
        {0, 31, 3, "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with fire. <*"},
        {0, 200, 2, "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with unknown to left arm. <*"},
        {0, 69, 9, "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with nothing unknown. <*"},
        {0, 44, 1, "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with collision. <*"},
        {255, 39, 7, "*> [#112233]Victim[$FF] died in a car crash. <*"},
        {255, 39, 3, "*> [#112233]Victim[$FF] fell to death. <*"},
        {255, 40, 0, "*> [#112233]Victim[$FF] fell to death. <*"},
        {255, 43, 0, "*> [#112233]Victim[$FF] drowned. <*"},
        {255, 50, 0, "*> [#112233]Victim[$FF] drowned. <*"},
        {255, 70, 0, "*> [#112233]Victim[$FF] committed suicide. <*"},
        {255, 51, 0, "*> [#112233]Victim[$FF] exploded. <*"},
        {255, 31, 0, "*> [#112233]Victim[$FF] burned to death. <*"},
        {255, 14, 0, "*> [#112233]Victim[$FF] choked to death. <*"},
        {5, 23, 6, "*> [#112233]Victim[$FF] died for some reason. <*"},
    };
    bool bFirst = true;
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        if (!bFirst)
        {
            ASSERT_TRUE(SpawnWithClass(victim, 0));
        }
        bFirst = false;
        killer.TakeAll();
        ASSERT_TRUE(victim.SendMessage(167, {c.nReason, c.nKiller, c.nBodyPart}));
        // The line goes out before the death message itself.
        std::vector<SClientText> vecLines = GreyLinesUpTo(killer, 155);
        ASSERT_EQ(vecLines.size(), 1u);
        EXPECT_EQ(vecLines[0].strText, c.szLine);
        EXPECT_EQ(vecLines[0].nColour, 0xB0B0B0FFu);
    }
    // Deaths are not logged.
    EXPECT_EQ(server.Process().ReadFile("server_log.txt").find("Victim[$FF]"), std::string::npos);
}

// The uncoloured default of a player who never had a colour is printed as
// it is stored. He spawns with the spawn classes off, so no class colours
// him.
TEST(Announce, KillerWithoutColourShowsTheFullWord)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(ONE_CLASS));
    CTestClient killer, victim;
    ASSERT_TRUE(ConnectAndJoin(killer, server.GetPort(), "Plain"));
    ASSERT_TRUE(JoinAndSpawnAt(victim, server, "Victim", 0));
    ASSERT_TRUE(SendTalk(killer, 163, "option 18 0"));
    ASSERT_TRUE(server.WaitForPluginLine("option-code 18 0"));
    ASSERT_TRUE(SpawnWithoutClass(killer));
    killer.TakeAll();
    ASSERT_TRUE(victim.SendMessage(167, {5, 0, 1}));
    std::vector<SClientText> vecLines = GreyLinesUpTo(killer, 155);
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_EQ(vecLines[0].strText, "*> [#FFFFFFFF]Plain[$FF] killed [#112233]Victim[$FF] with a knife to torso. <*");
}

// With both options off the log lines stay and no chat line goes out.
TEST(Announce, OptionsOffKeepTheLogLinesOnly)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(ONE_CLASS));
    CTestClient watcher, victim;
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher"));
    ASSERT_TRUE(JoinAndSpawnAt(victim, server, "Victim", 0));
    ASSERT_TRUE(SendTalk(watcher, 163, "options 0 0"));
    ASSERT_TRUE(server.WaitForPluginLine("options 0 0"));
    TakeUntilScoreboard(watcher);

    ASSERT_TRUE(victim.SendMessage(167, {23, 0, 6}));
    EXPECT_TRUE(GreyLinesUpTo(watcher, 155).empty());

    CTestClient late;
    ASSERT_TRUE(ConnectAndJoin(late, server.GetPort(), "Late"));
    ASSERT_TRUE(server.WaitForLine("Player 'Late' ID 2 connected."));
    late.Disconnect();
    ASSERT_TRUE(server.WaitForLine("Player 'Late' ID 2 disconnected."));
    EXPECT_TRUE(ClientTexts(TakeUntilScoreboard(watcher)).empty());

    // Back on: the same leave is announced, with nothing before the stop
    // for a quit.
    ASSERT_TRUE(SendTalk(watcher, 163, "options 1 1"));
    ASSERT_TRUE(server.WaitForPluginLine("options 1 1"));
    CTestClient again;
    ASSERT_TRUE(ConnectAndJoin(again, server.GetPort(), "Again"));
    again.Disconnect();
    ASSERT_TRUE(server.WaitForLine("Player 'Again' ID 2 disconnected."));
    EXPECT_EQ(ClientTexts(TakeUntilScoreboard(watcher)),
              (std::vector<std::string>{"*> Again connected. <*", "*> Again disconnected. <*"}));
}

// The killer a victim's client names counts only when he is spawned in the
// victim's world: from class selection or another world the death is a
// death without a killer, in the line and for the plugins.
TEST(Announce, KillerCountsOnlyWhenSpawnedInTheVictimsWorld)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(ONE_CLASS));
    CTestClient killer, victim;
    ASSERT_TRUE(ConnectAndJoin(killer, server.GetPort(), "Killer"));
    ASSERT_TRUE(JoinAndSpawnAt(victim, server, "Victim", 0));
    const std::string strLone = "*> [#112233]Victim[$FF] died for some reason. <*";
    const std::string strKilled = "*> [#112233]Killer[$FF] killed [#112233]Victim[$FF] with an Uzi to head. <*";
    struct SCase
    {
        const char *szWhere;
        bool bSpawnKiller;
        int nKillerWorld; // set by the killer first, or 0
        const std::string &strLine;
        const char *szEvent;
        size_t nEventCount;
    };
    const SCase aCases[] = {
        {"in class selection", false, 0, strLone, "death 1 -1 23 6", 1},
        {"in another world", true, 5, strLone, "death 1 -1 23 6", 2},
        {"back in the victim's world", false, 1, strKilled, "death 1 0 23 6", 1},
    };
    bool bFirst = true;
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szWhere);
        if (c.bSpawnKiller)
        {
            ASSERT_TRUE(SpawnWithClass(killer, 0));
        }
        if (c.nKillerWorld != 0)
        {
            const std::string strWorld = std::to_string(c.nKillerWorld);
            ASSERT_TRUE(SendTalk(killer, 163, "world " + strWorld));
            ASSERT_TRUE(server.WaitForPluginLine("world-code " + strWorld + " 0"));
        }
        if (!bFirst)
        {
            ASSERT_TRUE(SpawnWithClass(victim, 0));
        }
        bFirst = false;
        killer.TakeAll();
        ASSERT_TRUE(victim.SendMessage(167, {23, 0, 6}));
        std::vector<SClientText> vecLines = GreyLinesUpTo(killer, 155);
        ASSERT_EQ(vecLines.size(), 1u);
        EXPECT_EQ(vecLines[0].strText, c.strLine);
        EXPECT_TRUE(WaitForSpawnLogCount(server, c.szEvent, c.nEventCount));
    }
}
