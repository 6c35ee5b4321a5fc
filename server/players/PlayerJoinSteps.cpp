// The world a joining player is sent, in the fixed order of the join.
#include "server/players/PlayerJoinSteps.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/KeyBinds.h"
#include "server/world/Markers.h"
#include "server/world/NamedTextPool.h"
#include "server/world/Streamer.h"
#include "server/world/WeaponData.h"

void SendHiddenWorldModelsTo(CPlayer *pPlayer)
{
    if (g_pServer != nullptr && g_pServer->GetStreamer() != nullptr)
        g_pServer->GetStreamer()->SendHiddenWorldModels(pPlayer->GetIndex());
}

void SendWorldStateTo(CPlayer *pPlayer)
{
    g_WeaponData.SendAllTo(pPlayer);
    if (g_pServer != nullptr && g_pServer->GetVehiclePool() != nullptr)
        g_pServer->GetVehiclePool()->GetHandlingRules().SendModelRulesTo(pPlayer->GetIndex());
    SendMarkersToPlayer(pPlayer);
    SendKeyBindsToPlayer(pPlayer->GetIndex());
    if (g_pServer != nullptr && g_pServer->GetNamedTextPool() != nullptr)
        g_pServer->GetNamedTextPool()->SendAllTo(pPlayer);
}
