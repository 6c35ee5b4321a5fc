// Players streamed to each other by distance and world through the real
// streamer: creates, destroys, far-player lists and spectators.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
// Classes 0 and 1 at x = 0 and x = 300, class 2 far away at x = 1000.
const char *const THREE_PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 300 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

uint32_t IdOfSlot(int nSlot)
{
    return 0x100u + static_cast<uint32_t>(nSlot);
}

SOnFoot At(float fX)
{
    SOnFoot record;
    record.afPosition[0] = fX;
    record.afPosition[2] = 10.0f;
    return record;
}

struct SFar
{
    int nSlot;
    int16_t nX, nY, nZ;
};

// 156 or 157, whichever came last about the player; 0 for neither.
int LastStreamNumberAbout(const std::vector<SReceivedMessage> &vecMessages, uint32_t nId)
{
    int nLast = 0;
    for (const SReceivedMessage &message : vecMessages)
    {
        if ((message.nNumber == 156 || message.nNumber == 157) && FirstUInt32(message) == nId)
            nLast = message.nNumber;
    }
    return nLast;
}

std::vector<SFar> DecodeFarList(const SReceivedMessage &message)
{
    std::vector<SFar> vecFar;
    auto pReader = message.MakeReader();
    uint8_t nCount = pReader->ReadUInt8();
    for (uint8_t n = 0; n < nCount; ++n)
    {
        CWireBlock block;
        pReader->ReadBlock(block, 7);
        SFar far;
        far.nSlot = block.GetUInt8();
        far.nX = block.GetInt16();
        far.nY = block.GetInt16();
        far.nZ = block.GetInt16();
        vecFar.push_back(far);
    }
    return vecFar;
}
} // namespace

TEST(Streaming, PlayersInRangeSeeEachOtherAndLoseEachOtherOutOfRange)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(THREE_PLACES));
    CTestClient first, second;
    ASSERT_TRUE(JoinAndSpawn(first, server, "First", 0));
    ASSERT_TRUE(JoinAndSpawn(second, server, "Second", 1));
    SReceivedMessage create;
    ASSERT_TRUE(first.WaitForMessage(156, create));
    EXPECT_EQ(FirstUInt32(create), IdOfSlot(1));
    EXPECT_EQ(ReadVectorX(create, 7), 300.0f);
    ASSERT_TRUE(second.WaitForMessage(156, create));
    EXPECT_EQ(FirstUInt32(create), IdOfSlot(0));
    // On foot: vehicle 0 and seat code 0.
    auto pReader = create.MakeReader();
    pReader->SkipBytes(4 + 3 + 12 + 4);
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(pReader->ReadUInt8(), 0);

    // 345 apart is beyond the stream-out distance.
    ASSERT_TRUE(SendOnFoot(second, At(345.0f)));
    SReceivedMessage destroy;
    ASSERT_TRUE(first.WaitForMessage(157, destroy));
    EXPECT_EQ(FirstUInt32(destroy), IdOfSlot(1));
    ASSERT_TRUE(second.WaitForMessage(157, destroy));
    EXPECT_EQ(FirstUInt32(destroy), IdOfSlot(0));
    // One create each: nothing was sent twice.
    EXPECT_TRUE(IdsOf(first.TakeAll(), 156).empty());
}

// Far lists every 1500 ms hold the spawned players of the receiver's world
// that he does not have streamed in; a player in another world is neither
// streamed nor listed, even standing next to him.
TEST(Streaming, WorldsKeepPlayersApartAndFarListsFollowTheWorld)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(THREE_PLACES + std::string("odd_world 2\n")));
    CTestClient near, other, far;
    ASSERT_TRUE(JoinAndSpawn(near, server, "Near", 0));
    ASSERT_TRUE(JoinAndSpawn(other, server, "Other", 0));
    ASSERT_TRUE(JoinAndSpawn(far, server, "Far", 2));

    SReceivedMessage list;
    ASSERT_TRUE(near.WaitForMessage(198, list));
    ASSERT_TRUE(near.WaitForMessage(198, list));
    std::vector<SFar> vecFar = DecodeFarList(list);
    ASSERT_EQ(vecFar.size(), 1u);
    EXPECT_EQ(vecFar[0].nSlot, 2);
    EXPECT_EQ(vecFar[0].nX, 10000);
    EXPECT_EQ(vecFar[0].nZ, 100);
    // Two lists 1500 ms apart: every player pass has run in between. The
    // spawn streamed Other in before the plugin moved him to world 2 from the
    // spawn event; the world change streamed him out again.
    EXPECT_EQ(LastStreamNumberAbout(near.TakeAll(), IdOfSlot(1)), 157);
    // The player moved to world 2 gets one empty list after the change.
    do
    {
        ASSERT_TRUE(other.WaitForMessage(198, list));
    } while (!DecodeFarList(list).empty());
    EXPECT_EQ(LastStreamNumberAbout(other.TakeAll(), IdOfSlot(0)), 157);
}

TEST(Streaming, SpectatorSeesWhatHisTargetSees)
{
    CSyncServer server;
    // The spectator (slot 2) watches slot 0 from the moment it spawns.
    ASSERT_TRUE(server.Start(THREE_PLACES + std::string("spectate 2 0\n")));
    CTestClient spectator;
    ASSERT_TRUE(ConnectAndJoin(spectator, server.GetPort(), "Spectator0"));
    spectator.Disconnect();
    ASSERT_TRUE(server.WaitForLine("Player 'Spectator0' ID 0 disconnected."));

    CTestClient target, neighbour, watcher;
    ASSERT_TRUE(ConnectAndJoin(target, server.GetPort(), "Target"));
    ASSERT_TRUE(ConnectAndJoin(neighbour, server.GetPort(), "Neighbour"));
    ASSERT_TRUE(JoinAndSpawn(watcher, server, "Watcher", 2));
    ASSERT_TRUE(SpawnWithClass(target, 0));
    ASSERT_TRUE(SpawnWithClass(neighbour, 1));
    // Slot 0 is in its second use, so its id carries generation 2.
    const uint32_t nTargetId = 0x200;
    SReceivedMessage spectate;
    ASSERT_TRUE(watcher.WaitForMessage(177, spectate));
    EXPECT_EQ(FirstUInt32(spectate), nTargetId);

    std::set<uint32_t> seen;
    while (seen.size() < 2)
    {
        SReceivedMessage create;
        ASSERT_TRUE(watcher.WaitForMessage(156, create));
        seen.insert(FirstUInt32(create));
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{nTargetId, IdOfSlot(1)}));
}

TEST(Streaming, LeavingPlayerIsRemovedFromEveryObserver)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient first, second, leaver;
    ASSERT_TRUE(JoinAndSpawn(first, server, "First"));
    ASSERT_TRUE(JoinAndSpawn(second, server, "Second"));
    ASSERT_TRUE(JoinAndSpawn(leaver, server, "Leaver"));
    for (CTestClient *pClient : {&first, &second})
    {
        std::set<uint32_t> seen;
        while (seen.count(IdOfSlot(2)) == 0)
        {
            SReceivedMessage create;
            ASSERT_TRUE(pClient->WaitForMessage(156, create));
            seen.insert(FirstUInt32(create));
        }
    }
    leaver.Disconnect();
    for (CTestClient *pClient : {&first, &second})
    {
        SReceivedMessage destroy;
        ASSERT_TRUE(pClient->WaitForMessage(157, destroy));
        EXPECT_EQ(FirstUInt32(destroy), IdOfSlot(2));
    }
}
