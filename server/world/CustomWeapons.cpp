/*
 * Keeps the table of custom weapons and answers questions about weapon ids from it. Loading clears
 * the table, parses each archive name under the weapons prefix and registers what passes; names
 * that fail are logged and skipped. The lookups then separate custom ids, which depend on the
 * table, from built-in ids, which do not. A free entry is marked by its slot value, so loading has
 * to come before any lookup of a custom id.
 */
#include "server/world/CustomWeapons.h"

#include "common/NetFileList.h"
#include "common/Utils.h"
#include "server/plugin_api/ServerLines.h"
#include "server/world/WeaponSlots.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace
{
// Zeroed entries would read as slot 0 with base weapon 0, both valid values, so each entry is
// explicitly marked free.
constexpr std::array<SCustomWeapon, CUSTOM_WEAPON_COUNT> MakeFreeTable()
{
    std::array<SCustomWeapon, CUSTOM_WEAPON_COUNT> table{};
    for (SCustomWeapon &entry : table)
        entry = SCustomWeapon{WEAPON_NO_SLOT, CUSTOM_WEAPON_NO_BASE};
    return table;
}

// A decimal number as the file names give it: white space and a sign may
// come first, at least one digit must follow. pszText moves past it.
bool ReadDecimal(const char *&pszText, long &nValue)
{
    char *pszEnd = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise reject a good number.
    errno = 0;
    nValue = strtol(pszText, &pszEnd, 10);
    if (pszEnd == pszText || errno == ERANGE)
        return false;
    pszText = pszEnd;
    return true;
}

// The letter, then a decimal number within nLow..nHigh.
bool ReadTagged(const char *&pszText, char cTag, long nLow, long nHigh, long &nValue)
{
    if (*pszText != cTag)
        return false;
    ++pszText;
    return ReadDecimal(pszText, nValue) && nValue >= nLow && nValue <= nHigh;
}

// Narrower than the 0 to 81 range the parser tests first: a base of 34 or 79 passes there and is
// refused here.
bool IsBaseWeaponAllowed(long nBase)
{
    return (nBase >= 0 && nBase <= 33) || nBase == 80 || nBase == 81;
}
} // namespace

std::array<SCustomWeapon, CUSTOM_WEAPON_COUNT> g_CustomWeapons = MakeFreeTable();

void ResetCustomWeapons()
{
    g_CustomWeapons = MakeFreeTable();
}

// For "weapons/w105_s3_l24_name.7z" the file part yields id 105, slot 3 and base 24. The outputs
// are written only after every test has passed, so a refused name leaves them as they were.
bool ParseCustomWeaponName(const char *szName, int32_t &nId, int32_t &nSlot, int32_t &nBaseWeapon)
{
    if (szName == nullptr)
        return false;
    // The file part; a name without any separator is all file part.
    const char *pszText = GetFileNameFromPath(szName);
    if (pszText == nullptr)
        pszText = szName;
    long nReadId = 0, nReadSlot = 0, nReadBase = 0;
    if (!ReadTagged(pszText, 'w', CUSTOM_WEAPON_FIRST_ID, CUSTOM_WEAPON_LAST_ID, nReadId))
        return false;
    // The pointer steps forward even when the separator is missing, possibly past the terminator,
    // but the short-circuit then returns before anything more is read.
    if (*pszText++ != '_' || !ReadTagged(pszText, 's', 0, WEAPON_SLOT_COUNT - 1, nReadSlot))
        return false;
    if (*pszText++ != '_' || !ReadTagged(pszText, 'l', 0, 81, nReadBase) || !IsBaseWeaponAllowed(nReadBase))
        return false;
    // The underscore after the base is required, so "w105_s3_l24.7z" is refused; what follows it
    // is not checked here.
    if (*pszText != '_')
        return false;
    nId = static_cast<int32_t>(nReadId);
    nSlot = static_cast<int32_t>(nReadSlot);
    nBaseWeapon = static_cast<int32_t>(nReadBase);
    return true;
}

void LoadCustomWeapons(const CNetFileList &store)
{
    ResetCustomWeapons();
    std::vector<const char *> vecNames;
    store.ListNamesWithPrefix(vecNames, "weapons/");
    if (vecNames.empty())
        LogServerLine("[WEAPONS] No custom weapons to load.");
    for (const char *szName : vecNames)
    {
        // Other files under the prefix are passed over without a log line.
        if (!EndsWithNoCase(szName, ".7z"))
            continue;
        int32_t nId = 0, nSlot = 0, nBase = 0;
        if (!ParseCustomWeaponName(szName, nId, nSlot, nBase))
        {
            LogServerLine("[WEAPONS] Filename '%s' not in valid format for a custom weapon file.", szName);
            continue;
        }
        // Asked by weapon id, before the entry is written: the first file listed for an id keeps
        // it, and a later one is logged and skipped.
        if (GetWeaponSlot(nId) != WEAPON_NO_SLOT)
        {
            LogServerLine("[WEAPONS] Error loading '%s' as weapon - slot already in use.", szName);
            continue;
        }
        g_CustomWeapons[nId - CUSTOM_WEAPON_FIRST_ID] = SCustomWeapon{nSlot, nBase};
    }
}

// The pointer leads into the table itself, so a later reset changes what it shows.
const SCustomWeapon *FindCustomWeapon(int32_t nWeapon)
{
    if (nWeapon < CUSTOM_WEAPON_FIRST_ID || nWeapon > CUSTOM_WEAPON_LAST_ID)
        return nullptr;
    const SCustomWeapon &entry = g_CustomWeapons[nWeapon - CUSTOM_WEAPON_FIRST_ID];
    return entry.m_nSlot == WEAPON_NO_SLOT ? nullptr : &entry;
}

int32_t GetBaseWeapon(int32_t nWeapon)
{
    if (nWeapon < CUSTOM_WEAPON_FIRST_ID || nWeapon > CUSTOM_WEAPON_LAST_ID)
        return nWeapon;
    return g_CustomWeapons[nWeapon - CUSTOM_WEAPON_FIRST_ID].m_nBaseWeapon;
}

bool IsValidWeaponId(int32_t nWeapon)
{
    if (nWeapon >= CUSTOM_WEAPON_FIRST_ID && nWeapon <= CUSTOM_WEAPON_LAST_ID)
        return FindCustomWeapon(nWeapon) != nullptr;
    // Not the same set as the allowed bases: 34 and 36 are valid weapons but no base, while 80 and
    // 81 may be a base but are no valid weapon.
    return (nWeapon >= 0 && nWeapon <= 34) || nWeapon == 36;
}

bool IsShotRelayWeapon(int32_t nWeapon)
{
    // Built-in 28 and 29 are their own base and count too; a free custom id gives -1 and matches
    // neither.
    const int32_t nBase = GetBaseWeapon(nWeapon);
    return nBase == 28 || nBase == 29;
}
