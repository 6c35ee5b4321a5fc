// Clocks of the server. Game timers run on a millisecond tick count that
// wraps every 49.7 days, so two times are only ever compared through their
// difference; the profiler uses RakNet's microsecond clock.
#pragma once

#include <cstdint>

// Monotonic milliseconds, truncated to 32 bits.
uint32_t GetTickCountMs();

// Replaces the millisecond source, so that a test can run minutes of server
// time in a moment; nullptr restores the monotonic clock.
using TickSourceFn = uint32_t (*)();
void SetTickSource(TickSourceFn pfnSource);

// Makes the monotonic millisecond clock run nFactor times faster (1 is real
// time), so that a test of the real server sees its 30-second timers fire
// in moments.
void SetTickScale(uint32_t nFactor);

// Microseconds from RakNet's clock (profiler sections).
uint64_t GetTimeMicroseconds();

// Seconds since the previous call, in double precision; the first call only
// primes the counter and returns 0.
double GetElapsedSeconds();

void SleepMilliseconds(uint32_t nMilliseconds);

// Wrap-safe comparisons of millisecond times.
// True when nNow is t or later.
inline bool IsTimeAtOrPast(uint32_t nNow, uint32_t nTime)
{
    return static_cast<int32_t>(nNow - nTime) >= 0;
}

// True when nNow is strictly later than t.
inline bool IsTimePast(uint32_t nNow, uint32_t nTime)
{
    return static_cast<int32_t>(nNow - nTime) > 0;
}

// True when t is strictly earlier than nLimit.
inline bool IsTimeBefore(uint32_t nTime, uint32_t nLimit)
{
    return static_cast<int32_t>(nTime - nLimit) < 0;
}

// True when more than nInterval ms have passed from nSince to nNow.
inline bool HasMoreThanElapsed(uint32_t nNow, uint32_t nSince, uint32_t nInterval)
{
    return static_cast<uint32_t>(nNow - nSince) > nInterval;
}

// True when nInterval ms or more have passed from nSince to nNow.
inline bool HasAtLeastElapsed(uint32_t nNow, uint32_t nSince, uint32_t nInterval)
{
    return static_cast<uint32_t>(nNow - nSince) >= nInterval;
}
