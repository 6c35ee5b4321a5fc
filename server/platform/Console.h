// Console control: the operator's requests to stop the server (Ctrl+C, a
// closed terminal, a service manager's stop) all end in one handler that only
// raises the quit flag; the main loop does the orderly shut-down.
#pragma once

#include <cstdint>

// Console event numbers, kept as the Windows console reports them.
enum EConsoleEvent : uint32_t
{
    CONSOLE_EVENT_CTRL_C = 0,
    CONSOLE_EVENT_CTRL_BREAK = 1,
    CONSOLE_EVENT_CLOSE = 2,
    CONSOLE_EVENT_LOGOFF = 5,
    CONSOLE_EVENT_SHUTDOWN = 6,
};

// Sets g_bQuit and answers true for the five stop events; answers false and
// changes nothing for any other number.
bool ConsoleCtrlHandler(uint32_t nEvent);

// Maps SIGINT, SIGQUIT, SIGHUP and SIGTERM onto ConsoleCtrlHandler.
void InstallConsoleCtrlHandler();
