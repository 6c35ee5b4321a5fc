/*
 * A test plugin for class selection, spawning, death, synchronisation and
 * streaming. It reads its rules from spawn_rules.cfg in the server's folder
 * and writes what it sees to spawn_rules.log, one line per event, flushed:
 *   class <index> <value>           OnPlayerRequestClass
 *   spawn <slot>                    OnPlayerSpawn
 *   death <slot> <killer> <reason> <part>
 *   update <slot> <kind>
 *   keys <slot> <old> <new>
 *   state <slot> <old> <new>
 *   health <slot> <health>          after each update, from GetPlayerHealth
 *   text <slot> <length>            OnPlayerTextReport, the text's length
 *   script <slot> <size> <first>    OnClientScriptData, size and first byte
 * Rules (one a line):
 *   class <b0> <b1> <x> <y> <z> <weapon> <ammo>   AddSpawnClass at initialise
 *   refuse_spawn                                  OnPlayerRequestSpawn answers false
 *   odd_world <w>                                 odd slots go to world w at spawn
 *   spectate <slot> <target>                      at the target's spawn
 *   set_health <h>                                SetPlayerHealth(h) at spawn
 *   give_weapon <w> <a>                           GivePlayerWeapon at spawn
 *   kick_in <event>                               kick the player inside the event
 *                                                 (class, request_spawn, spawn, death,
 *                                                 update, state, keys, spectate), then
 *                                                 keep using him as a plugin may
 *   select_at_spawn <slot>                        ForcePlayerClassSelection(slot) at
 *                                                 another player's spawn
 *   kick_into_state <state>                       kick a player whose state becomes
 *                                                 this one, inside the event
 */
#include "kalo/plugin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_RULES 16

typedef struct
{
    char szVerb[32];
    char szWord[32];
    double afArgs[8];
    int nArgs;
} SRule;

static PluginFunctionTable *g_pFunctions;
static SRule g_aRules[MAX_RULES];
static int g_nRules;
static FILE *g_pLog;

static void Log(const char *szFormat, int nA, int nB, int nC, int nD, int nE)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, szFormat, nA, nB, nC, nD, nE);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

static const SRule *FindRule(const char *szVerb, int nAfter)
{
    for (int i = nAfter; i < g_nRules; ++i)
    {
        if (strcmp(g_aRules[i].szVerb, szVerb) == 0)
            return &g_aRules[i];
    }
    return NULL;
}

/* Kicks the player when a rule names this event, then calls the setters on
   him that the server must now ignore or survive. */
