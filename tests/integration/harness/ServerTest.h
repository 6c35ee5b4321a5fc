// A test case with a server of its own, for cases that start it with their
// own files or configuration.
#pragma once

#include "harness/TestServer.h"

#include <gtest/gtest.h>

class CServerTest : public ::testing::Test
{
protected:
    // Asserts the start and the started line (showing the console output
    // when it did not come).
    void LaunchServer(const STestServerSetup &setup)
    {
        ASSERT_TRUE(m_TestServer.Launch(setup));
        m_nPort = m_TestServer.GetPort();
        ASSERT_TRUE(m_Server.WaitForOutput(CTestServer::STARTED_LINE)) << m_Server.GetOutput();
    }

    CTestServer m_TestServer;
    CServerProcess &m_Server = m_TestServer.Process();
    uint16_t m_nPort = 0;
};
