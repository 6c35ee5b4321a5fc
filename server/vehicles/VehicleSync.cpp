// The simulation of a vehicle. The server has no physics: one client, the
// sync source, simulates each vehicle (its seated driver, else its first
// seated passenger, else the nearest player who has it streamed in), and
// only his reports are applied. The per-tick rules respawn a vehicle that
// was wrecked, fell out of the world, stood idle or kept its flag up.
#include "server/vehicles/Vehicle.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/platform/Time.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/VehiclePool.h"
#include "server/vehicles/VehicleSyncRecord.h"
#include "server/vehicles/VehicleSyncRules.h"
#include "server/world/EntityObservers.h"
#include "server/world/Streamer.h"

namespace
{
// Height rule: checked this often, for vehicles unused for longer than the
// idle grace, below the floor or above the server's respawn height.
constexpr uint32_t HEIGHT_CHECK_INTERVAL_MS = 500;
constexpr uint32_t HEIGHT_RULE_IDLE_MS = 3000;
constexpr float HEIGHT_RULE_FLOOR = -50.0f;
constexpr float DEFAULT_RESPAWN_HEIGHT = 200.0f;
// Within 1 unit of its spawn point a vehicle stands where it was spawned.
constexpr float HEIGHT_RULE_SPAWN_TOLERANCE_SQUARED = 1.0f;
// A flag held this long on a vehicle nobody uses respawns it.
constexpr uint32_t SYNC_FLAG_RESPAWN_MS = 8000;
} // namespace

bool ShouldHandOverToNearer(float fCurrentDistance, float fCandidateDistance)
{
    constexpr float HANDOVER_MARGIN = 5.0f;
    constexpr float HANDOVER_FACTOR = 2.5f;
    return fCurrentDistance > fCandidateDistance + HANDOVER_MARGIN ||
           fCurrentDistance > HANDOVER_FACTOR * fCandidateDistance;
}

bool IsDamageGuarded(uint32_t nNow, uint32_t nGuardUntil)
{
    uint32_t nAhead = nGuardUntil - nNow;
    return nAhead != 0 && nAhead <= VEHICLE_DAMAGE_GUARD_MS;
}

bool CVehicle::ApplySync(uint32_t nSlot, const SVehicleSyncRecord &reported)
{
    if (IsMarkedForDeletion() || World::FindPlayer(nSlot) == nullptr || nSlot != m_ucSyncSource)
        return false;
    const uint32_t nNow = World::Now();
    // The client's word, with a non-finite float keeping the stored one.
    SVehicleSyncRecord record = reported;
    SVehicleSyncRecord stored;
    FillSyncRecord(stored);
    KeepFinite(stored, record);
    m_fHealth = record.fHealth;
    // Stored, clamped and moved in the grid only: the streamer's own passes
    // re-test who sees it.
    SetPositionVec(record.vecPosition, false, false);
    m_quatRotation = record.quatRotation;
    m_vecSpeed = record.vecSpeed;
    m_sSyncValueC = record.nValueC;
    m_nSyncValueA = record.nValueA;
    m_nSyncValueB = record.nValueB;
    // A damage word the server just set is not undone by a stale report.
    if (!IsDamageGuarded(nNow, m_uDamageGuardUntil))
        m_uDamage = record.nDamage;
    if (record.nFlag != 0)
    {
        if (m_bSyncFlag == 0)
        {
            m_bSyncFlag = 1;
            m_uSyncFlagSince = nNow;
        }
    }
    else
    {
        m_bSyncFlag = 0;
        m_uSyncFlagSince = 0;
    }
    const bool bDriverSeated = m_ucDriver != VEHICLE_NO_PLAYER && m_ucDriverState == VEHICLE_SEAT_SEATED;
    m_bDriverUpdatePending = bDriverSeated ? 1 : 0;
    m_bUnoccupiedUpdatePending = bDriverSeated ? 0 : 1;

    uint8_t anOccupants[1 + VEHICLE_PASSENGER_SEATS];
    const int nOccupants = GetOccupants(anOccupants);
    for (int n = 0; n < nOccupants; ++n)
    {
        if (CPlayer *pOccupant = World::FindPlayer(anOccupants[n]))
            pOccupant->PushSpeedSample(m_vecSpeed);
    }
    return true;
}

