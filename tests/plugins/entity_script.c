/*
 * A test plugin that runs the object and checkpoint functions on a test's
 * orders, given through the test command file; every frame the plugin runs
 * the commands it has not run yet and writes one answer line for each to
 * entity_script.log, tagged t<sequence number>:
 *   <tag> <result> <last error> [outputs...]
 * Commands (<verb> <numbers...>):
 *   object m w x y z a          CreateObject
 *   delete_object o             DeleteObject
 *   move_to o x y z ms          MoveObjectTo        move_by o x y z ms   MoveObjectBy
 *   place o x y z               SetObjectPosition   position o           GetObjectPosition: x y z
 *   rotate_to o x y z w ms      RotateObjectTo      rotate_by o x y z w ms
 *   rotate_to_euler o x y z ms  RotateObjectToEuler rotate_by_euler o x y z ms
 *   rotation o                  GetObjectRotation: x y z w
 *   euler o                     GetObjectRotationEuler: x y z
 *   alpha o a fade              SetObjectAlpha      get_alpha o          GetObjectAlpha
 *   world o w                   SetObjectWorld      get_world o          GetObjectWorld
 *   model o                     GetObjectModel
 *   flag1 o on  / flag2 o on    SetObjectReportFlag1/2
 *   flags o                     IsObjectReportFlag1Set, then 2: f1 f2
 *   object_streamed o p         IsObjectStreamedForPlayer
 *   player_pos p                GetPlayerPosition: x y z
 *   player_object p             GetPlayerSurfaceObject
 *   fill_objects x y z          CreateObject until it fails: count, then the
 *                               code of the failure
 *   checkpoint p w s x y z r g b a radius   CreateCheckpoint
 *   delete_checkpoint c         DeleteCheckpoint
 *   cp_colour c r g b a         SetCheckpointColour get_cp_colour c      r g b a
 *   cp_place c x y z            SetCheckpointPosition cp_position c    x y z
 *   cp_radius c r               SetCheckpointRadius get_cp_radius c
 *   cp_world c w                SetCheckpointWorld  get_cp_world c
 *   cp_owner c                  GetCheckpointOwner  cp_sphere c          IsCheckpointSphere
 *   cp_streamed c p             IsCheckpointStreamedForPlayer
 *   fill_checkpoints x y z      as fill_objects
 *   valid kind id               IsEntityValid
 *   delete_in_events on         delete the object or checkpoint inside its
 *                               shot, touch and crossing events
 *   quiet on                    stop logging pool-change events
 *   recreate on                 create an object and a checkpoint inside
 *                               every deletion event, logged as
 *                               recreate <object> <checkpoint>
 * Events are logged as:
 *   shot <o> <p> <w> | touch <o> <p> | enter <c> <p> | exit <c> <p>
 *   pool <kind> <id> <deleted>
 *   inside <delete result> <error> <model or world after it>
 *   shutdown
 */
#include "TestPluginSupport.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static int g_bDeleteInEvents;
static int g_bQuiet;
static int g_bRecreate;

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

static void Answer(const char *szTag, int nResult, const char *szOutputs)
{
    LogLine("%s %d %d%s%s", szTag, nResult, g_pFunctions->GetLastErrorCode(), szOutputs[0] ? " " : "", szOutputs);
}

static int FillObjects(const double *a, int *pnCode)
{
    int nCount = 0;
    while (g_pFunctions->CreateObject(1000, 0, (float)a[0], (float)a[1], (float)a[2], 255) >= 0)
        ++nCount;
    *pnCode = g_pFunctions->GetLastErrorCode();
    return nCount;
}

static int FillCheckpoints(const double *a, int *pnCode)
{
    int nCount = 0;
    while (g_pFunctions->CreateCheckpoint(-1, 0, 1, (float)a[0], (float)a[1], (float)a[2], 1, 2, 3, 4, 5.0f) >= 0)
        ++nCount;
    *pnCode = g_pFunctions->GetLastErrorCode();
    return nCount;
}

