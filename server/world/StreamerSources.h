#pragma once

#include <cstdint>

#include "server/core/Vector.h"

// What the streamer needs to know about, and to ask of, each entity kind.
// The module that owns a kind (players, vehicles, pickups, objects,
// checkpoints) implements its source over its pool and hands it to
// CStreamer::Set*Source; until then the streamer sees that kind as empty.
//
// Entities are named by their index in the streamer's tables: player slot
// 0..99, vehicle id 1..1000, pickup slot 0..1999, object id 0..2999,
// checkpoint id 0..1999. Every call below is made only for an index the
// source has just answered Exists for, except Exists itself.
//
// Exists must answer true from before the entity's first Update* hook (its
// constructor) until its Remove* hook (its destructor) has returned: the
// streamer sends nothing about an index its source does not find.
//
// Lifetime: calls marked "may raise events" can run plugin code, which may
// delete any entity. The streamer re-finds everything by index afterwards
// and never keeps a pointer across them.

// Slot value meaning "no player" (spectate target, occupant, sync source).
constexpr uint32_t kStreamNoPlayer = 255;

class IStreamPlayerSource
{
public:
    virtual ~IStreamPlayerSource() = default;

    // The pool lookup: true while the slot holds a player object, including
    // one marked for deletion and one being destroyed.
    virtual bool Exists(uint32_t nSlot) = 0;
    // The slot of the player whose grid link carries this owner pointer.
    virtual uint32_t SlotOfGridOwner(void *pOwner) = 0;

    virtual bool IsSpawned(uint32_t nSlot) = 0;
    virtual CVector GetPosition(uint32_t nSlot) = 0;
    // Mean of the last speed samples; the range test looks 40 samples ahead.
    virtual CVector GetAverageSpeed(uint32_t nSlot) = 0;
    virtual uint32_t GetWorld(uint32_t nSlot) = 0;
    // World 0, the world, the second world or the private world (slot + 10000).
    virtual bool CanSeeWorld(uint32_t nSlot, uint32_t nWorld) = 0;
    // kStreamNoPlayer when he spectates nobody.
    virtual uint32_t GetSpectateTarget(uint32_t nSlot) = 0;
    // The vehicle he is entering, sits in or is leaving; 0 for none.
    virtual uint32_t GetTargetVehicleId(uint32_t nSlot) = 0;

    // Message 156 about player nSlot to the viewer's client.
    virtual void SendCreate(uint32_t nSlot, uint32_t nViewer) = 0;
    // Message 157 about player nSlot to the viewer's client.
    virtual void SendDestroy(uint32_t nSlot, uint32_t nViewer) = 0;
    // Takes him out of his vehicle with the exit event. May raise events.
    virtual void RemoveFromVehicle(uint32_t nSlot) = 0;
};

// Pickups, objects and checkpoints; also the base of the vehicle source.
class IStreamEntitySource
{
public:
    virtual ~IStreamEntitySource() = default;

    virtual bool Exists(uint32_t nIndex) = 0;
    virtual uint32_t IndexOfGridOwner(void *pOwner) = 0;
    // Objects bring a timed move up to date first. Runs no plugin code: the
    // stream-out walk reads the player once for all his entities.
    virtual CVector GetPosition(uint32_t nIndex) = 0;
    virtual uint32_t GetWorld(uint32_t nIndex) = 0;
    // Checkpoints only: the owning player's slot, kStreamNoPlayer for none.
    virtual uint32_t GetOwner(uint32_t /*nIndex*/) { return kStreamNoPlayer; }

    // The kind's create / destroy message to the viewer's client (for a
    // vehicle, create is followed by the vehicle's own handling rules).
    virtual void SendCreate(uint32_t nIndex, uint32_t nViewer) = 0;
    virtual void SendDestroy(uint32_t nIndex, uint32_t nViewer) = 0;
};

class IStreamVehicleSource : public IStreamEntitySource
{
public:
    static constexpr uint32_t kSeats = 9; // seat 0 the driver, 1..8 the passengers

    // The player slot in that seat, kStreamNoPlayer when empty.
    virtual uint32_t GetOccupant(uint32_t nId, uint32_t nSeat) = 0;
    virtual uint32_t GetSyncSource(uint32_t nId) = 0;
    virtual uint32_t GetSyncType(uint32_t nId) = 0;
    // These four may raise events.
    virtual void ReassignSyncSource(uint32_t nId) = 0;
    virtual void ClearSyncSource(uint32_t nId) = 0;
    virtual void OfferNearestPlayer(uint32_t nId, uint32_t nSlot, float fDistance) = 0;
    // ReassignSyncSource for every vehicle of the live list whose sync source
    // is this player, walked safely by the pool that owns the list.
    virtual void ReassignSyncSourcesOf(uint32_t nSlot) = 0;
};

// The server's cached tick time and its profiler, for CStreamer::Process.
class IStreamerClock
{
public:
    virtual ~IStreamerClock() = default;
    virtual uint32_t GetTime() = 0;
    virtual uint64_t GetTimeUs() = 0;
    virtual void AddProfileTime(uint32_t nSection, uint64_t nMicroseconds) = 0;
};
