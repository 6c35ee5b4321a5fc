// Models of the game's own map that every client is told to hide. The
// server never interprets a key: it keeps the set so that a late joiner
// gets the same world, and forwards each change. The set itself lives in
// the streamer (CStreamer::HideWorldModel and its siblings).
#pragma once

#include <cstdint>

constexpr uint8_t HIDDEN_MODELS_MODE_HIDE = 0;
constexpr uint8_t HIDDEN_MODELS_MODE_SHOW = 1;
// Keys per message when a whole set goes out.
constexpr uint32_t HIDDEN_MODELS_PER_MESSAGE = 10;

// Four 16-bit values in the order the plugin passes them.
struct SHiddenModelKey
{
    uint16_t m_wValue1;
    uint16_t m_wValue2;
    uint16_t m_wValue3;
    uint16_t m_wValue4;

    // Only the low 16 bits of each plugin value count.
    static SHiddenModelKey FromValues(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4);
    // Value 1 in bits 0..15 up to value 4 in bits 48..63: the set's order
    // and the form on the wire.
    uint64_t Pack() const;
};
