/*
 * Token buckets decide whether a query reply may go out. Allow looks up the sender's entry in a
 * hashed table, refills that entry and the shared total for the time passed, then tests both
 * before charging either. The per-address bucket counts replies and the total counts reply bytes,
 * so one call spends one token here and nReplyBytes there.
 */
#include "server/network/QueryRateLimit.h"

namespace
{
constexpr uint64_t MICRO = 1000000;
// A bucket idle this long is full whatever its rate; capping the elapsed
// time keeps the products below from overflowing.
constexpr uint64_t MAX_ELAPSED_US = 3600 * MICRO;
}

// Forcing the multiplier odd keeps distinct addresses distinct in the 32-bit product; a seed of 0
// would otherwise put every address into set 0.
CQueryRateLimiter::CQueryRateLimiter(uint32_t nSeed) : m_nSeed(nSeed | 1u)
{
    m_Total.nMicroTokens = static_cast<uint64_t>(TOTAL_BYTES_BURST) * MICRO;
}

void CQueryRateLimiter::SBucket::Refill(uint64_t nNowUs, uint64_t nPerSecond, uint64_t nBurst)
{
    // A time at or before the last one counts as 0 elapsed, since the unsigned difference would
    // wrap to a huge refill.
    uint64_t nElapsed = nNowUs > nLastUs ? nNowUs - nLastUs : 0;
    if (nElapsed > MAX_ELAPSED_US)
        nElapsed = MAX_ELAPSED_US;
    nLastUs = nNowUs;
    const uint64_t nFull = nBurst * MICRO;
    // At 8 per second, 125000 microseconds add 1000000 millionths, exactly one reply.
    nMicroTokens += nElapsed * nPerSecond;
    if (nMicroTokens > nFull)
        nMicroTokens = nFull;
}

CQueryRateLimiter::SEntry &CQueryRateLimiter::FindOrClaim(uint32_t nAddress, uint64_t nNowUs)
{
    // Multiplicative hashing: the top bits of the product pick the set.
    constexpr unsigned SET_BITS = 10;
    static_assert((size_t{1} << SET_BITS) == TABLE_SETS, "the set index takes SET_BITS bits");
    const uint32_t nSet = (nAddress * m_nSeed) >> (32 - SET_BITS);
    SEntry *pSet = &m_aTable[nSet * TABLE_WAYS];
    SEntry *pVictim = &pSet[0];
    for (size_t i = 0; i < TABLE_WAYS; ++i)
    {
        if (pSet[i].bUsed && pSet[i].nAddress == nAddress)
            return pSet[i];
        // An unused way wins over any used one; among used ways the oldest nLastUs gives way.
        if (!pSet[i].bUsed || (pVictim->bUsed && pSet[i].Bucket.nLastUs < pVictim->Bucket.nLastUs))
            pVictim = &pSet[i];
    }
    pVictim->bUsed = true;
    pVictim->nAddress = nAddress;
    pVictim->Bucket.nMicroTokens = static_cast<uint64_t>(ADDRESS_BURST) * MICRO;
    pVictim->Bucket.nLastUs = nNowUs;
    return *pVictim;
}

bool CQueryRateLimiter::Allow(uint32_t nAddress, size_t nReplyBytes, uint64_t nNowUs)
{
    SEntry &entry = FindOrClaim(nAddress, nNowUs);
    entry.Bucket.Refill(nNowUs, ADDRESS_PER_SECOND, ADDRESS_BURST);
    m_Total.Refill(nNowUs, TOTAL_BYTES_PER_SECOND, TOTAL_BYTES_BURST);
    const uint64_t nReplyCost = static_cast<uint64_t>(nReplyBytes) * MICRO;
    if (entry.Bucket.nMicroTokens < MICRO || m_Total.nMicroTokens < nReplyCost)
        return false;
    entry.Bucket.nMicroTokens -= MICRO;
    m_Total.nMicroTokens -= nReplyCost;
    return true;
}
