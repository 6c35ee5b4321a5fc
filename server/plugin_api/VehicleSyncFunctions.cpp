// Plugin functions of vehicle entry and synchronisation: putting a player
// into a seat and taking him out, where he sits (142 to 146), who simulates
// a vehicle, who occupies it, its respawn and explosion, and the values of
// its last report (172, 173, 178, 179, 182, 214).
#include "server/players/Player.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"

namespace
{
// Seat numbers of the plugin functions: 0 the driver, 1..8 the passenger
// seats 0..7.
constexpr uint32_t PLUGIN_SEAT_LAST = 8;

// Entities are tested before the seat: an unknown vehicle together with seat 9 reports the missing
// entity, not the range.
int32_t PutPlayerInVehicle(int32_t nPlayer, int32_t nVehicle, uint32_t nSeat, int32_t nEvict, int32_t nMode)
{
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pPlayer == nullptr || pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The seat is unsigned, so a plugin's -1 arrives as 4294967295 and fails this one test too.
    if (nSeat > PLUGIN_SEAT_LAST)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Both held across the events the placement raises.
    int32_t nResult;
    {
        // The inner block ends the locks before the function returns; either unlock may destroy
        // its entity, so neither pointer may be used below the block. Only nResult outlives it.
        CEntityLock playerLock(pPlayer);
        CEntityLock vehicleLock(pVehicle);
        // Only the low byte of the last two arguments gets through: 256 arrives as 0 and 257 as 1.
        nResult = pPlayer->PutInVehicle(pVehicle, static_cast<int32_t>(nSeat), static_cast<uint8_t>(nEvict & 0xFF),
                                        static_cast<uint8_t>(nMode & 0xFF));
    }
    // Zero counts as a refusal, just as a negative result does. The code is set after the
    // placement, so it is the outcome of this call that stands at the end.
    return SetPluginError(nResult > 0 ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_REQUEST_REFUSED);
}

int32_t RemovePlayerFromVehicle(int32_t nPlayer)
{
    // A player whose entry state is none is left untouched: no position message goes out for him.
    return ActOnPlayerLocked(nPlayer, [](CPlayer &player) {
        if (player.GetVehicleEntryState() == ENTRY_STATE_NONE)
            return;
        // The position message takes him out on his client too.
        const CVector vecPosition = player.GetPosition();
        // He is set to the position he already has; the call is made for its message, not to move
        // him, and comes before the removal.
        player.SetPosition(vecPosition.x, vecPosition.y, vecPosition.z, true);
        player.RemoveFromVehicle(true);
    });
}

int32_t GetPlayerVehicleEntryState(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetVehicleEntryState()); });
}

int32_t GetPlayerSeat(int32_t nPlayer)
{
    // Gives -1 for a player outside any vehicle, 0 for the driver and the passenger seat plus one
    // otherwise: passenger seat 3 reads as 4, the number PutPlayerInVehicle takes. An unknown
    // player gives 0 as well, so only the error code tells him from a driver.
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) {
        if (player.GetVehicleEntryState() == ENTRY_STATE_NONE)
            return -1;
        return player.GetSeat() == PLAYER_NO_SEAT ? 0 : player.GetSeat() + 1;
    });
}

int32_t GetPlayerTargetVehicle(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetTargetVehicleId()); });
}

int32_t GetVehicleSyncSource(int32_t nVehicle)
{
    // The failure value 0 is no proof of a missing vehicle by itself; the error code is.
    return ReadVehicle<int32_t>(nVehicle, 0,
                                [](CVehicle &vehicle) { return static_cast<int32_t>(vehicle.GetSyncSource()); });
}

int32_t GetVehicleSyncType(int32_t nVehicle)
{
    return ReadVehicle<int32_t>(nVehicle, 0, [](CVehicle &vehicle) { return vehicle.GetSyncType(); });
}

int32_t GetVehicleOccupant(int32_t nVehicle, uint32_t nSeat)
{
    // Both failures return 0 in place of an occupant and differ only in the error code, the
    // vehicle being tested before the seat.
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    if (nSeat > PLUGIN_SEAT_LAST)
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    // The return value is the occupant here, not a code, so success has to be recorded separately.
    SetPluginError(PLUGIN_ERROR_NONE);
    if (nSeat == 0)
        return pVehicle->GetDriver();
    // Seat 0 has returned above, so the subtraction cannot wrap; seats 1 and 8 read passengers 0
    // and 7.
    return pVehicle->GetPassenger(static_cast<int>(nSeat - 1));
}

int32_t RespawnVehicle(int32_t nVehicle)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    pVehicle->Respawn();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Values A and B of the last report applied, as their 32-bit words.
int32_t GetVehicleSyncValues(int32_t nVehicle, int32_t *pnValueA, int32_t *pnValueB)
{
    // A missing vehicle zeroes the outputs, where GetMarkerData leaves its own alone. With a
    // vehicle found, either pointer may be null and is then skipped.
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
    {
        ZeroOutputs(pnValueA, pnValueB);
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    }
    if (pnValueA != nullptr)
        *pnValueA = pVehicle->GetSyncValueA();
    if (pnValueB != nullptr)
        *pnValueB = pVehicle->GetSyncValueB();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Whether it exploded is not reported: a wrecked vehicle answers 0 too.
int32_t ExplodeVehicle(int32_t nVehicle)
{
    // The lookup result goes in untested, so a null vehicle is left to ActOnEntityLocked to deal
    // with.
    return ActOnEntityLocked(World::FindVehicle(nVehicle), [](CVehicle &vehicle) { vehicle.Explode(-1, true); });
}
} // namespace

// The functions above have internal linkage and are reached through this table, so a new one must
// be assigned here as well. Assignment is by member name; the order of these lines carries no
// meaning.
void FillVehicleSyncFunctions(PluginFunctionTable &table)
{
    table.PutPlayerInVehicle = PutPlayerInVehicle;
    table.RemovePlayerFromVehicle = RemovePlayerFromVehicle;
    table.GetPlayerVehicleEntryState = GetPlayerVehicleEntryState;
    table.GetPlayerSeat = GetPlayerSeat;
    table.GetPlayerTargetVehicle = GetPlayerTargetVehicle;
    table.GetVehicleSyncSource = GetVehicleSyncSource;
    table.GetVehicleSyncType = GetVehicleSyncType;
    table.GetVehicleOccupant = GetVehicleOccupant;
    table.RespawnVehicle = RespawnVehicle;
    table.ExplodeVehicle = ExplodeVehicle;
    table.GetVehicleSyncValues = GetVehicleSyncValues;
}
