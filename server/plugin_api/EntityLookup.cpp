/*
 * Turns a plugin's signed number into a pickup, object or checkpoint, answering null while the
 * pool is missing or when the number is negative.
 */
#include "server/plugin_api/EntityLookup.h"

#include "server/world/CheckpointPool.h"
#include "server/world/ObjectPool.h"
#include "server/world/PickupPool.h"

namespace
{
template <typename TPool> auto FindInPool(TPool *pPool, int32_t nNumber) -> decltype(pPool->Get(0u))
{
    // Without the sign test -1 would reach Get as 4294967295.
    if (pPool == nullptr || nNumber < 0)
        return nullptr;
    return pPool->Get(static_cast<uint32_t>(nNumber));
}
} // namespace

CPickup *FindPluginPickup(int32_t nPickup)
{
    return FindInPool(World::Pickups(), nPickup);
}

CObject *FindPluginObject(int32_t nObject)
{
    return FindInPool(World::Objects(), nObject);
}

CCheckpoint *FindPluginCheckpoint(int32_t nCheckpoint)
{
    return FindInPool(World::Checkpoints(), nCheckpoint);
}
