/*
 * A test plugin that drives the vehicle functions from a client: each
 * client script-data message (188) is one command line, run at once, and
 * every result and vehicle event goes to vehicle_script.log, one line each,
 * flushed. Every command ends with the line "done <n>", n counting the
 * commands from 1, so a test waits for that line instead of for time.
 *
 * Commands (numbers as text, separated by blanks):
 *   create <model> <world> <x> <y> <z> <angle> <c1> <c2>  -> create <id> <code>
 *   fill <count> <model> <x>        creates count vehicles -> fill <made> <last id> <code>
 *   delete <id>                                  -> delete <code>
 *   valid <kind> <id>                            -> valid <result> <code>
 *   pos <id> <x> <y> <z> <eject>                 -> pos <code>
 *   rot <id> <x> <y> <z> <w>                     -> rot <code>
 *   health <id> <h>                              -> health <code>
 *   colours <id> <c1> <c2>                       -> colours <code>
 *   option <id> <option> <on>                    -> option <code>
 *   extra <id> <value>                           -> extra <code>
 *   damage <id> <word>                           -> damage <code>
 *   part <id> <part> <status>                    -> part <code>
 *   world <id> <world>                           -> world <code>
 *   radio <id> <station>                         -> radio <code> <station now>
 *   speed <id> <x> <y> <z> <add> <relative>      -> speed <code>
 *   delete_in_update <id> <how>   SetVehicleHealth (how 0) or
 *                           SetVehiclePosition with eject (how 1), deleting
 *                           the vehicle inside its update event ->
 *                           inside <code> <valid>, then after <valid>
 *   recreate                from now on every vehicle deletion event creates
 *                           a vehicle -> recreated <id> in each
 *   put <player> <id> <seat>                     -> put <code>
 *   sync <id>                                    -> sync <source> <type>
 *   explode <id>                                 -> explode <code> <wrecked>
 *   occupant <id> <seat>                         -> occupant <slot> <code>
 *   get <id>                -> get <radio> <option 3> <option 5> <health> <damage> <world>
 * Events: pool <kind> <id> <deleted> <streamed for player 0>, and
 * update <id> <kind>.
 */
#include "TestPluginSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static int g_nCommands;
static int32_t g_nDeleteInUpdate = -1;
static int g_bRecreate;

static void Log(const char *szFormat, double a, double b, double c, double d)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, szFormat, a, b, c, d);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

static int32_t LastError(void)
{
    return g_pFunctions->GetLastErrorCode();
}

