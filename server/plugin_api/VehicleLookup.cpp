#include "server/plugin_api/VehicleLookup.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/vehicles/VehiclePool.h"

CVehicle *FindPluginVehicle(int32_t nVehicle)
{
    CVehiclePool *pPool = g_pServer != nullptr ? g_pServer->GetVehiclePool() : nullptr;
    return pPool != nullptr ? pPool->Get(nVehicle) : nullptr;
}
