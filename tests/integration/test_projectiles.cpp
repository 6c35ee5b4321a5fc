// Projectiles and shot events through real clients: a shot is checked,
// shown to the players who see the shooter and to him, and its detonation
// becomes an explosion for the players near it.
#include "test_chat_support.h"
#include "test_projectile_support.h"

#include <chrono>
#include <cstring>
#include <limits>

using namespace chat_test;
using namespace projectile_test;

namespace
{
// Class 0 holds rockets (weapon 16, 10 rounds) at the origin, class 1
// stands 50 units away, class 2 far off.
const char *const RANGE = "class 0 0 0 0 10 16 10\nclass 0 0 50 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

// After a spawn with the rocket class: reports standing at its point with
// the rockets in hand, the spawn's weapon set acknowledged.
bool ReportArmed(CTestClient &client)
{
    SReceivedMessage give;
    if (!client.WaitForMessage(192, give))
        return false;
    SOnFoot record;
    record.afPosition[2] = 10.0f;
    record.nWeapon = 16;
    record.nAmmo = 10;
    return SendOnFoot(client, record, FirstUInt32(give)) && RoundTrip(client);
}

bool SpawnArmed(CTestClient &client, CChatServer &server, const std::string &strName)
{
    return JoinAndSpawnAt(client, server, strName, 0) && ReportArmed(client);
}

struct SExplosion
{
    uint8_t nKind = 0;
    float afPoint[3] = {};
    uint32_t nResponsible = 0;
    uint8_t nExtra = 0;
    uint16_t nVehicle = 0;
};

SExplosion DecodeExplosion(const SReceivedMessage &message)
{
    SExplosion explosion;
    auto pReader = message.MakeReader();
    explosion.nKind = pReader->ReadUInt8();
    for (float &f : explosion.afPoint)
        f = pReader->ReadFloat();
    explosion.nResponsible = pReader->ReadUInt32();
    explosion.nExtra = pReader->ReadUInt8();
    explosion.nVehicle = pReader->ReadUInt16();
    return explosion;
}
} // namespace

TEST(Projectile, FiredRelayedAndDetonatedIntoAnExplosionNearby)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter, observer, far;
    ASSERT_TRUE(SpawnArmed(shooter, server, "Shooter"));
    ASSERT_TRUE(JoinAndSpawnAt(observer, server, "Observer", 1));
    ASSERT_TRUE(JoinAndSpawnAt(far, server, "Far", 2));
    ASSERT_TRUE(WaitForCreateOf(observer, 0));
    SReceivedMessage message;

    ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
    // Shooter id, weapon, projectile 1, then the start, the velocity and
    // the rotation as blocks (last component first).
    std::vector<uint8_t> expected = {0x00, 0x00, 0x01, 0x00, 16, 0x00, 0x01};
    for (uint32_t nBits : {0x41200000u, 0u, 0x3F800000u, 0u, 0u, 0x40A00000u, 0x3F800000u, 0u, 0u, 0u})
    {
        for (int nShift = 24; nShift >= 0; nShift -= 8)
            expected.push_back(static_cast<uint8_t>(nBits >> nShift));
    }
    for (CTestClient *pClient : {&observer, &shooter})
    {
        ASSERT_TRUE(pClient->WaitForMessage(200, message));
        EXPECT_EQ(message.payload, expected);
    }

    ASSERT_TRUE(SendDetonate(shooter, 1, 20.0f));
    for (CTestClient *pClient : {&shooter, &observer})
    {
        ASSERT_TRUE(pClient->WaitForMessage(201, message));
        SExplosion explosion = DecodeExplosion(message);
        EXPECT_EQ(explosion.nKind, 2);
        EXPECT_EQ(explosion.afPoint[0], 20.0f);
        EXPECT_EQ(explosion.afPoint[2], 10.0f);
        EXPECT_EQ(explosion.nResponsible, IdOfSlot(0));
        EXPECT_EQ(explosion.nExtra, 0);
        EXPECT_EQ(explosion.nVehicle, 0);
    }
    // Once detonated it is gone; the far player saw none of it.
    ASSERT_TRUE(SendDetonate(shooter, 1, 20.0f));
    EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(shooter), {200, 201}).empty());
    EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(far), {200, 201}).empty());
}

