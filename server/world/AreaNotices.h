// Positioned notices reach the players around a point, found through the
// streamer's player grid, not everybody. This header gives the radii and
// what a notice on a vehicle needs to know of that vehicle.
#pragma once

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

#include <cstdint>

// Half-sides of the squares of grid cells searched around the point.
constexpr float EXPLOSION_NOTICE_RADIUS = 150.0f;
constexpr float POSITIONED_NOTICE_RADIUS = 200.0f;

// The vehicle facts an explosion on a vehicle and a projectile shot from
// one depend on.
struct SNoticeVehicle
{
    uint16_t nId = 0;
    uint32_t nModel = 0;
    uint32_t nWorld = 0;
    CVector vecPosition;
    CQuaternion rotation;
};

// False, out untouched, when no vehicle has this id.
bool FindNoticeVehicle(int32_t nVehicle, SNoticeVehicle &out);
