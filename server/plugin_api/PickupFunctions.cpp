// Plugin functions 226 to 241: pickups, named by their slot 0..1999. The
// handle stays the same while the id clients see changes with claims and
// renewals. Every setter goes through the pickup, which tells the players
// who have it streamed in; a pickup marked for deletion is still found but
// its setters change nothing.
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/Pickup.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

namespace
{
// Upper end of the clamp in SetPickupAlpha, the largest value a byte holds. CreatePickup does not
// use it.
constexpr int32_t PICKUP_MAX_ALPHA = 255;
} // namespace

// The alpha keeps its low byte, unclamped; worlds keep their low 16 bits.
static int32_t CreatePickup(int32_t nModel, int32_t nWorld, int32_t nQuantity, float fX, float fY, float fZ,
                            int32_t nAlpha, int32_t bAutomatic)
{
    // Tested before the pool is looked up, so a NaN or infinite coordinate is reported as out of
    // range even while there is no pool, and nothing is created.
    if (!AreFiniteArguments(fX, fY, fZ))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    CPickupPool *pPool = World::Pickups();
    // PLUGIN_ERROR_UNAVAILABLE has the same value as PLUGIN_ERROR_NO_SUCH_ENTITY, so a plugin
    // cannot tell a missing pool from a missing entity by the code.
    if (pPool == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return -1;
    }
    // The casts cut instead of refusing: world 65537 becomes 1, alpha 300 becomes 44 and alpha -1
    // becomes 255.
    int32_t nSlot = pPool->Create(nModel, static_cast<uint16_t>(nWorld), nQuantity, fX, fY, fZ,
                                  static_cast<uint8_t>(nAlpha), IsTrueArgument(bAutomatic) ? 1 : 0);
    // A negative slot is the pool's sign of failure and is handed on as it is. The code is stored
    // after Create, so it replaces any code written while the pickup was being made.
    SetPluginError(nSlot < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nSlot;
}

// A pickup locked by an event in progress is only marked: code 0 all the
// same, and it stays readable until the event lets go of it.
static int32_t DeletePickup(int32_t nPickup)
{
    // The lambda leaves its pickup unnamed and deletes by slot number, because removal is the
    // pool's work and not the pickup's.
    return ActOnPickup(nPickup, [&](CPickup &) { World::Pickups()->Delete(static_cast<uint32_t>(nPickup)); });
}

// The pickup comes first here and the player second, while the streamer takes them the other way
// round. An answer of 0 means either not streamed in or not found; only the error code tells
// which.
static uint8_t IsPickupStreamedForPlayer(int32_t nPickup, int32_t nPlayer)
{
    CStreamer *pStreamer = World::Streamer();
    // The look-ups come before the casts to unsigned below, so only slots that hold an entity
    // reach the streamer. A missing streamer shares the code of a missing pickup or player.
    if (World::FindPickup(nPickup) == nullptr || World::FindPlayer(nPlayer) == nullptr || pStreamer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return pStreamer->IsPickupStreamed(static_cast<uint32_t>(nPlayer), static_cast<uint32_t>(nPickup)) ? 1 : 0;
}

static int32_t SetPickupWorld(int32_t nPickup, int32_t nWorld)
{
    // The world wraps to 16 bits and is not refused, unlike in SetPlayerWorld: 65536 becomes 0 and
    // -1 becomes 65535.
    return ActOnPickup(nPickup, [&](CPickup &pickup) { pickup.SetWorld(static_cast<uint16_t>(nWorld)); });
}

static int32_t GetPickupWorld(int32_t nPickup)
{
    // World 0 can also be a pickup's real world, so a plugin has to read the error code to
    // recognise a failure.
    return ReadPickup<int32_t>(nPickup, int32_t{0},
                               [](CPickup &pickup) { return static_cast<int32_t>(pickup.GetWorld()); });
}

static int32_t SetPickupAlpha(int32_t nPickup, int32_t nAlpha)
{
    // Clamped here but cut to the low byte in CreatePickup: 300 gives 255 here and 44 there, -5
    // gives 0 here and 251 there.
    const uint8_t nClamped = static_cast<uint8_t>(ClampArgument(nAlpha, 0, PICKUP_MAX_ALPHA));
    return ActOnPickup(nPickup, [&](CPickup &pickup) { pickup.SetAlpha(nClamped); });
}

static int32_t GetPickupAlpha(int32_t nPickup)
{
    return ReadPickup<int32_t>(nPickup, int32_t{0},
                               [](CPickup &pickup) { return static_cast<int32_t>(pickup.GetAlpha()); });
}

static int32_t SetPickupAutomatic(int32_t nPickup, int32_t bAutomatic)
{
    return ActOnPickup(nPickup, [&](CPickup &pickup) { pickup.SetAutomatic(IsTrueArgument(bAutomatic)); });
}

static uint8_t IsPickupAutomatic(int32_t nPickup)
{
    return ReadPickup<uint8_t>(nPickup, uint8_t{0},
                               [](CPickup &pickup) { return static_cast<uint8_t>(pickup.IsAutomatic()); });
}

static int32_t SetPickupRespawnTime(int32_t nPickup, uint32_t nMilliseconds)
{
    return ActOnPickup(nPickup, [&](CPickup &pickup) { pickup.SetRespawnTimer(nMilliseconds); });
}

static uint32_t GetPickupRespawnTime(int32_t nPickup)
{
    return ReadPickup<uint32_t>(nPickup, uint32_t{0}, [](CPickup &pickup) { return pickup.GetRespawnTimer(); });
}

static int32_t RenewPickupId(int32_t nPickup)
{
    return ActOnPickup(nPickup, [](CPickup &pickup) { pickup.RenewId(); });
}

static int32_t SetPickupPosition(int32_t nPickup, float fX, float fY, float fZ)
{
    // Refused before the look-up, so a bad coordinate for a missing pickup reports the coordinate,
    // and a found pickup keeps its old position.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPickup(nPickup, [&](CPickup &pickup) { pickup.SetPosition(fX, fY, fZ); });
}

static int32_t GetPickupPosition(int32_t nPickup, float *pfX, float *pfY, float *pfZ)
{
    // Cleared ahead of the look-up, so a missing pickup leaves zeros and not whatever the plugin
    // had in its variables.
    ZeroOutputs(pfX, pfY, pfZ);
    return ActOnPickup(nPickup, [&](CPickup &pickup) {
        const CVector &vecPosition = pickup.GetPosition();
        // Each output is tested on its own, so a plugin that wants just the height may pass null
        // for the other two.
        if (pfX != nullptr)
            *pfX = vecPosition.x;
        if (pfY != nullptr)
            *pfY = vecPosition.y;
        if (pfZ != nullptr)
            *pfZ = vecPosition.z;
    });
}

static int32_t GetPickupModel(int32_t nPickup)
{
    return ReadPickup<int32_t>(nPickup, int32_t{0}, [](CPickup &pickup) { return pickup.GetModel(); });
}

static int32_t GetPickupQuantity(int32_t nPickup)
{
    return ReadPickup<int32_t>(nPickup, int32_t{0}, [](CPickup &pickup) { return pickup.GetQuantity(); });
}

// The functions above are static, so this table is how code outside the file reaches them. A
// function added above stays unreachable until it is assigned here.
void FillPickupFunctions(PluginFunctionTable &table)
{
    table.CreatePickup = CreatePickup;
    table.DeletePickup = DeletePickup;
    table.IsPickupStreamedForPlayer = IsPickupStreamedForPlayer;
    table.SetPickupWorld = SetPickupWorld;
    table.GetPickupWorld = GetPickupWorld;
    table.SetPickupAlpha = SetPickupAlpha;
    table.GetPickupAlpha = GetPickupAlpha;
    table.SetPickupAutomatic = SetPickupAutomatic;
    table.IsPickupAutomatic = IsPickupAutomatic;
    table.SetPickupRespawnTime = SetPickupRespawnTime;
    table.GetPickupRespawnTime = GetPickupRespawnTime;
    table.RenewPickupId = RenewPickupId;
    table.SetPickupPosition = SetPickupPosition;
    table.GetPickupPosition = GetPickupPosition;
    table.GetPickupModel = GetPickupModel;
    table.GetPickupQuantity = GetPickupQuantity;
}
