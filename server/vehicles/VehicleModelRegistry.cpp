/*
 * Decides which vehicle model ids are usable and what class each has. Built-in ids are answered
 * from constant tables, custom ids from a slot array indexed by the id's offset from the first
 * custom id. Loading clears the slots, lists the store's names and parses each archive's name into
 * id, class and p number; the archive itself is not opened. Lookups go through the slot's used
 * mark, so a custom model is unknown until loading has filled its slot.
 */
#include "server/vehicles/VehicleModelRegistry.h"

#include "common/NetFileList.h"
#include "common/Utils.h"
#include "server/plugin_api/ServerLines.h"

#include <cstdlib>
#include <vector>

namespace
{
// Gaps in the built-in id range: ids the game world has no vehicle for.
constexpr int32_t kMissingBuiltInModels[] = {165, 180, 181};
constexpr int32_t kClass2Models[] = {136, 160, 176, 182, 183, 184, 190, 202, 203, 214, 223};
constexpr int32_t kClass1Models[] = {166, 178, 191, 192, 193, 198};

// The array length is deduced from the argument, so a table can grow without a count to maintain.
template <size_t N> bool IsListed(const int32_t (&aList)[N], int32_t nId)
{
    for (int32_t nListed : aList)
    {
        if (nListed == nId)
            return true;
    }
    return false;
}

// Reads a decimal number as strtol would (leading blanks and a sign taken),
// and answers where it stopped; false when no digit was read.
bool ReadNumber(const char *szText, int32_t *pnValue, const char **pszEnd)
{
    char *szEnd = nullptr;
    // strtol saturates at the limits of long, which may be wider than 32 bits. The clamp below
    // keeps an oversized number from wrapping into a valid id: 4294973696 would otherwise become
    // 6400.
    long nValue = strtol(szText, &szEnd, 10);
    if (szEnd == szText)
        return false;
    *pnValue = nValue < INT32_MIN ? INT32_MIN : (nValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nValue));
    *pszEnd = szEnd;
    return true;
}

// The number after szText's two marker characters, checked against its range.
bool ReadField(const char **pszCursor, char cFirst, char cSecond, int32_t nMin, int32_t nMax, int32_t *pnValue)
{
    const char *szCursor = *pszCursor;
    // The second character is read only if the first matched, so a name that ends here is not read
    // past its terminator.
    if (szCursor[0] != cFirst || szCursor[1] != cSecond)
        return false;
    // Moves the caller's cursor past the digits. It has moved even if the range check then fails,
    // so callers must give up on false.
    if (!ReadNumber(szCursor + 2, pnValue, pszCursor))
        return false;
    return *pnValue >= nMin && *pnValue <= nMax;
}
} // namespace

CVehicleModelRegistry::CVehicleModelRegistry()
{
    Clear();
}

void CVehicleModelRegistry::Clear()
{
    // Only the used mark is reset. The other fields keep old values, which GetCustomModel does not
    // hand out.
    for (SVehicleModelSlot &slot : m_aSlots)
        slot.m_bUsed = 0;
}

void CVehicleModelRegistry::LoadFromStore(const CNetFileList &store)
{
    Clear();
    std::vector<const char *> vecNames;
    store.ListNamesWithPrefix(vecNames, "vehicles/");
    if (vecNames.empty())
        LogServerLine("%s", "[VEHICLEMODELS] No custom vehicle models to load.");
    for (const char *szName : vecNames)
        LoadFile(szName);
}

void CVehicleModelRegistry::LoadFile(const char *szName)
{
    // Other files in the folder are passed over without a log line; only a badly named archive is
    // reported.
    if (!EndsWithNoCase(szName, ".7z"))
        return;
    int32_t nId = 0, nClass = 0, nPNumber = 0;
    if (!ParseFileName(szName, &nId, &nClass, &nPNumber))
    {
        LogServerLine("[VEHICLEMODELS] Filename '%s' not in valid format for RZT vehicle file.", szName);
        return;
    }
    // ParseFileName has already limited the id to 6400..6499, so the index is 0..99.
    SVehicleModelSlot &slot = m_aSlots[nId - CUSTOM_VEHICLE_MODEL_FIRST];
    // The first file listed for an id keeps the slot; later ones are logged and ignored.
    if (slot.m_bUsed)
    {
        LogServerLine("[VEHICLEMODELS] Error loading '%s' as RZT vehicle model - slot already in use.", szName);
        return;
    }
    CopyBounded(slot.m_szStoreName, szName, sizeof(slot.m_szStoreName));
    slot.m_nClass = nClass;
    slot.m_nPNumber = nPNumber;
    slot.m_nModelId = nId;
    slot.m_bUsed = 1;
}

// For "vehicles/v6405_t1_p3_truck.7z" the base name gives id 6405, class 1 and p number 3. The
// outputs may be partly written on failure: "v6405_t3_p0_x" stores 6405 and 3 before the class is
// refused.
bool CVehicleModelRegistry::ParseFileName(const char *szName, int32_t *pnId, int32_t *pnClass, int32_t *pnPNumber)
{
    // A name without any separator is its own base name.
    const char *szCursor = GetFileNameFromPath(szName);
    if (szCursor == nullptr)
        szCursor = szName;
    if (szCursor[0] != 'v' || !ReadNumber(szCursor + 1, pnId, &szCursor))
        return false;
    if (*pnId < CUSTOM_VEHICLE_MODEL_FIRST || *pnId >= CUSTOM_VEHICLE_MODEL_FIRST + CUSTOM_VEHICLE_MODEL_COUNT)
        return false;
    if (!ReadField(&szCursor, '_', 't', 0, 2, pnClass) || !ReadField(&szCursor, '_', 'p', 0, 8, pnPNumber))
        return false;
    // The closing underscore is required, so "v6405_t1_p3.7z" is refused.
    return szCursor[0] == '_';
}

const SVehicleModelSlot *CVehicleModelRegistry::GetCustomModel(int32_t nId) const
{
    if (nId < CUSTOM_VEHICLE_MODEL_FIRST || nId >= CUSTOM_VEHICLE_MODEL_FIRST + CUSTOM_VEHICLE_MODEL_COUNT)
        return nullptr;
    const SVehicleModelSlot &slot = m_aSlots[nId - CUSTOM_VEHICLE_MODEL_FIRST];
    return slot.m_bUsed ? &slot : nullptr;
}

bool CVehicleModelRegistry::IsValidModel(int32_t nId) const
{
    return IsValidBuiltInModel(nId) || GetCustomModel(nId) != nullptr;
}

// An unloaded custom id falls through to the built-in lists and gets 0, so check IsValidModel
// first where validity matters.
int32_t CVehicleModelRegistry::GetModelClass(int32_t nId) const
{
    if (const SVehicleModelSlot *pSlot = GetCustomModel(nId))
        return pSlot->m_nClass;
    return GetBuiltInModelClass(nId);
}

// Both ends are included: 130 and 236 are valid, while 165, 180 and 181 inside the range are not.
bool CVehicleModelRegistry::IsValidBuiltInModel(int32_t nId)
{
    return nId >= BUILTIN_VEHICLE_MODEL_FIRST && nId <= BUILTIN_VEHICLE_MODEL_LAST &&
           !IsListed(kMissingBuiltInModels, nId);
}

int32_t CVehicleModelRegistry::GetBuiltInModelClass(int32_t nId)
{
    if (IsListed(kClass2Models, nId))
        return 2;
    if (IsListed(kClass1Models, nId))
        return 1;
    return 0;
}
