/*
 * Resolves a plugin's vehicle id by passing it to the world's lookup.
 */
#include "server/plugin_api/VehicleLookup.h"

#include "server/core/World.h"

CVehicle *FindPluginVehicle(int32_t nVehicle)
{
    return World::FindVehicle(nVehicle);
}
