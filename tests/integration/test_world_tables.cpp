// Hidden world models, key binds, markers and named texts as real clients
// see them, driven through the plugin table by the world-rules plugin.
#include "test_sync_support.h"

#include <sstream>

using namespace sync_test;

namespace
{
constexpr int PKT_HIDDEN_MODELS = 221;
constexpr int PKT_KEY_BINDS = 223;
constexpr int PKT_MARKER_CREATE = 225;
constexpr int PKT_MARKER_DESTROY = 226;
constexpr int PKT_NAMED_TEXT = 227;
constexpr int CPKT_KEY_BIND = 183;
constexpr uint64_t KEY_VALUE4_ONE = 281474976710656ull;

// A server with the world-rules plugin; Run hands it one batch of commands,
// which it carries out within one frame.
class CWorldServer : public CTestServer
{
public:
    bool Start()
    {
        STestServerSetup setup;
        setup.vecPlugins = {"world_rules"};
        return CTestServer::Start(setup);
    }

    // The log lines the batch wrote (its calls and the events they raised),
    // in order; empty when the batch was not run in time.
    std::vector<std::string> Run(const std::vector<std::string> &vecCommands)
    {
        auto doneOf = [](int nBatch) { return "done " + std::to_string(nBatch) + "\n"; };
        const int nSeq = RunCommands(vecCommands, [&](int nWaited) {
            return Process().ReadFile("world_rules.log").find(doneOf(nWaited)) != std::string::npos;
        });
        if (nSeq == 0)
            return {};
        std::string strDone = doneOf(nSeq);
        std::string strLog = Log();
        size_t nEnd = strLog.find(strDone);
        std::string strPrevious = doneOf(nSeq - 1);
        size_t nStart = nSeq == 1 ? 0 : strLog.find(strPrevious) + strPrevious.size();
        std::vector<std::string> vecLines;
        std::istringstream stream(strLog.substr(nStart, nEnd - nStart));
        for (std::string strLine; std::getline(stream, strLine);)
        {
            if (strLine.rfind("key", 0) != 0)
                vecLines.push_back(strLine);
        }
        return vecLines;
    }
    // One command whose only log line is its own result.
    std::string RunOne(const std::string &strCommand)
    {
        std::vector<std::string> vecLines = Run({strCommand});
        return vecLines.size() == 1 ? vecLines[0] : "unexpected: " + std::to_string(vecLines.size()) + " lines";
    }
    std::string Log() const { return Process().ReadFile("world_rules.log"); }
};

std::vector<std::string> Ok(const std::vector<std::string> &vecVerbs)
{
    std::vector<std::string> vecLines;
    for (const std::string &strVerb : vecVerbs)
        vecLines.push_back(strVerb + " 0 0");
    return vecLines;
}

struct SHiddenBatch
{
    uint8_t nMode = 0xFF;
    std::vector<uint64_t> vecKeys;
};

SHiddenBatch DecodeHidden(const SReceivedMessage &message)
{
    SHiddenBatch batch;
    auto pReader = message.MakeReader();
    batch.nMode = pReader->ReadUInt8();
    uint8_t nCount = pReader->ReadUInt8();
    for (uint8_t i = 0; i < nCount; ++i)
        batch.vecKeys.push_back(pReader->ReadUInt64());
    EXPECT_EQ(message.payload.size(), 2u + 8u * nCount);
    return batch;
}

SHiddenBatch NextHidden(CTestClient &client)
{
    SReceivedMessage message;
    if (!client.WaitForMessage(PKT_HIDDEN_MODELS, message))
        return {};
    return DecodeHidden(message);
}

// The entries of a key-bind message as (index, flag, key 1, key 2, key 3);
// the clear-all form as the single entry {255}.
std::vector<std::vector<int>> DecodeKeyBinds(const SReceivedMessage &message)
{
    auto pReader = message.MakeReader();
    uint8_t nCount = pReader->ReadUInt8();
    if (nCount == 255)
    {
        EXPECT_EQ(message.payload.size(), 1u);
        return {{255}};
    }
    EXPECT_EQ(message.payload.size(), 1u + 5u * nCount);
    std::vector<std::vector<int>> vecEntries;
    for (uint8_t i = 0; i < nCount; ++i)
    {
        std::vector<int> vecEntry;
        for (int nField = 0; nField < 5; ++nField)
            vecEntry.push_back(pReader->ReadUInt8());
        vecEntries.push_back(vecEntry);
    }
    return vecEntries;
}

std::vector<std::vector<int>> NextKeyBinds(CTestClient &client)
{
    SReceivedMessage message;
    if (!client.WaitForMessage(PKT_KEY_BINDS, message))
        return {{-1}};
    return DecodeKeyBinds(message);
}

struct SMarkerMessage
{
    int nNumber = -1;
    int nIndex = -1;
    float afPosition[3] = {};
    int nA = -1;
    uint32_t nB = 0;
    int nC = -1;
};

SMarkerMessage DecodeMarker(const SReceivedMessage &message)
{
    SMarkerMessage marker;
    marker.nNumber = message.nNumber;
    auto pReader = message.MakeReader();
    marker.nIndex = pReader->ReadUInt8();
    if (message.nNumber == PKT_MARKER_DESTROY)
    {
        EXPECT_EQ(message.payload.size(), 1u);
        return marker;
    }
    EXPECT_EQ(message.payload.size(), 19u);
    CWireBlock block;
    pReader->ReadBlock(block, 12);
    for (float &f : marker.afPosition)
        f = block.GetFloat();
    marker.nA = pReader->ReadUInt8();
    marker.nB = pReader->ReadUInt32();
    marker.nC = pReader->ReadUInt8();
    return marker;
}

// Marker messages as "+<index>" for a create and "-<index>" for a destroy,
// up to and including the create of the barrier index (a marker every
// client in the test sees).
std::vector<std::string> MarkerEventsUntil(CTestClient &client, int nBarrier)
{
    std::vector<std::string> vecEvents;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        for (const SReceivedMessage &message : client.TakeAll())
        {
            if (message.nNumber != PKT_MARKER_CREATE && message.nNumber != PKT_MARKER_DESTROY)
                continue;
            SMarkerMessage marker = DecodeMarker(message);
            std::string strEvent(1, marker.nNumber == PKT_MARKER_CREATE ? '+' : '-');
            vecEvents.push_back(strEvent.append(std::to_string(marker.nIndex)));
            if (marker.nNumber == PKT_MARKER_CREATE && marker.nIndex == nBarrier)
                return vecEvents;
        }
        std::this_thread::yield();
    }
    vecEvents.push_back("timeout");
    return vecEvents;
}

