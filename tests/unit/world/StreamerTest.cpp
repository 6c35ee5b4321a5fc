// The streamer's bookkeeping: bits, nodes, purges, observer walks, guards.

#include "server/world/Streamer.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/unit/world/FakeStreamWorld.h"

namespace
{

// m_Streamer refers to the streamer inside m_World, so m_World has to be declared first: members
// are initialised in order of declaration.
class StreamerBookkeeping : public testing::Test
{
protected:
    CFakeStreamWorld m_World;
    CStreamer &m_Streamer = m_World.m_Streamer;
};

// Keeps the observer's slot and ignores the second argument, which the tests already know since
// they choose who or what is observed.
bool CollectObserver(uint32_t nObserver, uint32_t, void *pUser)
{
    static_cast<std::vector<uint32_t> *>(pUser)->push_back(nObserver);
    return true;
}

TEST(StreamerDistance, SquaredSumsAllThreeAxesYThenXThenZ)
{
    // The differences are 3, 4 and 12, so the squares add up to 169 and the distance is 13.
    EXPECT_EQ(GetDistanceSquared(CVector(1, 2, 3), CVector(4, 6, 15)), 9.0f + 16.0f + 144.0f);
    EXPECT_EQ(GetDistance(CVector(1, 2, 3), CVector(4, 6, 15)), 13.0f);
    // Single precision, y first: 1e8 absorbs each small term on its own,
    // where adding the two small ones first would give 100000008.
    EXPECT_EQ(GetDistanceSquared(CVector(0, 0, 0), CVector(2, 10000, 2)), 100000000.0f);
    // Swapping the points only flips the signs of the differences. Floats near 1e8 are 8 apart, so
    // each added 4 falls halfway and rounds back to 1e8.
    EXPECT_EQ(GetDistanceSquared(CVector(2, 10000, 2), CVector(0, 0, 0)), 100000000.0f);
}

TEST_F(StreamerBookkeeping, StartsIdleWithFiveWorldGridsAndNothingStreamed)
{
    CSpatialGrid *grids[] = {m_Streamer.GetPlayerGrid(), m_Streamer.GetVehicleGrid(), m_Streamer.GetPickupGrid(),
                             m_Streamer.GetObjectGrid(), m_Streamer.GetCheckpointGrid()};
    for (CSpatialGrid *pGrid : grids)
    {
        EXPECT_EQ(pGrid->GetMinX(), -2400.0f);
        EXPECT_EQ(pGrid->GetMaxY(), 2000.0f);
        EXPECT_EQ(pGrid->GetCellsX(), 50);
        EXPECT_EQ(pGrid->GetCellWidth(), 80.0f);
    }
    EXPECT_EQ(m_Streamer.GetPlayerPassCursor(), 0u);
    // Vehicle ids begin at 1, so the vehicle pass rests at 1 where the player pass rests at 0.
    EXPECT_EQ(m_Streamer.GetVehiclePassCursor(), 1u);
    EXPECT_EQ(m_Streamer.GetPlayerPassStart(), 0u);
    EXPECT_EQ(m_Streamer.GetFreeNodeCount(), 0u);
    // Until a module hands over its source, its kind is empty.
    CStreamer bare;
    // With no source set these calls must return without marking anything, and no node block may
    // be allocated for them.
    bare.StreamInVehicle(0, 1);
    bare.UpdatePlayerStreaming(0);
    EXPECT_FALSE(bare.IsVehicleStreamed(0, 1));
    EXPECT_EQ(bare.GetNodeBlockCount(), 0u);
}

TEST_F(StreamerBookkeeping, RepeatedMarkAddsNoNode)
{
    m_World.AddEntity(STREAM_KIND_OBJECT, 7, CVector(), 0);
    m_Streamer.MarkObjectStreamed(3, 7);
    // The list already holds a node for this pair, so the second mark must leave its length at 1.
    m_Streamer.MarkObjectStreamed(3, 7);
    EXPECT_TRUE(m_Streamer.IsObjectStreamed(3, 7));
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_OBJECT, 3), 1u);
    EXPECT_FALSE(m_Streamer.IsObjectStreamed(4, 7));
}