// Each shot in turn, then a point in the stream: which ones the shooter was
// shown, with which id.
TEST(Projectile, ShotsAreCheckedAgainstTheShooter)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter;
    ASSERT_TRUE(SpawnArmed(shooter, server, "Shooter"));
    struct SStep
    {
        const char *szWhat;
        int nDetonate; // a projectile to detonate instead of a shot
        uint8_t nWeapon;
        float fStartX;
        int nExpectedId; // 0: no 200
    };
    const SStep aSteps[] = {
        {"exactly 10 units away", 0, 16, 10.0f, 1},
        {"10.01 units away", 0, 16, 10.01f, 0},
        {"a grenade not in hand", 0, 12, 1.0f, 0},
        {"second live", 0, 16, 1.0f, 2},
        {"third live", 0, 16, 1.0f, 3},
        {"fourth live", 0, 16, 1.0f, 4},
        {"a fifth while four live", 0, 16, 1.0f, 0},
        {"unknown id", 77, 0, 0.0f, 0},
        {"detonating the second", 2, 0, 0.0f, 0},
        {"a shot into the freed slot", 0, 16, 1.0f, 5},
    };
    for (const SStep &step : aSteps)
    {
        SCOPED_TRACE(step.szWhat);
        if (step.nDetonate != 0)
            ASSERT_TRUE(SendDetonate(shooter, static_cast<uint16_t>(step.nDetonate), 1.0f));
        else
            ASSERT_TRUE(SendFire(shooter, step.nWeapon, step.fStartX));
        std::vector<uint16_t> vecIds = CreatedIds(TakeUntilScoreboard(shooter));
        if (step.nExpectedId == 0)
            EXPECT_TRUE(vecIds.empty());
        else
            EXPECT_EQ(vecIds, (std::vector<uint16_t>{static_cast<uint16_t>(step.nExpectedId)}));
    }

    // Dead, no shot counts; spawned again, the ids go on.
    ASSERT_TRUE(shooter.SendMessage(167, {5, 255, 0}));
    ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
    EXPECT_TRUE(CreatedIds(TakeUntilScoreboard(shooter)).empty());
    ASSERT_TRUE(SpawnWithClass(shooter, 0));
    ASSERT_TRUE(ReportArmed(shooter));
    ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
    EXPECT_EQ(CreatedIds(TakeUntilScoreboard(shooter)), (std::vector<uint16_t>{6}));
}

// Rifle shot events go to the observers and the shooter, point A clamped
// and point B as sent; another weapon's event is dropped without delaying
// the next, and a second event within half a second is dropped.
TEST(Projectile, ShotEventsRelayedAtMostTwiceASecond)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter, observer;
    ASSERT_TRUE(JoinAndSpawnAt(shooter, server, "Rifleman", 0));
    ASSERT_TRUE(JoinAndSpawnAt(observer, server, "Observer", 1));
    ASSERT_TRUE(WaitForCreateOf(observer, 0));
    SReceivedMessage message;

    auto burst = std::chrono::steady_clock::now();
    ASSERT_TRUE(SendShotEvent(shooter, 22, 1.0f, 2.0f));
    ASSERT_TRUE(SendShotEvent(shooter, 28, 5000.0f, 5000.0f));
    ASSERT_TRUE(SendShotEvent(shooter, 29, 3.0f, 4.0f));
    // The shooter's round trip first: his connection is ordered, so once his
    // scoreboard answer is in, the server has handled his shots and sent the
    // observer's event ahead of anything it answers the observer later.
    for (CTestClient *pClient : {&shooter, &observer})
    {
        std::vector<SReceivedMessage> vecMessages = TakeUntilScoreboard(*pClient);
        std::vector<SReceivedMessage> vecEvents;
        std::copy_if(vecMessages.begin(), vecMessages.end(), std::back_inserter(vecEvents),
                     [](const SReceivedMessage &m) { return m.nNumber == 199; });
        ASSERT_EQ(vecEvents.size(), 1u);
        auto pReader = vecEvents[0].MakeReader();
        EXPECT_EQ(pReader->ReadUInt32(), IdOfSlot(0));
        EXPECT_EQ(pReader->ReadUInt8(), 28);
        CWireBlock block;
        pReader->ReadBlock(block, 12);
        EXPECT_EQ(block.GetFloat(), 1550.0f);
        pReader->ReadBlock(block, 12);
        EXPECT_EQ(block.GetFloat(), 5000.0f);
    }

    // Offered again and again until one passes: that is more than 500 ms
    // after the burst.
    bool bRelayed = false;
    auto deadline = burst + std::chrono::seconds(10);
    while (!bRelayed && std::chrono::steady_clock::now() < deadline)
    {
        ASSERT_TRUE(SendShotEvent(shooter, 29, 3.0f, 4.0f));
        bRelayed = observer.WaitForMessage(199, message, 20);
    }
    ASSERT_TRUE(bRelayed);
    EXPECT_GE(std::chrono::steady_clock::now() - burst, std::chrono::milliseconds(499));
}

