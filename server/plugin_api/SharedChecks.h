// The argument forms and text rules every function of the plugin table
// shares: booleans by their low byte, clamps, bounded text output and the
// one formatting buffer of the variadic functions.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// A formatted plugin text holds at most this many bytes, the zero included.
constexpr size_t PLUGIN_TEXT_BUFFER_SIZE = 8192;

// Boolean and byte arguments arrive as 32-bit values; only the low byte
// counts.
inline bool IsTrueArgument(int32_t nValue)
{
    return (nValue & 0xFF) != 0;
}

inline int32_t ClampArgument(int32_t nValue, int32_t nLow, int32_t nHigh)
{
    return nValue < nLow ? nLow : (nValue > nHigh ? nHigh : nValue);
}

// A NaN or infinite number must never reach a client, and a stored one
// would come back from every getter: a call given one fails with the
// out-of-range code before it stores or sends anything.
template <typename... TValues> bool AreFiniteArguments(TValues... values)
{
    return (std::isfinite(static_cast<double>(values)) && ...);
}

// Writes 0 to every output that is not null.
template <typename... TOutputs> void ZeroOutputs(TOutputs *...pOutputs)
{
    ((pOutputs != nullptr ? static_cast<void>(*pOutputs = 0) : static_cast<void>(0)), ...);
}

// Copies the text, cut to nSize - 1 characters and a zero, into the
// caller's buffer (which must not be null). Answers 0, or the buffer-too-
// small code when it did not fit; a size of 0 writes nothing.
int32_t CopyTextToPlugin(char *szBuffer, uint32_t nSize, const char *szText);

// Formats into the shared buffer, cut to 8191 characters. Answers 0, or the
// input-too-large code when the whole text needed 8192 characters or more.
// The text of the current call only: the next format overwrites it.
int32_t FormatPluginText(const char *szFormat, va_list args);
const char *GetPluginText();
