// The real server binary in a temporary folder: what it prints and logs as
// it starts, how the configuration reaches it, and how it stops.
#include "harness/ServerProcess.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Doubles as the ready marker: the tests wait for this text before they send a signal or read the
// log.
const char *const STARTED = "** Started Kalo 0.4 Server **";
const char *const SHUTTING_DOWN = "** Shutting down server **";
// Ends right after "v0.4 ", so whatever follows on that line is not pinned. The leading newline
// belongs to the text, so a find result of 0 means nothing at all was printed before the banner.
const char *const BANNER = "\n Kalo Server\n -------------------------------\n v0.4 ";

std::string PortArg()
{
    return std::to_string(CServerProcess::FindFreeUdpPort());
}

// Counts overlapping matches, since each search resumes one character after the last hit: "aa" in
// "aaa" gives 2.
size_t CountIn(const std::string &strText, const std::string &strNeedle)
{
    size_t nCount = 0;
    for (size_t nPos = strText.find(strNeedle); nPos != std::string::npos; nPos = strText.find(strNeedle, nPos + 1))
        ++nCount;
    return nCount;
}

// Starts the server, waits for its start lines, stops it with SIGTERM and
// answers the exit code.
int RunOnce(CServerProcess &server, const std::vector<std::string> &vecArgs)
{
    // -1 marks a server that never reached its start line, so callers comparing with 0 fail on
    // that as well as on a bad exit code. No signal is sent in that case.
    if (!server.Start(vecArgs) || !server.WaitForOutput(STARTED))
        return -1;
    server.Signal(SIGTERM);
    return server.WaitExit();
}

TEST(Startup, BannerAndWarningsReachConsoleAndLogFile)
{
    CServerProcess server;
    // Each file holds one value its key does not take, "many" and "on", and the two files also
    // differ in line endings, CRLF here and LF in the second.
    server.WriteFile("server.cfg", "servername Startup test\r\nmaxplayers many\r\n");
    server.WriteFile("server32.cfg", "anticheat on\n");
    ASSERT_TRUE(server.Start({"-port", PortArg()}));
    ASSERT_TRUE(server.WaitForOutput(STARTED));
    // One string for both warnings, so a single find also proves their order, server.cfg before
    // server32.cfg, with nothing printed in between.
    const std::string strWarnings = "Warning: parameters for 'maxplayers' in config were not as expected\n\n"
                                    "Warning: parameters for 'anticheat' in config were not as expected\n\n";
    // Flushed line by line: the running server's log already holds them.
    std::string strLogWhileRunning = server.ReadFile("server_log.txt");
    EXPECT_EQ(strLogWhileRunning.find(BANNER), 0u) << strLogWhileRunning;
    EXPECT_NE(strLogWhileRunning.find(strWarnings), std::string::npos) << strLogWhileRunning;
    ASSERT_TRUE(server.Signal(SIGTERM));
    ASSERT_EQ(server.WaitExit(), 0);

    std::string strConsole = server.GetOutput();
    std::string strLog = server.ReadFile("server_log.txt");
    for (const std::string *pText : {&strConsole, &strLog})
    {
        EXPECT_EQ(pText->find(BANNER), 0u) << *pText;
        EXPECT_NE(pText->find(strWarnings), std::string::npos) << *pText;
    }
    // The start and shut-down lines are the console's alone.
    EXPECT_NE(strConsole.find(std::string(STARTED) + "\n Port: "), std::string::npos);
    EXPECT_NE(strConsole.find(SHUTTING_DOWN), std::string::npos);
    EXPECT_EQ(strLog.find(STARTED), std::string::npos);
    EXPECT_EQ(strLog.find(SHUTTING_DOWN), std::string::npos);
    EXPECT_LT(strConsole.find(BANNER), strConsole.find("Warning:"));
    EXPECT_LT(strConsole.find("Warning:"), strConsole.find(STARTED));
}

TEST(Startup, SecondRunAppendsToTheLogFile)
{
    CServerProcess first;
    // Planted before the start: a server that truncated its log would lose this line.
    first.WriteFile("server_log.txt", "kept from before\n");
    ASSERT_EQ(RunOnce(first, {"-port", PortArg()}), 0);
    // The second run finds the first run's log file in its folder.
    CServerProcess second;
    second.WriteFile("server_log.txt", first.ReadFile("server_log.txt"));
    ASSERT_EQ(RunOnce(second, {"-port", PortArg()}), 0);
    std::string strLog = second.ReadFile("server_log.txt");
    EXPECT_EQ(strLog.find("kept from before\n"), 0u);
    // One banner from each run; the copied log already holds the first.
    EXPECT_EQ(CountIn(strLog, BANNER), 2u) << strLog;
}

