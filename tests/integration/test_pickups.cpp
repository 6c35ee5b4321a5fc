// Pickups in the real server: created by a plugin, streamed in and out by
// distance and world, claimed by real clients with the plugins' decision,
// their automatic effects, and their respawn on a sped-up clock.
#include "test_pickup_support.h"

#include <iterator>

using namespace pickup_test;

namespace
{
constexpr int PKT_CREATE = 216;
constexpr int PKT_DESTROY = 217;
constexpr int PKT_ALPHA = 218;
constexpr int PKT_POSITION = 219;
constexpr int PKT_RENEW = 220;

// A pickup the tests keep next to the player; a change of its alpha travels
// on the ordered channel every pickup and player-attribute message uses, so
// its arrival means everything sent before it has arrived too.
class CMarker
{
public:
    CMarker(CPickupServer &server, CTestClient &client) : m_Server(server), m_Client(client) {}

    bool Create()
    {
        std::string strAnswer = m_Server.Run("create 1000 0 0 0 0 10 255 0");
        m_nSlot = std::atoi(strAnswer.c_str());
        SReceivedMessage create;
        if (strAnswer.empty() || !m_Client.WaitForMessage(PKT_CREATE, create))
            return false;
        m_nId = DecodePickupCreate(create).nId;
        return true;
    }

    // Every message that arrived before the marker's next alpha change;
    // other alpha messages among them are kept as well.
    std::vector<SReceivedMessage> TakeUntilMarker()
    {
        m_nAlpha = m_nAlpha == 254 ? 253 : 254;
        std::vector<SReceivedMessage> vecBefore;
        m_Server.Run("alpha " + std::to_string(m_nSlot) + " " + std::to_string(m_nAlpha));
        SReceivedMessage alpha;
        while (m_Client.WaitForMessage(PKT_ALPHA, alpha))
        {
            if (DecodePickupAlpha(alpha) == std::make_pair(m_nId, m_nAlpha))
            {
                std::vector<SReceivedMessage> vecRest = m_Client.TakeAll();
                vecBefore.insert(vecBefore.end(), vecRest.begin(), vecRest.end());
                return vecBefore;
            }
            vecBefore.push_back(alpha);
        }
        return vecBefore;
    }

private:
    CPickupServer &m_Server;
    CTestClient &m_Client;
    int m_nSlot = -1;
    uint32_t m_nId = 0;
    int m_nAlpha = 255;
};

std::vector<SReceivedMessage> Only(const std::vector<SReceivedMessage> &vecMessages, const std::set<int> &numbers)
{
    std::vector<SReceivedMessage> vecOut;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (numbers.count(message.nNumber) != 0)
            vecOut.push_back(message);
    }
    return vecOut;
}

// Creates a pickup and answers its id from the create message.
uint32_t CreateSeen(CPickupServer &server, CTestClient &client, const std::string &strArgs, int *pnSlot = nullptr)
{
    std::string strAnswer = server.Run("create " + strArgs);
    if (pnSlot != nullptr)
        *pnSlot = std::atoi(strAnswer.c_str());
    SReceivedMessage create;
    return client.WaitForMessage(PKT_CREATE, create) ? DecodePickupCreate(create).nId : 0;
}
} // namespace