struct SNamedText
{
    int nId = -1;
    std::string strText;
    std::string strName;
    bool bFlag = false;
};

SNamedText DecodeNamedText(const SReceivedMessage &message)
{
    SNamedText text;
    auto pReader = message.MakeReader();
    text.nId = pReader->ReadUInt8();
    char szBuffer[300];
    uint32_t nTextLength = pReader->ReadText(szBuffer, sizeof(szBuffer), 8);
    text.strText = szBuffer;
    uint32_t nNameLength = pReader->ReadText(szBuffer, sizeof(szBuffer), 8);
    text.strName = szBuffer;
    text.bFlag = pReader->ReadFlag();
    // The single flag bit rounds the message up to a whole byte.
    EXPECT_EQ(message.payload.size(), 4u + nTextLength + nNameLength);
    return text;
}

SNamedText NextNamedText(CTestClient &client)
{
    SReceivedMessage message;
    if (!client.WaitForMessage(PKT_NAMED_TEXT, message))
        return {};
    return DecodeNamedText(message);
}

std::string Letters(size_t nLength)
{
    std::string str;
    for (size_t i = 0; i < nLength; ++i)
        str += static_cast<char>('a' + i % 26);
    return str;
}

bool SendKeyReport(CTestClient &client, uint8_t nBind, uint8_t nState)
{
    return client.SendMessage(CPKT_KEY_BIND, {nBind, nState});
}

