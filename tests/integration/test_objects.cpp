// Objects created by a plugin through the real server: streamed to players by
// distance and world, moved and rotated over time with the clients told the
// start, target and duration, shots and touches passed to the plugin, the
// pool's limit, and deletion while players see them.
#include "test_entity_support.h"

#include <chrono>
#include <csignal>
#include <thread>

using namespace entity_test;

namespace
{
void ExpectVector(const SVec &vec, float fX, float fY, float fZ)
{
    EXPECT_EQ(vec.x, fX);
    EXPECT_EQ(vec.y, fY);
    EXPECT_EQ(vec.z, fZ);
}

std::vector<uint8_t> Id16(uint16_t nId)
{
    return {static_cast<uint8_t>(nId >> 8), static_cast<uint8_t>(nId & 0xFF)};
}

std::vector<uint8_t> ShotPayload(uint16_t nObject, uint8_t nWeapon)
{
    std::vector<uint8_t> payload = Id16(nObject);
    payload.push_back(nWeapon);
    return payload;
}
} // namespace

TEST(Objects, StreamInAndOutByDistanceAndWorld)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient near, far;
    ASSERT_TRUE(JoinAndSpawnAt(near, server, "Near", 0));
    ASSERT_TRUE(JoinAndSpawnAt(far, server, "Far", 1));
    EXPECT_EQ(server.Run("object 1337 0 0 50 10 200"), "0 0");
    EXPECT_TRUE(server.HasLogLine("pool 2 0 0"));

    SReceivedMessage message;
    ASSERT_TRUE(near.WaitForMessage(208, message));
    SObjectCreate create = DecodeObjectCreate(message);
    EXPECT_EQ(create.nSize, 35u);
    EXPECT_EQ(create.nId, 0);
    EXPECT_EQ(create.nModel, 1337);
    EXPECT_EQ(create.nAlpha, 200);
    ExpectVector(create.vecPosition, 0.0f, 50.0f, 10.0f);
    EXPECT_EQ(create.rotation, (SQuat{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(create.nFlags, 0);
    EXPECT_EQ(create.nMotion, 0);
    EXPECT_EQ(server.Run("object_streamed 0 0"), "1 0");
    EXPECT_EQ(server.Run("object_streamed 0 1"), "0 0");
    EXPECT_EQ(server.Run("object_streamed 0 7"), "0 1");

    // 300 along x is beyond the stream-out distance of 260 from (0, 50).
    ASSERT_TRUE(StandAt(near, 300.0f));
    ASSERT_TRUE(WaitForMessageAbout(near, 209, 0, message));
    ASSERT_TRUE(StandAt(near, 0.0f));
    ASSERT_TRUE(WaitForMessageAbout(near, 208, 0, message));
    // Another world takes it away at once, and back brings it at once.
    EXPECT_EQ(server.Run("world 0 5"), "0 0");
    ASSERT_TRUE(WaitForMessageAbout(near, 209, 0, message));
    EXPECT_EQ(server.Run("get_world 0"), "5 0");
    EXPECT_EQ(server.Run("world 0 0"), "0 0");
    ASSERT_TRUE(WaitForMessageAbout(near, 208, 0, message));

    ASSERT_TRUE(RoundTrip(far));
    EXPECT_TRUE(Ids16Of(far.TakeAll(), 208).empty());
}

TEST(Objects, MovesAndRotationsRunOverTimeAndReachTheirTargets)
{
    CEntityServer server;
    // Four times faster: a 2000 ms move takes half a second.
    ASSERT_TRUE(server.Start(4));
    CTestClient watcher;
    ASSERT_TRUE(JoinAndSpawnAt(watcher, server, "Watcher", 0));
    EXPECT_EQ(server.Run("object 1 0 0 50 10 255"), "0 0");
    SReceivedMessage message;
    ASSERT_TRUE(watcher.WaitForMessage(208, message));

    // 70000 ms travel as their low 16 bits; the server keeps all of them.
    EXPECT_EQ(server.Run("move_to 0 100 50 10 70000"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(213, message));
    auto pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(pReader->ReadUInt16(), 70000 - 65536);
    ExpectVector(ReadVector(*pReader), 0.0f, 50.0f, 10.0f);
    ExpectVector(ReadVector(*pReader), 100.0f, 50.0f, 10.0f);

    // A player streaming it in mid-move gets where it is, the full time
    // left and the target, the position matching the time left.
    CTestClient late;
    ASSERT_TRUE(JoinAndSpawnAt(late, server, "Late", 0));
    ASSERT_TRUE(WaitForMessageAbout(late, 208, 0, message));
    SObjectCreate create = DecodeObjectCreate(message);
    EXPECT_EQ(create.nSize, 51u);
    EXPECT_EQ(create.nMotion, 1);
    EXPECT_GT(create.nMoveLeft, 70000u - 65536u);
    EXPECT_LT(create.nMoveLeft, 70000u);
    ExpectVector(create.vecMoveTarget, 100.0f, 50.0f, 10.0f);
    EXPECT_EQ(create.vecPosition.x, 100.0f * (static_cast<float>(70000 - create.nMoveLeft) / 70000.0f));
    const std::vector<float> vecNow = Numbers(server.Run("position 0"));
    ASSERT_EQ(vecNow.size(), 5u);
    EXPECT_GT(vecNow[2], create.vecPosition.x);
    EXPECT_LT(vecNow[2], 100.0f);

    // A negative duration places it at once: 215, never 213.
    EXPECT_EQ(server.Run("move_to 0 20 50 10 -1"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(215, message));
    pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    ExpectVector(ReadVector(*pReader), 20.0f, 50.0f, 10.0f);
    EXPECT_EQ(server.Run("position 0"), "0 0 20.0000 50.0000 10.0000");

    // Two moves by one unit, the second during the first, end two units on.
    EXPECT_EQ(server.Run("move_by 0 1 0 0 2000"), "0 0");
    EXPECT_EQ(server.Run("move_by 0 1 0 0 2000"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(213, message));
    ASSERT_TRUE(watcher.WaitForMessage(213, message));
    pReader = message.MakeReader();
    pReader->SkipBytes(4 + 12);
    ExpectVector(ReadVector(*pReader), 22.0f, 50.0f, 10.0f);
    EXPECT_TRUE(CEntityServer::WaitUntil([&] { return server.Run("position 0") == "0 0 22.0000 50.0000 10.0000"; }));

    EXPECT_EQ(server.Run("rotate_to 0 0 0 0.6 0.8 2000"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(212, message));
    pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(pReader->ReadUInt16(), 2000);
    EXPECT_EQ(ReadQuat(*pReader), (SQuat{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ReadQuat(*pReader), (SQuat{0.0f, 0.0f, 0.6f, 0.8f}));
    EXPECT_TRUE(
        CEntityServer::WaitUntil([&] { return server.Run("rotation 0") == "0 0 0.0000 0.0000 0.6000 0.8000"; }));

    // No time: 214 with the quaternion as given, not of unit length.
    EXPECT_EQ(server.Run("rotate_to 0 0 0 0 2 0"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(214, message));
    pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(ReadQuat(*pReader), (SQuat{0.0f, 0.0f, 0.0f, 2.0f}));
    EXPECT_EQ(server.Run("rotation 0"), "0 0 0.0000 0.0000 0.0000 2.0000");

    // A target outside the world box is clamped before the move starts.
    EXPECT_EQ(server.Run("move_to 0 5000 50 10 1000"), "0 0");
    ASSERT_TRUE(watcher.WaitForMessage(213, message));
    pReader = message.MakeReader();
    pReader->SkipBytes(4 + 12);
    ExpectVector(ReadVector(*pReader), 1550.0f, 50.0f, 10.0f);
}

TEST(Objects, AlphaAndReportFlagsReachTheViewers)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient viewer;
    ASSERT_TRUE(JoinAndSpawnAt(viewer, server, "Viewer", 0));
    EXPECT_EQ(server.Run("object 1 0 0 50 10 255"), "0 0");
    SReceivedMessage message;
    ASSERT_TRUE(viewer.WaitForMessage(208, message));

    // Unchanged alpha still fades; the fade time travels as its low 16 bits.
    EXPECT_EQ(server.Run("alpha 0 300 70000"), "0 0");
    ASSERT_TRUE(viewer.WaitForMessage(210, message));
    EXPECT_EQ(message.payload, (std::vector<uint8_t>{0, 0, 255, 0x11, 0x70}));
    EXPECT_EQ(server.Run("alpha 0 -20 5"), "0 0");
    EXPECT_EQ(server.Run("get_alpha 0"), "0 0");

    EXPECT_EQ(server.Run("flag1 0 1"), "0 0");
    EXPECT_EQ(server.Run("flag2 0 0"), "0 0");
    EXPECT_EQ(server.Run("flag1 0 1"), "0 0");
    EXPECT_EQ(server.Run("flag2 0 256"), "0 0");
    EXPECT_EQ(server.Run("flags 0"), "1 0 0");
    EXPECT_EQ(server.Run("flag2 0 1"), "0 0");
    ASSERT_TRUE(RoundTrip(viewer));
    // One 211 per change of the byte: on, then both; unchanged bytes send
    // nothing.
    std::vector<SReceivedMessage> vecMessages = viewer.TakeAll();
    std::vector<std::vector<uint8_t>> vecFlags;
    for (const SReceivedMessage &received : vecMessages)
    {
        if (received.nNumber == 211)
            vecFlags.push_back(received.payload);
    }
    EXPECT_EQ(vecFlags, (std::vector<std::vector<uint8_t>>{{0, 0, 1}, {0, 0, 3}}));
    EXPECT_EQ(Ids16Of(vecMessages, 210).size(), 1u);

    // A later viewer gets the flags in the create message.
    CTestClient late;
    ASSERT_TRUE(JoinAndSpawnAt(late, server, "Late", 0));
    ASSERT_TRUE(late.WaitForMessage(208, message));
    EXPECT_EQ(DecodeObjectCreate(message).nFlags, 3);
    EXPECT_EQ(DecodeObjectCreate(message).nAlpha, 0);
}

TEST(Objects, ShotsAndTouchesReachThePluginOnlyFromPlayersWhoSeeTheObject)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient shooter;
    ASSERT_TRUE(JoinAndSpawnAt(shooter, server, "Shooter", 0));
    EXPECT_EQ(server.Run("object 1 0 0 50 10 255"), "0 0");
    EXPECT_EQ(server.Run("object 2 0 -2000 0 10 255"), "1 0");
    SReceivedMessage message;
    ASSERT_TRUE(shooter.WaitForMessage(208, message));

    // The far object, one that does not exist, then the near one: the
    // handler takes them in order, so once the near touch is in, the others
    // have been handled.
    ASSERT_TRUE(shooter.SendMessage(181, ShotPayload(1, 24)));
    ASSERT_TRUE(shooter.SendMessage(182, Id16(1)));
    ASSERT_TRUE(shooter.SendMessage(181, ShotPayload(2999, 24)));
    ASSERT_TRUE(shooter.SendMessage(181, ShotPayload(0, 24)));
    ASSERT_TRUE(shooter.SendMessage(182, Id16(0)));
    ASSERT_TRUE(server.WaitForLogLine("touch 0 0"));
    EXPECT_TRUE(server.HasLogLine("shot 0 0 24"));
    EXPECT_EQ(CountOf(server.Log(), "shot "), 1u);
    EXPECT_EQ(CountOf(server.Log(), "touch "), 1u);

    // Deleted from inside the event it is only marked: the call answers 0,
    // the object is still read, and it goes when the event has ended.
    EXPECT_EQ(server.Run("delete_in_events 1"), "1 0");
    ASSERT_TRUE(shooter.SendMessage(181, ShotPayload(0, 31)));
    ASSERT_TRUE(WaitForMessageAbout(shooter, 209, 0, message));
    const std::string strLog = server.Log();
    ASSERT_NE(strLog.find("shot 0 0 31\ninside 0 0 1\n"), std::string::npos) << strLog;
    EXPECT_LT(strLog.find("inside 0 0 1"), strLog.find("pool 2 0 1"));
    EXPECT_EQ(server.Run("model 0"), "0 1");
}

TEST(Objects, PoolHoldsThreeThousandAndReusesAFreedId)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Run("quiet 1"), "1 0");
    EXPECT_EQ(server.Run("fill_objects -2000 -1900 0"), "3000 6");
    EXPECT_EQ(server.Run("model 2999"), "1000 0");
    EXPECT_EQ(server.Run("model 3000"), "0 1");
    EXPECT_EQ(server.Run("model -1"), "0 1");
    EXPECT_EQ(server.Run("valid 2 17"), "1 0");
    EXPECT_EQ(server.Run("delete_object 17"), "0 0");
    EXPECT_EQ(server.Run("delete_object 17"), "1 1");
    EXPECT_EQ(server.Run("valid 2 17"), "0 0");
    EXPECT_EQ(server.Run("valid 2 3000"), "0 0");
    EXPECT_EQ(server.Run("object 5 0 0 0 0 255"), "17 0");
    EXPECT_EQ(server.Run("object 5 0 0 0 0 255"), "-1 6");
    // Shut-down takes every object down with its pool.
    ASSERT_TRUE(server.Process().Signal(SIGTERM));
    EXPECT_EQ(server.Process().WaitExit(), 0);
}

TEST(Objects, DeletedObjectLeavesEveryViewerAndShutDownRemovesTheRest)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first, second;
    ASSERT_TRUE(JoinAndSpawnAt(first, server, "First", 0));
    ASSERT_TRUE(JoinAndSpawnAt(second, server, "Second", 0));
    EXPECT_EQ(server.Run("object 1 0 0 50 10 255"), "0 0");
    EXPECT_EQ(server.Run("object 2 0 0 60 10 255"), "1 0");
    SReceivedMessage message;
    for (CTestClient *pClient : {&first, &second})
    {
        ASSERT_TRUE(WaitForMessageAbout(*pClient, 208, 1, message));
    }
    EXPECT_EQ(server.Run("delete_object 0"), "0 0");
    EXPECT_TRUE(server.HasLogLine("pool 2 0 1"));
    for (CTestClient *pClient : {&first, &second})
    {
        ASSERT_TRUE(WaitForMessageAbout(*pClient, 209, 0, message));
    }
    EXPECT_EQ(server.Run("position 0"), "1 1 0.0000 0.0000 0.0000");

    ASSERT_TRUE(server.Process().Signal(SIGTERM));
    for (CTestClient *pClient : {&first, &second})
    {
        ASSERT_TRUE(WaitForMessageAbout(*pClient, 209, 1, message));
    }
    EXPECT_EQ(server.Process().WaitExit(), 0);
    EXPECT_TRUE(server.HasLogLine("pool 2 1 1"));
}

// A plugin creating entities from every deletion event: while the server
// runs it gets them, during the shut-down's teardown none, so the teardown
// ends and leaves nothing behind.
TEST(Objects, ShutDownTakesNoNewEntitiesFromItsDeletionEvents)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Run("object 1 0 0 0 0 255"), "0 0");
    EXPECT_EQ(server.Run("checkpoint -1 0 0 0 0 10 1 2 3 4 2"), "0 0");
    EXPECT_EQ(server.Run("recreate 1"), "1 0");
    EXPECT_EQ(server.Run("delete_object 0"), "0 0");
    // The deleted object still holds its slot while its deletion is raised.
    EXPECT_TRUE(server.HasLogLine("recreate 1 1"));
    ASSERT_TRUE(server.Process().Signal(SIGTERM));
    EXPECT_EQ(server.Process().WaitExit(), 0);
    const std::string strLog = server.Log();
    const std::string strTeardown = strLog.substr(strLog.find("shutdown\n"));
    EXPECT_EQ(CountOf(strTeardown, "recreate -1 -1\n"), 3u) << strTeardown;
    EXPECT_EQ(CountOf(strTeardown, " 0\n"), 0u) << strTeardown;
}

// The tick keeps a moving object's grid cell up to date, so the players'
// own streaming passes find it coming into range and see it leave.
TEST(Objects, MovingObjectStreamsInAndOutAsItTravels)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start(4));
    CTestClient player;
    ASSERT_TRUE(JoinAndSpawnAt(player, server, "Player", 0));
    EXPECT_EQ(server.Run("object 1 0 0 800 10 255"), "0 0");
    EXPECT_EQ(server.Run("object_streamed 0 0"), "0 0");
    EXPECT_EQ(server.Run("move_to 0 0 0 10 4000"), "0 0");
    SReceivedMessage message;
    ASSERT_TRUE(WaitForMessageAbout(player, 208, 0, message));
    const SObjectCreate create = DecodeObjectCreate(message);
    EXPECT_LE(create.vecPosition.y, 240.0f);
    EXPECT_EQ(server.Run("move_to 0 0 800 10 4000"), "0 0");
    ASSERT_TRUE(WaitForMessageAbout(player, 209, 0, message));
    const std::vector<float> vecAt = Numbers(server.Run("position 0"));
    ASSERT_EQ(vecAt.size(), 5u);
    EXPECT_GT(vecAt[3], 260.0f);
}

