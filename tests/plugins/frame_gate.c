/* Holds the main thread inside its first frame event: it writes
   frame_entered.txt, then waits until the test writes frame_release.txt
   (or 30 s pass), so a test can show what the server still does while a
   tick is stuck in a plugin. */
#include "TestPluginSupport.h"

#include <time.h>
#include <unistd.h>

static int g_bEntered;

static void OnServerFrame(float fElapsedSeconds)
{
    (void)fElapsedSeconds;
    if (g_bEntered)
        return;
    g_bEntered = 1;
    FILE *pFile = fopen("frame_entered.txt", "w");
    if (pFile != NULL)
        fclose(pFile);
    const struct timespec Step = {0, 1000000};
    for (int nWaited = 0; nWaited < 30000 && access("frame_release.txt", F_OK) != 0; ++nWaited)
        nanosleep(&Step, NULL);
}

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    (void)pFunctions;
    pCallbacks->OnServerFrame = OnServerFrame;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
