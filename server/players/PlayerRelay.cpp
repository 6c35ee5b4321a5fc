// Relay of a player's latest report to the players who have him streamed
// in, once per tick at most and unreliably (a newer state follows), the
// periodic list of far players of his world, and the create, destroy and
// peer-option messages that the streamer and the options send about him.
#include "server/players/PlayerRelay.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/players/PlayerVehicleEntry.h"
#include "server/world/EntityObservers.h"
#include "server/world/Streamer.h"

#include <vector>

namespace
{

// True when the observer has the surface the player stands on streamed in,
// so that the surface-relative position means something to his client.
bool ObserverSeesSurface(uint32_t nObserver, uint16_t nSurfaceId)
{
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr)
        return false;
    if (nSurfaceId >= SURFACE_VEHICLE_FIRST && nSurfaceId <= SURFACE_VEHICLE_LAST)
        return pStreamer->IsVehicleStreamed(nObserver, nSurfaceId);
    if (nSurfaceId >= SURFACE_OBJECT_FIRST && nSurfaceId <= SURFACE_OBJECT_LAST)
        return pStreamer->IsObjectStreamed(nObserver, nSurfaceId - SURFACE_OBJECT_FIRST);
    return false;
}

// The observers of one relay, split by the form of the on-foot position
// they get: the world position, or the one relative to the surface the
// player stands on.
struct SRelayObservers
{
    uint16_t nSurfaceId;
    bool bHasSurfaceForm;
    // The vehicle an observer must have streamed in, 0 for none.
    uint16_t nVehicle = 0;
    uint32_t nWorldCount = 0;
    uint32_t nSurfaceCount = 0;
    int32_t aWorld[CStreamer::kMaxPlayers];
    int32_t aSurface[CStreamer::kMaxPlayers];
};

void AddRelayObserver(SRelayObservers &observers, uint32_t nObserver)
{
    CStreamer *pStreamer = World::Streamer();
    if (observers.nVehicle != 0 && pStreamer != nullptr && !pStreamer->IsVehicleStreamed(nObserver, observers.nVehicle))
        return;
    if (observers.bHasSurfaceForm && ObserverSeesSurface(nObserver, observers.nSurfaceId))
        observers.aSurface[observers.nSurfaceCount++] = static_cast<int32_t>(nObserver);
    else
        observers.aWorld[observers.nWorldCount++] = static_cast<int32_t>(nObserver);
}
} // namespace

void FillEmptyVehicleRecord(CWireBlock &block)
{
    for (int n = 0; n < 6; ++n)
        block.PutFloat(0.0f);
    block.PutFloat(0.0f);
    block.PutFloat(0.0f);
    block.PutFloat(0.0f);
    block.PutFloat(1.0f);
    while (block.GetSize() < VEHICLE_SYNC_RECORD_SIZE)
        block.PutUInt8(0);
}

void CPlayer::RelayState()
{
    if (IsMarkedForDeletion())
        return;
    SRelayRecords records;
    records.nKind = m_nPendingRelayKind;
    FillEmptyVehicleRecord(records.vehicle);
    switch (m_nPendingRelayKind)
    {
    case RELAY_AIM:
        records.aim.vecAim1 = m_vecAim1;
        records.aim.vecAim2 = m_vecAim2;
        [[fallthrough]];
    case RELAY_ON_FOOT:
        records.onFoot.vecPosition = m_vecPosition;
        records.onFoot.fHeading = m_fHeading;
        records.onFoot.vecVelocity = m_vecVelocity;
        records.onFoot.nKeys = m_nKeys;
        records.onFoot.nSurfaceId = m_nSurfaceId;
        records.onFoot.nAmmo = GetSlotAmmo(m_nCurrentWeaponSlot);
        records.onFoot.nHealth = m_nHealth;
        records.onFoot.nArmour = m_nArmour;
        records.onFoot.nSyncByte = m_nSyncByte;
        records.onFoot.nSecondSyncByte = m_nSecondSyncByte;
        records.onFoot.nWeapon = m_nCurrentWeapon;
        records.onFoot.nSyncFlags = m_nSyncFlags;
        break;
    case RELAY_DRIVER:
        records.driver.nKeys = m_nKeys;
        records.driver.nVehicleId = m_nVehicleId;
        records.driver.nAmmo = GetSlotAmmo(m_nCurrentWeaponSlot);
        records.driver.nHealth = m_nHealth;
        records.driver.nArmour = m_nArmour;
        records.driver.nWeapon = m_nCurrentWeapon;
        FillVehicleRecordOf(m_nVehicleId, records.vehicle);
        break;
    case RELAY_PASSENGER:
        records.passenger.nVehicleId = m_nVehicleId;
        records.passenger.nHealth = m_nHealth;
        records.passenger.nArmour = m_nArmour;
        records.passenger.nSeat = static_cast<uint8_t>(m_nSeat + 1);
        break;
    default:
        return;
    }
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr || g_pNetTransport == nullptr)
        return;
    SRelayObservers observers;
    observers.nSurfaceId = records.onFoot.nSurfaceId;
    observers.bHasSurfaceForm = records.nKind == RELAY_ON_FOOT || records.nKind == RELAY_AIM;
    // An observer who does not know the vehicle gets no driver or passenger
    // relay; a vehicle that does not exist never holds the relay back.
    if ((records.nKind == RELAY_DRIVER || records.nKind == RELAY_PASSENGER) &&
        World::FindVehicle(m_nVehicleId) != nullptr)
        observers.nVehicle = m_nVehicleId;
    ForEachStreamObserver(STREAM_KIND_PLAYER, m_nSlot,
                          [&observers](uint32_t nObserver) { AddRelayObserver(observers, nObserver); });
    // Each form is encoded once and the same bytes go to all who get it.
    if (observers.nWorldCount > 0)
    {
        CWireWriter writer;
        WriteSyncRelay(writer, records);
        g_pNetTransport->SendToPlayers(observers.aWorld, observers.nWorldCount, writer);
    }
    if (observers.nSurfaceCount > 0)
    {
        records.onFoot.vecPosition = m_vecSurfacePosition;
        CWireWriter writer;
        WriteSyncRelay(writer, records);
        g_pNetTransport->SendToPlayers(observers.aSurface, observers.nSurfaceCount, writer);
    }
}

