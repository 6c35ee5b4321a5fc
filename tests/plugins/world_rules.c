/*
 * A test plugin for the world-wide tables: hidden models, key binds,
 * markers and named texts. Once per frame it runs the new batch of the test
 * command file, line by line, and "done <seq>" closes the batch.
 * Every call and every event it sees goes to world_rules.log, one line
 * each, flushed at once:
 *   <verb> <result> <last error> [outputs]   a call
 *   keydown <slot> <bind>                    OnKeyBindDown
 *   keyup <slot> <bind>                      OnKeyBindUp
 *   pool <kind> <id> <deleted>               OnEntityPoolChange
 * Commands:
 *   hide|show <v1> <v2> <v3> <v4>    HideWorldModel / ShowWorldModel
 *   showall                          ShowAllWorldModels
 *   bindfree                         GetFreeKeyBindIndex
 *   bindget <i>                      GetKeyBindData, outputs preset to 77
 *   bindgetnull <i>                  GetKeyBindData with null outputs
 *   bind <i> <flag> <k1> <k2> <k3>   RegisterKeyBind
 *   unbind <i>                       RemoveKeyBind
 *   unbindall                        RemoveAllKeyBinds
 *   marker <i> <world> <x> <y> <z> <a> <b> <c>   AddMarker
 *   unmarker <i>                     RemoveMarker
 *   markerget <i>                    GetMarkerData, outputs preset to 77
 *   markergetnull <i>                GetMarkerData with null outputs
 *   text <id> <flag> <name> <content>   SetNamedText; NULL passes a null
 *                                    pointer, #<n> a content of n letters
 *   untext <id>                      RemoveNamedText
 *   valid <kind> <id>                IsEntityValid
 *   world|secondworld <slot> <w>     SetPlayerWorld / SetPlayerSecondWorld
 */
#include "TestPluginSupport.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CONTENT 4096

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;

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

static void LogCall(const char *szVerb, long nResult)
{
    LogLine("%s %ld %d", szVerb, nResult, (int)g_pFunctions->GetLastErrorCode());
}

static long Arg(char **ppArgs, int nCount, int nIndex)
{
    return nIndex < nCount ? strtol(ppArgs[nIndex], NULL, 0) : 0;
}

static float FloatArg(char **ppArgs, int nCount, int nIndex)
{
    return nIndex < nCount ? strtof(ppArgs[nIndex], NULL) : 0.0f;
}

/* NULL for "NULL", n letters for "#n", else the word itself. */
static const char *TextArg(char **ppArgs, int nCount, int nIndex, char *szBuffer)
{
    if (nIndex >= nCount || strcmp(ppArgs[nIndex], "NULL") == 0)
        return NULL;
    if (ppArgs[nIndex][0] != '#')
        return ppArgs[nIndex];
    long nLength = strtol(ppArgs[nIndex] + 1, NULL, 10);
    if (nLength < 0 || nLength >= MAX_CONTENT)
        nLength = 0;
    for (long i = 0; i < nLength; ++i)
        szBuffer[i] = (char)('a' + i % 26);
    szBuffer[nLength] = '\0';
    return szBuffer;
}

static void RunKeyBindCommand(const char *szVerb, char **a, int n)
{
    if (strcmp(szVerb, "bindfree") == 0)
        LogCall(szVerb, g_pFunctions->GetFreeKeyBindIndex());
    else if (strcmp(szVerb, "bindget") == 0)
    {
        uint8_t bFlag = 77;
        int32_t nKey1 = 77, nKey2 = 77, nKey3 = 77;
        int32_t nResult = g_pFunctions->GetKeyBindData((uint32_t)Arg(a, n, 0), &bFlag, &nKey1, &nKey2, &nKey3);
        LogLine("%s %d %d %d %d %d %d", szVerb, (int)nResult, (int)g_pFunctions->GetLastErrorCode(), (int)bFlag,
                (int)nKey1, (int)nKey2, (int)nKey3);
    }
    else if (strcmp(szVerb, "bindgetnull") == 0)
        LogCall(szVerb, g_pFunctions->GetKeyBindData((uint32_t)Arg(a, n, 0), NULL, NULL, NULL, NULL));
    else if (strcmp(szVerb, "bind") == 0)
        LogCall(szVerb,
                g_pFunctions->RegisterKeyBind((uint32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1), (int32_t)Arg(a, n, 2),
                                              (int32_t)Arg(a, n, 3), (int32_t)Arg(a, n, 4)));
    else if (strcmp(szVerb, "unbind") == 0)
        LogCall(szVerb, g_pFunctions->RemoveKeyBind((uint32_t)Arg(a, n, 0)));
    else if (strcmp(szVerb, "unbindall") == 0)
        LogCall(szVerb, g_pFunctions->RemoveAllKeyBinds());
}