std::vector<std::string> KeyLines(CWorldServer &server)
{
    return LinesStartingWith(server.Log(), "key");
}

// Until the line has been logged nCount times.
bool WaitForKeyLine(CWorldServer &server, const std::string &strLine, size_t nCount)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::vector<std::string> vecLines = KeyLines(server);
        if (static_cast<size_t>(std::count(vecLines.begin(), vecLines.end(), strLine)) >= nCount)
            return true;
        std::this_thread::yield();
    }
    return false;
}
} // namespace

// Hides and shows go to every player once per real change; a late joiner
// gets the whole set in batches of ten, ascending by the packed key.
TEST(WorldTables, HiddenModelsReachEveryPlayerAndLateJoiners)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));

    // 65537 keeps its low 16 bits: the second hide repeats the first key.
    EXPECT_EQ(server.Run({"hide 65537 0 0 0", "hide 1 0 0 0", "show 9 9 9 9", "hide 0 0 0 1"}),
              Ok({"hide", "hide", "show", "hide"}));
    SHiddenBatch batch = NextHidden(first);
    EXPECT_EQ(batch.nMode, 0);
    EXPECT_EQ(batch.vecKeys, std::vector<uint64_t>{1});
    batch = NextHidden(first);
    EXPECT_EQ(batch.nMode, 0);
    EXPECT_EQ(batch.vecKeys, std::vector<uint64_t>{KEY_VALUE4_ONE});

    // Ten more keys, given out of order: twelve in all.
    std::vector<std::string> vecHides;
    for (int n = 10; n >= 1; --n)
        vecHides.push_back("hide " + std::to_string(n * 3) + " " + std::to_string(n) + " 0 0");
    ASSERT_EQ(server.Run(vecHides).size(), 10u);
    std::vector<uint64_t> vecAll = {1, KEY_VALUE4_ONE};
    for (int n = 10; n >= 1; --n)
    {
        uint64_t nKey = static_cast<uint64_t>(n * 3) | static_cast<uint64_t>(n) << 16;
        EXPECT_EQ(NextHidden(first).vecKeys, std::vector<uint64_t>{nKey}) << n;
        vecAll.push_back(nKey);
    }
    std::sort(vecAll.begin(), vecAll.end());

    CTestClient second;
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    std::vector<SReceivedMessage> vecJoin = TakeUpTo(second, 152);
    ASSERT_EQ(NumbersAmong(vecJoin, {173, PKT_HIDDEN_MODELS, 152}), (std::vector<int>{173, 221, 221, 152}));
    std::vector<uint64_t> vecReceived;
    std::vector<size_t> vecCounts;
    for (const SReceivedMessage &message : vecJoin)
    {
        if (message.nNumber != PKT_HIDDEN_MODELS)
            continue;
        SHiddenBatch joinBatch = DecodeHidden(message);
        EXPECT_EQ(joinBatch.nMode, 0);
        vecCounts.push_back(joinBatch.vecKeys.size());
        vecReceived.insert(vecReceived.end(), joinBatch.vecKeys.begin(), joinBatch.vecKeys.end());
    }
    EXPECT_EQ(vecCounts, (std::vector<size_t>{10, 2}));
    EXPECT_EQ(vecReceived, vecAll);

    // Showing all goes to both in the same batches; a second show-all on the
    // empty set sends nothing, so the next message is the later hide.
    EXPECT_EQ(server.Run({"showall", "showall"}), Ok({"showall", "showall"}));
    ASSERT_EQ(server.RunOne("hide 7 0 0 0"), "hide 0 0");
    for (CTestClient *pClient : {&first, &second})
    {
        SHiddenBatch shown = NextHidden(*pClient);
        EXPECT_EQ(shown.nMode, 1);
        std::vector<uint64_t> vecShown = shown.vecKeys;
        EXPECT_EQ(vecShown.size(), 10u);
        shown = NextHidden(*pClient);
        EXPECT_EQ(shown.nMode, 1);
        vecShown.insert(vecShown.end(), shown.vecKeys.begin(), shown.vecKeys.end());
        EXPECT_EQ(vecShown, vecAll);
        shown = NextHidden(*pClient);
        EXPECT_EQ(shown.nMode, 0);
        EXPECT_EQ(shown.vecKeys, std::vector<uint64_t>{7});
    }

    // Showing the one key left sends it once with mode 1; a set of exactly
    // ten then goes to a joiner as one message.
    std::vector<std::string> vecTen = {"show 7 0 0 0", "show 7 0 0 0"};
    for (int n = 0; n < 10; ++n)
        vecTen.push_back("hide 0 0 " + std::to_string(n) + " 0");
    ASSERT_EQ(server.Run(vecTen).size(), 12u);
    batch = NextHidden(first);
    EXPECT_EQ(batch.nMode, 1);
    EXPECT_EQ(batch.vecKeys, std::vector<uint64_t>{7});
    EXPECT_EQ(NextHidden(first).vecKeys, std::vector<uint64_t>{0});
    CTestClient third;
    ASSERT_TRUE(ConnectAndJoin(third, server.GetPort(), "Third"));
    vecJoin = TakeUpTo(third, 152);
    ASSERT_EQ(NumbersAmong(vecJoin, {PKT_HIDDEN_MODELS}), std::vector<int>{221});
    for (const SReceivedMessage &message : vecJoin)
    {
        if (message.nNumber == PKT_HIDDEN_MODELS)
        {
            EXPECT_EQ(DecodeHidden(message).vecKeys.size(), 10u);
        }
    }
}

