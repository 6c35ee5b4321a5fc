#include "server/platform/Console.h"

#include "server/core/Globals.h"

#include <csignal>

// The handler runs inside a signal: only a lock-free atomic store is safe.
static_assert(std::atomic<bool>::is_always_lock_free);

bool ConsoleCtrlHandler(uint32_t nEvent)
{
    switch (nEvent)
    {
    case CONSOLE_EVENT_CTRL_C:
    case CONSOLE_EVENT_CTRL_BREAK:
    case CONSOLE_EVENT_CLOSE:
    case CONSOLE_EVENT_LOGOFF:
    case CONSOLE_EVENT_SHUTDOWN:
        g_bQuit.store(true);
        return true;
    default:
        return false;
    }
}

static void OnStopSignal(int nSignal)
{
    switch (nSignal)
    {
    case SIGINT:
        ConsoleCtrlHandler(CONSOLE_EVENT_CTRL_C);
        break;
    case SIGQUIT:
        ConsoleCtrlHandler(CONSOLE_EVENT_CTRL_BREAK);
        break;
    case SIGHUP:
        ConsoleCtrlHandler(CONSOLE_EVENT_CLOSE);
        break;
    case SIGTERM:
        ConsoleCtrlHandler(CONSOLE_EVENT_SHUTDOWN);
        break;
    default:
        break;
    }
}

void InstallConsoleCtrlHandler()
{
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the 5 ms sleep returns early so the loop stops at once.
    action.sa_flags = 0;
    for (int nSignal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
        sigaction(nSignal, &action, nullptr);
}
