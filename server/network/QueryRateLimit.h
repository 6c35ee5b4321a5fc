// How many server-browser answers go out: a budget per source address and
// one in total, each a token bucket. A query beyond either is dropped in
// silence, so a forged source address turns the server into a reflector of
// at most the per-address rate against one victim, and of at most the total
// rate however many addresses are forged.
//
// The per-address budgets live in a fixed table (set-associative, the least
// recently seen address of a set giving way to a new one), so a flood from
// many addresses costs no memory; an address that gives way starts again
// with a full budget, which the total budget still caps.
//
// Called on RakNet's receiving thread only, like the responder.
#pragma once

#include <cstddef>
#include <cstdint>

class CQueryRateLimiter
{
public:
    // A browser asks for the information, the player list and a ping or
    // three per refresh: 16 answers at once are a few refreshes, and 8 a
    // second keep a user who refreshes often, or several browsers behind
    // one address, answered. A victim of forged queries gets at most 8
    // answers a second (about 19 KiB of player lists with 100 players).
    static constexpr uint32_t ADDRESS_BURST = 16;
    static constexpr uint32_t ADDRESS_PER_SECOND = 8;
    // Reply bytes in total: some 190 full refreshes a second of a full
    // server (information, player list and ping: about 2.7 KiB), more than
    // every browser listing a server asks for, and far less than the game
    // traffic of the server's players.
    static constexpr uint32_t TOTAL_BYTES_BURST = 512 * 1024;
    static constexpr uint32_t TOTAL_BYTES_PER_SECOND = 512 * 1024;
    // 4096 addresses in sets of 4: 96 KiB.
    static constexpr size_t TABLE_WAYS = 4;
    static constexpr size_t TABLE_SETS = 1024;

    // The seed scatters addresses over the sets; a random one keeps an
    // attacker from picking addresses that crowd one set.
    explicit CQueryRateLimiter(uint32_t nSeed);

    // True when an answer of nReplyBytes may go to the address at the time
    // (microseconds of a monotonic clock); the answer is then charged to
    // both budgets. False charges nothing.
    bool Allow(uint32_t nAddress, size_t nReplyBytes, uint64_t nNowUs);

private:
    // Tokens are counted in millionths, so that a rate per second times the
    // microseconds elapsed is what flowed back in.
    struct SBucket
    {
        uint64_t nMicroTokens = 0;
        uint64_t nLastUs = 0;

        void Refill(uint64_t nNowUs, uint64_t nPerSecond, uint64_t nBurst);
    };
    struct SEntry
    {
        bool bUsed = false;
        uint32_t nAddress = 0;
        SBucket Bucket;
    };

    SEntry &FindOrClaim(uint32_t nAddress, uint64_t nNowUs);

    uint32_t m_nSeed;
    SBucket m_Total;
    SEntry m_aTable[TABLE_SETS * TABLE_WAYS];
};
