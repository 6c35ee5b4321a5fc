// The player records that the synchronisation messages carry, both from a
// client (147 to 150) and relayed to the players who see him, and the element
// of the far-player list (198). Each record travels as one block: its fields
// packed little-endian in the order below, the whole image reversed on the
// wire (see common/WireBlock.h). The sizes are part of the protocol.
#pragma once

#include "server/core/Vector.h"

#include <cstddef>
#include <cstdint>

class CWireBlock;
class CWireReader;
class CWireWriter;

constexpr size_t ONFOOT_SYNC_RECORD_SIZE = 40;
constexpr size_t AIM_SYNC_RECORD_SIZE = 24;
constexpr size_t DRIVER_SYNC_RECORD_SIZE = 9;
constexpr size_t PASSENGER_SYNC_RECORD_SIZE = 5;
constexpr size_t FAR_PLAYER_RECORD_SIZE = 7;

// Surface ids of the on-foot record: vehicles 1..1000 by their id, objects by
// their id + 1001 up to 4000; anything else is no surface. The vehicle and
// object pools tie these to their sizes.
constexpr uint16_t SURFACE_VEHICLE_FIRST = 1;
constexpr uint16_t SURFACE_VEHICLE_LAST = 1000;
constexpr uint16_t SURFACE_OBJECT_FIRST = 1001;
constexpr uint16_t SURFACE_OBJECT_LAST = 4000;

struct SOnFootSyncRecord
{
    // The world position, or an offset in the surface's frame while the
    // surface id names a vehicle or an object.
    CVector vecPosition;
    float fHeading = 0.0f;
    CVector vecVelocity;
    uint16_t nKeys = 0;
    uint16_t nSurfaceId = 0;
    uint16_t nAmmo = 0;
    uint8_t nHealth = 0;
    uint8_t nArmour = 0;
    uint8_t nSyncByte = 0;
    uint8_t nSecondSyncByte = 0;
    uint8_t nWeapon = 0;
    uint8_t nSyncFlags = 0;
};

// Stored and relayed; the server never reads the two vectors.
struct SAimSyncRecord
{
    CVector vecAim1;
    CVector vecAim2;
};

struct SDriverSyncRecord
{
    uint16_t nKeys = 0;
    uint16_t nVehicleId = 0;
    uint16_t nAmmo = 0;
    uint8_t nHealth = 0;
    uint8_t nArmour = 0;
    uint8_t nWeapon = 0;
};

struct SPassengerSyncRecord
{
    uint16_t nVehicleId = 0;
    uint8_t nHealth = 0;
    uint8_t nArmour = 0;
    // The passenger seat index + 1: 1..8.
    uint8_t nSeat = 0;
};

// One far player: his slot and his position in tenths, each coordinate
// saturated to the int16 range (a wrapped value would put a high or distant
// player at a wrong place on the client's map).
struct SFarPlayerRecord
{
    uint8_t nSlot = 0;
    int16_t nX = 0;
    int16_t nY = 0;
    int16_t nZ = 0;
};

// A coordinate times ten, truncated toward zero and saturated to int16; a
// non-finite coordinate gives 0.
int16_t EncodeFarCoordinate(float fValue);
SFarPlayerRecord MakeFarPlayerRecord(uint8_t nSlot, const CVector &vecPosition);

// Record <-> block image, field by field.
void PutRecord(CWireBlock &block, const SOnFootSyncRecord &record);
void PutRecord(CWireBlock &block, const SAimSyncRecord &record);
void PutRecord(CWireBlock &block, const SDriverSyncRecord &record);
void PutRecord(CWireBlock &block, const SPassengerSyncRecord &record);
void PutRecord(CWireBlock &block, const SFarPlayerRecord &record);
void GetRecord(CWireBlock &block, SOnFootSyncRecord &record);
void GetRecord(CWireBlock &block, SAimSyncRecord &record);
void GetRecord(CWireBlock &block, SDriverSyncRecord &record);
void GetRecord(CWireBlock &block, SPassengerSyncRecord &record);
void GetRecord(CWireBlock &block, SFarPlayerRecord &record);

// A record as one block on a message; reading a payload too short for it
// gives the all-zero record.
void WriteRecord(CWireWriter &writer, const SOnFootSyncRecord &record);
void WriteRecord(CWireWriter &writer, const SAimSyncRecord &record);
void WriteRecord(CWireWriter &writer, const SDriverSyncRecord &record);
void WriteRecord(CWireWriter &writer, const SPassengerSyncRecord &record);
void WriteRecord(CWireWriter &writer, const SFarPlayerRecord &record);
void ReadRecord(CWireReader &reader, SOnFootSyncRecord &record);
void ReadRecord(CWireReader &reader, SAimSyncRecord &record);
void ReadRecord(CWireReader &reader, SDriverSyncRecord &record);
void ReadRecord(CWireReader &reader, SPassengerSyncRecord &record);
void ReadRecord(CWireReader &reader, SFarPlayerRecord &record);