// Changes of one tick go out as one message at its end, emptied slots
// with zero keys; a joiner gets the binds that are set, and a reset tells
// everybody with the clear-all form.
TEST(WorldTables, KeyBindChangesReachPlayersOncePerTick)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));

    // Key codes go out as one byte: a code outside 0..255 is refused and
    // leaves the slot as it was (a code whose low byte is 0 would arrive as
    // a removal, -1 as key 255).
    EXPECT_EQ(
        server.Run({"bind 7 0 255 0 0", "bind 7 0 300 0 0", "bind 7 0 1 256 0", "bind 7 0 1 0 512", "bind 7 0 -1 0 0",
                    "bind 7 0 1 -256 0", "bind 3 1 65 66 67", "bindget 7", "bindget 3", "bindfree"}),
        (std::vector<std::string>{"bind 0 0", "bind 4 4", "bind 4 4", "bind 4 4", "bind 4 4", "bind 4 4", "bind 0 0",
                                  "bindget 0 0 0 255 0 0", "bindget 0 0 1 65 66 67", "bindfree 0 0"}));
    // No table went out at the join: the first message is this tick's.
    EXPECT_EQ(NextKeyBinds(first), (std::vector<std::vector<int>>{{3, 1, 65, 66, 67}, {7, 0, 255, 0, 0}}));

    // A slot written twice in one tick goes once with its last contents;
    // the previous tick sent nothing more, so this is the next message.
    EXPECT_EQ(server.Run({"unbind 3", "bind 5 1 1 2 3", "bind 5 0 4 5 6"}), Ok({"unbind", "bind", "bind"}));
    EXPECT_EQ(NextKeyBinds(first), (std::vector<std::vector<int>>{{3, 0, 0, 0, 0}, {5, 0, 4, 5, 6}}));

    CTestClient second;
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    EXPECT_EQ(NextKeyBinds(second), (std::vector<std::vector<int>>{{5, 0, 4, 5, 6}, {7, 0, 255, 0, 0}}));

    // The reset reaches both; the tick after it finds nothing changed, so
    // the next message is the later bind's.
    EXPECT_EQ(server.Run({"bind 9 1 9 9 9", "unbindall", "bindget 5"}),
              (std::vector<std::string>{"bind 0 0", "unbindall 0 0", "bindget 0 0 0 0 0 0"}));
    ASSERT_EQ(server.RunOne("bind 1 1 8 0 0"), "bind 0 0");
    for (CTestClient *pClient : {&first, &second})
    {
        EXPECT_EQ(NextKeyBinds(*pClient), (std::vector<std::vector<int>>{{255}}));
        EXPECT_EQ(NextKeyBinds(*pClient), (std::vector<std::vector<int>>{{1, 1, 8, 0, 0}}));
    }
}

