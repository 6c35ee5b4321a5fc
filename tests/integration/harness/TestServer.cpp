/*
 * Prepares a server for a test and passes commands to a plugin through a file. Launch writes the
 * files and the configuration, claims a port and starts the process, while Start also waits for
 * the started line. RunCommands numbers each batch and keeps its lines until the caller's function
 * reports an answer.
 */
#include "harness/TestServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace
{
constexpr const char *COMMAND_FILE = "test_commands.txt";

// Sets the variables for as long as it lives, then puts back what was there.
class CScopedEnvironment
{
public:
    explicit CScopedEnvironment(const std::vector<std::pair<std::string, std::string>> &vecVariables)
    {
        for (const auto &variable : vecVariables)
        {
            const char *szOld = getenv(variable.first.c_str());
            // The old value is copied before setenv, which may invalidate the pointer that getenv
            // returned.
            m_vecSaved.emplace_back(variable.first,
                                    szOld != nullptr ? std::optional<std::string>(szOld) : std::nullopt);
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        }
    }
    ~CScopedEnvironment()
    {
        // Undone in reverse for a variable listed twice: if "1" was replaced by "2" and then "3",
        // this restores "2" and finally "1".
        for (auto it = m_vecSaved.rbegin(); it != m_vecSaved.rend(); ++it)
        {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    CScopedEnvironment(const CScopedEnvironment &) = delete;
    CScopedEnvironment &operator=(const CScopedEnvironment &) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_vecSaved;
};
} // namespace

std::vector<std::pair<std::string, std::string>> TimeScaleEnvironment(int nScale)
{
    // A scale of 1 or less adds no variable, so the server's environment stays as it was.
    if (nScale <= 1)
        return {};
    return {{"KALO_TEST_TIME_SCALE", std::to_string(nScale)}};
}

bool CTestServer::Launch(const STestServerSetup &setup)
{
    for (const auto &file : setup.vecFiles)
        m_Server.WriteFile(file.first, file.second);
    std::string strConfig = setup.strConfig;
    if (!setup.vecPlugins.empty())
    {
        // The given configuration has to end with a newline, or this word joins its last line.
        // Plugins a and b produce "plugins a b".
        strConfig += "plugins";
        for (const std::string &strPlugin : setup.vecPlugins)
        {
            m_Server.InstallPlugin(strPlugin);
            strConfig += " " + strPlugin;
        }
        strConfig += "\n";
    }
    m_Server.WriteFile("server.cfg", strConfig);
    m_nPort = CServerProcess::FindFreeUdpPort();
    std::vector<std::string> vecArgs = {"-port", std::to_string(m_nPort)};
    vecArgs.insert(vecArgs.end(), setup.vecArgs.begin(), setup.vecArgs.end());
    // The child copies the environment when Start forks, so the old values can return as soon as
    // this function ends.
    CScopedEnvironment environment(setup.vecEnvironment);
    return m_Server.Start(vecArgs);
}

bool CTestServer::Start(const STestServerSetup &setup)
{
    return Launch(setup) && m_Server.WaitForOutput(STARTED_LINE);
}

int CTestServer::RunCommands(const std::vector<std::string> &vecCommands, const std::function<bool(int)> &fnAnswered,
                             int nTimeoutMs)
{
    const int nSequence = ++m_nSequence;
    // Lines of a batch that timed out are still in front, so the file may hold "1 first" followed
    // by "2 second".
    for (const std::string &strCommand : vecCommands)
        m_strUnanswered += std::to_string(nSequence) + " " + strCommand + "\n";
    // Renamed into place, so a plugin never reads half a file.
    const std::string strAside = std::string(COMMAND_FILE) + ".tmp";
    m_Server.WriteFile(strAside, m_strUnanswered);
    std::filesystem::rename(m_Server.PathOf(strAside), m_Server.PathOf(COMMAND_FILE));
    // A file gives no event to wait on; it is read again every few
    // milliseconds until the answer is there or the deadline passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!fnAnswered(nSequence))
    {
        // The unanswered lines are kept on timeout and go out again, under their old numbers, with
        // the next call.
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An answer to this batch drops the earlier ones as well.
    m_strUnanswered.clear();
    return nSequence;
}
