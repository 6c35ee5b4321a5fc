// The streamer's decisions: range tests, a player's update, the hooks and
// the passes, over the fake world.

#include "server/world/Streamer.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/unit/world/FakeStreamWorld.h"

namespace
{

// Tests change the fake players and entities directly through the two accessors, which tells the
// streamer nothing. A change takes effect only when an update, a hook or a pass is called
// afterwards.
class StreamingPasses : public testing::Test
{
protected:
    // Counts messages since the list was last cleared, so a test can tell one creation from a
    // repeated one where the bit alone cannot.
    uint32_t Creates(EStreamKind eKind, uint32_t nEntity, uint32_t nViewer) const
    {
        return m_World.CountMessages(eKind, true, nEntity, nViewer);
    }
    uint32_t Destroys(EStreamKind eKind, uint32_t nEntity, uint32_t nViewer) const
    {
        return m_World.CountMessages(eKind, false, nEntity, nViewer);
    }
    SFakePlayer &Player(uint32_t nSlot) { return m_World.m_Players.m_aPlayers[nSlot]; }
    SFakeEntity &Vehicle(uint32_t nId) { return m_World.m_Vehicles.m_Entities[nId]; }

    CFakeStreamWorld m_World;
    CStreamer &m_Streamer = m_World.m_Streamer;
};

TEST_F(StreamingPasses, PlayersSeeEachOtherWithinStreamInAndLoseEachOtherBeyondStreamOut)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(320, 0, 0));
    // One update works in both directions: it streams others in for the player and him in for
    // them. At 320 they are exactly at the stream-in distance, which counts as inside.
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(1, 0));
    EXPECT_EQ(m_World.m_Messages,
              (std::vector<SFakeMessage>{{STREAM_KIND_PLAYER, true, 1, 0}, {STREAM_KIND_PLAYER, true, 0, 1}}));
    m_World.m_Messages.clear();

    // Between the two distances nothing changes.
    m_World.MovePlayer(1, CVector(330, 0, 0));
    m_Streamer.UpdatePlayerStreaming(0);
    m_Streamer.UpdatePlayerStreaming(1);
    EXPECT_TRUE(m_World.m_Messages.empty());

    // Beyond 340 (z counts too): each update streams him out for the other.
    m_World.MovePlayer(1, CVector(330, 0, 90));
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_EQ(m_World.m_Messages, (std::vector<SFakeMessage>{{STREAM_KIND_PLAYER, false, 0, 1}}));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, 0));
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    // Dropping is one-sided: an update takes the updated player away from his observers, so 0
    // keeps 1 until 1 is updated himself.
    m_Streamer.UpdatePlayerStreaming(1);
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 1));
    EXPECT_EQ(Destroys(STREAM_KIND_PLAYER, 1, 0), 1u);
}

TEST_F(StreamingPasses, PlayersInDifferentWorldsNeverSeeEachOther)
{
    m_World.AddPlayer(0, CVector(0, 0, 0), 1);
    m_World.AddPlayer(1, CVector(5, 0, 0), 2);
    Player(1).nSecondWorld = 1; // second worlds play no part for players
    m_Streamer.UpdatePlayerStreaming(0);
    m_Streamer.UpdatePlayerStreaming(1);
    EXPECT_TRUE(m_World.m_Messages.empty());

    Player(1).nWorld = 1;
    // The hook alone is enough to show 1 to the players around him once the worlds match; no full
    // streaming update is needed.
    m_Streamer.UpdatePlayer(1);
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    Player(1).nWorld = 3;
    m_Streamer.UpdatePlayer(1); // his observers lose him
    m_Streamer.UpdatePlayer(0); // and he loses them
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 1));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, 0));
}

TEST_F(StreamingPasses, UnspawnedPlayersStreamNothingInOfTheirOwn)
{
    m_World.AddPlayer(0, CVector(0, 0, 0), 1, false);
    m_World.AddPlayer(1, CVector(10, 0, 0), 1, true);
    m_World.AddEntity(STREAM_KIND_OBJECT, 3, CVector(10, 10, 0), 0);
    m_Streamer.UpdatePlayerStreaming(0);
    // Player 1 is spawned and gets the object, but being unspawned rules 0 out on both sides: he
    // neither sees nor is seen.
    m_Streamer.UpdatePlayerStreaming(1);
    EXPECT_FALSE(m_Streamer.IsObjectStreamed(0, 3));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 1));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, 0));
    EXPECT_TRUE(m_Streamer.IsObjectStreamed(1, 3));
}