TEST(Pickups, StreamInAndOutByDistanceAndWorld)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Walker"));

    // Slot 0 in world 0 (everyone), slot 1 in world 7 (not his), slot 2 in
    // his own world 1.
    EXPECT_EQ(server.Run("create 366 0 10 5 0 10 200 0"), "0 0");
    EXPECT_EQ(server.Run("create 367 7 10 6 0 10 255 0"), "1 0");
    EXPECT_EQ(server.Run("create 368 1 20 7 0 10 255 0"), "2 0");
    ASSERT_TRUE(server.WaitForLog("pool 3 2 0"));
    EXPECT_EQ(server.CountLog("pool 3 0 0"), 1u);

    SReceivedMessage message;
    ASSERT_TRUE(client.WaitForMessage(PKT_CREATE, message));
    SPickupCreate create = DecodePickupCreate(message);
    EXPECT_EQ(create.nSize, 23u);
    EXPECT_EQ(create.nId, PickupId(0, 1));
    EXPECT_EQ(create.nModel, 366);
    EXPECT_EQ(create.nQuantity, 10u);
    EXPECT_EQ(create.fX, 5.0f);
    EXPECT_EQ(create.fY, 0.0f);
    EXPECT_EQ(create.fZ, 10.0f);
    EXPECT_EQ(create.nAlpha, 200);
    ASSERT_TRUE(client.WaitForMessage(PKT_CREATE, message));
    EXPECT_EQ(DecodePickupCreate(message).nId, PickupId(2, 1));
    // An alpha equal to the stored one is still sent.
    EXPECT_EQ(server.Run("alpha 0 200"), "0 0");
    ASSERT_TRUE(client.WaitForMessage(PKT_ALPHA, message));
    EXPECT_EQ(DecodePickupAlpha(message), std::make_pair(PickupId(0, 1), 200));
    EXPECT_EQ(server.Run("streamed 0 0"), "1 0");
    EXPECT_EQ(server.Run("streamed 1 0"), "0 0");
    EXPECT_EQ(server.Run("streamed 0 5"), "0 1");
    EXPECT_EQ(server.Run("streamed 2000 0"), "0 1");

    // 200 units away both go, beyond the stream-out distance.
    EXPECT_EQ(server.Run("place 0 200 0 10"), "0 0");
    std::set<uint32_t> destroyed;
    while (destroyed.size() < 2 && client.WaitForMessage(PKT_DESTROY, message))
        destroyed.insert(FirstUInt32(message));
    EXPECT_EQ(destroyed, (std::set<uint32_t>{PickupId(0, 1), PickupId(2, 1)}));

    // Moved next to him, slot 0 comes back at its new place, then the
    // position message follows as three plain floats.
    EXPECT_EQ(server.Run("pos 0 205 0 10"), "0 0");
    ASSERT_TRUE(client.WaitForMessage(PKT_CREATE, message));
    EXPECT_EQ(DecodePickupCreate(message).fX, 205.0f);
    ASSERT_TRUE(client.WaitForMessage(PKT_POSITION, message));
    auto pReader = message.MakeReader();
    EXPECT_EQ(pReader->ReadUInt32(), PickupId(0, 1));
    EXPECT_EQ(pReader->ReadFloat(), 205.0f);
    EXPECT_EQ(pReader->ReadFloat(), 0.0f);
    EXPECT_EQ(pReader->ReadFloat(), 10.0f);

    // Another world takes it from him; the delete of a pickup he does not
    // see tells him nothing, and the plugins hear of both deletes.
    EXPECT_EQ(server.Run("world 0 7"), "0 0");
    ASSERT_TRUE(client.WaitForMessage(PKT_DESTROY, message));
    EXPECT_EQ(FirstUInt32(message), PickupId(0, 1));
    EXPECT_EQ(server.Run("world 0 0"), "0 0");
    ASSERT_TRUE(client.WaitForMessage(PKT_CREATE, message));
    EXPECT_EQ(server.Run("delete 2"), "0 0");
    EXPECT_EQ(server.Run("delete 0"), "0 0");
    ASSERT_TRUE(client.WaitForMessage(PKT_DESTROY, message));
    EXPECT_EQ(FirstUInt32(message), PickupId(0, 1));
    EXPECT_TRUE(server.WaitForLog("pool 3 0 1"));
    EXPECT_EQ(server.CountLog("pool 3 2 1"), 1u);
    EXPECT_EQ(server.Run("delete 0"), "1 1");
    EXPECT_TRUE(Only(client.TakeAll(), {PKT_DESTROY}).empty());
}