TEST_F(StreamerBookkeeping, OutThenInBeforePurgeReusesTheStaleNode)
{
    m_World.AddPlayer(1, CVector());
    m_World.AddEntity(STREAM_KIND_PICKUP, 1999, CVector(), 0);
    // Streaming out clears the bit but leaves the node in the list. Each round therefore sends its
    // messages again, 6 creates and 5 destroys with the last call, while the list stays at one
    // node instead of growing to 6.
    for (int i = 0; i < 5; ++i)
    {
        m_Streamer.StreamInPickup(1, 1999);
        m_Streamer.StreamOutPickup(1, 1999);
    }
    m_Streamer.StreamInPickup(1, 1999);
    EXPECT_EQ(m_World.CountMessages(STREAM_KIND_PICKUP, true, 1999, 1), 6u);
    EXPECT_EQ(m_World.CountMessages(STREAM_KIND_PICKUP, false, 1999, 1), 5u);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_PICKUP, 1), 1u);
    EXPECT_TRUE(m_Streamer.IsPickupStreamed(1, 1999));
    // The listed bit is separate from the streamed bit: it tells that a node exists, and that is
    // what keeps a second one from being added.
    EXPECT_TRUE(m_Streamer.IsListed(STREAM_KIND_PICKUP, 1, 1999));
}

TEST_F(StreamerBookkeeping, PurgeDropsNodesOfVanishedOrClearedEntitiesOnly)
{
    for (uint32_t nId = 1; nId <= 3; ++nId)
    {
        m_World.AddEntity(STREAM_KIND_VEHICLE, nId, CVector(), 1);
        m_Streamer.MarkVehicleStreamed(0, nId);
    }
    m_Streamer.ClearVehicleStreamed(0, 2);                             // stale: bit clear
    m_World.Source(STREAM_KIND_VEHICLE).m_Entities[3].bExists = false; // vanished from its pool
    // The streamer is not told when an entity merely disappears from its source, so the bit
    // outlives it until the purge.
    EXPECT_TRUE(m_Streamer.IsVehicleStreamed(0, 3));
    m_Streamer.PurgeVehicleList(0);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_VEHICLE, 0), 1u);
    EXPECT_TRUE(m_Streamer.IsVehicleStreamed(0, 1));
    EXPECT_TRUE(m_Streamer.IsListed(STREAM_KIND_VEHICLE, 0, 1));
    // Both kinds of stale entry must lose both bits. A listed bit left behind would make a later
    // mark believe that its node still exists.
    for (uint32_t nId : {2u, 3u})
    {
        EXPECT_FALSE(m_Streamer.IsVehicleStreamed(0, nId));
        EXPECT_FALSE(m_Streamer.IsListed(STREAM_KIND_VEHICLE, 0, nId));
    }
    // Freed nodes go back to the free list and serve the next marks.
    const uint32_t nFree = m_Streamer.GetFreeNodeCount();
    // Three marks leave 497 of the block's 500 nodes free, the purge brings that to 499, and this
    // mark takes one again without a second block.
    m_Streamer.MarkVehicleStreamed(0, 2);
    EXPECT_EQ(m_Streamer.GetFreeNodeCount(), nFree - 1);
    EXPECT_EQ(m_Streamer.GetNodeBlockCount(), 1u);
}

TEST_F(StreamerBookkeeping, NodesComeInBlocksOfFiveHundred)
{
    EXPECT_EQ(m_Streamer.GetNodeBlockCount(), 0u);
    // The objects do not exist in the fake world; marking checks the index range and not whether
    // the entity exists. The 500 marks use up the first block exactly.
    for (uint32_t nObject = 0; nObject < 500; ++nObject)
        m_Streamer.MarkObjectStreamed(0, nObject);
    EXPECT_EQ(m_Streamer.GetNodeBlockCount(), 1u);
    EXPECT_EQ(m_Streamer.GetFreeNodeCount(), 0u);
    m_Streamer.MarkObjectStreamed(0, 500);
    EXPECT_EQ(m_Streamer.GetNodeBlockCount(), 2u);
    // The 501st node comes from the new block, which leaves 500 - 1 = 499 free.
    EXPECT_EQ(m_Streamer.GetFreeNodeCount(), 499u);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_OBJECT, 0), 501u);
}

