/*
 * Checks how a server gets its settings and hands them back: built-in values, then command-line
 * arguments, then config lines or a whole config file. The two table-driven suites build a new
 * CTestServer per row, feed it text and compare fields, so no row depends on another. Command-line
 * arguments go in before the config line, because some of them lock a setting or lower a limit
 * that the config line then meets. The remaining tests call single operations directly: joining
 * name and suffix, bounded copies, slot lookup, position clamping and the spawn class list.
 */
#include "TestServer.h"

#include "common/Utils.h"
#include "server/core/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace
{
TEST(ServerDefaults, EverySettingHasItsDefault)
{
    CTestServer server;
    EXPECT_EQ(server.GetMaxPlayers(), 50);
    EXPECT_EQ(server.GetMaxPlayersCap(), 100);
    EXPECT_EQ(server.GetPort(), 8192);
    EXPECT_STREQ(server.GetServerName(), "Kalo Server");
    EXPECT_STREQ(server.m_szMapName, "Palmora");
    EXPECT_STREQ(server.m_szGameModeText, "Default");
    EXPECT_STREQ(server.m_szAdminPassword, "");
    EXPECT_STREQ(server.GetVersionTag(), "04rel004");
    EXPECT_FALSE(server.HasPassword());
    EXPECT_FALSE(server.IsAnticheatDisabled());
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.GetHour(), 12);
    EXPECT_EQ(server.GetMinute(), 0);
    EXPECT_EQ(server.GetTimeRate(), 0u);
    EXPECT_EQ(server.GetUseSpawnClasses(), 1);
    EXPECT_EQ(server.GetDeathMessages(), 1);
    EXPECT_EQ(server.GetJoinMessages(), 1);
    EXPECT_EQ(server.GetOption17(), 0);
    EXPECT_EQ(server.GetVehicleRespawnHeight(), 200.0f);
    // The four bounds are ordered highest x, lowest x, highest y, lowest y, so the larger value of
    // each pair comes first. The ClampPosition cases further down use the same limits.
    const float *pBounds = server.GetWorldBounds();
    EXPECT_EQ(pBounds[0], 1550.0f);
    EXPECT_EQ(pBounds[1], -2350.0f);
    EXPECT_EQ(pBounds[2], 1950.0f);
    EXPECT_EQ(pBounds[3], -1950.0f);
    EXPECT_EQ(server.GetSettingsFloat1(), 0.008f);
    EXPECT_EQ(server.GetSettingsFloat2(), 1.0f);
    EXPECT_EQ(server.GetSettingsFloat3(), 6.0f);
    EXPECT_EQ(server.GetSettingsFloat4(), 10000.0f);
    EXPECT_EQ(server.GetSettingsByte5(), 0);
    // Zeroed first, so a word that CopySevenWordBlock left unwritten would show up as 0 and fail,
    // since no expected word is 0.
    uint32_t nWords[SEVEN_WORD_BLOCK_WORDS] = {};
    server.CopySevenWordBlock(nWords);
    const uint32_t nExpected[SEVEN_WORD_BLOCK_WORDS] = {4096, 2048, 0x40000000u, 0x40400000u, 0xC8C8C8, 4000, 2000};
    for (size_t i = 0; i < SEVEN_WORD_BLOCK_WORDS; ++i)
        EXPECT_EQ(nWords[i], nExpected[i]) << "word " << i;
    // Zero means no time block has gone out yet. The clock base and clock value, by contrast,
    // start at the server's current time, so no game minutes are owed at startup.
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 0u);
    EXPECT_EQ(server.m_nClockBase, server.GetTime());
    EXPECT_EQ(server.m_nClockValue, server.GetTime());
}

// One argument list and the full state expected after it. Rows are filled by position, so adding
// or moving a field means editing each row of the table.
struct SCommandLineCase
{
    std::vector<std::string> m_vecArgs;
    int32_t m_nCap;
    int32_t m_nMaxPlayers;
    int32_t m_nPort;
    // Stays 0 unless -port brought an accepted value, which tells a port chosen on the command
    // line from the built-in 8192 in m_nPort.
    int32_t m_nCommandLinePort;
    const char *m_szBindAddress;
    // Expected to be set once -bindip has taken a value. The lock is what makes a later bindhost
    // config line have no effect.
    bool m_bBindLocked;
    const char *m_szSuffix;
    bool m_bAnticheatDisabled;
};