// Who may claim what: the current id only, from at most 10 units, and only
// with every plugin's yes.
TEST(Pickups, ClaimNeedsTheCurrentIdTenUnitsAndThePluginsYes)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Claimer"));
    const uint32_t nAtTen = CreateSeen(server, client, "1000 0 0 10 0 10 255 0");
    const uint32_t nBeyond = CreateSeen(server, client, "1000 0 0 10.001 0 10 255 0");
    ASSERT_EQ(nAtTen, PickupId(0, 1));
    ASSERT_EQ(nBeyond, PickupId(1, 1));

    ASSERT_TRUE(SendClaim(client, nAtTen));
    EXPECT_TRUE(server.WaitForLog("picked 0 0"));
    EXPECT_EQ(server.CountLog("attempt 0 0"), 1u);

    // Dropped before the plugins hear of them: too far, a slot beyond the
    // pool, a generation the slot has not reached.
    for (uint32_t nId : {nBeyond, 2000u, PickupId(0, 2)})
    {
        ASSERT_TRUE(SendClaim(client, nId));
        ASSERT_TRUE(RoundTrip(client));
        EXPECT_EQ(server.CountLog("attempt 1 0"), 0u) << nId;
        EXPECT_EQ(server.CountLog("attempt 0 0"), 1u) << nId;
    }

    // A plugin's no: the attempt is heard, nothing is picked.
    server.Run("veto 1");
    ASSERT_TRUE(SendClaim(client, nAtTen));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.CountLog("attempt 0 0"), 2u);
    EXPECT_EQ(server.CountLog("picked 0 0"), 1u);
    server.Run("veto 0");

    // A renewal moves the pickup to the next generation: the old id is
    // dropped, the new one claims, and the plugin's handle stays the slot.
    EXPECT_EQ(server.Run("renew 0"), "0 0");
    SReceivedMessage renew;
    ASSERT_TRUE(client.WaitForMessage(PKT_RENEW, renew));
    EXPECT_EQ(FirstUInt32(renew), PickupId(0, 2));
    ASSERT_TRUE(SendClaim(client, nAtTen));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.CountLog("attempt 0 0"), 2u);
    ASSERT_TRUE(SendClaim(client, PickupId(0, 2)));
    EXPECT_TRUE(server.WaitForLogCount("picked 0 0", 2));
    EXPECT_EQ(server.Run("get 0").substr(0, 5), "1000 ");
}

// A plugin that deletes the pickup inside the attempt still sees it picked
// and the effect applied; the pickup goes once the claim lets go of it. A
// plugin that kicks the claimer ends the claim after the attempt.
TEST(Pickups, DeletedOrKickedDuringTheAttempt)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Deleter"));
    server.Run("health 0 50");
    SReceivedMessage message;
    ASSERT_TRUE(client.WaitForMessage(180, message));
    const uint32_t nId = CreateSeen(server, client, "366 0 20 0 0 10 255 1");
    server.Run("respawn 0 5000");
    server.Run("in_attempt delete");
    ASSERT_TRUE(SendClaim(client, nId));
    ASSERT_TRUE(server.WaitForLog("picked 0 0"));
    ASSERT_TRUE(client.WaitForMessage(180, message));
    auto pReader = message.MakeReader();
    pReader->ReadUInt32();
    EXPECT_EQ(pReader->ReadUInt8(), 70);
    ASSERT_TRUE(client.WaitForMessage(PKT_DESTROY, message));
    EXPECT_EQ(FirstUInt32(message), nId);
    // Marked, it neither renewed its id nor hid itself.
    EXPECT_TRUE(Only(client.TakeAll(), {PKT_RENEW, PKT_ALPHA}).empty());
    EXPECT_TRUE(server.WaitForLog("pool 3 0 1"));

    const uint32_t nSecond = CreateSeen(server, client, "366 0 20 0 0 10 255 1");
    server.Run("in_attempt kick");
    ASSERT_TRUE(SendClaim(client, nSecond));
    EXPECT_NE(client.WaitForDisconnect(), ETestDisconnect::None);
    EXPECT_TRUE(server.WaitForLogCount("attempt 0 0", 2));
    EXPECT_EQ(server.CountLog("picked 0 0"), 1u);
}

