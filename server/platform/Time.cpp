/*
 * Supplies the server's clocks and its sleep. GetTickCountMs asks an installed tick source first
 * and otherwise scales the monotonic clock; the scale touches neither an installed source nor the
 * other two clocks. Source and scale are relaxed atomics: each is read whole, but neither orders
 * other memory.
 */
#include "server/platform/Time.h"

#include "GetTime.h"

#include <atomic>
#include <ctime>

static std::atomic<TickSourceFn> g_pfnTickSource{nullptr};
static std::atomic<uint32_t> g_nTickScale{1};

static uint64_t ReadMonotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint32_t GetTickCountMs()
{
    TickSourceFn pfnSource = g_pfnTickSource.load(std::memory_order_relaxed);
    if (pfnSource != nullptr)
        return pfnSource();
    uint64_t nMilliseconds = ReadMonotonicNanoseconds() / 1000000ull;
    // The scale multiplies the whole clock, so changing it makes the count jump: 5000 ms reads
    // 150000 at factor 30.
    return static_cast<uint32_t>(nMilliseconds * g_nTickScale.load(std::memory_order_relaxed));
}

void SetTickSource(TickSourceFn pfnSource)
{
    g_pfnTickSource.store(pfnSource, std::memory_order_relaxed);
}

void SetTickScale(uint32_t nFactor)
{
    // A factor of 0 would freeze the tick count at 0.
    g_nTickScale.store(nFactor == 0 ? 1 : nFactor, std::memory_order_relaxed);
}

uint64_t GetTimeMicroseconds()
{
    return RakNet::GetTimeUS();
}

double GetElapsedSeconds()
{
    // All callers share one previous time, so a second caller would shorten the first one's
    // interval.
    static bool s_bPrimed = false;
    static uint64_t s_nPrevious = 0;
    uint64_t nNow = ReadMonotonicNanoseconds();
    if (!s_bPrimed)
    {
        s_bPrimed = true;
        s_nPrevious = nNow;
        return 0.0;
    }
    double fSeconds = static_cast<double>(nNow - s_nPrevious) / 1e9;
    s_nPrevious = nNow;
    return fSeconds;
}

void SleepMilliseconds(uint32_t nMilliseconds)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(nMilliseconds / 1000);
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full second.
    ts.tv_nsec = static_cast<long>(nMilliseconds % 1000) * 1000000L;
    // A signal (the quit request) cuts the sleep short; the loop then sees
    // the flag without waiting out the rest.
    nanosleep(&ts, nullptr);
}
