// The intake of a player's own synchronisation reports: position (also
// relative to the vehicle or object he stands on), keys, stats, weapons and
// the bytes plugins watch, judged by the anticheat on the way. A broken rule
// logs its line and marks him for removal; the pool kicks him on the next
// tick, never inside the handling of his own message.
#include "server/players/Player.h"

#include "common/WireBlock.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/ServerSettings.h"
#include "server/core/World.h"
#include "server/players/PlayerSyncRules.h"
#include "server/players/PlayerVehicleEntry.h"
#include "server/players/SyncRecords.h"
#include "server/plugin_api/ServerLines.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehicleSyncRecord.h"
#include "server/world/Object.h"
#include "server/world/ObjectPool.h"

namespace
{
// Without a server object the anticheat counts as on.
bool IsAnticheatOff()
{
    return g_pServer != nullptr && g_pServer->IsAnticheatDisabled();
}
} // namespace

// IsStatCheckable weighs this number against the sequence number of a stat's last set by the
// server.
void CPlayer::AcknowledgeServerSet(uint32_t nSequence)
{
    m_nAcknowledgedSequence = RaiseAcknowledged(m_nAcknowledgedSequence, nSequence);
}

// Each intake calls this before its spawn test, so even a report that is then dropped renews the
// time and ends the away state.
void CPlayer::MarkSyncReceived()
{
    m_nLastSyncTime = World::Now();
    if (m_nAway != 0)
    {
        // Cleared before the event, so the second call made while handling an aim report does not
        // raise it again.
        m_nAway = 0;
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerAwayChange(this, false);
    }
}

void CPlayer::UpdatePosition(float fX, float fY, float fZ)
{
    if (IsMarkedForDeletion())
        return;
    m_vecPosition = CVector(fX, fY, fZ);
    // Clamped before the grid move, so that the grid cell and the stored position agree. Nothing
    // is sent from here; telling the client is left to SetPosition with teleport.
    CServer::ClampPosition(m_vecPosition);
    if (m_pGrid != nullptr)
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
}

bool CPlayer::IsStatCheckable(int nStat) const
{
    // An index outside the arrays is answered before either of them is read.
    if (nStat < 0 || nStat >= STAT_COUNT)
        return true;
    return IsStatCheckableAt(World::Now(), m_anStatSetTimes[nStat], m_anStatSequences[nStat], m_nAcknowledgedSequence);
}

void CPlayer::FallBackToSlot0()
{
    if (IsMarkedForDeletion())
        return;
    m_nCurrentWeaponSlot = 0;
    m_nCurrentWeapon = m_anSlotWeapons[0];
    m_nCurrentAmmo = m_anSlotAmmo[0];
}

// Judges the current weapon and ammo against the slots, so the reported values must already be
// stored. The rule works on a copy, which is written back whatever the verdict; a kick only sets
// the removal mark, and the caller carries on with its report.
void CPlayer::ApplyWeaponRule()
{
    SPlayerWeapons weapons;
    weapons.nCurrentWeapon = m_nCurrentWeapon;
    weapons.nCurrentAmmo = m_nCurrentAmmo;
    weapons.nCurrentSlot = m_nCurrentWeaponSlot;
    for (int n = 0; n < PLAYER_WEAPON_SLOTS; ++n)
    {
        weapons.anSlotWeapons[n] = m_anSlotWeapons[n];
        weapons.anSlotAmmo[n] = m_anSlotAmmo[n];
    }

    SWeaponRuleResult result = ApplyWeaponRuleTo(weapons, IsStatCheckable(STAT_WEAPONS));

    m_nCurrentWeapon = weapons.nCurrentWeapon;
    m_nCurrentAmmo = weapons.nCurrentAmmo;
    m_nCurrentWeaponSlot = weapons.nCurrentSlot;
    for (int n = 0; n < PLAYER_WEAPON_SLOTS; ++n)
    {
        m_anSlotWeapons[n] = weapons.anSlotWeapons[n];
        m_anSlotAmmo[n] = weapons.anSlotAmmo[n];
    }

    if (result.eVerdict == WEAPON_RULE_ACQUIRED)
    {
        LogServerLine("Kicking player '%s' (%d), acquired weapon %d.", m_szName, m_nSlot, result.nWeapon);
        m_nPendingRemoval = 1;
    }
    else if (result.eVerdict == WEAPON_RULE_AMMO_INCREASED)
    {
        LogServerLine("Kicking player '%s' (%d), weapon %d ammo increased from %d to %d.", m_szName, m_nSlot,
                      result.nWeapon, result.nSlotAmmo, result.nReportedAmmo);
        m_nPendingRemoval = 1;
    }
}