// A player standing on an object reports an offset in the object's frame:
// his world position is the object's position plus the offset turned by the
// object's rotation. A surface id that names no object is a world position.
TEST(Objects, PlayerStandingOnAnObjectIsPlacedInItsFrame)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient walker;
    ASSERT_TRUE(JoinAndSpawnAt(walker, server, "Walker", 0));
    EXPECT_EQ(server.Run("object 1 0 0 50 10 255"), "0 0");
    // Half a turn about z, at once.
    EXPECT_EQ(server.Run("rotate_to 0 0 0 1 0 0"), "0 0");

    SOnFoot onTop;
    onTop.nSurface = 1001;
    onTop.afPosition[0] = 1.0f;
    onTop.afPosition[1] = 2.0f;
    onTop.afPosition[2] = 3.0f;
    ASSERT_TRUE(SendOnFoot(walker, onTop));
    ASSERT_TRUE(RoundTrip(walker));
    EXPECT_EQ(server.Run("player_pos 0"), "0 0 -1.0000 48.0000 13.0000");
    EXPECT_EQ(server.Run("player_object 0"), "0 0");

    SOnFoot nowhere;
    nowhere.nSurface = 1001 + 5;
    nowhere.afPosition[0] = 7.0f;
    nowhere.afPosition[1] = 8.0f;
    nowhere.afPosition[2] = 9.0f;
    ASSERT_TRUE(SendOnFoot(walker, nowhere));
    ASSERT_TRUE(RoundTrip(walker));
    EXPECT_EQ(server.Run("player_pos 0"), "0 0 7.0000 8.0000 9.0000");
    EXPECT_EQ(server.Run("player_object 0"), "-1 0");
}

