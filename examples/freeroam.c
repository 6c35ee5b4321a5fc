/*
 * freeroam: a small example plugin for the Kalo server.
 *
 * It logs when it is loaded, gives players one spawn class, parks a car and
 * a health pickup next to the spawn point, answers the chat commands
 * "help", "car" and "where", and removes what it made when the server shuts
 * down. Built outside the server's tree with
 *
 *     cc -shared -fPIC -O2 -Wall -Wextra -I<prefix>/include -o freeroam.so freeroam.c
 *
 * and loaded by copying freeroam.so to plugins/ in the server's working
 * folder and naming it in server.cfg:  plugins freeroam
 */
#include <kalo/plugin.h>

#include <stdlib.h>
#include <string.h>

/* Player slots are 0..99. */
#define MAX_PLAYERS 100

/* Colours are 0xRRGGBBAA. */
#define COLOUR_INFO 0x66CCFFFFu
#define COLOUR_ERROR 0xFF6666FFu

/* Where players spawn, in world 1; the car and the pickup stand beside it. */
#define SPAWN_WORLD 1
#define SPAWN_X 100.0f
#define SPAWN_Y -200.0f
#define SPAWN_Z 10.5f
#define CAR_MODEL 130
#define HEALTH_PICKUP_MODEL 366

static PluginFunctionTable *g_pServer;

/* What the plugin made, -1 while it does not exist. */
static int32_t g_nCar = -1;
static int32_t g_nPickup = -1;

/* Per-player state, allocated when the server starts and freed at
   shut-down. Leave events still arrive after the shut-down event, when
   this is already gone: every handler tests it. */
struct SPlayerState
{
    int bPresent;
    unsigned nCommands;
};
static struct SPlayerState *g_pPlayers;

static struct SPlayerState *PlayerState(int32_t nPlayer)
{
    if (g_pPlayers == NULL || nPlayer < 0 || nPlayer >= MAX_PLAYERS)
        return NULL;
    return &g_pPlayers[nPlayer];
}

static const char *DisconnectReasonText(int32_t nReason)
{
    switch (nReason)
    {
    case PLUGIN_DISCONNECT_TIMEOUT:
        return "timed out";
    case PLUGIN_DISCONNECT_QUIT:
        return "quit";
    case PLUGIN_DISCONNECT_KICKED:
        return "kicked";
    case PLUGIN_DISCONNECT_CRASHED:
        return "crashed";
    case PLUGIN_DISCONNECT_CHEATING:
        return "removed for cheating";
    default:
        return "left";
    }
}

/* Every create function answers -1 on failure and leaves the reason in
   GetLastErrorCode. */
static uint8_t OnServerInitialise(void)
{
    g_pPlayers = calloc(MAX_PLAYERS, sizeof(*g_pPlayers));
    if (g_pPlayers == NULL)
        return 0; /* refusing here stops the server's start */

    /* Class bytes 0 and 0, a blue marker colour, a pistol with 120 rounds. */
    if (g_pServer->AddSpawnClass(0, 0x3366FFFFu, 0, SPAWN_X, SPAWN_Y, SPAWN_Z, 90.0f, 17, 120, 0, 0, 0, 0) < 0)
        g_pServer->LogMessage("[freeroam] no spawn class: error %d", g_pServer->GetLastErrorCode());

    g_nCar = g_pServer->CreateVehicle(CAR_MODEL, SPAWN_WORLD, SPAWN_X + 5.0f, SPAWN_Y, SPAWN_Z, 0.0f, 1, 1);
    if (g_nCar < 0)
        g_pServer->LogMessage("[freeroam] no car: error %d", g_pServer->GetLastErrorCode());

    /* Quantity 100, fully visible, applied by the server when picked. */
    g_nPickup =
        g_pServer->CreatePickup(HEALTH_PICKUP_MODEL, SPAWN_WORLD, 100, SPAWN_X, SPAWN_Y + 5.0f, SPAWN_Z, 255, 1);
    if (g_nPickup < 0)
        g_pServer->LogMessage("[freeroam] no pickup: error %d", g_pServer->GetLastErrorCode());

    g_pServer->LogMessage("[freeroam] ready: car %d, pickup %d", g_nCar, g_nPickup);
    return 1;
}

