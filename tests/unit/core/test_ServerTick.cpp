/*
 * Drives a server with a made-up tick count, to check what its timers do at exact millisecond
 * values and when the 32-bit count wraps to 0. Each test sets g_nNow, builds a CTestServer that
 * takes its starting times from it, then moves the count on through TickAt or ClockAt and reads
 * the server's timer fields. TickAt runs a whole Process, whose clock step waits for m_bRunning,
 * while ClockAt runs the clock step directly and needs no flag. Most timers here fire when
 * strictly more than their interval has passed.
 */
#include "TestServer.h"

#include "server/platform/Time.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// Shared by all tests in this file and not reset between them, so a test has to set it before it
// constructs a server. A global is used because the tick source is a plain function, which cannot
// carry state of its own.
uint32_t g_nNow = 0;
uint32_t InjectedNow()
{
    return g_nNow;
}

// A server whose clock is the test's: minutes of server time run in no time.
class ServerTick : public testing::Test
{
protected:
    void SetUp() override { SetTickSource(InjectedNow); }
    // Withdraws InjectedNow, so that tests outside this fixture do not run on a frozen clock.
    void TearDown() override { SetTickSource(nullptr); }

    // Moves the clock on and runs one tick.
    void TickAt(CTestServer &server, uint32_t nNow)
    {
        g_nNow = nNow;
        server.Process();
    }

    // Moves the clock on and runs only the clock step.
    void ClockAt(CTestServer &server, uint32_t nNow)
    {
        g_nNow = nNow;
        // UpdateTime has to come first: the server works from a stored time, and UpdateClock would
        // otherwise see the one from the previous step.
        server.UpdateTime();
        server.UpdateClock();
    }
};

struct SClockCase
{
    uint8_t m_byteHour;
    uint8_t m_byteMinute;
    // Milliseconds of server time per game minute; 0 stops the clock.
    uint32_t m_nRate;
    uint32_t m_nStart;
    uint32_t m_nElapsed;
    uint8_t m_byteExpectedHour;
    uint8_t m_byteExpectedMinute;
    // Whole minutes times the rate, not the elapsed time. What is left over stays owed to the next
    // minute.
    uint32_t m_nExpectedBaseAdvance;
};

class GameClock : public ServerTick, public testing::WithParamInterface<SClockCase>
{
};

TEST_P(GameClock, AdvancesWholeMinutesAndCarriesTheRest)
{
    const SClockCase &c = GetParam();
    g_nNow = c.m_nStart;
    CTestServer server;
    server.m_TimeBlock.m_byteHour = c.m_byteHour;
    server.m_TimeBlock.m_byteMinute = c.m_byteMinute;
    server.m_nTimeRate = c.m_nRate;
    ClockAt(server, c.m_nStart + c.m_nElapsed);
    EXPECT_EQ(server.GetHour(), c.m_byteExpectedHour);
    EXPECT_EQ(server.GetMinute(), c.m_byteExpectedMinute);
    // The base moves by complete minutes, whereas the clock value takes the full current time. For
    // 3500 ms they differ by the 500 ms carried over.
    EXPECT_EQ(server.m_nClockBase, c.m_nStart + c.m_nExpectedBaseAdvance);
    EXPECT_EQ(server.m_nClockValue, c.m_nStart + c.m_nElapsed);
}

