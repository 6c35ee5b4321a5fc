/*
 * Lets a real CStreamer run without a server. CFakeStreamWorld owns the streamer, the fake sources
 * and a clock, and joins them in its constructor. Tests change the world through its add, move and
 * delete helpers, which keep a record's position and its grid link in step; a position written
 * straight into a record leaves the link in the old cell. The streamer reads the records back by
 * slot or index, and what it sends ends up in the shared m_Messages for the test to inspect.
 */
#pragma once

// A small in-memory world behind the streamer's source interfaces: arrays
// of players and entities that sit in the streamer's grids, a log of every
// create/destroy message, and hooks where a test can run "plugin" code
// inside the calls that raise events. Shared by the unit tests and the
// benchmarks.

#include <cstdint>
#include <functional>
#include <vector>

#include "server/world/Streamer.h"

struct SFakeMessage
{
    EStreamKind eKind;
    bool bCreate;
    uint32_t nEntity;
    uint32_t nViewer;
    // Compares all four fields, which CountMessages depends on; a field added later would take
    // part in the match as well.
    bool operator==(const SFakeMessage &) const = default;
};

// The grid links the record in place through its link member, so a record must not be moved or
// overwritten while it is in a grid.
struct SFakePlayer
{
    bool bExists = false;
    bool bSpawned = false;
    CVector vecPosition;
    CVector vecAverageSpeed;
    uint32_t nWorld = 1;
    // 0 adds nothing, because world 0 is visible to every player anyway.
    uint32_t nSecondWorld = 0;
    uint32_t nSpectateTarget = kStreamNoPlayer;
    // 0 means no vehicle, so vehicle number 0 cannot be used for seating a player.
    uint32_t nTargetVehicle = 0;
    SGridLink link;
};

// One record type serves vehicles, pickups, objects and checkpoints; the seats and the sync fields
// matter only to the vehicle calls.
struct SFakeEntity
{
    bool bExists = false;
    CVector vecPosition;
    uint32_t nWorld = 0;
    uint32_t nOwner = kStreamNoPlayer;
    // Every seat is written out because a shorter list would fill the rest with 0, which is a
    // valid player slot. If kSeats grows, this list has to grow with it.
    uint32_t aSeats[IStreamVehicleSource::kSeats] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    uint32_t nSyncSource = kStreamNoPlayer;
    uint32_t nSyncType = 0;
    SGridLink link;
};

// One call of OfferNearestPlayer as it came in, so a test can check the order and the distance as
// well as the choice.
struct SFakeOffer
{
    uint32_t nVehicle;
    uint32_t nSlot;
    float fDistance;
};

class CFakeStreamWorld;

// Only Exists checks the slot against the array size. The other calls index the array directly and
// need a slot below 100.
class CFakePlayers final : public IStreamPlayerSource
{
public:
    explicit CFakePlayers(CFakeStreamWorld *pWorld) : m_pWorld(pWorld) {}

    bool Exists(uint32_t nSlot) override { return nSlot < 100 && m_aPlayers[nSlot].bExists; }
    // The slot is the distance of the record from the start of the array, so a pointer to the
    // eighth record gives 7. It works only for owners that are elements of m_aPlayers, which is
    // what AddPlayer puts in the grid.
    uint32_t SlotOfGridOwner(void *pOwner) override
    {
        return static_cast<uint32_t>(static_cast<SFakePlayer *>(pOwner) - m_aPlayers);
    }
    bool IsSpawned(uint32_t nSlot) override { return m_aPlayers[nSlot].bSpawned; }
    CVector GetPosition(uint32_t nSlot) override { return m_aPlayers[nSlot].vecPosition; }
    CVector GetAverageSpeed(uint32_t nSlot) override { return m_aPlayers[nSlot].vecAverageSpeed; }
    uint32_t GetWorld(uint32_t nSlot) override { return m_aPlayers[nSlot].nWorld; }
    // Besides world 0 and his own two worlds, each player sees one private world numbered 10000
    // above his slot: slot 3 sees world 10003.
    bool CanSeeWorld(uint32_t nSlot, uint32_t nWorld) override
    {
        const SFakePlayer &player = m_aPlayers[nSlot];
        return nWorld == 0 || nWorld == player.nWorld || nWorld == player.nSecondWorld || nWorld == nSlot + 10000;
    }
    uint32_t GetSpectateTarget(uint32_t nSlot) override { return m_aPlayers[nSlot].nSpectateTarget; }
    uint32_t GetTargetVehicleId(uint32_t nSlot) override { return m_aPlayers[nSlot].nTargetVehicle; }
    void SendCreate(uint32_t nSlot, uint32_t nViewer) override;
    void SendDestroy(uint32_t nSlot, uint32_t nViewer) override;
    void RemoveFromVehicle(uint32_t nSlot) override;

