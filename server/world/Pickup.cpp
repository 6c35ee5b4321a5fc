// A pickup's life in the world: construction and destruction with the
// streamer, its setters and the messages they send, and its respawn.
#include "server/world/Pickup.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/platform/Time.h"
#include "server/players/SyncRecords.h"
#include "server/world/EntityObservers.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

namespace
{
// ProcessRespawn restores this value whatever the alpha was before the claim: a pickup created
// with alpha 100 comes back at 255.
constexpr uint8_t PICKUP_ALPHA_SHOWN = 255;
} // namespace

// The slot is cut out of the full id: 6149 is 3 * 2048 + 5, so generation 3 of slot 5.
CPickup::CPickup(CPickupPool *pPool, uint32_t nId, int32_t nModel, uint16_t nWorld, int32_t nQuantity,
                 const CVector &vecPosition, uint8_t nAlpha, uint8_t nAutomatic)
    : m_pPool(pPool), m_nWorld(nWorld), m_nSlot(nId & PICKUP_SLOT_MASK), m_nId(nId), m_nModel(nModel),
      m_nQuantity(nQuantity), m_vecPosition(vecPosition), m_nAlpha(nAlpha), m_nAutomatic(nAutomatic)
{
    m_pPool->LinkLive(this, m_PoolLink);
    // Clamped before the grid insert, so that the grid files the pickup under the position it
    // really keeps.
    CServer::ClampPosition(m_vecPosition);
    if (CStreamer *pStreamer = World::Streamer())
    {
        m_pGrid = pStreamer->GetPickupGrid();
        m_pGrid->Insert(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    }
}

CPickup::~CPickup()
{
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    // The slot still holds the pickup here, so the streamer finds it while
    // it sends the destroy messages.
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->RemovePickup(m_nSlot);
    // The final true reports a removal; the pool's Create passes false. The slot is still taken
    // during this event, so a pickup created from it gets another slot.
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_PICKUP, static_cast<int32_t>(m_nSlot), true);
    m_pPool->UnlinkLive(m_PoolLink);
    m_pPool->ClearSlot(m_nSlot, this);
}

void CPickup::StreamInAround() const
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdatePickup(m_nSlot);
}

void CPickup::SendToObservers(const CWireWriter &writer) const
{
    SendToStreamObservers(STREAM_KIND_PICKUP, m_nSlot, writer);
}

void CPickup::SetAlpha(uint8_t nAlpha)
{
    if (IsMarkedForDeletion())
        return;
    m_nAlpha = nAlpha;
    // Sent also when unchanged: a client that missed a claim's hide still
    // learns the current state.
    CWireWriter writer(PKT_PICKUP_ALPHA);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(m_nAlpha);
    SendToObservers(writer);
}

void CPickup::SetRespawnTimer(uint32_t nMilliseconds)
{
    if (IsMarkedForDeletion())
        return;
    m_nRespawnTimer = nMilliseconds;
    // Claim reads the timer only when it hides the pickup, so a new length counts from the next
    // claim on.
    m_nRespawnTimerSet = nMilliseconds != 0 ? 1 : 0;
}

void CPickup::SetAutomatic(bool bAutomatic)
{
    if (IsMarkedForDeletion())
        return;
    m_nAutomatic = bAutomatic ? 1 : 0;
}

void CPickup::SetPosition(float fX, float fY, float fZ)
{
    if (IsMarkedForDeletion())
        return;
    m_vecPosition = CVector(fX, fY, fZ);
    CServer::ClampPosition(m_vecPosition);
    // The grid and the position are both updated before the streamer tests the players, since it
    // reads the position back through the pool's stream source.
    if (m_pGrid != nullptr)
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    StreamInAround();
    // The three floats one after the other, not as a block.
    CWireWriter writer(PKT_PICKUP_POSITION);
    writer.WriteUInt32(m_nId);
    writer.WriteFloat(m_vecPosition.x);
    writer.WriteFloat(m_vecPosition.y);
    writer.WriteFloat(m_vecPosition.z);
    SendToObservers(writer);
}

void CPickup::SetWorld(uint16_t nWorld)
{
    if (IsMarkedForDeletion() || nWorld == m_nWorld)
        return;
    m_nWorld = nWorld;
    // No message of its own: the streamer asks for the new world and decides who gains or loses
    // the pickup.
    StreamInAround();
}

void CPickup::RenewId()
{
    if (IsMarkedForDeletion())
        return;
    // From here FindById rejects the old id, as it compares the whole value: slot 5 going from
    // generation 3 to 4 turns 6149 into 8197.
    m_nId = (m_pPool->NextGeneration(m_nSlot) << PICKUP_SLOT_BITS) | m_nSlot;
    CWireWriter writer(PKT_PICKUP_RENEW_ID);
    writer.WriteUInt32(m_nId);
    SendToObservers(writer);
}

void CPickup::ProcessRespawn(uint32_t nNow)
{
    if (IsMarkedForDeletion() || m_nRespawnDueTime == 0)
        return;
    if (!IsTimePast(nNow, m_nRespawnDueTime))
        return;
    // Cleared so that the pickup is claimable again and the alpha is not sent anew on every later
    // tick.
    m_nRespawnDueTime = 0;
    SetAlpha(PICKUP_ALPHA_SHOWN);
}

// Carries the current id and alpha, so a player who comes into range during the respawn wait
// receives the pickup hidden.
void CPickup::SendCreate(uint32_t nPlayer) const
{
    if (IsMarkedForDeletion() || g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PICKUP_CREATE);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt16(static_cast<uint16_t>(m_nModel));
    writer.WriteUInt32(static_cast<uint32_t>(m_nQuantity));
    WriteVectorBlock(writer, m_vecPosition);
    writer.WriteUInt8(m_nAlpha);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nPlayer), writer);
}

// Unlike SendCreate this does not test for deletion, because the destructor's RemovePickup call
// reaches the clients through here.
void CPickup::SendDestroy(uint32_t nPlayer) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PICKUP_DESTROY);
    writer.WriteUInt32(m_nId);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nPlayer), writer);
}
