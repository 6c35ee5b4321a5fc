// Real plugin libraries loaded by the real server binary: the loader's lines,
// the records a plugin sees at its entry point, the initialise, frame and
// shutdown events around start-up and shut-down, and the hostile plugin.
#include "harness/ServerProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kalo/plugin.h"

namespace
{
const char *const STARTED = "** Started Kalo 0.4 Server **";
const char *const INIT_FAILED = "One or more plugins failed to initialise, quitting.\n";

std::vector<std::string> PortArgs()
{
    return {"-port", std::to_string(CServerProcess::FindFreeUdpPort())};
}

std::vector<std::string> SplitLines(const std::string &strText)
{
    std::vector<std::string> vecLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}

size_t CountLinesStartingWith(const std::vector<std::string> &vecLines, const std::string &strPrefix)
{
    size_t nCount = 0;
    for (const std::string &strLine : vecLines)
        nCount += strLine.rfind(strPrefix, 0) == 0 ? 1 : 0;
    return nCount;
}

// Installs a test plugin under another name, as a second copy of it.
void InstallPluginAs(const CServerProcess &server, const std::string &strPlugin, const std::string &strName)
{
    std::ifstream in(CServerProcess::TestPluginDir() + "/" + strPlugin + ".so", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    server.WriteFile("plugins/" + strName + ".so", ss.str());
}

// The events a recorder plugin wrote, waiting until some line starts with
// the prefix at least nCount times (or the deadline passes).
std::vector<std::string> WaitForEvents(const CServerProcess &server, const std::string &strName,
                                       const std::string &strPrefix, size_t nCount, int nTimeoutMs = 10000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        std::vector<std::string> vecLines = SplitLines(server.ReadFile(strName + "-events.txt"));
        if (CountLinesStartingWith(vecLines, strPrefix) >= nCount || std::chrono::steady_clock::now() > deadline)
            return vecLines;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<std::string> RecordedEvents(const CServerProcess &server, const std::string &strName)
{
    return SplitLines(server.ReadFile(strName + "-events.txt"));
}

std::string EntryLine(int nId, const std::string &strName, int nCount)
{
    return "KaloPluginInit size=48 id=" + std::to_string(nId) + " name=\"" + strName +
           "\" word=0 version=0.0 callbacks=" + std::to_string(sizeof(PluginCallbackTable)) +
           " functions=" + std::to_string(sizeof(PluginFunctionTable)) + " count=" + std::to_string(nCount) +
           " found=" + std::to_string(nId);
}
} // namespace

// A list that mixes every way of failing with good plugins: each failure has
// its console line, every name its summary line, and the good ones load in
// order with the ids the refused ones left free.
TEST(PluginLoading, LoaderLinesForAMixedList)
{
    CServerProcess server;
    const std::string strLongName(40, 'l');
    const std::string strCutName = strLongName.substr(0, 31);
    for (const char *szPlugin : {"recorder", "entry_zero", "no_entry", "api21"})
        server.InstallPlugin(szPlugin);
    InstallPluginAs(server, "recorder", strCutName);
    server.WriteFile("server.cfg", "plugins recorder missing  entry_zero\tno_entry api21 " + strLongName + "\n");
    ASSERT_TRUE(server.Start(PortArgs()));
    ASSERT_TRUE(server.WaitForOutput(STARTED));
    server.Signal(SIGTERM);
    ASSERT_EQ(server.WaitExit(), 0);

    const std::string strConsole = server.GetOutput();
    const std::vector<std::string> vecExpected = {
        "Loaded plugin: recorder\n",
        "Plugin error >> dlopen() 'plugins/missing.so' failed: ",
        "Failed to load plugin: missing\n",
        "Plugin error >> KaloPluginInit in 'plugins/entry_zero.so' returned 0.\n",
        "Failed to load plugin: entry_zero\n",
        "Plugin error >> dlsym() 'plugins/no_entry.so' failed: ",
        "Failed to load plugin: no_entry\n",
        "Plugin error >> 'plugins/api21.so' plugin is for incompatible API version 2.1 (current is 2.0).\n",
        "Failed to load plugin: api21\n",
        "Loaded plugin: " + strCutName + "\n",
        STARTED,
    };
    size_t nPos = 0;
    for (const std::string &strLine : vecExpected)
    {
        size_t nFound = strConsole.find(strLine, nPos);
        ASSERT_NE(nFound, std::string::npos) << "missing in order: " << strLine << "\n" << strConsole;
        nPos = nFound + strLine.size();
    }
    // The platform's own reason follows the failed call and ends its line.
    EXPECT_NE(strConsole.find("plugins/missing.so: cannot open shared object file"), std::string::npos);
    EXPECT_NE(strConsole.find("undefined symbol: KaloPluginInit\nFailed to load plugin: no_entry\n"), std::string::npos)
        << strConsole;
    EXPECT_NE(strConsole.find("No such file or directory\nFailed to load plugin: missing\n"), std::string::npos)
        << strConsole;

    // The summary lines go to the log as well; the error lines do not.
    const std::string strLog = server.ReadFile("server_log.txt");
    EXPECT_NE(strLog.find("Loaded plugin: recorder\n"), std::string::npos);
    EXPECT_NE(strLog.find("Failed to load plugin: api21\n"), std::string::npos);
    EXPECT_EQ(strLog.find("Plugin error >>"), std::string::npos);

    // Both copies of the recorder got their records; the refused plugins
    // left id 1 free for the second.
    EXPECT_EQ(RecordedEvents(server, "recorder").at(0), EntryLine(0, "recorder", 1));
    EXPECT_EQ(RecordedEvents(server, strCutName).at(0), EntryLine(1, strCutName, 2));
}

// The first plugin refuses to initialise: the later one is not asked, the
// server quits with code 1 and nobody gets a shutdown event.
TEST(PluginLifecycle, InitialiseRefusedEndsTheServer)
{
    CServerProcess server;
    server.InstallPlugin("recorder");
    server.InstallPlugin("refuse_init");
    InstallPluginAs(server, "recorder", "after");
    server.WriteFile("server.cfg", "plugins recorder refuse_init after\n");
    ASSERT_TRUE(server.Start(PortArgs()));
    EXPECT_EQ(server.WaitExit(), 1);
    EXPECT_NE(server.GetOutput().find(INIT_FAILED), std::string::npos);
    EXPECT_NE(server.ReadFile("server_log.txt").find(INIT_FAILED), std::string::npos);
    std::vector<std::string> vecFirst = RecordedEvents(server, "recorder");
    EXPECT_EQ(CountLinesStartingWith(vecFirst, "OnServerInitialise"), 1u);
    EXPECT_EQ(CountLinesStartingWith(vecFirst, "OnServerShutdown"), 0u);
    EXPECT_EQ(CountLinesStartingWith(vecFirst, "OnServerFrame"), 0u);
    std::vector<std::string> vecAfter = RecordedEvents(server, "after");
    ASSERT_FALSE(vecAfter.empty());
    EXPECT_EQ(vecAfter.size(), 1u) << "only its entry point ran";
}

// A plugin shuts the server down from its N-th frame: that tick completes
// (every plugin gets the N-th frame), no further frame runs, and the
// shutdown event follows once.
TEST(PluginLifecycle, ShutdownFromTheNthFrame)
{
    for (int nFrame : {1, 5})
    {
        SCOPED_TRACE(nFrame);
        CServerProcess server;
        server.InstallPlugin("recorder");
        server.InstallPlugin("quitter");
        InstallPluginAs(server, "recorder", "last");
        server.WriteFile("quitter.txt", std::to_string(nFrame) + "\n");
        server.WriteFile("server.cfg", "plugins recorder quitter last\n");
        ASSERT_TRUE(server.Start(PortArgs()));
        ASSERT_EQ(server.WaitExit(), 0);
        for (const char *szRecorder : {"recorder", "last"})
        {
            std::vector<std::string> vecLines = RecordedEvents(server, szRecorder);
            ASSERT_GE(vecLines.size(), 3u);
            EXPECT_EQ(vecLines[1], "OnServerInitialise");
            EXPECT_EQ(CountLinesStartingWith(vecLines, "OnServerFrame"), static_cast<size_t>(nFrame));
            EXPECT_EQ(CountLinesStartingWith(vecLines, "OnServerShutdown"), 1u);
            EXPECT_EQ(vecLines.back(), "OnServerShutdown");
        }
    }
}

// A quit requested while the server object is being built: initialise is
// still raised, no tick runs, shutdown follows.
TEST(PluginLifecycle, ShutdownFromAnEntryPoint)
{
    CServerProcess server;
    server.InstallPlugin("quitter");
    server.InstallPlugin("recorder");
    server.WriteFile("quitter.txt", "0\n");
    server.WriteFile("server.cfg", "plugins quitter recorder\n");
    ASSERT_TRUE(server.Start(PortArgs()));
    ASSERT_EQ(server.WaitExit(), 0);
    std::vector<std::string> vecLines = RecordedEvents(server, "recorder");
    ASSERT_EQ(vecLines.size(), 3u) << server.GetOutput();
    EXPECT_EQ(vecLines[0], EntryLine(1, "recorder", 2));
    EXPECT_EQ(vecLines[1], "OnServerInitialise");
    EXPECT_EQ(vecLines[2], "OnServerShutdown");
}

// The hostile plugin calls every function with garbage from its entry point
// and from every event it receives; the server keeps running, the other
// plugins still get their events, and it shuts down cleanly (in the
// sanitizer build with no report).
TEST(PluginHostile, ServerSurvivesTheHostilePlugin)
{
    CServerProcess server;
    server.InstallPlugin("hostile");
    server.InstallPlugin("recorder");
    server.WriteFile("server.cfg", "plugins hostile recorder\n");
    ASSERT_TRUE(server.Start(PortArgs()));
    std::vector<std::string> vecLines = WaitForEvents(server, "recorder", "OnServerFrame", 10);
    ASSERT_GE(CountLinesStartingWith(vecLines, "OnServerFrame"), 10u) << server.GetOutput();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitExit(), 0);
    EXPECT_TRUE(server.FileExists("hostile-done.txt"));
    vecLines = RecordedEvents(server, "recorder");
    // The hostile plugin's commands reached the recorder too.
    EXPECT_GT(CountLinesStartingWith(vecLines, "OnPluginCommand"), 0u);
    // The shut-down destroys what the hostile plugin created after the
    // shutdown event (the plugin calls on inside those deletions), but no
    // tick runs after it and no pickup is created into the pool going away.
    auto itShutdown = std::find(vecLines.begin(), vecLines.end(), "OnServerShutdown");
    ASSERT_NE(itShutdown, vecLines.end());
    EXPECT_EQ(CountLinesStartingWith(vecLines, "OnServerShutdown"), 1u);
    for (auto it = itShutdown + 1; it != vecLines.end(); ++it)
    {
        EXPECT_NE(it->rfind("OnServerFrame", 0), 0u) << *it;
        if (it->rfind("OnEntityPoolChange 3 ", 0) == 0)
        {
            EXPECT_EQ(it->back(), '1') << *it;
        }
    }
    const std::string strConsole = server.GetOutput();
    EXPECT_EQ(strConsole.find("AddressSanitizer"), std::string::npos);
    EXPECT_EQ(strConsole.find("runtime error"), std::string::npos);
}