    SFakePlayer m_aPlayers[100];
    // Grows on each RemoveFromVehicle call, even for a player who was in no vehicle, so repeated
    // calls can be counted.
    std::vector<uint32_t> m_RemovedFromVehicle;
    // Runs inside RemoveFromVehicle, after he is out: the exit event.
    std::function<void(uint32_t nSlot)> m_OnExitEvent;

private:
    CFakeStreamWorld *m_pWorld;
};

// One class plays all four entity sources: it implements the vehicle interface and is also handed
// to the streamer for pickups, objects and checkpoints. m_eKind serves to label the messages it
// logs.
class CFakeEntities final : public IStreamVehicleSource
{
public:
    CFakeEntities(CFakeStreamWorld *pWorld, EStreamKind eKind, uint32_t nCount) : m_pWorld(pWorld), m_eKind(eKind)
    {
        // Sized once, here. Growing the vector later could move the records, while the grid still
        // holds pointers to them and to their links.
        m_Entities.resize(nCount);
    }

    bool Exists(uint32_t nIndex) override { return nIndex < m_Entities.size() && m_Entities[nIndex].bExists; }
    // Plain pointer distance, valid only for records of this source; an owner from another
    // source's grid would give a meaningless index.
    uint32_t IndexOfGridOwner(void *pOwner) override
    {
        return static_cast<uint32_t>(static_cast<SFakeEntity *>(pOwner) - m_Entities.data());
    }
    CVector GetPosition(uint32_t nIndex) override
    {
        // The hook runs before the position is read, so if it moves the entity, the caller already
        // gets the new place. It must not ask for a position of this source without a stop of its
        // own, as that would run it again.
        if (m_OnGetPosition)
            m_OnGetPosition(nIndex);
        return m_Entities[nIndex].vecPosition;
    }
    uint32_t GetWorld(uint32_t nIndex) override { return m_Entities[nIndex].nWorld; }
    uint32_t GetOwner(uint32_t nIndex) override { return m_Entities[nIndex].nOwner; }
    void SendCreate(uint32_t nIndex, uint32_t nViewer) override;
    void SendDestroy(uint32_t nIndex, uint32_t nViewer) override;

    uint32_t GetOccupant(uint32_t nId, uint32_t nSeat) override { return m_Entities[nId].aSeats[nSeat]; }
    uint32_t GetSyncSource(uint32_t nId) override { return m_Entities[nId].nSyncSource; }
    uint32_t GetSyncType(uint32_t nId) override { return m_Entities[nId].nSyncType; }
    // No successor is chosen: the vehicle is left without a sync source. The state changes even
    // with recording off, so a benchmark follows the same path as a test.
    void ReassignSyncSource(uint32_t nId) override
    {
        if (m_bRecord)
            m_Reassigned.push_back(nId);
        m_Entities[nId].nSyncSource = kStreamNoPlayer;
        m_Entities[nId].nSyncType = 0;
    }
    // Only notes the call. Unlike ReassignSyncSource it leaves nSyncSource as it was, so a test
    // that wants it empty has to set it.
    void ClearSyncSource(uint32_t nId) override
    {
        if (m_bRecord)
            m_Cleared.push_back(nId);
    }
    void OfferNearestPlayer(uint32_t nId, uint32_t nSlot, float fDistance) override
    {
        // Counted whether or not recording is on, so a benchmark still has a figure for the work
        // done.
        m_nOfferCount++;
        if (m_bRecord)
            m_Offers.push_back(SFakeOffer{nId, nSlot, fDistance});
    }
    // Goes through ReassignSyncSource, so each affected vehicle is also logged in m_Reassigned, in
    // rising id order. Records that do not exist are skipped even if an old source is still
    // written in them.
    void ReassignSyncSourcesOf(uint32_t nSlot) override
    {
        for (uint32_t nId = 0; nId < m_Entities.size(); ++nId)
            if (m_Entities[nId].bExists && m_Entities[nId].nSyncSource == nSlot)
                ReassignSyncSource(nId);
    }

