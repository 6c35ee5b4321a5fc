// What plugins receive from the tick and see of the server's settings, with
// the server object built from its defaults and the tick on an injected
// clock, so that minutes of server time pass in a moment.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PluginTestSupport.h"
#include "common/Utils.h"
#include "server/core/Log.h"
#include "server/platform/Time.h"
#include "server/plugin_api/PluginError.h"
#include "tests/unit/core/TestServer.h"

namespace
{
uint32_t g_nNow = 0;
std::vector<std::string> g_vecReports;

uint32_t InjectedNow()
{
    return g_nNow;
}

void RecordReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    std::string strReport = std::to_string(nCount);
    for (uint32_t n = 0; n < nCount; ++n)
        strReport += std::string(";") + ppNames[n] + "=" + std::to_string(pSums[n]);
    g_vecReports.push_back(strReport);
}

// The server published as g_pServer for the length of a test.
class ServerEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTickSource(InjectedNow);
        g_nNow = 1000;
        g_vecReports.clear();
        m_pServer = new CTestServer();
        g_pServer = m_pServer;
    }
    void TearDown() override
    {
        g_pServer = nullptr;
        delete m_pServer;
        SetTickSource(nullptr);
    }
    void TickAt(uint32_t nNow)
    {
        g_nNow = nNow;
        m_pServer->Process();
    }
    CTestServer *m_pServer = nullptr;
};
} // namespace

TEST_F(ServerEventsTest, PerformanceReportEveryThirtySecondsOfServerTime)
{
    CPublishedHost host;
    host.AddPlugin("a").OnServerPerformanceReport = RecordReport;
    m_pServer->m_bRunning = 1;
    m_pServer->AddProfileTime(PROFILE_STREAMING, 1234);
    m_pServer->AddProfileTime(PROFILE_PLUGIN_FRAME, 5);
    m_pServer->AddProfileTime(8, 77); // past the reported sections
    TickAt(1000 + 30000);
    EXPECT_TRUE(g_vecReports.empty());
    TickAt(1000 + 30001);
    ASSERT_EQ(g_vecReports.size(), 1u);
    // The tick's own timed sections add to the sums, so only the names and
    // the sums given above are compared exactly.
    const std::string &strReport = g_vecReports[0];
    EXPECT_EQ(strReport.rfind("8;Streaming=", 0), 0u) << strReport;
    for (const char *szName : {"Vehicle proximity checks", "Processing players", "Processing vehicles",
                               "Processing pickups", "Processing objects", "Packet processing", "Plugin frame event"})
        EXPECT_NE(strReport.find(std::string(";") + szName + "="), std::string::npos) << szName;
    EXPECT_EQ(strReport.find("unused"), std::string::npos);
    EXPECT_GE(std::stoull(strReport.substr(strlen("8;Streaming="))), 1234u);
    TickAt(1000 + 60001);
    EXPECT_EQ(g_vecReports.size(), 1u);
    TickAt(1000 + 60002);
    EXPECT_EQ(g_vecReports.size(), 2u);
}