TEST_F(StreamingPasses, RunningPlayerGetsAPickupFortyStepsAhead)
{
    SFakePlayer &player = m_World.AddPlayer(0, CVector(30, 0, 0));
    m_World.AddEntity(STREAM_KIND_PICKUP, 9, CVector(220, 0, 0), 0); // 190 away
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_FALSE(m_Streamer.IsPickupStreamed(0, 9));
    // Forty steps at speed 1 put the predicted position at x = 70, which is 150 from the pickup
    // and so just within its stream-in distance, although he still stands 190 away.
    player.vecAverageSpeed = CVector(1, 0, 0);
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_TRUE(m_Streamer.IsPickupStreamed(0, 9));
    // Running away, the look-ahead no longer saves it past 170.
    player.vecAverageSpeed = CVector(-1, 0, 0);
    // Now the predicted position is x = -10, 230 away, and the real one is still 190 away. Both
    // lie beyond 170, so the pickup goes.
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_FALSE(m_Streamer.IsPickupStreamed(0, 9));
}

TEST_F(StreamingPasses, UpdateHooksUseEachKindsDistancesAndWorldRule)
{
    struct SCase
    {
        EStreamKind eKind;
        uint32_t nIndex;
        float fIn;
        float fOut;
        uint32_t nWorld;
        uint32_t nHiddenWorld;
    };
    // The visible worlds go through the ways of seeing something: 10005 is the private world of
    // slot 5 (10000 + slot), 7 is his second world, and 0 shows in every world. Vehicles know none
    // of these, so for them world 0 is the hidden one.
    const SCase cases[] = {
        {STREAM_KIND_VEHICLE, 1000, 280, 300, 1, 0},    // vehicles: exactly the player's world
        {STREAM_KIND_PICKUP, 1999, 150, 170, 10005, 4}, // others: any world he can see
        {STREAM_KIND_OBJECT, 2999, 240, 260, 7, 4},
        {STREAM_KIND_CHECKPOINT, 0, 280, 300, 0, 4},
    };
    for (const SCase &c : cases)
    {
        SCOPED_TRACE(c.eKind);
        // Each case gets a world of its own instead of the fixture's, so no bits or messages carry
        // over between kinds.
        CFakeStreamWorld world;
        CStreamer &streamer = world.m_Streamer;
        SFakePlayer &player = world.AddPlayer(5, CVector(0, 0, 0), 1);
        player.nSecondWorld = 7;
        SFakeEntity &entity = world.AddEntity(c.eKind, c.nIndex, CVector(0, c.fIn, 0), c.nWorld);
        auto update = [&] {
            switch (c.eKind)
            {
            case STREAM_KIND_VEHICLE:
                streamer.UpdateVehicle(c.nIndex);
                break;
            case STREAM_KIND_PICKUP:
                streamer.UpdatePickup(c.nIndex);
                break;
            case STREAM_KIND_OBJECT:
                streamer.UpdateObject(c.nIndex);
                break;
            default:
                streamer.UpdateCheckpoint(c.nIndex);
                break;
            }
        };
        // Reads the state from the messages alone: the entity is on the client when creates
        // outnumber destroys. This needs no switch over the kinds and also catches a bit that
        // changed without its message.
        auto streamed = [&] {
            return world.CountMessages(c.eKind, true, c.nIndex, 5) > world.CountMessages(c.eKind, false, c.nIndex, 5);
        };
        // The entity stands exactly at the stream-in distance, which must count as inside.
        update();
        EXPECT_TRUE(streamed());
        world.MoveEntity(c.eKind, c.nIndex, CVector(0, c.fOut, 0)); // still in at the out distance
        update();
        EXPECT_TRUE(streamed());
        world.MoveEntity(c.eKind, c.nIndex, CVector(0, c.fOut + 0.5f, 0));
        update();
        EXPECT_FALSE(streamed());
        // The gap between the two distances keeps an entity at the border from flickering: what
        // was streamed out must come closer than the point where it was lost.
        world.MoveEntity(c.eKind, c.nIndex, CVector(0, c.fIn + 0.5f, 0)); // not yet back in
        update();
        EXPECT_FALSE(streamed());
        world.MoveEntity(c.eKind, c.nIndex, CVector(0, 0, 0));
        // The entity now sits on the player, so from here on its world alone decides.
        entity.nWorld = c.nHiddenWorld;
        update();
        EXPECT_FALSE(streamed());
        entity.nWorld = c.nWorld;
        update();
        EXPECT_TRUE(streamed());
        entity.nWorld = c.nHiddenWorld;
        update();
        EXPECT_FALSE(streamed());
        // One create at the start and one when the world became visible again. A third would mean
        // that one of the steps in between had streamed it in.
        EXPECT_EQ(world.CountMessages(c.eKind, true, c.nIndex, 5), 2u);
    }
}