    std::vector<SFakeEntity> m_Entities;
    std::vector<uint32_t> m_Reassigned;
    std::vector<uint32_t> m_Cleared;
    std::vector<SFakeOffer> m_Offers;
    uint64_t m_nOfferCount = 0;
    bool m_bRecord = true; // off in benchmarks, where the logs would only grow
    // Runs inside GetPosition: an object's timed move finishing.
    std::function<void(uint32_t nIndex)> m_OnGetPosition;

private:
    CFakeStreamWorld *m_pWorld;
    EStreamKind m_eKind;
};

// Time in milliseconds stands still until a test changes m_nTime, which keeps timed behaviour
// repeatable. The microsecond clock steps by 7 on each reading, so two readings in a row differ by
// exactly 7 and a measured section never comes out as zero.
class CFakeClock final : public IStreamerClock
{
public:
    uint32_t GetTime() override { return m_nTime; }
    uint64_t GetTimeUs() override { return m_nTimeUs += 7; }
    // Totals and call counts are kept for each section. The number is used as an index unchecked,
    // so it must be below 10.
    void AddProfileTime(uint32_t nSection, uint64_t nMicroseconds) override
    {
        m_aProfile[nSection] += nMicroseconds;
        ++m_aProfileCalls[nSection];
    }

    uint32_t m_nTime = 0;
    uint64_t m_nTimeUs = 0;
    uint64_t m_aProfile[10] = {};
    uint32_t m_aProfileCalls[10] = {};
};

class CFakeStreamWorld
{
public:
    // The sources keep a pointer to this object, so it must stay where it was built: those of a
    // copy would go on logging into the original. Vehicles get one record more than their highest
    // id because the id itself is the index; the other kinds count from 0.
    CFakeStreamWorld()
        : m_Players(this), m_Vehicles(this, STREAM_KIND_VEHICLE, CStreamer::kMaxVehicleId + 1),
          m_Pickups(this, STREAM_KIND_PICKUP, CStreamer::kMaxPickups),
          m_Objects(this, STREAM_KIND_OBJECT, CStreamer::kMaxObjects),
          m_Checkpoints(this, STREAM_KIND_CHECKPOINT, CStreamer::kMaxCheckpoints)
    {
        m_Streamer.SetPlayerSource(&m_Players);
        m_Streamer.SetVehicleSource(&m_Vehicles);
        m_Streamer.SetPickupSource(&m_Pickups);
        m_Streamer.SetObjectSource(&m_Objects);
        m_Streamer.SetCheckpointSource(&m_Checkpoints);
        m_Streamer.SetClock(&m_Clock);
    }

    // The slot must not be in the grid already, since its link is inserted without a check. The
    // returned reference is for setting the remaining fields, which keep whatever they held.
    SFakePlayer &AddPlayer(uint32_t nSlot, CVector vecPosition, uint32_t nWorld = 1, bool bSpawned = true)
    {
        SFakePlayer &player = m_Players.m_aPlayers[nSlot];
        player.bExists = true;
        player.bSpawned = bSpawned;
        player.nWorld = nWorld;
        player.vecPosition = vecPosition;
        m_Streamer.GetPlayerGrid()->Insert(&player, &player.link, vecPosition.x, vecPosition.y);
        return player;
    }

