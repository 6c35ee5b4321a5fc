/* Records every event it receives, with its arguments, one line each, in
   <name>-events.txt in the working folder (the name from the plugins
   setting, so two copies under different names keep separate files). The
   first line is what the entry point saw. Decisions answer true unless
   <name>-answer.txt holds 0. */
#include <stdarg.h>
#include <string.h>

#include "TestPluginSupport.h"

/* Opened once in KaloPluginInit and kept open from then on. When the open fails it stays NULL, and
   both writing functions return without output, while the handlers still run and still give their
   answers. */
static FILE *g_pFile;
/* Holds 0 or 1. It is set once, in KaloPluginInit, so editing the answer file later changes
   nothing until the entry point runs again. */
static uint8_t g_nAnswer = 1;

/* Writes one line from a printf-style format and adds the newline itself, so formats passed in
   carry none. The arguments are variadic and get no conversion to the type the format expects,
   which is why callers cast each number to int, unsigned or double to match its specifier. */
static void Record(const char *szFormat, ...)
{
    if (g_pFile == NULL)
        return;
    va_list args;
    va_start(args, szFormat);
    vfprintf(g_pFile, szFormat, args);
    va_end(args);
    fputc('\n', g_pFile);
    /* Flushed per line: tests read the file while the server runs. */
    fflush(g_pFile);
}

/* Has its own writer because the number of name and sum pairs is known only at run time, so no
   single format for Record could cover them. With nCount 2, names a and b and sums 5 and 7, the
   line reads: OnServerPerformanceReport 2 "a"=5 "b"=7. */
static void RecordReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    if (g_pFile == NULL)
        return;
    fprintf(g_pFile, "OnServerPerformanceReport %u", (unsigned)nCount);
    /* With nCount 0 neither array is touched and the line ends after the count. The cast to
       unsigned long long matches %llu whatever type uint64_t is on the platform. */
    for (uint32_t n = 0; n < nCount; ++n)
        fprintf(g_pFile, " \"%s\"=%llu", ppNames[n], (unsigned long long)pSums[n]);
    fputc('\n', g_pFile);
    fflush(g_pFile);
}

/* The one source of the return value for every decision event. A 0 in the answer file therefore
   refuses all of them alike, from initialise to chat and pickups; a single kind cannot be refused
   alone. */
static uint8_t Answer(void)
{
    return g_nAnswer;
}

/* Pattern for the decision handlers: record first, then answer, so a refused event still leaves
   its line in the file. */
static uint8_t OnServerInitialise(void)
{
    Record("OnServerInitialise");
    return Answer();
}

/* The file is left open here, so an event that arrives after this one would still be recorded. */
static void OnServerShutdown(void)
{
    Record("OnServerShutdown");
}

static void OnServerFrame(float fElapsedSeconds)
{
    /* Fixed at six decimals, so a frame of half a second is written as 0.500000. */
    Record("OnServerFrame %.6f", (double)fElapsedSeconds);
}

static uint8_t OnPluginCommand(uint32_t nCommandId, const char *szText)
{
    /* Passing NULL to %s is undefined in C, so a null pointer is replaced by the text (null). The
       quotes in the format keep an empty string visible as "". */
    Record("OnPluginCommand %u \"%s\"", (unsigned)nCommandId, szText != NULL ? szText : "(null)");
    return Answer();
}

static uint8_t OnIncomingConnection(char *szName, uint32_t nNameSize, const char *szPassword, const char *szAddress)
{
    /* The name buffer is writable, but it is only read here, so the name goes back as it came. The
       size is that of the buffer as passed in, not the length of the name. */
    Record("OnIncomingConnection \"%s\" %u \"%s\" \"%s\"", szName != NULL ? szName : "(null)", (unsigned)nNameSize,
           szPassword != NULL ? szPassword : "(null)", szAddress != NULL ? szAddress : "(null)");
    return Answer();
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    /* Only the presence of the data and its size are written. The bytes are never read, so they
       need not be text or end in a zero. */
    Record("OnClientScriptData %d %s %u", (int)nPlayer, pData != NULL ? "data" : "(null)", (unsigned)nSize);
}

