// Plugin functions 15 to 49: server and world settings.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
#include "server/core/Globals.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static int32_t SetServerName(const char * /*szName*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetServerName(char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetMaxPlayers(uint32_t /*nLimit*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetMaxPlayers()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetServerPassword(const char * /*szPassword*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetServerPassword(char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetGameModeText(const char * /*szText*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetGameModeText(char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

// Only raises the quit flag, so it is safe at any time, also from an entry
// point: the main loop ends after the current tick.
static int32_t ShutdownServer()
{
    g_bQuit.store(true);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetServerOption(uint32_t /*nOption*/, int32_t /*bOn*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t GetServerOption(uint32_t /*nOption*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetWorldBounds(float /*fBound1*/, float /*fBound2*/, float /*fBound3*/, float /*fBound4*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetWorldBounds(float *pfBound1, float *pfBound2, float *pfBound3, float *pfBound4)
{
    ZeroOutputs(pfBound1, pfBound2, pfBound3, pfBound4);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetSevenWordBlock(int32_t /*nWord1*/, int32_t /*nWord2*/, float /*fWord3*/, float /*fWord4*/, int32_t /*nWord5*/, int32_t /*nWord6*/, int32_t /*nWord7*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetSevenWordBlock(int32_t *pnWord1, int32_t *pnWord2, float *pfWord3, float *pfWord4, int32_t *pnWord5, int32_t *pnWord6, int32_t *pnWord7)
{
    ZeroOutputs(pnWord1, pnWord2, pfWord3, pfWord4, pnWord5, pnWord6, pnWord7);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetTimeRate(int32_t /*nMsPerMinute*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetTimeRate()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetGameHour(int32_t /*nHour*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetGameHour()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetGameMinute(int32_t /*nMinute*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetGameMinute()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetTimeSettingsByte(int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetTimeSettingsByte()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetSettingsFloat1(float /*fValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetSettingsFloat1()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t SetSettingsFloat2(float /*fValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetSettingsFloat2()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t SetSettingsFloat3(float /*fValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetSettingsFloat3()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t SetSettingsFloat4(float /*fValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetSettingsFloat4()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t SetSettingsByte(int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetSettingsByte()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetVehicleRespawnHeight(float /*fHeight*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetVehicleRespawnHeight()
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

void FillSettingsFunctions(PluginFunctionTable &table)
{
    table.SetServerName = SetServerName;
    table.GetServerName = GetServerName;
    table.SetMaxPlayers = SetMaxPlayers;
    table.GetMaxPlayers = GetMaxPlayers;
    table.SetServerPassword = SetServerPassword;
    table.GetServerPassword = GetServerPassword;
    table.SetGameModeText = SetGameModeText;
    table.GetGameModeText = GetGameModeText;
    table.ShutdownServer = ShutdownServer;
    table.SetServerOption = SetServerOption;
    table.GetServerOption = GetServerOption;
    table.SetWorldBounds = SetWorldBounds;
    table.GetWorldBounds = GetWorldBounds;
    table.SetSevenWordBlock = SetSevenWordBlock;
    table.GetSevenWordBlock = GetSevenWordBlock;
    table.SetTimeRate = SetTimeRate;
    table.GetTimeRate = GetTimeRate;
    table.SetGameHour = SetGameHour;
    table.GetGameHour = GetGameHour;
    table.SetGameMinute = SetGameMinute;
    table.GetGameMinute = GetGameMinute;
    table.SetTimeSettingsByte = SetTimeSettingsByte;
    table.GetTimeSettingsByte = GetTimeSettingsByte;
    table.SetSettingsFloat1 = SetSettingsFloat1;
    table.GetSettingsFloat1 = GetSettingsFloat1;
    table.SetSettingsFloat2 = SetSettingsFloat2;
    table.GetSettingsFloat2 = GetSettingsFloat2;
    table.SetSettingsFloat3 = SetSettingsFloat3;
    table.GetSettingsFloat3 = GetSettingsFloat3;
    table.SetSettingsFloat4 = SetSettingsFloat4;
    table.GetSettingsFloat4 = GetSettingsFloat4;
    table.SetSettingsByte = SetSettingsByte;
    table.GetSettingsByte = GetSettingsByte;
    table.SetVehicleRespawnHeight = SetVehicleRespawnHeight;
    table.GetVehicleRespawnHeight = GetVehicleRespawnHeight;
}
