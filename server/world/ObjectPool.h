// The object pool: up to 3000 objects, each named by its slot, with the
// pool-change event and the per-tick step of their motion. Owned by the
// server object from start-up to shut-down; main thread only.
#pragma once

#include "server/world/Object.h"
#include "server/world/PlacedEntitySlots.h"

#include <cstdint>

class CStreamer;

constexpr uint32_t OBJECT_POOL_SIZE = 3000;

class CObjectPool
{
public:
    CObjectPool() = default;
    // Every object goes, each with its stream-out and pool-change event.
    ~CObjectPool();
    CObjectPool(const CObjectPool &) = delete;
    CObjectPool &operator=(const CObjectPool &) = delete;

    // The new object's id, streamed in for the players in range before the
    // pool-change event; -1 (no event) when all 3000 ids are in use.
    int32_t Create(uint16_t nModel, uint16_t nWorld, float fX, float fY, float fZ, uint8_t nAlpha);
    // True when the object was destroyed now (see CPlacedEntitySlots).
    bool Delete(uint32_t nId) { return m_Slots.Delete(nId); }
    CObject *Get(uint32_t nId) const { return m_Slots.Get(nId); }
    // Shut-down: refuses every later Create (see CPlacedEntitySlots::Close).
    void Close() { m_Slots.Close(); }
    // Once per tick: each live object's step, newest first.
    void Process();

    // For the object's constructor and destructor.
    SPoolLink &GetLiveList() { return m_Slots.GetLiveList(); }
    void ClearSlot(uint32_t nId) { m_Slots.ClearSlot(nId); }

private:
    CPlacedEntitySlots<CObject, OBJECT_POOL_SIZE> m_Slots;
};

// Hands the streamer its object source over the server's pool.
void AttachObjectsToStreamer(CStreamer *pStreamer);
