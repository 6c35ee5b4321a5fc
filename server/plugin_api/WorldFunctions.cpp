// Plugin functions 52 to 74: hidden models, key binds, markers, named texts and spawn classes
// (the area notices, 50 and 51, in AreaNoticeFunctions.cpp; the weapon data, 55 to 60, in
// WeaponDataFunctions.cpp).
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/KeyBinds.h"
#include "server/world/Markers.h"
#include "server/world/NamedTextPool.h"
#include "server/world/Streamer.h"

// The hidden-model set lives in the streamer, which exists only while the
// server runs.
static int32_t CallOnStreamer(void (CStreamer::*pfnCall)(int32_t, int32_t, int32_t, int32_t), int32_t nValue1,
                              int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    // The member pointer lets hiding and showing share one null test. The streamer is fetched anew
    // on each call and not kept, as it does not last as long as the program.
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    (pStreamer->*pfnCall)(nValue1, nValue2, nValue3, nValue4);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t HideWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    return CallOnStreamer(&CStreamer::HideWorldModel, nValue1, nValue2, nValue3, nValue4);
}

static int32_t ShowWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    return CallOnStreamer(&CStreamer::ShowWorldModel, nValue1, nValue2, nValue3, nValue4);
}

static int32_t ShowAllWorldModels()
{
    // Repeats the null test because a method without arguments does not fit the member pointer
    // CallOnStreamer takes.
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    pStreamer->ShowAllWorldModels();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The key-bind table and the markers are the program's own; they answer
// before the server object exists too.
static int32_t GetFreeKeyBindIndex()
{
    // The error code is none whatever the search gives, so the caller must judge by the returned
    // index whether a slot was free.
    int32_t nIndex = FindFreeKeyBind();
    SetPluginError(PLUGIN_ERROR_NONE);
    return nIndex;
}

// Outputs are written only for a valid index, an empty bind giving zeros.
static int32_t GetKeyBindData(uint32_t nIndex, uint8_t *pbFireOnRelease, int32_t *pnKey1, int32_t *pnKey2,
                              int32_t *pnKey3)
{
    // GetKeyBind fills this local copy, and the outputs are written from it only after the index
    // was accepted.
    SKeyBind bind{};
    if (!GetKeyBind(nIndex, bind))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // Each output may be null when the plugin does not want it. The flag is brought to exactly 1
    // or 0, whatever non-zero value is stored.
    if (pbFireOnRelease != nullptr)
        *pbFireOnRelease = bind.m_bFireOnRelease != 0 ? 1 : 0;
    if (pnKey1 != nullptr)
        *pnKey1 = bind.m_nKey1;
    if (pnKey2 != nullptr)
        *pnKey2 = bind.m_nKey2;
    if (pnKey3 != nullptr)
        *pnKey3 = bind.m_nKey3;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Clients get the low byte of each key: a code outside 0..255 would arrive
// as another key, or as the removal form when its low byte is 0.
static bool IsKeyCode(int32_t nKey)
{
    // For example 321 has the low byte 65 and would reach clients as key 65, while 256 would
    // arrive as 0. Key 0 itself passes.
    return nKey >= 0 && nKey <= MAX_KEY_CODE;
}

static int32_t RegisterKeyBind(uint32_t nIndex, int32_t bFireOnRelease, int32_t nKey1, int32_t nKey2, int32_t nKey3)
{
    // The keys are tested before the index, and nothing is stored unless all three pass. A bad
    // index gets the same code from the next test. Three zero keys with a false flag make the very
    // call RemoveKeyBind makes, so such a registration clears the bind.
    if (!IsKeyCode(nKey1) || !IsKeyCode(nKey2) || !IsKeyCode(nKey3))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (!SetKeyBind(nIndex, IsTrueArgument(bFireOnRelease) ? 1 : 0, nKey1, nKey2, nKey3))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t RemoveKeyBind(uint32_t nIndex)
{
    // Removal is storing a bind of zeros. A refused index is reported as a missing entity here,
    // though RegisterKeyBind calls it out of range.
    if (!SetKeyBind(nIndex, 0, 0, 0, 0))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t RemoveAllKeyBinds()
{
    ResetKeyBinds();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Every refusal, a bad index as well as a full table, is a failed creation.
static int32_t AddMarker(int32_t nIndex, int32_t nWorld, float fX, float fY, float fZ, int32_t nAttributeA,
                         int32_t nAttributeB, int32_t nAttributeC)
{
    // The return value is the marker's index, so the code is set apart and -1 stands for failure.
    // A non-finite coordinate is refused before any marker is made and, unlike the refusals of
    // CreateMarker, reported as out of range.
    if (!AreFiniteArguments(fX, fY, fZ))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    // A negative world wraps on the way in, -1 becoming 4294967295; GetMarkerData casts it back,
    // so the plugin reads -1 again.
    int32_t nUsed =
        CreateMarker(nIndex, static_cast<uint32_t>(nWorld), CVector(fX, fY, fZ), nAttributeA, nAttributeB, nAttributeC);
    // The index returned is the one CreateMarker used; callers should keep that one rather than
    // the index they asked for.
    SetPluginError(nUsed < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nUsed;
}

static int32_t RemoveMarker(int32_t nIndex)
{
    return SetPluginError(DestroyMarker(nIndex) ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_NO_SUCH_ENTITY);
}

// Without a marker the outputs are left as they are.
static int32_t GetMarkerData(int32_t nIndex, int32_t *pnWorld, float *pfX, float *pfY, float *pfZ,
                             int32_t *pnAttributeA, int32_t *pnAttributeB, int32_t *pnAttributeC)
{
    // The pointer is read at once and not kept past this call. Any output may be null and is then
    // skipped.
    const SMarker *pMarker = GetMarker(nIndex);
    if (pMarker == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    if (pnWorld != nullptr)
        *pnWorld = static_cast<int32_t>(pMarker->m_nWorld);
    if (pfX != nullptr)
        *pfX = pMarker->m_vecPosition.x;
    if (pfY != nullptr)
        *pfY = pMarker->m_vecPosition.y;
    if (pfZ != nullptr)
        *pfZ = pMarker->m_vecPosition.z;
    if (pnAttributeA != nullptr)
        *pnAttributeA = pMarker->m_nAttributeA;
    if (pnAttributeB != nullptr)
        *pnAttributeB = pMarker->m_nAttributeB;
    if (pnAttributeC != nullptr)
        *pnAttributeC = pMarker->m_nAttributeC;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static bool IsNamedTextId(uint32_t nId)
{
    // Both ends are valid ids. The id is unsigned, so a negative number from a plugin arrives as a
    // very large one.
    return nId >= NAMED_TEXT_FIRST_ID && nId <= NAMED_TEXT_LAST_ID;
}

// The id is tested before the texts.
static int32_t SetNamedText(uint32_t nId, const char *szName, const char *szContent, int32_t bFlag)
{
    if (!IsNamedTextId(nId))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (szName == nullptr || szContent == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    // The pool is looked up last, so bad arguments get the same answer whether or not the pool
    // exists.
    CNamedTextPool *pPool = World::NamedTexts();
    if (pPool == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    pPool->Set(nId, szName, szContent, IsTrueArgument(bFlag));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t RemoveNamedText(uint32_t nId)
{
    CNamedTextPool *pPool = World::NamedTexts();
    // The null test must stay first, as it keeps Remove from being called without a pool. A
    // missing pool counts as a missing text here, where SetNamedText answers unavailable. The id
    // is not range-tested; Remove decides.
    if (pPool == nullptr || !pPool->Remove(nId))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The five byte arguments are tested in this order; the first above 254
// (as an unsigned number) ends the call.
static bool AreClassBytesInRange(int32_t nClassByte0, int32_t nClassByte1, int32_t nWeapon1, int32_t nWeapon2,
                                 int32_t nWeapon3)
{
    for (int32_t nValue : {nClassByte0, nClassByte1, nWeapon1, nWeapon2, nWeapon3})
    {
        // The cast lets one comparison cover both ends: -1 becomes 4294967295 and fails, 254
        // passes, 255 fails. Values that pass fit a byte, so the casts in AddSpawnClass lose
        // nothing.
        if (static_cast<uint32_t>(nValue) > 254)
            return false;
    }
    return true;
}

static uint16_t ClampAmmo(int32_t nAmmo)
{
    // Clamped before the cast because a bare cast keeps the low 16 bits: 65536 would become 0 and
    // -1 would become 65535. Here 70000 gives 65535 and -5 gives 0.
    return static_cast<uint16_t>(nAmmo < 0 ? 0 : (nAmmo > 65535 ? 65535 : nAmmo));
}

static int32_t AddSpawnClass(int32_t nClassByte0, uint32_t nColour, int32_t nClassByte1, float fX, float fY, float fZ,
                             float fHeading, int32_t nWeapon1, int32_t nAmmo1, int32_t nWeapon2, int32_t nAmmo2,
                             int32_t nWeapon3, int32_t nAmmo3)
{
    // Floats and byte arguments are refused when bad, while ammo is brought into range and never
    // refuses the call. Both refusals happen before the class is built, so nothing is added by
    // them.
    if (!AreFiniteArguments(fX, fY, fZ, fHeading))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    if (!AreClassBytesInRange(nClassByte0, nClassByte1, nWeapon1, nWeapon2, nWeapon3))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    CSpawnClass spawnClass;
    spawnClass.m_byteClassByte0 = static_cast<uint8_t>(nClassByte0);
    spawnClass.m_byteClassByte1 = static_cast<uint8_t>(nClassByte1);
    spawnClass.m_nColour = nColour;
    spawnClass.m_vecPosition = CVector(fX, fY, fZ);
    spawnClass.m_fHeading = fHeading;
    // Weapon and ammo are paired by index: the ammo in m_wAmmo[1] belongs to the weapon in
    // m_byteWeapons[1]. Keep both groups in the same order.
    spawnClass.m_byteWeapons[0] = static_cast<uint8_t>(nWeapon1);
    spawnClass.m_byteWeapons[1] = static_cast<uint8_t>(nWeapon2);
    spawnClass.m_byteWeapons[2] = static_cast<uint8_t>(nWeapon3);
    spawnClass.m_wAmmo[0] = ClampAmmo(nAmmo1);
    spawnClass.m_wAmmo[1] = ClampAmmo(nAmmo2);
    spawnClass.m_wAmmo[2] = ClampAmmo(nAmmo3);
    // Without a server object the index is -1, which the next line reports as a failed creation,
    // not as unavailable like the class-selection setters.
    int32_t nIndex = g_pServer != nullptr ? g_pServer->AddSpawnClass(spawnClass) : -1;
    SetPluginError(nIndex < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nIndex;
}

// The class-selection positions live in the server object; before it
// exists there is nothing to set.
static int32_t SetClassSelectVector(void (CServer::*pfnSet)(const CVector &), CVector vec)
{
    // The vector comes by value, so callers may pass a temporary or a clamped copy. They must have
    // tested it for finite numbers already; this helper does not.
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    (g_pServer->*pfnSet)(vec);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetClassSelectPlayerPosition(float fX, float fY, float fZ)
{
    // Must come before the clamp: comparing a NaN with a limit is false, so clamping is no
    // substitute for this test.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    CVector vec(fX, fY, fZ);
    // Only the player's position is clamped; the two camera vectors are passed on as given. The
    // clamp needs no server object, so it can run before the helper's null test.
    CServer::ClampPosition(vec);
    return SetClassSelectVector(&CServer::SetClassSelectPlayerPosition, vec);
}

static int32_t SetClassSelectCameraPosition(float fX, float fY, float fZ)
{
    // Bad coordinates are reported ahead of a missing server, as in the other two setters.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetClassSelectVector(&CServer::SetClassSelectCameraPosition, CVector(fX, fY, fZ));
}

static int32_t SetClassSelectCameraLookAt(float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetClassSelectVector(&CServer::SetClassSelectCameraLookAt, CVector(fX, fY, fZ));
}

// Fills only the members served by the functions above; the weapon-data members are left to
// FillWeaponDataFunctions, so both must run for a complete table.
void FillWorldFunctions(PluginFunctionTable &table)
{
    table.HideWorldModel = HideWorldModel;
    table.ShowWorldModel = ShowWorldModel;
    table.ShowAllWorldModels = ShowAllWorldModels;
    table.GetFreeKeyBindIndex = GetFreeKeyBindIndex;
    table.GetKeyBindData = GetKeyBindData;
    table.RegisterKeyBind = RegisterKeyBind;
    table.RemoveKeyBind = RemoveKeyBind;
    table.RemoveAllKeyBinds = RemoveAllKeyBinds;
    table.AddMarker = AddMarker;
    table.RemoveMarker = RemoveMarker;
    table.GetMarkerData = GetMarkerData;
    table.SetNamedText = SetNamedText;
    table.RemoveNamedText = RemoveNamedText;
    table.AddSpawnClass = AddSpawnClass;
    table.SetClassSelectPlayerPosition = SetClassSelectPlayerPosition;
    table.SetClassSelectCameraPosition = SetClassSelectCameraPosition;
    table.SetClassSelectCameraLookAt = SetClassSelectCameraLookAt;
}