// 500 minutes are 8 h 20 min, so 12:00 becomes 20:20. In the wrap case 0x1800 is 6144 ms, giving 6
// minutes and 144 ms over. In the last case 0xFFFFFFF0 minutes leave 240 after whole days of 1440,
// hence 04:00.
INSTANTIATE_TEST_SUITE_P(Cases, GameClock,
                         testing::Values(
                             // 3500 ms at 1000 ms a minute: 3 minutes, 500 ms carried.
                             SClockCase{12, 0, 1000, 1000000, 3500, 12, 3, 3000},
                             SClockCase{23, 59, 1000, 1000000, 2000, 0, 1, 2000},
                             // A tick delayed by 500 game minutes.
                             SClockCase{12, 0, 10, 1000000, 5000, 20, 20, 5000},
                             SClockCase{12, 0, 1000, 1000000, 999, 12, 0, 0},
                             // A stopped clock never moves.
                             SClockCase{12, 0, 0, 1000000, 100000, 12, 0, 0},
                             // The minute in progress spans the wrap of the tick count.
                             SClockCase{6, 30, 1000, 0xFFFFF000u, 0x1800, 6, 36, 6000},
                             // Days of minutes at once.
                             SClockCase{0, 0, 1, 1000, 0xFFFFFFF0u, 4, 0, 0xFFFFFFF0u}));

TEST_F(ServerTick, RemainderCountsTowardsTheNextMinute)
{
    g_nNow = 1000000;
    CTestServer server;
    server.m_nTimeRate = 1000;
    // After 3 minutes the base is 1003000, so 1003999 is 999 ms into the next minute and 1004000
    // completes it. Restarting from 1003500 instead would delay that minute to 1004500.
    ClockAt(server, 1003500);
    EXPECT_EQ(server.GetMinute(), 3);
    ClockAt(server, 1003999);
    EXPECT_EQ(server.GetMinute(), 3);
    ClockAt(server, 1004000);
    EXPECT_EQ(server.GetMinute(), 4);
}

TEST_F(ServerTick, TimeBlockGoesOutOnlyWithAMinuteAndAtMostEveryTenSeconds)
{
    g_nNow = 1000000;
    // The last-sent time starts at 0, more than ten seconds before 1000000, so the first completed
    // minute sends at once.
    CTestServer server;
    server.m_nTimeRate = 1000;
    ClockAt(server, 1000999);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 0u) << "no minute has passed yet";
    ClockAt(server, 1001000);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 1001000u);
    ClockAt(server, 1002000);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 1001000u) << "only 1000 ms since the last one";
    ClockAt(server, 1011000);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 1001000u) << "exactly 10000 ms is not more than 10000";
    // 10500 ms have passed since the last block, but the minute ended at 1011000. The block waits
    // for the next minute even though its interval is over.
    ClockAt(server, 1011500);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 1001000u) << "no new minute in this tick";
    ClockAt(server, 1012000);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 1012000u);
}

TEST_F(ServerTick, StoppedClockStillSendsTheClockValueEveryFiveSeconds)
{
    g_nNow = 2000000;
    CTestServer server;
    // The extra millisecond puts the fifth step at 5001 ms, just past the limit. Later sends fall
    // 6000 ms apart, the last at 5001 + 7 * 6000 = 47001.
    for (uint32_t nStep = 1; nStep <= 50; ++nStep)
        ClockAt(server, 2000000 + nStep * 1000 + 1);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 0u);
    EXPECT_EQ(server.GetHour(), 12);
    // Sent at +5001, then every 6000 ms: the first whole second more than
    // 5000 ms after the last one.
    EXPECT_EQ(server.m_nLastClockValueToAll, 2000000u + 47001u);
    ClockAt(server, 2000000 + 52001);
    EXPECT_EQ(server.m_nLastClockValueToAll, 2000000u + 47001u);
    ClockAt(server, 2000000 + 52002);
    EXPECT_EQ(server.m_nLastClockValueToAll, 2000000u + 52002u);
}

TEST_F(ServerTick, ClockValueTimerSurvivesTheWrap)
{
    g_nNow = 0xFFFFF000u;
    CTestServer server;
    ClockAt(server, 0x00000100u);
    EXPECT_EQ(server.m_nLastClockValueToAll, 0xFFFFF000u) << "only 4352 ms have passed";
    // 0x1389, or 5001 ms, after the start. Unsigned subtraction gives the right distance although
    // the current count is now the smaller number.
    ClockAt(server, 0x00000389u);
    EXPECT_EQ(server.m_nLastClockValueToAll, 0x00000389u);
}

