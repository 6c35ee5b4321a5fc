/*
 * A test plugin for pickups and the settings functions, loaded next to
 * spawn_rules (which gives the players their classes). The test drives it
 * through the test command file; every frame the plugin runs the commands
 * whose sequence number it has not run yet. It writes to pickup_rules.log,
 * one line each, flushed at once:
 *   done <seq> <what the command answers>
 *   attempt <pickup> <player>          OnPickupPickAttempt
 *   picked <pickup> <player>           OnPickupPicked
 *   pool <kind> <id> <deleted>         OnEntityPoolChange
 * Commands ("<verb> <args>"); "e" below is the last-error code:
 *   create <model> <world> <qty> <x> <y> <z> <alpha> <auto>  -> slot e
 *   delete|renew <p>                                         -> result e
 *   alpha|respawn|world|auto <p> <value>                     -> result e
 *   pos <p> <x> <y> <z>                                      -> result e
 *   get <p>  -> model qty world alpha auto respawn x y z e (e of each read)
 *   streamed <p> <player>                                    -> result e
 *   fill <model>     CreatePickup until it fails             -> count result e
 *   veto <0|1>       the answer of later attempts is !veto   -> 0
 *   in_attempt <none|delete|kick>  what the attempt event does to its
 *                    pickup or player                         -> 0
 *   place <player> <x> <y> <z>   SetPlayerPosition          -> result e
 *   health|armour <player> <value>                            -> result e
 *   seti|setu <name> <int>, setf <name> <float>               -> result e
 *   geti <name>, getf <name>                                  -> value e
 *   sets <name> <text>, setlong <name> <length> (that many 'n')
 *                                                             -> result e
 *   gets <name> <size>   -> [text] e (the text in brackets)
 *   option <n> <on>, getoption <n>                            -> result e
 *   shutdown         ShutdownServer                           -> result e
 *   bounds <a> <b> <c> <d>, getbounds -> a b c d e
 *   words <w1> <w2> <f3> <f4> <w5> <w6> <w7>, getwords -> w1 ... w7 e
 */
#include "TestPluginSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static long g_nLastSequence;
static int g_bVeto;
static char g_szInAttempt[16] = "none";