static void OnPlayerConnect(int32_t nPlayer)
{
    Record("OnPlayerConnect %d", (int)nPlayer);
}

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    Record("OnPlayerDisconnect %d %d", (int)nPlayer, (int)nReason);
}

static uint8_t OnPlayerRequestClass(int32_t nPlayer, int32_t nClassOrDirection)
{
    Record("OnPlayerRequestClass %d %d", (int)nPlayer, (int)nClassOrDirection);
    return Answer();
}

static uint8_t OnPlayerRequestSpawn(int32_t nPlayer)
{
    Record("OnPlayerRequestSpawn %d", (int)nPlayer);
    return Answer();
}

static void OnPlayerSpawn(int32_t nPlayer)
{
    Record("OnPlayerSpawn %d", (int)nPlayer);
}

static void OnPlayerDeath(int32_t nPlayer, int32_t nKiller, int32_t nReason, int32_t nBodyPart)
{
    Record("OnPlayerDeath %d %d %d %d", (int)nPlayer, (int)nKiller, (int)nReason, (int)nBodyPart);
}

static void OnPlayerUpdate(int32_t nPlayer, int32_t nUpdateKind)
{
    Record("OnPlayerUpdate %d %d", (int)nPlayer, (int)nUpdateKind);
}

static uint8_t OnPlayerRequestEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    Record("OnPlayerRequestEnterVehicle %d %d %d", (int)nPlayer, (int)nVehicle, (int)nSeat);
    return Answer();
}

static void OnPlayerEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    Record("OnPlayerEnterVehicle %d %d %d", (int)nPlayer, (int)nVehicle, (int)nSeat);
}

static void OnPlayerExitVehicle(int32_t nPlayer, int32_t nVehicle)
{
    Record("OnPlayerExitVehicle %d %d", (int)nPlayer, (int)nVehicle);
}

static void OnPlayerNameChange(int32_t nPlayer, const char *szOldName, const char *szNewName)
{
    Record("OnPlayerNameChange %d \"%s\" \"%s\"", (int)nPlayer, szOldName != NULL ? szOldName : "(null)",
           szNewName != NULL ? szNewName : "(null)");
}

static void OnPlayerStateChange(int32_t nPlayer, int32_t nOldState, int32_t nNewState)
{
    Record("OnPlayerStateChange %d %d %d", (int)nPlayer, (int)nOldState, (int)nNewState);
}

static void OnPlayerSyncByteChange(int32_t nPlayer, int32_t nOldValue, int32_t nNewValue)
{
    Record("OnPlayerSyncByteChange %d %d %d", (int)nPlayer, (int)nOldValue, (int)nNewValue);
}

static void OnPlayerSyncFlag0Change(int32_t nPlayer, int32_t nNewBit)
{
    Record("OnPlayerSyncFlag0Change %d %d", (int)nPlayer, (int)nNewBit);
}

static void OnPlayerSyncFlag1Change(int32_t nPlayer, int32_t nNewBit)
{
    Record("OnPlayerSyncFlag1Change %d %d", (int)nPlayer, (int)nNewBit);
}

static void OnPlayerKeysChange(int32_t nPlayer, int32_t nOldKeys, int32_t nNewKeys)
{
    Record("OnPlayerKeysChange %d %d %d", (int)nPlayer, (int)nOldKeys, (int)nNewKeys);
}

static void OnPlayerClientFlagSet(int32_t nPlayer)
{
    Record("OnPlayerClientFlagSet %d", (int)nPlayer);
}

static void OnPlayerClientFlagCleared(int32_t nPlayer)
{
    Record("OnPlayerClientFlagCleared %d", (int)nPlayer);
}

static void OnPlayerAwayChange(int32_t nPlayer, int32_t bAway)
{
    Record("OnPlayerAwayChange %d %d", (int)nPlayer, (int)bAway);
}

static uint8_t OnPlayerChat(int32_t nPlayer, const char *szText)
{
    Record("OnPlayerChat %d \"%s\"", (int)nPlayer, szText != NULL ? szText : "(null)");
    return Answer();
}

static uint8_t OnPlayerCommand(int32_t nPlayer, const char *szText)
{
    Record("OnPlayerCommand %d \"%s\"", (int)nPlayer, szText != NULL ? szText : "(null)");
    return Answer();
}

