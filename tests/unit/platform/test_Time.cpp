/*
 * Checks time arithmetic on a 32-bit millisecond counter that wraps to 0, as well as the
 * replaceable tick source and the measuring of elapsed seconds. The comparisons get fixed times as
 * arguments; the clock tests sleep briefly and accept a range.
 */
#include "server/platform/Time.h"

#include <gtest/gtest.h>

namespace
{
struct SComparisonCase
{
    uint32_t m_nNow;
    uint32_t m_nTime;
    bool m_bAtOrPast;
    bool m_bPast;
};

class TimeComparison : public testing::TestWithParam<SComparisonCase>
{
};

// Works on the difference modulo 2^32. With now at 5 and the deadline at 0xFFFFFFF0, the
// difference is 21, so the deadline has passed although its number is larger.
TEST_P(TimeComparison, HoldsAcrossTheWrap)
{
    const SComparisonCase &c = GetParam();
    EXPECT_EQ(IsTimeAtOrPast(c.m_nNow, c.m_nTime), c.m_bAtOrPast);
    EXPECT_EQ(IsTimePast(c.m_nNow, c.m_nTime), c.m_bPast);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeComparison,
                         testing::Values(SComparisonCase{100, 100, true, false}, SComparisonCase{101, 100, true, true},
                                         SComparisonCase{99, 100, false, false},
                                         // The deadline lies before the wrap, now after it.
                                         SComparisonCase{5, 0xFFFFFFF0u, true, true},
                                         // The deadline lies after the wrap, now before it.
                                         SComparisonCase{0xFFFFFFF0u, 5, false, false},
                                         SComparisonCase{0, 0xFFFFFFFFu, true, true}));

TEST(TimeElapsed, MoreThanIsStrictAndWrapSafe)
{
    EXPECT_FALSE(HasMoreThanElapsed(1100, 1000, 100));
    EXPECT_TRUE(HasMoreThanElapsed(1101, 1000, 100));
    // From 0xFFFFFFB0 to the wrap are 80 ms, so 0x10 gives 80 + 16 = 96, not above 100, and 0x60
    // gives 176.
    EXPECT_FALSE(HasMoreThanElapsed(0x00000010u, 0xFFFFFFB0u, 100));
    EXPECT_TRUE(HasMoreThanElapsed(0x00000060u, 0xFFFFFFB0u, 100));
}

uint32_t g_nFakeNow = 0;
uint32_t FakeNow()
{
    return g_nFakeNow;
}

TEST(TickSource, InjectedSourceIsUsedUntilRestored)
{
    g_nFakeNow = 0xFFFFFFFEu;
    SetTickSource(FakeNow);
    EXPECT_EQ(GetTickCountMs(), 0xFFFFFFFEu);
    g_nFakeNow = 3;
    EXPECT_EQ(GetTickCountMs(), 3u);
    // Null brings back the real clock. Without this, later code would keep reading the fake time.
    SetTickSource(nullptr);
    uint32_t nFirst = GetTickCountMs();
    SleepMilliseconds(2);
    EXPECT_TRUE(IsTimePast(GetTickCountMs(), nFirst));
}

TEST(ElapsedSeconds, FirstCallPrimesThenMeasures)
{
    // The first result is ignored because it has no known starting point.
    GetElapsedSeconds();
    SleepMilliseconds(2);
    double fSeconds = GetElapsedSeconds();
    EXPECT_GT(fSeconds, 0.0015);
    EXPECT_LT(fSeconds, 10.0);
}
} // namespace