class CommandLine : public testing::TestWithParam<SCommandLineCase>
{
};

// Each row checks all the outcomes, not just the one its option is about, so an option that
// disturbs an unrelated setting fails here too.
TEST_P(CommandLine, AppliesOptionsInOrder)
{
    const SCommandLineCase &c = GetParam();
    CTestServer server;
    server.RunCommandLine(c.m_vecArgs);
    EXPECT_EQ(server.GetMaxPlayersCap(), c.m_nCap);
    EXPECT_EQ(server.GetMaxPlayers(), c.m_nMaxPlayers);
    EXPECT_EQ(server.GetPort(), c.m_nPort);
    EXPECT_EQ(server.m_nCommandLinePort, c.m_nCommandLinePort);
    EXPECT_STREQ(server.GetBindAddress(), c.m_szBindAddress);
    EXPECT_EQ(server.m_bBindAddressLocked != 0, c.m_bBindLocked);
    EXPECT_STREQ(server.m_szNameSuffix, c.m_szSuffix);
    EXPECT_EQ(server.IsAnticheatDisabled(), c.m_bAnticheatDisabled);
    // The lock is compared with the same expected value as the disabled flag: -noanticheat must
    // set both, otherwise a later "anticheat 1" config line could undo it.
    EXPECT_EQ(server.m_bAnticheatLocked != 0, c.m_bAnticheatDisabled);
}

// Suffix longer than its field: of 70 characters, 63 are expected to remain. The table stores a
// raw pointer from g_str63.c_str(), so that string has to outlive the tests and must not be a
// temporary.
const std::string g_str70(70, 's');
const std::string g_str63(63, 's');

