// The server options plugins switch by number, and the packing of the three
// settings blocks into the byte images that travel reversed in 170, 171 and
// 172.
#pragma once

#include <cstdint>

class CWireBlock;
struct SSettingsBlock;
struct STimeBlock;

// Options 0..14, 19 and 20 are bits of the settings block's option word and
// reach clients in 170; 15..18 are plain bytes of the server object.
enum EServerOption : int32_t
{
    SERVER_OPTION_DRIVER_SYNC = 6,
    SERVER_OPTION_JOIN_MESSAGES = 15,
    SERVER_OPTION_DEATH_MESSAGES = 16,
    // Named by its number on purpose: only the client knows what it means.
    SERVER_OPTION_17 = 17,
    SERVER_OPTION_USE_SPAWN_CLASSES = 18,
    SERVER_OPTION_LAST = 20,
};

// The option word's bit of an option, 0 for the byte options and for
// numbers outside 0..20.
uint32_t GetServerOptionBit(int32_t nOption);

// Byte sizes of the block images.
constexpr uint32_t SETTINGS_BLOCK_SIZE = 21;
constexpr uint32_t TIME_BLOCK_SIZE = 5;
constexpr uint32_t SEVEN_WORD_BLOCK_SIZE = 28;

// Clients count ms per game minute in 16 bits.
constexpr uint32_t MAX_TIME_RATE = 65535;

void PackSettingsBlock(const SSettingsBlock &settings, CWireBlock &block);
void PackTimeBlock(const STimeBlock &time, CWireBlock &block);
void PackSevenWordBlock(const uint32_t *pWords, CWireBlock &block);