TEST_F(StreamingPasses, SpectatorSeesWhatIsAroundHisTarget)
{
    m_World.AddPlayer(0, CVector(-2000, -1500, 0), 1, false); // the spectator, far away
    // From here on his surroundings are taken from the position of player 1; his own place is
    // thousands of units away, beyond every range.
    Player(0).nSpectateTarget = 1;
    m_World.AddPlayer(1, CVector(1000, 1000, 0));
    m_World.AddPlayer(2, CVector(1100, 1000, 0), 1, false); // not spawned
    m_World.AddPlayer(3, CVector(1000, 1100, 0));
    m_World.AddEntity(STREAM_KIND_CHECKPOINT, 4, CVector(1010, 1000, 0), 0).nOwner = 3;
    m_World.AddEntity(STREAM_KIND_VEHICLE, 6, CVector(990, 1000, 0), 1);
    m_World.AddEntity(STREAM_KIND_OBJECT, 8, CVector(1000, 990, 0), 10000); // his private world
    m_Streamer.UpdatePlayerStreaming(0);
    // Player 2 is not spawned and still shows: the spawn state that hides players from a playing
    // viewer does not hide them from a spectator.
    for (uint32_t nSlot : {1u, 2u, 3u})
        EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, nSlot)) << nSlot;
    // Ownership plays no part here: the checkpoint belongs to player 3, who is neither the
    // spectator nor his target.
    EXPECT_TRUE(m_Streamer.IsCheckpointStreamed(0, 4));
    EXPECT_TRUE(m_Streamer.IsVehicleStreamed(0, 6));
    // 10000 is the private world of slot 0, the spectator himself, so visibility follows his own
    // worlds while distance follows the target.
    EXPECT_TRUE(m_Streamer.IsObjectStreamed(0, 8));
    // Seeing is not mutual for a spectator.
    for (uint32_t nSlot : {1u, 2u, 3u})
        EXPECT_FALSE(m_Streamer.IsPlayerStreamed(nSlot, 0)) << nSlot;

    // A target who is not spawned shows nothing: his own update drops the
    // vehicle, the other player's update drops the other player.
    Player(1).bSpawned = false;
    m_Streamer.UpdatePlayerStreaming(0);
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, 6));
    // The spectator's own update leaves players already streamed in alone; they go with the update
    // of the player who is seen.
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 3));
    m_Streamer.UpdatePlayerStreaming(3);
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 3));
}

TEST_F(StreamingPasses, OwnedCheckpointIsOnlyEverItsOwners)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(10, 0, 0));
    m_World.AddEntity(STREAM_KIND_CHECKPOINT, 2, CVector(0, 10, 0), 0).nOwner = 1;
    // Player 0 is in range of the checkpoint, so only its owner keeps it from him, both in his own
    // update and in the hook that follows.
    m_Streamer.UpdatePlayerStreaming(0);
    m_Streamer.UpdateCheckpoint(2);
    EXPECT_FALSE(m_Streamer.IsCheckpointStreamed(0, 2));
    EXPECT_TRUE(m_Streamer.IsCheckpointStreamed(1, 2));
    m_Streamer.UpdatePlayerStreaming(1);
    // The hook had already streamed it in, so the owner's own update must not send a second
    // create.
    EXPECT_EQ(Creates(STREAM_KIND_CHECKPOINT, 2, 1), 1u);
}

TEST_F(StreamingPasses, RemovingAnEntityDestroysItOnlyWhereItWasStreamedIn)
{
    for (uint32_t nSlot = 0; nSlot < 3; ++nSlot)
        m_World.AddPlayer(nSlot, CVector(1000.0f * nSlot - 1500.0f, 0, 0));
    m_World.AddEntity(STREAM_KIND_PICKUP, 11, CVector(), 0);
    // Streams in directly, with no range test, so exactly slots 0 and 2 have the pickup wherever
    // the players stand.
    m_Streamer.StreamInPickup(0, 11);
    m_Streamer.StreamInPickup(2, 11);
    m_World.m_Messages.clear();
    m_World.DeleteEntity(STREAM_KIND_PICKUP, 11);
    // Observers are told in slot order, and slot 1, who never had the pickup, gets no message.
    EXPECT_EQ(m_World.m_Messages,
              (std::vector<SFakeMessage>{{STREAM_KIND_PICKUP, false, 11, 0}, {STREAM_KIND_PICKUP, false, 11, 2}}));
    EXPECT_FALSE(m_Streamer.IsPickupStreamed(0, 11));
    // The node goes at the next purge, with its listed bit.
    EXPECT_TRUE(m_Streamer.IsListed(STREAM_KIND_PICKUP, 0, 11));
    m_Streamer.PurgePickupList(0);
    EXPECT_FALSE(m_Streamer.IsListed(STREAM_KIND_PICKUP, 0, 11));
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_PICKUP, 0), 0u);
}

