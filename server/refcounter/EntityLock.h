// A lock on one entity for the span of a scope: whoever keeps a pointer to
// an entity across a plugin event holds one. A plugin deleting the entity
// meanwhile only marks it; the unlock at the end of the scope (or at
// Release) destroys it.
//
// The entry points take the locks: the client-message handlers on the
// sender (and the reported entity they find), the plugin functions on the
// entity they act on, the tick walks on the entity they visit. A method
// that raises events and relies on its caller's lock says so in its header
// comment. A method that finds another entity and keeps it across an event
// locks that one itself; its callers need not.
#pragma once

#include "server/refcounter/RefCounter.h"

class CEntityLock
{
public:
    // A lock that holds nothing, until one is assigned to it.
    CEntityLock() : m_pEntity(nullptr) {}
    // Locks the entity; a null entity gives a lock that holds nothing.
    explicit CEntityLock(IRefCounter *pEntity) : m_pEntity(pEntity)
    {
        if (m_pEntity != nullptr)
            m_pEntity->Lock();
    }
    explicit CEntityLock(IRefCounter &entity) : CEntityLock(&entity) {}
    ~CEntityLock() { Release(); }

    CEntityLock(const CEntityLock &) = delete;
    CEntityLock &operator=(const CEntityLock &) = delete;
    // Hands the lock on, as a walk does from one entity to the next; the
    // lock assigned to lets go of its own entity first.
    CEntityLock(CEntityLock &&other) noexcept : m_pEntity(other.m_pEntity) { other.m_pEntity = nullptr; }
    CEntityLock &operator=(CEntityLock &&other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_pEntity = other.m_pEntity;
            other.m_pEntity = nullptr;
        }
        return *this;
    }

    // Unlocks now; true when this unlock destroyed the entity, which must
    // then not be touched again. False when the lock held nothing.
    bool Release()
    {
        IRefCounter *pEntity = m_pEntity;
        m_pEntity = nullptr;
        return pEntity != nullptr && pEntity->Unlock();
    }

    // True while the lock holds an entity that is not marked for deletion.
    bool IsAlive() const { return m_pEntity != nullptr && !m_pEntity->IsMarkedForDeletion(); }

private:
    IRefCounter *m_pEntity;
};
