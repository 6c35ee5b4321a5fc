// How the plugin functions find the player a plugin names by his slot, and
// the shape every player getter shares: code 1 and the failure value when
// no player is there.
#pragma once

#include "server/plugin_api/PluginError.h"

#include <cstdint>

class CPlayer;

// The player of the slot; null for a slot outside 0..99, an empty slot, or
// while there is no player pool (entry points, shut-down).
CPlayer *FindPluginPlayer(int32_t nPlayer);

template <typename TValue, typename TGet> TValue ReadPluginPlayer(int32_t nPlayer, TValue failure, TGet fnGet)
{
    CPlayer *pPlayer = FindPluginPlayer(nPlayer);
    if (pPlayer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return failure;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return fnGet(*pPlayer);
}