TEST_F(StreamingPasses, LeavingPlayerIsRemovedFromEveryObserver)
{
    for (uint32_t nSlot = 0; nSlot < 3; ++nSlot)
        m_World.AddPlayer(nSlot, CVector(10.0f * nSlot, 0, 0));
    m_World.AddEntity(STREAM_KIND_OBJECT, 1, CVector(), 0);
    m_Streamer.UpdatePlayerStreaming(0);
    m_Streamer.UpdatePlayerStreaming(1);
    // Slot 2 was never updated himself; he knows player 1 because the update of 1 works in both
    // directions.
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(2, 1));
    m_World.m_Messages.clear();

    m_World.DeletePlayer(1);
    for (uint32_t nOther : {0u, 2u})
    {
        EXPECT_EQ(Destroys(STREAM_KIND_PLAYER, 1, nOther), 1u);
        EXPECT_FALSE(m_Streamer.IsPlayerStreamed(nOther, 1));
        // The leaving player's own view has to go too, or the next player in slot 1 would start
        // with bits for things his client never created.
        EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, nOther));
    }
    // His own lists are emptied at once rather than at a later purge: row 1 holds his observers
    // for players and the objects he saw.
    for (EStreamKind eKind : {STREAM_KIND_PLAYER, STREAM_KIND_OBJECT})
        EXPECT_EQ(m_Streamer.GetListLength(eKind, 1), 0u);
    EXPECT_FALSE(m_Streamer.IsObjectStreamed(1, 1));

    // The next player of the slot starts with nothing and is streamed afresh;
    // the stale node in 0's observer list serves him.
    m_World.AddPlayer(1, CVector(5, 0, 0));
    m_Streamer.UpdatePlayerStreaming(1);
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(1, 0));
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    // The observers of 0 are 1 and 2. A length of 3 would mean that the returning slot 1 got a
    // second node beside the stale one.
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_PLAYER, 0), 2u);
}

TEST_F(StreamingPasses, DeathWithoutSpectatingDestroysEverythingBothWays)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(20, 0, 0));
    // Player 0 is made the sync source so that his despawn must also have the vehicle reassigned.
    m_World.AddEntity(STREAM_KIND_VEHICLE, 3, CVector(0, 20, 0), 1).nSyncSource = 0;
    m_World.AddEntity(STREAM_KIND_OBJECT, 4, CVector(0, 30, 0), 0);
    m_World.AddEntity(STREAM_KIND_PICKUP, 5, CVector(0, 40, 0), 0);
    m_World.AddEntity(STREAM_KIND_CHECKPOINT, 6, CVector(0, 50, 0), 0);
    m_Streamer.UpdatePlayerStreaming(0);
    m_World.m_Messages.clear();

    // The state has to change before the hook is called, since the hook decides by it what the
    // player may keep.
    Player(0).bSpawned = false;
    m_Streamer.OnPlayerDespawn(0);
    EXPECT_EQ(Destroys(STREAM_KIND_PLAYER, 1, 0), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_PLAYER, 0, 1), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_VEHICLE, 3, 0), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_OBJECT, 4, 0), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_PICKUP, 5, 0), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_CHECKPOINT, 6, 0), 1u);
    // One destroy for each direction between the two players and one for each of the four
    // entities. A larger count would mean duplicates.
    EXPECT_EQ(m_World.m_Messages.size(), 6u);
    EXPECT_EQ(m_World.m_Vehicles.m_Reassigned, (std::vector<uint32_t>{3}));
    for (EStreamKind eKind :
         {STREAM_KIND_PLAYER, STREAM_KIND_VEHICLE, STREAM_KIND_OBJECT, STREAM_KIND_PICKUP, STREAM_KIND_CHECKPOINT})
        EXPECT_EQ(m_Streamer.GetListLength(eKind, 0), 0u) << eKind;
}

