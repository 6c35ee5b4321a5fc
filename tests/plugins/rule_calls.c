/*
 * A test plugin that makes the weapon, weapon-data, handling-rule and
 * vehicle calls a test asks for, at three moments:
 *   - lines "init <call>" of rule_calls.cfg in the initialise event;
 *   - lines "connect <call>" of rule_calls.cfg when a player connects
 *     (the word "player" in a call stands for the joining player's slot);
 *   - the client's script data: calls separated by ';', made at once.
 * Every call is written to rule_calls.log, flushed at once, as
 *   call <name> <result> <last error>
 * and the nth script-data batch ends with the line "batch <n> done".
 * Calls (numbers in decimal, values as doubles):
 *   weapon_set w f v | weapon_get w f | weapon_reset w f | weapon_isset w f
 *   weapon_reset_weapon w | weapon_reset_all
 *   model_set m r v | model_get m r | model_reset m r | model_reset_rules m
 *   model_isset m r | rules_reset_all
 *   vehicle_set v r x | vehicle_get v r | vehicle_reset v r
 *   vehicle_reset_rules v | vehicle_isset v r
 *   vehicle_create model world x y z | vehicle_delete v | vehicle_move v x y z
 *   give_weapon p w ammo | weapon_in_slot p slot | server_option n on
 */
#include "TestPluginSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_LINES 64
#define LINE_TEXT 160

static PluginFunctionTable *g_pFunctions;
static char g_aszInit[MAX_LINES][LINE_TEXT];
static char g_aszConnect[MAX_LINES][LINE_TEXT];
static int g_nInit, g_nConnect, g_nBatches;
static FILE *g_pLog;

static void RecordInt(const char *szName, long nResult)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, "call %s %ld %d\n", szName, nResult, (int)g_pFunctions->GetLastErrorCode());
    fflush(g_pLog);
}

static void RecordDouble(const char *szName, double dResult)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, "call %s %.9g %d\n", szName, dResult, (int)g_pFunctions->GetLastErrorCode());
    fflush(g_pLog);
}

/* The call's words: the name, then up to eight numbers. */
typedef struct
{
    char szName[32];
    double adArg[8];
    int nArgs;
} SCall;

static int ParseCall(const char *szText, int nPlayer, SCall *pCall)
{
    char szCopy[LINE_TEXT];
    snprintf(szCopy, sizeof(szCopy), "%s", szText);
    char *pszSave = NULL;
    char *pszWord = strtok_r(szCopy, " \t\r\n", &pszSave);
    if (pszWord == NULL)
        return 0;
    memset(pCall, 0, sizeof(*pCall));
    snprintf(pCall->szName, sizeof(pCall->szName), "%s", pszWord);
    while (pCall->nArgs < 8 && (pszWord = strtok_r(NULL, " \t\r\n", &pszSave)) != NULL)
        pCall->adArg[pCall->nArgs++] = strcmp(pszWord, "player") == 0 ? (double)nPlayer : strtod(pszWord, NULL);
    return 1;
}

static int32_t ArgInt(const SCall *pCall, int n)
{
    return (int32_t)pCall->adArg[n];
}

static uint32_t ArgUint(const SCall *pCall, int n)
{
    return (uint32_t)(int32_t)pCall->adArg[n];
}

static float ArgFloat(const SCall *pCall, int n)
{
    return (float)pCall->adArg[n];
}

