/*
 * A test plugin that calls the player functions of the table when the test
 * asks, in every frame, through the test command file. Each command is one
 * call:
 *   <function> <argument>...        texts in double quotes, null for none
 * and each call appends to calls.log, flushed:
 *   <the line> => <result> <last error>[ <outputs>]
 * Buffer getters name the buffer size as their last argument and print the
 * text after the code; vector getters print the three outputs. A line
 *   batch <tag>
 * is answered with "batch <tag> done" once every line before it ran.
 * Events it records in the same log:
 *   name <slot> <old> <new>, spectate <slot> <target>, state <slot> <old> <new>,
 *   enter <slot> <vehicle> <seat>, exit <slot> <vehicle>
 */
#include "TestPluginSupport.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Words kept after the function name, which has its own place in apArgs. The longest calls here,
   CreateVehicle and AddMarker, take eight. */
#define MAX_ARGS 9
/* Includes the terminating zero. The command file allows longer lines, so RunCommand cuts a
   command to 511 characters before it is split. */
#define MAX_LINE 512

/* Stored by KaloPluginInit as a pointer, not a copy, so the table has to stay valid for every
   later frame and event. */
static PluginFunctionTable *g_pFunctions;
/* NULL when calls.log could not be opened; the commands still run then, but nothing is recorded. */
static FILE *g_pLog;

/* One command in two forms: the untouched line, echoed in front of the result, and the words cut
   from a separate copy of it. */
typedef struct
{
    char szLine[MAX_LINE];
    /* Point into the local buffer of Call, so they are valid only until Call returns. Entry 0 is
       the function name and the arguments count from 1, which is why the readers below are called
       with n from 1 up. */
    char *apArgs[MAX_ARGS + 1];
    /* Counts the name too: a line with a name and two arguments gives 3. Entries of apArgs from
       this index on are not initialised, so each reader checks n against it first. */
    int nArgs;
} SCall;

/* Flushes after each write so that a test polling calls.log sees a result as soon as the call has
   been made. */
static void Out(const char *szFormat, ...)
{
    if (g_pLog == NULL)
        return;
    va_list args;
    va_start(args, szFormat);
    vfprintf(g_pLog, szFormat, args);
    va_end(args);
    fflush(g_pLog);
}

/* Splits the line into the function name and its arguments in place. */
static void Split(SCall *pCall, char *szBuffer)
{
    /* The structure arrives with only szLine filled in, so the count is cleared here. */
    pCall->nArgs = 0;
    char *p = szBuffer;
    /* With MAX_ARGS at 9 the last pass runs with nArgs at 9 and fills the tenth and last entry of
       apArgs. Words beyond that are dropped. */
    while (*p != '\0' && pCall->nArgs <= MAX_ARGS)
    {
        while (*p == ' ')
            ++p;
        /* Trailing spaces end the line here instead of adding an empty argument. */
        if (*p == '\0')
            break;
        char *szStart = p;
        /* A quoted text may hold spaces, and "" gives an empty text. There is no escape for a
           quote inside it, and a text without its closing quote runs to the end of the line. */
        if (*p == '"')
        {
            szStart = ++p;
            while (*p != '\0' && *p != '"')
                ++p;
        }
        else
        {
            while (*p != '\0' && *p != ' ')
                ++p;
        }
        /* Overwrites the space or closing quote and steps past it. At the end of the line p stays
           on the zero, so the loop stops instead of reading beyond the buffer. */
        if (*p != '\0')
            *p++ = '\0';
        /* For SetPlayerName 3 "A B" the entries become SetPlayerName, 3 and A B, and nArgs ends at
           3. */
        pCall->apArgs[pCall->nArgs++] = szStart;
    }
}

/* Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0, so 010 reads as 8. A missing
   argument or a word that is no number gives 0. */
static int32_t I(const SCall *pCall, int n)
{
    return n < pCall->nArgs ? (int32_t)strtoll(pCall->apArgs[n], NULL, 0) : 0;
}

/* Takes the full 32-bit range, such as a colour written 0xFF0000FF. A minus sign wraps: -1 becomes
   0xFFFFFFFF. */
static uint32_t U(const SCall *pCall, int n)
{
    return n < pCall->nArgs ? (uint32_t)strtoull(pCall->apArgs[n], NULL, 0) : 0;
}