TEST_F(StreamingPasses, DeathWhileSpectatingKeepsWhatTheTargetStillShows)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(300, 0, 0));  // his target
    m_World.AddPlayer(2, CVector(-300, 0, 0)); // near him only
    // Object 7 is 200 from the player but 500 from the target, object 8 is 200 from the player and
    // 100 from the target. With an out distance of 260 only 8 survives the change of viewpoint.
    m_World.AddEntity(STREAM_KIND_OBJECT, 7, CVector(-200, 0, 0), 0);
    m_World.AddEntity(STREAM_KIND_OBJECT, 8, CVector(200, 0, 0), 0);
    m_Streamer.UpdatePlayerStreaming(0);
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(0, 2));
    m_World.m_Messages.clear();

    Player(0).bSpawned = false;
    // The target is set before the hook runs; without one the hook would destroy everything, as in
    // the test above.
    Player(0).nSpectateTarget = 1;
    m_Streamer.OnPlayerDespawn(0);
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    // Player 2 is 300 from where 0 died but 600 from the target, well past 340.
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 2));
    EXPECT_FALSE(m_Streamer.IsObjectStreamed(0, 7));
    EXPECT_TRUE(m_Streamer.IsObjectStreamed(0, 8));
    // Nobody sees a dead spectator.
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, 0));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(2, 0));
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_OBJECT, 0), 2u); // nodes stay until purged
}

TEST_F(StreamingPasses, WorldChangeInAVehicleTakesThePlayerOutAndKeepsItForOccupantsViewers)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(2, CVector(5, 0, 0));
    m_World.AddEntity(STREAM_KIND_VEHICLE, 1, CVector(0, 5, 0), 1);
    m_World.Seat(0, 1, 0);
    m_World.Seat(2, 1, 1);
    m_Streamer.UpdatePlayerStreaming(0);
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(0, 2));
    ASSERT_TRUE(m_Streamer.IsVehicleStreamed(0, 1));

    // Only the player changes world and the vehicle stays in world 1, so he can neither remain in
    // it nor, by the world rule, go on seeing it.
    Player(0).nWorld = 2;
    m_Streamer.UpdatePlayer(0);
    EXPECT_EQ(m_World.m_Players.m_RemovedFromVehicle, (std::vector<uint32_t>{0}));
    // 0 stands for no vehicle, which works because vehicle ids begin at 1.
    EXPECT_EQ(Player(0).nTargetVehicle, 0u);
    // Passenger 2 is still streamed in to him, so the vehicle stays.
    EXPECT_TRUE(m_Streamer.IsVehicleStreamed(0, 1));
    // The update of 2 takes him away from 0, whose world no longer matches. With no occupant
    // streamed in for 0, the next update is free to drop the vehicle.
    m_Streamer.UpdatePlayer(2); // 0 loses 2
    m_Streamer.UpdatePlayer(0);
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, 1));
    EXPECT_EQ(Destroys(STREAM_KIND_VEHICLE, 1, 0), 1u);
}

TEST_F(StreamingPasses, VehicleMovedToAnotherWorldShedsOccupantsOfTheOldWorld)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(5, 0, 0));
    SFakeEntity &vehicle = m_World.AddEntity(STREAM_KIND_VEHICLE, 9, CVector(0, 5, 0), 1);
    m_World.Seat(0, 9, 0);
    vehicle.nSyncSource = 1;
    m_Streamer.UpdateVehicle(9);
    ASSERT_TRUE(m_Streamer.IsVehicleStreamed(1, 9));
    // Clears the bit without a message, which leaves a sync source that does not have its vehicle.
    m_Streamer.ClearVehicleStreamed(1, 9); // the sync source lost it
    m_Streamer.UpdateVehicle(9);
    // Over both updates the vehicle is handed on exactly once.
    EXPECT_EQ(m_World.m_Vehicles.m_Reassigned, (std::vector<uint32_t>{9}));

    vehicle.nWorld = 2;
    m_Streamer.UpdateVehicle(9);
    // The mismatch is the same as when a player changes world, but here the vehicle's hook finds
    // it and must take out the driver, who stayed in world 1.
    EXPECT_EQ(m_World.m_Players.m_RemovedFromVehicle, (std::vector<uint32_t>{0}));
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, 9));
}

