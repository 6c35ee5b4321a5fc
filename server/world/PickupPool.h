// The pickups of the world: 2000 slots, a generation counter per slot that
// is never reset (so a client's claim with a stale id finds nothing), and
// the live list the tick walks. Plugins name pickups by slot; the pool makes
// the full ids clients see. Owned by the server object from start-up to
// shut-down; main thread only.
#pragma once

#include "server/refcounter/PoolLink.h"

#include <cstdint>

class CPickup;
class CStreamer;

constexpr uint32_t PICKUP_POOL_SIZE = 2000;

class CPickupPool
{
public:
    CPickupPool();
    // Destroys every pickup still there.
    ~CPickupPool();
    CPickupPool(const CPickupPool &) = delete;
    CPickupPool &operator=(const CPickupPool &) = delete;

    // The lowest free slot gets the pickup; -1 when all 2000 are taken, and
    // while the pool is being destroyed. The alpha keeps its low byte;
    // automatic counts when non-zero.
    int32_t Create(int32_t nModel, uint16_t nWorld, int32_t nQuantity, float fX, float fY, float fZ, uint8_t nAlpha,
                   uint8_t nAutomatic);
    // True when the pickup was destroyed at once; false for an empty or
    // invalid slot, a locked pickup (its last unlock destroys it) and one
    // already destroyed.
    bool Delete(uint32_t nSlot);
    // Null above slot 1999 and for an empty slot.
    CPickup *Get(uint32_t nSlot) const;
    // The pickup whose full id this is; null for an id of an earlier
    // generation or a slot that names nothing.
    CPickup *FindById(uint32_t nId) const;

    // Once per tick: the respawn step of every live pickup.
    void Process();

    // Used by the pickup's constructor and destructor.
    void LinkLive(CPickup *pPickup, SPoolLink &link);
    void UnlinkLive(SPoolLink &link);
    void ClearSlot(uint32_t nSlot, const CPickup *pPickup);
    // Increments and answers the slot's counter; 0 for a slot out of range.
    uint32_t NextGeneration(uint32_t nSlot);

private:
    int32_t FindFreeSlot() const;

    CPickup *m_apSlots[PICKUP_POOL_SIZE];
    uint32_t m_anGenerations[PICKUP_POOL_SIZE];
    SPoolLink m_LiveList;
    // Set by the destructor: a plugin creating pickups from the deletion
    // events of the shut-down would leave pickups behind the freed pool.
    bool m_bClosing = false;
};

// Joins the pickups to the streamer as its pickup source.
void AttachPickupsToStreamer(CStreamer *pStreamer);
