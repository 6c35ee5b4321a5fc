// The few messages of the game protocol a load client speaks, and how a
// report carries its sequence number so that an observer can tell which
// report a relay stems from.
//
// The sequence rides in the heading: the server stores a reported heading and
// relays it unchanged, and no rule looks at it, so it is the one field that
// carries data through without touching the anticheat (health, armour and
// weapons) or raising per-message plugin events (keys, sync bytes and
// flags). A driver's report carries it whole in the vehicle record's first
// free value, which the server stores and relays unread. The low 12 bits of the sequence become heading = n / 1024, which a
// float holds exactly (0 .. 4 radians, a plausible heading).
#pragma once

#include "common/WireBlock.h"

#include <cstdint>

namespace LoadProtocol
{
constexpr int MSG_ONFOOT_SYNC = 147;
constexpr int MSG_DRIVER_SYNC = 149;
constexpr int MSG_PLAYER_CREATE = 156;
constexpr int MSG_PLAYER_DESTROY = 157;
constexpr int MSG_CLASS_REQUEST = 164;
constexpr int MSG_SPAWN_REQUEST = 165;
constexpr int MSG_SPAWNED = 166;
constexpr int MSG_ENTRY_REQUEST = 170;
constexpr int MSG_JOIN_ACCEPTED = 175;
constexpr int MSG_JOIN_REFUSED = 176;
constexpr int MSG_CLASS_REPLY = 178;
constexpr int MSG_FORCE_SPAWN = 182;
constexpr int MSG_FAR_PLAYERS = 198;
constexpr int MSG_ENTRY_GRANT = 162;

// Create and destroy messages of the world's entities: vehicles, objects,
// pickups, checkpoints.
constexpr int MSG_VEHICLE_CREATE = 233;
constexpr int MSG_VEHICLE_DESTROY = 234;
constexpr int MSG_OBJECT_CREATE = 208;
constexpr int MSG_OBJECT_DESTROY = 209;
constexpr int MSG_PICKUP_CREATE = 216;
constexpr int MSG_PICKUP_DESTROY = 217;
constexpr int MSG_CHECKPOINT_CREATE = 228;
constexpr int MSG_CHECKPOINT_DESTROY = 229;

// A driver's entry request: the codes of a plain driver's entry for the
// vehicles of model class 0.
constexpr uint8_t ENTRY_CODE_A = 15;
constexpr uint8_t ENTRY_CODE_B = 1;
constexpr uint8_t ENTRY_KIND_DRIVER = 18;

constexpr uint32_t SEQUENCE_BITS = 12;
constexpr uint32_t SEQUENCE_MASK = (1u << SEQUENCE_BITS) - 1;

float HeadingFromSequence(uint32_t nSequence);
uint32_t SequenceFromHeading(float fHeading);
} // namespace LoadProtocol