// A detonation on a vehicle the shooter has: players who have the vehicle
// get the offset and its id, a player who sees its world without having it
// gets the world point. A vehicle the shooter does not have gives no
// explosion, even to those who have it, and the projectile is gone all the
// same.
TEST(Projectile, DetonationOnAVehicle)
{
    CChatServer server;
    ASSERT_TRUE(server.Start("class 0 0 0 0 10 16 10\nclass 0 0 0 0 10 0 0\nodd_world 2\n"));
    CTestClient shooter, bystander;
    ASSERT_TRUE(SpawnArmed(shooter, server, "Shooter"));
    // In world 2, seeing world 1 as his second world.
    ASSERT_TRUE(JoinAndSpawnAt(bystander, server, "Bystander", 1));
    ASSERT_TRUE(SendTalk(bystander, 163, "secondworld 1"));
    ASSERT_TRUE(server.WaitForPluginLine("secondworld-code 0"));
    ASSERT_TRUE(SendTalk(shooter, 163, "vehicle 130 1 20 0 10"));
    ASSERT_TRUE(server.WaitForPluginLine("vehicle-id 1"));
    // Beside him but in the bystander's world: only the bystander has it.
    ASSERT_TRUE(SendTalk(shooter, 163, "vehicle 130 2 20 0 10"));
    ASSERT_TRUE(server.WaitForPluginLine("vehicle-id 2"));
    SReceivedMessage message;
    ASSERT_TRUE(shooter.WaitForMessage(233, message));
    ASSERT_EQ(message.MakeReader()->ReadUInt16(), 1);
    ASSERT_TRUE(bystander.WaitForMessage(233, message));
    ASSERT_EQ(message.MakeReader()->ReadUInt16(), 2);

    ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
    CWireWriter detonate(175);
    detonate.WriteUInt16(1);
    PutVector(detonate, 1.0f, 2.0f, 3.0f);
    detonate.WriteUInt16(1);
    ASSERT_TRUE(shooter.Send(detonate));
    ASSERT_TRUE(shooter.WaitForMessage(201, message));
    SExplosion explosion = DecodeExplosion(message);
    EXPECT_EQ(explosion.nVehicle, 1);
    EXPECT_EQ(explosion.afPoint[0], 1.0f);
    EXPECT_EQ(explosion.afPoint[1], 2.0f);
    EXPECT_EQ(explosion.afPoint[2], 3.0f);
    EXPECT_EQ(explosion.nResponsible, IdOfSlot(0));
    ASSERT_TRUE(bystander.WaitForMessage(201, message));
    explosion = DecodeExplosion(message);
    EXPECT_EQ(explosion.nVehicle, 0);
    EXPECT_EQ(explosion.afPoint[0], 21.0f);
    EXPECT_EQ(explosion.afPoint[1], 2.0f);
    EXPECT_EQ(explosion.afPoint[2], 13.0f);
    EXPECT_EQ(explosion.nKind, 2);

    // The shooter does not have vehicle 2, and vehicle 999 does not exist.
    TakeUntilScoreboard(shooter);
    for (uint16_t nVehicle : {2, 999})
    {
        SCOPED_TRACE(nVehicle);
        ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
        std::vector<uint16_t> vecIds = CreatedIds(TakeUntilScoreboard(shooter));
        ASSERT_EQ(vecIds.size(), 1u);
        ASSERT_TRUE(SendDetonate(shooter, vecIds[0], 1.0f, nVehicle));
        ASSERT_TRUE(SendDetonate(shooter, vecIds[0], 1.0f));
        EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(shooter), {201}).empty());
        EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(bystander), {201}).empty());
    }
}

