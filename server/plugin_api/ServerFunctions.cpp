// Plugin functions 1 to 14: the server version and settings, the plugins
// themselves, the clock, the log, the last error and the text and data
// messages to clients. The server's own log lines and chat lines to all
// players go through slots 10 and 13 as well.
#include <cstring>
#include <strings.h>

#include "GetTime.h"
#include "common/Utils.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static int32_t GetServerVersion()
{
    SetPluginError(PLUGIN_ERROR_NONE);
    return KALO_SERVER_VERSION;
}

static int32_t GetServerSettings(ServerSettingsRecord *pSettings)
{
    if (pSettings == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    // The settings live in the server object, which is not published
    // during entry points.
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The size field is the caller's; everything after it is written.
    g_pServer->CopyServerName(pSettings->m_szServerName, sizeof(pSettings->m_szServerName));
    pSettings->m_nMaxPlayers = static_cast<uint32_t>(g_pServer->GetMaxPlayers());
    pSettings->m_nPort = static_cast<uint32_t>(g_pServer->GetPort());
    pSettings->m_nFlags = 0;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetPluginExports(int32_t nPluginId, void *pExports, uint32_t nSize)
{
    if (g_pPluginHost == nullptr || !g_pPluginHost->SetExports(nPluginId, pExports, nSize))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetPluginCount()
{
    SetPluginError(PLUGIN_ERROR_NONE);
    return g_pPluginHost != nullptr ? g_pPluginHost->GetCount() : 0;
}

static int32_t GetPluginInfo(int32_t nPluginId, PluginInfoRecord *pInfo)
{
    if (pInfo == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    const PluginInfoRecord *pRecord = g_pPluginHost != nullptr ? g_pPluginHost->GetInfo(nPluginId) : nullptr;
    if (pRecord == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The caller's size field says how much of the record it has room for;
    // copying the raw bytes also overwrites that field with ours.
    size_t nCopy = pInfo->m_nSize < sizeof(PluginInfoRecord) ? pInfo->m_nSize : sizeof(PluginInfoRecord);
    memcpy(pInfo, pRecord, nCopy);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t FindPlugin(const char *szName)
{
    // A null name would crash the comparison; it gets the table's code for
    // a missing pointer instead.
    if (szName == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
        return -1;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    int32_t nCount = g_pPluginHost != nullptr ? g_pPluginHost->GetCount() : 0;
    for (int32_t nId = 0; nId < nCount; ++nId)
    {
        if (strncasecmp(szName, g_pPluginHost->GetInfo(nId)->m_szName, sizeof(PluginInfoRecord::m_szName)) == 0)
            return nId;
    }
    return -1;
}

static void *GetPluginExports(int32_t nPluginId, uint32_t *pnSize)
{
    // The size output is required; a null one is refused like any missing
    // pointer instead of being written through.
    if (pnSize == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
        return nullptr;
    }
    *pnSize = 0;
    if (g_pPluginHost == nullptr || !g_pPluginHost->IsValidId(nPluginId))
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return nullptr;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return g_pPluginHost->GetExports(nPluginId, pnSize);
}

static int32_t SendPluginCommand(uint32_t nCommandId, const char *szFormat, ...)
{
    if (szFormat == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    va_list args;
    va_start(args, szFormat);
    int32_t nCode = FormatPluginText(szFormat, args);
    va_end(args);
    // The shared buffer is rewritten by every line the server logs, also
    // from inside a callback (a kick logs its leave): every plugin gets the
    // command as it was sent.
    char szCommand[PLUGIN_TEXT_BUFFER_SIZE];
    CopyBounded(szCommand, GetPluginText(), sizeof(szCommand));
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPluginCommand(nCommandId, szCommand);
    return SetPluginError(nCode);
}

static uint64_t GetClockTime()
{
    SetPluginError(PLUGIN_ERROR_NONE);
    return RakNet::GetTimeUS() / 1000;
}

static int32_t LogMessage(const char *szFormat, ...)
{
    if (szFormat == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    va_list args;
    va_start(args, szFormat);
    int32_t nCode = FormatPluginText(szFormat, args);
    va_end(args);
    LogPrintf("%s", GetPluginText());
    return SetPluginError(nCode);
}

static int32_t GetLastErrorCode()
{
    return GetPluginError();
}

// Slots 12 to 14 name one player or -1 for every player; a missing player
// is found before anything is formatted or sent.
static bool FindMessageTarget(int32_t nPlayer, CPlayer *&pTarget)
{
    pTarget = nullptr;
    if (g_pServer == nullptr)
        return false;
    if (nPlayer == -1)
        return true;
    pTarget = World::FindPlayer(nPlayer);
    return pTarget != nullptr;
}

static int32_t SendScriptData(int32_t nPlayer, const void *pData, uint32_t nSize)
{
    if (pData == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    CPlayer *pTarget;
    if (!FindMessageTarget(nPlayer, pTarget))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    g_pServer->SendScriptData(pTarget, pData, nSize);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SendClientMessage(int32_t nPlayer, uint32_t nColour, const char *szFormat, ...)
{
    if (szFormat == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    CPlayer *pTarget;
    if (!FindMessageTarget(nPlayer, pTarget))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    va_list args;
    va_start(args, szFormat);
    int32_t nCode = FormatPluginText(szFormat, args);
    va_end(args);
    g_pServer->SendClientMessage(pTarget, nColour, GetPluginText());
    return SetPluginError(nCode);
}

static int32_t SendGameMessage(int32_t nPlayer, int32_t nType, const char *szFormat, ...)
{
    if (szFormat == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    CPlayer *pTarget;
    if (!FindMessageTarget(nPlayer, pTarget))
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    va_list args;
    va_start(args, szFormat);
    int32_t nCode = FormatPluginText(szFormat, args);
    va_end(args);
    g_pServer->SendGameMessage(pTarget, static_cast<uint32_t>(nType), GetPluginText());
    return SetPluginError(nCode);
}

void FillServerFunctions(PluginFunctionTable &table)
{
    table.GetServerVersion = GetServerVersion;
    table.GetServerSettings = GetServerSettings;
    table.SetPluginExports = SetPluginExports;
    table.GetPluginCount = GetPluginCount;
    table.GetPluginInfo = GetPluginInfo;
    table.FindPlugin = FindPlugin;
    table.GetPluginExports = GetPluginExports;
    table.SendPluginCommand = SendPluginCommand;
    table.GetClockTime = GetClockTime;
    table.LogMessage = LogMessage;
    table.GetLastErrorCode = GetLastErrorCode;
    table.SendScriptData = SendScriptData;
    table.SendClientMessage = SendClientMessage;
    table.SendGameMessage = SendGameMessage;
}