void CPlayer::WriteSyncRelay(CWireWriter &writer, const SRelayRecords &records) const
{
    switch (records.nKind)
    {
    case RELAY_ON_FOOT:
        writer.WriteMessageId(PKT_ONFOOT_SYNC_RELAY);
        writer.WriteUInt8(m_nSlot);
        WriteRecord(writer, records.onFoot);
        break;
    case RELAY_AIM:
        writer.WriteMessageId(PKT_AIM_SYNC_RELAY);
        writer.WriteUInt8(m_nSlot);
        WriteRecord(writer, records.onFoot);
        WriteRecord(writer, records.aim);
        break;
    case RELAY_DRIVER:
        writer.WriteMessageId(PKT_DRIVER_SYNC_RELAY);
        writer.WriteUInt8(m_nSlot);
        WriteRecord(writer, records.driver);
        writer.WriteBlock(records.vehicle);
        break;
    default:
        writer.WriteMessageId(PKT_PASSENGER_SYNC_RELAY);
        writer.WriteUInt8(m_nSlot);
        WriteRecord(writer, records.passenger);
        break;
    }
}

void CPlayer::SendFarPlayers()
{
    CStreamer *pStreamer = World::Streamer();
    CPlayerPool *pPool = World::Players();
    if (pPool == nullptr || g_pNetTransport == nullptr)
        return;
    std::vector<SFarPlayerRecord> vecFar;
    SPoolLink *pSentinel = pPool->GetActiveList();
    for (SPoolLink *pLink = pSentinel->m_pNext; pLink != pSentinel; pLink = pLink->m_pNext)
    {
        const CPlayer *pOther = static_cast<const CPlayer *>(pLink->m_pOwner);
        if (pOther == this || !pOther->IsSpawned() || pOther->GetWorld() != m_nWorld)
            continue;
        if (pStreamer != nullptr && pStreamer->IsPlayerStreamed(m_nSlot, pOther->GetIndex()))
            continue;
        vecFar.push_back(MakeFarPlayerRecord(pOther->GetIndex(), pOther->GetPosition()));
    }
    if (vecFar.empty() && m_nFarListDirty == 0)
        return;
    m_nFarListDirty = 0;
    CWireWriter writer(PKT_FAR_PLAYERS);
    writer.WriteUInt8(static_cast<uint8_t>(vecFar.size()));
    for (const SFarPlayerRecord &record : vecFar)
        WriteRecord(writer, record);
    g_pNetTransport->SendToPlayer(m_nSlot, writer);
}

void CPlayer::SendCreate(uint32_t nViewer) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_CREATE);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(m_nClassByte0);
    writer.WriteUInt8(m_nClassByte1);
    writer.WriteUInt8(m_nAlpha);
    WriteVectorBlock(writer, m_vecPosition);
    writer.WriteFloat(m_fHeading);
    writer.WriteUInt16(m_nVehicleId);
    // A seat is only meaningful while he is in a vehicle.
    uint8_t nSeatCode = m_nVehicleId == 0 || m_nSeat == PLAYER_NO_SEAT ? 0 : static_cast<uint8_t>(m_nSeat + 1);
    writer.WriteUInt8(nSeatCode);
    writer.WriteUInt16(static_cast<uint16_t>(m_nOptionFlags & PLAYER_OPTION_PEER_BITS));
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nViewer), writer);
}

void CPlayer::SendDestroy(uint32_t nViewer) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_DESTROY);
    writer.WriteUInt32(m_nId);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nViewer), writer);
}

void CPlayer::SendPeerOptionsTo(uint32_t nObserver) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_OPTIONS_PEER);
    writer.WriteUInt8(m_nSlot);
    writer.WriteUInt16(static_cast<uint16_t>(m_nOptionFlags & PLAYER_OPTION_PEER_BITS));
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nObserver), writer);
}

// The tick's relay step: the player's latest report to his observers.
void RelayPlayerState(CPlayer *pPlayer)
{
    pPlayer->RelayState();
}

void SendFarPlayersTo(CPlayer *pPlayer)
{
    pPlayer->SendFarPlayers();
}

void SendPeerOptionsToObservers(const CPlayer *pPlayer)
{
    ForEachStreamObserver(STREAM_KIND_PLAYER, pPlayer->GetIndex(),
                          [pPlayer](uint32_t nObserver) { pPlayer->SendPeerOptionsTo(nObserver); });
}
