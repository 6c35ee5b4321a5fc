// Markers: up to 100 fixed points that plugins place for clients to show.
// They are not streamed by distance: every player who can see a marker's
// world is told of it. The index is the marker's identity on the wire and
// for plugins. The table lives for the whole program. Main thread only.
#pragma once

#include "server/core/Vector.h"

#include <cstdint>

class CPlayer;

constexpr uint32_t MARKER_COUNT = 100;

struct SMarker
{
    uint8_t m_bUsed;
    uint32_t m_nWorld;
    CVector m_vecPosition;
    // Stored as given; A and C travel as their low byte, B whole.
    int32_t m_nAttributeA;
    int32_t m_nAttributeB;
    int32_t m_nAttributeC;
};

// An index of -1 takes the lowest free slot; a used slot is destroyed
// first. The index used, or -1 for any other index or a full table.
int32_t CreateMarker(int32_t nIndex, uint32_t nWorld, const CVector &vecPosition, int32_t nAttributeA,
                     int32_t nAttributeB, int32_t nAttributeC);
// False when no marker is at the index.
bool DestroyMarker(int32_t nIndex);
// Null for a free slot or an index outside 0..99.
const SMarker *GetMarker(int32_t nIndex);
// Every marker the player sees, in index order: created, or destroyed.
// A world change destroys those of the old worlds and creates the new ones.
void SendMarkersToPlayer(CPlayer *pPlayer);
void RemoveMarkersForPlayer(CPlayer *pPlayer);
