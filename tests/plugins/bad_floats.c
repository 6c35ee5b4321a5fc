/*
 * A test plugin that calls every function of the table taking a float or
 * double argument with NaN, +inf and -inf, one argument at a time, and
 * checks that each call fails with the out-of-range code and leaves what the
 * matching getter reads unchanged.
 *
 * The client's script data drives it:
 *   setup   creates a vehicle, an object, a pickup and a checkpoint next to
 *           player 0, in his world, with finite values;
 *   table   runs the table;
 *   prime   readies what the additive functions add to: each speed call
 *           once with 3e38 (taken: still finite), the object turned;
 *   overflow  calls each with 3e38: every sum or product would pass the
 *           largest float, so each call must fail like a non-finite
 *           argument and change nothing.
 * Everything goes to bad_floats.log, flushed at once:
 *   setup <vehicle> <object> <pickup> <checkpoint>
 *   slot <name> <calls>                       one line per function
 *   wrong <name> <argument> <value> <result> <code> <getter unchanged>
 *   table done <wrong calls>
 *   refused <name> <code>                    a readying call refused
 *   prime done <refused calls>
 *   wrong <name> sum <result> <code> <getter unchanged>
 *   overflow done <wrong calls>
 */
#include "TestPluginSupport.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

/* Size of the argument and read-back arrays. The widest call, SetPlayerCamera, takes six floats,
   and no reader writes more than four values. */
#define MAX_VALUES 8

/* The server's table, stored by KaloPluginInit; each Call and Read function below goes through it. */
static PluginFunctionTable *f;
static FILE *g_pLog;
/* Filled in by Setup. Until then the ids are -1 and the player and world are 0, so the setup
   command has to come before the others. */
static int32_t g_nPlayer, g_nWorld, g_nVehicle = -1, g_nObject = -1, g_nPickup = -1, g_nCheckpoint = -1;

/* A call with its float arguments in a[], a getter writing what it reads
   into out[] (NULL when the function has none to compare with), and the
   result of a failed call: the code, or -1 for a creation. */
typedef int32_t (*PFN_Call)(const double *a);
/* A reader writes only the entries it has values for. The caller zeroes the array first, so the
   remaining entries compare equal. */
typedef void (*PFN_Read)(double *out);

/* One row of the table test: how to call a function with values from an array, and how to tell
   that it refused them. */
typedef struct
{
    const char *szName;
    /* How many leading entries of a[] the call uses. Each of them takes its turn as the bad one,
       so a count that is too low leaves an argument untested. */
    int nFloats;
    PFN_Call pfnCall;
    /* Must read the same entity or setting that pfnCall writes, otherwise the unchanged check says
       nothing about the call. */
    PFN_Read pfnRead;
    /* Only the return value differs between rows; the last error code has to be the out-of-range
       one for creations too. */
    int32_t nFailure;
} SSlot;

/* Widening a float to double is exact, so two readings are equal here exactly when the floats
   were. */
