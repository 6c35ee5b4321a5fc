// The world a joining player is sent, in the fixed order of the join.
#include "server/players/PlayerJoinSteps.h"

#include "server/core/Globals.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/KeyBinds.h"
#include "server/world/Markers.h"
#include "server/world/NamedTextPool.h"
#include "server/world/Streamer.h"
#include "server/world/WeaponData.h"

// With no streamer the step is skipped and the join goes on.
void SendHiddenWorldModelsTo(CPlayer *pPlayer)
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->SendHiddenWorldModels(pPlayer->GetIndex());
}

// A missing vehicle pool or text pool skips only its own step; weapon data, markers and key binds
// are sent regardless. Some steps take the player and others his slot index, so the two must not
// be mixed up.
void SendWorldStateTo(CPlayer *pPlayer)
{
    g_WeaponData.SendAllTo(pPlayer);
    if (CVehiclePool *pVehicles = World::Vehicles())
        pVehicles->GetHandlingRules().SendModelRulesTo(pPlayer->GetIndex());
    SendMarkersToPlayer(pPlayer);
    SendKeyBindsToPlayer(pPlayer->GetIndex());
    if (CNamedTextPool *pTexts = World::NamedTexts())
        pTexts->SendAllTo(pPlayer);
}