TEST_F(StreamerBookkeeping, PlayerObserverWalkIsNewestFirstAndSkipsClearedBits)
{
    for (uint32_t nSlot : {0u, 4u, 9u, 50u})
        m_World.AddPlayer(nSlot, CVector());
    // The first argument is the observer, the second the player observed. Player lists are kept
    // per observed player, unlike those of the other kinds, which belong to the viewer; so all
    // three nodes land in the list of slot 0.
    m_Streamer.MarkPlayerStreamed(9, 0);
    m_Streamer.MarkPlayerStreamed(4, 0);
    m_Streamer.MarkPlayerStreamed(50, 0);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_PLAYER, 0), 3u);
    std::vector<uint32_t> observers;
    m_Streamer.ForEachPlayerObserver(0, CollectObserver, &observers);
    EXPECT_EQ(observers, (std::vector<uint32_t>{50, 4, 9}));

    // 4 streams him out: skipped (and purged); 9 again: same node, same place.
    m_Streamer.ClearPlayerStreamed(4, 0);
    m_Streamer.ClearPlayerStreamed(9, 0);
    // No walk or purge ran between the clear and this mark, so the old node is still there and 9
    // keeps its place at the end instead of moving to the front.
    m_Streamer.MarkPlayerStreamed(9, 0);
    observers.clear();
    m_Streamer.ForEachPlayerObserver(0, CollectObserver, &observers);
    EXPECT_EQ(observers, (std::vector<uint32_t>{50, 9}));
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_PLAYER, 0), 2u);
    EXPECT_FALSE(m_Streamer.IsListed(STREAM_KIND_PLAYER, 0, 4));

    // An observer who left is skipped too.
    m_World.m_Players.m_aPlayers[50].bExists = false;
    observers.clear();
    m_Streamer.ForEachPlayerObserver(0, CollectObserver, &observers);
    EXPECT_EQ(observers, (std::vector<uint32_t>{9}));
}

TEST_F(StreamerBookkeeping, EntityObserverWalkIsBySlotOverExistingPlayers)
{
    // Checkpoint lists belong to the viewers, so there is no list of observers to walk. The walk
    // goes over the player slots and tests the bit of each, which yields ascending order whatever
    // the order of marking.
    for (uint32_t nSlot : {2u, 7u, 30u})
    {
        m_World.AddPlayer(nSlot, CVector());
        m_Streamer.MarkCheckpointStreamed(nSlot, 12);
    }
    m_Streamer.MarkCheckpointStreamed(99, 12); // no player in slot 99
    m_Streamer.ClearCheckpointStreamed(7, 12);
    std::vector<uint32_t> observers;
    m_Streamer.ForEachCheckpointObserver(12, CollectObserver, &observers);
    EXPECT_EQ(observers, (std::vector<uint32_t>{2, 30}));
}

TEST_F(StreamerBookkeeping, IndexGuardsOfEveryKind)
{
    struct SCase
    {
        EStreamKind eKind;
        uint32_t nFirst;
        uint32_t nLast;
    };
    // First and last valid index of each kind. Vehicles alone start at 1, which is why index 0 is
    // tested separately at the end.
    const SCase cases[] = {
        {STREAM_KIND_PLAYER, 0, 99},   {STREAM_KIND_VEHICLE, 1, 1000},    {STREAM_KIND_PICKUP, 0, 1999},
        {STREAM_KIND_OBJECT, 0, 2999}, {STREAM_KIND_CHECKPOINT, 0, 1999},
    };
    // Turns a kind given as data into the matching Mark call, so that one loop can test every
    // kind; the default branch serves checkpoints.
    auto mark = [&](EStreamKind eKind, uint32_t nPlayer, uint32_t nIndex) {
        switch (eKind)
        {
        case STREAM_KIND_PLAYER:
            m_Streamer.MarkPlayerStreamed(nPlayer, nIndex);
            break;
        case STREAM_KIND_VEHICLE:
            m_Streamer.MarkVehicleStreamed(nPlayer, nIndex);
            break;
        case STREAM_KIND_PICKUP:
            m_Streamer.MarkPickupStreamed(nPlayer, nIndex);
            break;
        case STREAM_KIND_OBJECT:
            m_Streamer.MarkObjectStreamed(nPlayer, nIndex);
            break;
        default:
            m_Streamer.MarkCheckpointStreamed(nPlayer, nIndex);
            break;
        }
    };
    auto streamed = [&](EStreamKind eKind, uint32_t nPlayer, uint32_t nIndex) {
        switch (eKind)
        {
        case STREAM_KIND_PLAYER:
            return m_Streamer.IsPlayerStreamed(nPlayer, nIndex);
        case STREAM_KIND_VEHICLE:
            return m_Streamer.IsVehicleStreamed(nPlayer, nIndex);
        case STREAM_KIND_PICKUP:
            return m_Streamer.IsPickupStreamed(nPlayer, nIndex);
        case STREAM_KIND_OBJECT:
            return m_Streamer.IsObjectStreamed(nPlayer, nIndex);
        default:
            return m_Streamer.IsCheckpointStreamed(nPlayer, nIndex);
        }
    };
    for (const SCase &c : cases)
    {
        SCOPED_TRACE(c.eKind);
        // Slot 99 is the highest valid player slot, so both ends of the index range are tested at
        // the edge of the player range too.
        mark(c.eKind, 99, c.nFirst);
        mark(c.eKind, 99, c.nLast);
        EXPECT_TRUE(streamed(c.eKind, 99, c.nFirst));
        EXPECT_TRUE(streamed(c.eKind, 99, c.nLast));
        // Beyond the range, and slot 100: nothing set, nothing answered.
        mark(c.eKind, 99, c.nLast + 1);
        mark(c.eKind, 100, c.nFirst);
        EXPECT_FALSE(streamed(c.eKind, 99, c.nLast + 1));
        EXPECT_FALSE(streamed(c.eKind, 100, c.nFirst));
        // Both arguments at the largest value: the guards must reject them before an offset is
        // computed from them.
        EXPECT_FALSE(streamed(c.eKind, 0xFFFFFFFFu, 0xFFFFFFFFu));
        // Player nodes sit in the row of the player observed, so marking 0 and 99 for viewer 99
        // puts one node in each of two rows. The other kinds use the viewer's row, where both
        // nodes meet.
        const uint32_t nRow = c.eKind == STREAM_KIND_PLAYER ? c.nLast : 99;
        EXPECT_EQ(m_Streamer.GetListLength(c.eKind, nRow), c.eKind == STREAM_KIND_PLAYER ? 1u : 2u);
    }
    // Vehicle id 0 is not a vehicle: its bit stays clear.
    m_Streamer.MarkVehicleStreamed(5, 0);
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(5, 0));
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_VEHICLE, 5), 0u);
}

