#include "server/core/World.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/platform/Time.h"
#include "server/players/PlayerPool.h"
#include "server/vehicles/VehiclePool.h"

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
    return g_pServer != nullptr ? g_pServer->GetTimeUs() : GetTimeMicroseconds();
}

CPlayer *FindPlayer(int32_t nSlot)
{
    CPlayerPool *pPool = Players();
    if (pPool == nullptr || nSlot < 0)
        return nullptr;
    return pPool->Get(static_cast<uint32_t>(nSlot));
}

CVehicle *FindVehicle(int32_t nId)
{
    CVehiclePool *pPool = Vehicles();
    return pPool != nullptr ? pPool->Get(nId) : nullptr;
}
} // namespace World
