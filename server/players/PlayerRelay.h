// The record set one relay builds and shares among all observers of the
// player; only the on-foot position is swapped per observer.
#pragma once

#include "common/WireBlock.h"
#include "server/players/SyncRecords.h"

#include <cstdint>

struct SRelayRecords
{
    uint8_t nKind = 0;
    SOnFootSyncRecord onFoot;
    SAimSyncRecord aim;
    SDriverSyncRecord driver;
    SPassengerSyncRecord passenger;
    // The vehicle's own record, as the vehicles fill it.
    CWireBlock vehicle;
};

// Size of the vehicle record carried by the driver relay.
constexpr size_t VEHICLE_SYNC_RECORD_SIZE = 59;

// The vehicle record while there is no vehicle to fill it: position and
// speed zero, the identity rotation, every other field zero.
void FillEmptyVehicleRecord(CWireBlock &block);