/* Commands whose answer carries outputs; 1 when the verb was one of them. */
static int RunGetter(const char *szTag, const char *szVerb, const double *a)
{
    char szOut[128] = "";
    int n = (int)a[0];
    int nResult;
    float fX, fY, fZ, fW;
    int32_t nR, nG, nB, nA;
    if (strcmp(szVerb, "position") == 0)
    {
        nResult = g_pFunctions->GetObjectPosition(n, &fX, &fY, &fZ);
        snprintf(szOut, sizeof(szOut), "%.4f %.4f %.4f", fX, fY, fZ);
    }
    else if (strcmp(szVerb, "rotation") == 0)
    {
        nResult = g_pFunctions->GetObjectRotation(n, &fX, &fY, &fZ, &fW);
        snprintf(szOut, sizeof(szOut), "%.4f %.4f %.4f %.4f", fX, fY, fZ, fW);
    }
    else if (strcmp(szVerb, "euler") == 0)
    {
        nResult = g_pFunctions->GetObjectRotationEuler(n, &fX, &fY, &fZ);
        snprintf(szOut, sizeof(szOut), "%.4f %.4f %.4f", fX, fY, fZ);
    }
    else if (strcmp(szVerb, "player_pos") == 0)
    {
        nResult = g_pFunctions->GetPlayerPosition(n, &fX, &fY, &fZ);
        snprintf(szOut, sizeof(szOut), "%.4f %.4f %.4f", fX, fY, fZ);
    }
    else if (strcmp(szVerb, "player_object") == 0)
        nResult = g_pFunctions->GetPlayerSurfaceObject(n);
    else if (strcmp(szVerb, "cp_position") == 0)
    {
        nResult = g_pFunctions->GetCheckpointPosition(n, &fX, &fY, &fZ);
        snprintf(szOut, sizeof(szOut), "%.4f %.4f %.4f", fX, fY, fZ);
    }
    else if (strcmp(szVerb, "get_cp_colour") == 0)
    {
        nR = nG = nB = nA = -1;
        nResult = g_pFunctions->GetCheckpointColour(n, &nR, &nG, &nB, &nA);
        snprintf(szOut, sizeof(szOut), "%d %d %d %d", nR, nG, nB, nA);
    }
    else if (strcmp(szVerb, "flags") == 0)
    {
        nResult = g_pFunctions->IsObjectReportFlag1Set(n);
        snprintf(szOut, sizeof(szOut), "%d", g_pFunctions->IsObjectReportFlag2Set(n));
    }
    else if (strcmp(szVerb, "get_cp_radius") == 0)
    {
        float fRadius = g_pFunctions->GetCheckpointRadius(n);
        nResult = 0;
        snprintf(szOut, sizeof(szOut), "%.4f", fRadius);
    }
    else if (strcmp(szVerb, "fill_objects") == 0 || strcmp(szVerb, "fill_checkpoints") == 0)
    {
        int nCode = 0;
        nResult = szVerb[5] == 'o' ? FillObjects(a, &nCode) : FillCheckpoints(a, &nCode);
        LogLine("%s %d %d", szTag, nResult, nCode);
        return 1;
    }
    else
        return 0;
    Answer(szTag, nResult, szOut);
    return 1;
}

static int RunAction(const char *szVerb, const double *a)
{
    PluginFunctionTable *f = g_pFunctions;
    int n = (int)a[0];
    float x = (float)a[1], y = (float)a[2], z = (float)a[3];
    if (strcmp(szVerb, "object") == 0)
        return f->CreateObject(n, (int)a[1], (float)a[2], (float)a[3], (float)a[4], (int)a[5]);
    if (strcmp(szVerb, "delete_object") == 0)
        return f->DeleteObject(n);
    if (strcmp(szVerb, "move_to") == 0)
        return f->MoveObjectTo(n, x, y, z, (int)a[4]);
    if (strcmp(szVerb, "move_by") == 0)
        return f->MoveObjectBy(n, x, y, z, (int)a[4]);
    if (strcmp(szVerb, "place") == 0)
        return f->SetObjectPosition(n, x, y, z);
    if (strcmp(szVerb, "rotate_to") == 0)
        return f->RotateObjectTo(n, x, y, z, (float)a[4], (int)a[5]);
    if (strcmp(szVerb, "rotate_by") == 0)
        return f->RotateObjectBy(n, x, y, z, (float)a[4], (int)a[5]);
    if (strcmp(szVerb, "rotate_to_euler") == 0)
        return f->RotateObjectToEuler(n, x, y, z, (int)a[4]);
    if (strcmp(szVerb, "rotate_by_euler") == 0)
        return f->RotateObjectByEuler(n, x, y, z, (int)a[4]);
    if (strcmp(szVerb, "alpha") == 0)
        return f->SetObjectAlpha(n, (int)a[1], (int)a[2]);
    if (strcmp(szVerb, "get_alpha") == 0)
        return f->GetObjectAlpha(n);
    if (strcmp(szVerb, "world") == 0)
        return f->SetObjectWorld(n, (int)a[1]);
    if (strcmp(szVerb, "get_world") == 0)
        return f->GetObjectWorld(n);
    if (strcmp(szVerb, "model") == 0)
        return f->GetObjectModel(n);
    if (strcmp(szVerb, "flag1") == 0)
        return f->SetObjectReportFlag1(n, (int)a[1]);
    if (strcmp(szVerb, "flag2") == 0)
        return f->SetObjectReportFlag2(n, (int)a[1]);
    if (strcmp(szVerb, "object_streamed") == 0)
        return f->IsObjectStreamedForPlayer(n, (int)a[1]);
    if (strcmp(szVerb, "checkpoint") == 0)
        return f->CreateCheckpoint(n, (int)a[1], (int)a[2], (float)a[3], (float)a[4], (float)a[5], (int)a[6], (int)a[7],
                                   (int)a[8], (int)a[9], (float)a[10]);
    if (strcmp(szVerb, "delete_checkpoint") == 0)
        return f->DeleteCheckpoint(n);
    if (strcmp(szVerb, "cp_colour") == 0)
        return f->SetCheckpointColour(n, (int)a[1], (int)a[2], (int)a[3], (int)a[4]);
    if (strcmp(szVerb, "cp_place") == 0)
        return f->SetCheckpointPosition(n, x, y, z);
    if (strcmp(szVerb, "cp_radius") == 0)
        return f->SetCheckpointRadius(n, x);
    if (strcmp(szVerb, "cp_world") == 0)
        return f->SetCheckpointWorld(n, (int)a[1]);
    if (strcmp(szVerb, "get_cp_world") == 0)
        return f->GetCheckpointWorld(n);
    if (strcmp(szVerb, "cp_owner") == 0)
        return f->GetCheckpointOwner(n);
    if (strcmp(szVerb, "cp_sphere") == 0)
        return f->IsCheckpointSphere(n);
    if (strcmp(szVerb, "cp_streamed") == 0)
        return f->IsCheckpointStreamedForPlayer(n, (int)a[1]);
    if (strcmp(szVerb, "valid") == 0)
        return f->IsEntityValid((uint32_t)n, (int)a[1]);
    if (strcmp(szVerb, "delete_in_events") == 0)
        return g_bDeleteInEvents = n;
    if (strcmp(szVerb, "quiet") == 0)
        return g_bQuiet = n;
    if (strcmp(szVerb, "recreate") == 0)
        return g_bRecreate = n;
    return -9999;
}

