/*
 * A test plugin for the join and leave road. It reads its rules from
 * player_rules.cfg in the server's folder (one rule a line) and writes what
 * it sees to player_rules.log, one line per event, flushed at once:
 *   incoming <name> <password> <address>
 *   connect <slot> <id> <name>
 *   disconnect <slot> <reason>
 *   call <what> <result> <last error>
 * Rules:
 *   refuse <name>           answer false in OnIncomingConnection for the name
 *   rename <from> <to>      rewrite the name buffer
 *   fillname                fill the whole name buffer, terminator included
 *   kick_connect            kick the joining player in OnPlayerConnect
 *   ban_connect             ban the joining player in OnPlayerConnect
 *   kick_others_connect     kick every other player in OnPlayerConnect
 *   ban_others_connect      ban every other player in OnPlayerConnect
 *   kick_all_incoming       kick and ban every slot in OnIncomingConnection
 *   kick_others_disconnect  kick every other player in OnPlayerDisconnect
 *   kick_self_disconnect    kick and ban the leaving player in OnPlayerDisconnect
 *   ban_others_disconnect   ban every other player in OnPlayerDisconnect
 *   kick_all_frame          kick every player in every frame
 *   ban_all_frame           ban every player in every frame
 *   ban_address <a>         BanAddress(a) when a player connects
 *   unban_address <a>       UnbanAddress(a) when a player connects
 *   is_banned <a>           IsAddressBanned(a) when a player connects
 *   option17                switch server option 17 on at initialise
 *   server_option <n> <v>   SetServerOption(n, v) when a player connects
 *   time_rate <v>           SetTimeRate(v), then GetTimeRate, when a player connects
 *   long_server_name        SetServerName with 200 characters when a player connects
 *   limit_at <slot> <n>     SetMaxPlayers(n) when the player of that slot connects
 */
#include "kalo/plugin.h"
#include <stdlib.h>

#include <stdio.h>
#include <string.h>

#define MAX_RULES 16
#define RULE_TEXT 64

typedef struct
{
    char szVerb[RULE_TEXT];
    char szArg1[RULE_TEXT];
    char szArg2[RULE_TEXT];
} SRule;

static PluginFunctionTable *g_pFunctions;
static SRule g_aRules[MAX_RULES];
static int g_nRules;
static FILE *g_pLog;

static void Record(const char *szFormat, const char *szA, const char *szB, const char *szC)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, szFormat, szA, szB, szC);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

static void RecordNumbers(const char *szWhat, int nA, int nB, const char *szText)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, "%s %d %d%s%s\n", szWhat, nA, nB, szText ? " " : "", szText ? szText : "");
    fflush(g_pLog);
}

static const SRule *FindRule(const char *szVerb)
{
    for (int i = 0; i < g_nRules; ++i)
    {
        if (strcmp(g_aRules[i].szVerb, szVerb) == 0)
            return &g_aRules[i];
    }
    return NULL;
}

static void RecordCall(const char *szWhat, int nResult)
{
    if (g_pLog == NULL)
        return;
    fprintf(g_pLog, "call %s %d %d\n", szWhat, nResult, g_pFunctions->GetLastErrorCode());
    fflush(g_pLog);
}

static void KickOthers(int nSelf, int bBan)
{
    for (int nSlot = 0; nSlot < 100; ++nSlot)
    {
        if (nSlot == nSelf || !g_pFunctions->IsPlayerConnected(nSlot))
            continue;
        if (bBan)
            g_pFunctions->BanPlayer(nSlot);
        else
            g_pFunctions->KickPlayer(nSlot);
    }
}

static uint8_t OnIncomingConnection(char *szName, uint32_t nNameSize, const char *szPassword, const char *szAddress)
{
    Record("incoming %s %s %s", szName, szPassword[0] ? szPassword : "-", szAddress);
    if (FindRule("kick_all_incoming") != NULL)
    {
        for (int nSlot = 0; nSlot < 100; ++nSlot)
        {
            g_pFunctions->KickPlayer(nSlot);
            g_pFunctions->BanPlayer(nSlot);
        }
    }
    for (int i = 0; i < g_nRules; ++i)
    {
        const SRule *pRule = &g_aRules[i];
        if (strcmp(pRule->szVerb, "rename") == 0 && strcmp(szName, pRule->szArg1) == 0)
        {
            strncpy(szName, pRule->szArg2, nNameSize - 1);
            szName[nNameSize - 1] = '\0';
        }
    }
    if (FindRule("fillname") != NULL)
        memset(szName, 'Z', nNameSize);
    for (int i = 0; i < g_nRules; ++i)
    {
        if (strcmp(g_aRules[i].szVerb, "refuse") == 0 && strncmp(szName, g_aRules[i].szArg1, nNameSize) == 0)
            return 0;
    }
    return 1;
}