TEST_F(StreamingPasses, RemovedVehicleLeavesNoBitEvenWhenAnOccupantStays)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(5, 0, 0));
    m_World.AddEntity(STREAM_KIND_VEHICLE, 4, CVector(0, 5, 0), 1);
    // Player 0 sees occupant 1, so the rule that keeps a vehicle for viewers of its occupants
    // would apply to him.
    m_World.Seat(1, 4, 0);
    m_Streamer.UpdatePlayerStreaming(0);
    m_Streamer.UpdatePlayerStreaming(1);
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    ASSERT_TRUE(m_Streamer.IsVehicleStreamed(1, 4));
    // A plugin puts him straight back in from the exit event.
    m_World.m_Players.m_OnExitEvent = [&](uint32_t nSlot) { m_World.Seat(nSlot, 4, 0); };
    m_World.m_Messages.clear();

    m_World.DeleteEntity(STREAM_KIND_VEHICLE, 4);
    EXPECT_EQ(m_World.m_Vehicles.m_Cleared, (std::vector<uint32_t>{4}));
    EXPECT_EQ(m_World.m_Players.m_RemovedFromVehicle, (std::vector<uint32_t>{1}));
    // Each viewer gets exactly one destroy even though the exit event has seated the occupant
    // again: removal must override the rule that keeps occupied vehicles.
    EXPECT_EQ(Destroys(STREAM_KIND_VEHICLE, 4, 0), 1u);
    EXPECT_EQ(Destroys(STREAM_KIND_VEHICLE, 4, 1), 1u);
    // The next vehicle with this id is unknown to every client.
    m_World.AddEntity(STREAM_KIND_VEHICLE, 4, CVector(3000, 0, 0), 1);
    // Ids are reused. A bit left over from the old vehicle would make the streamer believe that
    // the client already has the new one, and its create would never be sent.
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, 4));
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(1, 4));
}

TEST_F(StreamingPasses, PluginDeletingVehiclesAndMovingThePlayerInsideTheExitEvent)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    for (uint32_t nId = 1; nId <= 4; ++nId)
        m_World.AddEntity(STREAM_KIND_VEHICLE, nId, CVector(10.0f * nId, 0, 0), 1);
    m_World.Seat(0, 2, 0);
    m_Streamer.UpdatePlayerStreaming(0);
    ASSERT_EQ(m_Streamer.GetListLength(STREAM_KIND_VEHICLE, 0), 4u);

    // The event fires while UpdatePlayer is walking the player's vehicle list. It deletes three of
    // the four vehicles on that list, the player's own included, and then starts a second update
    // of the same player, so the outer walk must not rely on what it read before the event.
    m_World.m_Players.m_OnExitEvent = [&](uint32_t nSlot) {
        for (uint32_t nId = 1; nId <= 4; ++nId)
            if (nId != 3)
                m_World.DeleteEntity(STREAM_KIND_VEHICLE, nId);
        m_World.MovePlayer(nSlot, CVector(1000, 1000, 0));
        m_Streamer.UpdatePlayer(nSlot); // re-enters the streamer mid-walk
    };
    Player(0).nWorld = 5;
    // Vehicle 3 follows him into world 5 and is not deleted, so only the move to (1000, 1000)
    // takes it out of his range.
    Vehicle(3).nWorld = 5;
    m_Streamer.UpdatePlayer(0);
    for (uint32_t nId = 1; nId <= 4; ++nId)
        EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, nId)) << nId;
    // The bits are clear already, but nodes may still wait in the list; the purge has to leave
    // none behind.
    m_Streamer.PurgeVehicleList(0);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_VEHICLE, 0), 0u);
}

TEST_F(StreamingPasses, PluginSendingThePlayerToClassSelectionInsideTheExitEvent)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    m_World.AddPlayer(1, CVector(10, 0, 0));
    for (uint32_t nId = 1; nId <= 3; ++nId)
        m_World.AddEntity(STREAM_KIND_VEHICLE, nId, CVector(0, 10.0f * nId, 0), 1);
    m_World.AddEntity(STREAM_KIND_CHECKPOINT, 5, CVector(0, -10, 0), 0);
    m_Streamer.UpdatePlayerStreaming(0);
    ASSERT_TRUE(m_Streamer.IsPlayerStreamed(1, 0));
    m_World.Seat(0, 3, 0); // the newest, so the first of his list's walk
    // Taken after the lists are filled, so the difference at the end counts exactly the nodes
    // given back, and a node freed twice or lost would show up.
    const uint32_t nFreeBefore = m_Streamer.GetFreeNodeCount();

    // Unlike in the previous test, the despawn empties the lists themselves, so the node the outer
    // walk stands on goes back to the free list during the event.
    m_World.m_Players.m_OnExitEvent = [&](uint32_t nSlot) {
        Player(nSlot).bSpawned = false;
        m_Streamer.OnPlayerDespawn(nSlot); // spectating nobody: everything goes
    };
    // He changes world; only his own vehicle stays behind, so its exit event
    // comes first and the walk goes on over a list that is gone.
    Player(0).nWorld = 2;
    // Vehicles 1 and 2 change world with him and would be kept by the walk if the despawn had not
    // taken them.
    Vehicle(1).nWorld = 2;
    Vehicle(2).nWorld = 2;
    m_Streamer.UpdatePlayer(0);
    EXPECT_EQ(m_World.m_Players.m_RemovedFromVehicle, (std::vector<uint32_t>{0}));
    for (uint32_t nId = 1; nId <= 3; ++nId)
        EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, nId)) << nId;
    EXPECT_FALSE(m_Streamer.IsCheckpointStreamed(0, 5));
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 1));
    // The despawn also has to remove him from the view of player 1, who did not change world.
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(1, 0));
    // His nodes went back to the free list: three vehicles, the checkpoint and
    // the one of his observer list; his node in 1's list waits for a purge.
    EXPECT_EQ(m_Streamer.GetFreeNodeCount(), nFreeBefore + 5);
}

