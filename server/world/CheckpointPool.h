// The checkpoint pool: up to 2000 checkpoints, each named by its slot, with
// the pool-change event. Checkpoints have no per-tick work. Owned by the
// server object from start-up to shut-down; main thread only.
#pragma once

#include "server/world/Checkpoint.h"
#include "server/world/PlacedEntitySlots.h"

#include <cstdint>

class CStreamer;

constexpr uint32_t CHECKPOINT_POOL_SIZE = 2000;

class CCheckpointPool
{
public:
    CCheckpointPool() = default;
    // Every checkpoint goes, each with its stream-out and pool-change event.
    ~CCheckpointPool();
    CCheckpointPool(const CCheckpointPool &) = delete;
    CCheckpointPool &operator=(const CCheckpointPool &) = delete;

    // The new checkpoint's id, streamed in for the eligible players in range
    // before the pool-change event; -1 (no event) when all 2000 are in use.
    // A null owner shows it to every player.
    int32_t Create(CPlayer *pOwner, uint8_t nSphere, uint16_t nWorld, float fX, float fY, float fZ, uint8_t nRed,
                   uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha, float fRadius);
    bool Delete(uint32_t nId) { return m_Slots.Delete(nId); }
    CCheckpoint *Get(uint32_t nId) const { return m_Slots.Get(nId); }
    // Shut-down: refuses every later Create (see CPlacedEntitySlots::Close).
    void Close() { m_Slots.Close(); }

    // For the checkpoint's constructor and destructor.
    SPoolLink &GetLiveList() { return m_Slots.GetLiveList(); }
    void ClearSlot(uint32_t nId) { m_Slots.ClearSlot(nId); }

private:
    CPlacedEntitySlots<CCheckpoint, CHECKPOINT_POOL_SIZE> m_Slots;
};

// Hands the streamer its checkpoint source over the server's pool.
void AttachCheckpointsToStreamer(CStreamer *pStreamer);
