// A checkpoint's state, its setters and its messages (228 to 231, all with
// high priority, reliable and ordered on channel 0).
#include "server/world/Checkpoint.h"

#include "common/MessageNumbers.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/players/SyncRecords.h"
#include "server/world/CheckpointPool.h"
#include "server/world/EntityObservers.h"

namespace
{
void CopyIfWanted(uint8_t *pnOut, uint8_t nValue)
{
    if (pnOut != nullptr)
        *pnOut = nValue;
}
} // namespace

// The owner is kept as slot and id, not as a pointer that could dangle after he leaves. Without an
// owner both are 0, which could also be read as slot 0, so the separate flag decides.
CCheckpoint::CCheckpoint(CCheckpointPool *pPool, uint16_t nId, CPlayer *pOwner, uint8_t nSphere, uint16_t nWorld,
                         const CVector &vecPosition, uint8_t nRed, uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha,
                         float fRadius)
    : m_pPool(pPool), m_nId(nId), m_nSphere(nSphere), m_nWorld(nWorld), m_vecPosition(vecPosition), m_fRadius(fRadius),
      m_nRed(nRed), m_nGreen(nGreen), m_nBlue(nBlue), m_nAlpha(nAlpha), m_bHasOwner(pOwner != nullptr),
      m_nOwnerSlot(pOwner != nullptr ? pOwner->GetIndex() : 0), m_nOwnerId(pOwner != nullptr ? pOwner->GetId() : 0)
{
    LinkAtHead(m_pPool->GetLiveList(), m_PoolLink, this);
    // Clamped before the grid insert, so that the cell matches the stored position.
    CServer::ClampPosition(m_vecPosition);
    // Without a streamer the grid pointer stays null, and later moves and the destructor leave the
    // grid alone.
    if (CStreamer *pStreamer = World::Streamer())
    {
        m_pGrid = pStreamer->GetCheckpointGrid();
        m_pGrid->Insert(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    }
}

CCheckpoint::~CCheckpoint()
{
    // Comes first because the stream source finds the checkpoint by its slot to send the destroy
    // messages. The slot is therefore cleared last, after the plugins have been told and the links
    // are gone.
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->RemoveCheckpoint(m_nId);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_CHECKPOINT, m_nId, true);
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    Unlink(m_PoolLink);
    m_pPool->ClearSlot(m_nId);
}

void CCheckpoint::StreamIn()
{
    UpdateStreaming();
}

void CCheckpoint::GetColour(uint8_t *pnRed, uint8_t *pnGreen, uint8_t *pnBlue, uint8_t *pnAlpha) const
{
    CopyIfWanted(pnRed, m_nRed);
    CopyIfWanted(pnGreen, m_nGreen);
    CopyIfWanted(pnBlue, m_nBlue);
    CopyIfWanted(pnAlpha, m_nAlpha);
}

CPlayer *CCheckpoint::GetOwner() const
{
    CPlayer *pPlayer = m_bHasOwner ? World::FindPlayer(m_nOwnerSlot) : nullptr;
    // The slot only finds a candidate; the id confirms him. If the owner left slot 5 and another
    // player now sits there, the ids differ and the result is null.
    return pPlayer != nullptr && pPlayer->GetId() == m_nOwnerId ? pPlayer : nullptr;
}

void CCheckpoint::SetColour(uint8_t nRed, uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha)
{
    if (IsMarkedForDeletion())
        return;
    m_nRed = nRed;
    m_nGreen = nGreen;
    m_nBlue = nBlue;
    m_nAlpha = nAlpha;
    // Sent also when unchanged.
    CWireWriter writer(PKT_CHECKPOINT_COLOUR);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt8(m_nRed);
    writer.WriteUInt8(m_nGreen);
    writer.WriteUInt8(m_nBlue);
    writer.WriteUInt8(m_nAlpha);
    SendToObservers(writer);
}

void CCheckpoint::SetPosition(float fX, float fY, float fZ)
{
    if (IsMarkedForDeletion())
        return;
    m_vecPosition = CVector(fX, fY, fZ);
    CServer::ClampPosition(m_vecPosition);
    // Uses the clamped coordinates, as the message below does, so grid, server and clients agree
    // on the place.
    if (m_pGrid != nullptr)
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    // Needs the new position stored and the grid link moved already: a create message sent from a
    // re-test reads the position from this object.
    UpdateStreaming();
    // This form carries x, y, z one after the other, not as a reversed block.
    CWireWriter writer(PKT_CHECKPOINT_GEOMETRY);
    writer.WriteUInt16(m_nId);
    writer.WriteFloat(m_vecPosition.x);
    writer.WriteFloat(m_vecPosition.y);
    writer.WriteFloat(m_vecPosition.z);
    SendToObservers(writer);
}

// The streaming distances do not depend on the radius: no re-test.
void CCheckpoint::SetRadius(float fRadius)
{
    if (IsMarkedForDeletion())
        return;
    m_fRadius = fRadius;
    // Shares its message number with the position form and has no field to tell them apart, but
    // the lengths differ: id and one float make 6 bytes, id and three floats make 14.
    CWireWriter writer(PKT_CHECKPOINT_GEOMETRY);
    writer.WriteUInt16(m_nId);
    writer.WriteFloat(m_fRadius);
    SendToObservers(writer);
}

// No message carries the world. Clients notice the change only through the streaming re-test, so
// an unchanged world needs no work.
void CCheckpoint::SetWorld(uint16_t nWorld)
{
    if (IsMarkedForDeletion() || nWorld == m_nWorld)
        return;
    m_nWorld = nWorld;
    UpdateStreaming();
}

void CCheckpoint::SendCreateTo(uint32_t nViewer) const
{
    if (IsMarkedForDeletion())
        return;
    CWireWriter writer(PKT_CHECKPOINT_CREATE);
    writer.WriteUInt16(m_nId);
    // Any non-zero sphere value goes out as 1, so a stored 5 reaches the client as 1.
    writer.WriteUInt8(m_nSphere != 0 ? 1 : 0);
    WriteVectorBlock(writer, m_vecPosition);
    writer.WriteUInt8(m_nRed);
    writer.WriteUInt8(m_nGreen);
    writer.WriteUInt8(m_nBlue);
    writer.WriteUInt8(m_nAlpha);
    writer.WriteFloat(m_fRadius);
    SendToStreamViewer(nViewer, writer);
}

// Unlike the create message, this one has no deletion test: the destructor's stream-out ends here,
// and viewers must still be told to drop a checkpoint marked for deletion.
void CCheckpoint::SendDestroyTo(uint32_t nViewer) const
{
    CWireWriter writer(PKT_CHECKPOINT_DESTROY);
    writer.WriteUInt16(m_nId);
    SendToStreamViewer(nViewer, writer);
}

// Passes only the id. The streamer reads position, world and owner back through its checkpoint
// source, so setters must store their new values before calling this.
void CCheckpoint::UpdateStreaming()
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdateCheckpoint(m_nId);
}

void CCheckpoint::SendToObservers(const CWireWriter &writer) const
{
    SendToStreamObservers(STREAM_KIND_CHECKPOINT, m_nId, writer);
}
