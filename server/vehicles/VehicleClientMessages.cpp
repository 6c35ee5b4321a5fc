// Client reports about a vehicle that are neither synchronisation nor entry:
// its explosion, its flag and its radio station.
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"

// Locked across the explosion, whose event may delete the vehicle.
void ApplyVehicleExplosionReport(int32_t nSenderSlot, uint16_t nVehicle)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return;
    CEntityLock lock(pVehicle);
    pVehicle->Explode(nSenderSlot, false);
}

// Only the client that simulates the vehicle may set its flag.
void ApplyVehicleFlagReport(CPlayer &player, uint16_t nVehicle, bool bFlag)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle != nullptr && pVehicle->GetSyncSource() == player.GetIndex())
        pVehicle->SetOptionBit3(bFlag);
}

void ApplyVehicleRadioReport(CPlayer &player, uint16_t nVehicle, uint8_t nStation)
{
    if (CVehicle *pVehicle = World::FindVehicle(nVehicle))
        pVehicle->SetRadio(nStation, &player);
}
