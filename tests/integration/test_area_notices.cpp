// A plugin's explosions and positioned notices reach the players near the
// point who can see its world.
#include "test_chat_support.h"

using namespace chat_test;

namespace
{
// Classes 0 and 1 at the origin, class 2 far off; odd slots are moved to
// world 2 as they spawn, the others stay in world 1.
const char *const NOTICE_WORLD = "class 0 0 0 0 10 0 0\nclass 0 0 0 0 10 0 0\nclass 0 0 1000 0 10 0 0\nodd_world 2\n";

struct SThreePlaces
{
    // Slot 0 near in world 1, slot 1 near in world 2, slot 2 far in world 1.
    CTestClient aClients[3];
    bool Spawn(CChatServer &server)
    {
        return JoinAndSpawnAt(aClients[0], server, "Near", 0) && JoinAndSpawnAt(aClients[1], server, "Other", 1) &&
               JoinAndSpawnAt(aClients[2], server, "Away", 2);
    }
    // Which of the three got a message of the number since the last call.
    std::vector<int> Receivers(int nNumber, std::vector<SReceivedMessage> *pFirst = nullptr)
    {
        std::vector<int> vecReceivers;
        for (int n = 0; n < 3; ++n)
        {
            for (const SReceivedMessage &message : TakeUntilScoreboard(aClients[n]))
            {
                if (message.nNumber != nNumber)
                    continue;
                vecReceivers.push_back(n);
                if (pFirst != nullptr)
                    pFirst->push_back(message);
            }
        }
        return vecReceivers;
    }
};
} // namespace

TEST(AreaNotices, ExplosionsByWorldAndPlace)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(NOTICE_WORLD));
    SThreePlaces places;
    ASSERT_TRUE(places.Spawn(server));
    places.Receivers(201);
    struct SCase
    {
        const char *szCommand;
        int nCode;
        std::vector<int> vecReceivers;
    };
    const SCase aCases[] = {
        {"explode 1 11 0 0 10 -1 300", 0, {0}}, {"explode 0 3 0 0 10 1 0", 0, {0, 1}},
        {"explode 3 3 0 0 10 -1 0", 0, {}},     {"explode 1 3 1000 0 10 -1 0", 0, {2}},
        {"explode 1 12 0 0 10 -1 0", 4, {}},    {"explode 1 3 0 0 10 7 0", 1, {}},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szCommand);
        ASSERT_TRUE(SendTalk(places.aClients[0], 163, c.szCommand));
        ASSERT_TRUE(server.WaitForPluginLine("command 0 " + std::string(c.szCommand)));
        std::vector<SReceivedMessage> vecMessages;
        EXPECT_EQ(places.Receivers(201, &vecMessages), c.vecReceivers);
        EXPECT_EQ(LinesStartingWith(server.ChatLog(), "explode-code ").back(),
                  "explode-code " + std::to_string(c.nCode));
    }
    // The first case's message: kind, point, nobody responsible, the
    // extra's low byte and no vehicle.
    ASSERT_TRUE(SendTalk(places.aClients[0], 163, "explode 1 11 5 6 7 -1 300"));
    SReceivedMessage message;
    ASSERT_TRUE(places.aClients[0].WaitForMessage(201, message));
    auto pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt8(), 11);
    EXPECT_EQ(pReader->ReadFloat(), 5.0f);
    EXPECT_EQ(pReader->ReadFloat(), 6.0f);
    EXPECT_EQ(pReader->ReadFloat(), 7.0f);
    EXPECT_EQ(pReader->ReadUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(pReader->ReadUInt8(), 44);
    EXPECT_EQ(pReader->ReadUInt16(), 0);
    EXPECT_EQ(message.payload.size(), 20u);
    // Responsible player 1 travels as his id.
    ASSERT_TRUE(SendTalk(places.aClients[0], 163, "explode 0 3 0 0 10 1 0"));
    ASSERT_TRUE(places.aClients[1].WaitForMessage(201, message));
    pReader = message.MakeReader();
    pReader->SkipBytes(13);
    EXPECT_EQ(pReader->ReadUInt32(), IdOfSlot(1));
}

TEST(AreaNotices, PositionedNoticesByWorldPlaceAndValue)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(NOTICE_WORLD));
    SThreePlaces places;
    ASSERT_TRUE(places.Spawn(server));
    places.Receivers(202);
    struct SCase
    {
        const char *szCommand;
        int nCode;
        std::vector<int> vecReceivers;
        uint16_t nValue;
    };
    const SCase aCases[] = {
        // Not a number: every player of the world, wherever he is.
        {"notice 1 9941 nan 0 0", 0, {0, 2}, 9941},
        {"notice 2 5 nan 0 0", 0, {1}, 5},
        {"notice 1 50000 0 0 10", 0, {0}, 50000},
        {"notice 0 65535 1000 0 10", 0, {2}, 65535},
        // The message carries 16 bits: a larger value would arrive as
        // another one.
        {"notice 0 65536 1000 0 10", 4, {}, 0},
        {"notice 0 99999 1000 0 10", 4, {}, 0},
        // Only NaN means the whole world; an infinity is refused.
        {"notice 1 5 inf 0 10", 4, {}, 0},
        {"notice 1 5 0 -inf 10", 4, {}, 0},
        {"notice 1 9942 0 0 10", 4, {}, 0},
        {"notice 1 100000 0 0 10", 4, {}, 0},
        {"notice 1 -1 0 0 10", 4, {}, 0},
        {"notice 3 7 0 0 10", 0, {}, 0},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szCommand);
        ASSERT_TRUE(SendTalk(places.aClients[0], 163, c.szCommand));
        ASSERT_TRUE(server.WaitForPluginLine("command 0 " + std::string(c.szCommand)));
        std::vector<SReceivedMessage> vecMessages;
        EXPECT_EQ(places.Receivers(202, &vecMessages), c.vecReceivers);
        EXPECT_EQ(LinesStartingWith(server.ChatLog(), "notice-code ").back(), "notice-code " + std::to_string(c.nCode));
        for (const SReceivedMessage &message : vecMessages)
        {
            EXPECT_EQ(message.payload.size(), 14u);
            EXPECT_EQ(message.MakeReader()->ReadUInt16(), c.nValue);
            // The NaN point reaches its players as a finite one: the NaN
            // component as 0, the others as given.
            if (std::string(c.szCommand).find("nan") != std::string::npos)
            {
                EXPECT_EQ(std::vector<uint8_t>(message.payload.begin() + 2, message.payload.end()),
                          std::vector<uint8_t>(12, 0));
            }
        }
    }
}