TEST_F(ServerTick, IsTimeReachedAcrossTheWrap)
{
    g_nNow = 0x100;
    CTestServer server;
    server.UpdateTime();
    // 0x100 - 0xFFFFFF00 wraps to 0x200, so exactly 0x200 counts as reached and 0x201 does not.
    // This test is inclusive, unlike the timers that need more than their interval.
    EXPECT_TRUE(server.IsTimeReached(0xFFFFFF00u, 0x200));
    EXPECT_FALSE(server.IsTimeReached(0xFFFFFF00u, 0x201));
    EXPECT_TRUE(server.IsTimeReached(0x100, 0));
    g_nNow = 0xFFFFFFF0u;
    server.UpdateTime();
    EXPECT_FALSE(server.IsTimeReached(0xFFFFFF00u, 0x200));
}

TEST_F(ServerTick, PerformanceReportClearsTheSumsEveryThirtySeconds)
{
    g_nNow = 5000000;
    CTestServer server;
    server.m_bRunning = 1;
    server.AddProfileTime(0, 1234);
    server.AddProfileTime(9, 7);
    server.AddProfileTime(9, 8);
    // Sections run from 0 to 9. An index beyond them is ignored, so 10 and 0xFFFFFFFF must not
    // write outside the sums.
    server.AddProfileTime(10, 99);
    server.AddProfileTime(0xFFFFFFFFu, 99);
    EXPECT_EQ(server.m_nProfileSums[0], 1234u);
    EXPECT_EQ(server.m_nProfileSums[9], 15u);
    TickAt(server, 5030000);
    EXPECT_EQ(server.m_nProfileSums[0], 1234u) << "exactly 30000 ms is not more";
    EXPECT_EQ(server.m_nLastPerformanceReport, 5000000u);
    TickAt(server, 5030001);
    EXPECT_EQ(server.m_nProfileSums[0], 0u);
    EXPECT_EQ(server.m_nProfileSums[9], 0u);
    EXPECT_EQ(server.m_nLastPerformanceReport, 5030001u);
}

TEST_F(ServerTick, PerformanceReportNeitherFiresNorStallsAtTheWrap)
{
    g_nNow = 0xFFFFF000u;
    // m_bRunning is left unset here, so this also shows that the report does not depend on it.
    CTestServer server;
    server.AddProfileTime(0, 5);
    // The naive sum last + 30000 wraps to a small number: a test against it
    // would fire at once here.
    TickAt(server, 0xFFFFF001u);
    EXPECT_EQ(server.m_nProfileSums[0], 5u);
    TickAt(server, 0xFFFFF000u + 30001u);
    EXPECT_EQ(server.m_nProfileSums[0], 0u);
    EXPECT_EQ(server.m_nLastPerformanceReport, 0xFFFFF000u + 30001u);
}

TEST_F(ServerTick, ProfilerSectionNamesInOrder)
{
    const char *const szExpected[] = {"Streaming",
                                      "Vehicle proximity checks",
                                      "Processing players",
                                      "Processing vehicles",
                                      "Processing pickups",
                                      "Processing objects",
                                      "Packet processing",
                                      "Plugin frame event",
                                      "unused",
                                      "unused"};
    for (uint32_t i = 0; i < PROFILE_SECTION_COUNT; ++i)
        EXPECT_STREQ(g_ProfileSectionNames[i], szExpected[i]);
    // The reported sections are the first eight names, which leaves out the two called "unused".
    EXPECT_EQ(PROFILE_REPORTED_SECTIONS, 8u);
}

