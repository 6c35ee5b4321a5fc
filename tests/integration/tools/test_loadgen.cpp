// The load generator against the bare relay: a short run must join every
// player, see every report relayed to the others and match each relay to the
// report it came from, on foot and with drivers. This guards the two tools
// the load benchmark rests on.
#include "harness/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::string ToolPath(const char *szName)
{
    std::string strDir = KALO_SERVER_BIN;
    strDir.erase(strDir.find_last_of('/') + 1);
    return strDir + szName;
}

// Starts the program with its output in the file; -1 when it cannot.
pid_t Spawn(const std::string &strBinary, const std::vector<std::string> &vecArgs, const std::string &strOutput)
{
    // Everything the child needs is prepared before the fork: after it, only
    // calls that are safe in the child of a threaded process.
    std::vector<char *> vecArgv;
    vecArgv.push_back(const_cast<char *>(strBinary.c_str()));
    for (const std::string &strArg : vecArgs)
        vecArgv.push_back(const_cast<char *>(strArg.c_str()));
    vecArgv.push_back(nullptr);
    const int nOut = open(strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (nOut < 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(nOut, STDOUT_FILENO);
        dup2(nOut, STDERR_FILENO);
        execv(strBinary.c_str(), vecArgv.data());
        _exit(127);
    }
    close(nOut);
    return pid;
}

// Waits until the file holds the text, polling with a deadline.
bool WaitForFileText(const std::string &strPath, const std::string &strText, int nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::ifstream in(strPath);
        std::stringstream ss;
        ss << in.rdbuf();
        if (ss.str().find(strText) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int WaitForExit(pid_t pid)
{
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid)
        return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}

std::map<std::string, double> ParseReport(const std::string &strText)
{
    std::map<std::string, double> values;
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine))
    {
        const size_t nEquals = strLine.find('=');
        if (nEquals != std::string::npos)
            values[strLine.substr(0, nEquals)] = std::stod(strLine.substr(nEquals + 1));
    }
    return values;
}
} // namespace

// The players on foot, or half of them driving.
class LoadGeneratorRelay : public ::testing::TestWithParam<int>
{
};

TEST_P(LoadGeneratorRelay, EveryReportReachesEveryOtherPlayerThroughTheBareRelay)
{
    const int nDrivers = GetParam();
    const std::string strLoadgen = ToolPath("kalo-loadgen");
    const std::string strBaseline = ToolPath("kalo-relay-baseline");
    if (access(strLoadgen.c_str(), X_OK) != 0 || access(strBaseline.c_str(), X_OK) != 0)
        GTEST_SKIP() << "load tools not built";

    CServerProcess folder; // only for its temporary folder
    const std::string strPort = std::to_string(CServerProcess::FindFreeUdpPort());
    const pid_t nRelay = Spawn(strBaseline, {"--port", strPort, "--max-seconds", "60"}, folder.PathOf("relay.out"));
    ASSERT_GT(nRelay, 0);
    // Until the relay has bound the port, a client's own socket may be given
    // that same free port and the client would talk to itself.
    ASSERT_TRUE(WaitForFileText(folder.PathOf("relay.out"), "listening", 10000)) << folder.ReadFile("relay.out");
    const pid_t nLoad =
        Spawn(strLoadgen,
              {"--port", strPort, "--clients", "4", "--duration", "1", "--warmup", "0.3", "--join-timeout", "15",
               "--threads", "2", "--drivers", std::to_string(nDrivers), "--report", folder.PathOf("report.txt")},
              folder.PathOf("loadgen.out"));
    ASSERT_GT(nLoad, 0);
    const int nLoadExit = WaitForExit(nLoad);
    kill(nRelay, SIGTERM);
    EXPECT_EQ(WaitForExit(nRelay), 0);
    ASSERT_EQ(nLoadExit, 0) << folder.ReadFile("loadgen.out");

    std::map<std::string, double> report = ParseReport(folder.ReadFile("report.txt"));
    EXPECT_EQ(report["spawned"], 4);
    EXPECT_EQ(report["failed_join"], 0);
    EXPECT_EQ(report["dropped"], 0);
    EXPECT_EQ(report["driving"], nDrivers);
    EXPECT_GT(report["sent"], 0);
    // Loopback loses nothing at this rate; a window edge may cut a few.
    EXPECT_GT(report["relayed"], 0.9 * report["relayed_expected"]);
    EXPECT_EQ(report["unmatched"], 0);
    EXPECT_GT(report["delay_median_ms"], 0);
}

INSTANTIATE_TEST_SUITE_P(OnFootAndDriving, LoadGeneratorRelay, ::testing::Values(0, 2));