static uint8_t OnPlayerPrivateMessage(int32_t nPlayer, int32_t nRecipient, const char *szText)
{
    Record("OnPlayerPrivateMessage %d %d \"%s\"", (int)nPlayer, (int)nRecipient, szText != NULL ? szText : "(null)");
    return Answer();
}

static void OnKeyBindDown(int32_t nPlayer, int32_t nKeyBind)
{
    Record("OnKeyBindDown %d %d", (int)nPlayer, (int)nKeyBind);
}

static void OnKeyBindUp(int32_t nPlayer, int32_t nKeyBind)
{
    Record("OnKeyBindUp %d %d", (int)nPlayer, (int)nKeyBind);
}

static void OnPlayerSpectate(int32_t nPlayer, int32_t nTarget)
{
    Record("OnPlayerSpectate %d %d", (int)nPlayer, (int)nTarget);
}

static void OnPlayerTextReport(int32_t nPlayer, const char *szText)
{
    Record("OnPlayerTextReport %d \"%s\"", (int)nPlayer, szText != NULL ? szText : "(null)");
}

static void OnVehicleUpdate(int32_t nVehicle, int32_t nUpdateKind)
{
    Record("OnVehicleUpdate %d %d", (int)nVehicle, (int)nUpdateKind);
}

static void OnVehicleExplode(int32_t nVehicle)
{
    Record("OnVehicleExplode %d", (int)nVehicle);
}

static void OnVehicleRespawn(int32_t nVehicle)
{
    Record("OnVehicleRespawn %d", (int)nVehicle);
}

static void OnObjectShot(int32_t nObject, int32_t nPlayer, int32_t nWeapon)
{
    Record("OnObjectShot %d %d %d", (int)nObject, (int)nPlayer, (int)nWeapon);
}

static void OnObjectTouched(int32_t nObject, int32_t nPlayer)
{
    Record("OnObjectTouched %d %d", (int)nObject, (int)nPlayer);
}

static uint8_t OnPickupPickAttempt(int32_t nPickup, int32_t nPlayer)
{
    Record("OnPickupPickAttempt %d %d", (int)nPickup, (int)nPlayer);
    return Answer();
}

static void OnPickupPicked(int32_t nPickup, int32_t nPlayer)
{
    Record("OnPickupPicked %d %d", (int)nPickup, (int)nPlayer);
}

static void OnPickupRespawn(int32_t nPickup)
{
    Record("OnPickupRespawn %d", (int)nPickup);
}

static void OnCheckpointEntered(int32_t nCheckpoint, int32_t nPlayer)
{
    Record("OnCheckpointEntered %d %d", (int)nCheckpoint, (int)nPlayer);
}

static void OnCheckpointExited(int32_t nCheckpoint, int32_t nPlayer)
{
    Record("OnCheckpointExited %d %d", (int)nCheckpoint, (int)nPlayer);
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    /* bDeleted is written as the full number received, not reduced to 0 or 1; pickup_rules masks
       the low byte of the same argument first. */
    Record("OnEntityPoolChange %d %d %d", (int)nKind, (int)nId, (int)bDeleted);
}

static void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    RecordReport(nCount, ppNames, pSums);
}

/* The order matters: the file must be open before the first Record call, and that line must be
   written before DeclareApiVersion changes pInfo. It returns 1 even when the events file could not
   be opened, where leave_calls returns 0. */
