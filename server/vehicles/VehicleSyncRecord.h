// One client report about a vehicle: the tail of a driver's report, of the
// unoccupied report 151, of the driver relay and of the server's unoccupied
// relay. It travels as one 59-byte block (see common/WireBlock.h), so its
// fields arrive last first.
#pragma once

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

#include <cstddef>
#include <cstdint>

class CWireBlock;

constexpr size_t VEHICLE_SYNC_BLOCK_SIZE = 59;

struct SVehicleSyncRecord
{
    CVector vecPosition;
    CVector vecSpeed;
    CQuaternion quatRotation;
    uint32_t nDamage = 0;
    float fHealth = 0.0f;
    // Any value other than 0 counts as set.
    uint8_t nFlag = 0;
    int32_t nValueA = 0;
    int32_t nValueB = 0;
    int16_t nValueC = 0;
};

// Record <-> block image, field by field; a block too short reads as zeros
// (and the identity rotation's w as 0, as the bytes say).
void PutVehicleSyncRecord(CWireBlock &block, const SVehicleSyncRecord &record);
void GetVehicleSyncRecord(CWireBlock &block, SVehicleSyncRecord &record);
// A client's report: every non-finite float keeps the stored one.
void KeepFinite(const SVehicleSyncRecord &stored, SVehicleSyncRecord &reported);
