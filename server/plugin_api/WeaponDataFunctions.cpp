// Plugin functions 55 to 60: the weapon-data overrides. The map lives for
// the whole program, so these work from a plugin's entry point on; what
// they send reaches only players already joined.
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/WeaponData.h"

static int32_t SetWeaponDataValue(int32_t nWeapon, int32_t nField, double dValue)
{
    // Tested ahead of the store because a NaN compares false with every bound and could slip
    // through a plain range test.
    if (!AreFiniteArguments(dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // A refusal by the store gets the same code as a non-finite value, so the plugin cannot tell
    // which argument was at fault.
    if (!g_WeaponData.SetValue(nWeapon, nField, dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static double GetWeaponDataValue(int32_t nWeapon, int32_t nField)
{
    // No pair is reported as an error here; whatever GetValue answers for an unknown weapon or
    // field goes back as the value.
    SetPluginError(PLUGIN_ERROR_NONE);
    return g_WeaponData.GetValue(nWeapon, nField);
}

static int32_t ResetWeaponDataValue(int32_t nWeapon, int32_t nField)
{
    // Nothing is tested, so resetting a value that was never overridden also reports success.
    g_WeaponData.ResetValue(nWeapon, nField);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static uint8_t IsWeaponDataValueSet(int32_t nWeapon, int32_t nField)
{
    SetPluginError(PLUGIN_ERROR_NONE);
    // Tells an override apart from a default, which the number from GetWeaponDataValue alone does
    // not show.
    return g_WeaponData.HasOverride(nWeapon, nField) ? 1 : 0;
}

static int32_t ResetWeaponData(int32_t nWeapon)
{
    g_WeaponData.ResetWeapon(nWeapon);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t ResetAllWeaponData()
{
    g_WeaponData.ResetAll();
    return SetPluginError(PLUGIN_ERROR_NONE);
}

void FillWeaponDataFunctions(PluginFunctionTable &table)
{
    table.SetWeaponDataValue = SetWeaponDataValue;
    table.GetWeaponDataValue = GetWeaponDataValue;
    table.ResetWeaponDataValue = ResetWeaponDataValue;
    table.IsWeaponDataValueSet = IsWeaponDataValueSet;
    table.ResetWeaponData = ResetWeaponData;
    table.ResetAllWeaponData = ResetAllWeaponData;
}