int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    /* Shared by both file names in turn. Each suffix is 11 characters, so with the terminator a
       plugin name of up to 52 characters fits whole; snprintf cuts off anything beyond that. */
    char szPath[64];
    snprintf(szPath, sizeof(szPath), "%s-events.txt", pInfo->m_szName);
    /* Mode w empties the file, so each load starts a new recording, unlike the logs of
       leave_calls, pickup_rules and player_rules, which are appended to. */
    g_pFile = fopen(szPath, "w");
    snprintf(szPath, sizeof(szPath), "%s-answer.txt", pInfo->m_szName);
    /* The second argument is the value used when the file is missing, which makes true the
       default. Comparing with 0 before storing matters because the variable is 8 bits wide: 256
       becomes 1 here, but a plain conversion would turn it into 0. */
    g_nAnswer = ReadNumberFile(szPath, 1) != 0;
    /* The version fields are read before this plugin declares its own, so they show what the
       server put there. GetPluginCount and FindPlugin are called from inside the entry point, so
       count and found show how the server lists this plugin while it is still loading. */
    Record("KaloPluginInit size=%u id=%d name=\"%s\" word=%u version=%u.%u callbacks=%u functions=%u count=%d found=%d",
           (unsigned)pInfo->m_nSize, (int)pInfo->m_nPluginId, pInfo->m_szName, (unsigned)pInfo->m_nPluginVersion,
           (unsigned)pInfo->m_nApiMajor, (unsigned)pInfo->m_nApiMinor, (unsigned)pCallbacks->m_nSize,
           (unsigned)pFunctions->m_nSize, (int)pFunctions->GetPluginCount(),
           (int)pFunctions->FindPlugin(pInfo->m_szName));
    /* Each handler must be stored in the field of the same event, because the name in the recorded
       line is a literal in the handler and would otherwise be wrong. A new event needs both a
       handler and an assignment here, or it leaves no line. */
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnPluginCommand = OnPluginCommand;
    pCallbacks->OnIncomingConnection = OnIncomingConnection;
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    pCallbacks->OnPlayerRequestClass = OnPlayerRequestClass;
    pCallbacks->OnPlayerRequestSpawn = OnPlayerRequestSpawn;
    pCallbacks->OnPlayerSpawn = OnPlayerSpawn;
    pCallbacks->OnPlayerDeath = OnPlayerDeath;
    pCallbacks->OnPlayerUpdate = OnPlayerUpdate;
    pCallbacks->OnPlayerRequestEnterVehicle = OnPlayerRequestEnterVehicle;
    pCallbacks->OnPlayerEnterVehicle = OnPlayerEnterVehicle;
    pCallbacks->OnPlayerExitVehicle = OnPlayerExitVehicle;
    pCallbacks->OnPlayerNameChange = OnPlayerNameChange;
    pCallbacks->OnPlayerStateChange = OnPlayerStateChange;
    pCallbacks->OnPlayerSyncByteChange = OnPlayerSyncByteChange;
    pCallbacks->OnPlayerSyncFlag0Change = OnPlayerSyncFlag0Change;
    pCallbacks->OnPlayerSyncFlag1Change = OnPlayerSyncFlag1Change;
    pCallbacks->OnPlayerKeysChange = OnPlayerKeysChange;
    pCallbacks->OnPlayerClientFlagSet = OnPlayerClientFlagSet;
    pCallbacks->OnPlayerClientFlagCleared = OnPlayerClientFlagCleared;
    pCallbacks->OnPlayerAwayChange = OnPlayerAwayChange;
    pCallbacks->OnPlayerChat = OnPlayerChat;
    pCallbacks->OnPlayerCommand = OnPlayerCommand;
    pCallbacks->OnPlayerPrivateMessage = OnPlayerPrivateMessage;
    pCallbacks->OnKeyBindDown = OnKeyBindDown;
    pCallbacks->OnKeyBindUp = OnKeyBindUp;
    pCallbacks->OnPlayerSpectate = OnPlayerSpectate;
    pCallbacks->OnPlayerTextReport = OnPlayerTextReport;
    pCallbacks->OnVehicleUpdate = OnVehicleUpdate;
    pCallbacks->OnVehicleExplode = OnVehicleExplode;
    pCallbacks->OnVehicleRespawn = OnVehicleRespawn;
    pCallbacks->OnObjectShot = OnObjectShot;
    pCallbacks->OnObjectTouched = OnObjectTouched;
    pCallbacks->OnPickupPickAttempt = OnPickupPickAttempt;
    pCallbacks->OnPickupPicked = OnPickupPicked;
    pCallbacks->OnPickupRespawn = OnPickupRespawn;
    pCallbacks->OnCheckpointEntered = OnCheckpointEntered;
    pCallbacks->OnCheckpointExited = OnCheckpointExited;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    pCallbacks->OnServerPerformanceReport = OnServerPerformanceReport;
    /* Overwrites the version fields recorded above, so it has to stay after that Record call. */
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
