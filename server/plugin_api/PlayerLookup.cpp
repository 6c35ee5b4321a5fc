/*
 * Passes the slot to World::FindPlayer, sparing users of the header World.h.
 */
#include "server/plugin_api/PlayerLookup.h"

#include "server/core/World.h"

CPlayer *FindPluginPlayer(int32_t nPlayer)
{
    return World::FindPlayer(nPlayer);
}