TEST(Pickups, AutomaticPickupsGiveWhatTheirModelStandsFor)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Collector"));
    CMarker marker(server, client);
    ASSERT_TRUE(marker.Create());

    struct SCase
    {
        const char *szSetup; // a player setter first, or null
        int nModel;
        int nQuantity;
        bool bAutomatic;
        int nExpected; // the message the claim sends, 0 for none
        int nValue;    // health, armour or value 184; or weapon
        int nAmmo;
    };
    const SCase aCases[] = {
        {"health 0 95", 366, 10, true, 180, 100, 0},
        {"health 0 100", 366, 10, true, 0, 0, 0},
        {"health 0 50", 366, 20, true, 180, 70, 0},
        {"health 0 50", 366, 0, true, 0, 0, 0},
        {"health 0 50", 366, -5, true, 0, 0, 0},
        {"health 0 50", 366, 20, false, 0, 0, 0},
        {"armour 0 0", 368, 30, true, 181, 30, 0},
        {nullptr, 368, 90, true, 181, 100, 0},
        {nullptr, 260, 99, true, 192, 2, 1},
        {nullptr, 269, 5, true, 192, 11, 1},
        {nullptr, 276, 30, true, 192, 27, 30},
        {nullptr, 276, 30, true, 192, 27, 60},
        {nullptr, 290, 7, true, 192, 33, 7},
        {nullptr, 337, 250, true, 184, 250, 0},
        {nullptr, 337, -50, true, 184, 200, 0},
        {nullptr, 258, 7, true, 0, 0, 0},
        {nullptr, 291, 7, true, 0, 0, 0},
    };
    for (const SCase &c : aCases)
    {
        const std::string strCase = std::to_string(c.nModel) + "/" + std::to_string(c.nQuantity);
        if (c.szSetup != nullptr)
            server.Run(c.szSetup);
        int nSlot = -1;
        const uint32_t nId = CreateSeen(server, client,
                                        std::to_string(c.nModel) + " 0 " + std::to_string(c.nQuantity) +
                                            " 0 0 10 255 " + (c.bAutomatic ? "1" : "0"),
                                        &nSlot);
        marker.TakeUntilMarker();
        ASSERT_TRUE(SendClaim(client, nId));
        const std::string strPicked = "picked " + std::to_string(nSlot) + " 0";
        ASSERT_TRUE(server.WaitForLogCount(strPicked, server.CountLog(strPicked) + 1)) << strCase;
        std::vector<SReceivedMessage> vecEffects = Only(marker.TakeUntilMarker(), {180, 181, 184, 192});
        SReceivedMessage value;
        // Value 184 goes unordered: it may still be on its way.
        if (c.nExpected == 184 && vecEffects.empty() && client.WaitForMessage(184, value))
            vecEffects.push_back(value);
        if (c.nExpected == 0)
        {
            EXPECT_TRUE(vecEffects.empty()) << strCase;
        }
        else
        {
            ASSERT_EQ(vecEffects.size(), 1u) << strCase;
            EXPECT_EQ(vecEffects[0].nNumber, c.nExpected) << strCase;
            auto pReader = vecEffects[0].MakeReader();
            if (c.nExpected == 184)
            {
                EXPECT_EQ(pReader->ReadInt32(), c.nValue) << strCase;
            }
            else
            {
                pReader->ReadUInt32();
                EXPECT_EQ(pReader->ReadUInt8(), c.nValue) << strCase;
            }
            if (c.nExpected == 192)
            {
                EXPECT_EQ(pReader->ReadUInt16(), c.nAmmo) << strCase;
            }
        }
        server.Run("delete " + std::to_string(nSlot));
    }
}

