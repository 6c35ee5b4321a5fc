#include "tools/loadgen/LoadProtocol.h"

#include <cmath>

namespace LoadProtocol
{
float HeadingFromSequence(uint32_t nSequence)
{
    return static_cast<float>(nSequence & SEQUENCE_MASK) / 1024.0f;
}

uint32_t SequenceFromHeading(float fHeading)
{
    if (!std::isfinite(fHeading) || fHeading < 0.0f)
        return 0;
    return static_cast<uint32_t>(std::lround(fHeading * 1024.0f)) & SEQUENCE_MASK;
}
} // namespace LoadProtocol