// Values after the arguments are cap, player limit, port, command-line port, bind address, bind
// lock, suffix and anticheat flag. A rejected number changes nothing: 500 leaves 100 and 50, while
// 20 sets both cap and limit to 20. In "-maxplayers -port 9000" the text "-port" fails as a
// number, is then looked at as an option itself, and takes 9000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        SCommandLineCase{{}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "0"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "500"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "20"}, 20, 20, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "-7"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "many"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-maxplayers", "99999999999"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-port", "7777"}, 100, 50, 7777, 7777, "", false, "", false},
        SCommandLineCase{{"-port", "0"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-port", "65536"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-port", "-1"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-port", "65535"}, 100, 50, 65535, 65535, "", false, "", false},
        SCommandLineCase{{"-bindip"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-bindip", "127.0.0.1"}, 100, 50, 8192, 0, "127.0.0.1", true, "", false},
        SCommandLineCase{{"-noanticheat"}, 100, 50, 8192, 0, "", false, "", true},
        SCommandLineCase{{"-allow-server-runas-root"}, 100, 50, 8192, 0, "", false, "", false},
        SCommandLineCase{{"-appendname", g_str70}, 100, 50, 8192, 0, "", false, g_str63.c_str(), false},
        // Options are compared exactly.
        SCommandLineCase{{"-MAXPLAYERS", "20", "-Port", "7"}, 100, 50, 8192, 0, "", false, "", false},
        // A value is examined as an option afterwards.
        SCommandLineCase{{"-maxplayers", "-port", "9000"}, 100, 50, 9000, 9000, "", false, "", false},
        SCommandLineCase{{"-appendname", "-noanticheat"}, 100, 50, 8192, 0, "", false, "-noanticheat", true},
        // An option without its value ends the scan.
        SCommandLineCase{{"-port", "7000", "-maxplayers"}, 100, 50, 7000, 7000, "", false, "", false},
        SCommandLineCase{{"-bindip", "-port"}, 100, 50, 8192, 0, "-port", true, "", false},
        SCommandLineCase{{"-maxplayers", "-noanticheat"}, 100, 50, 8192, 0, "", false, "", true},
        SCommandLineCase{{"stray", "-maxplayers", "30", "-port", "7100", "-bindip", "10.0.0.1", "-appendname", "[EU]"},
                         30,
                         30,
                         7100,
                         7100,
                         "10.0.0.1",
                         true,
                         "[EU]",
                         false}));

// One config line, the field to look at afterwards, and the output it should cause. As in the
// command-line table, rows are filled by position.
struct SConfigCase
{
    // Arguments run before the line, for rows where the command line has locked the setting or
    // lowered its limit. Empty for the others.
    std::vector<std::string> m_vecArgs;
    std::string m_strLine;
    // A function pointer lets one test body serve fields of different types. Each reader returns
    // text, so numbers and strings are compared the same way.
    std::string (*m_pfnField)(const CTestServer &);
    std::string m_strExpected;
    // Keyword of the expected warning, or empty for none.
    std::string m_strWarning;
};

// This and the readers after it return std::string, so EXPECT_EQ compares contents and not the
// addresses of character arrays.
std::string ServerName(const CTestServer &s)
{
    return s.m_szServerName;
}
std::string MapName(const CTestServer &s)
{
    return s.m_szMapName;
}
std::string GameMode(const CTestServer &s)
{
    return s.m_szGameModeText;
}
std::string Password(const CTestServer &s)
{
    return s.m_szPassword;
}
std::string Plugins(const CTestServer &s)
{
    return s.m_szPlugins;
}
std::string BindAddress(const CTestServer &s)
{
    return s.m_szBindAddress;
}
std::string AdminPassword(const CTestServer &s)
{
    return s.m_szAdminPassword;
}
std::string VersionTag(const CTestServer &s)
{
    return s.m_szVersionTag;
}
// Reads the limit after clamping, which can differ from the number in the config line: "maxplayers
// 101" reads back as "100".
std::string MaxPlayers(const CTestServer &s)
{
    return std::to_string(s.GetMaxPlayers());
}
std::string Port(const CTestServer &s)
{
    return std::to_string(s.GetPort());
}
// Shows the stored flag, whose sense is the reverse of the config keyword: "anticheat 1" gives "0"
// here and "anticheat 0" gives "1".
std::string AnticheatDisabled(const CTestServer &s)
{
    return std::to_string(s.m_bAnticheatDisabled);
}

class ConfigLine : public testing::TestWithParam<SConfigCase>
{
};

// Checks both results of a line, the field and the printed text. Without the second check a line
// that was rejected and one that was silently ignored would look alike, since both leave the old
// value.
TEST_P(ConfigLine, SetsFieldOrWarns)
{
    const SConfigCase &c = GetParam();
    CTestServer server;
    server.RunCommandLine(c.m_vecArgs);
    // Capturing starts after the command line has run, so anything printed there is not mistaken
    // for a config warning.
    testing::internal::CaptureStdout();
    server.RunConfigLine(c.m_strLine);
    std::string strOutput = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.m_pfnField(server), c.m_strExpected);
    // Left empty when no warning is expected, so the comparison then demands that nothing at all
    // was printed. The expected warning ends in two newlines, and both are part of the match.
    std::string strWarning;
    if (!c.m_strWarning.empty())
        strWarning = "Warning: parameters for '" + c.m_strWarning + "' in config were not as expected\n\n";
    EXPECT_EQ(strOutput, strWarning);
}

// The server name keeps 127 characters, so a 200-character value must come back as exactly the
// first 127.
const std::string g_str200(200, 'n');
const std::string g_str127(127, 'n');

// Keywords match in any letter case, and blanks before the keyword and before the value are
// dropped. Inner tabs and trailing spaces belong to the value, while the line ending does not: "My
// Server  \n" keeps its two spaces. A keyword without a value warns and leaves the old text. After
// -bindip, bindhost is ignored without a warning, even when its value is missing. The version tag
// is cut to 11 characters.
INSTANTIATE_TEST_SUITE_P(
    TextKeys, ConfigLine,
    testing::Values(SConfigCase{{}, "servername My Server  \n", ServerName, "My Server  ", ""},
                    SConfigCase{{}, "SERVERNAME Caps", ServerName, "Caps", ""},
                    SConfigCase{{}, "ServerName\t \tTabbed\tvalue", ServerName, "Tabbed\tvalue", ""},
                    SConfigCase{{}, "  servername Indented", ServerName, "Indented", ""},
                    SConfigCase{{}, "servername Windows\r\n", ServerName, "Windows", ""},
                    SConfigCase{{}, "servername " + g_str200, ServerName, g_str127, ""},
                    SConfigCase{{}, "servername", ServerName, "Kalo Server", "servername"},
                    SConfigCase{{}, "servername   \r\n", ServerName, "Kalo Server", "servername"},
                    SConfigCase{{}, "mapname Desert", MapName, "Desert", ""},
                    SConfigCase{{}, "mapname", MapName, "Palmora", "mapname"},
                    SConfigCase{{}, "gamemode Race 2", GameMode, "Race 2", ""},
                    SConfigCase{{}, "gamemode", GameMode, "Default", "gamemode"},
                    SConfigCase{{}, "password secret word", Password, "secret word", ""},
                    SConfigCase{{}, "password", Password, "", "password"},
                    SConfigCase{{}, "plugins one two\tthree", Plugins, "one two\tthree", ""},
                    SConfigCase{{}, "plugins", Plugins, "", "plugins"},
                    SConfigCase{{}, "bindhost 10.1.2.3", BindAddress, "10.1.2.3", ""},
                    SConfigCase{{}, "bindhost", BindAddress, "", "bindhost"},
                    SConfigCase{{"-bindip", "127.0.0.1"}, "bindhost 10.1.2.3", BindAddress, "127.0.0.1", ""},
                    SConfigCase{{"-bindip", "127.0.0.1"}, "bindhost", BindAddress, "127.0.0.1", ""},
                    SConfigCase{{}, "adminpass hunter2", AdminPassword, "hunter2", ""},
                    SConfigCase{{}, "adminpass", AdminPassword, "", "adminpass"},
                    SConfigCase{{}, "version 0123456789ABCDEF", VersionTag, "0123456789A", ""},
                    SConfigCase{{}, "version", VersionTag, "04rel004", "version"},
                    // Anything that is not a keyword is skipped silently: comments,
                    // run-together words, empty lines.
                    SConfigCase{{}, "# servername Comment", ServerName, "Kalo Server", ""},
                    SConfigCase{{}, "servernameX Joined", ServerName, "Kalo Server", ""},
                    SConfigCase{{}, "", ServerName, "Kalo Server", ""},
                    SConfigCase{{}, " \t \r\n", ServerName, "Kalo Server", ""}));

// Player limits are clamped, ports are rejected. "maxplayers 101" becomes 100 and -3 becomes 1
// with no warning, but "port 65536" keeps 8192 and warns. With -maxplayers 20 the cap is 20, so 64
// becomes 20. Port 4294975488 is 2^32 + 8192: cut to 32 bits it would look like a valid 8192, so
// the warning is what proves it was refused. "-port 0" is not accepted and therefore does not lock
// the port. An unreadable anticheat value warns and leaves anticheat disabled.
INSTANTIATE_TEST_SUITE_P(IntegerKeys, ConfigLine,
                         testing::Values(SConfigCase{{}, "maxplayers 64", MaxPlayers, "64", ""},
                                         SConfigCase{{}, "MaxPlayers 100", MaxPlayers, "100", ""},
                                         SConfigCase{{}, "maxplayers 101", MaxPlayers, "100", ""},
                                         SConfigCase{{}, "maxplayers 0", MaxPlayers, "1", ""},
                                         SConfigCase{{}, "maxplayers -3", MaxPlayers, "1", ""},
                                         SConfigCase{{}, "maxplayers 64 players", MaxPlayers, "64", ""},
                                         SConfigCase{{"-maxplayers", "20"}, "maxplayers 64", MaxPlayers, "20", ""},
                                         SConfigCase{{}, "maxplayers lots", MaxPlayers, "50", "maxplayers"},
                                         SConfigCase{{}, "maxplayers", MaxPlayers, "50", "maxplayers"},
                                         SConfigCase{{}, "maxplayers 99999999999", MaxPlayers, "50", "maxplayers"},
                                         SConfigCase{{}, "maxplayers -99999999999", MaxPlayers, "50", "maxplayers"},
                                         SConfigCase{{}, "port 9000\r\n", Port, "9000", ""},
                                         SConfigCase{{}, "port 1", Port, "1", ""},
                                         SConfigCase{{}, "port 65535", Port, "65535", ""},
                                         SConfigCase{{}, "port 0", Port, "8192", "port"},
                                         SConfigCase{{}, "port 65536", Port, "8192", "port"},
                                         SConfigCase{{}, "port -8192", Port, "8192", "port"},
                                         SConfigCase{{}, "port 4294975488", Port, "8192", "port"},
                                         SConfigCase{{}, "port http", Port, "8192", "port"},
                                         SConfigCase{{"-port", "7000"}, "port 9000", Port, "7000", ""},
                                         SConfigCase{{"-port", "7000"}, "port http", Port, "7000", ""},
                                         SConfigCase{{"-port", "0"}, "port 9000", Port, "9000", ""},
                                         SConfigCase{{}, "anticheat 1", AnticheatDisabled, "0", ""},
                                         SConfigCase{{}, "anticheat 5", AnticheatDisabled, "0", ""},
                                         SConfigCase{{}, "anticheat 0", AnticheatDisabled, "1", ""},
                                         SConfigCase{{}, "anticheat on", AnticheatDisabled, "1", "anticheat"},
                                         SConfigCase{{}, "anticheat", AnticheatDisabled, "1", "anticheat"},
                                         SConfigCase{{"-noanticheat"}, "anticheat 1", AnticheatDisabled, "1", ""},
                                         SConfigCase{{"-noanticheat"}, "anticheat on", AnticheatDisabled, "1", ""}));

// A fresh directory for the test's files, removed afterwards.
class CTempDir
{
public:
    CTempDir()
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so it needs a
        // writable buffer that it can change. The finished name is then copied into m_strPath.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kalo-unit-XXXXXX").string();
        m_strPath = mkdtemp(strTemplate.data());
    }
    // Deletes the directory with everything in it when the test's scope ends, including when an
    // ASSERT makes the test return early.
    ~CTempDir() { std::filesystem::remove_all(m_strPath); }
    std::string PathOf(const char *szName) const { return m_strPath + "/" + szName; }
    // Returns void because ASSERT_NE leaves the function with a plain return. That ends Write, not
    // the test that called it, though the failure is still recorded.
    void Write(const char *szName, const std::string &strContent) const
    {
        // Binary mode keeps the bytes as given, so the \r\n endings in the test text reach the
        // config reader unchanged.
        FILE *pFile = fopen(PathOf(szName).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        fwrite(strContent.data(), 1, strContent.size(), pFile);
        fclose(pFile);
    }

private:
    std::string m_strPath;
};

TEST(ConfigFile, LaterLinesOverrideAndLongLinesSplit)
{
    CTempDir dir;
    // The 512th character starts a second line of its own.
    std::string strLong = "servername " + std::string(500, 'x') + "mapname Split\r\n";
    // "servername " is 11 characters and the filler 500, so the first 511 characters form one line
    // and "mapname Split" starts the next. A shorter or longer filler would move the split into
    // the filler or the keyword.
    dir.Write("server.cfg", "servername First\r\nmaxplayers 10\r\nservername Second\r\n" + strLong + "gamemode Last\n");
    CTestServer server;
    server.LoadConfigFile(dir.PathOf("server.cfg").c_str());
    // The long line is the third servername in the file and replaces both First and Second. Its
    // 500 characters are cut to the 127 that the field keeps.
    EXPECT_EQ(std::string(server.m_szServerName), std::string(127, 'x'));
    EXPECT_STREQ(server.m_szMapName, "Split");
    EXPECT_STREQ(server.m_szGameModeText, "Last");
    // Still 10 after the later lines, because an override affects just the setting that its line
    // names.
    EXPECT_EQ(server.GetMaxPlayers(), 10);
}

// An absent config file is a normal case: nothing is printed and the built-in settings stay in
// force.
TEST(ConfigFile, MissingFileIsSkippedSilently)
{
    CTempDir dir;
    CTestServer server;
    testing::internal::CaptureStdout();
    server.LoadConfigFile(dir.PathOf("absent.cfg").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(server.GetServerName(), "Kalo Server");
}

// When name and suffix together exceed 127 characters, the name gives way and the suffix is kept
// complete.
TEST(NameSuffix, SuffixAlwaysStandsWhole)
{
    struct SCase
    {
        std::string m_strName;
        std::string m_strSuffix;
        std::string m_strExpected;
    };
    const std::string str125(125, 'a');
    const std::string str122(122, 'a');
    const std::string str127(127, 'a');
    // 125 + 5 characters would be 130, so the name shrinks to 122. A 122-character name fits
    // exactly and stays as it is. The longest suffix, 63 characters, leaves 64 for the name. An
    // empty suffix changes nothing.
    const SCase cases[] = {
        {"Kalo Server", "[EU1]", "Kalo Server[EU1]"},
        {str125, "[EU1]", str125.substr(0, 122) + "[EU1]"},
        {str122, "[EU1]", str122 + "[EU1]"},
        {str127, std::string(63, 'z'), str127.substr(0, 64) + std::string(63, 'z')},
        {"Kalo Server", "", "Kalo Server"},
    };
    for (const SCase &c : cases)
    {
        CTestServer server;
        // Both fields are filled directly, so the joining is tested apart from the command line
        // and the config parser.
        CopyBounded(server.m_szServerName, c.m_strName.c_str(), sizeof(server.m_szServerName));
        CopyBounded(server.m_szNameSuffix, c.m_strSuffix.c_str(), sizeof(server.m_szNameSuffix));
        server.AppendNameSuffix();
        EXPECT_EQ(std::string(server.m_szServerName), c.m_strExpected) << c.m_strName << " + " << c.m_strSuffix;
    }
}

// The copy accessors return true when the whole text and its terminator fitted. A false result can
// still leave a shortened, terminated text in the buffer, so callers who need the full text must
// check it.
TEST(CopyAccessors, ReportWhetherTheTextFitted)
{
    CTestServer server;
    server.RunConfigLine("servername 0123456789");
    // Filled with non-zero characters, so the terminator found after "012" must have been written
    // by the copy.
    char szSmall[4] = {'!', '!', '!', '!'};
    EXPECT_FALSE(server.CopyServerName(szSmall, sizeof(szSmall)));
    EXPECT_STREQ(szSmall, "012");
    char szLarge[64];
    EXPECT_TRUE(server.CopyServerName(szLarge, sizeof(szLarge)));
    EXPECT_STREQ(szLarge, "0123456789");
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was. It
    // carries its own terminator so that EXPECT_STREQ can read it.
    char szUntouched[4] = {'!', '!', '!', '\0'};
    EXPECT_FALSE(server.CopyServerName(szUntouched, 0));
    EXPECT_STREQ(szUntouched, "!!!");
    EXPECT_FALSE(server.CopyServerName(nullptr, 16));

    server.RunConfigLine("password pw");
    server.RunConfigLine("adminpass ap");
    char szBuffer[8];
    EXPECT_TRUE(server.CopyPassword(szBuffer, sizeof(szBuffer)));
    EXPECT_STREQ(szBuffer, "pw");
    EXPECT_TRUE(server.HasPassword());
    EXPECT_TRUE(server.CopyAdminPassword(szBuffer, sizeof(szBuffer)));
    EXPECT_STREQ(szBuffer, "ap");
    // "Palmora" has 7 characters and fills the 8-byte buffer exactly with its terminator, the
    // largest text that still counts as fitting.
    EXPECT_TRUE(server.CopyMapName(szBuffer, sizeof(szBuffer)));
    EXPECT_STREQ(szBuffer, "Palmora");
    // The size passed, not the real size of the buffer, sets the limit: 3 leaves room for "De" and
    // the terminator.
    EXPECT_FALSE(server.CopyGameModeText(szBuffer, 3));
    EXPECT_STREQ(szBuffer, "De");
}

TEST(ConnectionState, OutOfRangeSlotsReadAsNone)
{
    CTestServer server;
    server.m_byteConnectionState[0] = CONNECTION_JOINED;
    server.m_byteConnectionState[49] = CONNECTION_AWAITING_JOIN;
    // Slot 50 gets a joined state on purpose. Reading it back as CONNECTION_NONE shows that the
    // lookup stops at the current player limit of 50 and not at the end of the array.
    server.m_byteConnectionState[50] = CONNECTION_JOINED;
    EXPECT_EQ(server.GetSlotConnectionState(0), CONNECTION_JOINED);
    EXPECT_EQ(server.GetSlotConnectionState(49), CONNECTION_AWAITING_JOIN);
    // Slots at or above the player limit are outside the transport's limit.
    EXPECT_EQ(server.GetSlotConnectionState(50), CONNECTION_NONE);
    EXPECT_EQ(server.GetSlotConnectionState(-1), CONNECTION_NONE);
    EXPECT_EQ(server.GetSlotConnectionState(100), CONNECTION_NONE);
    EXPECT_EQ(server.GetSlotConnectionState(1000000), CONNECTION_NONE);
}
} // namespace

namespace
{
// Each component is clamped by itself, so a bad x leaves good y and z values alone.
TEST(ClampPosition, EachComponentIntoTheWorldBox)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        CVector m_vecIn;
        CVector m_vecOut;
    };
    // Each row is input, then expected output. NaN and both infinities become 0 and are not moved
    // to an edge, whereas the largest finite floats do go to the nearest edge. The edges
    // themselves, such as x = -2350 or z = 20000, pass unchanged; half a unit beyond them is
    // pulled back.
    const SCase cases[] = {
        {{fNaN, 5000.0f, -500.0f}, {0.0f, 1950.0f, -100.0f}},
        {{fInf, -fInf, fNaN}, {0.0f, 0.0f, 0.0f}},
        {{-2350.0f, -1950.0f, -100.0f}, {-2350.0f, -1950.0f, -100.0f}},
        {{1550.0f, 1950.0f, 20000.0f}, {1550.0f, 1950.0f, 20000.0f}},
        {{-2350.5f, -1950.5f, -100.5f}, {-2350.0f, -1950.0f, -100.0f}},
        {{1550.5f, 1950.5f, 20000.5f}, {1550.0f, 1950.0f, 20000.0f}},
        {{12.25f, -7.5f, 3.0f}, {12.25f, -7.5f, 3.0f}},
        {{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), -0.0f}, {-2350.0f, 1950.0f, -0.0f}},
    };
    for (const SCase &c : cases)
    {
        // ClampPosition changes its argument in place, so the constant case is copied first.
        CVector vec = c.m_vecIn;
        CServer::ClampPosition(vec);
        EXPECT_EQ(vec.x, c.m_vecOut.x);
        EXPECT_EQ(vec.y, c.m_vecOut.y);
        EXPECT_EQ(vec.z, c.m_vecOut.z);
    }
}

