// What a load run measures: per-thread counters of messages sent and
// received, and a histogram of relay delays. Each worker thread owns one
// SLoadCounters; the summary merges them after the threads have stopped, so
// nothing here is shared while the run goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Microseconds of CLOCK_MONOTONIC, the one clock every stamp of a run uses
// (the server's benchmark plugin stamps its frames with it too).
uint64_t MonotonicUs();

// Relay delays in buckets of 10 us up to 2 s: percentiles to 10 us without
// keeping the millions of samples a minute of 100 clients produces.
class CDelayHistogram
{
public:
    static constexpr uint64_t BUCKET_US = 10;
    static constexpr size_t BUCKET_COUNT = 200000;

    CDelayHistogram();

    void Add(uint64_t nDelayUs);
    void Merge(const CDelayHistogram &other);

    uint64_t GetCount() const { return m_nCount; }
    uint64_t GetMaxUs() const { return m_nMaxUs; }
    // The delay below which the given fraction (0..1) of the samples lie,
    // as the upper edge of its bucket; 0 without samples.
    uint64_t GetPercentileUs(double fFraction) const;

private:
    std::vector<uint64_t> m_aBuckets;
    uint64_t m_nCount = 0;
    uint64_t m_nMaxUs = 0;
};

struct SLoadCounters
{
    uint64_t m_nSyncSent = 0;
    uint64_t m_nSyncRelayed = 0;   // 147 or 149 about another player
    uint64_t m_nSyncUnmatched = 0; // 147 whose report no sender recorded
    uint64_t m_nFarPlayers = 0;    // 198
    uint64_t m_nCreates = 0;       // 156
    uint64_t m_nDestroys = 0;      // 157
    uint64_t m_nEntityCreates = 0; // vehicles, objects, pickups, checkpoints
    uint64_t m_nEntityDestroys = 0;
    // Churn: what the clients did, and how often the server closed them.
    uint64_t m_nJoins = 0;
    uint64_t m_nLeaves = 0;
    uint64_t m_nClosedByServer = 0;
    uint64_t m_nDeaths = 0;
    uint64_t m_nEntries = 0;
    uint64_t m_nExits = 0;
    uint64_t m_nClaims = 0;
    uint64_t m_nChats = 0;
    uint64_t m_nOther = 0;
    CDelayHistogram m_Delays;

    void Merge(const SLoadCounters &other);
};
