// Checkpoints created by a plugin through the real server: shown to every
// player or to their owner alone, their messages, crossings passed to the
// plugin as reported, the pool's limit, and an owner who leaves.
#include "test_entity_support.h"

using namespace entity_test;

namespace
{
struct SCheckpointCreate
{
    uint16_t nId = 0;
    uint8_t nSphere = 0;
    SVec vecPosition;
    uint8_t anColour[4] = {};
    float fRadius = 0.0f;
    size_t nSize = 0;
};

SCheckpointCreate DecodeCheckpointCreate(const SReceivedMessage &message)
{
    SCheckpointCreate create;
    auto pReader = message.MakeReader();
    create.nId = pReader->ReadUInt16();
    create.nSphere = pReader->ReadUInt8();
    create.vecPosition = ReadVector(*pReader);
    for (uint8_t &nByte : create.anColour)
        nByte = pReader->ReadUInt8();
    create.fRadius = pReader->ReadFloat();
    create.nSize = message.payload.size();
    return create;
}

std::vector<uint8_t> Crossing(uint16_t nCheckpoint, bool bEntered)
{
    return {static_cast<uint8_t>(nCheckpoint >> 8), static_cast<uint8_t>(nCheckpoint & 0xFF),
            static_cast<uint8_t>(bEntered ? 0x80 : 0x00)};
}
} // namespace

TEST(Checkpoints, ShownToEveryPlayerOrToTheOwnerAloneAndCrossingsReachThePlugin)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient first, second;
    ASSERT_TRUE(JoinAndSpawnAt(first, server, "First", 0));
    ASSERT_TRUE(JoinAndSpawnAt(second, server, "Second", 0));

    // The colour is clamped byte by byte.
    EXPECT_EQ(server.Run("checkpoint -1 0 7 0 50 10 300 -5 128 255 4.5"), "0 0");
    EXPECT_TRUE(server.HasLogLine("pool 8 0 0"));
    SReceivedMessage message;
    for (CTestClient *pClient : {&first, &second})
    {
        ASSERT_TRUE(WaitForMessageAbout(*pClient, 228, 0, message));
        SCheckpointCreate create = DecodeCheckpointCreate(message);
        EXPECT_EQ(create.nSize, 23u);
        EXPECT_EQ(create.nSphere, 1);
        EXPECT_EQ(create.vecPosition.x, 0.0f);
        EXPECT_EQ(create.vecPosition.y, 50.0f);
        EXPECT_EQ(create.vecPosition.z, 10.0f);
        EXPECT_EQ(std::vector<uint8_t>(create.anColour, create.anColour + 4), (std::vector<uint8_t>{255, 0, 128, 255}));
        EXPECT_EQ(create.fRadius, 4.5f);
    }
    EXPECT_EQ(server.Run("checkpoint 1 0 0 0 60 10 1 2 3 4 2"), "1 0");
    ASSERT_TRUE(WaitForMessageAbout(second, 228, 1, message));
    EXPECT_EQ(DecodeCheckpointCreate(message).nSphere, 0);
    EXPECT_EQ(server.Run("checkpoint 7 0 0 0 0 10 1 2 3 4 2"), "-1 1");
    EXPECT_EQ(server.Run("cp_owner 0"), "-1 0");
    EXPECT_EQ(server.Run("cp_owner 1"), "1 0");
    EXPECT_EQ(server.Run("cp_owner 2"), "0 1");
    EXPECT_EQ(server.Run("cp_sphere 0"), "1 0");

    // Standing right at it through his own streaming passes, the other
    // player still never gets the owned checkpoint.
    ASSERT_TRUE(WaitForOwnStreamingPass(server, first));
    EXPECT_EQ(server.Run("cp_streamed 1 0"), "0 0");
    EXPECT_EQ(server.Run("cp_streamed 1 1"), "1 0");
    EXPECT_EQ(Ids16Of(first.TakeAll(), 228), std::vector<uint16_t>{});

    // Crossings are taken as reported: also for a checkpoint the reporter
    // never had.
    ASSERT_TRUE(first.SendMessage(186, Crossing(1, true)));
    ASSERT_TRUE(first.SendMessage(186, Crossing(0, false)));
    ASSERT_TRUE(first.SendMessage(186, Crossing(1999, true)));
    ASSERT_TRUE(second.SendMessage(186, Crossing(1, true)));
    ASSERT_TRUE(server.WaitForLogLine("enter 1 1"));
    ASSERT_TRUE(server.WaitForLogLine("exit 0 0"));
    EXPECT_TRUE(server.HasLogLine("enter 1 0"));
    EXPECT_EQ(CountOf(server.Log(), "enter "), 2u);

    // Deleting it takes it from everyone who sees it.
    EXPECT_EQ(server.Run("delete_checkpoint 0"), "0 0");
    for (CTestClient *pClient : {&first, &second})
    {
        ASSERT_TRUE(WaitForMessageAbout(*pClient, 229, 0, message));
    }
    EXPECT_TRUE(server.HasLogLine("pool 8 0 1"));
    EXPECT_EQ(server.Run("delete_checkpoint 0"), "1 1");
}