// The slots' limits and argument checks, and the free-index search over a
// full table.
TEST(WorldTables, KeyBindSlotsCheckTheirArguments)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    struct SCase
    {
        const char *szCommand;
        const char *szExpected;
    };
    const SCase aCases[] = {
        {"bindfree", "bindfree 0 0"},
        {"bind 50 1 1 1 1", "bind 4 4"},
        {"unbind 50", "unbind 1 1"},
        {"unbind 4294967295", "unbind 1 1"},
        {"bindget 50", "bindget 1 1 77 77 77 77"},
        {"bindget 49", "bindget 0 0 0 0 0 0"},
        {"bindgetnull 49", "bindgetnull 0 0"},
        {"bindgetnull 50", "bindgetnull 1 1"},
        // Only the flag's low byte counts; any non-zero byte is stored as 1.
        {"bind 4 256 1 0 0", "bind 0 0"},
        {"bindget 4", "bindget 0 0 0 1 0 0"},
        {"bind 4 2 1 0 0", "bind 0 0"},
        {"bindget 4", "bindget 0 0 1 1 0 0"},
        // A negative code would reach clients as its low byte: refused, the
        // slot stays empty.
        {"bind 0 0 -1 0 0", "bind 4 4"},
        {"bindget 0", "bindget 0 0 0 0 0 0"},
        {"bindfree", "bindfree 0 0"},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(server.RunOne(c.szCommand), c.szExpected) << c.szCommand;

    // A slot whose only key is key 3 counts as used.
    std::vector<std::string> vecFill;
    for (int n = 0; n < 50; ++n)
        vecFill.push_back("bind " + std::to_string(n) + " 0 0 0 9");
    vecFill.push_back("bindfree");
    vecFill.push_back("unbind 20");
    vecFill.push_back("bindfree");
    std::vector<std::string> vecResults = server.Run(vecFill);
    ASSERT_EQ(vecResults.size(), 53u);
    EXPECT_EQ(vecResults[50], "bindfree -1 0");
    EXPECT_EQ(vecResults[52], "bindfree 20 0");
}

// A down report raises the down event for any bind that is set; any other
// state raises the up event only for a bind that fires on release; reports
// for empty binds or indexes past the table raise nothing.
TEST(WorldTables, KeyPressesReachPlugins)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Presser"));
    ASSERT_EQ(server.Run({"bind 2 1 10 0 0", "bind 5 0 11 0 0"}), Ok({"bind", "bind"}));
    struct SReport
    {
        uint8_t nBind;
        uint8_t nState;
    };
    const SReport aReports[] = {{2, 1}, {2, 0}, {2, 7}, {5, 0}, {5, 2}, {9, 1}, {50, 1}, {255, 0}, {5, 1}};
    for (const SReport &report : aReports)
        ASSERT_TRUE(SendKeyReport(client, report.nBind, report.nState));
    // The reports are handled in order, so the last one's event closes them.
    ASSERT_TRUE(WaitForKeyLine(server, "keydown 0 5", 1));
    EXPECT_EQ(KeyLines(server), (std::vector<std::string>{"keydown 0 2", "keyup 0 2", "keyup 0 2", "keydown 0 5"}));

    // Removing a bind silences it.
    ASSERT_EQ(server.Run({"unbind 2"}), Ok({"unbind"}));
    ASSERT_TRUE(SendKeyReport(client, 2, 1));
    ASSERT_TRUE(SendKeyReport(client, 5, 1));
    ASSERT_TRUE(WaitForKeyLine(server, "keydown 0 5", 2));
    EXPECT_EQ(KeyLines(server).size(), 5u);
}

