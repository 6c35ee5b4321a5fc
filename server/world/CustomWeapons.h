// Custom weapons: ids 100 to 249 that the server accepts besides the game's
// own weapons. Each is declared by a store file under "weapons/" whose name
// carries the id, the slot it takes and the built-in weapon it is based on.
// The clients read the same files from the store; the server keeps only the
// slot and the base weapon per id. Filled once while the server object is
// constructed, read-only afterwards; main thread only.
#pragma once

#include <array>
#include <cstdint>

class CNetFileList;

constexpr int32_t CUSTOM_WEAPON_FIRST_ID = 100;
constexpr int32_t CUSTOM_WEAPON_LAST_ID = 249;
constexpr int32_t CUSTOM_WEAPON_COUNT = CUSTOM_WEAPON_LAST_ID - CUSTOM_WEAPON_FIRST_ID + 1;
// The base of a free id.
constexpr int32_t CUSTOM_WEAPON_NO_BASE = -1;

struct SCustomWeapon
{
    // 0..9; 10 (no slot) while the id is free.
    int32_t m_nSlot;
    // 0..33, 80 or 81; -1 while the id is free.
    int32_t m_nBaseWeapon;
};

// Entry = id - 100.
extern std::array<SCustomWeapon, CUSTOM_WEAPON_COUNT> g_CustomWeapons;

void ResetCustomWeapons();
// Resets the table and registers the store's weapon files, logging each
// file it refuses.
void LoadCustomWeapons(const CNetFileList &store);
// True when the file part of the name has the form w<id>_s<slot>_l<base>_...
// with the three numbers in range.
bool ParseCustomWeaponName(const char *szName, int32_t &nId, int32_t &nSlot, int32_t &nBaseWeapon);

// The loaded definition of a custom id, else null.
const SCustomWeapon *FindCustomWeapon(int32_t nWeapon);
// For 100..249 the entry's base weapon (-1 for a free id); any other id is
// its own base.
int32_t GetBaseWeapon(int32_t nWeapon);
// Built-in 0..34 and 36, or a loaded custom id.
bool IsValidWeaponId(int32_t nWeapon);
// Weapons whose shots the player's projectile events relay: based on 28 or 29.
bool IsShotRelayWeapon(int32_t nWeapon);
