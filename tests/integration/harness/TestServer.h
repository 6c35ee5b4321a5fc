// A server of one test: the real binary in its own temporary folder on a
// free loopback port, with the test plugins, configuration lines, files and
// environment the case asks for, and the command file through which a test
// drives its test plugins.
#pragma once

#include "harness/ServerProcess.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct STestServerSetup
{
    // Installed from the test-plugin folder and listed in server.cfg, in
    // this order.
    std::vector<std::string> vecPlugins;
    // Lines of server.cfg before the plugins line.
    std::string strConfig;
    // Files written into the folder before the start (relative path, bytes).
    std::vector<std::pair<std::string, std::string>> vecFiles;
    // Arguments after "-port <port>".
    std::vector<std::string> vecArgs;
    // Variables the server starts with (this process has them only while it
    // starts the server).
    std::vector<std::pair<std::string, std::string>> vecEnvironment;
};

// KALO_TEST_TIME_SCALE for a server whose game clock runs nScale times
// faster; nothing at scale 1.
std::vector<std::pair<std::string, std::string>> TimeScaleEnvironment(int nScale);

class CTestServer
{
public:
    static constexpr const char *STARTED_LINE = "** Started Kalo 0.4 Server **";

    // Writes the folder, takes a port and starts the server process.
    bool Launch(const STestServerSetup &setup);
    // Launch, then waits for the started line.
    bool Start(const STestServerSetup &setup);

    uint16_t GetPort() const { return m_nPort; }
    CServerProcess &Process() { return m_Server; }
    const CServerProcess &Process() const { return m_Server; }
    bool WaitForLine(const std::string &strLine, int nTimeoutMs = 10000)
    {
        return m_Server.WaitForOutput(strLine, nTimeoutMs);
    }

    // Hands the test plugins these commands as one batch under the next
    // sequence number (see TestPluginSupport.h) and waits until
    // fnAnswered(sequence number) holds; answers that number, or 0 when the
    // answer did not come in time.
    int RunCommands(const std::vector<std::string> &vecCommands, const std::function<bool(int)> &fnAnswered,
                    int nTimeoutMs = 10000);

private:
    CServerProcess m_Server;
    uint16_t m_nPort = 0;
    int m_nSequence = 0;
    // Batches not answered yet stay in the file, so none is lost.
    std::string m_strUnanswered;
};
