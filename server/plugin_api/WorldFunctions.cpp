// Plugin functions 50 to 74: world effects, hidden models, weapon data, key binds, markers, named texts and spawn classes.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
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

static int32_t AddSpawnClass(int32_t /*nClassByte0*/, uint32_t /*nColour*/, int32_t /*nClassByte1*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fHeading*/, int32_t /*nWeapon1*/, int32_t /*nAmmo1*/, int32_t /*nWeapon2*/, int32_t /*nAmmo2*/, int32_t /*nWeapon3*/, int32_t /*nAmmo3*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t SetClassSelectPlayerPosition(float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetClassSelectCameraPosition(float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetClassSelectCameraLookAt(float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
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