// A custom weapon's shot events follow the weapon it is based on; an id no
// custom weapon holds has no base and is dropped.
TEST(Projectile, CustomWeaponShotEventsFollowTheirBase)
{
    CChatServer server;
    server.Process().WriteFile("store/weapons/w120_s6_l28_a.7z", "a rifle of our own");
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter;
    ASSERT_TRUE(ConnectAndJoin(shooter, server.GetPort(), "Custom"));
    // A file request of count 0: he needs none of the store's files, so his
    // spawn is not held back for a download.
    ASSERT_TRUE(shooter.SendMessage(184, {0, 0, 0}));
    ASSERT_TRUE(SpawnWithClass(shooter, 0));
    ASSERT_TRUE(SendShotEvent(shooter, 121, 1.0f, 2.0f));
    ASSERT_TRUE(SendShotEvent(shooter, 120, 1.0f, 2.0f));
    std::vector<SReceivedMessage> vecMessages = TakeUntilScoreboard(shooter);
    std::vector<uint8_t> vecWeapons;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == 199)
            vecWeapons.push_back(message.payload[4]);
    }
    EXPECT_EQ(vecWeapons, (std::vector<uint8_t>{120}));
}

// A detonation must lie within a player's sight (320 units) of its shot's
// start; farther, it is not the shot's and no explosion follows, though the
// slot is free again. A non-finite component keeps the start's.
TEST(Projectile, DetonationFarFromTheShotIsIgnored)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter, far;
    ASSERT_TRUE(SpawnArmed(shooter, server, "Shooter"));
    ASSERT_TRUE(JoinAndSpawnAt(far, server, "Far", 2));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        const char *szWhat;
        float afPoint[3];
        bool bExplodes;
        float afShown[3];
    };
    // Every shot starts at (1, 0, 10).
    const SCase aCases[] = {
        {"at the range", {1.0f, 0.0f, 330.0f}, true, {1.0f, 0.0f, 330.0f}},
        {"just beyond it", {1.0f, 0.0f, 330.5f}, false, {}},
        {"next to the far player", {1000.0f, 0.0f, 10.0f}, false, {}},
        {"a NaN x", {fNaN, 0.0f, 10.0f}, true, {1.0f, 0.0f, 10.0f}},
    };
    uint16_t nProjectile = 0;
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        ASSERT_TRUE(SendFire(shooter, 16, 1.0f));
        ++nProjectile;
        ASSERT_EQ(CreatedIds(TakeUntilScoreboard(shooter)), (std::vector<uint16_t>{nProjectile}));
        CWireWriter writer(175);
        writer.WriteUInt16(nProjectile);
        PutVector(writer, c.afPoint[0], c.afPoint[1], c.afPoint[2]);
        writer.WriteUInt16(0);
        ASSERT_TRUE(shooter.Send(writer));
        // The shooter's round trip first: the far player's answer then
        // follows whatever the detonation sent him.
        std::vector<SReceivedMessage> vecShooter = TakeUntilScoreboard(shooter);
        EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(far), {201}).empty());
        std::vector<SExplosion> vecExplosions;
        for (const SReceivedMessage &message : vecShooter)
        {
            if (message.nNumber == 201)
                vecExplosions.push_back(DecodeExplosion(message));
        }
        if (!c.bExplodes)
        {
            EXPECT_TRUE(vecExplosions.empty());
            continue;
        }
        ASSERT_EQ(vecExplosions.size(), 1u);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(vecExplosions[0].afPoint[n], c.afShown[n]) << n;
        EXPECT_EQ(vecExplosions[0].nResponsible, IdOfSlot(0));
    }
}

namespace
{
// A block of floats as it travels: last first, each big-endian. The
// block begins at nStart.
void ExpectBlock(const SReceivedMessage &message, size_t nStart, const std::vector<float> &vecExpected)
{
    for (size_t n = 0; n < vecExpected.size(); ++n)
    {
        const uint32_t nBits = BigEndianBitsAt(message, nStart + 4 * (vecExpected.size() - 1 - n));
        EXPECT_TRUE(IsFiniteFloatBits(nBits)) << "component " << n;
        EXPECT_EQ(nBits, BitsOfFloat(vecExpected[n])) << "component " << n;
    }
}
} // namespace