TEST_F(StreamerBookkeeping, PlayerInVehicleIsCreatedOnlyForViewersWithTheVehicle)
{
    m_World.AddPlayer(0, CVector());
    m_World.AddPlayer(1, CVector());
    m_World.AddEntity(STREAM_KIND_VEHICLE, 12, CVector(), 1);
    m_World.Seat(1, 12, 0);
    // Player 1 sits in vehicle 12, which viewer 0 does not have yet. The request is dropped: no
    // bit and no message, and it has to be repeated once the vehicle is there.
    m_Streamer.StreamInPlayer(0, 1);
    EXPECT_FALSE(m_Streamer.IsPlayerStreamed(0, 1));
    EXPECT_TRUE(m_World.m_Messages.empty());

    m_Streamer.StreamInVehicle(0, 12);
    m_Streamer.StreamInPlayer(0, 1);
    EXPECT_TRUE(m_Streamer.IsPlayerStreamed(0, 1));
    // The order counts as well: the vehicle has to be created on the client before the player who
    // sits in it.
    EXPECT_EQ(m_World.m_Messages,
              (std::vector<SFakeMessage>{{STREAM_KIND_VEHICLE, true, 12, 0}, {STREAM_KIND_PLAYER, true, 1, 0}}));
}

TEST_F(StreamerBookkeeping, VehicleStaysWhileAnOccupantIsStreamedIn)
{
    m_World.AddPlayer(0, CVector());
    m_World.AddPlayer(1, CVector());
    m_World.AddPlayer(2, CVector());
    m_World.AddEntity(STREAM_KIND_VEHICLE, 5, CVector(), 1);
    m_World.Seat(2, 5, 8); // the last passenger seat
    m_Streamer.StreamInVehicle(0, 5);
    m_Streamer.StreamInVehicle(1, 5);
    // Only viewer 0 gets the passenger; viewer 1 has the vehicle without him, and that is the
    // whole difference between the two.
    m_Streamer.StreamInPlayer(0, 2);
    m_World.m_Messages.clear();

    // Refused, because occupant 2 is streamed in for viewer 0 and would be left in a vehicle his
    // client no longer has. The refusal sends nothing, so the one message below belongs to viewer
    // 1.
    m_Streamer.StreamOutVehicle(0, 5);
    EXPECT_TRUE(m_Streamer.IsVehicleStreamed(0, 5));
    m_Streamer.StreamOutVehicle(1, 5);
    EXPECT_FALSE(m_Streamer.IsVehicleStreamed(1, 5));
    EXPECT_EQ(m_World.m_Messages, (std::vector<SFakeMessage>{{STREAM_KIND_VEHICLE, false, 5, 1}}));
}

TEST_F(StreamerBookkeeping, StreamOutSendsWhateverTheBitSays)
{
    m_World.AddPlayer(3, CVector());
    m_World.AddEntity(STREAM_KIND_OBJECT, 40, CVector(), 0);
    // The object was never streamed in for player 3. The destroy message goes out all the same,
    // and no node is made for it.
    m_Streamer.StreamOutObject(3, 40);
    EXPECT_EQ(m_World.CountMessages(STREAM_KIND_OBJECT, false, 40, 3), 1u);
    EXPECT_EQ(m_Streamer.GetListLength(STREAM_KIND_OBJECT, 3), 0u);
}

} // namespace