TEST(Checkpoints, ChangesReachTheViewersInTheirOwnForms)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient viewer;
    ASSERT_TRUE(JoinAndSpawnAt(viewer, server, "Viewer", 1));

    // Stored and sent inside the world box.
    EXPECT_EQ(server.Run("checkpoint -1 0 0 5000 0 10 1 2 3 4 2"), "0 0");
    SReceivedMessage message;
    ASSERT_TRUE(viewer.WaitForMessage(228, message));
    EXPECT_EQ(DecodeCheckpointCreate(message).vecPosition.x, 1550.0f);
    EXPECT_EQ(server.Run("cp_position 0"), "0 0 1550.0000 0.0000 10.0000");

    // The radius form is 6 bytes; the position form 14, x, y, z in order.
    EXPECT_EQ(server.Run("cp_radius 0 7.5"), "0 0");
    ASSERT_TRUE(viewer.WaitForMessage(230, message));
    ASSERT_EQ(message.payload.size(), 6u);
    auto pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(pReader->ReadFloat(), 7.5f);
    EXPECT_EQ(server.Run("get_cp_radius 0"), "0 0 7.5000");

    EXPECT_EQ(server.Run("cp_place 0 1500 10 20"), "0 0");
    ASSERT_TRUE(viewer.WaitForMessage(230, message));
    ASSERT_EQ(message.payload.size(), 14u);
    pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(pReader->ReadFloat(), 1500.0f);
    EXPECT_EQ(pReader->ReadFloat(), 10.0f);
    EXPECT_EQ(pReader->ReadFloat(), 20.0f);

    // The same colour is sent again.
    EXPECT_EQ(server.Run("cp_colour 0 1 2 3 4"), "0 0");
    ASSERT_TRUE(viewer.WaitForMessage(231, message));
    EXPECT_EQ(message.payload, (std::vector<uint8_t>{0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(server.Run("get_cp_colour 0"), "0 0 1 2 3 4");
    EXPECT_EQ(server.Run("get_cp_colour 9"), "1 1 0 0 0 0");

    // The same world changes nothing; another takes it away.
    EXPECT_EQ(server.Run("cp_world 0 0"), "0 0");
    EXPECT_EQ(server.Run("cp_world 0 3"), "0 0");
    ASSERT_TRUE(viewer.WaitForMessage(229, message));
    EXPECT_EQ(server.Run("get_cp_world 0"), "3 0");
    EXPECT_EQ(Ids16Of(viewer.TakeAll(), 228), std::vector<uint16_t>{});
}

TEST(Checkpoints, PoolHoldsTwoThousandAndReusesAFreedId)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Run("quiet 1"), "1 0");
    EXPECT_EQ(server.Run("fill_checkpoints -2000 -1900 0"), "2000 6");
    EXPECT_EQ(server.Run("get_cp_world 2000"), "0 1");
    EXPECT_EQ(server.Run("valid 8 1999"), "1 0");
    EXPECT_EQ(server.Run("delete_checkpoint 1999"), "0 0");
    EXPECT_EQ(server.Run("valid 8 1999"), "0 0");
    EXPECT_EQ(server.Run("valid 8 -1"), "0 0");
    EXPECT_EQ(server.Run("checkpoint -1 0 0 0 0 10 1 2 3 4 2"), "1999 0");
    EXPECT_EQ(server.Run("checkpoint -1 0 0 0 0 10 1 2 3 4 2"), "-1 6");
}

// The owner's reference does not pass to the next player in his slot: the
// checkpoint he leaves behind is shown to nobody.
TEST(Checkpoints, CheckpointOfAnOwnerWhoLeftIsShownToNobody)
{
    CEntityServer server;
    ASSERT_TRUE(server.Start());
    CTestClient owner, other;
    ASSERT_TRUE(JoinAndSpawnAt(owner, server, "Owner", 0));
    ASSERT_TRUE(JoinAndSpawnAt(other, server, "Other", 0));
    EXPECT_EQ(server.Run("checkpoint 0 0 0 0 50 10 1 2 3 4 2"), "0 0");
    SReceivedMessage message;
    ASSERT_TRUE(owner.WaitForMessage(228, message));

    owner.Disconnect();
    ASSERT_TRUE(other.WaitForMessage(153, message));
    EXPECT_EQ(server.Run("cp_owner 0"), "-1 1");

    CTestClient successor;
    ASSERT_TRUE(JoinAndSpawnAt(successor, server, "Successor", 0));
    ASSERT_TRUE(WaitForOwnStreamingPass(server, successor));
    EXPECT_EQ(server.Run("cp_streamed 0 0"), "0 0");
    EXPECT_EQ(Ids16Of(successor.TakeAll(), 228), std::vector<uint16_t>{});
    EXPECT_EQ(server.Run("cp_owner 0"), "-1 1");
}
