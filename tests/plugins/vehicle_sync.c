/*
 * A test plugin for vehicle entry, exit, synchronisation and respawn. Each
 * client script-data message (188) is one command line, run at once; every
 * result and every vehicle or entry event goes to vehicle_sync.log, one line
 * each, flushed. Every command ends with "done <n>", n counting commands
 * from 1, so a test waits for that line instead of for time.
 *
 * Commands (numbers as text, separated by blanks):
 *   create <model> <world> <x> <y> <z> <angle>   -> create <id> <code>
 *   put <player> <vehicle> <seat> <evict> <mode> -> put <code>
 *   remove <player>                             -> remove <code>
 *   where <player>                              -> where <entry state> <seat> <target> <code>
 *   state <player>                              -> state <player state> <code>
 *   source <vehicle>                            -> source <slot> <type> <code>
 *   occupant <vehicle> <seat>                   -> occupant <slot> <code>
 *   explode <vehicle>                           -> explode <code> <wrecked>
 *   respawn <vehicle>                           -> respawn <code>
 *   idle <vehicle> <ms>                         -> idle <code>
 *   lock <vehicle> <on>                         -> lock <code>
 *   damage <vehicle> <word>                     -> damage <code>
 *   pos <vehicle>                               -> pos <x> <y> <z> <health> <damage>
 *   delete <vehicle>                            -> delete <code>
 *   refuse <on>        later entry requests are answered false (or true again)
 *   delete_on_enter <on>  the vehicle is deleted inside the enter event
 *   remove_on_enter <on>  the player is taken out again inside the enter event
 *   hostile <mask>     inside the events of the mask (1 request, 2 enter,
 *                      4 exit, 8 vehicle update, 16 explode, 32 respawn) the
 *                      vehicle is deleted and the player kicked, and the
 *                      plugin keeps calling on both as a plugin may
 * Events:
 *   request <player> <vehicle> <seat code>
 *   enter <player> <vehicle> <seat code>
 *   exit <player> <vehicle>
 *   vupdate <vehicle> <kind>
 *   exploded <vehicle>
 *   respawned <vehicle>
 */
#include "TestPluginSupport.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static int g_nCommands;
static int g_bRefuse;
static int g_bDeleteOnEnter;
static int g_bRemoveOnEnter;
static int g_nHostileMask;

enum
{
    HOSTILE_REQUEST = 1,
    HOSTILE_ENTER = 2,
    HOSTILE_EXIT = 4,
    HOSTILE_UPDATE = 8,
    HOSTILE_EXPLODE = 16,
    HOSTILE_RESPAWN = 32,
};