// Markers reach exactly the players who can see their world, whatever the
// distance; a replaced marker is destroyed before it is created again.
TEST(WorldTables, MarkersReachThePlayersWhoSeeTheirWorld)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first;
    CTestClient second;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    ASSERT_EQ(server.RunOne("world 1 12"), "world 0 0");

    // Attribute A and C travel as their low byte, B whole.
    EXPECT_EQ(server.Run({"marker -1 0 1.5 -2.25 3000 300 -2 257"}),
              (std::vector<std::string>{"pool 7 0 0", "marker 0 0"}));
    for (CTestClient *pClient : {&first, &second})
    {
        SReceivedMessage message;
        ASSERT_TRUE(pClient->WaitForMessage(PKT_MARKER_CREATE, message));
        SMarkerMessage marker = DecodeMarker(message);
        EXPECT_EQ(marker.nIndex, 0);
        EXPECT_EQ(marker.afPosition[0], 1.5f);
        EXPECT_EQ(marker.afPosition[1], -2.25f);
        EXPECT_EQ(marker.afPosition[2], 3000.0f);
        EXPECT_EQ(marker.nA, 44);
        EXPECT_EQ(marker.nB, 0xFFFFFFFEu);
        EXPECT_EQ(marker.nC, 1);
    }

    // World 12 is the second player's, 10000 the first player's private
    // world, 10001 the second's; world 1 the first player's own.
    EXPECT_EQ(server
                  .Run({"marker 5 12 0 0 0 0 0 0", "marker 9 10000 0 0 0 0 0 0", "marker 3 1 0 0 0 0 0 0",
                        "marker 4 10001 0 0 0 0 0 0", "marker 8 99 0 0 0 0 0 0", "marker 20 0 0 0 0 0 0 0"})
                  .size(),
              12u);
    EXPECT_EQ(MarkerEventsUntil(first, 20), (std::vector<std::string>{"+9", "+3", "+20"}));
    EXPECT_EQ(MarkerEventsUntil(second, 20), (std::vector<std::string>{"+5", "+4", "+20"}));

    // Replacing marker 7 of world 0 by one of world 12: two pool events,
    // deleted then created; the first player sees it go, the second go and
    // come back.
    ASSERT_EQ(server.Run({"marker 7 0 0 0 0 0 0 0"}).size(), 2u);
    EXPECT_EQ(server.Run({"marker 7 12 1 2 3 4 5 6", "markerget 7"}),
              (std::vector<std::string>{"pool 7 7 1", "pool 7 7 0", "marker 7 0", "markerget 0 0 12 1 2 3 4 5 6"}));
    ASSERT_EQ(server.Run({"marker 21 0 0 0 0 0 0 0"}).size(), 2u);
    EXPECT_EQ(MarkerEventsUntil(first, 21), (std::vector<std::string>{"+7", "-7", "+21"}));
    EXPECT_EQ(MarkerEventsUntil(second, 21), (std::vector<std::string>{"+7", "-7", "+7", "+21"}));

    // A world change destroys what the old worlds showed, then creates what
    // the new ones show, each in index order.
    ASSERT_EQ(server.RunOne("world 0 12"), "world 0 0");
    ASSERT_EQ(server.Run({"marker 22 0 0 0 0 0 0 0"}).size(), 2u);
    EXPECT_EQ(MarkerEventsUntil(first, 22),
              (std::vector<std::string>{"-0", "-3", "-9", "-20", "-21", "+0", "+5", "+7", "+9", "+20", "+21", "+22"}));

    // So does a change of the second world.
    ASSERT_EQ(server.RunOne("secondworld 0 99"), "secondworld 0 0");
    ASSERT_EQ(server.Run({"marker 24 0 0 0 0 0 0 0"}).size(), 2u);
    EXPECT_EQ(MarkerEventsUntil(first, 24),
              (std::vector<std::string>{"-0", "-5", "-7", "-9", "-20", "-21", "-22", "+0", "+5", "+7", "+8", "+9",
                                        "+20", "+21", "+22", "+24"}));

    // A late joiner gets every marker he sees, in index order.
    CTestClient third;
    ASSERT_TRUE(ConnectAndJoin(third, server.GetPort(), "Third"));
    ASSERT_EQ(server.Run({"marker 23 0 0 0 0 0 0 0"}).size(), 2u);
    EXPECT_EQ(MarkerEventsUntil(third, 23), (std::vector<std::string>{"+0", "+3", "+20", "+21", "+22", "+24", "+23"}));
}