    // Changes the record and the grid together and sends nothing itself; messages come only when
    // the streamer is next run.
    void MovePlayer(uint32_t nSlot, CVector vecPosition)
    {
        SFakePlayer &player = m_Players.m_aPlayers[nSlot];
        player.vecPosition = vecPosition;
        m_Streamer.GetPlayerGrid()->Move(&player, &player.link, vecPosition.x, vecPosition.y);
    }

    // The player destructor's order: out of the grid, streamed out, slot freed.
    void DeletePlayer(uint32_t nSlot)
    {
        SFakePlayer &player = m_Players.m_aPlayers[nSlot];
        m_Streamer.GetPlayerGrid()->Remove(&player.link);
        // The record is still filled at this point, so calls the streamer makes back into the
        // player source find a player who exists.
        m_Streamer.RemovePlayer(nSlot);
        // Clears the link too, which is allowed only after it has left the grid; otherwise its
        // neighbours would still point at a blanked node.
        player = SFakePlayer();
    }

    // Kinds not named here fall to the checkpoints, and that includes players, who have helpers of
    // their own.
    CFakeEntities &Source(EStreamKind eKind)
    {
        switch (eKind)
        {
        case STREAM_KIND_VEHICLE:
            return m_Vehicles;
        case STREAM_KIND_PICKUP:
            return m_Pickups;
        case STREAM_KIND_OBJECT:
            return m_Objects;
        default:
            return m_Checkpoints;
        }
    }

    // Must pair the kinds exactly as Source does. A mismatch would put a record in another kind's
    // grid, where the index worked out from its address is wrong.
    CSpatialGrid *Grid(EStreamKind eKind)
    {
        switch (eKind)
        {
        case STREAM_KIND_VEHICLE:
            return m_Streamer.GetVehicleGrid();
        case STREAM_KIND_PICKUP:
            return m_Streamer.GetPickupGrid();
        case STREAM_KIND_OBJECT:
            return m_Streamer.GetObjectGrid();
        default:
            return m_Streamer.GetCheckpointGrid();
        }
    }

    // Placed without running the update hook, as a test wants it.
    SFakeEntity &AddEntity(EStreamKind eKind, uint32_t nIndex, CVector vecPosition, uint32_t nWorld)
    {
        SFakeEntity &entity = Source(eKind).m_Entities[nIndex];
        entity.bExists = true;
        entity.vecPosition = vecPosition;
        entity.nWorld = nWorld;
        // The grid sorts by x and y alone; height lives only in the record.
        Grid(eKind)->Insert(&entity, &entity.link, vecPosition.x, vecPosition.y);
        return entity;
    }

    // Like AddEntity, this bypasses the streamer's update hook and changes just the record and its
    // cell.
    void MoveEntity(EStreamKind eKind, uint32_t nIndex, CVector vecPosition)
    {
        SFakeEntity &entity = Source(eKind).m_Entities[nIndex];
        entity.vecPosition = vecPosition;
        Grid(eKind)->Move(&entity, &entity.link, vecPosition.x, vecPosition.y);
    }

    // The entity destructor's order: streamed out, out of the grid, slot freed.
    void DeleteEntity(EStreamKind eKind, uint32_t nIndex)
    {
        SFakeEntity &entity = Source(eKind).m_Entities[nIndex];
        // A second delete does nothing, so a hook and the test around it may both delete the same
        // entity.
        if (!entity.bExists)
            return;
        if (eKind == STREAM_KIND_VEHICLE)
            m_Streamer.RemoveVehicle(nIndex);
        else if (eKind == STREAM_KIND_PICKUP)
            m_Streamer.RemovePickup(nIndex);
        else if (eKind == STREAM_KIND_OBJECT)
            m_Streamer.RemoveObject(nIndex);
        else
            m_Streamer.RemoveCheckpoint(nIndex);
        // The link has to be taken out before the next line overwrites it. This comes after the
        // streamer call, so the entity is still in its grid while it is being streamed out.
        Grid(eKind)->Remove(&entity.link);
        entity = SFakeEntity();
    }

