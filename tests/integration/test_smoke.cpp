/*
 * Starts the server, waits for "running" in its output, interrupts it and expects exit code 0 and
 * the shutdown line.
 */
#include "harness/ServerProcess.h"

#include <csignal>
#include <gtest/gtest.h>

TEST(ServerProcessSmoke, StartsAndStopsOnSigint)
{
    CServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.WaitForOutput("running"));
    ASSERT_TRUE(server.Signal(SIGINT));
    EXPECT_EQ(server.WaitExit(), 0);
    EXPECT_NE(server.GetOutput().find("** Shutting down server **"), std::string::npos);
}