// The marker slots' limits and checks: bad indexes, a full table, reads of
// free slots, removal.
TEST(WorldTables, MarkerSlotsCheckTheirArguments)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    struct SCase
    {
        const char *szCommand;
        std::vector<std::string> vecExpected;
    };
    const SCase aCases[] = {
        {"marker -1 0 0 0 0 0 0 0", {"pool 7 0 0", "marker 0 0"}},
        {"marker -1 0 0 0 0 0 0 0", {"pool 7 1 0", "marker 1 0"}},
        {"marker -1 0 0 0 0 0 0 0", {"pool 7 2 0", "marker 2 0"}},
        {"marker 100 0 0 0 0 0 0 0", {"marker -1 6"}},
        {"marker -2 0 0 0 0 0 0 0", {"marker -1 6"}},
        {"marker 99 -5 0 0 0 0 0 0", {"pool 7 99 0", "marker 99 0"}},
        {"markerget 99", {"markerget 0 0 -5 0 0 0 0 0 0"}},
        {"valid 7 99", {"valid 1 0"}},
        {"valid 7 3", {"valid 0 0"}},
        {"markerget 50", {"markerget 1 1 77 77 77 77 77 77 77"}},
        {"markerget -1", {"markerget 1 1 77 77 77 77 77 77 77"}},
        {"markergetnull 99", {"markergetnull 0 0"}},
        {"unmarker 1", {"pool 7 1 1", "unmarker 0 0"}},
        {"unmarker 1", {"unmarker 1 1"}},
        {"valid 7 1", {"valid 0 0"}},
        {"unmarker 100", {"unmarker 1 1"}},
        {"markerget 1", {"markerget 1 1 77 77 77 77 77 77 77"}},
        {"marker -1 0 0 0 0 0 0 0", {"pool 7 1 0", "marker 1 0"}},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(server.Run({c.szCommand}), c.vecExpected) << c.szCommand;

    std::vector<std::string> vecFill;
    for (int n = 3; n < 99; ++n)
        vecFill.push_back("marker -1 0 0 0 0 0 0 0");
    ASSERT_EQ(server.Run(vecFill).size(), 2u * 96u);
    // Full: refused without an event.
    EXPECT_EQ(server.Run({"marker -1 0 0 0 0 0 0 0"}), (std::vector<std::string>{"marker -1 6"}));
}

