#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "PluginTestSupport.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

namespace
{
using FunctionAddress = void (*)();

FunctionAddress SlotAddress(const PluginFunctionTable &table, int nSlot)
{
    FunctionAddress pfn;
    memcpy(&pfn, reinterpret_cast<const char *>(&table) + nSlot * sizeof(void *), sizeof(pfn));
    return pfn;
}
} // namespace

TEST(PluginFunctionTable, SizeWordAndEverySlotFilled)
{
    CPublishedHost host;
    const PluginFunctionTable &table = host.Functions();
    EXPECT_EQ(table.m_nSize, sizeof(PluginFunctionTable));
    for (int nSlot = 1; nSlot <= 276; ++nSlot)
        EXPECT_NE(SlotAddress(table, nSlot), nullptr) << "slot " << nSlot;
}

TEST(PluginFunctionTable, LastErrorIsReadWithoutChangingIt)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    EXPECT_EQ(table.GetPlayerScore(5), 0);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_NO_SUCH_ENTITY);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_NO_SUCH_ENTITY);
    // A following successful call sets 0 again.
    EXPECT_EQ(table.GetServerVersion(), 67000);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_NONE);
}

// Functions whose subsystem is not built yet fail with the unavailable code
// and the failure result of their kind.
TEST(PluginFunctionTable, UnavailableFunctionsFailWithTheirFailureResult)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    EXPECT_EQ(table.KickPlayer(0), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_EQ(table.CreateVehicle(130, 1, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_EQ(table.IsPlayerAdmin(0), 0);
    EXPECT_EQ(table.GetVehicleHealth(1), 0.0f);
    EXPECT_EQ(table.GetModelHandlingRule(130, 1), 0.0);
    float fX = 1, fZ = 3;
    EXPECT_EQ(table.GetPlayerPosition(0, &fX, nullptr, &fZ), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fZ, 0.0f);
}

TEST(PluginFunctionTable, FormattedTextIsCutAt8191Characters)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    const std::string strFits(8191, 'a');
    const std::string strTooLong(8192, 'a');
    testing::internal::CaptureStdout();
    EXPECT_EQ(table.LogMessage("%s", strFits.c_str()), PLUGIN_ERROR_NONE);
    EXPECT_EQ(table.LogMessage("%s", strTooLong.c_str()), PLUGIN_ERROR_INPUT_TOO_LARGE);
    // Plugin text is never used as a format.
    EXPECT_EQ(table.LogMessage("%s", "100%d"), PLUGIN_ERROR_NONE);
    std::string strOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(strOutput.find("100%d"), std::string::npos);
    EXPECT_EQ(table.LogMessage(nullptr), PLUGIN_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_NULL_ARGUMENT);
}

TEST(PluginFunctionTable, ShutdownRaisesTheQuitFlag)
{
    CPublishedHost host;
    g_bQuit.store(false);
    EXPECT_EQ(host.Functions().ShutdownServer(), PLUGIN_ERROR_NONE);
    EXPECT_TRUE(g_bQuit.load());
    g_bQuit.store(false);
}

TEST(PluginFunctionTable, ClockTimeIsMonotonicMilliseconds)
{
    CPublishedHost host;
    uint64_t nFirst = host.Functions().GetClockTime();
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
    EXPECT_GE(host.Functions().GetClockTime(), nFirst);
}

TEST(PluginFunctionTable, PluginRecordsAndExports)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    host.AddPlugin("first");
    host.AddPlugin("Second");
    EXPECT_EQ(table.GetPluginCount(), 2);

    PluginInfoRecord info;
    memset(&info, 0xAB, sizeof(info));
    info.m_nSize = 48;
    EXPECT_EQ(table.GetPluginInfo(1, &info), PLUGIN_ERROR_NONE);
    EXPECT_EQ(info.m_nPluginId, 1);
    EXPECT_STREQ(info.m_szName, "Second");
    EXPECT_EQ(info.m_nApiMajor, 2);

    // A record that says it holds 8 bytes gets the size and the id only.
    memset(&info, 0xAB, sizeof(info));
    info.m_nSize = 8;
    EXPECT_EQ(table.GetPluginInfo(1, &info), PLUGIN_ERROR_NONE);
    EXPECT_EQ(info.m_nSize, 48u);
    EXPECT_EQ(info.m_nPluginId, 1);
    EXPECT_EQ(static_cast<unsigned char>(info.m_szName[0]), 0xABu);
    // Size 0 copies nothing, still with code 0.
    info.m_nSize = 0;
    EXPECT_EQ(table.GetPluginInfo(0, &info), PLUGIN_ERROR_NONE);
    EXPECT_EQ(info.m_nSize, 0u);
    EXPECT_EQ(table.GetPluginInfo(2, &info), PLUGIN_ERROR_NO_SUCH_ENTITY);
    EXPECT_EQ(table.GetPluginInfo(0, nullptr), PLUGIN_ERROR_NULL_ARGUMENT);

    EXPECT_EQ(table.FindPlugin("second"), 1);
    EXPECT_EQ(table.FindPlugin("third"), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
    EXPECT_EQ(table.FindPlugin(nullptr), -1);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NULL_ARGUMENT);

    uint32_t nSize = 99;
    EXPECT_EQ(table.GetPluginExports(0, &nSize), nullptr);
    EXPECT_EQ(nSize, 0u);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NONE);
    int nExported = 0;
    EXPECT_EQ(table.SetPluginExports(0, &nExported, 4), PLUGIN_ERROR_NONE);
    EXPECT_EQ(table.GetPluginExports(0, &nSize), &nExported);
    EXPECT_EQ(nSize, 4u);
    for (int32_t nBadId : {-1, 2})
    {
        nSize = 99;
        EXPECT_EQ(table.GetPluginExports(nBadId, &nSize), nullptr);
        EXPECT_EQ(nSize, 0u);
        EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NO_SUCH_ENTITY);
        EXPECT_EQ(table.SetPluginExports(nBadId, &nExported, 4), PLUGIN_ERROR_NO_SUCH_ENTITY);
    }
    EXPECT_EQ(table.GetPluginExports(0, nullptr), nullptr);
    EXPECT_EQ(GetPluginError(), PLUGIN_ERROR_NULL_ARGUMENT);
}

