// Where the client's unoccupied-vehicle report and entry request meet the
// vehicles: the handlers have read the message and checked the sender.
#include "common/WireBlock.h"
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"
#include "server/vehicles/VehicleSyncRecord.h"

// A report made before the vehicle's last respawn carries the old counter
// and would put the vehicle back where it was.
void ApplyVehicleSyncReport(int32_t nSlot, uint16_t nVehicle, uint16_t nRespawnCounter, const CWireBlock &record)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr || nSlot < 0 || pVehicle->GetRespawnCounter() != nRespawnCounter)
        return;
    CWireBlock block = record;
    SVehicleSyncRecord report;
    GetVehicleSyncRecord(block, report);
    CEntityLock lock(pVehicle);
    pVehicle->ApplySync(static_cast<uint32_t>(nSlot), report);
}

void ApplyVehicleEntryRequest(CPlayer &player, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind)
{
    player.RequestVehicleEntry(nVehicle, nCodeA, nCodeB, nKind, false);
}