static void KickIn(const char *szEvent, int32_t nPlayer)
{
    for (int i = 0; i < g_nRules; ++i)
    {
        if (strcmp(g_aRules[i].szVerb, "kick_in") != 0 || strcmp(g_aRules[i].szWord, szEvent) != 0)
            continue;
        g_pFunctions->KickPlayer(nPlayer);
        g_pFunctions->SetPlayerPosition(nPlayer, 1.0f, 2.0f, 3.0f);
        g_pFunctions->SetPlayerHealth(nPlayer, 1.0f);
        g_pFunctions->SetPlayerWorld(nPlayer, 3);
        g_pFunctions->ForcePlayerSpawn(nPlayer);
        g_pFunctions->ForcePlayerClassSelection(nPlayer);
        g_pFunctions->SetPlayerSpectateTarget(nPlayer, -1);
        g_pFunctions->SetPlayerCamera(nPlayer, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        g_pFunctions->GivePlayerWeapon(nPlayer, 24, 10);
        Log("kicked %d", nPlayer, 0, 0, 0, 0);
        return;
    }
}

static uint8_t OnServerInitialise(void)
{
    for (int i = 0; i < g_nRules; ++i)
    {
        const SRule *p = &g_aRules[i];
        if (strcmp(p->szVerb, "class") == 0 && p->nArgs >= 7)
            g_pFunctions->AddSpawnClass((int32_t)p->afArgs[0], 0xFF112233u, (int32_t)p->afArgs[1], (float)p->afArgs[2],
                                        (float)p->afArgs[3], (float)p->afArgs[4], 0.0f, (int32_t)p->afArgs[5],
                                        (int32_t)p->afArgs[6], 0, 0, 0, 0);
    }
    return 1;
}

static uint8_t OnPlayerRequestClass(int32_t nPlayer, int32_t nValue)
{
    Log("class %d %d", nPlayer, nValue, 0, 0, 0);
    KickIn("class", nPlayer);
    return 1;
}

static uint8_t OnPlayerRequestSpawn(int32_t nPlayer)
{
    KickIn("request_spawn", nPlayer);
    return FindRule("refuse_spawn", 0) != NULL ? 0 : 1;
}

static void OnPlayerSpawn(int32_t nPlayer)
{
    Log("spawn %d", nPlayer, 0, 0, 0, 0);
    KickIn("spawn", nPlayer);
    const SRule *p = FindRule("select_at_spawn", 0);
    if (p != NULL && (int32_t)p->afArgs[0] != nPlayer)
        g_pFunctions->ForcePlayerClassSelection((int32_t)p->afArgs[0]);
    p = FindRule("odd_world", 0);
    if (p != NULL && (nPlayer & 1) != 0)
        g_pFunctions->SetPlayerWorld(nPlayer, (int32_t)p->afArgs[0]);
    for (int i = 0; (p = FindRule("spectate", i)) != NULL; i = (int)(p - g_aRules) + 1)
    {
        if ((int32_t)p->afArgs[1] == nPlayer)
            g_pFunctions->SetPlayerSpectateTarget((int32_t)p->afArgs[0], nPlayer);
    }
    if ((p = FindRule("set_health", 0)) != NULL)
        g_pFunctions->SetPlayerHealth(nPlayer, (float)p->afArgs[0]);
    if ((p = FindRule("give_weapon", 0)) != NULL)
        g_pFunctions->GivePlayerWeapon(nPlayer, (int32_t)p->afArgs[0], (int32_t)p->afArgs[1]);
}

static void OnPlayerDeath(int32_t nPlayer, int32_t nKiller, int32_t nReason, int32_t nBodyPart)
{
    Log("death %d %d %d %d", nPlayer, nKiller, nReason, nBodyPart, 0);
    KickIn("death", nPlayer);
}

static void OnPlayerUpdate(int32_t nPlayer, int32_t nKind)
{
    Log("update %d %d", nPlayer, nKind, 0, 0, 0);
    Log("health %d %d", nPlayer, (int)g_pFunctions->GetPlayerHealth(nPlayer), 0, 0, 0);
    KickIn("update", nPlayer);
}

static void OnPlayerKeysChange(int32_t nPlayer, int32_t nOld, int32_t nNew)
{
    Log("keys %d %d %d", nPlayer, nOld, nNew, 0, 0);
    KickIn("keys", nPlayer);
}

static void OnPlayerStateChange(int32_t nPlayer, int32_t nOld, int32_t nNew)
{
    Log("state %d %d %d", nPlayer, nOld, nNew, 0, 0);
    KickIn("state", nPlayer);
    const SRule *p = FindRule("kick_into_state", 0);
    if (p != NULL && (int32_t)p->afArgs[0] == nNew)
        g_pFunctions->KickPlayer(nPlayer);
}

static void OnPlayerSpectate(int32_t nPlayer, int32_t nTarget)
{
    Log("spectate %d %d", nPlayer, nTarget, 0, 0, 0);
    KickIn("spectate", nPlayer);
    KickIn("spectate", nTarget);
}

static void OnPlayerTextReport(int32_t nPlayer, const char *szText)
{
    Log("text %d %d", nPlayer, szText != NULL ? (int)strlen(szText) : -1, 0, 0, 0);
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    Log("script %d %d %d", nPlayer, (int)nSize, nSize > 0 && pData != NULL ? pData[0] : -1, 0, 0);
}

static void LoadRules(void)
{
    FILE *pFile = fopen("spawn_rules.cfg", "r");
    if (pFile == NULL)
        return;
    char szLine[256];
    while (g_nRules < MAX_RULES && fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        SRule *p = &g_aRules[g_nRules];
        memset(p, 0, sizeof(*p));
        double *a = p->afArgs;
        int n = sscanf(szLine, "%31s %lf %lf %lf %lf %lf %lf %lf %lf", p->szVerb, &a[0], &a[1], &a[2], &a[3], &a[4],
                       &a[5], &a[6], &a[7]);
        if (n >= 1)
        {
            sscanf(szLine, "%*31s %31s", p->szWord);
            p->nArgs = n - 1;
            ++g_nRules;
        }
    }
    fclose(pFile);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    LoadRules();
    g_pLog = fopen("spawn_rules.log", "a");
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnPlayerRequestClass = OnPlayerRequestClass;
    pCallbacks->OnPlayerRequestSpawn = OnPlayerRequestSpawn;
    pCallbacks->OnPlayerSpawn = OnPlayerSpawn;
    pCallbacks->OnPlayerDeath = OnPlayerDeath;
    pCallbacks->OnPlayerUpdate = OnPlayerUpdate;
    pCallbacks->OnPlayerKeysChange = OnPlayerKeysChange;
    pCallbacks->OnPlayerStateChange = OnPlayerStateChange;
    pCallbacks->OnPlayerSpectate = OnPlayerSpectate;
    pCallbacks->OnPlayerTextReport = OnPlayerTextReport;
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