static void LogLine(const char *szLine)
{
    if (g_pLog == NULL)
        return;
    fputs(szLine, g_pLog);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

static void Done(long nSequence, const char *szAnswer)
{
    char szLine[512];
    snprintf(szLine, sizeof(szLine), "done %ld %s", nSequence, szAnswer);
    LogLine(szLine);
}

static int LastError(void)
{
    return g_pFunctions->GetLastErrorCode();
}

/* The result and then the last error: the call is made before this runs, as
   an argument, so the error read here is the call's own. */
static void Answer(char *szAnswer, size_t nSize, int nResult)
{
    snprintf(szAnswer, nSize, "%d %d", nResult, LastError());
}

typedef void (*PFN_Any)(void);

typedef struct
{
    const char *szName;
    PFN_Any pfn;
} SNamed;

/* The settings slots by name and form. */
static PFN_Any FindNamed(const SNamed *pTable, const char *szName)
{
    for (; pTable->szName != NULL; ++pTable)
    {
        if (strcmp(pTable->szName, szName) == 0)
            return pTable->pfn;
    }
    return NULL;
}

static void Settings(long nSequence, const char *szVerb, const char *szName, const char *szArg, char *szAnswer,
                     size_t nSize)
{
    PluginFunctionTable *f = g_pFunctions;
    const SNamed aIntSetters[] = {
        {"SetTimeRate", (PFN_Any)f->SetTimeRate},         {"SetGameHour", (PFN_Any)f->SetGameHour},
        {"SetGameMinute", (PFN_Any)f->SetGameMinute},     {"SetTimeSettingsByte", (PFN_Any)f->SetTimeSettingsByte},
        {"SetSettingsByte", (PFN_Any)f->SetSettingsByte}, {NULL, NULL}};
    const SNamed aIntGetters[] = {{"GetMaxPlayers", (PFN_Any)f->GetMaxPlayers},
                                  {"GetTimeRate", (PFN_Any)f->GetTimeRate},
                                  {"GetGameHour", (PFN_Any)f->GetGameHour},
                                  {"GetGameMinute", (PFN_Any)f->GetGameMinute},
                                  {"GetTimeSettingsByte", (PFN_Any)f->GetTimeSettingsByte},
                                  {"GetSettingsByte", (PFN_Any)f->GetSettingsByte},
                                  {NULL, NULL}};
    const SNamed aFloatSetters[] = {{"SetSettingsFloat1", (PFN_Any)f->SetSettingsFloat1},
                                    {"SetSettingsFloat2", (PFN_Any)f->SetSettingsFloat2},
                                    {"SetSettingsFloat3", (PFN_Any)f->SetSettingsFloat3},
                                    {"SetSettingsFloat4", (PFN_Any)f->SetSettingsFloat4},
                                    {"SetVehicleRespawnHeight", (PFN_Any)f->SetVehicleRespawnHeight},
                                    {NULL, NULL}};
    const SNamed aFloatGetters[] = {{"GetSettingsFloat1", (PFN_Any)f->GetSettingsFloat1},
                                    {"GetSettingsFloat2", (PFN_Any)f->GetSettingsFloat2},
                                    {"GetSettingsFloat3", (PFN_Any)f->GetSettingsFloat3},
                                    {"GetSettingsFloat4", (PFN_Any)f->GetSettingsFloat4},
                                    {"GetVehicleRespawnHeight", (PFN_Any)f->GetVehicleRespawnHeight},
                                    {NULL, NULL}};
    const SNamed aTextSetters[] = {{"SetServerName", (PFN_Any)f->SetServerName},
                                   {"SetServerPassword", (PFN_Any)f->SetServerPassword},
                                   {"SetGameModeText", (PFN_Any)f->SetGameModeText},
                                   {NULL, NULL}};
    const SNamed aTextGetters[] = {{"GetServerName", (PFN_Any)f->GetServerName},
                                   {"GetServerPassword", (PFN_Any)f->GetServerPassword},
                                   {"GetGameModeText", (PFN_Any)f->GetGameModeText},
                                   {NULL, NULL}};
    PFN_Any pfn = NULL;
    if (strcmp(szVerb, "seti") == 0 && (pfn = FindNamed(aIntSetters, szName)) != NULL)
        Answer(szAnswer, nSize, ((PFN_SetTimeRate)pfn)(atoi(szArg)));
    else if (strcmp(szVerb, "setu") == 0 && strcmp(szName, "SetMaxPlayers") == 0)
        Answer(szAnswer, nSize, f->SetMaxPlayers((uint32_t)strtoll(szArg, NULL, 10)));
    else if (strcmp(szVerb, "geti") == 0 && (pfn = FindNamed(aIntGetters, szName)) != NULL)
        Answer(szAnswer, nSize, ((PFN_GetTimeRate)pfn)());
    else if (strcmp(szVerb, "setf") == 0 && (pfn = FindNamed(aFloatSetters, szName)) != NULL)
        Answer(szAnswer, nSize, ((PFN_SetSettingsFloat1)pfn)((float)atof(szArg)));
    else if (strcmp(szVerb, "getf") == 0 && (pfn = FindNamed(aFloatGetters, szName)) != NULL)
    {
        float fValue = ((PFN_GetSettingsFloat1)pfn)();
        snprintf(szAnswer, nSize, "%g %d", (double)fValue, LastError());
    }
    else if (strcmp(szVerb, "sets") == 0 && (pfn = FindNamed(aTextSetters, szName)) != NULL)
        Answer(szAnswer, nSize, ((PFN_SetServerName)pfn)(szArg));
    else if (strcmp(szVerb, "setlong") == 0 && (pfn = FindNamed(aTextSetters, szName)) != NULL)
    {
        char szText[300];
        int nLength = atoi(szArg);
        if (nLength < 0 || nLength >= (int)sizeof(szText))
            nLength = 0;
        memset(szText, 'n', (size_t)nLength);
        szText[nLength] = '\0';
        Answer(szAnswer, nSize, ((PFN_SetServerName)pfn)(szText));
    }
    else if (strcmp(szVerb, "gets") == 0 && (pfn = FindNamed(aTextGetters, szName)) != NULL)
    {
        char szText[300];
        memset(szText, '#', sizeof(szText));
        uint32_t nBuffer = (uint32_t)atoi(szArg);
        if (nBuffer > sizeof(szText) - 1)
            nBuffer = sizeof(szText) - 1;
        szText[nBuffer] = '\0';
        int nResult = ((PFN_GetServerName)pfn)(szText, nBuffer);
        snprintf(szAnswer, nSize, "[%s] %d %d", nBuffer == 0 ? "" : szText, nResult, LastError());
    }
    else
        snprintf(szAnswer, nSize, "unknown");
    (void)nSequence;
}

static void PickupGet(int nPickup, char *szAnswer, size_t nSize)
{
    PluginFunctionTable *f = g_pFunctions;
    float fX = -1.0f, fY = -1.0f, fZ = -1.0f;
    int nModel = f->GetPickupModel(nPickup);
    int nErrors = LastError();
    int nQuantity = f->GetPickupQuantity(nPickup);
    nErrors += LastError();
    int nWorld = f->GetPickupWorld(nPickup);
    nErrors += LastError();
    int nAlpha = f->GetPickupAlpha(nPickup);
    nErrors += LastError();
    int nAutomatic = f->IsPickupAutomatic(nPickup);
    nErrors += LastError();
    unsigned nRespawn = f->GetPickupRespawnTime(nPickup);
    nErrors += LastError();
    int nPosition = f->GetPickupPosition(nPickup, &fX, &fY, &fZ);
    nErrors += LastError();
    snprintf(szAnswer, nSize, "%d %d %d %d %d %u %g %g %g %d %d", nModel, nQuantity, nWorld, nAlpha, nAutomatic,
             nRespawn, (double)fX, (double)fY, (double)fZ, nPosition, nErrors);
}

static void RunCommand(long nSequence, char *szRest, int nPlayer)
{
    (void)nPlayer;
    PluginFunctionTable *f = g_pFunctions;
    char szVerb[32] = "", szWord[64] = "", szArg[256] = "";
    double a[8] = {0};
    sscanf(szRest, "%31s", szVerb);
    int nArgs =
        sscanf(szRest, "%*31s %lf %lf %lf %lf %lf %lf %lf %lf", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7]);
    (void)nArgs;
    sscanf(szRest, "%*31s %63s %255s", szWord, szArg);
    int p = (int)a[0];
    char szAnswer[400];
    snprintf(szAnswer, sizeof(szAnswer), "unknown");

    if (strcmp(szVerb, "create") == 0)
        Answer(szAnswer, sizeof(szAnswer),
               f->CreatePickup(p, (int)a[1], (int)a[2], (float)a[3], (float)a[4], (float)a[5], (int)a[6], (int)a[7]));
    else if (strcmp(szVerb, "delete") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->DeletePickup(p));
    else if (strcmp(szVerb, "renew") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->RenewPickupId(p));
    else if (strcmp(szVerb, "alpha") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPickupAlpha(p, (int)a[1]));
    else if (strcmp(szVerb, "respawn") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPickupRespawnTime(p, (uint32_t)a[1]));
    else if (strcmp(szVerb, "world") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPickupWorld(p, (int)a[1]));
    else if (strcmp(szVerb, "auto") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPickupAutomatic(p, (int)a[1]));
    else if (strcmp(szVerb, "pos") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPickupPosition(p, (float)a[1], (float)a[2], (float)a[3]));
    else if (strcmp(szVerb, "get") == 0)
        PickupGet(p, szAnswer, sizeof(szAnswer));
    else if (strcmp(szVerb, "streamed") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->IsPickupStreamedForPlayer(p, (int)a[1]));
    else if (strcmp(szVerb, "fill") == 0)
    {
        int nCount = 0, nResult;
        while ((nResult = f->CreatePickup(p, 0, 1, 0.0f, 0.0f, 0.0f, 255, 0)) >= 0)
            ++nCount;
        snprintf(szAnswer, sizeof(szAnswer), "%d %d %d", nCount, nResult, LastError());
    }
    else if (strcmp(szVerb, "veto") == 0)
    {
        g_bVeto = p;
        snprintf(szAnswer, sizeof(szAnswer), "0");
    }
    else if (strcmp(szVerb, "in_attempt") == 0)
    {
        snprintf(g_szInAttempt, sizeof(g_szInAttempt), "%s", szWord);
        snprintf(szAnswer, sizeof(szAnswer), "0");
    }
    else if (strcmp(szVerb, "place") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPlayerPosition(p, (float)a[1], (float)a[2], (float)a[3]));
    else if (strcmp(szVerb, "health") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPlayerHealth(p, (float)a[1]));
    else if (strcmp(szVerb, "armour") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetPlayerArmour(p, (float)a[1]));
    else if (strcmp(szVerb, "shutdown") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->ShutdownServer());
    else if (strcmp(szVerb, "option") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetServerOption((uint32_t)strtoll(szWord, NULL, 10), (int)a[1]));
    else if (strcmp(szVerb, "getoption") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->GetServerOption((uint32_t)strtoll(szWord, NULL, 10)));
    else if (strcmp(szVerb, "bounds") == 0)
        Answer(szAnswer, sizeof(szAnswer), f->SetWorldBounds((float)a[0], (float)a[1], (float)a[2], (float)a[3]));
    else if (strcmp(szVerb, "getbounds") == 0)
    {
        float b[4] = {-1, -1, -1, -1};
        int nResult = f->GetWorldBounds(&b[0], &b[1], &b[2], &b[3]);
        snprintf(szAnswer, sizeof(szAnswer), "%g %g %g %g %d %d", (double)b[0], (double)b[1], (double)b[2],
                 (double)b[3], nResult, LastError());
    }
    else if (strcmp(szVerb, "words") == 0)
        Answer(szAnswer, sizeof(szAnswer),
               f->SetSevenWordBlock((int)a[0], (int)a[1], (float)a[2], (float)a[3], (int)a[4], (int)a[5], (int)a[6]));
    else if (strcmp(szVerb, "getwords") == 0)
    {
        int32_t w1 = -1, w2 = -1, w5 = -1, w6 = -1, w7 = -1;
        float f3 = -1, f4 = -1;
        int nResult = f->GetSevenWordBlock(&w1, &w2, &f3, &f4, &w5, &w6, &w7);
        snprintf(szAnswer, sizeof(szAnswer), "%d %d %g %g %d %d %d %d %d", w1, w2, (double)f3, (double)f4, w5, w6, w7,
                 nResult, LastError());
    }
    else
        Settings(nSequence, szVerb, szWord, szArg, szAnswer, sizeof(szAnswer));
    Done(nSequence, szAnswer);
}

static void OnServerFrame(float fElapsed)
{
    (void)fElapsed;
    RunNewTestCommands(&g_nLastSequence, RunCommand);
}

static uint8_t OnPickupPickAttempt(int32_t nPickup, int32_t nPlayer)
{
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "attempt %d %d", nPickup, nPlayer);
    LogLine(szLine);
    if (strcmp(g_szInAttempt, "delete") == 0)
        g_pFunctions->DeletePickup(nPickup);
    else if (strcmp(g_szInAttempt, "kick") == 0)
        g_pFunctions->KickPlayer(nPlayer);
    return g_bVeto ? 0 : 1;
}

static void OnPickupPicked(int32_t nPickup, int32_t nPlayer)
{
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "picked %d %d", nPickup, nPlayer);
    LogLine(szLine);
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "pool %d %d %d", nKind, nId, (bDeleted & 0xFF) ? 1 : 0);
    LogLine(szLine);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("pickup_rules.log", "a");
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnPickupPickAttempt = OnPickupPickAttempt;
    pCallbacks->OnPickupPicked = OnPickupPicked;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
