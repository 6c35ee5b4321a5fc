/*
 * Answers the slot of a weapon id, from a fixed table for built-in ids and from the loaded
 * definition for custom ones.
 */
#include "server/world/WeaponSlots.h"

#include "server/world/CustomWeapons.h"

namespace
{
// Built-in ids 0..34 in order.
constexpr uint8_t BUILT_IN_SLOTS[] = {
    0, 0,                         // 0, 1
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 2..11
    2, 2, 2, 2, 2,                // 12..16
    3, 3,                         // 17, 18
    4, 4, 4,                      // 19..21
    5, 5, 5, 5,                   // 22..25
    6, 6,                         // 26, 27
    8, 8,                         // 28, 29
    7, 7, 7, 7,                   // 30..33
    9,                            // 34
};
constexpr int BUILT_IN_COUNT = sizeof(BUILT_IN_SLOTS) / sizeof(BUILT_IN_SLOTS[0]);
// The id is the index, so a missing or extra entry would shift the weapons after it; this pins the
// length, not the order.
static_assert(BUILT_IN_COUNT == 35);
} // namespace

int GetWeaponSlot(int nWeapon)
{
    if (nWeapon >= 0 && nWeapon < BUILT_IN_COUNT)
        return BUILT_IN_SLOTS[nWeapon];
    if (const SCustomWeapon *pCustom = FindCustomWeapon(nWeapon))
        return pCustom->m_nSlot;
    return WEAPON_NO_SLOT;
}
