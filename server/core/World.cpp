/*
 * Each call starts again from g_pServer and nothing is cached here, so a server or pool that is
 * gone shows in the very next answer. The Find functions go through the pool accessors and so
 * inherit their null answers.
 */
#include "server/core/World.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/platform/Time.h"
#include "server/players/PlayerPool.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/CheckpointPool.h"
#include "server/world/ObjectPool.h"
#include "server/world/PickupPool.h"

namespace
{
// The pools of placed entities number their slots from 0.
template <typename TPool> auto FindInPool(TPool *pPool, int32_t nNumber) -> decltype(pPool->Get(0u))
{
    // The sign has to be tested before the cast, as -1 would turn into slot 4294967295. Numbers
    // past the end go on to the pool's own Get.
    if (pPool == nullptr || nNumber < 0)
        return nullptr;
    return pPool->Get(static_cast<uint32_t>(nNumber));
}
} // namespace

namespace World
{
CPlayerPool *Players()
{
    return g_pServer != nullptr ? g_pServer->GetPlayerPool() : nullptr;
}

CVehiclePool *Vehicles()
{
    return g_pServer != nullptr ? g_pServer->GetVehiclePool() : nullptr;
}

CObjectPool *Objects()
{
    return g_pServer != nullptr ? g_pServer->GetObjectPool() : nullptr;
}

CPickupPool *Pickups()
{
    return g_pServer != nullptr ? g_pServer->GetPickupPool() : nullptr;
}

CCheckpointPool *Checkpoints()
{
    return g_pServer != nullptr ? g_pServer->GetCheckpointPool() : nullptr;
}

CNamedTextPool *NamedTexts()
{
    return g_pServer != nullptr ? g_pServer->GetNamedTextPool() : nullptr;
}

CStreamer *Streamer()
{
    return g_pServer != nullptr ? g_pServer->GetStreamer() : nullptr;
}

CVehicleModelRegistry *VehicleModels()
{
    return g_pServer != nullptr ? g_pServer->GetVehicleModelRegistry() : nullptr;
}

uint32_t Now()
{
    return g_pServer != nullptr ? g_pServer->GetTime() : 0;
}

uint64_t NowUs()
{
    // Without a server this still gives a running clock, where Now gives 0.
    return g_pServer != nullptr ? g_pServer->GetTimeUs() : GetTimeMicroseconds();
}

CPlayer *FindPlayer(int32_t nSlot)
{
    return FindInPool(Players(), nSlot);
}

CVehicle *FindVehicle(int32_t nId)
{
    // Vehicle ids start at 1, not 0, so the id goes to the pool signed and unchanged instead of
    // through FindInPool.
    CVehiclePool *pPool = Vehicles();
    return pPool != nullptr ? pPool->Get(nId) : nullptr;
}

CObject *FindObject(int32_t nId)
{
    return FindInPool(Objects(), nId);
}

CPickup *FindPickup(int32_t nSlot)
{
    return FindInPool(Pickups(), nSlot);
}

CCheckpoint *FindCheckpoint(int32_t nId)
{
    return FindInPool(Checkpoints(), nId);
}
} // namespace World