TEST(Startup, UnopenableLogFileIsReportedAndTheServerRuns)
{
    CServerProcess server;
    // A directory of that name cannot be opened for appending.
    std::filesystem::create_directories(server.PathOf("server_log.txt"));
    ASSERT_TRUE(server.Start({"-port", PortArg()}));
    ASSERT_TRUE(server.WaitForOutput(STARTED));
    std::string strConsole = server.GetOutput();
    // This message takes offset 0, ahead of the banner, which is why the banner is only searched
    // for here and not expected at the very start.
    EXPECT_EQ(strConsole.find("Failed to open server_log.txt in append mode.\n"), 0u) << strConsole;
    EXPECT_NE(strConsole.find(BANNER), std::string::npos);
    EXPECT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.Signal(SIGINT));
    EXPECT_EQ(server.WaitExit(), 0);
}

// The parameter is the number of the signal to send.
class StopSignal : public testing::TestWithParam<int>
{
};

TEST_P(StopSignal, EndsWithExitCodeZeroAfterTheShutdownLine)
{
    CServerProcess server;
    ASSERT_TRUE(server.Start({"-port", PortArg()}));
    ASSERT_TRUE(server.WaitForOutput(STARTED));
    ASSERT_TRUE(server.Signal(GetParam()));
    EXPECT_EQ(server.WaitExit(), 0);
    std::string strConsole = server.GetOutput();
    size_t nShutdown = strConsole.find(SHUTTING_DOWN);
    ASSERT_NE(nShutdown, std::string::npos) << strConsole;
    // Exactly one line: a shutdown path that ran twice would show up here even with exit code 0.
    EXPECT_EQ(CountIn(strConsole, SHUTTING_DOWN), 1u);
    EXPECT_GT(nShutdown, strConsole.find(STARTED));
}

// sigabbrev_np gives the name without its prefix, SIGINT as "INT", which keeps the test names
// readable and within the letters and digits that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int> &info) { return std::string(sigabbrev_np(info.param)); });

TEST(Startup, SecondFileOverridesTheFirstAndCommandLineLocksThePort)
{
    CServerProcess server;
    std::string strFilePort = PortArg();
    // Both values lose. Port 1 gives way to the second file, whose key is in capitals to show that
    // case does not matter; maxplayers goes from 64 to 40 in the second file and then to 30 from
    // the command line.
    server.WriteFile("server.cfg", "port 1\r\nmaxplayers 64\r\n");
    server.WriteFile("server32.cfg", "PORT " + strFilePort + "\r\nmaxplayers 40\r\n");
    // Out of range, so ignored: the files decide the port.
    ASSERT_EQ(RunOnce(server, {"-port", "70000", "-maxplayers", "30"}), 0);
    EXPECT_NE(server.GetOutput().find(" Port: " + strFilePort + "\n Max players: 30\n\n"), std::string::npos)
        << server.GetOutput();

    CServerProcess locked;
    std::string strArgPort = PortArg();
    // Here the argument is a valid port, so it must win over the file's. Nothing sets maxplayers,
    // so the output shows the default of 50.
    locked.WriteFile("server32.cfg", "port " + strFilePort + "\n");
    ASSERT_EQ(RunOnce(locked, {"-port", strArgPort}), 0);
    EXPECT_NE(locked.GetOutput().find(" Port: " + strArgPort + "\n Max players: 50\n\n"), std::string::npos)
        << locked.GetOutput();
}

TEST(Startup, UnusableBindAddressFailsTheStartWithExitCodeOne)
{
    CServerProcess server;
    std::string strPort = PortArg();
    // Names under "example" are reserved and do not resolve, so the bind fails on any machine.
    const std::string strAddress = "not.an.address.at.all.example";
    // Start only has to launch the process; the failed bind shows up later, as the exit code.
    ASSERT_TRUE(server.Start({"-port", strPort, "-bindip", strAddress}));
    EXPECT_EQ(server.WaitExit(), 1);
    const std::string strLine =
        "Unable to start server on host: " + strAddress + " port: " + strPort + ". Port in use?\n";
    std::string strConsole = server.GetOutput();
    EXPECT_NE(strConsole.find(strLine), std::string::npos) << strConsole;
    EXPECT_EQ(strConsole.find(STARTED), std::string::npos);
    EXPECT_EQ(strConsole.find(SHUTTING_DOWN), std::string::npos);
    // Unlike the start and shutdown lines, this failure is written to the log file too.
    EXPECT_NE(server.ReadFile("server_log.txt").find(strLine), std::string::npos);
}
} // namespace
