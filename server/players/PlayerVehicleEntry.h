// What the player's intake and relay ask of the vehicle pool: the vehicle a
// player stands on, and the vehicle's state that travels with its driver's
// relay.
#pragma once

#include "server/core/Vector.h"

#include <cstdint>

class CVehicle;
class CWireBlock;

// For a surface id that names an existing vehicle: the world position of an
// offset in that vehicle's frame. False for any other surface id.
bool FindVehicleSurface(uint16_t nSurfaceId, const CVector &vecOffset, CVector &vecWorld);

// The block image of the vehicle's sync record, for the driver relay; the
// block is left as it is when the vehicle does not exist.
void FillVehicleRecordOf(uint32_t nId, CWireBlock &block);
