#include "server/refcounter/RefCounter.h"

#include <cstdio>
#include <cstdlib>

bool IRefCounter::Unlock()
{
    // Always checked, also in release builds: an unbalanced unlock would let
    // an entity be destroyed while someone still uses it.
    if (m_nLockCounter <= 0)
    {
        fprintf(stderr, "Assertion failed: m_nLockCounter > 0 (%s:%d)\n", __FILE__, __LINE__);
        abort();
    }
    --m_nLockCounter;
    return DestroyIfUnused();
}

bool IRefCounter::Delete()
{
    m_bMarkedForDeletion = true;
    return DestroyIfUnused();
}

bool IRefCounter::DestroyIfUnused()
{
    if (m_nLockCounter != 0 || !m_bMarkedForDeletion || m_bDestroyed)
        return false;
    m_bDestroyed = true;
    delete this;
    return true;
}