/* strtof also reads nan, inf and -inf, so a test can pass non-finite values by name. */
static float F(const SCall *pCall, int n)
{
    return n < pCall->nArgs ? strtof(pCall->apArgs[n], NULL) : 0.0f;
}

/* A missing argument and the word null both become a NULL pointer. Split has already removed the
   quotes, so a quoted "null" is NULL as well; an empty text has to be written as "". */
static const char *S(const SCall *pCall, int n)
{
    if (n >= pCall->nArgs || strcmp(pCall->apArgs[n], "null") == 0)
        return NULL;
    return pCall->apArgs[n];
}

/* A double holds every int32_t, uint32_t and float exactly, so one type serves all plain results.
   Ten digits print the largest uint32_t, 4294967295, in full. */
static void Number(const SCall *pCall, double fResult)
{
    /* The error code is read after the tested call and before any other table call, so it belongs
       to the call named in the line. */
    Out("%s => %.10g %d\n", pCall->szLine, fResult, (int)g_pFunctions->GetLastErrorCode());
}

static void Text(const SCall *pCall, int32_t nCode, const char *szText)
{
    Out("%s => %d %d %s\n", pCall->szLine, (int)nCode, (int)g_pFunctions->GetLastErrorCode(), szText);
}

static void Vector(const SCall *pCall, int32_t nCode, float fX, float fY, float fZ)
{
    /* Nine significant digits are enough to tell any two different floats apart. */
    Out("%s => %d %d %.9g %.9g %.9g\n", pCall->szLine, (int)nCode, (int)g_pFunctions->GetLastErrorCode(), fX, fY, fZ);
}

typedef int32_t (*PFN_TextGetter)(int32_t, char *, uint32_t);
typedef int32_t (*PFN_VectorGetter)(int32_t, float *, float *, float *);

/* Serves the getters whose arguments are an id, a buffer and its size; the size in the command is
   what the getter is told. */
static void CallTextGetter(const SCall *pCall, PFN_TextGetter pfn)
{
    /* The marker shows in the log when the getter wrote nothing, as opposed to writing an empty
       text. */
    char szBuffer[128] = "untouched";
    uint32_t nSize = U(pCall, 2);
    /* Keeps the announced size within the real buffer: 300 becomes 128, while 0 or a small size
       goes through unchanged to test the getter's own limit. A missing size is 0. */
    if (nSize > sizeof(szBuffer))
        nSize = sizeof(szBuffer);
    int32_t nCode = pfn(I(pCall, 1), szBuffer, nSize);
    Text(pCall, nCode, szBuffer);
}

static void CallVectorGetter(const SCall *pCall, PFN_VectorGetter pfn)
{
    /* Starting values that reach the log when the getter leaves its outputs alone, so a failed
       call can be told from one that wrote zeros. */
    float fX = -7.0f, fY = -7.0f, fZ = -7.0f;
    int32_t nCode = pfn(I(pCall, 1), &fX, &fY, &fZ);
    Vector(pCall, nCode, fX, fY, fZ);
}