namespace
{
std::vector<std::string> g_vecCommands;
PluginFunctionTable *g_pCommandTable = nullptr;

uint8_t RecordCommand(uint32_t nCommandId, const char *szText)
{
    g_vecCommands.push_back(std::to_string(nCommandId) + ":" + szText);
    return 0;
}

// Formats again from inside its callback (as the server's own lines do when
// a callback kicks a player): the plugins after it still get the command as
// it was sent, since they are handed a copy taken before the first one ran.
uint8_t ReformatCommand(uint32_t nCommandId, const char *szText)
{
    g_vecCommands.push_back(std::to_string(nCommandId) + ":" + szText);
    if (nCommandId == 1)
        g_pCommandTable->LogMessage("%s", "rewritten");
    return 1;
}
} // namespace

TEST(PluginFunctionTable, PluginCommandReachesEveryPluginInOrder)
{
    CPublishedHost host;
    g_pCommandTable = &host.Functions();
    g_vecCommands.clear();
    host.AddPlugin("a").OnPluginCommand = ReformatCommand;
    host.AddPlugin("b");
    host.AddPlugin("c").OnPluginCommand = RecordCommand;
    testing::internal::CaptureStdout();
    EXPECT_EQ(host.Functions().SendPluginCommand(0, "%s", ""), PLUGIN_ERROR_NONE);
    EXPECT_EQ(host.Functions().SendPluginCommand(1, "go %d", 5), PLUGIN_ERROR_NONE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_vecCommands, (std::vector<std::string>{"0:", "0:", "1:go 5", "1:go 5"}));
    EXPECT_EQ(host.Functions().SendPluginCommand(2, nullptr), PLUGIN_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(g_vecCommands.size(), 4u);
    // The plugins' answers are ignored.
    EXPECT_TRUE(host->OnPluginCommand(3, "x"));
}

// The text output rule every text getter shares.
TEST(PluginFunctionTable, TextOutputIsCutToTheCallersBuffer)
{
    struct SCase
    {
        uint32_t nSize;
        int32_t nCode;
        const char *szExpected;
    };
    const SCase aCases[] = {
        {6, PLUGIN_ERROR_NONE, "Kalo."}, // exactly the length + 1
        {5, PLUGIN_ERROR_BUFFER_TOO_SMALL, "Kalo"},
        {1, PLUGIN_ERROR_BUFFER_TOO_SMALL, ""},
        {0, PLUGIN_ERROR_BUFFER_TOO_SMALL, "untouched"},
    };
    for (const SCase &testCase : aCases)
    {
        char szBuffer[16] = "untouched";
        EXPECT_EQ(CopyTextToPlugin(szBuffer, testCase.nSize, "Kalo."), testCase.nCode) << testCase.nSize;
        EXPECT_STREQ(szBuffer, testCase.szExpected) << testCase.nSize;
    }
}

namespace
{
std::vector<std::string> g_vecEchoed;

// Logs the command text it was handed, which is the shared buffer itself.
uint8_t EchoCommand(uint32_t, const char *szText)
{
    g_vecEchoed.push_back(szText);
    g_pCommandTable->LogMessage("got [%s] from %s", szText, szText);
    return 1;
}

uint8_t RecordEchoed(uint32_t, const char *szText)
{
    g_vecEchoed.push_back(szText);
    return 1;
}
} // namespace

// A plugin may pass the text it was handed back into a formatting function:
// the new text is built from the old one intact, and the plugins after it
// still get the command as it was sent (they are handed a copy).
TEST(PluginFunctionTable, FormattingFromTheSharedTextKeepsItIntact)
{
    CPublishedHost host;
    g_pCommandTable = &host.Functions();
    g_vecEchoed.clear();
    host.AddPlugin("a").OnPluginCommand = EchoCommand;
    host.AddPlugin("b").OnPluginCommand = RecordEchoed;
    testing::internal::CaptureStdout();
    EXPECT_EQ(host.Functions().SendPluginCommand(7, "go %d", 5), PLUGIN_ERROR_NONE);
    std::string strOutput = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strOutput, "got [go 5] from go 5\n");
    EXPECT_EQ(g_vecEchoed, (std::vector<std::string>{"go 5", "go 5"}));
}

namespace
{
size_t g_nCommandLength = 0;

uint8_t RecordCommandLength(uint32_t, const char *szText)
{
    g_nCommandLength = strlen(szText);
    return 1;
}
} // namespace

// A text cut at 8191 characters is still handed on, cut.
TEST(PluginFunctionTable, CutTextIsStillUsed)
{
    CPublishedHost host;
    host.AddPlugin("a").OnPluginCommand = RecordCommandLength;
    for (size_t nLength : {8191u, 8192u, 9000u})
    {
        const std::string strText(nLength, 'c');
        g_nCommandLength = 0;
        EXPECT_EQ(host.Functions().SendPluginCommand(1, "%s", strText.c_str()),
                  nLength < 8192 ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_INPUT_TOO_LARGE);
        EXPECT_EQ(g_nCommandLength, 8191u) << nLength;
    }
}
