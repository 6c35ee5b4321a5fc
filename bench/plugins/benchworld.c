/*
 * benchworld: builds the world of a load run at start-up.
 *
 * $KALO_BENCH_WORLD names the world:
 *   full     1000 vehicles, 3000 objects (100 of them always moving), 2000
 *            pickups and 2000 checkpoints; a tenth of each kind stands in
 *            the players' area, the rest far away across the map. The
 *            vehicles of the area come first, so their ids are 1, 2, ...:
 *            the load generator's drivers enter them by id.
 *   builtup  all 3000 objects and all 2000 checkpoints in the players'
 *            area, as a game mode that has furnished one district densely.
 *   (unset or anything else: an empty world.)
 *
 * The players' area is the load generator's default: a disc of radius 100
 * around (-657.786, 762.576). Positions come from a fixed-seed generator,
 * so every run builds the same world. Everything is in world 1, the world a
 * player spawns into.
 *
 * The moving objects go back and forth by 10 units over 2 s, a new move
 * ordered from the frame event each time the last one has ended.
 */
#include <kalo/plugin.h>

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define AREA_X (-657.786f)
#define AREA_Y 762.576f
#define AREA_Z 11.601f
#define AREA_RADIUS 100.0f
/* Far entities keep this far from the area's centre: beyond the area and
 * the largest stream-out distance (300), with a margin. */
#define FAR_CLEARANCE 450.0f
/* The spatial grid's world, a little inside its edges. */
#define WORLD_MIN_X (-2390.0f)
#define WORLD_MAX_X 1590.0f
#define WORLD_MIN_Y (-1990.0f)
#define WORLD_MAX_Y 1990.0f
#define WORLD_ID 1

#define VEHICLES 1000
#define OBJECTS 3000
#define PICKUPS 2000
#define CHECKPOINTS 2000
#define MOVING_OBJECTS 100
#define MOVE_DISTANCE 10.0f
#define MOVE_MS 2000

static PluginFunctionTable *s_pFunctions;
static uint32_t s_nSeed = 12345;
static int32_t s_anMoving[MOVING_OBJECTS];
static int s_nMoving;
static int s_nMoveDirection = 1;
static float s_fMoveClock;

/* A small linear congruential generator: the same world every run. */
static float NextUnit(void)
{
    s_nSeed = s_nSeed * 1103515245u + 12345u;
    return (float)((s_nSeed >> 8) & 0xFFFFFF) / (float)0x1000000;
}

static void PointInArea(float *pfX, float *pfY)
{
    const float fAngle = 6.2831853f * NextUnit();
    const float fRadius = AREA_RADIUS * sqrtf(NextUnit());
    *pfX = AREA_X + fRadius * cosf(fAngle);
    *pfY = AREA_Y + fRadius * sinf(fAngle);
}

static void PointFarAway(float *pfX, float *pfY)
{
    for (;;)
    {
        const float fX = WORLD_MIN_X + (WORLD_MAX_X - WORLD_MIN_X) * NextUnit();
        const float fY = WORLD_MIN_Y + (WORLD_MAX_Y - WORLD_MIN_Y) * NextUnit();
        const float dx = fX - AREA_X, dy = fY - AREA_Y;
        if (dx * dx + dy * dy >= FAR_CLEARANCE * FAR_CLEARANCE)
        {
            *pfX = fX;
            *pfY = fY;
            return;
        }
    }
}

/* One in ten in the area, unless bAllNear. */
static void PlaceEntity(int nIndex, int bAllNear, float *pfX, float *pfY)
{
    if (bAllNear || nIndex % 10 == 0)
        PointInArea(pfX, pfY);
    else
        PointFarAway(pfX, pfY);
}

/* The area's vehicles first (ids 1..100), then the far ones. */
static void BuildVehicles(void)
{
    float fX, fY;
    for (int i = 0; i < VEHICLES; ++i)
    {
        /* The area's vehicles are of five cars of model class 0, the one
         * the load generator's entry request is for; the far ones of thirty
         * built-in models. */
        int32_t nModel;
        if (i < VEHICLES / 10)
        {
            PointInArea(&fX, &fY);
            nModel = 130 + i % 5;
        }
        else
        {
            PointFarAway(&fX, &fY);
            nModel = 130 + i % 30;
        }
        s_pFunctions->CreateVehicle(nModel, WORLD_ID, fX, fY, AREA_Z, 0.0f, i % 8, (i + 3) % 8);
    }
}

static void BuildObjects(int bAllNear)
{
    float fX, fY;
    for (int i = 0; i < OBJECTS; ++i)
    {
        PlaceEntity(i, bAllNear, &fX, &fY);
        const int32_t nObject = s_pFunctions->CreateObject(1000 + i % 50, WORLD_ID, fX, fY, AREA_Z, 255);
        if (!bAllNear && nObject >= 0 && s_nMoving < MOVING_OBJECTS)
            s_anMoving[s_nMoving++] = nObject;
    }
}

static void BuildPickups(void)
{
    float fX, fY;
    for (int i = 0; i < PICKUPS; ++i)
    {
        PlaceEntity(i, 0, &fX, &fY);
        s_pFunctions->CreatePickup(400 + i % 20, WORLD_ID, 1, fX, fY, AREA_Z, 255, 1);
    }
}

static void BuildCheckpoints(int bAllNear)
{
    float fX, fY;
    for (int i = 0; i < CHECKPOINTS; ++i)
    {
        PlaceEntity(i, bAllNear, &fX, &fY);
        s_pFunctions->CreateCheckpoint(-1, WORLD_ID, i % 2, fX, fY, AREA_Z, 255, 0, 0, 128, 3.0f);
    }
}

static uint8_t OnServerInitialise(void)
{
    const char *szWorld = getenv("KALO_BENCH_WORLD");
    if (szWorld == NULL)
        return 1;
    if (strcmp(szWorld, "full") == 0)
    {
        BuildVehicles();
        BuildObjects(0);
        BuildPickups();
        BuildCheckpoints(0);
    }
    else if (strcmp(szWorld, "builtup") == 0)
    {
        BuildObjects(1);
        BuildCheckpoints(1);
    }
    return 1;
}

static void OnServerFrame(float fSeconds)
{
    if (s_nMoving == 0)
        return;
    s_fMoveClock -= fSeconds;
    if (s_fMoveClock > 0.0f)
        return;
    /* A little past the move's length, so the last move has surely ended. */
    s_fMoveClock = MOVE_MS / 1000.0f + 0.05f;
    for (int i = 0; i < s_nMoving; ++i)
        s_pFunctions->MoveObjectBy(s_anMoving[i], MOVE_DISTANCE * (float)s_nMoveDirection, 0.0f, 0.0f, MOVE_MS);
    s_nMoveDirection = -s_nMoveDirection;
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    s_pFunctions = pFunctions;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnServerFrame = OnServerFrame;
    return 1;
}