static void Log(const char *szFormat, ...)
{
    if (g_pLog == NULL)
        return;
    va_list args;
    va_start(args, szFormat);
    vfprintf(g_pLog, szFormat, args);
    va_end(args);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

static int32_t LastError(void)
{
    return g_pFunctions->GetLastErrorCode();
}

/* Deletes the vehicle and kicks the player (-1: none) when the event is in
   the mask, then goes on using both. */
static void BeHostile(int nEvent, int32_t nPlayer, int32_t nVehicle)
{
    if ((g_nHostileMask & nEvent) == 0)
        return;
    g_pFunctions->DeleteVehicle(nVehicle);
    if (nPlayer >= 0)
        g_pFunctions->KickPlayer(nPlayer);
    g_pFunctions->SetVehicleHealth(nVehicle, 1.0f);
    g_pFunctions->RespawnVehicle(nVehicle);
    g_pFunctions->ExplodeVehicle(nVehicle);
    g_pFunctions->SetVehiclePosition(nVehicle, 1.0f, 2.0f, 3.0f, 1);
    if (nPlayer >= 0)
    {
        g_pFunctions->PutPlayerInVehicle(nPlayer, nVehicle, 0, 1, 0);
        g_pFunctions->RemovePlayerFromVehicle(nPlayer);
        g_pFunctions->SetPlayerPosition(nPlayer, 1.0f, 2.0f, 3.0f);
    }
    Log("hostile %d %d %d", nEvent, nPlayer, nVehicle);
}

static void RunVehicleQuery(const char *szVerb, const double *a)
{
    int32_t nId = (int32_t)a[0];
    if (strcmp(szVerb, "source") == 0)
    {
        int32_t nSource = g_pFunctions->GetVehicleSyncSource(nId);
        int32_t nType = g_pFunctions->GetVehicleSyncType(nId);
        Log("source %d %d %d", nSource, nType, LastError());
    }
    else if (strcmp(szVerb, "occupant") == 0)
    {
        int32_t nSlot = g_pFunctions->GetVehicleOccupant(nId, (uint32_t)a[1]);
        Log("occupant %d %d", nSlot, LastError());
    }
    else if (strcmp(szVerb, "pos") == 0)
    {
        float fX = 0, fY = 0, fZ = 0;
        g_pFunctions->GetVehiclePosition(nId, &fX, &fY, &fZ);
        float fHealth = g_pFunctions->GetVehicleHealth(nId);
        uint32_t nDamage = g_pFunctions->GetVehicleDamageData(nId);
        Log("pos %.1f %.1f %.1f %.1f %u", fX, fY, fZ, fHealth, nDamage);
    }
}

static void RunCommand(const char *szVerb, const double *a)
{
    int32_t nId = (int32_t)a[0];
    if (strcmp(szVerb, "create") == 0)
    {
        int32_t nNew =
            g_pFunctions->CreateVehicle(nId, (int32_t)a[1], (float)a[2], (float)a[3], (float)a[4], (float)a[5], 1, 2);
        Log("create %d %d", nNew, LastError());
    }
    else if (strcmp(szVerb, "put") == 0)
    {
        g_pFunctions->PutPlayerInVehicle(nId, (int32_t)a[1], (uint32_t)a[2], (int32_t)a[3], (int32_t)a[4]);
        Log("put %d", LastError());
    }
    else if (strcmp(szVerb, "remove") == 0)
        Log("remove %d", g_pFunctions->RemovePlayerFromVehicle(nId));
    else if (strcmp(szVerb, "where") == 0)
    {
        int32_t nState = g_pFunctions->GetPlayerVehicleEntryState(nId);
        int32_t nSeat = g_pFunctions->GetPlayerSeat(nId);
        int32_t nTarget = g_pFunctions->GetPlayerTargetVehicle(nId);
        Log("where %d %d %d %d", nState, nSeat, nTarget, LastError());
    }
    else if (strcmp(szVerb, "state") == 0)
    {
        int32_t nState = g_pFunctions->GetPlayerState(nId);
        Log("state %d %d", nState, LastError());
    }
    else if (strcmp(szVerb, "explode") == 0)
    {
        int32_t nCode = g_pFunctions->ExplodeVehicle(nId);
        Log("explode %d %d", nCode, g_pFunctions->IsVehicleWrecked(nId));
    }
    else if (strcmp(szVerb, "respawn") == 0)
        Log("respawn %d", g_pFunctions->RespawnVehicle(nId));
    else if (strcmp(szVerb, "idle") == 0)
        Log("idle %d", g_pFunctions->SetVehicleIdleRespawnTime(nId, (uint32_t)a[1]));
    else if (strcmp(szVerb, "lock") == 0)
        Log("lock %d", g_pFunctions->SetVehicleOption(nId, 0, (int32_t)a[1]));
    else if (strcmp(szVerb, "damage") == 0)
        Log("damage %d", g_pFunctions->SetVehicleDamageData(nId, (uint32_t)a[1]));
    else if (strcmp(szVerb, "delete") == 0)
        Log("delete %d", g_pFunctions->DeleteVehicle(nId));
    else if (strcmp(szVerb, "refuse") == 0)
        g_bRefuse = nId != 0;
    else if (strcmp(szVerb, "delete_on_enter") == 0)
        g_bDeleteOnEnter = nId != 0;
    else if (strcmp(szVerb, "remove_on_enter") == 0)
        g_bRemoveOnEnter = nId != 0;
    else if (strcmp(szVerb, "hostile") == 0)
        g_nHostileMask = nId;
    else
        RunVehicleQuery(szVerb, a);
}

static void RunScriptCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nPlayer;
    char szVerb[32] = "";
    double a[8] = {0};
    sscanf(szCommand, "%31s %lf %lf %lf %lf %lf %lf %lf %lf", szVerb, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6],
           &a[7]);
    RunCommand(szVerb, a);
    Log("done %ld", nSequence);
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    RunScriptDataCommand(++g_nCommands, nPlayer, pData, nSize, RunScriptCommand);
}

static uint8_t OnPlayerRequestEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    Log("request %d %d %d", nPlayer, nVehicle, nSeat);
    BeHostile(HOSTILE_REQUEST, nPlayer, nVehicle);
    return g_bRefuse ? 0 : 1;
}

static void OnPlayerEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    Log("enter %d %d %d", nPlayer, nVehicle, nSeat);
    if (g_bDeleteOnEnter)
        Log("deleted_in_enter %d", g_pFunctions->DeleteVehicle(nVehicle));
    if (g_bRemoveOnEnter)
        Log("removed_in_enter %d", g_pFunctions->RemovePlayerFromVehicle(nPlayer));
    BeHostile(HOSTILE_ENTER, nPlayer, nVehicle);
}

static void OnPlayerExitVehicle(int32_t nPlayer, int32_t nVehicle)
{
    Log("exit %d %d", nPlayer, nVehicle);
    BeHostile(HOSTILE_EXIT, nPlayer, nVehicle);
}

static void OnVehicleUpdate(int32_t nVehicle, int32_t nKind)
{
    Log("vupdate %d %d", nVehicle, nKind);
    BeHostile(HOSTILE_UPDATE, -1, nVehicle);
}

static void OnVehicleExplode(int32_t nVehicle)
{
    Log("exploded %d", nVehicle);
    BeHostile(HOSTILE_EXPLODE, -1, nVehicle);
}

static void OnVehicleRespawn(int32_t nVehicle)
{
    Log("respawned %d", nVehicle);
    BeHostile(HOSTILE_RESPAWN, -1, nVehicle);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("vehicle_sync.log", "a");
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pCallbacks->OnPlayerRequestEnterVehicle = OnPlayerRequestEnterVehicle;
    pCallbacks->OnPlayerEnterVehicle = OnPlayerEnterVehicle;
    pCallbacks->OnPlayerExitVehicle = OnPlayerExitVehicle;
    pCallbacks->OnVehicleUpdate = OnVehicleUpdate;
    pCallbacks->OnVehicleExplode = OnVehicleExplode;
    pCallbacks->OnVehicleRespawn = OnVehicleRespawn;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
