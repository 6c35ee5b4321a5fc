// The 32-bit value words in which handling rules and weapon data keep their
// numbers: an unsigned integer for some fields, the bits of a float for the
// others. Plugins hand the values in as doubles, so every conversion here
// is defined for any double, including NaN and values out of range.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Fraction dropped toward zero. A value at or above 2^32 saturates to
// 0xFFFFFFFF; a negative value in the signed 32-bit range keeps its two's
// complement image (so -1, which the built-in tables use, travels as
// 0xFFFFFFFF), one further below saturates to 0x80000000; NaN gives 0.
inline uint32_t EncodeUnsignedWord(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= 4294967296.0)
        return 0xFFFFFFFFu;
    if (dValue <= -2147483649.0)
        return 0x80000000u;
    return static_cast<uint32_t>(static_cast<int64_t>(dValue));
}

// The double rounded to single precision; beyond the float range it becomes
// an infinity of its sign.
inline uint32_t EncodeFloatWord(double dValue)
{
    constexpr float fMax = std::numeric_limits<float>::max();
    constexpr float fInfinity = std::numeric_limits<float>::infinity();
    // Doubles less than half a float step above the largest float still
    // round to it; from the halfway point on they round to infinity.
    const double dHalfwayAboveMax = static_cast<double>(fMax) + std::ldexp(1.0, 103);
    float fValue;
    if (std::fabs(dValue) >= dHalfwayAboveMax)
        fValue = dValue > 0 ? fInfinity : -fInfinity;
    else if (std::fabs(dValue) > static_cast<double>(fMax))
        fValue = dValue > 0 ? fMax : -fMax;
    else
        fValue = static_cast<float>(dValue);
    return std::bit_cast<uint32_t>(fValue);
}

// A double beyond the float range encodes as an infinity, which no client
// may be sent: such a value is refused rather than stored.
inline bool IsFiniteFloatWord(uint32_t nWord)
{
    return std::isfinite(std::bit_cast<float>(nWord));
}

inline double DecodeFloatWord(uint32_t nWord)
{
    return static_cast<double>(std::bit_cast<float>(nWord));
}
