#include "server/vehicles/VehicleSyncRecord.h"

#include "common/WireBlock.h"
#include "server/core/FiniteValues.h"

namespace
{
void PutVector(CWireBlock &block, const CVector &vec)
{
    block.PutFloat(vec.x);
    block.PutFloat(vec.y);
    block.PutFloat(vec.z);
}

CVector GetVector(CWireBlock &block)
{
    CVector vec;
    vec.x = block.GetFloat();
    vec.y = block.GetFloat();
    vec.z = block.GetFloat();
    return vec;
}
} // namespace

void PutVehicleSyncRecord(CWireBlock &block, const SVehicleSyncRecord &record)
{
    PutVector(block, record.vecPosition);
    PutVector(block, record.vecSpeed);
    block.PutFloat(record.quatRotation.x);
    block.PutFloat(record.quatRotation.y);
    block.PutFloat(record.quatRotation.z);
    block.PutFloat(record.quatRotation.w);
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
    record.quatRotation.x = block.GetFloat();
    record.quatRotation.y = block.GetFloat();
    record.quatRotation.z = block.GetFloat();
    record.quatRotation.w = block.GetFloat();
    record.nDamage = block.GetUInt32();
    record.fHealth = block.GetFloat();
    record.nFlag = block.GetUInt8();
    record.nValueA = static_cast<int32_t>(block.GetUInt32());
    record.nValueB = static_cast<int32_t>(block.GetUInt32());
    record.nValueC = static_cast<int16_t>(block.GetUInt16());
}

void KeepFinite(const SVehicleSyncRecord &stored, SVehicleSyncRecord &reported)
{
    reported.vecPosition = KeepFinite(stored.vecPosition, reported.vecPosition);
    reported.vecSpeed = KeepFinite(stored.vecSpeed, reported.vecSpeed);
    reported.quatRotation = KeepFinite(stored.quatRotation, reported.quatRotation);
    reported.fHealth = KeepFinite(stored.fHealth, reported.fHealth);
}