void CVehicle::FillSyncRecord(SVehicleSyncRecord &record) const
{
    record.vecPosition = m_vecPosition;
    record.vecSpeed = m_vecSpeed;
    record.quatRotation = m_quatRotation;
    record.nDamage = m_uDamage;
    record.fHealth = m_fHealth;
    record.nFlag = 0;
    record.nValueA = m_nSyncValueA;
    record.nValueB = m_nSyncValueB;
    record.nValueC = m_sSyncValueC;
}

void CVehicle::Process()
{
    if (IsMarkedForDeletion())
        return;
    const uint32_t nNow = World::Now();

    if (m_bJustRespawned == 0 && m_bWrecked != 0 && m_uRespawnAt != 0 && IsTimePast(nNow, m_uRespawnAt))
        Respawn();

    if (HasMoreThanElapsed(nNow, m_uLastHeightCheck, HEIGHT_CHECK_INTERVAL_MS))
    {
        const float fCeiling = g_pServer != nullptr ? g_pServer->GetVehicleRespawnHeight() : DEFAULT_RESPAWN_HEIGHT;
        if (m_bJustRespawned == 0 && HasMoreThanElapsed(nNow, m_uLastUsed, HEIGHT_RULE_IDLE_MS) &&
            (m_vecPosition.z < HEIGHT_RULE_FLOOR || m_vecPosition.z > fCeiling) && !IsAtSpawnPoint())
            Respawn();
        m_uLastHeightCheck = nNow;
    }

    if (m_bJustRespawned == 0 && m_uIdleRespawnTime > 0 && HasMoreThanElapsed(nNow, m_uLastUsed, m_uIdleRespawnTime))
        Respawn();

    if (m_bSyncFlag != 0 && g_pServer != nullptr && g_pServer->IsTimeReached(m_uSyncFlagSince, SYNC_FLAG_RESPAWN_MS))
    {
        if (IsInUse())
            m_uSyncFlagSince = nNow;
        else
        {
            Respawn();
            m_bSyncFlag = 0;
            m_uSyncFlagSince = 0;
        }
    }
    // A respawn raises exit events; a plugin may have deleted us meanwhile.
    if (IsMarkedForDeletion())
        return;

    // Reports applied since the last tick go out and are announced once,
    // with the state of the last of them.
    if (m_bUnoccupiedUpdatePending != 0)
    {
        RelayUnoccupiedSync();
        m_bUnoccupiedUpdatePending = 0;
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnVehicleUpdate(this, VEHICLE_UPDATE_UNOCCUPIED_SYNC);
    }
    else if (m_bDriverUpdatePending != 0)
    {
        m_bDriverUpdatePending = 0;
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnVehicleUpdate(this, VEHICLE_UPDATE_DRIVER_SYNC);
    }

    if (m_bJustRespawned != 0)
    {
        m_bJustRespawned = 0;
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnVehicleRespawn(this);
    }
}

// A vehicle parked out of the height bounds on purpose (on a roof) would
// otherwise be respawned onto the same spot again and again. Clients settle
// a parked vehicle a little, hence the tolerance.
bool CVehicle::IsAtSpawnPoint() const
{
    CVector vecSpawn = m_vecSpawnPosition;
    CServer::ClampPosition(vecSpawn);
    return GetDistanceSquared(m_vecPosition, vecSpawn) <= HEIGHT_RULE_SPAWN_TOLERANCE_SQUARED;
}

bool CVehicle::IsInUse() const
{
    if (m_nSyncType == VEHICLE_SYNC_NONE)
        return false;
    if (m_nSyncType == VEHICLE_SYNC_NEAREST)
        return HasPlayerOnTop();
    return true;
}

