// Plugin functions 167 to 225: entity existence, vehicles and handling rules.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static uint8_t IsEntityValid(uint32_t /*nKind*/, int32_t /*nId*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t CreateVehicle(int32_t /*nModel*/, int32_t /*nWorld*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fAngle*/, int32_t /*nColour1*/, int32_t /*nColour2*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t DeleteVehicle(int32_t /*nVehicle*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleOption(int32_t /*nVehicle*/, uint32_t /*nOption*/, int32_t /*bOn*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t GetVehicleOption(int32_t /*nVehicle*/, uint32_t /*nOption*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetVehicleSyncSource(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetVehicleSyncType(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t IsVehicleStreamedForPlayer(int32_t /*nVehicle*/, int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleWorld(int32_t /*nVehicle*/, int32_t /*nWorld*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleWorld(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetVehicleModel(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetVehicleOccupant(int32_t /*nVehicle*/, uint32_t /*nSeat*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t RespawnVehicle(int32_t /*nVehicle*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleExtraOptionByte(int32_t /*nVehicle*/, int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleExtraOptionByte(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t ExplodeVehicle(int32_t /*nVehicle*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsVehicleWrecked(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehiclePosition(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*bEject*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehiclePosition(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleRotation(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fW*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleRotationEuler(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleRotation(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    ZeroOutputs(pfX, pfY, pfZ, pfW);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleRotationEuler(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleSpeed(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*bAdd*/, int32_t /*bRelative*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleSpeed(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ, int32_t /*bRelative*/)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleTurnSpeed(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*bAdd*/, int32_t /*bRelative*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleTurnSpeed(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ, int32_t /*bRelative*/)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleSpawnPosition(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleSpawnPosition(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleSpawnRotation(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fW*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleSpawnRotationEuler(int32_t /*nVehicle*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleSpawnRotation(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    ZeroOutputs(pfX, pfY, pfZ, pfW);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleSpawnRotationEuler(int32_t /*nVehicle*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehicleIdleRespawnTime(int32_t /*nVehicle*/, uint32_t /*nMilliseconds*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint32_t GetVehicleIdleRespawnTime(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleHealth(int32_t /*nVehicle*/, float /*fHealth*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetVehicleHealth(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t SetVehicleColours(int32_t /*nVehicle*/, int32_t /*nColour1*/, int32_t /*nColour2*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleColours(int32_t /*nVehicle*/, int32_t *pnColour1, int32_t *pnColour2)
{
    ZeroOutputs(pnColour1, pnColour2);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetVehiclePartStatus(int32_t /*nVehicle*/, int32_t /*nPart*/, int32_t /*nStatus*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehiclePartStatus(int32_t /*nVehicle*/, int32_t /*nPart*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleHighPartStatus(int32_t /*nVehicle*/, int32_t /*nPart*/, int32_t /*nStatus*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleHighPartStatus(int32_t /*nVehicle*/, int32_t /*nPart*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleDamageData(int32_t /*nVehicle*/, uint32_t /*nDamage*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint32_t GetVehicleDamageData(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleRadio(int32_t /*nVehicle*/, int32_t /*nStation*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetVehicleRadio(int32_t /*nVehicle*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetVehicleSyncValues(int32_t /*nVehicle*/, int32_t *pnValueA, int32_t *pnValueB)
{
    ZeroOutputs(pnValueA, pnValueB);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ResetAllHandlingRules()
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsModelHandlingRuleSet(int32_t /*nModel*/, uint32_t /*nRule*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetModelHandlingRule(int32_t /*nModel*/, int32_t /*nRule*/, double /*dValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static double GetModelHandlingRule(int32_t /*nModel*/, uint32_t /*nRule*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0;
}

static int32_t ResetModelHandlingRule(int32_t /*nModel*/, uint32_t /*nRule*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ResetModelHandlingRules(int32_t /*nModel*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsVehicleHandlingRuleSet(int32_t /*nVehicle*/, uint32_t /*nRule*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleHandlingRule(int32_t /*nVehicle*/, int32_t /*nRule*/, double /*dValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static double GetVehicleHandlingRule(int32_t /*nVehicle*/, uint32_t /*nRule*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0;
}

static int32_t ResetVehicleHandlingRule(int32_t /*nVehicle*/, uint32_t /*nRule*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ResetVehicleHandlingRules(int32_t /*nVehicle*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

void FillVehicleFunctions(PluginFunctionTable &table)
{
    table.IsEntityValid = IsEntityValid;
    table.CreateVehicle = CreateVehicle;
    table.DeleteVehicle = DeleteVehicle;
    table.SetVehicleOption = SetVehicleOption;
    table.GetVehicleOption = GetVehicleOption;
    table.GetVehicleSyncSource = GetVehicleSyncSource;
    table.GetVehicleSyncType = GetVehicleSyncType;
    table.IsVehicleStreamedForPlayer = IsVehicleStreamedForPlayer;
    table.SetVehicleWorld = SetVehicleWorld;
    table.GetVehicleWorld = GetVehicleWorld;
    table.GetVehicleModel = GetVehicleModel;
    table.GetVehicleOccupant = GetVehicleOccupant;
    table.RespawnVehicle = RespawnVehicle;
    table.SetVehicleExtraOptionByte = SetVehicleExtraOptionByte;
    table.GetVehicleExtraOptionByte = GetVehicleExtraOptionByte;
    table.ExplodeVehicle = ExplodeVehicle;
    table.IsVehicleWrecked = IsVehicleWrecked;
    table.SetVehiclePosition = SetVehiclePosition;
    table.GetVehiclePosition = GetVehiclePosition;
    table.SetVehicleRotation = SetVehicleRotation;
    table.SetVehicleRotationEuler = SetVehicleRotationEuler;
    table.GetVehicleRotation = GetVehicleRotation;
    table.GetVehicleRotationEuler = GetVehicleRotationEuler;
    table.SetVehicleSpeed = SetVehicleSpeed;
    table.GetVehicleSpeed = GetVehicleSpeed;
    table.SetVehicleTurnSpeed = SetVehicleTurnSpeed;
    table.GetVehicleTurnSpeed = GetVehicleTurnSpeed;
    table.SetVehicleSpawnPosition = SetVehicleSpawnPosition;
    table.GetVehicleSpawnPosition = GetVehicleSpawnPosition;
    table.SetVehicleSpawnRotation = SetVehicleSpawnRotation;
    table.SetVehicleSpawnRotationEuler = SetVehicleSpawnRotationEuler;
    table.GetVehicleSpawnRotation = GetVehicleSpawnRotation;
    table.GetVehicleSpawnRotationEuler = GetVehicleSpawnRotationEuler;
    table.SetVehicleIdleRespawnTime = SetVehicleIdleRespawnTime;
    table.GetVehicleIdleRespawnTime = GetVehicleIdleRespawnTime;
    table.SetVehicleHealth = SetVehicleHealth;
    table.GetVehicleHealth = GetVehicleHealth;
    table.SetVehicleColours = SetVehicleColours;
    table.GetVehicleColours = GetVehicleColours;
    table.SetVehiclePartStatus = SetVehiclePartStatus;
    table.GetVehiclePartStatus = GetVehiclePartStatus;
    table.SetVehicleHighPartStatus = SetVehicleHighPartStatus;
    table.GetVehicleHighPartStatus = GetVehicleHighPartStatus;
    table.SetVehicleDamageData = SetVehicleDamageData;
    table.GetVehicleDamageData = GetVehicleDamageData;
    table.SetVehicleRadio = SetVehicleRadio;
    table.GetVehicleRadio = GetVehicleRadio;
    table.GetVehicleSyncValues = GetVehicleSyncValues;
    table.ResetAllHandlingRules = ResetAllHandlingRules;
    table.IsModelHandlingRuleSet = IsModelHandlingRuleSet;
    table.SetModelHandlingRule = SetModelHandlingRule;
    table.GetModelHandlingRule = GetModelHandlingRule;
    table.ResetModelHandlingRule = ResetModelHandlingRule;
    table.ResetModelHandlingRules = ResetModelHandlingRules;
    table.IsVehicleHandlingRuleSet = IsVehicleHandlingRuleSet;
    table.SetVehicleHandlingRule = SetVehicleHandlingRule;
    table.GetVehicleHandlingRule = GetVehicleHandlingRule;
    table.ResetVehicleHandlingRule = ResetVehicleHandlingRule;
    table.ResetVehicleHandlingRules = ResetVehicleHandlingRules;
}