void CPlayer::PushSpeedSample(const CVector &vecSpeed)
{
    m_SpeedHistory.Push(vecSpeed);
}

namespace
{
// The stat rule shared by health and armour: a fall is stored, a rise is
// never stored and kicks unless the anticheat is off.
void TakeStat(CPlayer &player, uint8_t &nStored, uint8_t nReported, const char *szFormat)
{
    // With 80 stored, a report of 65 stores 65. A report of 90 leaves 80 in place and, with the
    // anticheat on, marks him. An equal value takes the first branch and changes nothing.
    if (nReported <= nStored)
    {
        nStored = nReported;
        return;
    }
    if (IsAnticheatOff())
        return;
    // The format has to take the name, the slot, the old value and the new value, in that order.
    LogServerLine(szFormat, player.GetName(), player.GetIndex(), nStored, nReported);
    player.SetPendingRemoval(1);
}

// An object's surface ids follow the vehicles': id + 1001.
bool FindObjectSurface(uint16_t nSurfaceId, const CVector &vecOffset, CVector &vecWorld)
{
    if (nSurfaceId < SURFACE_OBJECT_FIRST || nSurfaceId > SURFACE_OBJECT_LAST)
        return false;
    // Surface id SURFACE_OBJECT_FIRST + 7 names object 7. When nothing is found vecWorld stays
    // untouched and the caller falls back to a world position.
    CObject *pObject = World::FindObject(nSurfaceId - SURFACE_OBJECT_FIRST);
    if (pObject == nullptr)
        return false;
    // The offset is in the object's own frame, so it is turned first and only then added to the
    // position; the other order would swing the object's position around the world origin.
    CVector vecRotated = vecOffset;
    pObject->GetRotation().RotateInPlace(vecRotated);
    vecWorld = pObject->GetPosition();
    vecWorld.Add(vecRotated);
    return true;
}
} // namespace