// Spawn classes are numbered in the order they are added, and AddSpawnClass returns that index. At
// MAX_SPAWN_CLASSES it returns -1 and the count stays the same.
TEST(SpawnClasses, FiftyAreStoredThenAddingFails)
{
    CTestServer server;
    EXPECT_EQ(server.GetSpawnClassCount(), 0);
    EXPECT_EQ(server.GetSpawnClass(0), nullptr);
    for (int32_t i = 0; i < MAX_SPAWN_CLASSES; ++i)
    {
        CSpawnClass spawnClass;
        // Colour and position both carry the index, so an entry stored in the wrong place is
        // noticed. For index 49, which is 0x31, the colour is 0xFF000031 and x is 49.
        spawnClass.m_nColour = 0xFF000000u + static_cast<uint32_t>(i);
        spawnClass.m_vecPosition = CVector(static_cast<float>(i), 0.0f, 0.0f);
        EXPECT_EQ(server.AddSpawnClass(spawnClass), i);
    }
    EXPECT_EQ(server.AddSpawnClass(CSpawnClass{}), -1);
    EXPECT_EQ(server.GetSpawnClassCount(), MAX_SPAWN_CLASSES);
    // ASSERT stops the test here on null, because the next two lines dereference the pointer.
    ASSERT_NE(server.GetSpawnClass(49), nullptr);
    EXPECT_EQ(server.GetSpawnClass(49)->m_nColour, 0xFF000031u);
    EXPECT_EQ(server.GetSpawnClass(49)->m_vecPosition.x, 49.0f);
    EXPECT_EQ(server.GetSpawnClass(50), nullptr);
    EXPECT_EQ(server.GetSpawnClass(-1), nullptr);
}

// The camera's look-at point equals the player position, so the player stands where the camera is
// aimed. A change to one default needs the same change to the other.
TEST(ClassSelection, DefaultPositions)
{
    CTestServer server;
    EXPECT_EQ(server.GetClassSelectPlayerPosition().x, 475.755f);
    EXPECT_EQ(server.GetClassSelectPlayerPosition().y, -1717.149f);
    EXPECT_EQ(server.GetClassSelectPlayerPosition().z, 63.102f);
    EXPECT_EQ(server.GetClassSelectCameraPosition().x, 477.508f);
    EXPECT_EQ(server.GetClassSelectCameraPosition().y, -1720.071f);
    EXPECT_EQ(server.GetClassSelectCameraPosition().z, 65.049f);
    EXPECT_EQ(server.GetClassSelectCameraLookAt().x, 475.755f);
    EXPECT_EQ(server.GetClassSelectCameraLookAt().y, -1717.149f);
    EXPECT_EQ(server.GetClassSelectCameraLookAt().z, 63.102f);
}
} // namespace