// Everything a spawned player must be shown at once (here 3000 objects and
// then 2000 checkpoints created around him, each streamed in as it is made)
// reaches his client complete and in the order it was sent, though the
// server holds most of such a burst back from RakNet for a while.
TEST(Objects, BurstOfCreatesArrivesWholeAndInOrder)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Run("quiet 1"), "1 0");
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Burst", 0));
    EXPECT_EQ(server.Run("fill_objects 0 50 10"), "3000 6");
    EXPECT_EQ(server.Run("fill_checkpoints 0 60 10"), "2000 6");

    std::vector<std::pair<int, uint16_t>> vecCreates;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (vecCreates.size() < 5000 && std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        for (const SReceivedMessage &received : client.TakeAll())
        {
            if (received.nNumber == 208 || received.nNumber == 228)
                vecCreates.emplace_back(received.nNumber, FirstUInt16(received));
        }
        std::this_thread::yield();
    }
    ASSERT_EQ(vecCreates.size(), 5000u);
    for (size_t i = 0; i < vecCreates.size(); ++i)
    {
        const std::pair<int, uint16_t> expected = i < 3000 ? std::make_pair(208, static_cast<uint16_t>(i))
                                                           : std::make_pair(228, static_cast<uint16_t>(i - 3000));
        ASSERT_EQ(vecCreates[i], expected) << "at " << i;
    }
}