// Named texts: every change to all players, the pool events with the entry
// number, the text cut to 255 and the name to 23 characters on the wire.
TEST(WorldTables, NamedTextsReachEveryPlayer)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));

    EXPECT_EQ(server.Run({"text 11 1 N #300"}), (std::vector<std::string>{"pool 4 0 0", "text 0 0"}));
    SNamedText text = NextNamedText(first);
    EXPECT_EQ(text.nId, 11);
    EXPECT_EQ(text.strText, Letters(255));
    EXPECT_EQ(text.strName, "N");
    EXPECT_TRUE(text.bFlag);

    // Refusals change nothing: the range is tested before the pointers.
    struct SCase
    {
        const char *szCommand;
        const char *szExpected;
    };
    const SCase aCases[] = {
        {"text 10 1 a b", "text 4 4"},
        {"text 31 1 a b", "text 4 4"},
        {"text 10 1 NULL b", "text 4 4"},
        {"text 12 0 NULL b", "text 5 5"},
        {"text 12 0 a NULL", "text 5 5"},
        {"untext 10", "untext 1 1"},
        {"untext 31", "untext 1 1"},
        {"untext 12", "untext 1 1"},
        // Existence asks by id, while the pool events carry the entry number.
        {"valid 4 11", "valid 1 0"},
        {"valid 4 0", "valid 0 0"},
        {"valid 4 12", "valid 0 0"},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(server.RunOne(c.szCommand), c.szExpected) << c.szCommand;

    // A name of 30 characters goes as its first 23; a flag of 256 counts as
    // clear. Removing twice: the empty form and the deleted event once.
    EXPECT_EQ(server.Run({"text 20 256 abcdefghijklmnopqrstuvwxyz0123 hello", "untext 20", "untext 20"}),
              (std::vector<std::string>{"pool 4 9 0", "text 0 0", "pool 4 9 1", "untext 0 0", "untext 1 1"}));
    text = NextNamedText(first);
    EXPECT_EQ(text.nId, 20);
    EXPECT_EQ(text.strText, "hello");
    EXPECT_EQ(text.strName, "abcdefghijklmnopqrstuvw");
    EXPECT_FALSE(text.bFlag);
    text = NextNamedText(first);
    EXPECT_EQ(text.nId, 20);
    EXPECT_EQ(text.strText, "");
    EXPECT_EQ(text.strName, "");
    EXPECT_FALSE(text.bFlag);

    // The second removal of 20 sent nothing: the next message is 11's.
    // Replacing raises the created event again and no deleted event.
    EXPECT_EQ(server.Run({"untext 11", "text 12 0 a one", "text 30 1 b two", "text 12 1 c three"}),
              (std::vector<std::string>{"pool 4 0 1", "untext 0 0", "pool 4 1 0", "text 0 0", "pool 4 19 0", "text 0 0",
                                        "pool 4 1 0", "text 0 0"}));
    std::vector<int> vecIds;
    for (int n = 0; n < 4; ++n)
        vecIds.push_back(NextNamedText(first).nId);
    EXPECT_EQ(vecIds, (std::vector<int>{11, 12, 30, 12}));

    // A joiner gets exactly the held entries, ascending: 12 and 30, then
    // the later change.
    CTestClient second;
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    ASSERT_EQ(server.Run({"text 15 0 d four"}).size(), 2u);
    text = NextNamedText(second);
    EXPECT_EQ(text.nId, 12);
    EXPECT_EQ(text.strText, "three");
    EXPECT_EQ(text.strName, "c");
    EXPECT_TRUE(text.bFlag);
    EXPECT_EQ(NextNamedText(second).nId, 30);
    EXPECT_EQ(NextNamedText(second).nId, 15);
}

// The world a joiner is sent comes in the join's fixed order: hidden
// models after the clock, then the present players, then markers, key
// binds and named texts.
TEST(WorldTables, JoinerGetsTheWorldInOrder)
{
    CWorldServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
    ASSERT_EQ(server.Run({"text 13 0 n t", "bind 0 0 1 0 0", "marker 0 0 0 0 0 0 0 0", "hide 1 2 3 4"}).size(), 6u);

    CTestClient second;
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    std::vector<SReceivedMessage> vecJoin = TakeUpTo(second, PKT_NAMED_TEXT);
    EXPECT_EQ(NumbersAmong(vecJoin, {173, PKT_HIDDEN_MODELS, 152, PKT_MARKER_CREATE, PKT_KEY_BINDS, PKT_NAMED_TEXT}),
              (std::vector<int>{173, 221, 152, 225, 223, 227}));
}
