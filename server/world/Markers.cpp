// The marker table and its messages.
#include "server/world/Markers.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

namespace
{
// A marker's index in this table is also its id on the wire. Zeroed static storage leaves every
// slot free at the start.
SMarker g_Markers[MARKER_COUNT];

void WriteCreate(CWireWriter &writer, uint32_t nIndex, const SMarker &marker)
{
    // The world is left out, since the server itself uses it to choose the receivers. Attributes A
    // and C lose all but their low byte, so 256 arrives as 0, while B travels whole.
    writer.WriteUInt8(static_cast<uint8_t>(nIndex));
    WriteVectorBlock(writer, marker.m_vecPosition);
    writer.WriteUInt8(static_cast<uint8_t>(marker.m_nAttributeA));
    writer.WriteInt32(marker.m_nAttributeB);
    writer.WriteUInt8(static_cast<uint8_t>(marker.m_nAttributeC));
}

void WriteMessage(CWireWriter &writer, bool bCreate, uint32_t nIndex)
{
    if (bCreate)
        WriteCreate(writer, nIndex, g_Markers[nIndex]);
    else
        writer.WriteUInt8(static_cast<uint8_t>(nIndex));
}

// Sending raises no event, so the active list can be walked without locks.
void SendToPlayersWhoSee(bool bCreate, uint32_t nIndex)
{
    CPlayerPool *pPool = World::Players();
    if (pPool == nullptr || g_pNetTransport == nullptr)
        return;
    // The bytes are the same for every receiver, so the message is written once, before the walk.
    CWireWriter writer(bCreate ? PKT_MARKER_CREATE : PKT_MARKER_DESTROY);
    WriteMessage(writer, bCreate, nIndex);
    SPoolLink *pList = pPool->GetActiveList();
    // The list is a ring with pList as its head, so the walk ends on coming back to the head, and
    // at once when the list is empty.
    for (SPoolLink *pLink = pList->m_pNext; pLink != pList; pLink = pLink->m_pNext)
    {
        const CPlayer *pPlayer = static_cast<const CPlayer *>(pLink->m_pOwner);
        if (pPlayer->CanSeeWorld(g_Markers[nIndex].m_nWorld))
            g_pNetTransport->SendToPlayer(pPlayer->GetIndex(), writer);
    }
}

void SendVisibleTo(CPlayer *pPlayer, bool bCreate)
{
    if (pPlayer == nullptr || g_pNetTransport == nullptr)
        return;
    for (uint32_t i = 0; i < MARKER_COUNT; ++i)
    {
        if (g_Markers[i].m_bUsed == 0 || !pPlayer->CanSeeWorld(g_Markers[i].m_nWorld))
            continue;
        CWireWriter writer(bCreate ? PKT_MARKER_CREATE : PKT_MARKER_DESTROY);
        WriteMessage(writer, bCreate, i);
        g_pNetTransport->SendToPlayer(pPlayer->GetIndex(), writer);
    }
}

int32_t FindFreeMarker()
{
    for (uint32_t i = 0; i < MARKER_COUNT; ++i)
    {
        if (g_Markers[i].m_bUsed == 0)
            return static_cast<int32_t>(i);
    }
    // A full table gives MARKER_COUNT, which the range test in CreateMarker then turns into -1.
    return static_cast<int32_t>(MARKER_COUNT);
}

void RaisePoolChange(uint32_t nIndex, bool bDeleted)
{
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_MARKER, static_cast<int32_t>(nIndex), bDeleted);
}
} // namespace

int32_t CreateMarker(int32_t nIndex, uint32_t nWorld, const CVector &vecPosition, int32_t nAttributeA,
                     int32_t nAttributeB, int32_t nAttributeC)
{
    if (nIndex == -1)
        nIndex = FindFreeMarker();
    // The cast turns negative indexes into large numbers, so one comparison rejects both ends: -5
    // becomes 4294967291.
    if (static_cast<uint32_t>(nIndex) >= MARKER_COUNT)
        return -1;
    // A marker already in the slot is destroyed first, while its old world is still stored.
    // Players who saw it but cannot see the new world would otherwise keep it. Plugins get the
    // deletion before the creation. For a free slot the call does nothing.
    DestroyMarker(nIndex);
    g_Markers[nIndex] = SMarker{1, nWorld, vecPosition, nAttributeA, nAttributeB, nAttributeC};
    // The slot has to be filled by now, because both the message and the choice of receivers are
    // read from the table.
    SendToPlayersWhoSee(true, static_cast<uint32_t>(nIndex));
    RaisePoolChange(static_cast<uint32_t>(nIndex), false);
    return nIndex;
}

bool DestroyMarker(int32_t nIndex)
{
    if (GetMarker(nIndex) == nullptr)
        return false;
    SendToPlayersWhoSee(false, static_cast<uint32_t>(nIndex));
    // The other fields keep their values until the slot is filled again.
    g_Markers[nIndex].m_bUsed = 0;
    // Raised after the slot is marked free, so GetMarker already returns null for this index
    // during the event.
    RaisePoolChange(static_cast<uint32_t>(nIndex), true);
    return true;
}

const SMarker *GetMarker(int32_t nIndex)
{
    if (static_cast<uint32_t>(nIndex) >= MARKER_COUNT || g_Markers[nIndex].m_bUsed == 0)
        return nullptr;
    // The pointer leads into the table itself, so a later CreateMarker on the same index changes
    // what it shows.
    return &g_Markers[nIndex];
}

void SendMarkersToPlayer(CPlayer *pPlayer)
{
    SendVisibleTo(pPlayer, true);
}

void RemoveMarkersForPlayer(CPlayer *pPlayer)
{
    // Visibility is tested at the time of the call, so this has to run while the player can still
    // see the world whose markers are to go; after the change they would be skipped.
    SendVisibleTo(pPlayer, false);
}