static void OnServerShutdown(void)
{
    /* The server would remove them anyway; a plugin that can be unloaded
       must do it itself. Their removal events arrive from inside these
       calls. */
    if (g_nCar >= 0)
        g_pServer->DeleteVehicle(g_nCar);
    if (g_nPickup >= 0)
        g_pServer->DeletePickup(g_nPickup);
    free(g_pPlayers);
    g_pPlayers = NULL;
    g_pServer->LogMessage("[freeroam] shut down");
}

static void OnPlayerConnect(int32_t nPlayer)
{
    struct SPlayerState *pState = PlayerState(nPlayer);
    char szName[64];
    if (pState == NULL)
        return;
    pState->bPresent = 1;
    pState->nCommands = 0;
    if (g_pServer->GetPlayerName(nPlayer, szName, sizeof(szName)) != PLUGIN_ERROR_NONE)
        strcpy(szName, "stranger");
    /* Player texts go in as arguments, never as the format. */
    g_pServer->SendClientMessage(nPlayer, COLOUR_INFO, "Welcome, %s! Type /help for the commands.", szName);
}

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    struct SPlayerState *pState = PlayerState(nPlayer);
    g_pServer->LogMessage("[freeroam] player %d %s", nPlayer, DisconnectReasonText(nReason));
    if (pState != NULL)
        pState->bPresent = 0;
}

static void OnPlayerSpawn(int32_t nPlayer)
{
    g_pServer->LogMessage("[freeroam] player %d spawned", nPlayer);
}

/* Non-zero lets the line reach everybody; a line goes out only when every
   plugin lets it. */
static uint8_t OnPlayerChat(int32_t nPlayer, const char *szText)
{
    (void)nPlayer;
    return szText[0] != '\0';
}

static void AnswerWhere(int32_t nPlayer)
{
    float fX, fY, fZ;
    if (g_pServer->GetPlayerPosition(nPlayer, &fX, &fY, &fZ) != PLUGIN_ERROR_NONE)
    {
        g_pServer->SendClientMessage(nPlayer, COLOUR_ERROR, "Your position is unknown.");
        return;
    }
    g_pServer->SendClientMessage(nPlayer, COLOUR_INFO, "You are at %.1f %.1f %.1f in world %d.", fX, fY, fZ,
                                 g_pServer->GetPlayerWorld(nPlayer));
}

static void AnswerCar(int32_t nPlayer)
{
    float fX, fY, fZ;
    if (g_nCar < 0 || g_pServer->GetVehiclePosition(g_nCar, &fX, &fY, &fZ) != PLUGIN_ERROR_NONE)
    {
        g_pServer->SendClientMessage(nPlayer, COLOUR_ERROR, "There is no car.");
        return;
    }
    g_pServer->SendClientMessage(nPlayer, COLOUR_INFO, "The car (vehicle %d) is at %.1f %.1f %.1f.", g_nCar, fX, fY,
                                 fZ);
}

/* Commands reach the plugins only, nobody else sees them; the server does
   not use the answer. */
static uint8_t OnPlayerCommand(int32_t nPlayer, const char *szText)
{
    struct SPlayerState *pState = PlayerState(nPlayer);
    if (szText[0] == '/')
        ++szText;
    if (pState != NULL)
        ++pState->nCommands;

    if (strcmp(szText, "help") == 0)
        g_pServer->SendClientMessage(nPlayer, COLOUR_INFO, "Commands: /help, /car, /where.");
    else if (strcmp(szText, "car") == 0)
        AnswerCar(nPlayer);
    else if (strcmp(szText, "where") == 0)
        AnswerWhere(nPlayer);
    else
        g_pServer->SendClientMessage(nPlayer, COLOUR_ERROR, "Unknown command: %s", szText);
    return 1;
}

static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    if (!bDeleted)
        return;
    /* Another plugin, or the server at shut-down, may remove them too. */
    if (nKind == ENTITY_POOL_VEHICLE && nId == g_nCar)
        g_nCar = -1;
    else if (nKind == ENTITY_POOL_PICKUP && nId == g_nPickup)
        g_nPickup = -1;
}

/* Runs before the server object exists: fill in the callbacks and the
   version and leave the world to OnServerInitialise. */
KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pServer = pFunctions;
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    pInfo->m_nPluginVersion = 1;

    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    pCallbacks->OnPlayerSpawn = OnPlayerSpawn;
    pCallbacks->OnPlayerChat = OnPlayerChat;
    pCallbacks->OnPlayerCommand = OnPlayerCommand;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;

    g_pServer->LogMessage("[freeroam] loaded as plugin %d (%s)", pInfo->m_nPluginId, pInfo->m_szName);
    return 1;
}
