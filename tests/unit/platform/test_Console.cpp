/*
 * Checks that stop requests, given as console event numbers or as POSIX signals, set the
 * process-wide flag g_bQuit. Both tests clear the flag before each case and at the end, so no stop
 * request leaks into other tests.
 */
#include "server/core/Globals.h"
#include "server/platform/Console.h"

#include <csignal>
#include <gtest/gtest.h>

namespace
{
TEST(ConsoleCtrlHandler, OnlyTheStopEventsRaiseTheQuitFlag)
{
    struct SCase
    {
        uint32_t m_nEvent;
        bool m_bHandled;
    };
    const SCase cases[] = {{0, true}, {1, true}, {2, true},  {3, false},          {4, false},
                           {5, true}, {6, true}, {7, false}, {0xFFFFFFFFu, false}};
    for (const SCase &c : cases)
    {
        g_bQuit.store(false);
        EXPECT_EQ(ConsoleCtrlHandler(c.m_nEvent), c.m_bHandled) << "event " << c.m_nEvent;
        // An event that is not handled must also leave the flag alone.
        EXPECT_EQ(g_bQuit.load(), c.m_bHandled) << "event " << c.m_nEvent;
    }
    g_bQuit.store(false);
}

TEST(ConsoleCtrlHandler, StopSignalsRaiseTheQuitFlag)
{
    InstallConsoleCtrlHandler();
    for (int nSignal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
    {
        g_bQuit.store(false);
        // raise returns only after the handler has run, so the flag can be read at once. Without
        // an installed handler the signal would end the test process.
        raise(nSignal);
        EXPECT_TRUE(g_bQuit.load()) << "signal " << nSignal;
    }
    for (int nSignal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
        signal(nSignal, SIG_DFL);
    g_bQuit.store(false);
}
} // namespace