/* The calls with a plain result; answers 0 for an unknown name. */
static int CallPlain(const SCall *c, const char *n, double *pfResult)
{
    PluginFunctionTable *t = g_pFunctions;
    /* Read as a number before the name is known. For CreateVehicle and AddMarker it is simply
       their first argument, and FindPlayerByName ignores it and takes the same word as text. */
    int32_t p = I(c, 1);
    if (strcmp(n, "IsPlayerAdmin") == 0)
        *pfResult = t->IsPlayerAdmin(p);
    else if (strcmp(n, "SetPlayerAdmin") == 0)
        *pfResult = t->SetPlayerAdmin(p, I(c, 2));
    else if (strcmp(n, "FindPlayerByName") == 0)
        *pfResult = t->FindPlayerByName(S(c, 1));
    else if (strcmp(n, "IsPlayerConnected") == 0)
        *pfResult = t->IsPlayerConnected(p);
    else if (strcmp(n, "IsPlayerStreamedForPlayer") == 0)
        *pfResult = t->IsPlayerStreamedForPlayer(p, I(c, 2));
    else if (strcmp(n, "GetPlayerId") == 0)
        *pfResult = t->GetPlayerId(p);
    else if (strcmp(n, "SetPlayerName") == 0)
        *pfResult = t->SetPlayerName(p, S(c, 2));
    else if (strcmp(n, "GetPlayerState") == 0)
        *pfResult = t->GetPlayerState(p);
    else if (strcmp(n, "SetPlayerOption") == 0)
        *pfResult = t->SetPlayerOption(p, U(c, 2), I(c, 3));
    else if (strcmp(n, "GetPlayerOption") == 0)
        *pfResult = t->GetPlayerOption(p, U(c, 2));
    else if (strcmp(n, "SetPlayerWorld") == 0)
        *pfResult = t->SetPlayerWorld(p, I(c, 2));
    else if (strcmp(n, "GetPlayerWorld") == 0)
        *pfResult = t->GetPlayerWorld(p);
    else if (strcmp(n, "SetPlayerSecondWorld") == 0)
        *pfResult = t->SetPlayerSecondWorld(p, I(c, 2));
    else if (strcmp(n, "GetPlayerSecondWorld") == 0)
        *pfResult = t->GetPlayerSecondWorld(p);
    else if (strcmp(n, "GetPlayerPrivateWorld") == 0)
        *pfResult = t->GetPlayerPrivateWorld(p);
    else if (strcmp(n, "CanPlayerSeeWorld") == 0)
        *pfResult = t->CanPlayerSeeWorld(p, U(c, 2));
    else if (strcmp(n, "SetPlayerColour") == 0)
        *pfResult = t->SetPlayerColour(p, U(c, 2));
    else if (strcmp(n, "GetPlayerColour") == 0)
        *pfResult = t->GetPlayerColour(p);
    else if (strcmp(n, "IsPlayerClientFlagSet") == 0)
        *pfResult = t->IsPlayerClientFlagSet(p);
    else if (strcmp(n, "AddPlayerValue184") == 0)
        *pfResult = t->AddPlayerValue184(p, I(c, 2));
    else if (strcmp(n, "SetPlayerValue184") == 0)
        *pfResult = t->SetPlayerValue184(p, I(c, 2));
    else if (strcmp(n, "GetPlayerValue184") == 0)
        *pfResult = t->GetPlayerValue184(p);
    else if (strcmp(n, "SetPlayerScore") == 0)
        *pfResult = t->SetPlayerScore(p, I(c, 2));
    else if (strcmp(n, "GetPlayerScore") == 0)
        *pfResult = t->GetPlayerScore(p);
    else if (strcmp(n, "SetPlayerValue189") == 0)
        *pfResult = t->SetPlayerValue189(p, I(c, 2));
    else if (strcmp(n, "GetPlayerValue189") == 0)
        *pfResult = t->GetPlayerValue189(p);
    else if (strcmp(n, "SetPlayerHealth") == 0)
        *pfResult = t->SetPlayerHealth(p, F(c, 2));
    else if (strcmp(n, "GetPlayerHealth") == 0)
        *pfResult = t->GetPlayerHealth(p);
    else if (strcmp(n, "SetPlayerArmour") == 0)
        *pfResult = t->SetPlayerArmour(p, F(c, 2));
    else if (strcmp(n, "GetPlayerArmour") == 0)
        *pfResult = t->GetPlayerArmour(p);
    else if (strcmp(n, "SetPlayerOptionByte") == 0)
        *pfResult = t->SetPlayerOptionByte(p, I(c, 2));
    else if (strcmp(n, "GetPlayerOptionByte") == 0)
        *pfResult = t->GetPlayerOptionByte(p);
    else if (strcmp(n, "SetPlayerPosition") == 0)
        *pfResult = t->SetPlayerPosition(p, F(c, 2), F(c, 3), F(c, 4));
    else if (strcmp(n, "SetPlayerVelocity") == 0)
        *pfResult = t->SetPlayerVelocity(p, F(c, 2), F(c, 3), F(c, 4));
    else if (strcmp(n, "AddPlayerSpeed") == 0)
        *pfResult = t->AddPlayerSpeed(p, F(c, 2), F(c, 3), F(c, 4));
    else if (strcmp(n, "SetPlayerHeading") == 0)
        *pfResult = t->SetPlayerHeading(p, F(c, 2));
    else if (strcmp(n, "GetPlayerHeading") == 0)
        *pfResult = t->GetPlayerHeading(p);
    else if (strcmp(n, "SetPlayerAlpha") == 0)
        *pfResult = t->SetPlayerAlpha(p, I(c, 2), I(c, 3));
    else if (strcmp(n, "GetPlayerAlpha") == 0)
        *pfResult = t->GetPlayerAlpha(p);
    else if (strcmp(n, "IsPlayerSyncFlag0Set") == 0)
        *pfResult = t->IsPlayerSyncFlag0Set(p);
    else if (strcmp(n, "IsPlayerSyncFlag1Set") == 0)
        *pfResult = t->IsPlayerSyncFlag1Set(p);
    else if (strcmp(n, "GetPlayerSyncByte") == 0)
        *pfResult = t->GetPlayerSyncByte(p);
    else if (strcmp(n, "GetPlayerKeys") == 0)
        *pfResult = t->GetPlayerKeys(p);
    else if (strcmp(n, "GivePlayerWeapon") == 0)
        *pfResult = t->GivePlayerWeapon(p, I(c, 2), I(c, 3));
    else if (strcmp(n, "SetPlayerWeapon") == 0)
        *pfResult = t->SetPlayerWeapon(p, I(c, 2), I(c, 3));
    else if (strcmp(n, "GetPlayerWeapon") == 0)
        *pfResult = t->GetPlayerWeapon(p);
    else if (strcmp(n, "GetPlayerWeaponAmmo") == 0)
        *pfResult = t->GetPlayerWeaponAmmo(p);
    else if (strcmp(n, "SetPlayerWeaponSlot") == 0)
        *pfResult = t->SetPlayerWeaponSlot(p, U(c, 2));
    else if (strcmp(n, "GetPlayerWeaponSlot") == 0)
        *pfResult = t->GetPlayerWeaponSlot(p);
    else if (strcmp(n, "GetPlayerWeaponInSlot") == 0)
        *pfResult = t->GetPlayerWeaponInSlot(p, U(c, 2));
    else if (strcmp(n, "GetPlayerAmmoInSlot") == 0)
        *pfResult = t->GetPlayerAmmoInSlot(p, U(c, 2));
    else if (strcmp(n, "RemovePlayerWeapon") == 0)
        *pfResult = t->RemovePlayerWeapon(p, I(c, 2));
    else if (strcmp(n, "RemoveAllPlayerWeapons") == 0)
        *pfResult = t->RemoveAllPlayerWeapons(p);
    else if (strcmp(n, "IsPlayerCameraSet") == 0)
        *pfResult = t->IsPlayerCameraSet(p);
    else if (strcmp(n, "GetPlayerSurfaceVehicle") == 0)
        *pfResult = t->GetPlayerSurfaceVehicle(p);
    else if (strcmp(n, "GetPlayerSurfaceObject") == 0)
        *pfResult = t->GetPlayerSurfaceObject(p);
    else if (strcmp(n, "IsPlayerAway") == 0)
        *pfResult = t->IsPlayerAway(p);
    else if (strcmp(n, "GetPlayerSpectateTarget") == 0)
        *pfResult = t->GetPlayerSpectateTarget(p);
    else if (strcmp(n, "SetPlayerSpectateTarget") == 0)
        *pfResult = t->SetPlayerSpectateTarget(p, I(c, 2));
    else if (strcmp(n, "SetPlayerClassByte0") == 0)
        *pfResult = t->SetPlayerClassByte0(p, I(c, 2));
    else if (strcmp(n, "CreateVehicle") == 0)
        *pfResult = t->CreateVehicle(p, I(c, 2), F(c, 3), F(c, 4), F(c, 5), F(c, 6), I(c, 7), I(c, 8));
    else if (strcmp(n, "PutPlayerInVehicle") == 0)
        *pfResult = t->PutPlayerInVehicle(p, I(c, 2), U(c, 3), I(c, 4), I(c, 5));
    else if (strcmp(n, "GetPlayerVehicleEntryState") == 0)
        *pfResult = t->GetPlayerVehicleEntryState(p);
    else if (strcmp(n, "GetPlayerSeat") == 0)
        *pfResult = t->GetPlayerSeat(p);
    else if (strcmp(n, "AddMarker") == 0)
        *pfResult = t->AddMarker(p, I(c, 2), F(c, 3), F(c, 4), F(c, 5), I(c, 6), I(c, 7), I(c, 8));
    else
        return 0;
    /* Reached only when a name matched, so pfResult has been written; on the 0 path the caller's
       value is left as it was. */
    return 1;
}