TEST_F(ServerEventsTest, SettingsGettersReadTheServer)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    CopyBounded(m_pServer->m_szServerName, "Eleven char", sizeof(m_pServer->m_szServerName));

    char szBuffer[12];
    memset(szBuffer, 'x', sizeof(szBuffer));
    EXPECT_EQ(table.GetServerName(szBuffer, 8), PLUGIN_ERROR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(szBuffer, "Eleven ");
    EXPECT_EQ(table.GetServerName(szBuffer, 12), PLUGIN_ERROR_NONE);
    EXPECT_STREQ(szBuffer, "Eleven char");
    EXPECT_EQ(table.GetServerName(szBuffer, 0), PLUGIN_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(table.GetServerName(nullptr, 12), PLUGIN_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(table.GetGameModeText(szBuffer, sizeof(szBuffer)), PLUGIN_ERROR_NONE);
    EXPECT_STREQ(szBuffer, "Default");

    ServerSettingsRecord settings;
    memset(&settings, 0xEE, sizeof(settings));
    settings.m_nSize = 5;
    EXPECT_EQ(table.GetServerSettings(&settings), PLUGIN_ERROR_NONE);
    EXPECT_EQ(settings.m_nSize, 5u);
    EXPECT_STREQ(settings.m_szServerName, "Eleven char");
    EXPECT_EQ(settings.m_szServerName[127], '\0');
    EXPECT_EQ(settings.m_nMaxPlayers, 50u);
    EXPECT_EQ(settings.m_nPort, 8192u);
    EXPECT_EQ(settings.m_nFlags, 0u);

    float afBounds[4] = {};
    EXPECT_EQ(table.GetWorldBounds(&afBounds[0], nullptr, &afBounds[2], &afBounds[3]), PLUGIN_ERROR_NONE);
    EXPECT_EQ(afBounds[0], 1550.0f);
    EXPECT_EQ(afBounds[3], -1950.0f);
    int32_t nWord1 = 0, nWord7 = 0;
    float fWord3 = 0;
    EXPECT_EQ(table.GetSevenWordBlock(&nWord1, nullptr, &fWord3, nullptr, nullptr, nullptr, &nWord7),
              PLUGIN_ERROR_NONE);
    EXPECT_EQ(nWord1, 4096);
    EXPECT_EQ(fWord3, 2.0f);
    EXPECT_EQ(nWord7, 2000);
    EXPECT_EQ(table.GetGameHour(), 12);
    EXPECT_EQ(table.GetSettingsFloat4(), 10000.0f);
    EXPECT_EQ(table.GetVehicleRespawnHeight(), 200.0f);
    EXPECT_EQ(table.GetMaxPlayers(), 50);
    EXPECT_EQ(table.GetServerOption(16), 1);
    EXPECT_EQ(table.GetServerOption(17), 0);
    EXPECT_EQ(table.GetServerOption(21), 0);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_OUT_OF_RANGE);
}

// During an entry point the server object is not published yet: every
// function that needs it fails with a code, none touches it.
TEST_F(ServerEventsTest, SettingsGettersWithoutTheServerObject)
{
    CPublishedHost host;
    PluginFunctionTable &table = host.Functions();
    g_pServer = nullptr;
    char szBuffer[8] = "keep";
    EXPECT_EQ(table.GetServerName(szBuffer, sizeof(szBuffer)), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_STREQ(szBuffer, "keep");
    ServerSettingsRecord settings;
    EXPECT_EQ(table.GetServerSettings(&settings), PLUGIN_ERROR_UNAVAILABLE);
    float fBound = 5;
    EXPECT_EQ(table.GetWorldBounds(&fBound, nullptr, nullptr, nullptr), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_EQ(fBound, 0.0f);
    EXPECT_EQ(table.GetMaxPlayers(), 0);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_UNAVAILABLE);
    EXPECT_EQ(table.GetServerOption(15), 0);
    EXPECT_EQ(table.GetLastErrorCode(), PLUGIN_ERROR_UNAVAILABLE);
}

namespace
{
std::vector<std::string> g_vecTickEvents;
PluginFunctionTable *g_pTickTable = nullptr;

void RecordFrame(float)
{
    g_vecTickEvents.push_back("frame at " + std::to_string(g_pTickTable->GetGameHour()) + ":" +
                              std::to_string(g_pTickTable->GetGameMinute()));
}

void RecordTickReport(uint32_t nCount, const char *const *, const uint64_t *)
{
    g_vecTickEvents.push_back("report " + std::to_string(nCount));
}
} // namespace

// Within one tick the report comes before the clock step and the frame
// event, and the frame sees the clock of its own tick; until the server
// runs, the report is still raised but no frame is.
TEST_F(ServerEventsTest, FrameEventFollowsTheClockAndOnlyWhileRunning)
{
    CPublishedHost host;
    g_pTickTable = &host.Functions();
    PluginCallbackTable &callbacks = host.AddPlugin("a");
    callbacks.OnServerFrame = RecordFrame;
    callbacks.OnServerPerformanceReport = RecordTickReport;
    g_vecTickEvents.clear();
    m_pServer->m_nTimeRate = 1000;
    TickAt(1000 + 30001);
    EXPECT_EQ(g_vecTickEvents, std::vector<std::string>{"report 8"});
    m_pServer->m_bRunning = 1;
    TickAt(1000 + 63002);
    EXPECT_EQ(g_vecTickEvents, (std::vector<std::string>{"report 8", "report 8", "frame at 13:3"}));
}
