/*
 * Translates a vehicle report between its struct and its wire block, and mends a client's report
 * against the stored one. Writer and reader must take the same fields in the same order and
 * widths: 12 + 12 + 16 + 4 + 4 + 1 + 4 + 4 + 2 gives the block's 59 bytes.
 */
#include "server/vehicles/VehicleSyncRecord.h"

#include "common/WireBlock.h"
#include "server/core/FiniteValues.h"
#include "server/core/WireVectors.h"

void PutVehicleSyncRecord(CWireBlock &block, const SVehicleSyncRecord &record)
{
    PutVector(block, record.vecPosition);
    PutVector(block, record.vecSpeed);
    PutQuaternion(block, record.quatRotation);
    block.PutUInt32(record.nDamage);
    block.PutFloat(record.fHealth);
    block.PutUInt8(record.nFlag);
    block.PutInt32(record.nValueA);
    block.PutInt32(record.nValueB);
    block.PutInt16(record.nValueC);
}

void GetVehicleSyncRecord(CWireBlock &block, SVehicleSyncRecord &record)
{
    record.vecPosition = GetVector(block);
    record.vecSpeed = GetVector(block);
    record.quatRotation = GetQuaternion(block);
    record.nDamage = block.GetUInt32();
    record.fHealth = block.GetFloat();
    record.nFlag = block.GetUInt8();
    // Read unsigned, and the cast restores the sign: 0xFFFFFFFF becomes -1.
    record.nValueA = static_cast<int32_t>(block.GetUInt32());
    record.nValueB = static_cast<int32_t>(block.GetUInt32());
    record.nValueC = static_cast<int16_t>(block.GetUInt16());
}

// Corrects the report in place; the integer fields stay as reported, since none of their values
// can be non-finite.
void KeepFinite(const SVehicleSyncRecord &stored, SVehicleSyncRecord &reported)
{
    reported.vecPosition = KeepFinite(stored.vecPosition, reported.vecPosition);
    reported.vecSpeed = KeepFinite(stored.vecSpeed, reported.vecSpeed);
    reported.quatRotation = KeepFinite(stored.quatRotation, reported.quatRotation);
    reported.fHealth = KeepFinite(stored.fHealth, reported.fHealth);
}
