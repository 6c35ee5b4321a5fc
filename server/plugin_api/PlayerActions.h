// The shape of a plugin action on one player: code 1 without him, else the
// operation, and code 0 written as the last step, after any event the
// operation raised.
#pragma once

#include "server/players/Player.h"
#include "server/plugin_api/PlayerLookup.h"
#include "server/plugin_api/PluginError.h"

template <typename TAct> int32_t ActOnPluginPlayer(int32_t nPlayer, TAct &&fnAct)
{
    CPlayer *pPlayer = FindPluginPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // Held across the events the operation raises: a plugin that kicks him
    // in one of them only marks him, and the unlock removes him after.
    pPlayer->Lock();
    fnAct(*pPlayer);
    pPlayer->Unlock();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// A float argument truncated toward zero, its low 8 bits kept; a value
// outside the integer range (or NaN) gives 0 rather than an undefined
// conversion.
uint8_t PluginFloatLowByte(float fValue);
