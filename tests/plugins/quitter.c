/* Shuts the server down through the function table: from its entry point
   when quitter.txt holds 0, else in the N-th frame event (N from
   quitter.txt, 1 when the file is missing). */
#include "TestPluginSupport.h"

static PluginFunctionTable *g_pFunctions;
static long g_nQuitFrame;
static long g_nFrames;

static void OnServerFrame(float fElapsedSeconds)
{
    (void)fElapsedSeconds;
    if (++g_nFrames == g_nQuitFrame)
        g_pFunctions->ShutdownServer();
}

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    g_nQuitFrame = ReadNumberFile("quitter.txt", 1);
    pCallbacks->OnServerFrame = OnServerFrame;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    if (g_nQuitFrame == 0)
        pFunctions->ShutdownServer();
    return 1;
}