/* Chooses how a command is run and logged: the batch mark, getters with a text or vector output,
   then the plain calls, with everything else logged as unknown. */
static void Call(SCall *pCall)
{
    char szBuffer[MAX_LINE];
    /* Split writes zeros into its buffer, so it works on a copy and szLine stays whole for the
       log. Both have MAX_LINE bytes, so the copy fits. */
    strcpy(szBuffer, pCall->szLine);
    Split(pCall, szBuffer);
    /* An empty line or one of spaces only makes no call and leaves no log entry. */
    if (pCall->nArgs == 0)
        return;
    const char *szName = pCall->apArgs[0];
    double fResult = 0.0;
    /* Commands run one after another within the frame, so this answer stands in the log behind the
       results of all lines before it. A test can wait for its tag. */
    if (strcmp(szName, "batch") == 0)
        Out("batch %s done\n", S(pCall, 1) != NULL ? S(pCall, 1) : "");
    else if (strcmp(szName, "GetPlayerName") == 0)
        CallTextGetter(pCall, g_pFunctions->GetPlayerName);
    else if (strcmp(szName, "GetPlayerIp") == 0)
        CallTextGetter(pCall, g_pFunctions->GetPlayerIp);
    else if (strcmp(szName, "GetPlayerUniqueId") == 0)
        CallTextGetter(pCall, g_pFunctions->GetPlayerUniqueId);
    else if (strcmp(szName, "GetPlayerPosition") == 0)
        CallVectorGetter(pCall, g_pFunctions->GetPlayerPosition);
    else if (strcmp(szName, "GetPlayerVelocity") == 0)
        CallVectorGetter(pCall, g_pFunctions->GetPlayerVelocity);
    else if (strcmp(szName, "GetPlayerAimVector1") == 0)
        CallVectorGetter(pCall, g_pFunctions->GetPlayerAimVector1);
    else if (CallPlain(pCall, szName, &fResult))
        Number(pCall, fResult);
    else
        Out("%s => unknown\n", pCall->szLine);
}

