#include "server/plugin_api/PlayerLookup.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/PlayerPool.h"

CPlayer *FindPluginPlayer(int32_t nPlayer)
{
    if (g_pServer == nullptr || g_pServer->GetPlayerPool() == nullptr || nPlayer < 0)
        return nullptr;
    return g_pServer->GetPlayerPool()->Get(static_cast<uint32_t>(nPlayer));
}
