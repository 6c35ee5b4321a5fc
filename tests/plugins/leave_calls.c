/*
 * A test plugin that acts from inside a leaving player's disconnect event,
 * when his slot still holds him: it asks every other player to spectate
 * him and him to spectate every other player, and creates a pickup where
 * he stands. At each join it reports what the new slot already has. Its
 * log, leave_calls.log, flushed after every line:
 *   disconnect <slot>
 *   connect <slot> watched by <spectator>     (one line each)
 *   connect <slot> sees <player>              (one line each)
 *   connect <slot> has the pickup
 *   connect <slot> checked
 */
#include "TestPluginSupport.h"

#include <stdio.h>

#define PLAYER_SLOTS 100

static PluginFunctionTable *g_pFunctions;
static FILE *g_pLog;
static int32_t g_nPickup = -1;

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    (void)nReason;
    for (int32_t nSlot = 0; nSlot < PLAYER_SLOTS; ++nSlot)
    {
        if (nSlot != nPlayer && g_pFunctions->IsPlayerConnected(nSlot))
        {
            g_pFunctions->SetPlayerSpectateTarget(nSlot, nPlayer);
            g_pFunctions->SetPlayerSpectateTarget(nPlayer, nSlot);
        }
    }
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    g_pFunctions->GetPlayerPosition(nPlayer, &fX, &fY, &fZ);
    g_nPickup = g_pFunctions->CreatePickup(1240, 0, 1, fX, fY, fZ, 255, 0);
    fprintf(g_pLog, "disconnect %d\n", (int)nPlayer);
    fflush(g_pLog);
}

static void OnPlayerConnect(int32_t nPlayer)
{
    for (int32_t nSlot = 0; nSlot < PLAYER_SLOTS; ++nSlot)
    {
        if (nSlot == nPlayer || !g_pFunctions->IsPlayerConnected(nSlot))
            continue;
        if (g_pFunctions->GetPlayerSpectateTarget(nSlot) == nPlayer)
            fprintf(g_pLog, "connect %d watched by %d\n", (int)nPlayer, (int)nSlot);
        if (g_pFunctions->IsPlayerStreamedForPlayer(nSlot, nPlayer))
            fprintf(g_pLog, "connect %d sees %d\n", (int)nPlayer, (int)nSlot);
    }
    if (g_nPickup >= 0 && g_pFunctions->IsPickupStreamedForPlayer(g_nPickup, nPlayer))
        fprintf(g_pLog, "connect %d has the pickup\n", (int)nPlayer);
    fprintf(g_pLog, "connect %d checked\n", (int)nPlayer);
    fflush(g_pLog);
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_pLog = fopen("leave_calls.log", "a");
    if (g_pLog == NULL)
        return 0;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
