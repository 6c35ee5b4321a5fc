#include "tools/loadgen/LoadStats.h"

#include <ctime>

uint64_t MonotonicUs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

CDelayHistogram::CDelayHistogram() : m_aBuckets(BUCKET_COUNT, 0)
{
}

void CDelayHistogram::Add(uint64_t nDelayUs)
{
    size_t nBucket = static_cast<size_t>(nDelayUs / BUCKET_US);
    if (nBucket >= BUCKET_COUNT)
        nBucket = BUCKET_COUNT - 1;
    ++m_aBuckets[nBucket];
    ++m_nCount;
    if (nDelayUs > m_nMaxUs)
        m_nMaxUs = nDelayUs;
}

void CDelayHistogram::Merge(const CDelayHistogram &other)
{
    for (size_t i = 0; i < BUCKET_COUNT; ++i)
        m_aBuckets[i] += other.m_aBuckets[i];
    m_nCount += other.m_nCount;
    if (other.m_nMaxUs > m_nMaxUs)
        m_nMaxUs = other.m_nMaxUs;
}

uint64_t CDelayHistogram::GetPercentileUs(double fFraction) const
{
    if (m_nCount == 0)
        return 0;
    // The rank of the sample wanted, 1-based, at least the first.
    uint64_t nRank = static_cast<uint64_t>(fFraction * static_cast<double>(m_nCount) + 0.999999);
    if (nRank < 1)
        nRank = 1;
    uint64_t nSeen = 0;
    for (size_t i = 0; i < BUCKET_COUNT; ++i)
    {
        nSeen += m_aBuckets[i];
        if (nSeen >= nRank)
            return (i + 1) * BUCKET_US;
    }
    return m_nMaxUs;
}

void SLoadCounters::Merge(const SLoadCounters &other)
{
    m_nSyncSent += other.m_nSyncSent;
    m_nSyncRelayed += other.m_nSyncRelayed;
    m_nSyncUnmatched += other.m_nSyncUnmatched;
    m_nFarPlayers += other.m_nFarPlayers;
    m_nCreates += other.m_nCreates;
    m_nDestroys += other.m_nDestroys;
    m_nEntityCreates += other.m_nEntityCreates;
    m_nEntityDestroys += other.m_nEntityDestroys;
    m_nJoins += other.m_nJoins;
    m_nLeaves += other.m_nLeaves;
    m_nClosedByServer += other.m_nClosedByServer;
    m_nDeaths += other.m_nDeaths;
    m_nEntries += other.m_nEntries;
    m_nExits += other.m_nExits;
    m_nClaims += other.m_nClaims;
    m_nChats += other.m_nChats;
    m_nOther += other.m_nOther;
    m_Delays.Merge(other.m_Delays);
}