TEST_F(StreamingPasses, ObjectDeletedByAnotherObjectsTimedMoveDuringTheWalks)
{
    m_World.AddPlayer(0, CVector(0, 0, 0));
    for (uint32_t nId = 0; nId < 6; ++nId)
        m_World.AddEntity(STREAM_KIND_OBJECT, nId, CVector(0, 10.0f * nId, 0), 0);
    // Each position read finishes a timed move whose event deletes the next object.
    m_World.m_Objects.m_OnGetPosition = [&](uint32_t nId) {
        // Object 5 has no successor, so reading its position deletes nothing.
        if (nId + 1 < 6)
            m_World.DeleteEntity(STREAM_KIND_OBJECT, nId + 1);
    };
    m_Streamer.UpdatePlayerStreaming(0);
    // From here on reading a position has no side effect, so the later checks and the second
    // update work on a stable set of objects.
    m_World.m_Objects.m_OnGetPosition = nullptr;
    uint32_t nStreamed = 0;
    for (uint32_t nId = 0; nId < 6; ++nId)
    {
        // How many objects are left depends on the order in which they are visited, so the test
        // fixes no number. It checks the rule instead: a set bit must belong to an object that
        // still exists.
        if (m_Streamer.IsObjectStreamed(0, nId))
        {
            EXPECT_TRUE(m_World.m_Objects.Exists(nId));
            ++nStreamed;
        }
    }
    EXPECT_GE(nStreamed, 1u);
    m_Streamer.UpdatePlayerStreaming(0); // the walk over the list now
    // The second update purges the nodes of deleted objects, so the list length must match the
    // number of set bits.
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_OBJECT, 0), nStreamed);
}

TEST_F(StreamingPasses, NearestPlayerIsTheClosestWhoHasTheVehicle)
{
    SFakeEntity &vehicle = m_World.AddEntity(STREAM_KIND_VEHICLE, 1, CVector(0, 0, 0), 1);
    // With no players at all an offer is still made: it names no player and carries the distance
    // 100.
    m_Streamer.UpdateVehicleNearestPlayer(1);
    ASSERT_EQ(m_World.m_Vehicles.m_Offers.size(), 1u);
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[0].nSlot, kStreamNoPlayer);
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[0].fDistance, 100.0f);

    // 50 away along x alone, so all three players who are given the vehicle are equally far from
    // it and the order of visiting decides.
    m_World.AddPlayer(0, CVector(50, 0, 0));
    m_World.AddPlayer(1, CVector(0, 30, 40), 7, false); // neither world nor spawn counts
    m_World.AddPlayer(2, CVector(0, 10, 0));            // nearest, but has not got it
    // x = -30 falls in column 2370 / 80 = 29, while players 0 and 1 are in column 30. A later
    // player has to be strictly closer to take over.
    m_World.AddPlayer(3, CVector(-30, 0, 40));          // as near as 1, met later? see below
    for (uint32_t nSlot : {0u, 1u, 3u})
        m_Streamer.MarkVehicleStreamed(nSlot, 1);
    // Drops the offer made without players, so the size check below sees this call alone.
    m_World.m_Vehicles.m_Offers.clear();
    m_Streamer.UpdateVehicleNearestPlayer(1);
    ASSERT_EQ(m_World.m_Vehicles.m_Offers.size(), 1u);
    // 1 and 3 are both 50 away: columns are walked lowest first, so 3 (x -30)
    // is met before 1 and keeps it on the tie.
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[0].nSlot, 3u);
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[0].fDistance, 50.0f);

    // Only sync types 0 and 4 are offered anyone.
    const struct
    {
        uint32_t nType;
        bool bOffered;
    } types[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, true}};
    for (const auto &t : types)
    {
        // Cleared for each type, so the count tells whether this very call made an offer.
        m_World.m_Vehicles.m_Offers.clear();
        vehicle.nSyncType = t.nType;
        m_Streamer.UpdateVehicleNearestPlayer(1);
        EXPECT_EQ(m_World.m_Vehicles.m_Offers.size(), t.bOffered ? 1u : 0u) << t.nType;
    }
}