TEST_F(ServerTick, UnjoinedConnectionIsDroppedInTheFirstScanAfterItsDeadline)
{
    // One connection far from the wrap, one whose deadline lies beyond it.
    for (uint32_t nConnectedAt : {100000u, 0xFFFFF800u})
    {
        g_nNow = nConnectedAt;
        CTestServer server;
        server.m_bRunning = 1;
        server.m_nLastJoinScan = nConnectedAt;
        server.m_byteConnectionState[7] = CONNECTION_AWAITING_JOIN;
        server.m_nJoinDeadline[7] = nConnectedAt + 2500;
        // Slot 8's deadline is already due at the start. Because it has joined, the scan must
        // leave it alone.
        server.m_byteConnectionState[8] = CONNECTION_JOINED;
        server.m_nJoinDeadline[8] = nConnectedAt;
        testing::internal::CaptureStdout();
        uint32_t nDroppedAfter = 0;
        // Small ticks until the drop shows when it happens, to within 10 ms. A result of 0 means
        // it did not happen, which the lower bound below then rejects.
        for (uint32_t nElapsed = 10; nElapsed <= 3000 && nDroppedAfter == 0; nElapsed += 10)
        {
            TickAt(server, nConnectedAt + nElapsed);
            if (server.m_byteConnectionState[7] == CONNECTION_NONE)
                nDroppedAfter = nElapsed;
        }
        std::string strOutput = testing::internal::GetCapturedStdout();
        EXPECT_GT(nDroppedAfter, 2500u) << nConnectedAt;
        // Allows 110 ms after the deadline, because a slot is not examined in each tick but when
        // the next scan is due.
        EXPECT_LE(nDroppedAfter, 2610u) << nConnectedAt;
        EXPECT_EQ(server.m_nJoinDeadline[7], 0u);
        EXPECT_EQ(server.m_byteConnectionState[8], CONNECTION_JOINED) << "a joined slot is never dropped";
        EXPECT_EQ(strOutput, "Disconnecting client at ID 7 - hasn't told us who he is.\n");
    }
}

TEST_F(ServerTick, WithoutRunningFlagOnlyNetworkScanAndSnapshotRun)
{
    g_nNow = 1000000;
    CTestServer server;
    server.m_nTimeRate = 1000;
    server.m_byteConnectionState[3] = CONNECTION_AWAITING_JOIN;
    server.m_nJoinDeadline[3] = 1000000;
    testing::internal::CaptureStdout();
    TickAt(server, 1010000);
    // Takes the disconnect message out of the test output; its wording is checked in the test
    // before this one.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(server.GetMinute(), 0) << "the clock waits for the running flag";
    EXPECT_EQ(server.m_nClockValue, 1000000u);
    EXPECT_EQ(server.m_byteConnectionState[3], CONNECTION_NONE) << "the join scan runs regardless";
    EXPECT_EQ(server.GetTime(), 1010000u);
    server.m_bRunning = 1;
    TickAt(server, 1010001);
    // The clock base stayed at 1000000 while the flag was off, so the first running tick makes up
    // all 10001 ms as ten minutes.
    EXPECT_EQ(server.GetMinute(), 10);
}

TEST_F(ServerTick, ThirtySecondsOfTicksRunInstantly)
{
    g_nNow = 7000000;
    CTestServer server;
    server.m_bRunning = 1;
    server.m_nTimeRate = 1000;
    uint32_t nReports = 0;
    uint32_t nLastReport = server.m_nLastPerformanceReport;
    // Five-millisecond ticks for 65 s of server time.
    for (uint32_t nElapsed = 5; nElapsed <= 65000; nElapsed += 5)
    {
        TickAt(server, 7000000 + nElapsed);
        // A report shows itself by moving its timestamp, so each change counts as one.
        if (server.m_nLastPerformanceReport != nLastReport)
        {
            ++nReports;
            nLastReport = server.m_nLastPerformanceReport;
        }
    }
    EXPECT_EQ(nReports, 2u);
    // Exactly 30000 ms is not enough, so the first report comes at 30005. The next needs more than
    // 30000 ms from there and comes at 60010.
    EXPECT_EQ(nLastReport, 7000000u + 60010u);
    // 65000 ms at 1000 ms a minute are 65 minutes, taking 12:00 to 13:05 through many small ticks
    // without losing a remainder.
    EXPECT_EQ(server.GetHour(), 13);
    EXPECT_EQ(server.GetMinute(), 5);
}
} // namespace