static void RunCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nSequence;
    (void)nPlayer;
    SCall call;
    /* The command goes in as data through %s, so percent signs in it are not read as a format. */
    snprintf(call.szLine, sizeof(call.szLine), "%s", szCommand);
    Call(&call);
}

static void OnServerFrame(float fElapsedSeconds)
{
    (void)fElapsedSeconds;
    /* Starts at 0, so only lines numbered 1 or higher run. RunNewTestCommands raises it after a
       batch, which keeps the same file from running again in the next frame. */
    static long s_nLastSequence;
    RunNewTestCommands(&s_nLastSequence, RunCommand);
}

/* The event handlers write to the same log as the calls. A call's line is written after the
   function returns, so an event raised during the call comes before that line. */
static void OnPlayerNameChange(int32_t nPlayer, const char *szOld, const char *szNew)
{
    Out("name %d %s %s\n", (int)nPlayer, szOld, szNew);
}

static void OnPlayerSpectate(int32_t nPlayer, int32_t nTarget)
{
    Out("spectate %d %d\n", (int)nPlayer, (int)nTarget);
}

static void OnPlayerEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    Out("enter %d %d %d\n", (int)nPlayer, (int)nVehicle, (int)nSeat);
}

static void OnPlayerExitVehicle(int32_t nPlayer, int32_t nVehicle)
{
    Out("exit %d %d\n", (int)nPlayer, (int)nVehicle);
}

static void OnPlayerStateChange(int32_t nPlayer, int32_t nOld, int32_t nNew)
{
    Out("state %d %d %d\n", (int)nPlayer, (int)nOld, (int)nNew);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    /* Stored before the callbacks are filled in, since the frame handler reaches every function
       through it. */
    g_pFunctions = pFunctions;
    /* Append mode keeps lines from an earlier run, so a test has to allow for older entries or
       remove the file first. */
    g_pLog = fopen("calls.log", "a");
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnPlayerNameChange = OnPlayerNameChange;
    pCallbacks->OnPlayerSpectate = OnPlayerSpectate;
    pCallbacks->OnPlayerStateChange = OnPlayerStateChange;
    pCallbacks->OnPlayerEnterVehicle = OnPlayerEnterVehicle;
    pCallbacks->OnPlayerExitVehicle = OnPlayerExitVehicle;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
