// The query answers' budgets against an injected clock: per address, in
// total, and the fixed table's eviction.
#include "server/network/QueryRateLimit.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint64_t SECOND_US = 1000000;
constexpr uint64_t START_US = 50 * SECOND_US;

// How many of nTries answers of nBytes to the address are allowed at the time.
int CountAllowed(CQueryRateLimiter &limiter, uint32_t nAddress, size_t nBytes, int nTries, uint64_t nNowUs)
{
    int nAllowed = 0;
    for (int i = 0; i < nTries; ++i)
        nAllowed += limiter.Allow(nAddress, nBytes, nNowUs) ? 1 : 0;
    return nAllowed;
}
} // namespace

TEST(QueryRateLimit, EachAddressHasABurstAndARate)
{
    CQueryRateLimiter limiter(12345);
    struct SCase
    {
        uint64_t nAtUs;
        int nTries;
        int nAllowed;
    };
    // A burst, then what flows back in: 8 a second, never more than the burst.
    const SCase aCases[] = {
        {START_US, 100, 16},
        {START_US + SECOND_US / 8, 5, 1},
        {START_US + SECOND_US / 8 + SECOND_US / 2, 10, 4},
        {START_US + 10 * SECOND_US, 100, 16},
        {START_US + 10 * SECOND_US, 1, 0},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(CountAllowed(limiter, 0x0100007F, 15, c.nTries, c.nAtUs), c.nAllowed) << "at " << c.nAtUs;
    // Another address has its own budget.
    EXPECT_EQ(CountAllowed(limiter, 0x0200007F, 15, 100, START_US + 10 * SECOND_US), 16);
}

TEST(QueryRateLimit, TheTotalCapsManyAddressesInReplyBytes)
{
    CQueryRateLimiter limiter(777);
    // 2413-byte player lists from ever new addresses: the total burst of
    // 512 KiB holds 217 of them; a second later 217 more have flowed in.
    int nAllowed = 0;
    for (uint32_t nAddress = 1; nAddress <= 1000; ++nAddress)
        nAllowed += limiter.Allow(nAddress, 2413, START_US) ? 1 : 0;
    EXPECT_EQ(nAllowed, static_cast<int>(CQueryRateLimiter::TOTAL_BYTES_BURST / 2413));
    EXPECT_FALSE(limiter.Allow(5000, 2413, START_US + 1));
    nAllowed = 0;
    for (uint32_t nAddress = 2001; nAddress <= 3000; ++nAddress)
        nAllowed += limiter.Allow(nAddress, 2413, START_US + SECOND_US) ? 1 : 0;
    EXPECT_EQ(nAllowed, static_cast<int>(CQueryRateLimiter::TOTAL_BYTES_PER_SECOND / 2413));
}

TEST(QueryRateLimit, TheTableStaysFixedAndAnAddressThatGaveWayStartsFull)
{
    CQueryRateLimiter limiter(99);
    const uint32_t nVictim = 0x0A00000A;
    EXPECT_EQ(CountAllowed(limiter, nVictim, 15, 16, START_US), 16);
    EXPECT_FALSE(limiter.Allow(nVictim, 15, START_US));
    // Far more addresses than the table holds, each seen later than the
    // victim: the victim's entry gives way and it comes back with a full
    // budget; nothing grows.
    const size_t nEntries = CQueryRateLimiter::TABLE_SETS * CQueryRateLimiter::TABLE_WAYS;
    for (uint32_t i = 1; i <= 8 * nEntries; ++i)
        limiter.Allow(0x0B000000 + i, 15, START_US + 100 * SECOND_US + i);
    EXPECT_TRUE(limiter.Allow(nVictim, 15, START_US + 200 * SECOND_US));
    EXPECT_LT(sizeof(CQueryRateLimiter), size_t{128 * 1024});
}

TEST(QueryRateLimit, ADroppedQueryChargesNeitherBudget)
{
    CQueryRateLimiter limiter(4242);
    EXPECT_EQ(CountAllowed(limiter, 1, 15, 16, START_US), 16);
    // Address 1 is over its budget: its queries take nothing from the total.
    for (int i = 0; i < 100000; ++i)
        limiter.Allow(1, CQueryRateLimiter::TOTAL_BYTES_BURST, START_US);
    EXPECT_TRUE(limiter.Allow(2, CQueryRateLimiter::TOTAL_BYTES_BURST - 16 * 15, START_US));
    EXPECT_FALSE(limiter.Allow(3, 1, START_US));
}