bool CVehicle::HasPlayerOnTop() const
{
    CPlayerPool *pPool = World::Players();
    if (pPool == nullptr)
        return false;
    // A plain read of every player; nothing here can raise an event.
    SPoolLink *pSentinel = pPool->GetActiveList();
    for (SPoolLink *pLink = pSentinel->m_pNext; pLink != pSentinel; pLink = pLink->m_pNext)
    {
        if (static_cast<const CPlayer *>(pLink->m_pOwner)->IsOnSurface(m_usId))
            return true;
    }
    return false;
}

void CVehicle::RelayUnoccupiedSync()
{
    CStreamer *pStreamer = World::Streamer();
    if (IsMarkedForDeletion() || pStreamer == nullptr || g_pNetTransport == nullptr)
        return;
    SVehicleSyncRecord record;
    FillSyncRecord(record);
    // Values A and B travel only with the driver relay.
    record.nValueA = 0;
    record.nValueB = 0;
    SStreamAudience audience;
    AddStreamObservers(audience, STREAM_KIND_VEHICLE, m_usId, m_ucSyncSource);
    if (audience.nCount == 0)
        return;
    // One encoding for every observer but the source.
    CWireWriter writer;
    WriteUnoccupiedSync(writer, record);
    SendToAudience(audience, writer);
}

void CVehicle::WriteUnoccupiedSync(CWireWriter &writer, const SVehicleSyncRecord &record) const
{
    writer.WriteMessageId(PKT_VEHICLE_SYNC);
    writer.WriteUInt16(m_usId);
    CWireBlock block;
    PutVehicleSyncRecord(block, record);
    writer.WriteBlock(block);
}

void CVehicle::Respawn()
{
    if (IsMarkedForDeletion())
        return;
    CStreamer *pStreamer = World::Streamer();
    // Taking the occupants out raises their exit events; the lock keeps us
    // alive through a plugin that deletes the vehicle there.
    CEntityLock lock(this);
    if (pStreamer != nullptr)
        pStreamer->RemoveVehicle(m_usId);
    if (!IsMarkedForDeletion())
    {
        // Reports about the vehicle before its respawn carry the old counter
        // and are dropped.
        ++m_usRespawnCounter;
        SetRotationFromQuaternion(m_quatSpawnRotation, false);
        SetPositionVec(m_vecSpawnPosition, true, false);
        m_bWrecked = 0;
        m_fHealth = VEHICLE_FULL_HEALTH;
        m_uDamage = 0;
        if (pStreamer != nullptr)
            pStreamer->UpdateVehicle(m_usId);
        m_bJustRespawned = 1;
        m_bDriverUpdatePending = 0;
        m_bUnoccupiedUpdatePending = 0;
        UpdateLastUsedTime();
    }
}

bool CVehicle::Explode(int32_t nSlot, bool bForced)
{
    if (IsMarkedForDeletion())
        return false;
    if (!bForced &&
        (nSlot < 0 || World::FindPlayer(nSlot) == nullptr || static_cast<uint32_t>(nSlot) != m_ucSyncSource))
        return false;
    if (m_bWrecked != 0)
        return false;
    CWireWriter writer;
    WriteIdMessage(writer, PKT_VEHICLE_WRECKED);
    SendToObservers(writer);
    const uint32_t nDelay = m_pPool != nullptr ? m_pPool->GetRespawnDelay() : VEHICLE_RESPAWN_DELAY_MS;
    m_uRespawnAt = World::Now() + nDelay;
    m_bWrecked = 1;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnVehicleExplode(this);
    return true;
}

