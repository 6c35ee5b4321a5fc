// One spawn class as the server stores it: a preset a player can browse in
// class selection and spawn with.
#pragma once

#include "server/core/Vector.h"

#include <cstdint>

// Weapons a spawn class hands out.
constexpr int SPAWN_CLASS_WEAPONS = 3;

struct CSpawnClass
{
    // Shown to clients as they are; the server gives them no meaning.
    uint8_t m_byteClassByte0 = 0;
    uint8_t m_byteClassByte1 = 0;
    uint32_t m_nColour = 0;
    CVector m_vecPosition;
    float m_fHeading = 0.0f;
    // 0 is no weapon.
    uint8_t m_byteWeapons[SPAWN_CLASS_WEAPONS] = {};
    uint16_t m_wAmmo[SPAWN_CLASS_WEAPONS] = {};
};
