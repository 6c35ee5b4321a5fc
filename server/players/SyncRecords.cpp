/*
 * Converts the player records between their structs and the byte blocks that messages carry.
 * WriteRecord and ReadRecord are the outer layer; they go through one shared template each, which
 * makes a temporary block and lets overload resolution pick the PutRecord or GetRecord for the
 * record type. No field order is stored in the block, so a record's PutRecord and GetRecord must
 * list the same fields in the same order and widths, adding up to its size constant. The
 * far-player record also has its coordinates packed to 16 bits before it is written.
 */
#include "server/players/SyncRecords.h"

#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/core/WireVectors.h"

#include <cmath>
#include <cstdint>

namespace
{
template <typename TRecord> void WriteAsBlock(CWireWriter &writer, const TRecord &record)
{
    CWireBlock block;
    PutRecord(block, record);
    writer.WriteBlock(block);
}

// The compiler does not tie nSize to TRecord, so each caller has to pass the constant that belongs
// to its record. GetRecord then takes the fields out of the block in sequence.
template <typename TRecord> void ReadAsBlock(CWireReader &reader, TRecord &record, size_t nSize)
{
    CWireBlock block;
    reader.ReadBlock(block, nSize);
    GetRecord(block, record);
}
} // namespace

// Examples: 123.47 becomes 1234, -0.19 becomes -1, and 4000 gives 40000, which is stored as 32767.
// Positions beyond about 3276 units on an axis therefore all look the same.
int16_t EncodeFarCoordinate(float fValue)
{
    // In double the product and the bounds are exact for every float, and
    // the comparisons keep NaN and infinities away from the conversion.
    double fTenths = std::trunc(static_cast<double>(fValue) * 10.0);
    // This test has to exist on its own: both comparisons below are false for NaN, which would
    // otherwise reach the cast, where the result is undefined.
    if (std::isnan(fTenths))
        return 0;
    // Positive infinity also ends here, and negative infinity at the lower bound.
    if (fTenths >= INT16_MAX)
        return INT16_MAX;
    if (fTenths <= INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(fTenths);
}

// Each axis is encoded separately, so one that saturates leaves the other two exact to a tenth.
SFarPlayerRecord MakeFarPlayerRecord(uint8_t nSlot, const CVector &vecPosition)
{
    SFarPlayerRecord record;
    record.nSlot = nSlot;
    record.nX = EncodeFarCoordinate(vecPosition.x);
    record.nY = EncodeFarCoordinate(vecPosition.y);
    record.nZ = EncodeFarCoordinate(vecPosition.z);
    return record;
}

// Two vectors of 12 bytes, a 4-byte heading, three 16-bit fields and six bytes make the 40 of
// ONFOOT_SYNC_RECORD_SIZE. A new or widened field changes that sum and the message layout.
void PutRecord(CWireBlock &block, const SOnFootSyncRecord &record)
{
    PutVector(block, record.vecPosition);
    block.PutFloat(record.fHeading);
    PutVector(block, record.vecVelocity);
    block.PutUInt16(record.nKeys);
    block.PutUInt16(record.nSurfaceId);
    block.PutUInt16(record.nAmmo);
    block.PutUInt8(record.nHealth);
    block.PutUInt8(record.nArmour);
    block.PutUInt8(record.nSyncByte);
    block.PutUInt8(record.nSecondSyncByte);
    block.PutUInt8(record.nWeapon);
    block.PutUInt8(record.nSyncFlags);
}

// Every Get call moves on through the block, so swapping two lines of equal width would still read
// the right length but exchange their values.
void GetRecord(CWireBlock &block, SOnFootSyncRecord &record)
{
    record.vecPosition = GetVector(block);
    record.fHeading = block.GetFloat();
    record.vecVelocity = GetVector(block);
    record.nKeys = block.GetUInt16();
    record.nSurfaceId = block.GetUInt16();
    record.nAmmo = block.GetUInt16();
    record.nHealth = block.GetUInt8();
    record.nArmour = block.GetUInt8();
    record.nSyncByte = block.GetUInt8();
    record.nSecondSyncByte = block.GetUInt8();
    record.nWeapon = block.GetUInt8();
    record.nSyncFlags = block.GetUInt8();
}

void PutRecord(CWireBlock &block, const SAimSyncRecord &record)
{
    PutVector(block, record.vecAim1);
    PutVector(block, record.vecAim2);
}

void GetRecord(CWireBlock &block, SAimSyncRecord &record)
{
    record.vecAim1 = GetVector(block);
    record.vecAim2 = GetVector(block);
}

// Three 16-bit fields and three bytes: 9 in total.
void PutRecord(CWireBlock &block, const SDriverSyncRecord &record)
{
    block.PutUInt16(record.nKeys);
    block.PutUInt16(record.nVehicleId);
    block.PutUInt16(record.nAmmo);
    block.PutUInt8(record.nHealth);
    block.PutUInt8(record.nArmour);
    block.PutUInt8(record.nWeapon);
}

void GetRecord(CWireBlock &block, SDriverSyncRecord &record)
{
    record.nKeys = block.GetUInt16();
    record.nVehicleId = block.GetUInt16();
    record.nAmmo = block.GetUInt16();
    record.nHealth = block.GetUInt8();
    record.nArmour = block.GetUInt8();
    record.nWeapon = block.GetUInt8();
}

void PutRecord(CWireBlock &block, const SPassengerSyncRecord &record)
{
    block.PutUInt16(record.nVehicleId);
    block.PutUInt8(record.nHealth);
    block.PutUInt8(record.nArmour);
    block.PutUInt8(record.nSeat);
}

void GetRecord(CWireBlock &block, SPassengerSyncRecord &record)
{
    record.nVehicleId = block.GetUInt16();
    record.nHealth = block.GetUInt8();
    record.nArmour = block.GetUInt8();
    record.nSeat = block.GetUInt8();
}

// One slot byte and three signed 16-bit coordinates: 7 bytes.
void PutRecord(CWireBlock &block, const SFarPlayerRecord &record)
{
    block.PutUInt8(record.nSlot);
    block.PutInt16(record.nX);
    block.PutInt16(record.nY);
    block.PutInt16(record.nZ);
}

void GetRecord(CWireBlock &block, SFarPlayerRecord &record)
{
    record.nSlot = block.GetUInt8();
    record.nX = block.GetInt16();
    record.nY = block.GetInt16();
    record.nZ = block.GetInt16();
}

void WriteRecord(CWireWriter &writer, const SOnFootSyncRecord &record)
{
    WriteAsBlock(writer, record);
}
void WriteRecord(CWireWriter &writer, const SAimSyncRecord &record)
{
    WriteAsBlock(writer, record);
}
void WriteRecord(CWireWriter &writer, const SDriverSyncRecord &record)
{
    WriteAsBlock(writer, record);
}
void WriteRecord(CWireWriter &writer, const SPassengerSyncRecord &record)
{
    WriteAsBlock(writer, record);
}
void WriteRecord(CWireWriter &writer, const SFarPlayerRecord &record)
{
    WriteAsBlock(writer, record);
}

void ReadRecord(CWireReader &reader, SOnFootSyncRecord &record)
{
    ReadAsBlock(reader, record, ONFOOT_SYNC_RECORD_SIZE);
}
void ReadRecord(CWireReader &reader, SAimSyncRecord &record)
{
    ReadAsBlock(reader, record, AIM_SYNC_RECORD_SIZE);
}
void ReadRecord(CWireReader &reader, SDriverSyncRecord &record)
{
    ReadAsBlock(reader, record, DRIVER_SYNC_RECORD_SIZE);
}
void ReadRecord(CWireReader &reader, SPassengerSyncRecord &record)
{
    ReadAsBlock(reader, record, PASSENGER_SYNC_RECORD_SIZE);
}
void ReadRecord(CWireReader &reader, SFarPlayerRecord &record)
{
    ReadAsBlock(reader, record, FAR_PLAYER_RECORD_SIZE);
}
