// The vehicle simulation's operations as far as the vehicle itself needs
// them before synchronisation exists: nobody simulates a vehicle, so there
// is no sync source to hand over, no report to apply and no wreck or
// respawn. The synchronisation module replaces these bodies.
#include "server/vehicles/Vehicle.h"

void CVehicle::Process() {}

void CVehicle::Respawn() {}

bool CVehicle::Explode(int32_t, bool)
{
    return false;
}

bool CVehicle::OfferNearestPlayer(uint32_t, float)
{
    return false;
}

void CVehicle::SetSyncSource(uint32_t) {}

void CVehicle::SetSyncType(int32_t nType)
{
    if (!IsMarkedForDeletion())
        m_nSyncType = nType;
}

void CVehicle::ReassignSyncSource()
{
    ClearSyncSource();
}

void CVehicle::ClearSyncSource()
{
    if (IsMarkedForDeletion())
        return;
    m_ucSyncSource = VEHICLE_NO_PLAYER;
    m_nSyncType = VEHICLE_SYNC_NONE;
}