// A shot stores nothing before it: each non-finite component of its start,
// speed or rotation reaches the observers as the zero vector's or the
// identity rotation's.
TEST(Projectile, NonFiniteShotValuesReachNobody)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter, observer;
    ASSERT_TRUE(SpawnArmed(shooter, server, "Shooter"));
    ASSERT_TRUE(JoinAndSpawnAt(observer, server, "Observer", 1));
    ASSERT_TRUE(WaitForCreateOf(observer, 0));
    // Start, speed and rotation as sent; the stand-ins of each component.
    const std::vector<float> vecSent = {0.0f, 0.0f, 10.0f, 5.0f, 1.0f, 2.0f, 0.6f, 0.0f, 0.0f, 0.8f};
    const std::vector<float> vecStandIn = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    uint16_t nProjectile = 0;
    for (size_t nField = 0; nField < vecSent.size(); ++nField)
    {
        for (uint32_t nBits : NON_FINITE_FLOAT_BITS)
        {
            SCOPED_TRACE("field " + std::to_string(nField) + ", bits " + std::to_string(nBits));
            std::vector<float> vecFloats = vecSent;
            vecFloats[nField] = FloatOfBits(nBits);
            CWireWriter fire(174);
            fire.WriteUInt8(16);
            PutVector(fire, vecFloats[0], vecFloats[1], vecFloats[2]);
            PutVector(fire, vecFloats[3], vecFloats[4], vecFloats[5]);
            CWireBlock rotation;
            for (size_t n = 6; n < 10; ++n)
                rotation.PutFloat(vecFloats[n]);
            fire.WriteBlock(rotation);
            ASSERT_TRUE(shooter.Send(fire));
            ++nProjectile;
            SReceivedMessage created;
            ASSERT_TRUE(observer.WaitForMessage(200, created));
            ASSERT_EQ(created.payload.size(), 47u);
            std::vector<float> vecExpected = vecSent;
            vecExpected[nField] = vecStandIn[nField];
            // Id, weapon, projectile, then the three blocks.
            ExpectBlock(created, 7, {vecExpected[0], vecExpected[1], vecExpected[2]});
            ExpectBlock(created, 19, {vecExpected[3], vecExpected[4], vecExpected[5]});
            ExpectBlock(created, 31, {vecExpected[6], vecExpected[7], vecExpected[8], vecExpected[9]});
            // Detonated where it started, its slot is free for the next.
            ASSERT_TRUE(SendDetonate(shooter, nProjectile, 0.0f));
            ASSERT_TRUE(RoundTrip(shooter));
        }
    }
}

// A rifle's shot event: point A clamped into the world, point B stored
// nowhere, so each non-finite component of either arrives as 0.
TEST(Projectile, NonFiniteShotEventPointsArriveAsZero)
{
    CChatServer server;
    ASSERT_TRUE(server.Start(RANGE));
    CTestClient shooter, observer;
    ASSERT_TRUE(JoinAndSpawnAt(shooter, server, "Rifleman", 0));
    ASSERT_TRUE(JoinAndSpawnAt(observer, server, "Observer", 1));
    ASSERT_TRUE(WaitForCreateOf(observer, 0));
    for (uint32_t nBits : NON_FINITE_FLOAT_BITS)
    {
        SCOPED_TRACE(nBits);
        const float f = FloatOfBits(nBits);
        // Offered until one passes the half-second spacing.
        SReceivedMessage event;
        bool bRelayed = false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!bRelayed && std::chrono::steady_clock::now() < deadline)
        {
            CWireWriter writer(173);
            writer.WriteUInt8(28);
            PutVector(writer, f, f, f);
            PutVector(writer, f, f, f);
            ASSERT_TRUE(shooter.Send(writer));
            bRelayed = observer.WaitForMessage(199, event, 20);
        }
        ASSERT_TRUE(bRelayed);
        ASSERT_EQ(event.payload.size(), 29u);
        ExpectBlock(event, 5, {0.0f, 0.0f, 0.0f});
        ExpectBlock(event, 17, {0.0f, 0.0f, 0.0f});
    }
}