static void OnPlayerConnect(int32_t nPlayer)
{
    char szName[32] = "";
    g_pFunctions->GetPlayerName(nPlayer, szName, sizeof(szName));
    char szId[16];
    snprintf(szId, sizeof(szId), "%u", (unsigned)g_pFunctions->GetPlayerId(nPlayer));
    char szSlot[16];
    snprintf(szSlot, sizeof(szSlot), "%d", nPlayer);
    Record("connect %s %s %s", szSlot, szId, szName);

    for (int i = 0; i < g_nRules; ++i)
    {
        const SRule *pRule = &g_aRules[i];
        if (strcmp(pRule->szVerb, "ban_address") == 0)
            RecordCall("ban_address", g_pFunctions->BanAddress(pRule->szArg1));
        else if (strcmp(pRule->szVerb, "unban_address") == 0)
            RecordCall("unban_address", g_pFunctions->UnbanAddress(pRule->szArg1));
        else if (strcmp(pRule->szVerb, "is_banned") == 0)
            RecordCall("is_banned", g_pFunctions->IsAddressBanned(pRule->szArg1));
        else if (strcmp(pRule->szVerb, "server_option") == 0)
            RecordCall("server_option",
                       g_pFunctions->SetServerOption((uint32_t)atoi(pRule->szArg1), atoi(pRule->szArg2)));
        else if (strcmp(pRule->szVerb, "time_rate") == 0)
        {
            RecordCall("time_rate", g_pFunctions->SetTimeRate(atoi(pRule->szArg1)));
            RecordCall("get_time_rate", g_pFunctions->GetTimeRate());
        }
        else if (strcmp(pRule->szVerb, "limit_at") == 0 && atoi(pRule->szArg1) == nPlayer)
            RecordCall("limit", g_pFunctions->SetMaxPlayers((uint32_t)atoi(pRule->szArg2)));
        else if (strcmp(pRule->szVerb, "long_server_name") == 0)
        {
            char szName[201];
            memset(szName, 'x', 200);
            szName[200] = '\0';
            RecordCall("server_name", g_pFunctions->SetServerName(szName));
        }
    }
    if (FindRule("kick_others_connect") != NULL)
        KickOthers(nPlayer, 0);
    if (FindRule("ban_others_connect") != NULL)
        KickOthers(nPlayer, 1);
    if (FindRule("kick_connect") != NULL)
        RecordCall("kick", g_pFunctions->KickPlayer(nPlayer));
    if (FindRule("ban_connect") != NULL)
        RecordCall("ban", g_pFunctions->BanPlayer(nPlayer));
}

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    RecordNumbers("disconnect", nPlayer, nReason, NULL);
    if (FindRule("kick_self_disconnect") != NULL)
    {
        g_pFunctions->KickPlayer(nPlayer);
        g_pFunctions->BanPlayer(nPlayer);
    }
    if (FindRule("kick_others_disconnect") != NULL)
        KickOthers(nPlayer, 0);
    if (FindRule("ban_others_disconnect") != NULL)
        KickOthers(nPlayer, 1);
}

static void OnServerFrame(float fElapsed)
{
    (void)fElapsed;
    if (FindRule("kick_all_frame") != NULL)
        KickOthers(-1, 0);
    if (FindRule("ban_all_frame") != NULL)
        KickOthers(-1, 1);
}

static uint8_t OnServerInitialise(void)
{
    if (FindRule("option17") != NULL)
        RecordCall("option17", g_pFunctions->SetServerOption(17, 1));
    return 1;
}

static void LoadRules(void)
{
    FILE *pFile = fopen("player_rules.cfg", "r");
    if (pFile == NULL)
        return;
    char szLine[256];
    while (g_nRules < MAX_RULES && fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        SRule *pRule = &g_aRules[g_nRules];
        memset(pRule, 0, sizeof(*pRule));
        if (sscanf(szLine, "%63s %63s %63s", pRule->szVerb, pRule->szArg1, pRule->szArg2) >= 1)
            ++g_nRules;
    }
    fclose(pFile);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    LoadRules();
    g_pLog = fopen("player_rules.log", "a");
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnIncomingConnection = OnIncomingConnection;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    pCallbacks->OnServerFrame = OnServerFrame;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