static void RunCommand(const char *szVerb, const double *a)
{
    int32_t nId = (int32_t)a[0];
    if (strcmp(szVerb, "create") == 0)
    {
        int32_t nNew = g_pFunctions->CreateVehicle((int32_t)a[0], (int32_t)a[1], (float)a[2], (float)a[3], (float)a[4],
                                                   (float)a[5], (int32_t)a[6], (int32_t)a[7]);
        Log("create %.0f %.0f", nNew, LastError(), 0, 0);
    }
    else if (strcmp(szVerb, "fill") == 0)
    {
        int nMade = 0;
        int32_t nLast = -1;
        for (int i = 0; i < (int)a[0]; ++i)
        {
            nLast = g_pFunctions->CreateVehicle((int32_t)a[1], 1, (float)a[2], 0.0f, 10.0f, 0.0f, 0, 0);
            if (nLast > 0)
                ++nMade;
        }
        Log("fill %.0f %.0f %.0f", nMade, nLast, LastError(), 0);
    }
    else if (strcmp(szVerb, "delete") == 0)
        Log("delete %.0f", g_pFunctions->DeleteVehicle(nId), 0, 0, 0);
    else if (strcmp(szVerb, "valid") == 0)
    {
        uint8_t bValid = g_pFunctions->IsEntityValid((uint32_t)a[0], (int32_t)a[1]);
        Log("valid %.0f %.0f", bValid, LastError(), 0, 0);
    }
    else if (strcmp(szVerb, "pos") == 0)
        Log("pos %.0f", g_pFunctions->SetVehiclePosition(nId, (float)a[1], (float)a[2], (float)a[3], (int32_t)a[4]), 0,
            0, 0);
    else if (strcmp(szVerb, "rot") == 0)
        Log("rot %.0f", g_pFunctions->SetVehicleRotation(nId, (float)a[1], (float)a[2], (float)a[3], (float)a[4]), 0, 0,
            0);
    else if (strcmp(szVerb, "health") == 0)
        Log("health %.0f", g_pFunctions->SetVehicleHealth(nId, (float)a[1]), 0, 0, 0);
    else if (strcmp(szVerb, "colours") == 0)
        Log("colours %.0f", g_pFunctions->SetVehicleColours(nId, (int32_t)a[1], (int32_t)a[2]), 0, 0, 0);
    else if (strcmp(szVerb, "option") == 0)
        Log("option %.0f", g_pFunctions->SetVehicleOption(nId, (uint32_t)a[1], (int32_t)a[2]), 0, 0, 0);
    else if (strcmp(szVerb, "extra") == 0)
        Log("extra %.0f", g_pFunctions->SetVehicleExtraOptionByte(nId, (int32_t)a[1]), 0, 0, 0);
    else if (strcmp(szVerb, "damage") == 0)
        Log("damage %.0f", g_pFunctions->SetVehicleDamageData(nId, (uint32_t)a[1]), 0, 0, 0);
    else if (strcmp(szVerb, "part") == 0)
        Log("part %.0f", g_pFunctions->SetVehiclePartStatus(nId, (int32_t)a[1], (int32_t)a[2]), 0, 0, 0);
    else if (strcmp(szVerb, "world") == 0)
        Log("world %.0f", g_pFunctions->SetVehicleWorld(nId, (int32_t)a[1]), 0, 0, 0);
    else if (strcmp(szVerb, "radio") == 0)
    {
        int32_t nCode = g_pFunctions->SetVehicleRadio(nId, (int32_t)a[1]);
        Log("radio %.0f %.0f", nCode, g_pFunctions->GetVehicleRadio(nId), 0, 0);
    }
    else if (strcmp(szVerb, "speed") == 0)
        Log("speed %.0f",
            g_pFunctions->SetVehicleSpeed(nId, (float)a[1], (float)a[2], (float)a[3], (int32_t)a[4], (int32_t)a[5]), 0,
            0, 0);
    else if (strcmp(szVerb, "put") == 0)
        Log("put %.0f", g_pFunctions->PutPlayerInVehicle(nId, (int32_t)a[1], (uint32_t)a[2], 0, 0), 0, 0, 0);
    else if (strcmp(szVerb, "explode") == 0)
    {
        int32_t nCode = g_pFunctions->ExplodeVehicle(nId);
        Log("explode %.0f %.0f", nCode, g_pFunctions->IsVehicleWrecked(nId), 0, 0);
    }
    else if (strcmp(szVerb, "sync") == 0)
        Log("sync %.0f %.0f", g_pFunctions->GetVehicleSyncSource(nId), g_pFunctions->GetVehicleSyncType(nId), 0, 0);
    else if (strcmp(szVerb, "occupant") == 0)
    {
        int32_t nSlot = g_pFunctions->GetVehicleOccupant(nId, (uint32_t)a[1]);
        Log("occupant %.0f %.0f", nSlot, LastError(), 0, 0);
    }
    else if (strcmp(szVerb, "recreate") == 0)
        g_bRecreate = 1;
    else if (strcmp(szVerb, "get") == 0)
    {
        if (g_pLog != NULL)
            fprintf(g_pLog, "get %d %d %d %.1f %u %d\n", g_pFunctions->GetVehicleRadio(nId),
                    g_pFunctions->GetVehicleOption(nId, 3), g_pFunctions->GetVehicleOption(nId, 5),
                    g_pFunctions->GetVehicleHealth(nId), g_pFunctions->GetVehicleDamageData(nId),
                    g_pFunctions->GetVehicleWorld(nId));
    }
    else if (strcmp(szVerb, "delete_in_update") == 0)
    {
        g_nDeleteInUpdate = nId;
        if (a[1] != 0)
            g_pFunctions->SetVehiclePosition(nId, 15.0f, 0.0f, 10.0f, 1);
        else
            g_pFunctions->SetVehicleHealth(nId, 500.0f);
        g_nDeleteInUpdate = -1;
        Log("after %.0f", g_pFunctions->IsEntityValid(ENTITY_POOL_VEHICLE, nId), 0, 0, 0);
    }
}

static void RunScriptCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nPlayer;
    char szVerb[32] = "";
    double a[9] = {0};
    sscanf(szCommand, "%31s %lf %lf %lf %lf %lf %lf %lf %lf %lf", szVerb, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
           &a[6], &a[7], &a[8]);
    RunCommand(szVerb, a);
    Log("done %.0f", (double)nSequence, 0, 0, 0);
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    RunScriptDataCommand(++g_nCommands, nPlayer, pData, nSize, RunScriptCommand);
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t nDeleted)
{
    uint8_t bStreamed = g_pFunctions->IsVehicleStreamedForPlayer(nId, 0);
    Log("pool %.0f %.0f %.0f %.0f", nKind, nId, nDeleted, bStreamed);
    if (g_bRecreate && nKind == ENTITY_POOL_VEHICLE && nDeleted)
        Log("recreated %.0f", g_pFunctions->CreateVehicle(130, 1, 0.0f, 0.0f, 10.0f, 0.0f, 0, 0), 0, 0, 0);
}

static void OnVehicleUpdate(int32_t nVehicle, int32_t nKind)
{
    Log("update %.0f %.0f", nVehicle, nKind, 0, 0);
    if (nVehicle != g_nDeleteInUpdate)
        return;
    int32_t nCode = g_pFunctions->DeleteVehicle(nVehicle);
    Log("inside %.0f %.0f", nCode, g_pFunctions->IsEntityValid(ENTITY_POOL_VEHICLE, nVehicle), 0, 0);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("vehicle_script.log", "a");
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    pCallbacks->OnVehicleUpdate = OnVehicleUpdate;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
