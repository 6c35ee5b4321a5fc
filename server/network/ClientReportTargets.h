// Where the decoded client messages meet the subsystems that own what they
// name: each function takes the handler's values unchanged and is defined in
// its subsystem's own files (vehicles, objects, pickups, checkpoints, key
// binds, weapons), so the handlers need none of their headers.
#pragma once

#include "server/core/Vector.h"

#include <cstdint>

class CPlayer;
class CWireBlock;

// Vehicles.
void ApplyVehicleSyncReport(int32_t nSlot, uint16_t nVehicle, uint16_t nRespawnCounter, const CWireBlock &record);
void ApplyVehicleEntryRequest(CPlayer &player, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind);
void ApplyVehicleExplosionReport(int32_t nSenderSlot, uint16_t nVehicle);
void ApplyVehicleFlagReport(CPlayer &player, uint16_t nVehicle, bool bFlag);
void ApplyVehicleRadioReport(CPlayer &player, uint16_t nVehicle, uint8_t nStation);
// Objects, pickups, checkpoints, key binds.
void ApplyObjectShotReport(CPlayer &player, uint16_t nObject, uint8_t nWeapon);
void ApplyObjectTouchedReport(CPlayer &player, uint16_t nObject);
void ApplyPickupClaim(CPlayer &player, uint32_t nPickupId);
void ApplyCheckpointCrossing(CPlayer &player, uint16_t nCheckpoint, bool bEntered);
void ApplyKeyBindReport(int32_t nSlot, uint8_t nBind, bool bDown);
// Weapon removal.
void ApplyWeaponRemovalReport(CPlayer &player, uint8_t nWeapon);
