// The float arguments of the player actions that take a byte.
#pragma once

#include <cstdint>

// A float argument truncated toward zero, its low 8 bits kept; a value
// outside the integer range (or NaN) gives 0 rather than an undefined
// conversion.
uint8_t PluginFloatLowByte(float fValue);