    // Puts a player in a seat (0 driver) of a vehicle.
    void Seat(uint32_t nSlot, uint32_t nVehicle, uint32_t nSeat)
    {
        // Both sides are written, because RemoveFromVehicle finds the seats through the player's
        // target vehicle. A seat he held before is not cleared, so take him out first when moving
        // him.
        m_Vehicles.m_Entities[nVehicle].aSeats[nSeat] = nSlot;
        m_Players.m_aPlayers[nSlot].nTargetVehicle = nVehicle;
    }

    // Returns a count rather than a yes or no, so a test can tell a message sent twice from one
    // sent once.
    uint32_t CountMessages(EStreamKind eKind, bool bCreate, uint32_t nEntity, uint32_t nViewer) const
    {
        uint32_t nCount = 0;
        for (const SFakeMessage &message : m_Messages)
            if (message == SFakeMessage{eKind, bCreate, nEntity, nViewer})
                ++nCount;
        return nCount;
    }

    // Declared first, so the streamer is built before the sources and destroyed after them. They
    // are attached in the constructor body, once all the members exist.
    CStreamer m_Streamer;
    CFakePlayers m_Players;
    CFakeEntities m_Vehicles;
    CFakeEntities m_Pickups;
    CFakeEntities m_Objects;
    CFakeEntities m_Checkpoints;
    CFakeClock m_Clock;
    std::vector<SFakeMessage> m_Messages;
    // Switches off the create and destroy log for all the sources at once; the sync logs follow
    // m_bRecord of each source instead.
    bool m_bLogMessages = true;
};

// The send functions and RemoveFromVehicle are defined down here because they use members of
// CFakeStreamWorld, which is only declared where the source classes stand.
inline void CFakePlayers::SendCreate(uint32_t nSlot, uint32_t nViewer)
{
    if (m_pWorld->m_bLogMessages)
        m_pWorld->m_Messages.push_back(SFakeMessage{STREAM_KIND_PLAYER, true, nSlot, nViewer});
}

inline void CFakePlayers::SendDestroy(uint32_t nSlot, uint32_t nViewer)
{
    if (m_pWorld->m_bLogMessages)
        m_pWorld->m_Messages.push_back(SFakeMessage{STREAM_KIND_PLAYER, false, nSlot, nViewer});
}

inline void CFakePlayers::RemoveFromVehicle(uint32_t nSlot)
{
    SFakePlayer &player = m_aPlayers[nSlot];
    m_RemovedFromVehicle.push_back(nSlot);
    if (player.nTargetVehicle != 0)
    {
        // Looks at every seat instead of stopping at the first match, so a player written into two
        // seats leaves both.
        for (uint32_t &nSeat : m_pWorld->m_Vehicles.m_Entities[player.nTargetVehicle].aSeats)
            if (nSeat == nSlot)
                nSeat = kStreamNoPlayer;
    }
    // Cleared before the hook runs, so code in the exit event sees him on foot and may seat him
    // again without this function undoing it.
    player.nTargetVehicle = 0;
    if (m_OnExitEvent)
        m_OnExitEvent(nSlot);
}

// The viewer is the player who is told, and the entity is an index within this source's kind, so
// the same number under another kind is a different message.
inline void CFakeEntities::SendCreate(uint32_t nIndex, uint32_t nViewer)
{
    if (m_pWorld->m_bLogMessages)
        m_pWorld->m_Messages.push_back(SFakeMessage{m_eKind, true, nIndex, nViewer});
}

inline void CFakeEntities::SendDestroy(uint32_t nIndex, uint32_t nViewer)
{
    if (m_pWorld->m_bLogMessages)
        m_pWorld->m_Messages.push_back(SFakeMessage{m_eKind, false, nIndex, nViewer});
}
