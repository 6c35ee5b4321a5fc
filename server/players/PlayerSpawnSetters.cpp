// The attribute setters that class selection, spawning and the intake rely
// on: state, position with teleport, putting on foot, health, armour,
// colour, heading, world and spectating. Each tells the client (or every
// client) as its message says; with send false only the value is stored.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/PlayerPool.h"
#include "server/players/SyncRecords.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/Markers.h"
#include "server/world/Streamer.h"

// A change of position, world or spectate target streams him at once
// instead of at his next turn in the streamer's pass.
void CPlayer::UpdateStreamingNow()
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdatePlayer(m_nSlot);
}

void CPlayer::SetState(int32_t nState)
{
    int32_t nOld = m_nState;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerStateChange(this, nOld, nState);
    m_nState = nState;
}

void CPlayer::SetPosition(float fX, float fY, float fZ, bool bTeleport)
{
    if (IsMarkedForDeletion())
        return;
    UpdatePosition(fX, fY, fZ);
    if (!bTeleport)
        return;
    UpdateStreamingNow();
    if (m_nEntryState != ENTRY_STATE_NONE)
        RemoveFromVehicle(true);
    CWireWriter writer(PKT_SET_POSITION);
    WriteVectorBlock(writer, m_vecPosition);
    SendToSelf(writer);
    PutOnFoot(0.0f);
}

void CPlayer::PutOnFoot(float fHeightOffset)
{
    if (IsMarkedForDeletion())
        return;
    RemoveFromVehicle(true);
    m_nSyncByte = 0;
    m_nCurrentWeaponSlot = 0;
    m_nCurrentWeapon = m_anSlotWeapons[0];
    m_nCurrentAmmo = m_anSlotAmmo[0];
    m_vecVelocity = CVector();
    UpdatePosition(m_vecPosition.x, m_vecPosition.y, m_vecPosition.z + fHeightOffset);
    m_nPendingRelayKind = RELAY_ON_FOOT;
    SetState(PLAYER_STATE_ON_FOOT);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerUpdate(this, 0);
}

void CPlayer::SetHealth(uint8_t nHealth, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nHealth = nHealth;
    if (!bSend)
        return;
    CWireWriter writer(PKT_SET_HEALTH);
    writer.WriteUInt32(NextStatSequence(STAT_HEALTH));
    writer.WriteUInt8(nHealth);
    SendToSelf(writer);
}

void CPlayer::SetArmour(uint8_t nArmour, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nArmour = nArmour;
    if (!bSend)
        return;
    CWireWriter writer(PKT_SET_ARMOUR);
    writer.WriteUInt32(NextStatSequence(STAT_ARMOUR));
    writer.WriteUInt8(nArmour);
    SendToSelf(writer);
}

void CPlayer::SetColour(uint32_t nColour, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nColour = nColour & 0xFFFFFF;
    if (!bSend || g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_COLOUR);
    writer.WriteUInt8(m_nSlot);
    writer.WriteUInt32(m_nColour);
    g_pNetTransport->SendToAll(writer);
}

void CPlayer::SetHeading(float fHeading, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_fHeading = fHeading;
    if (!bSend)
        return;
    CWireWriter writer(PKT_SET_HEADING);
    writer.WriteFloat(fHeading);
    SendToSelf(writer);
}

void CPlayer::SetWorld(int32_t nWorld)
{
    if (IsMarkedForDeletion())
        return;
    uint16_t nNew = static_cast<uint16_t>(nWorld < 1 ? 1 : nWorld);
    if (nNew == m_nWorld)
        return;
    RemoveMarkersForPlayer(this);
    m_nWorld = nNew;
    SendMarkersToPlayer(this);
    ResetSpectatorsInOtherWorlds();
    if (!IsMarkedForDeletion())
        UpdateStreamingNow();
    m_nFarListDirty = 1;
}

void CPlayer::Spectate(CPlayer *pTarget)
{
    // A target already being destroyed (a plugin asking from his leave
    // events) has reset his spectators; keeping his slot would make us watch
    // whoever takes it next.
    if (pTarget != nullptr && (pTarget == this || pTarget->GetWorld() != m_nWorld || pTarget->IsDestroyed()))
        pTarget = nullptr;
    uint8_t nNew = pTarget != nullptr ? pTarget->GetIndex() : PLAYER_NO_SPECTATE_TARGET;
    if (nNew == m_nSpectateTarget)
        return;
    m_nSpectateTarget = nNew;
    UpdateStreamingNow();
    // The event may remove either player; both stay locked across it, and
    // the message carries the id read before.
    uint32_t nTargetId = pTarget != nullptr ? pTarget->GetId() : 0xFFFFFFFFu;
    CEntityLock lock(this);
    {
        CEntityLock targetLock(pTarget);
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerSpectate(this, pTarget);
    }
    CWireWriter writer(PKT_SPECTATE);
    writer.WriteUInt32(nTargetId);
    SendToSelf(writer);
}

namespace
{
// Ends the spectating of every other player who watches this one, when the
// test says so.
template <typename TTest> void ResetSpectatorsWhere(CPlayer *pPlayer, TTest &&fnTest)
{
    CPlayerPool *pPool = World::Players();
    if (pPool == nullptr)
        return;
    WalkPoolList(*pPool->GetActiveList(), [&](IRefCounter *pEntity) {
        CPlayer *pOther = static_cast<CPlayer *>(pEntity);
        if (pOther != pPlayer && pOther->GetSpectateTarget() == pPlayer->GetIndex() && fnTest(*pOther))
            pOther->Spectate(nullptr);
    });
}
} // namespace

void CPlayer::ResetSpectatorsInOtherWorlds()
{
    ResetSpectatorsWhere(this, [this](CPlayer &other) { return other.GetWorld() != m_nWorld; });
}

void CPlayer::ResetSpectators()
{
    ResetSpectatorsWhere(this, [](CPlayer &) { return true; });
}
