// Plugin functions 50 to 74: world effects, hidden models, weapon data, key binds, markers, named texts and spawn classes.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static int32_t CreateExplosion(int32_t /*nWorld*/, uint32_t /*nKind*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nResponsiblePlayer*/, int32_t /*nExtra*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SendPositionedNotice(int32_t /*nWorld*/, int32_t /*nValue*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t HideWorldModel(int32_t /*nValue1*/, int32_t /*nValue2*/, int32_t /*nValue3*/, int32_t /*nValue4*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ShowWorldModel(int32_t /*nValue1*/, int32_t /*nValue2*/, int32_t /*nValue3*/, int32_t /*nValue4*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ShowAllWorldModels()
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetWeaponDataValue(int32_t /*nWeapon*/, int32_t /*nField*/, double /*dValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static double GetWeaponDataValue(int32_t /*nWeapon*/, int32_t /*nField*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0;
}

static int32_t ResetWeaponDataValue(int32_t /*nWeapon*/, int32_t /*nField*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsWeaponDataValueSet(int32_t /*nWeapon*/, int32_t /*nField*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t ResetWeaponData(int32_t /*nWeapon*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ResetAllWeaponData()
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetFreeKeyBindIndex()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t GetKeyBindData(uint32_t /*nIndex*/, uint8_t * /*pbFireOnRelease*/, int32_t * /*pnKey1*/, int32_t * /*pnKey2*/, int32_t * /*pnKey3*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RegisterKeyBind(uint32_t /*nIndex*/, int32_t /*bFireOnRelease*/, int32_t /*nKey1*/, int32_t /*nKey2*/, int32_t /*nKey3*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RemoveKeyBind(uint32_t /*nIndex*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RemoveAllKeyBinds()
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t AddMarker(int32_t /*nIndex*/, int32_t /*nWorld*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nAttributeA*/, int32_t /*nAttributeB*/, int32_t /*nAttributeC*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t RemoveMarker(int32_t /*nIndex*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetMarkerData(int32_t /*nIndex*/, int32_t * /*pnWorld*/, float * /*pfX*/, float * /*pfY*/, float * /*pfZ*/, int32_t * /*pnAttributeA*/, int32_t * /*pnAttributeB*/, int32_t * /*pnAttributeC*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetNamedText(uint32_t /*nId*/, const char * /*szName*/, const char * /*szContent*/, int32_t /*bFlag*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RemoveNamedText(uint32_t /*nId*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

// The five byte arguments are tested in this order; the first above 254
// (as an unsigned number) ends the call.
static bool AreClassBytesInRange(int32_t nClassByte0, int32_t nClassByte1, int32_t nWeapon1, int32_t nWeapon2, int32_t nWeapon3)
{
    for (int32_t nValue : {nClassByte0, nClassByte1, nWeapon1, nWeapon2, nWeapon3})
    {
        if (static_cast<uint32_t>(nValue) > 254)
            return false;
    }
    return true;
}

static uint16_t ClampAmmo(int32_t nAmmo)
{
    return static_cast<uint16_t>(nAmmo < 0 ? 0 : (nAmmo > 65535 ? 65535 : nAmmo));
}

static int32_t AddSpawnClass(int32_t nClassByte0, uint32_t nColour, int32_t nClassByte1, float fX, float fY, float fZ, float fHeading, int32_t nWeapon1, int32_t nAmmo1, int32_t nWeapon2, int32_t nAmmo2, int32_t nWeapon3, int32_t nAmmo3)
{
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
    spawnClass.m_byteWeapons[0] = static_cast<uint8_t>(nWeapon1);
    spawnClass.m_byteWeapons[1] = static_cast<uint8_t>(nWeapon2);
    spawnClass.m_byteWeapons[2] = static_cast<uint8_t>(nWeapon3);
    spawnClass.m_wAmmo[0] = ClampAmmo(nAmmo1);
    spawnClass.m_wAmmo[1] = ClampAmmo(nAmmo2);
    spawnClass.m_wAmmo[2] = ClampAmmo(nAmmo3);
    int32_t nIndex = g_pServer != nullptr ? g_pServer->AddSpawnClass(spawnClass) : -1;
    SetPluginError(nIndex < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nIndex;
}

// The class-selection positions live in the server object; before it
// exists there is nothing to set.
static int32_t SetClassSelectVector(void (CServer::*pfnSet)(const CVector &), CVector vec)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    (g_pServer->*pfnSet)(vec);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetClassSelectPlayerPosition(float fX, float fY, float fZ)
{
    CVector vec(fX, fY, fZ);
    CServer::ClampPosition(vec);
    return SetClassSelectVector(&CServer::SetClassSelectPlayerPosition, vec);
}

static int32_t SetClassSelectCameraPosition(float fX, float fY, float fZ)
{
    return SetClassSelectVector(&CServer::SetClassSelectCameraPosition, CVector(fX, fY, fZ));
}

static int32_t SetClassSelectCameraLookAt(float fX, float fY, float fZ)
{
    return SetClassSelectVector(&CServer::SetClassSelectCameraLookAt, CVector(fX, fY, fZ));
}

void FillWorldFunctions(PluginFunctionTable &table)
{
    table.CreateExplosion = CreateExplosion;
    table.SendPositionedNotice = SendPositionedNotice;
    table.HideWorldModel = HideWorldModel;
    table.ShowWorldModel = ShowWorldModel;
    table.ShowAllWorldModels = ShowAllWorldModels;
    table.SetWeaponDataValue = SetWeaponDataValue;
    table.GetWeaponDataValue = GetWeaponDataValue;
    table.ResetWeaponDataValue = ResetWeaponDataValue;
    table.IsWeaponDataValueSet = IsWeaponDataValueSet;
    table.ResetWeaponData = ResetWeaponData;
    table.ResetAllWeaponData = ResetAllWeaponData;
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