static void RunMarkerCommand(const char *szVerb, char **a, int n)
{
    if (strcmp(szVerb, "marker") == 0)
        LogCall(szVerb, g_pFunctions->AddMarker((int32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1), FloatArg(a, n, 2),
                                                FloatArg(a, n, 3), FloatArg(a, n, 4), (int32_t)Arg(a, n, 5),
                                                (int32_t)Arg(a, n, 6), (int32_t)Arg(a, n, 7)));
    else if (strcmp(szVerb, "unmarker") == 0)
        LogCall(szVerb, g_pFunctions->RemoveMarker((int32_t)Arg(a, n, 0)));
    else if (strcmp(szVerb, "markerget") == 0)
    {
        int32_t nWorld = 77, nA = 77, nB = 77, nC = 77;
        float fX = 77.0f, fY = 77.0f, fZ = 77.0f;
        int32_t nResult = g_pFunctions->GetMarkerData((int32_t)Arg(a, n, 0), &nWorld, &fX, &fY, &fZ, &nA, &nB, &nC);
        LogLine("%s %d %d %d %g %g %g %d %d %d", szVerb, (int)nResult, (int)g_pFunctions->GetLastErrorCode(),
                (int)nWorld, (double)fX, (double)fY, (double)fZ, (int)nA, (int)nB, (int)nC);
    }
    else if (strcmp(szVerb, "markergetnull") == 0)
        LogCall(szVerb, g_pFunctions->GetMarkerData((int32_t)Arg(a, n, 0), NULL, NULL, NULL, NULL, NULL, NULL, NULL));
}

static void RunCommand(char *szLine)
{
    char *apWords[12];
    int nWords = 0;
    for (char *szWord = strtok(szLine, " \t\r\n"); szWord != NULL && nWords < 12; szWord = strtok(NULL, " \t\r\n"))
        apWords[nWords++] = szWord;
    if (nWords == 0)
        return;
    const char *szVerb = apWords[0];
    char **a = apWords + 1;
    int n = nWords - 1;
    static char s_szName[MAX_CONTENT];
    static char s_szContent[MAX_CONTENT];

    if (strcmp(szVerb, "hide") == 0)
        LogCall(szVerb, g_pFunctions->HideWorldModel((int32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1),
                                                     (int32_t)Arg(a, n, 2), (int32_t)Arg(a, n, 3)));
    else if (strcmp(szVerb, "show") == 0)
        LogCall(szVerb, g_pFunctions->ShowWorldModel((int32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1),
                                                     (int32_t)Arg(a, n, 2), (int32_t)Arg(a, n, 3)));
    else if (strcmp(szVerb, "showall") == 0)
        LogCall(szVerb, g_pFunctions->ShowAllWorldModels());
    else if (strncmp(szVerb, "bind", 4) == 0 || strncmp(szVerb, "unbind", 6) == 0)
        RunKeyBindCommand(szVerb, a, n);
    else if (strstr(szVerb, "marker") != NULL)
        RunMarkerCommand(szVerb, a, n);
    else if (strcmp(szVerb, "text") == 0)
        LogCall(szVerb, g_pFunctions->SetNamedText((uint32_t)Arg(a, n, 0), TextArg(a, n, 2, s_szName),
                                                   TextArg(a, n, 3, s_szContent), (int32_t)Arg(a, n, 1)));
    else if (strcmp(szVerb, "untext") == 0)
        LogCall(szVerb, g_pFunctions->RemoveNamedText((uint32_t)Arg(a, n, 0)));
    else if (strcmp(szVerb, "valid") == 0)
        LogCall(szVerb, g_pFunctions->IsEntityValid((uint32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1)));
    else if (strcmp(szVerb, "world") == 0)
        LogCall(szVerb, g_pFunctions->SetPlayerWorld((int32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1)));
    else if (strcmp(szVerb, "secondworld") == 0)
        LogCall(szVerb, g_pFunctions->SetPlayerSecondWorld((int32_t)Arg(a, n, 0), (int32_t)Arg(a, n, 1)));
    else
        LogLine("unknown %s", szVerb);
}

static void RunBatchCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nSequence;
    (void)nPlayer;
    RunCommand(szCommand);
}

static void OnServerFrame(float fElapsedSeconds)
{
    (void)fElapsedSeconds;
    static long s_nLastSequence;
    const long nSequence = RunNewTestCommands(&s_nLastSequence, RunBatchCommand);
    if (nSequence > 0)
        LogLine("done %ld", nSequence);
}

static void OnKeyBindDown(int32_t nPlayer, int32_t nBind)
{
    LogLine("keydown %d %d", (int)nPlayer, (int)nBind);
}

static void OnKeyBindUp(int32_t nPlayer, int32_t nBind)
{
    LogLine("keyup %d %d", (int)nPlayer, (int)nBind);
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    LogLine("pool %d %d %d", (int)nKind, (int)nId, (int)bDeleted);
}

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("world_rules.log", "a");
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnKeyBindDown = OnKeyBindDown;
    pCallbacks->OnKeyBindUp = OnKeyBindUp;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
