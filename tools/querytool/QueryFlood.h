// A query flood from many loopback source addresses, as forged sources would
// look to the server: 127.1.x.y, one socket bound to each. Queries go out at
// a set rate for as long as the count takes; the answers are counted with
// their bytes, in total and per source, for comparing what the server sends
// with its rate limits.
#pragma once

#include <cstdint>

struct SQueryFloodOptions
{
    uint16_t nPort = 0;
    long nQueries = 0;
    long nPerSecond = 100000;
    int nSources = 1;
    // 'i', 'c' or 'p'.
    char cOpcode = 'c';
};

struct SQueryFloodResult
{
    long nSent = 0;
    long nAnswers = 0;
    long nAnswerBytes = 0;
    // The most answers one source got.
    long nMostAnswersToOneSource = 0;
    // From the first query sent to the last; answers are awaited a little
    // longer.
    double fSeconds = 0;
};

// The source address of source nIndex (0-based), first octet first.
void QueryFloodSource(int nIndex, uint8_t aOctets[4]);

// False when the sockets could not be made (nothing sent then).
bool RunQueryFlood(const SQueryFloodOptions &options, SQueryFloodResult &result);