TEST_F(StreamingPasses, OnePlayerPerTickAndASweepAtMostEveryInterval)
{
    m_World.AddPlayer(3, CVector());
    m_World.AddPlayer(7, CVector());
    CFakeClock &clock = m_World.m_Clock;
    clock.m_nTime = 5000;
    // A tick visits the next existing player and leaves the cursor one past his slot: 3 gives 4.
    // The start time is noted when a sweep begins, not at each step.
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassStart(), 5000u);
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 4u);
    // Only 600 after the start, yet the step runs: the interval holds back a new sweep, never one
    // in progress.
    clock.m_nTime = 5600;
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 8u);
    m_Streamer.Process(); // nobody left: the sweep is over
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    // The step that found nobody is timed as well, so three ticks give three calls.
    EXPECT_EQ(clock.m_aProfileCalls[CStreamer::kProfileStreaming], 3u);

    // 5999 - 5000 = 999, one short of the interval. A skipped tick is not timed, so the call count
    // stays at 3.
    clock.m_nTime = 5999;
    m_Streamer.Process(); // within the interval since the start: skipped
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    EXPECT_EQ(clock.m_aProfileCalls[CStreamer::kProfileStreaming], 3u);
    // 6000 - 5000 = 1000, so the interval is inclusive and the next sweep starts here.
    clock.m_nTime = 6000;
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 4u);
    EXPECT_EQ(m_Streamer.GetPlayerPassStart(), 6000u);

    // A sweep that took longer than the interval starts again at once.
    clock.m_nTime = 9000;
    // Continues the sweep begun at 6000 with slot 7; the next call finds nobody and ends it. By
    // then 3000 have passed since its start, so the third call begins another without waiting.
    m_Streamer.Process();
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 4u);
    EXPECT_EQ(m_Streamer.GetPlayerPassStart(), 9000u);
    // Each step is timed into the profiler with the clock's microseconds.
    EXPECT_EQ(clock.m_aProfile[CStreamer::kProfileStreaming], 7u * clock.m_aProfileCalls[CStreamer::kProfileStreaming]);
}

TEST_F(StreamingPasses, PassIntervalSurvivesTheClockWrap)
{
    m_World.AddPlayer(0, CVector());
    CFakeClock &clock = m_World.m_Clock;
    clock.m_nTime = 0xFFFFFF00u; // long uptime: far past the start time 0
    // This sweep starts at 0xFFFFFF00, and the next interval is measured from there.
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 1u);
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    clock.m_nTime = 0x000002E7u; // 999 ms later, across the wrap
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    // The unsigned difference stays right across the wrap: 256 from 0xFFFFFF00 up to zero plus 744
    // makes 1000. Comparing against start + interval without care for the wrap would go wrong
    // here.
    clock.m_nTime = 0x000002E8u;
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 1u);
}

TEST_F(StreamingPasses, VehiclePassVisitsOneVehiclePerTick)
{
    CFakeClock &clock = m_World.m_Clock;
    clock.m_nTime = 2000;
    // Empty pool: every step ends the sweep at once.
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 1u);
    m_Streamer.StepVehiclePass();
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 1u);
    // Process has run one vehicle step at 2000. The direct step comes at the same time, within the
    // interval, so it is skipped and the count stays at 1.
    EXPECT_EQ(clock.m_aProfileCalls[CStreamer::kProfileVehicleProximity], 1u);

    m_World.AddEntity(STREAM_KIND_VEHICLE, 2, CVector(), 1);
    m_World.AddEntity(STREAM_KIND_VEHICLE, 1000, CVector(), 1);
    clock.m_nTime = 3000;
    m_Streamer.Process();
    // Id 1 is empty and skipped within the same tick, so the step reaches vehicle 2 and leaves the
    // cursor at 3.
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 3u);
    m_Streamer.Process();
    // 1000 is the highest vehicle id, so the cursor now stands past the end and the next step can
    // only finish the sweep.
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 1001u);
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 1u);
    // Three ticks but two offers: the one that wrapped the cursor back to 1 visited no vehicle.
    ASSERT_EQ(m_World.m_Vehicles.m_Offers.size(), 2u);
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[0].nVehicle, 2u);
    EXPECT_EQ(m_World.m_Vehicles.m_Offers[1].nVehicle, 1000u);
    m_Streamer.Process(); // within the interval
    EXPECT_EQ(m_World.m_Vehicles.m_Offers.size(), 2u);
}

TEST_F(StreamingPasses, NoClockMeansNoPass)
{
    m_World.AddPlayer(0, CVector());
    // Without a clock the interval cannot be measured, so Process must do nothing. Had a step run,
    // player 0 would have moved the cursor to 1.
    m_Streamer.SetClock(nullptr);
    m_Streamer.Process();
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
}

} // namespace
