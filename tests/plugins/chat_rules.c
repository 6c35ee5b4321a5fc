/*
 * A test plugin for chat, private messages, commands, the client flag and
 * the area notices. It writes what it sees to chat_rules.log, one line per
 * event, flushed:
 *   chat <slot> <text>              OnPlayerChat
 *   pm <slot> <recipient> <text>    OnPlayerPrivateMessage
 *   command <slot> <text>           OnPlayerCommand
 *   flagset <slot> <flag>           OnPlayerClientFlagSet, with what
 *                                   IsPlayerClientFlagSet answers inside it
 *   flagcleared <slot> <flag>       OnPlayerClientFlagCleared, the same
 *   disconnect <slot> <reason>      OnPlayerDisconnect
 * Chat lines and private messages starting with '!' are refused; a private
 * message "kick-recipient" kicks its recipient inside the event and is
 * allowed. Commands ask the server for something and log its answer:
 *   explode <world> <kind> <x> <y> <z> <player> <extra>
 *                                   -> explode-code <code>
 *   notice <world> <value> <x> <y> <z>   (a coordinate may be "nan")
 *                                   -> notice-code <code>
 *   score <n>                       -> score <slot> <GetPlayerScore>
 *   value                           -> value <slot> <GetPlayerClientValue>
 *   options <join> <death>          SetServerOption 15 and 16
 *   option <n> <on>                 SetServerOption(n, on)
 *                                   -> option-code <n> <code>
 *   world <w>                       SetPlayerWorld of the commander
 *                                   -> world-code <w> <code>
 *   vehicle <model> <world> <x> <y> <z>   CreateVehicle, heading 0
 *                                   -> vehicle-id <id>
 *   secondworld <w>                 SetPlayerSecondWorld of himself
 *                                   -> secondworld-code <code>
 *   event167 <a> <b>                SendPlayerEvent167 about himself
 *                                   -> event167-code <code>
 *   four <case>                     SendPlayerFourStrings to himself, number
 *                                   513; cases: all, no3 (text 3 absent),
 *                                   no4, long (a first text of 300
 *                                   characters), 256 (one of 256),
 *                                   none (no first text)
 *                                   -> four-code <code>
 * chat_rules.cfg may hold the words kick_on_clear (the player is kicked inside
 * OnPlayerClientFlagCleared) and kick_talker (a chat line "kick-me" kicks its
 * sender inside OnPlayerChat and is allowed).
 */
#include "kalo/plugin.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static int g_bKickOnClear;
static int g_bKickTalker;