bool CVehicle::OfferNearestPlayer(uint32_t nCandidate, float fDistance)
{
    if (IsMarkedForDeletion())
        return false;
    if (m_nSyncType == VEHICLE_SYNC_NEAREST)
    {
        CPlayer *pSource = World::FindPlayer(m_ucSyncSource);
        if (pSource != nullptr)
        {
            const float fCurrent = GetDistance(pSource->GetPosition(), m_vecPosition);
            if (ShouldHandOverToNearer(fCurrent, fDistance))
            {
                m_nSyncType = nCandidate == VEHICLE_NO_PLAYER ? VEHICLE_SYNC_NONE : VEHICLE_SYNC_NEAREST;
                SetSyncSource(nCandidate);
                return true;
            }
            return false;
        }
        // He left the server: nobody, without a message, then the offer.
        m_nSyncType = VEHICLE_SYNC_NONE;
        m_ucSyncSource = VEHICLE_NO_PLAYER;
    }
    if (m_nSyncType == VEHICLE_SYNC_NONE)
    {
        m_nSyncType = VEHICLE_SYNC_NEAREST;
        SetSyncSource(nCandidate);
    }
    return false;
}

void CVehicle::SetSyncType(int32_t nType)
{
    if (IsMarkedForDeletion())
        return;
    m_nSyncType = nType;
}

void CVehicle::SetSyncSource(uint32_t nSlot)
{
    if (IsMarkedForDeletion())
        return;
    if (World::FindPlayer(nSlot) == nullptr)
    {
        ReassignSyncSource();
        return;
    }
    NotifySyncSourceChange(m_ucSyncSource, nSlot);
    m_ucSyncSource = static_cast<uint8_t>(nSlot);
}

// Callers that set a type and a source set the type first, so that the new
// source hears of a vehicle he now simulates.
void CVehicle::NotifySyncSourceChange(uint32_t nOld, uint32_t nNew) const
{
    if (IsMarkedForDeletion() || nOld == nNew || g_pNetTransport == nullptr)
        return;
    if (World::FindPlayer(nOld) != nullptr)
    {
        CWireWriter writer;
        WriteIdMessage(writer, PKT_VEHICLE_SYNC_LOST);
        g_pNetTransport->SendToPlayer(static_cast<int32_t>(nOld), writer);
    }
    if (World::FindPlayer(nNew) != nullptr && m_nSyncType != VEHICLE_SYNC_NONE)
    {
        CWireWriter writer;
        WriteIdMessage(writer, PKT_VEHICLE_SYNC_GAINED);
        writer.WriteUInt32(m_uDamage);
        g_pNetTransport->SendToPlayer(static_cast<int32_t>(nNew), writer);
    }
}

void CVehicle::ReassignSyncSource()
{
    if (IsMarkedForDeletion())
        return;
    const bool bHadSource = m_ucSyncSource != VEHICLE_NO_PLAYER;
    if (m_ucDriver != VEHICLE_NO_PLAYER && World::FindPlayer(m_ucDriver) != nullptr &&
        m_ucDriverState == VEHICLE_SEAT_SEATED)
    {
        SetSyncSource(m_ucDriver);
        SetSyncType(VEHICLE_SYNC_DRIVER);
        return;
    }
    for (int nSeat = 0; nSeat < VEHICLE_PASSENGER_SEATS; ++nSeat)
    {
        const uint8_t nSlot = m_aucPassengerId[nSeat];
        if (nSlot != VEHICLE_NO_PLAYER && World::FindPlayer(nSlot) != nullptr &&
            m_aucPassengerState[nSeat] == VEHICLE_SEAT_SEATED)
        {
            SetSyncSource(nSlot);
            SetSyncType(VEHICLE_SYNC_PASSENGER);
            return;
        }
    }
    NotifySyncSourceChange(m_ucSyncSource, VEHICLE_NO_PLAYER);
    m_ucSyncSource = VEHICLE_NO_PLAYER;
    m_nSyncType = VEHICLE_SYNC_NONE;
    // The nearest player may take it over at once.
    CStreamer *pStreamer = World::Streamer();
    if (bHadSource && pStreamer != nullptr)
        pStreamer->UpdateVehicleNearestPlayer(m_usId);
}

void CVehicle::ClearSyncSource()
{
    if (IsMarkedForDeletion())
        return;
    NotifySyncSourceChange(m_ucSyncSource, VEHICLE_NO_PLAYER);
    m_ucSyncSource = VEHICLE_NO_PLAYER;
    m_nSyncType = VEHICLE_SYNC_NONE;
}