// ProcessAimSync runs this with bReport false, so that one aim report raises a single update
// event, under its own number.
void CPlayer::ProcessOnFootSync(const SOnFootSyncRecord &record, bool bReport)
{
    MarkSyncReceived();
    // While the grant flag is set, on-foot reports are dropped; only a driver or passenger report
    // that completes the entry gets past it.
    if (!IsSpawned() || m_nEntryGrantFlag != 0)
        return;
    if (m_nTargetVehicle != 0 && m_nEntryState == ENTRY_STATE_INSIDE)
        RemoveFromVehicle(true);

    // On a vehicle or an object the report is an offset in that entity's
    // frame; a surface that names nothing makes it a world position.
    CVector vecWorld;
    // The first argument stands in when the reported value is not finite. The fallback here is the
    // last surface offset, since a world position would be in the wrong frame.
    const CVector vecOffset = KeepFinite(m_vecSurfacePosition, record.vecPosition);
    if (FindVehicleSurface(record.nSurfaceId, vecOffset, vecWorld) ||
        FindObjectSurface(record.nSurfaceId, vecOffset, vecWorld))
    {
        m_vecSurfacePosition = vecOffset;
        // Checked again because finite inputs can still overflow when rotated and added.
        vecWorld = KeepFinite(m_vecPosition, vecWorld);
        UpdatePosition(vecWorld.x, vecWorld.y, vecWorld.z);
        m_nSurfaceId = record.nSurfaceId;
    }
    else
    {
        const CVector vecPosition = KeepFinite(m_vecPosition, record.vecPosition);
        UpdatePosition(vecPosition.x, vecPosition.y, vecPosition.z);
        m_nSurfaceId = 0;
    }

    m_fHeading = KeepFinite(m_fHeading, record.fHeading);
    m_vecVelocity = KeepFinite(m_vecVelocity, record.vecVelocity);

    // Raised before the new keys are stored, so a plugin reading the player inside the event finds
    // the old ones. The event carries the keys as reported, before masking.
    if (m_nKeys != record.nKeys && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerKeysChange(this, m_nKeys, record.nKeys);
    m_nKeys = record.nKeys;
    PushSpeedSample(m_vecVelocity);
    m_nKeys = MaskOnFootKeys(m_nKeys, HasOption(PLAYER_OPTION_64));

    // A stat that is not yet checkable is ignored altogether. If the server has just raised health
    // from 40 to 100 and a late report still says 40, storing it would make the client's next 100
    // look like a forbidden rise.
    if (IsStatCheckable(STAT_HEALTH))
        TakeStat(*this, m_nHealth, record.nHealth, "Kicking player '%s' (%d), health increased from %d to %d.");
    if (IsStatCheckable(STAT_ARMOUR))
        TakeStat(*this, m_nArmour, record.nArmour, "Kicking player '%s' (%d), armour increased from %d to %d.");

    if (m_nSyncByte != record.nSyncByte && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerSyncByteChange(this, m_nSyncByte, record.nSyncByte);
    m_nSyncByte = record.nSyncByte;
    m_nSecondSyncByte = record.nSecondSyncByte;

    // The XOR leaves a one for each bit that differs: from 0x01 to 0x02 gives 0x03, so both events
    // fire, flag 0 with 0 and flag 1 with 1. Other bits are stored without an event.
    uint8_t nChanged = static_cast<uint8_t>(m_nSyncFlags ^ record.nSyncFlags);
    if (nChanged != 0 && g_pPluginHost != nullptr)
    {
        if ((nChanged & 0x01) != 0)
            g_pPluginHost->OnPlayerSyncFlag0Change(this, record.nSyncFlags & 0x01);
        if ((nChanged & 0x02) != 0)
            g_pPluginHost->OnPlayerSyncFlag1Change(this, (record.nSyncFlags >> 1) & 0x01);
    }
    m_nSyncFlags = record.nSyncFlags;

    m_nCurrentWeapon = record.nWeapon;
    m_nCurrentAmmo = record.nAmmo;
    ApplyWeaponRule();

    m_nPendingRelayKind = RELAY_ON_FOOT;
    SetState(PLAYER_STATE_ON_FOOT);
    if (bReport && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerUpdate(this, 0);
}

void CPlayer::ProcessAimSync(const SOnFootSyncRecord &record, const SAimSyncRecord &aim)
{
    MarkSyncReceived();
    // Tested here as well, because ProcessOnFootSync returns without saying whether it took the
    // report; otherwise a player who is not spawned would be set to aiming.
    if (!IsSpawned() || m_nEntryGrantFlag != 0)
        return;
    // Has to come first: it sets the relay kind and the state to on foot, and both are replaced
    // below.
    ProcessOnFootSync(record, false);
    m_vecAim1 = KeepFinite(m_vecAim1, aim.vecAim1);
    m_vecAim2 = KeepFinite(m_vecAim2, aim.vecAim2);
    m_nPendingRelayKind = RELAY_AIM;
    SetState(PLAYER_STATE_AIMING);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerUpdate(this, 1);
}

// A driver report completes his entry, or keeps him in the driver's seat,
// and carries the vehicle's own state; a report for a vehicle he does not
// drive puts him on foot.
void CPlayer::ProcessDriverSync(const SDriverSyncRecord &record, const CWireBlock &vehicleRecord)
{
    MarkSyncReceived();
    if (!IsSpawned())
        return;
    if (m_nEntryGrantFlag != 0 && !IsCompletingDriverEntry(record.nVehicleId))
        return;
    // The caller's block is const, so the record is read from a copy.
    CWireBlock block = vehicleRecord;
    SVehicleSyncRecord vehicle;
    GetVehicleSyncRecord(block, vehicle);
    // His own position follows the vehicle's, so it keeps the vehicle's
    // stored values too; with no such vehicle, his own.
    SVehicleSyncRecord stored;
    if (const CVehicle *pReported = World::FindVehicle(record.nVehicleId))
        pReported->FillSyncRecord(stored);
    else
        stored.vecPosition = m_vecPosition;
    // This form repairs the vehicle record in place from the stored one. It precedes the clamp, so
    // that the clamp works on finite numbers.
    KeepFinite(stored, vehicle);
    CServer::ClampPosition(vehicle.vecPosition);
    if (m_nKeys != record.nKeys && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerKeysChange(this, m_nKeys, record.nKeys);
    m_nKeys = MaskDriverKeys(record.nKeys, HasOption(PLAYER_OPTION_64), HasOption(PLAYER_OPTION_2),
                             g_pServer != nullptr && g_pServer->GetServerOption(SERVER_OPTION_DRIVER_SYNC));
    m_nHealth = record.nHealth;
    m_nArmour = record.nArmour;
    // Keys, stats, position and weapon are taken whether or not the entry completes below; only
    // the relay, the vehicle's state and the driving state depend on that.
    UpdatePosition(vehicle.vecPosition.x, vehicle.vecPosition.y, vehicle.vecPosition.z);
    m_nCurrentWeapon = record.nWeapon;
    m_nCurrentAmmo = record.nAmmo;
    ApplyWeaponRule();

    // Locked across the enter event that a completion raises.
    CVehicle *pVehicle = World::FindVehicle(record.nVehicleId);
    CEntityLock vehicleLock(pVehicle);
    // The vehicle may be null here, and the branch uses it unchecked, so CompleteDriverEntry must
    // answer true only for a real vehicle.
    if (CompleteDriverEntry(pVehicle))
    {
        m_nPendingRelayKind = RELAY_DRIVER;
        // Gets the repaired and clamped record, not the block as it arrived.
        pVehicle->ApplySync(m_nSlot, vehicle);
        pVehicle->UpdateLastUsedTime();
        SetState(PLAYER_STATE_DRIVING);
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerUpdate(this, 2);
    }
}

void CPlayer::ProcessPassengerSync(const SPassengerSyncRecord &record)
{
    MarkSyncReceived();
    if (!IsSpawned())
        return;
    // The seat is compared as reported, counted from one; the completion below takes it counted
    // from zero.
    if (m_nEntryGrantFlag != 0 && !IsCompletingPassengerEntry(record.nVehicleId, record.nSeat))
        return;
    m_nHealth = record.nHealth;
    m_nArmour = record.nArmour;
    // A passenger holds the weapon of slot 0.
    m_nCurrentWeaponSlot = 0;
    // Taken from the server's own slots rather than from the report, so there is no reported
    // weapon for ApplyWeaponRule to judge.
    m_nCurrentWeapon = m_anSlotWeapons[0];
    m_nCurrentAmmo = m_anSlotAmmo[0];

    CVehicle *pVehicle = World::FindVehicle(record.nVehicleId);
    CEntityLock vehicleLock(pVehicle);
    // Reported seat 1 becomes 0, while a reported 0 wraps to 255 in the cast. As with a driver,
    // true has to mean that the vehicle is not null. No position is updated in this intake.
    if (CompletePassengerEntry(pVehicle, static_cast<uint8_t>(record.nSeat - 1)))
    {
        m_nPendingRelayKind = RELAY_PASSENGER;
        SetState(PLAYER_STATE_PASSENGER);
        pVehicle->UpdateLastUsedTime();
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerUpdate(this, 3);
    }
}