static void LogLine(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

static void LogLine(const char *szFormat, ...)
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

/* strtof takes "nan" as well as numbers. */
static float ParseFloat(const char **ppText)
{
    char *pEnd;
    float f = strtof(*ppText, &pEnd);
    *ppText = pEnd;
    return f;
}

static long ParseLong(const char **ppText)
{
    char *pEnd;
    long n = strtol(*ppText, &pEnd, 10);
    *ppText = pEnd;
    return n;
}

static uint8_t OnPlayerChat(int32_t nPlayer, const char *szText)
{
    LogLine("chat %d %s", (int)nPlayer, szText);
    if (g_bKickTalker && strcmp(szText, "kick-me") == 0)
        g_pFunctions->KickPlayer(nPlayer);
    return szText[0] == '!' ? 0 : 1;
}

static uint8_t OnPlayerPrivateMessage(int32_t nPlayer, int32_t nRecipient, const char *szText)
{
    LogLine("pm %d %d %s", (int)nPlayer, (int)nRecipient, szText);
    if (strcmp(szText, "kick-recipient") == 0)
        g_pFunctions->KickPlayer(nRecipient);
    return szText[0] == '!' ? 0 : 1;
}

static void RunCommand(int32_t nPlayer, const char *szText)
{
    const char *p = szText;
    if (strncmp(p, "explode ", 8) == 0)
    {
        p += 8;
        int32_t nWorld = (int32_t)ParseLong(&p);
        uint32_t nKind = (uint32_t)ParseLong(&p);
        float fX = ParseFloat(&p), fY = ParseFloat(&p), fZ = ParseFloat(&p);
        int32_t nWho = (int32_t)ParseLong(&p);
        int32_t nExtra = (int32_t)ParseLong(&p);
        LogLine("explode-code %d", (int)g_pFunctions->CreateExplosion(nWorld, nKind, fX, fY, fZ, nWho, nExtra));
    }
    else if (strncmp(p, "notice ", 7) == 0)
    {
        p += 7;
        int32_t nWorld = (int32_t)ParseLong(&p);
        int32_t nValue = (int32_t)ParseLong(&p);
        float fX = ParseFloat(&p), fY = ParseFloat(&p), fZ = ParseFloat(&p);
        LogLine("notice-code %d", (int)g_pFunctions->SendPositionedNotice(nWorld, nValue, fX, fY, fZ));
    }
    else if (strncmp(p, "score ", 6) == 0)
    {
        p += 6;
        g_pFunctions->SetPlayerScore(nPlayer, (int32_t)ParseLong(&p));
        LogLine("score %d %d", (int)nPlayer, (int)g_pFunctions->GetPlayerScore(nPlayer));
    }
    else if (strcmp(p, "value") == 0)
    {
        LogLine("value %d %.17g", (int)nPlayer, g_pFunctions->GetPlayerClientValue(nPlayer));
    }
    else if (strncmp(p, "event167 ", 9) == 0)
    {
        p += 9;
        int32_t nA = (int32_t)ParseLong(&p);
        int32_t nB = (int32_t)ParseLong(&p);
        LogLine("event167-code %d", (int)g_pFunctions->SendPlayerEvent167(nPlayer, nA, nB));
    }
    else if (strncmp(p, "four ", 5) == 0)
    {
        p += 5;
        static char szLong[301];
        memset(szLong, 'L', 300);
        /* "256": exactly one more character than a length byte counts. */
        const char *szFirst = strcmp(p, "long") == 0 ? szLong : (strcmp(p, "none") == 0 ? NULL : "one");
        if (strcmp(p, "256") == 0)
            szFirst = szLong + 300 - 256;
        const char *szThird = strcmp(p, "no3") == 0 ? NULL : "three";
        const char *szFourth = strcmp(p, "no4") == 0 ? NULL : "four";
        LogLine("four-code %d",
                (int)g_pFunctions->SendPlayerFourStrings(nPlayer, szFirst, 513, "two", szThird, szFourth));
    }
    else if (strncmp(p, "vehicle ", 8) == 0)
    {
        p += 8;
        int32_t nModel = (int32_t)ParseLong(&p);
        int32_t nWorld = (int32_t)ParseLong(&p);
        float fX = ParseFloat(&p), fY = ParseFloat(&p), fZ = ParseFloat(&p);
        LogLine("vehicle-id %d", (int)g_pFunctions->CreateVehicle(nModel, nWorld, fX, fY, fZ, 0.0f, 0, 0));
    }
    else if (strncmp(p, "secondworld ", 12) == 0)
    {
        p += 12;
        LogLine("secondworld-code %d", (int)g_pFunctions->SetPlayerSecondWorld(nPlayer, (int32_t)ParseLong(&p)));
    }
    else if (strncmp(p, "option ", 7) == 0)
    {
        p += 7;
        int32_t nOption = (int32_t)ParseLong(&p);
        int32_t bOn = (int32_t)ParseLong(&p);
        LogLine("option-code %d %d", (int)nOption, (int)g_pFunctions->SetServerOption((uint32_t)nOption, bOn));
    }
    else if (strncmp(p, "world ", 6) == 0)
    {
        p += 6;
        int32_t nWorld = (int32_t)ParseLong(&p);
        LogLine("world-code %d %d", (int)nWorld, (int)g_pFunctions->SetPlayerWorld(nPlayer, nWorld));
    }
    else if (strncmp(p, "options ", 8) == 0)
    {
        p += 8;
        int32_t bJoin = (int32_t)ParseLong(&p);
        int32_t bDeath = (int32_t)ParseLong(&p);
        g_pFunctions->SetServerOption(15, bJoin);
        g_pFunctions->SetServerOption(16, bDeath);
        LogLine("options %d %d", (int)bJoin, (int)bDeath);
    }
}

static uint8_t OnPlayerCommand(int32_t nPlayer, const char *szText)
{
    LogLine("command %d %s", (int)nPlayer, szText);
    RunCommand(nPlayer, szText);
    /* The server uses no answer of this event. */
    return 0;
}

static void OnPlayerClientFlagSet(int32_t nPlayer)
{
    LogLine("flagset %d %d", (int)nPlayer, (int)g_pFunctions->IsPlayerClientFlagSet(nPlayer));
}

static void OnPlayerClientFlagCleared(int32_t nPlayer)
{
    LogLine("flagcleared %d %d", (int)nPlayer, (int)g_pFunctions->IsPlayerClientFlagSet(nPlayer));
    if (g_bKickOnClear)
        g_pFunctions->KickPlayer(nPlayer);
}

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    LogLine("disconnect %d %d", (int)nPlayer, (int)nReason);
}

static void LoadRules(void)
{
    FILE *pFile = fopen("chat_rules.cfg", "r");
    if (pFile == NULL)
        return;
    char szWord[64];
    while (fscanf(pFile, "%63s", szWord) == 1)
    {
        if (strcmp(szWord, "kick_on_clear") == 0)
            g_bKickOnClear = 1;
        else if (strcmp(szWord, "kick_talker") == 0)
            g_bKickTalker = 1;
    }
    fclose(pFile);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    g_pLog = fopen("chat_rules.log", "w");
    LoadRules();
    pCallbacks->OnPlayerChat = OnPlayerChat;
    pCallbacks->OnPlayerPrivateMessage = OnPlayerPrivateMessage;
    pCallbacks->OnPlayerCommand = OnPlayerCommand;
    pCallbacks->OnPlayerClientFlagSet = OnPlayerClientFlagSet;
    pCallbacks->OnPlayerClientFlagCleared = OnPlayerClientFlagCleared;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    return 1;
}