/* The answer's tag is the command's sequence number after a "t". */
static void RunCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nPlayer;
    char szTag[32], szVerb[32];
    snprintf(szTag, sizeof(szTag), "t%ld", nSequence);
    double a[12] = {0};
    int nRead = sscanf(szCommand, "%31s %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", szVerb, &a[0], &a[1], &a[2],
                       &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9], &a[10], &a[11]);
    if (nRead < 1)
        return;
    if (!RunGetter(szTag, szVerb, a))
        Answer(szTag, RunAction(szVerb, a), "");
}

static void OnServerFrame(float fElapsed)
{
    (void)fElapsed;
    static long s_nLastSequence;
    RunNewTestCommands(&s_nLastSequence, RunCommand);
}

/* A deletion inside the event only marks the entity: it is still read. */
static void DeleteInside(int nKind, int nId)
{
    if (!g_bDeleteInEvents)
        return;
    if (nKind == ENTITY_POOL_OBJECT)
    {
        int nResult = g_pFunctions->DeleteObject(nId);
        int nCode = g_pFunctions->GetLastErrorCode();
        LogLine("inside %d %d %d", nResult, nCode, g_pFunctions->GetObjectModel(nId));
    }
    else
    {
        int nResult = g_pFunctions->DeleteCheckpoint(nId);
        int nCode = g_pFunctions->GetLastErrorCode();
        LogLine("inside %d %d %d", nResult, nCode, g_pFunctions->GetCheckpointWorld(nId));
    }
}

static void OnObjectShot(int32_t nObject, int32_t nPlayer, int32_t nWeapon)
{
    LogLine("shot %d %d %d", nObject, nPlayer, nWeapon);
    DeleteInside(ENTITY_POOL_OBJECT, nObject);
}

static void OnObjectTouched(int32_t nObject, int32_t nPlayer)
{
    LogLine("touch %d %d", nObject, nPlayer);
    DeleteInside(ENTITY_POOL_OBJECT, nObject);
}

static void OnCheckpointEntered(int32_t nCheckpoint, int32_t nPlayer)
{
    LogLine("enter %d %d", nCheckpoint, nPlayer);
    DeleteInside(ENTITY_POOL_CHECKPOINT, nCheckpoint);
}

static void OnCheckpointExited(int32_t nCheckpoint, int32_t nPlayer)
{
    LogLine("exit %d %d", nCheckpoint, nPlayer);
    DeleteInside(ENTITY_POOL_CHECKPOINT, nCheckpoint);
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    if (!g_bQuiet)
        LogLine("pool %d %d %d", nKind, nId, bDeleted);
    if (g_bRecreate && bDeleted)
    {
        int nObject = g_pFunctions->CreateObject(1, 0, 0.0f, 0.0f, 0.0f, 255);
        int nCheckpoint = g_pFunctions->CreateCheckpoint(-1, 0, 0, 0.0f, 0.0f, 0.0f, 1, 2, 3, 4, 1.0f);
        LogLine("recreate %d %d", nObject, nCheckpoint);
    }
}

static void OnServerShutdown(void)
{
    LogLine("shutdown");
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("entity_script.log", "a");
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnObjectShot = OnObjectShot;
    pCallbacks->OnObjectTouched = OnObjectTouched;
    pCallbacks->OnCheckpointEntered = OnCheckpointEntered;
    pCallbacks->OnCheckpointExited = OnCheckpointExited;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}