static void MakeCall(const SCall *pCall)
{
    const char *szName = pCall->szName;
    PluginFunctionTable *f = g_pFunctions;
    if (strcmp(szName, "weapon_set") == 0)
        RecordInt(szName, f->SetWeaponDataValue(ArgInt(pCall, 0), ArgInt(pCall, 1), pCall->adArg[2]));
    else if (strcmp(szName, "weapon_get") == 0)
        RecordDouble(szName, f->GetWeaponDataValue(ArgInt(pCall, 0), ArgInt(pCall, 1)));
    else if (strcmp(szName, "weapon_reset") == 0)
        RecordInt(szName, f->ResetWeaponDataValue(ArgInt(pCall, 0), ArgInt(pCall, 1)));
    else if (strcmp(szName, "weapon_isset") == 0)
        RecordInt(szName, f->IsWeaponDataValueSet(ArgInt(pCall, 0), ArgInt(pCall, 1)));
    else if (strcmp(szName, "weapon_reset_weapon") == 0)
        RecordInt(szName, f->ResetWeaponData(ArgInt(pCall, 0)));
    else if (strcmp(szName, "weapon_reset_all") == 0)
        RecordInt(szName, f->ResetAllWeaponData());
    else if (strcmp(szName, "model_set") == 0)
        RecordInt(szName, f->SetModelHandlingRule(ArgInt(pCall, 0), ArgInt(pCall, 1), pCall->adArg[2]));
    else if (strcmp(szName, "model_get") == 0)
        RecordDouble(szName, f->GetModelHandlingRule(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "model_reset") == 0)
        RecordInt(szName, f->ResetModelHandlingRule(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "model_reset_rules") == 0)
        RecordInt(szName, f->ResetModelHandlingRules(ArgInt(pCall, 0)));
    else if (strcmp(szName, "model_isset") == 0)
        RecordInt(szName, f->IsModelHandlingRuleSet(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "rules_reset_all") == 0)
        RecordInt(szName, f->ResetAllHandlingRules());
    else if (strcmp(szName, "vehicle_set") == 0)
        RecordInt(szName, f->SetVehicleHandlingRule(ArgInt(pCall, 0), ArgInt(pCall, 1), pCall->adArg[2]));
    else if (strcmp(szName, "vehicle_get") == 0)
        RecordDouble(szName, f->GetVehicleHandlingRule(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "vehicle_reset") == 0)
        RecordInt(szName, f->ResetVehicleHandlingRule(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "vehicle_reset_rules") == 0)
        RecordInt(szName, f->ResetVehicleHandlingRules(ArgInt(pCall, 0)));
    else if (strcmp(szName, "vehicle_isset") == 0)
        RecordInt(szName, f->IsVehicleHandlingRuleSet(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "vehicle_create") == 0)
        RecordInt(szName, f->CreateVehicle(ArgInt(pCall, 0), ArgInt(pCall, 1), ArgFloat(pCall, 2), ArgFloat(pCall, 3),
                                           ArgFloat(pCall, 4), 0.0f, 1, 1));
    else if (strcmp(szName, "vehicle_delete") == 0)
        RecordInt(szName, f->DeleteVehicle(ArgInt(pCall, 0)));
    else if (strcmp(szName, "vehicle_move") == 0)
        RecordInt(szName, f->SetVehiclePosition(ArgInt(pCall, 0), ArgFloat(pCall, 1), ArgFloat(pCall, 2),
                                                ArgFloat(pCall, 3), 0));
    else if (strcmp(szName, "weapon_in_slot") == 0)
        RecordInt(szName, f->GetPlayerWeaponInSlot(ArgInt(pCall, 0), ArgUint(pCall, 1)));
    else if (strcmp(szName, "server_option") == 0)
        RecordInt(szName, f->SetServerOption(ArgUint(pCall, 0), ArgInt(pCall, 1)));
    else if (strcmp(szName, "give_weapon") == 0)
        RecordInt(szName, f->GivePlayerWeapon(ArgInt(pCall, 0), ArgInt(pCall, 1), ArgInt(pCall, 2)));
    else
        RecordInt("unknown", -1);
}

static void RunText(const char *szText, int nPlayer)
{
    SCall call;
    if (ParseCall(szText, nPlayer, &call))
        MakeCall(&call);
}

static uint8_t OnServerInitialise(void)
{
    for (int i = 0; i < g_nInit; ++i)
        RunText(g_aszInit[i], -1);
    return 1;
}

static void OnPlayerConnect(int32_t nPlayer)
{
    for (int i = 0; i < g_nConnect; ++i)
        RunText(g_aszConnect[i], nPlayer);
}

/* A batch is one script-data message: calls separated by ';'. */
static void RunBatch(long nSequence, char *szBatch, int nPlayer)
{
    char *pszSave = NULL;
    for (char *pszCall = strtok_r(szBatch, ";", &pszSave); pszCall != NULL; pszCall = strtok_r(NULL, ";", &pszSave))
        RunText(pszCall, nPlayer);
    if (g_pLog != NULL)
    {
        fprintf(g_pLog, "batch %ld done\n", nSequence);
        fflush(g_pLog);
    }
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    RunScriptDataCommand(++g_nBatches, nPlayer, pData, nSize, RunBatch);
}

static void LoadLines(void)
{
    FILE *pFile = fopen("rule_calls.cfg", "r");
    if (pFile == NULL)
        return;
    char szLine[LINE_TEXT];
    while (fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        if (strncmp(szLine, "init ", 5) == 0 && g_nInit < MAX_LINES)
            memcpy(g_aszInit[g_nInit++], szLine + 5, strlen(szLine + 5) + 1);
        else if (strncmp(szLine, "connect ", 8) == 0 && g_nConnect < MAX_LINES)
            memcpy(g_aszConnect[g_nConnect++], szLine + 8, strlen(szLine + 8) + 1);
    }
    fclose(pFile);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    LoadLines();
    g_pLog = fopen("rule_calls.log", "a");
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
