// Process entry: builds the plugin host and the server object in their fixed
// order, runs the main loop until the quit flag is set, then takes the server
// down in its fixed order.
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/platform/Console.h"
#include "server/platform/Time.h"

#include <cstdio>
#include <cstdlib>

// Pause after every tick, whatever the tick cost.
static constexpr uint32_t MAIN_LOOP_SLEEP_MS = 5;

// Tests of the real server set this to run its game timers faster; the
// operator never needs it, so a server started with it says so.
static const char *const TEST_TIME_SCALE_VARIABLE = "KALO_TEST_TIME_SCALE";
static constexpr long MAX_TEST_TIME_SCALE = 1000;

// The factor, 0 when the variable holds none of 1..1000, -1 when it is unset.
static long ReadTestTimeScale()
{
    const char *szScale = getenv(TEST_TIME_SCALE_VARIABLE);
    if (szScale == nullptr)
        return -1;
    long nScale = strtol(szScale, nullptr, 10);
    return nScale >= 1 && nScale <= MAX_TEST_TIME_SCALE ? nScale : 0;
}

static void WarnOfTestTimeScale(long nScale)
{
    if (nScale > 0)
        LogPrintf("Warning: %s is set: every game timer runs %ld times faster (for tests only).",
                  TEST_TIME_SCALE_VARIABLE, nScale);
    else if (nScale == 0)
        LogPrintf("Warning: %s is set but ignored: the factor must be 1 to %ld.", TEST_TIME_SCALE_VARIABLE,
                  MAX_TEST_TIME_SCALE);
}

// The extra line breaks before and after the banner are part of its form.
static void LogBanner()
{
    LogPrintf("\n Kalo Server");
    LogPrintf(" -------------------------------");
    LogPrintf(" v0.4 The dedicated server of the Kalo multiplayer modification.\n");
}

static void RunMainLoop()
{
    // A tick that has started always completes; the flag is tested before
    // the first tick and after every sleep.
    while (!g_bQuit.load())
    {
        g_pServer->Process();
        SleepMilliseconds(MAIN_LOOP_SLEEP_MS);
    }
}

static void ShutDown()
{
    g_pPluginHost->OnServerShutdown();
    delete g_pServer;
    g_pServer = nullptr;
    CloseLogFile();
}

int main(int nArgc, char **ppArgv)
{
    // A supervisor or a test reading the console sees each line at once.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // Applied before anything reads the clock; the warning waits for the log.
    const long nTestTimeScale = ReadTestTimeScale();
    if (nTestTimeScale > 0)
        SetTickScale(static_cast<uint32_t>(nTestTimeScale));

    // The host and its function table live until the process ends.
    g_pPluginHost = new CPluginHost();
    g_pPluginFunctions = g_pPluginHost->GetFunctionTable();

    if (!OpenLogFile("server_log.txt"))
        LogPrintf("Failed to open server_log.txt in append mode.");
    LogBanner();
    WarnOfTestTimeScale(nTestTimeScale);
    InstallConsoleCtrlHandler();

    // Published only once built: nothing inside the constructor may reach
    // the server through g_pServer.
    CServer *pServer = new CServer(nArgc, ppArgv);
    g_pServer = pServer;

    if (!g_pPluginHost->OnServerInitialise())
    {
        // The server object is deliberately not destroyed and no shutdown
        // event is raised: the plugins never finished starting. The line
        // keeps its own line break, so a blank line follows it.
        LogPrintf("One or more plugins failed to initialise, quitting.\n");
        CloseLogFile();
        return 1;
    }

    RunMainLoop();
    ShutDown();
    return 0;
}
