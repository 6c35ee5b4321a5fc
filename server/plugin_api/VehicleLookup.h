// How the plugin functions find the vehicle a plugin names by its id, and
// the shape every vehicle getter shares: code 1 and the failure value when
// no vehicle is there.
#pragma once

#include "server/plugin_api/PluginError.h"

#include <cstdint>

class CVehicle;

// The vehicle of the id (one marked for deletion included); null for an id
// outside 1..1000, an empty slot or while there is no vehicle pool.
CVehicle *FindPluginVehicle(int32_t nVehicle);

template <typename TValue, typename TGet> TValue ReadPluginVehicle(int32_t nVehicle, TValue failure, TGet fnGet)
{
    CVehicle *pVehicle = FindPluginVehicle(nVehicle);
    if (pVehicle == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return failure;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return fnGet(*pVehicle);
}