// A claimed pickup with a respawn timer hides under a new id and shows again
// to every viewer at the first tick after its delay, once; a claim of the
// hidden pickup by its current id renews and restarts the delay. The clock
// runs four times faster, so 5000 ms of server time are 1250 ms here.
TEST(Pickups, RespawnShowsTheClaimedPickupAgainAfterItsDelay)
{
    constexpr int TIME_SCALE = 4;
    constexpr auto DELAY = std::chrono::milliseconds(5000 / TIME_SCALE);
    CPickupServer server;
    ASSERT_TRUE(server.Start(ONE_PLACE, TIME_SCALE));
    CTestClient claimer, viewer;
    ASSERT_TRUE(JoinAndSpawnAt(claimer, server, "Claimer"));
    ASSERT_TRUE(JoinAndSpawnAt(viewer, server, "Viewer"));
    const uint32_t nFirst = CreateSeen(server, claimer, "1000 0 1 3 0 10 255 0");
    SReceivedMessage message;
    ASSERT_TRUE(viewer.WaitForMessage(PKT_CREATE, message));
    EXPECT_EQ(server.Run("respawn 0 5000"), "0 0");

    auto hidden = std::chrono::steady_clock::now();
    ASSERT_TRUE(SendClaim(claimer, nFirst));
    for (CTestClient *pClient : {&claimer, &viewer})
    {
        ASSERT_TRUE(pClient->WaitForMessage(PKT_RENEW, message));
        EXPECT_EQ(FirstUInt32(message), PickupId(0, 2));
        ASSERT_TRUE(pClient->WaitForMessage(PKT_ALPHA, message));
        EXPECT_EQ(DecodePickupAlpha(message), std::make_pair(PickupId(0, 2), 0));
    }

    // Hidden, it cannot be claimed, neither by the old id nor by the
    // current one.
    for (uint32_t nId : {nFirst, PickupId(0, 2)})
    {
        ASSERT_TRUE(SendClaim(viewer, nId));
        ASSERT_TRUE(RoundTrip(viewer));
        EXPECT_EQ(server.CountLog("attempt 0 1"), 0u) << nId;
    }

    // Switching the timer off leaves the pending respawn in place.
    EXPECT_EQ(server.Run("respawn 0 0"), "0 0");
    std::istringstream fields(server.Run("get 0"));
    std::vector<std::string> vecFields{std::istream_iterator<std::string>(fields), {}};
    ASSERT_EQ(vecFields.size(), 11u);
    EXPECT_EQ(vecFields[5], "0");
    for (CTestClient *pClient : {&claimer, &viewer})
    {
        ASSERT_TRUE(pClient->WaitForMessage(PKT_ALPHA, message));
        EXPECT_GE(std::chrono::steady_clock::now() - hidden, DELAY);
        EXPECT_EQ(DecodePickupAlpha(message), std::make_pair(PickupId(0, 2), 255));
    }
    // Once: a tick later nothing more has come.
    ASSERT_TRUE(RoundTrip(claimer));
    EXPECT_TRUE(Only(claimer.TakeAll(), {PKT_ALPHA, PKT_RENEW}).empty());

    // Without a timer a claim neither hides nor renews.
    ASSERT_TRUE(SendClaim(claimer, PickupId(0, 2)));
    ASSERT_TRUE(server.WaitForLogCount("picked 0 0", 2));
    CMarker marker(server, claimer);
    ASSERT_TRUE(marker.Create());
    EXPECT_TRUE(Only(marker.TakeUntilMarker(), {PKT_ALPHA, PKT_RENEW}).empty());
}

// A claim counts only for a pickup the claimer's client shows: one in a
// world he does not see (never streamed in for him) and one hidden while
// its respawn is due are ignored, with no event and no effect, even when
// he names them by their current id from right next to them.
TEST(Pickups, ClaimsOfPickupsTheClaimerCannotSeeAreIgnored)
{
    CPickupServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(JoinAndSpawnAt(client, server, "Claimer"));
    server.Run("health 0 50");
    SReceivedMessage message;
    ASSERT_TRUE(client.WaitForMessage(180, message));

    // A health pickup at his feet in world 7: its id is easy to guess.
    EXPECT_EQ(server.Run("create 366 7 20 1 0 10 255 1"), "0 0");
    EXPECT_EQ(server.Run("streamed 0 0"), "0 0");
    ASSERT_TRUE(SendClaim(client, PickupId(0, 1)));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.CountLog("attempt 0 0"), 0u);

    // One he sees, claimed once, then hidden until its respawn is due.
    const uint32_t nShown = CreateSeen(server, client, "366 0 20 2 0 10 255 1");
    ASSERT_EQ(nShown, PickupId(1, 1));
    EXPECT_EQ(server.Run("respawn 1 600000"), "0 0");
    ASSERT_TRUE(SendClaim(client, nShown));
    ASSERT_TRUE(server.WaitForLog("picked 1 0"));
    ASSERT_TRUE(client.WaitForMessage(180, message));
    auto pReader = message.MakeReader();
    pReader->ReadUInt32();
    EXPECT_EQ(pReader->ReadUInt8(), 70);
    ASSERT_TRUE(client.WaitForMessage(PKT_RENEW, message));
    ASSERT_EQ(FirstUInt32(message), PickupId(1, 2));
    ASSERT_TRUE(SendClaim(client, PickupId(1, 2)));
    ASSERT_TRUE(RoundTrip(client));
    EXPECT_EQ(server.CountLog("attempt 1 0"), 1u);
    EXPECT_EQ(server.CountLog("picked 1 0"), 1u);
    // Neither raised his health again.
    CMarker marker(server, client);
    ASSERT_TRUE(marker.Create());
    EXPECT_TRUE(Only(marker.TakeUntilMarker(), {180}).empty());
}