static void Read3(double *out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

/* How many ids of the pool kind exist: a refused creation adds none. */
static void CountEntities(double *out, uint32_t nKind, int32_t nFirst, int32_t nLast)
{
    /* Both ends of the range are included: 0 to 99 asks about 100 ids. One entity more or less
       changes the count and so fails the comparison. */
    int32_t nCount = 0;
    for (int32_t n = nFirst; n <= nLast; ++n)
        nCount += f->IsEntityValid(nKind, n) ? 1 : 0;
    out[0] = nCount;
}

/* Settings. */
static int32_t CallWorldBounds(const double *a)
{
    /* The casts keep NaN and the infinities as they are, so the function receives the bad value
       itself. The same holds in the calls below. */
    return f->SetWorldBounds((float)a[0], (float)a[1], (float)a[2], (float)a[3]);
}
static void ReadWorldBounds(double *out)
{
    float b[4];
    f->GetWorldBounds(&b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i)
        out[i] = b[i];
}
/* The third and fourth values are the floats under test. The integers are fixed, so only a float
   can be the reason for a refusal. */
static int32_t CallSevenWords(const double *a)
{
    return f->SetSevenWordBlock(1, 2, (float)a[0], (float)a[1], 5, 6, 7);
}
static void ReadSevenWords(double *out)
{
    /* The getter fills all seven outputs, but only the two floats are passed on for comparison. */
    int32_t n1, n2, n5, n6, n7;
    float f3, f4;
    f->GetSevenWordBlock(&n1, &n2, &f3, &f4, &n5, &n6, &n7);
    out[0] = f3;
    out[1] = f4;
}
/* The four numbered settings and the respawn height share one pattern: one float in, and a getter
   that reads it straight back. */
static int32_t CallFloat1(const double *a)
{
    return f->SetSettingsFloat1((float)a[0]);
}
static void ReadFloat1(double *out)
{
    out[0] = f->GetSettingsFloat1();
}
static int32_t CallFloat2(const double *a)
{
    return f->SetSettingsFloat2((float)a[0]);
}
static void ReadFloat2(double *out)
{
    out[0] = f->GetSettingsFloat2();
}
static int32_t CallFloat3(const double *a)
{
    return f->SetSettingsFloat3((float)a[0]);
}
static void ReadFloat3(double *out)
{
    out[0] = f->GetSettingsFloat3();
}
static int32_t CallFloat4(const double *a)
{
    return f->SetSettingsFloat4((float)a[0]);
}
static void ReadFloat4(double *out)
{
    out[0] = f->GetSettingsFloat4();
}
static int32_t CallRespawnHeight(const double *a)
{
    return f->SetVehicleRespawnHeight((float)a[0]);
}
static void ReadRespawnHeight(double *out)
{
    out[0] = f->GetVehicleRespawnHeight();
}

/* Notices, weapon data, markers, classes. */
static int32_t CallExplosion(const double *a)
{
    /* There is no reader for this one, so its row is judged by the result and the error code
       alone. */
    return f->CreateExplosion(g_nWorld, 1, (float)a[0], (float)a[1], (float)a[2], -1, 0);
}
static int32_t CallWeaponData(const double *a)
{
    /* Passed as a double without a cast. The indexes 22 and 2 must match those in ReadWeaponData,
       or the comparison looks at another value. */
    return f->SetWeaponDataValue(22, 2, a[0]);
}
static void ReadWeaponData(double *out)
{
    out[0] = f->GetWeaponDataValue(22, 2);
}
static int32_t CallMarker(const double *a)
{
    return f->AddMarker(7, g_nWorld, (float)a[0], (float)a[1], (float)a[2], 1, 2, 3);
}
static void ReadMarkers(double *out)
{
    /* A creation has no stored value to read back, so the number of markers stands in for it: it
       must be the same before and after. */
    CountEntities(out, ENTITY_POOL_MARKER, 0, 99);
}
static int32_t CallSpawnClass(const double *a)
{
    /* Only the position and the fourth float come from the array; the other arguments are
       constants, so they are the same on every call. */
    return f->AddSpawnClass(0, 0xFFFFFFFF, 0, (float)a[0], (float)a[1], (float)a[2], (float)a[3], 0, 0, 0, 0, 0, 0);
}
static int32_t CallClassPlayer(const double *a)
{
    return f->SetClassSelectPlayerPosition((float)a[0], (float)a[1], (float)a[2]);
}
static int32_t CallClassCamera(const double *a)
{
    return f->SetClassSelectCameraPosition((float)a[0], (float)a[1], (float)a[2]);
}
static int32_t CallClassLookAt(const double *a)
{
    return f->SetClassSelectCameraLookAt((float)a[0], (float)a[1], (float)a[2]);
}

/* The player. */
static int32_t CallHealth(const double *a)
{
    return f->SetPlayerHealth(g_nPlayer, (float)a[0]);
}
static void ReadHealth(double *out)
{
    out[0] = f->GetPlayerHealth(g_nPlayer);
}
static int32_t CallArmour(const double *a)
{
    return f->SetPlayerArmour(g_nPlayer, (float)a[0]);
}
static void ReadArmour(double *out)
{
    out[0] = f->GetPlayerArmour(g_nPlayer);
}
static int32_t CallPlayerPosition(const double *a)
{
    return f->SetPlayerPosition(g_nPlayer, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadPlayerPosition(double *out)
{
    float x, y, z;
    f->GetPlayerPosition(g_nPlayer, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallPlayerVelocity(const double *a)
{
    return f->SetPlayerVelocity(g_nPlayer, (float)a[0], (float)a[1], (float)a[2]);
}
/* Adds to the velocity instead of replacing it, yet shares ReadPlayerVelocity with the setter,
   since both change the same stored value. */
static int32_t CallPlayerSpeed(const double *a)
{
    return f->AddPlayerSpeed(g_nPlayer, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadPlayerVelocity(double *out)
{
    float x, y, z;
    f->GetPlayerVelocity(g_nPlayer, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallHeading(const double *a)
{
    return f->SetPlayerHeading(g_nPlayer, (float)a[0]);
}
static void ReadHeading(double *out)
{
    out[0] = f->GetPlayerHeading(g_nPlayer);
}
static int32_t CallCamera(const double *a)
{
    /* The six floats are two groups of three. In TryBadValue the defaults make them 1, 2, 10 and
       1, 0, 0. */
    return f->SetPlayerCamera(g_nPlayer, (float)a[0], (float)a[1], (float)a[2], (float)a[3], (float)a[4], (float)a[5]);
}
static void ReadCamera(double *out)
{
    /* Compares the answer of IsPlayerCameraSet, not the coordinates, so it notices a refused call
       that switched a camera on. */
    out[0] = f->IsPlayerCameraSet(g_nPlayer);
}

/* Vehicles. */
static int32_t CallCreateVehicle(const double *a)
{
    return f->CreateVehicle(140, g_nWorld, (float)a[0], (float)a[1], (float)a[2], (float)a[3], 1, 1);
}
static void ReadVehicles(double *out)
{
    /* The count starts at id 1 here, while markers, pickups, checkpoints and objects are counted
       from 0. */
    CountEntities(out, ENTITY_POOL_VEHICLE, 1, 1000);
}
static int32_t CallVehiclePosition(const double *a)
{
    return f->SetVehiclePosition(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 0);
}
static void ReadVehiclePosition(double *out)
{
    float x, y, z;
    f->GetVehiclePosition(g_nVehicle, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallVehicleRotation(const double *a)
{
    return f->SetVehicleRotation(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], (float)a[3]);
}
/* Takes three angles where the call above takes four components. Both are compared through the
   four components that ReadVehicleRotation returns. */
static int32_t CallVehicleRotationEuler(const double *a)
{
    return f->SetVehicleRotationEuler(g_nVehicle, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadVehicleRotation(double *out)
{
    float x, y, z, w;
    f->GetVehicleRotation(g_nVehicle, &x, &y, &z, &w);
    Read3(out, x, y, z);
    out[3] = w;
}
static int32_t CallVehicleSpeed(const double *a)
{
    /* The last two arguments choose adding and the relative form, as the rows of g_aSumSlots show.
       Here it adds in the plain form, which lets the same function serve the table, the prime and
       the overflow runs. */
    return f->SetVehicleSpeed(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 1, 0);
}
static void ReadVehicleSpeed(double *out)
{
    float x, y, z;
    /* The last argument is the same in both readings, so the two are in the same form and can be
       compared. */
    f->GetVehicleSpeed(g_nVehicle, &x, &y, &z, 0);
    Read3(out, x, y, z);
}
static int32_t CallVehicleTurnSpeed(const double *a)
{
    /* Sets instead of adding, and uses the relative form. The adding variants are separate
       functions further down, so the table and the overflow run cover different modes. */
    return f->SetVehicleTurnSpeed(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 0, 1);
}
static void ReadVehicleTurnSpeed(double *out)
{
    float x, y, z;
    f->GetVehicleTurnSpeed(g_nVehicle, &x, &y, &z, 0);
    Read3(out, x, y, z);
}
static int32_t CallSpawnPosition(const double *a)
{
    return f->SetVehicleSpawnPosition(g_nVehicle, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadSpawnPosition(double *out)
{
    float x, y, z;
    f->GetVehicleSpawnPosition(g_nVehicle, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallSpawnRotation(const double *a)
{
    return f->SetVehicleSpawnRotation(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], (float)a[3]);
}
static int32_t CallSpawnRotationEuler(const double *a)
{
    return f->SetVehicleSpawnRotationEuler(g_nVehicle, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadSpawnRotation(double *out)
{
    float x, y, z, w;
    f->GetVehicleSpawnRotation(g_nVehicle, &x, &y, &z, &w);
    Read3(out, x, y, z);
    out[3] = w;
}
static int32_t CallVehicleHealth(const double *a)
{
    return f->SetVehicleHealth(g_nVehicle, (float)a[0]);
}
static void ReadVehicleHealth(double *out)
{
    out[0] = f->GetVehicleHealth(g_nVehicle);
}
static int32_t CallModelRule(const double *a)
{
    /* Model 140 is also the model of the vehicle made by Setup. The rule index must agree with
       ReadModelRule; the vehicle's own rule below uses index 2. */
    return f->SetModelHandlingRule(140, 1, a[0]);
}
static void ReadModelRule(double *out)
{
    out[0] = f->GetModelHandlingRule(140, 1);
}
static int32_t CallVehicleRule(const double *a)
{
    return f->SetVehicleHandlingRule(g_nVehicle, 2, a[0]);
}
static void ReadVehicleRule(double *out)
{
    out[0] = f->GetVehicleHandlingRule(g_nVehicle, 2);
}

/* Pickups and checkpoints. */
static int32_t CallCreatePickup(const double *a)
{
    return f->CreatePickup(366, g_nWorld, 1, (float)a[0], (float)a[1], (float)a[2], 255, 0);
}
static void ReadPickups(double *out)
{
    CountEntities(out, ENTITY_POOL_PICKUP, 0, 1999);
}
static int32_t CallPickupPosition(const double *a)
{
    return f->SetPickupPosition(g_nPickup, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadPickupPosition(double *out)
{
    float x, y, z;
    f->GetPickupPosition(g_nPickup, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallCreateCheckpoint(const double *a)
{
    /* The first three floats are the position and the fourth is passed last, behind four fixed
       integers. This is why the row in g_aSlots counts four. */
    return f->CreateCheckpoint(-1, g_nWorld, 1, (float)a[0], (float)a[1], (float)a[2], 1, 2, 3, 4, (float)a[3]);
}
static void ReadCheckpoints(double *out)
{
    CountEntities(out, ENTITY_POOL_CHECKPOINT, 0, 1999);
}
static int32_t CallCheckpointPosition(const double *a)
{
    return f->SetCheckpointPosition(g_nCheckpoint, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadCheckpointPosition(double *out)
{
    float x, y, z;
    f->GetCheckpointPosition(g_nCheckpoint, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallCheckpointRadius(const double *a)
{
    return f->SetCheckpointRadius(g_nCheckpoint, (float)a[0]);
}
static void ReadCheckpointRadius(double *out)
{
    out[0] = f->GetCheckpointRadius(g_nCheckpoint);
}

/* Objects. */
static int32_t CallCreateObject(const double *a)
{
    return f->CreateObject(1000, g_nWorld, (float)a[0], (float)a[1], (float)a[2], 255);
}
static void ReadObjects(double *out)
{
    CountEntities(out, ENTITY_POOL_OBJECT, 0, 2999);
}
static int32_t CallMoveTo(const double *a)
{
    /* The move and rotate calls of the table all pass 100 as their last argument; only
       CallTurnObject passes 0. */
    return f->MoveObjectTo(g_nObject, (float)a[0], (float)a[1], (float)a[2], 100);
}
static int32_t CallMoveBy(const double *a)
{
    return f->MoveObjectBy(g_nObject, (float)a[0], (float)a[1], (float)a[2], 100);
}
static int32_t CallObjectPosition(const double *a)
{
    return f->SetObjectPosition(g_nObject, (float)a[0], (float)a[1], (float)a[2]);
}
static void ReadObjectPosition(double *out)
{
    float x, y, z;
    f->GetObjectPosition(g_nObject, &x, &y, &z);
    Read3(out, x, y, z);
}
static int32_t CallRotateTo(const double *a)
{
    return f->RotateObjectTo(g_nObject, (float)a[0], (float)a[1], (float)a[2], (float)a[3], 100);
}
static int32_t CallRotateToEuler(const double *a)
{
    return f->RotateObjectToEuler(g_nObject, (float)a[0], (float)a[1], (float)a[2], 100);
}
static int32_t CallRotateBy(const double *a)
{
    /* Multiplies a turn onto the stored rotation. It serves the table with one bad component and
       RunOverflow with four huge ones. */
    return f->RotateObjectBy(g_nObject, (float)a[0], (float)a[1], (float)a[2], (float)a[3], 100);
}
static int32_t CallRotateByEuler(const double *a)
{
    return f->RotateObjectByEuler(g_nObject, (float)a[0], (float)a[1], (float)a[2], 100);
}
static void ReadObjectRotation(double *out)
{
    float x, y, z, w;
    f->GetObjectRotation(g_nObject, &x, &y, &z, &w);
    Read3(out, x, y, z);
    out[3] = w;
}

/* Every function of the table with a float or double argument. Functions
   without a getter of what they store are checked by their result and by
   what the clients receive. SendPositionedNotice takes NaN as "the whole
   world" and is checked with the infinities in its own test. */
static const SSlot g_aSlots[] = {
    {"SetWorldBounds", 4, CallWorldBounds, ReadWorldBounds, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetSevenWordBlock", 2, CallSevenWords, ReadSevenWords, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetSettingsFloat1", 1, CallFloat1, ReadFloat1, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetSettingsFloat2", 1, CallFloat2, ReadFloat2, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetSettingsFloat3", 1, CallFloat3, ReadFloat3, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetSettingsFloat4", 1, CallFloat4, ReadFloat4, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleRespawnHeight", 1, CallRespawnHeight, ReadRespawnHeight, PLUGIN_ERROR_OUT_OF_RANGE},
    {"CreateExplosion", 3, CallExplosion, NULL, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetWeaponDataValue", 1, CallWeaponData, ReadWeaponData, PLUGIN_ERROR_OUT_OF_RANGE},
    {"AddMarker", 3, CallMarker, ReadMarkers, -1},
    {"AddSpawnClass", 4, CallSpawnClass, NULL, -1},
    {"SetClassSelectPlayerPosition", 3, CallClassPlayer, NULL, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetClassSelectCameraPosition", 3, CallClassCamera, NULL, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetClassSelectCameraLookAt", 3, CallClassLookAt, NULL, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerHealth", 1, CallHealth, ReadHealth, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerArmour", 1, CallArmour, ReadArmour, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerPosition", 3, CallPlayerPosition, ReadPlayerPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerVelocity", 3, CallPlayerVelocity, ReadPlayerVelocity, PLUGIN_ERROR_OUT_OF_RANGE},
    {"AddPlayerSpeed", 3, CallPlayerSpeed, ReadPlayerVelocity, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerHeading", 1, CallHeading, ReadHeading, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetPlayerCamera", 6, CallCamera, ReadCamera, PLUGIN_ERROR_OUT_OF_RANGE},
    {"CreateVehicle", 4, CallCreateVehicle, ReadVehicles, -1},
    {"SetVehiclePosition", 3, CallVehiclePosition, ReadVehiclePosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleRotation", 4, CallVehicleRotation, ReadVehicleRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleRotationEuler", 3, CallVehicleRotationEuler, ReadVehicleRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleSpeed", 3, CallVehicleSpeed, ReadVehicleSpeed, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleTurnSpeed", 3, CallVehicleTurnSpeed, ReadVehicleTurnSpeed, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleSpawnPosition", 3, CallSpawnPosition, ReadSpawnPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleSpawnRotation", 4, CallSpawnRotation, ReadSpawnRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleSpawnRotationEuler", 3, CallSpawnRotationEuler, ReadSpawnRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleHealth", 1, CallVehicleHealth, ReadVehicleHealth, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetModelHandlingRule", 1, CallModelRule, ReadModelRule, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetVehicleHandlingRule", 1, CallVehicleRule, ReadVehicleRule, PLUGIN_ERROR_OUT_OF_RANGE},
    {"CreatePickup", 3, CallCreatePickup, ReadPickups, -1},
    {"SetPickupPosition", 3, CallPickupPosition, ReadPickupPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"CreateCheckpoint", 4, CallCreateCheckpoint, ReadCheckpoints, -1},
    {"SetCheckpointPosition", 3, CallCheckpointPosition, ReadCheckpointPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetCheckpointRadius", 1, CallCheckpointRadius, ReadCheckpointRadius, PLUGIN_ERROR_OUT_OF_RANGE},
    {"CreateObject", 3, CallCreateObject, ReadObjects, -1},
    {"MoveObjectTo", 3, CallMoveTo, ReadObjectPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"MoveObjectBy", 3, CallMoveBy, ReadObjectPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"SetObjectPosition", 3, CallObjectPosition, ReadObjectPosition, PLUGIN_ERROR_OUT_OF_RANGE},
    {"RotateObjectTo", 4, CallRotateTo, ReadObjectRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"RotateObjectToEuler", 3, CallRotateToEuler, ReadObjectRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"RotateObjectBy", 4, CallRotateBy, ReadObjectRotation, PLUGIN_ERROR_OUT_OF_RANGE},
    {"RotateObjectByEuler", 3, CallRotateByEuler, ReadObjectRotation, PLUGIN_ERROR_OUT_OF_RANGE},
};

/* One bad value in one argument; the others are finite and plausible.
   Answers 1 when the call was refused as it must be. */
static int TryBadValue(const SSlot *pSlot, int nArgument, double dBad)
{
    /* Finite defaults for every argument. When argument 2 is tested with NaN the call sees 1, 2,
       NaN, 1, so a refusal can only come from that one value. */
    double a[MAX_VALUES] = {1.0, 2.0, 10.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    a[nArgument] = dBad;
    /* Zeroed so that entries a reader does not write match. For a row without a reader both arrays
       stay zero and the unchanged check passes by itself. */
    double adBefore[MAX_VALUES] = {0}, adAfter[MAX_VALUES] = {0};
    if (pSlot->pfnRead != NULL)
        pSlot->pfnRead(adBefore);
    int32_t nResult = pSlot->pfnCall(a);
    /* Read before the second getter call, which goes through the same table and could replace the
       code of the call under test. */
    int nCode = (int)f->GetLastErrorCode();
    if (pSlot->pfnRead != NULL)
        pSlot->pfnRead(adAfter);
    /* Bytes, so that a NaN read back twice compares equal. */
    int bUnchanged = memcmp(adBefore, adAfter, sizeof(adBefore)) == 0;
    /* All three must hold: the expected result, the error code, and the same bytes read before and
       after. A call that reports the error but has stored the value still counts as wrong. */
    if (nResult == pSlot->nFailure && nCode == PLUGIN_ERROR_OUT_OF_RANGE && bUnchanged)
        return 1;
    /* The value prints as nan, inf or -inf, and the last number is 1 when the stored value was
       unchanged, so the line shows which of the checks failed. */
    WriteLogLine(g_pLog, "wrong %s %d %g %d %d %d\n", pSlot->szName, nArgument, dBad, (int)nResult, nCode, bUnchanged);
    return 0;
}

static void RunTable(void)
{
    /* The three kinds of non-finite value; a check by comparison with a limit can catch one
       infinity and miss the other, or NaN. */
    const double adBad[] = {NAN, INFINITY, -INFINITY};
    int nWrong = 0;
    for (size_t i = 0; i < sizeof(g_aSlots) / sizeof(g_aSlots[0]); ++i)
    {
        const SSlot *pSlot = &g_aSlots[i];
        int nCalls = 0;
        for (int nArgument = 0; nArgument < pSlot->nFloats; ++nArgument)
        {
            /* nCalls rises with each value tried, so a row ends at three times its nFloats: 12 for
               SetWorldBounds and 18 for SetPlayerCamera. */
            for (size_t v = 0; v < sizeof(adBad) / sizeof(adBad[0]); ++v, ++nCalls)
                nWrong += TryBadValue(pSlot, nArgument, adBad[v]) ? 0 : 1;
        }
        /* Written for every row, failed or not, so a test can see from the log that each function
           was tried and how often. */
        WriteLogLine(g_pLog, "slot %s %d\n", pSlot->szName, nCalls);
    }
    /* Comes last and marks the end of the run; 0 means that every call was refused as expected. */
    WriteLogLine(g_pLog, "table done %d\n", nWrong);
}

/* Functions whose finite arguments are added to or multiplied with what is
   stored, each with the call that readies the stored value: for a speed the
   same call (3e38 is still finite once; the relative forms add to the same
   speed, readied already), for the object's rotation a turn against which
   the product's components pass the largest float. */
static const double HUGE_PART = 3.0e38;

/* Adds in the vehicle's relative form to the same speed that CallVehicleSpeed has already readied,
   so it needs no prime of its own. */
static int32_t CallVehicleAddRelativeSpeed(const double *a)
{
    return f->SetVehicleSpeed(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 1, 1);
}
static int32_t CallVehicleAddTurnSpeed(const double *a)
{
    return f->SetVehicleTurnSpeed(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 1, 0);
}
static int32_t CallVehicleAddRelativeTurnSpeed(const double *a)
{
    return f->SetVehicleTurnSpeed(g_nVehicle, (float)a[0], (float)a[1], (float)a[2], 1, 1);
}
/* Has the signature of the other calls so that it can stand in pfnPrime, but uses fixed values
   instead of the array. */
static int32_t CallTurnObject(const double *a)
{
    (void)a;
    /* A unit quaternion in x, y, z, w order. Multiplied by four parts of 3e38, one component of
       the product adds up four halves of the same sign, 6e38, in either order of multiplication.
       With all four at 0.5 the components would only reach 3e38 in size, which a float still
       holds. */
    return f->RotateObjectTo(g_nObject, 0.5f, -0.5f, 0.5f, 0.5f, 0);
}

/* One row of the overflow test. It needs no failure value, since each of these calls must return
   the out-of-range code itself. */
typedef struct
{
    const char *szName;
    /* NULL when an earlier row readies the same stored value; RunPrime passes over such a row. */
    PFN_Call pfnPrime;
    PFN_Call pfnCall;
    /* Must not be NULL here, because RunOverflow calls it without a check. */
    PFN_Read pfnRead;
} SSumSlot;

/* Each relative row stands behind the plain row that readies its speed. A new relative row needs
   such a partner, or its sum starts from a small value and stays finite. */
static const SSumSlot g_aSumSlots[] = {
    {"AddPlayerSpeed", CallPlayerSpeed, CallPlayerSpeed, ReadPlayerVelocity},
    {"SetVehicleSpeed add", CallVehicleSpeed, CallVehicleSpeed, ReadVehicleSpeed},
    {"SetVehicleSpeed add relative", NULL, CallVehicleAddRelativeSpeed, ReadVehicleSpeed},
    {"SetVehicleTurnSpeed add", CallVehicleAddTurnSpeed, CallVehicleAddTurnSpeed, ReadVehicleTurnSpeed},
    {"SetVehicleTurnSpeed add relative", NULL, CallVehicleAddRelativeTurnSpeed, ReadVehicleTurnSpeed},
    {"RotateObjectBy", CallTurnObject, CallRotateBy, ReadObjectRotation},
};

/* Has to run before RunOverflow. From a small speed, adding 3e38 stays below the largest float,
   about 3.4e38; a second prime on the same speed would ask for 6e38. */
static void RunPrime(void)
{
    /* The calls used here read at most the first four entries, so the rest can stay 0. */
    const double a[MAX_VALUES] = {HUGE_PART, HUGE_PART, HUGE_PART, HUGE_PART, 0.0, 0.0, 0.0, 0.0};
    int nRefused = 0;
    for (size_t i = 0; i < sizeof(g_aSumSlots) / sizeof(g_aSumSlots[0]); ++i)
    {
        if (g_aSumSlots[i].pfnPrime == NULL)
            continue;
        g_aSumSlots[i].pfnPrime(a);
        /* Success is judged by the error code and not by the return value. A refusal is logged,
           because the overflow run would then start from the wrong stored value. */
        if (f->GetLastErrorCode() == PLUGIN_ERROR_NONE)
            continue;
        ++nRefused;
        WriteLogLine(g_pLog, "refused %s %d\n", g_aSumSlots[i].szName, (int)f->GetLastErrorCode());
    }
    WriteLogLine(g_pLog, "prime done %d\n", nRefused);
}

/* Expects the values RunPrime left behind: 3e38 stored plus 3e38 given is 6e38, beyond a float,
   although both parts are finite. This tests the check on the result, not the one on the
   arguments. */
static void RunOverflow(void)
{
    const double a[MAX_VALUES] = {HUGE_PART, HUGE_PART, HUGE_PART, HUGE_PART, 0.0, 0.0, 0.0, 0.0};
    int nWrong = 0;
    for (size_t i = 0; i < sizeof(g_aSumSlots) / sizeof(g_aSumSlots[0]); ++i)
    {
        const SSumSlot *pSlot = &g_aSumSlots[i];
        double adBefore[MAX_VALUES] = {0}, adAfter[MAX_VALUES] = {0};
        /* A successful call would change the stored value for the rows after it that share it, so
           one failure here can lead to others. */
        pSlot->pfnRead(adBefore);
        int32_t nResult = pSlot->pfnCall(a);
        int nCode = (int)f->GetLastErrorCode();
        pSlot->pfnRead(adAfter);
        /* Compares bytes as in TryBadValue, over the whole array, since the entries no reader
           wrote are zero in both. */
        int bUnchanged = memcmp(adBefore, adAfter, sizeof(adBefore)) == 0;
        if (nResult == PLUGIN_ERROR_OUT_OF_RANGE && nCode == PLUGIN_ERROR_OUT_OF_RANGE && bUnchanged)
            continue;
        ++nWrong;
        WriteLogLine(g_pLog, "wrong %s sum %d %d %d\n", pSlot->szName, (int)nResult, nCode, bUnchanged);
    }
    /* Written even when nothing was wrong, so a test can tell a clean run from one that has not
       finished. */
    WriteLogLine(g_pLog, "overflow done %d\n", nWrong);
}

/* Makes the entities that the setters are tried on and keeps their ids. Another setup makes a new
   set, and the tests then use the newer ids. */
static void Setup(int32_t nPlayer)
{
    g_nPlayer = nPlayer;
    /* Read once, so the player has to be in the wanted world before setup; a later change of his
       world is not followed. */
    g_nWorld = f->GetPlayerWorld(nPlayer);
    /* The four entities are placed 5 units from the origin on different sides, at height 10, all
       with finite values. */
    g_nVehicle = f->CreateVehicle(140, g_nWorld, 5.0f, 0.0f, 10.0f, 0.0f, 1, 1);
    g_nObject = f->CreateObject(1000, g_nWorld, 0.0f, 5.0f, 10.0f, 255);
    g_nPickup = f->CreatePickup(366, g_nWorld, 1, -5.0f, 0.0f, 10.0f, 255, 0);
    g_nCheckpoint = f->CreateCheckpoint(-1, g_nWorld, 1, 0.0f, -5.0f, 10.0f, 1, 2, 3, 4, 2.0f);
    /* The test reads the ids from this line. An id of -1 shows that a creation failed and that the
       rows using it have nothing to work on. */
    WriteLogLine(g_pLog, "setup %d %d %d %d\n", (int)g_nVehicle, (int)g_nObject, (int)g_nPickup, (int)g_nCheckpoint);
}

/* The text must match a word exactly; anything else is ignored without a log line. The order
   needed is setup first, and prime before overflow. */
static void RunCommand(long nSequence, char *szCommand, int nPlayer)
{
    (void)nSequence;
    if (strcmp(szCommand, "setup") == 0)
        Setup(nPlayer);
    else if (strcmp(szCommand, "table") == 0)
        RunTable();
    else if (strcmp(szCommand, "prime") == 0)
        RunPrime();
    else if (strcmp(szCommand, "overflow") == 0)
        RunOverflow();
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    /* The whole message is one command without a number, so the sequence is given as 0. The helper
       copies the bytes and ends them with a zero, which strcmp needs. */
    RunScriptDataCommand(0, nPlayer, pData, nSize, RunCommand);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    /* Must be set before a command can arrive, since every test function calls through it. */
    f = pFunctions;
    /* Append mode keeps the results of earlier runs. If the file cannot be opened the tests still
       run, and WriteLogLine drops their output. */
    g_pLog = fopen("bad_floats.log", "a");
    pCallbacks->OnClientScriptData = OnClientScriptData;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
