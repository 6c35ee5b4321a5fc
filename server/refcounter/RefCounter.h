// The base of every entity a plugin can delete while code still holds it.
// Deleting only marks an entity while someone holds a lock; the last unlock
// destroys it. Whoever keeps a pointer across a plugin event locks it for
// that span and learns from Unlock's result whether the entity is gone.
#pragma once

#include <cstdint>

class IRefCounter
{
public:
    IRefCounter() = default;
    IRefCounter(const IRefCounter &) = delete;
    IRefCounter &operator=(const IRefCounter &) = delete;

    void Lock() { ++m_nLockCounter; }
    // True when this unlock destroyed the entity: the caller must not touch
    // it again. An unlock without a matching lock stops the process.
    bool Unlock();
    // Marks the entity for deletion; destroys it at once (and answers true)
    // when nobody holds a lock, else the last unlock destroys it.
    bool Delete();

    bool IsMarkedForDeletion() const { return m_bMarkedForDeletion; }
    bool IsDestroyed() const { return m_bDestroyed; }
    int32_t GetLockCount() const { return m_nLockCounter; }

    // The number plugins know this entity by: a player's or pickup's slot,
    // a vehicle's, object's or checkpoint's id. Read by the event dispatch
    // before the first plugin is called, also from the entity's destructor
    // (events raised while it is destroyed), so it must only read fields.
    virtual int32_t GetPluginNumber() const = 0;

protected:
    // Entities are destroyed only through Delete and Unlock.
    virtual ~IRefCounter() = default;

private:
    bool DestroyIfUnused();

    int32_t m_nLockCounter = 0;
    bool m_bMarkedForDeletion = false;
    // Set just before the destructor runs, so that locks taken by events
    // raised from the destructor never destroy the entity a second time.
    bool m_bDestroyed = false;
};
