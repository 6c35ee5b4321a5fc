// Which of the ten weapon slots a weapon id occupies.
#pragma once

#include <cstdint>

constexpr int WEAPON_SLOT_COUNT = 10;
// Answered for an id that occupies no slot.
constexpr int WEAPON_NO_SLOT = 10;

// The slot 0..9 of a built-in weapon, else WEAPON_NO_SLOT. Custom weapon ids
// (100..249) take the slot of their loaded definition (CustomWeapons.h), and
// have none while the id is free.
int GetWeaponSlot(int nWeapon);
