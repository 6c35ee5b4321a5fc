// The tick of the real server seen by a plugin: frame events from the first
// tick on, and the performance report every 30 s of (sped-up) server time.
#include "harness/TestServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::vector<std::string> SplitLines(const std::string &strText)
{
    std::vector<std::string> vecLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}

size_t CountPrefixed(const std::vector<std::string> &vecLines, const std::string &strPrefix)
{
    size_t nCount = 0;
    for (const std::string &strLine : vecLines)
        nCount += strLine.rfind(strPrefix, 0) == 0 ? 1 : 0;
    return nCount;
}

// The section names of a recorded report line, after checking its count
// of 8 and that every sum is a number.
std::vector<std::string> ReportedNames(const std::string &strLine)
{
    std::vector<std::string> vecNames;
    const std::string strPrefix = "OnServerPerformanceReport 8 ";
    if (strLine.rfind(strPrefix, 0) != 0)
        return vecNames;
    size_t nPos = strPrefix.size();
    while (nPos < strLine.size() && strLine[nPos] == '"')
    {
        size_t nClose = strLine.find("\"=", nPos + 1);
        if (nClose == std::string::npos)
            break;
        vecNames.push_back(strLine.substr(nPos + 1, nClose - nPos - 1));
        size_t nDigits = nClose + 2;
        size_t nEnd = nDigits;
        while (nEnd < strLine.size() && strLine[nEnd] >= '0' && strLine[nEnd] <= '9')
            ++nEnd;
        if (nEnd == nDigits)
            return {};
        nPos = nEnd < strLine.size() && strLine[nEnd] == ' ' ? nEnd + 1 : nEnd;
    }
    if (nPos != strLine.size())
        return {};
    return vecNames;
}

// Polls the plugin's event file until it holds nCount lines with the prefix.
bool WaitForEvents(CServerProcess &server, const std::string &strFile, const std::string &strPrefix, size_t nCount,
                   int nTimeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (CountPrefixed(SplitLines(server.ReadFile(strFile)), strPrefix) >= nCount)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(ServerTickInProcess, PerformanceReportEveryThirtySecondsOfServerTime)
{
    CTestServer testServer;
    STestServerSetup setup;
    setup.vecPlugins = {"recorder"};
    // A thousand times faster: 30 s of server time pass in 30 ms.
    setup.vecEnvironment = TimeScaleEnvironment(1000);
    ASSERT_TRUE(testServer.Launch(setup));
    CServerProcess &server = testServer.Process();
    ASSERT_TRUE(server.WaitForOutput("** Started Kalo 0.4 Server **"));
    EXPECT_NE(server.GetOutput().find(
                  "Warning: KALO_TEST_TIME_SCALE is set: every game timer runs 1000 times faster (for tests only).\n"),
              std::string::npos);
    ASSERT_TRUE(WaitForEvents(server, "recorder-events.txt", "OnServerPerformanceReport ", 3, 20000));
    ASSERT_TRUE(server.Signal(SIGINT));
    EXPECT_EQ(server.WaitExit(), 0);

    std::vector<std::string> vecLines = SplitLines(server.ReadFile("recorder-events.txt"));
    ASSERT_GE(vecLines.size(), 3u);
    EXPECT_EQ(vecLines[1], "OnServerInitialise");
    EXPECT_EQ(vecLines.back(), "OnServerShutdown");
    EXPECT_EQ(CountPrefixed(vecLines, "OnServerShutdown"), 1u);
    EXPECT_GE(CountPrefixed(vecLines, "OnServerFrame "), 3u);
    const std::vector<std::string> vecNames = {"Streaming",           "Vehicle proximity checks", "Processing players",
                                               "Processing vehicles", "Processing pickups",       "Processing objects",
                                               "Packet processing",   "Plugin frame event"};
    for (const std::string &strLine : vecLines)
    {
        if (strLine.rfind("OnServerPerformanceReport", 0) == 0)
        {
            EXPECT_EQ(ReportedNames(strLine), vecNames) << strLine;
        }
    }
    // Many frames pass between two reports: a report is never raised twice in
    // a row, which a report that failed to restart its timer would do.
    for (size_t i = 1; i < vecLines.size(); ++i)
    {
        bool bReport = vecLines[i].rfind("OnServerPerformanceReport", 0) == 0;
        bool bPreviousReport = vecLines[i - 1].rfind("OnServerPerformanceReport", 0) == 0;
        EXPECT_FALSE(bReport && bPreviousReport) << "line " << i;
    }
}
} // namespace

// The clock hook never goes unnoticed: a server started with it says so on
// the console and in its log, also when it ignores the value; without it
// nothing is said.
TEST(ServerTickInProcess, TestTimeScaleIsAnnounced)
{
    struct SCase
    {
        const char *szValue; // nullptr: unset
        const char *szLine;  // nullptr: no line names the variable
    };
    const SCase aCases[] = {
        {"20", "Warning: KALO_TEST_TIME_SCALE is set: every game timer runs 20 times faster (for tests only).\n"},
        {"1001", "Warning: KALO_TEST_TIME_SCALE is set but ignored: the factor must be 1 to 1000.\n"},
        {"fast", "Warning: KALO_TEST_TIME_SCALE is set but ignored: the factor must be 1 to 1000.\n"},
        {nullptr, nullptr},
    };
    for (const SCase &c : aCases)
    {
        CTestServer testServer;
        STestServerSetup setup;
        if (c.szValue != nullptr)
            setup.vecEnvironment = {{"KALO_TEST_TIME_SCALE", c.szValue}};
        ASSERT_TRUE(testServer.Launch(setup));
        CServerProcess &server = testServer.Process();
        ASSERT_TRUE(server.WaitForOutput("** Started Kalo 0.4 Server **"));
        ASSERT_TRUE(server.Signal(SIGINT));
        EXPECT_EQ(server.WaitExit(), 0);
        const std::string strConsole = server.GetOutput();
        const std::string strLog = server.ReadFile("server_log.txt");
        if (c.szLine == nullptr)
        {
            EXPECT_EQ(strConsole.find("KALO_TEST_TIME_SCALE"), std::string::npos) << strConsole;
            EXPECT_EQ(strLog.find("KALO_TEST_TIME_SCALE"), std::string::npos);
            continue;
        }
        EXPECT_NE(strConsole.find(c.szLine), std::string::npos) << c.szValue << "\n" << strConsole;
        EXPECT_NE(strLog.find(c.szLine), std::string::npos) << c.szValue << "\n" << strLog;
        // Said before the start line, so a supervisor sees it first.
        EXPECT_LT(strConsole.find(c.szLine), strConsole.find("** Started Kalo 0.4 Server **"));
    }
}
