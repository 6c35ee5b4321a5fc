// The example plugin a plugin author starts from, loaded into the real
// server: as the build makes it, and as an author builds it against an
// installed header with one compiler line.
#include "test_sync_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace sync_test;
namespace fs = std::filesystem;

namespace
{
constexpr uint32_t COLOUR_INFO = 0x66CCFFFF;
constexpr uint32_t COLOUR_ERROR = 0xFF6666FF;

// 203 as the layout gives it: the colour, the text's length (both 4 bytes,
// high byte first) and the text.
std::vector<uint8_t> ClientMessageBytes(uint32_t nColour, const std::string &strText)
{
    const uint32_t nLength = static_cast<uint32_t>(strText.size());
    std::vector<uint8_t> vecBytes = {static_cast<uint8_t>(nColour >> 24), static_cast<uint8_t>(nColour >> 16),
                                     static_cast<uint8_t>(nColour >> 8),  static_cast<uint8_t>(nColour),
                                     static_cast<uint8_t>(nLength >> 24), static_cast<uint8_t>(nLength >> 16),
                                     static_cast<uint8_t>(nLength >> 8),  static_cast<uint8_t>(nLength)};
    vecBytes.insert(vecBytes.end(), strText.begin(), strText.end());
    return vecBytes;
}

// Waits for a 203 with exactly these bytes; other 203s (the join lines)
// are passed over.
::testing::AssertionResult WaitForClientText(CTestClient &client, uint32_t nColour, const std::string &strText)
{
    const std::vector<uint8_t> vecWanted = ClientMessageBytes(nColour, strText);
    std::string strSeen;
    SReceivedMessage message;
    while (client.WaitForMessage(203, message))
    {
        if (message.payload == vecWanted)
            return ::testing::AssertionSuccess();
        strSeen += "\n  " + std::string(message.payload.begin() + std::min<size_t>(8, message.payload.size()),
                                        message.payload.end());
    }
    return ::testing::AssertionFailure() << "no 203 \"" << strText << "\"; seen:" << strSeen;
}

bool SendCommand(CTestClient &client, const std::string &strText)
{
    CWireWriter writer(163);
    writer.WriteText(strText.c_str(), strText.size(), 16);
    return client.Send(writer);
}

// What a newcomer does with the example: start the server with it, join,
// spawn by its class, try each command, leave; then stop the server with a
// second player still on, whose leave event comes after the shut-down event.
void PlayFreeroam(CServerProcess &server)
{
    server.WriteFile("server.cfg", "plugins freeroam\n");
    const uint16_t nPort = CServerProcess::FindFreeUdpPort();
    ASSERT_TRUE(server.Start({"-port", std::to_string(nPort)}));
    // The plugins' initialise event comes after the start line.
    for (const char *szLine : {"[freeroam] loaded as plugin 0 (freeroam)\n", "Loaded plugin: freeroam\n", STARTED_LINE,
                               "[freeroam] ready: car 1, pickup 0\n"})
        ASSERT_TRUE(server.WaitForOutput(szLine)) << szLine << server.GetOutput();

    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, nPort, "Newcomer"));
    EXPECT_TRUE(WaitForClientText(client, COLOUR_INFO, "Welcome, Newcomer! Type /help for the commands."));
    ASSERT_TRUE(SpawnWithClass(client, 0));
    ASSERT_TRUE(server.WaitForOutput("[freeroam] player 0 spawned\n"));

    struct SCommand
    {
        const char *szText;
        uint32_t nColour;
        const char *szAnswer;
    };
    const SCommand aCommands[] = {
        {"help", COLOUR_INFO, "Commands: /help, /car, /where."},
        {"/help", COLOUR_INFO, "Commands: /help, /car, /where."},
        {"car", COLOUR_INFO, "The car (vehicle 1) is at 105.0 -200.0 10.5."},
        {"where", COLOUR_INFO, "You are at 100.0 -200.0 10.5 in world 1."},
        {"fly %s%n", COLOUR_ERROR, "Unknown command: fly %s%n"},
    };
    for (const SCommand &c : aCommands)
    {
        ASSERT_TRUE(SendCommand(client, c.szText));
        EXPECT_TRUE(WaitForClientText(client, c.nColour, c.szAnswer)) << c.szText;
    }

    client.Disconnect();
    ASSERT_TRUE(server.WaitForOutput("[freeroam] player 0 quit\n"));

    CTestClient stayer;
    ASSERT_TRUE(ConnectAndJoin(stayer, nPort, "Stayer"));
    ASSERT_TRUE(server.Signal(SIGTERM));
    EXPECT_EQ(server.WaitExit(), 0);
    const std::string strConsole = server.GetOutput();
    const size_t nShutDown = strConsole.find("[freeroam] shut down\n");
    ASSERT_NE(nShutDown, std::string::npos) << strConsole;
    EXPECT_NE(strConsole.find("[freeroam] player 0 ", nShutDown), std::string::npos) << strConsole;
}

// Runs a command without a shell; true when it exited with 0.
bool RunCommand(const std::vector<std::string> &vecArgs)
{
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        std::vector<char *> vecArgv;
        for (const std::string &s : vecArgs)
            vecArgv.push_back(const_cast<char *>(s.c_str()));
        vecArgv.push_back(nullptr);
        execvp(vecArgv[0], vecArgv.data());
        _exit(127);
    }
    int nStatus = 0;
    return waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

class CTempDir
{
public:
    CTempDir()
    {
        std::string strTemplate = (fs::temp_directory_path() / "kalo-prefix-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) != nullptr)
            m_strPath = strTemplate;
    }
    ~CTempDir()
    {
        std::error_code ec;
        if (!m_strPath.empty())
            fs::remove_all(m_strPath, ec);
    }
    const std::string &Path() const { return m_strPath; }

private:
    std::string m_strPath;
};
} // namespace

TEST(ExamplePlugin, FreeroamAsBuiltJoinsSpawnsAndAnswersCommands)
{
    CServerProcess server;
    server.InstallPluginFile(std::string(KALO_EXAMPLE_PLUGIN_DIR) + "/freeroam.so", "freeroam");
    PlayFreeroam(server);
}

// An operator's and a plugin author's way: install into a prefix, build the
// example against the installed header alone, run the installed server.
TEST(ExamplePlugin, InstalledServerRunsTheExampleBuiltAgainstTheInstalledHeader)
{
    CTempDir prefix;
    ASSERT_FALSE(prefix.Path().empty());
    ASSERT_TRUE(RunCommand({KALO_CMAKE_COMMAND, "--install", KALO_BUILD_DIR, "--prefix", prefix.Path()}));
    for (const char *szFile : {"bin/kalo-server", "include/kalo/plugin.h", "share/kalo-server/server.cfg.sample"})
        EXPECT_TRUE(fs::is_regular_file(prefix.Path() + "/" + szFile)) << szFile;
    EXPECT_EQ(fs::status(prefix.Path() + "/bin/kalo-server").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);

    // No include path into the source tree: the installed header must be
    // enough, and the example must build without a warning.
    const std::string strPlugin = prefix.Path() + "/freeroam.so";
    ASSERT_TRUE(RunCommand({KALO_C_COMPILER, "-shared", "-fPIC", "-O2", "-Wall", "-Wextra", "-Werror",
                            "-I" + prefix.Path() + "/include", "-o", strPlugin,
                            std::string(KALO_EXAMPLE_SOURCE_DIR) + "/freeroam.c"}));

    CServerProcess server;
    server.SetBinary(prefix.Path() + "/bin/kalo-server");
    server.InstallPluginFile(strPlugin, "freeroam");
    PlayFreeroam(server);
}
