// The slot table and live list that the pools of placed entities (objects,
// checkpoints) share: the id of an entity is its slot, new entities take the
// lowest free slot and link at the head of the live list, and deletion goes
// through the entity's lock counter.
#pragma once

#include "server/refcounter/PoolLink.h"

#include <cstdint>

template <typename TEntity, uint32_t nSize> class CPlacedEntitySlots
{
public:
    static constexpr uint32_t kSize = nSize;

    CPlacedEntitySlots()
    {
        for (TEntity *&pSlot : m_apSlots)
            pSlot = nullptr;
        InitPoolList(m_LiveList);
    }
    CPlacedEntitySlots(const CPlacedEntitySlots &) = delete;
    CPlacedEntitySlots &operator=(const CPlacedEntitySlots &) = delete;

    // Null for an id outside the table and for an empty slot; an entity
    // marked for deletion is found until it is destroyed.
    TEntity *Get(uint32_t nId) const { return nId < nSize ? m_apSlots[nId] : nullptr; }

    // The lowest free slot, or -1 when all are taken or the table is being
    // emptied at shut-down (an entity created then would outlive its pool).
    int32_t FindFreeSlot() const
    {
        if (m_bClosing)
            return -1;
        for (uint32_t nId = 0; nId < nSize; ++nId)
        {
            if (m_apSlots[nId] == nullptr)
                return static_cast<int32_t>(nId);
        }
        return -1;
    }

    void StoreSlot(uint32_t nId, TEntity *pEntity) { m_apSlots[nId] = pEntity; }

    // Called by the entity's destructor as its last step.
    void ClearSlot(uint32_t nId)
    {
        if (nId < nSize)
            m_apSlots[nId] = nullptr;
    }

    // True when the entity was destroyed now; false for an empty slot, a
    // locked entity (its last unlock destroys it) and one already destroyed.
    bool Delete(uint32_t nId)
    {
        TEntity *pEntity = Get(nId);
        if (pEntity == nullptr || pEntity->IsDestroyed())
            return false;
        return pEntity->Delete();
    }

    // From now on nothing is created: at shut-down, before any pool is
    // emptied, so that plugins creating entities from the deletion events
    // of one pool neither refill another nor keep the teardown going.
    void Close() { m_bClosing = true; }

    // Shut-down: every entity goes. Nothing holds a lock between ticks, so
    // each is destroyed at once; the slots are re-read after every step, as
    // the destruction events may delete other entities.
    void DeleteAll()
    {
        Close();
        for (uint32_t nId = 0; nId < nSize; ++nId)
            Delete(nId);
    }

    SPoolLink &GetLiveList() { return m_LiveList; }

private:
    TEntity *m_apSlots[nSize];
    SPoolLink m_LiveList;
    bool m_bClosing = false;
};
