// Projectiles: a shooter's client reports a shot of a grenade-like or
// rocket weapon, the server checks it against the shooter's state and keeps
// it in one of his four projectile slots for the weapon's lifetime, and the
// players who see him create it. The shooter's detonation of a live
// projectile becomes an explosion for the players near it. Shot events of
// the two rifles are only passed on, at most one each half second. Every
// refusal is silent.
//
// Slot times: an expiry of 0 is a slot freed by detonation or reset; any
// other value is live while it is not before the server's time. 0 is never
// compared as a time, so the millisecond wrap cannot revive a freed slot.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/Quaternion.h"
#include "server/core/Server.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/platform/Time.h"
#include "server/players/PlayerChatRelay.h"
#include "server/players/SyncRecords.h"
#include "server/world/AreaNotices.h"
#include "server/world/CustomWeapons.h"
#include "server/world/Streamer.h"

namespace
{
// A shot must start within 10 units of the shooter.
constexpr float PROJECTILE_START_RANGE_SQUARED = 100.0f;
// A detonation farther from its shot's start than a player can see is not
// the shot's: ignored (squared, the player stream-in distance).
constexpr float PROJECTILE_DETONATION_RANGE_SQUARED = CStreamer::kPlayerStreamIn * CStreamer::kPlayerStreamIn;
// Shot events closer together than this are dropped.
constexpr uint32_t PROJECTILE_EVENT_INTERVAL_MS = 500;
// The only vehicle model from which the rocket weapons may fire.
constexpr uint32_t ROCKET_VEHICLE_MODEL = 155;
constexpr uint32_t NO_RESPONSIBLE_PLAYER = 0xFFFFFFFF;

// Base weapons of the projectile kinds.
constexpr int WEAPON_GRENADE = 12;
constexpr int WEAPON_REMOTE_GRENADE = 13;
constexpr int WEAPON_TEAR_GAS = 14;
constexpr int WEAPON_MOLOTOV = 15;
constexpr int WEAPON_ROCKET = 16;
constexpr int WEAPON_ROCKET_LAUNCHER = 30;

// Explosion kinds by projectile.
constexpr uint8_t EXPLOSION_KIND_GRENADE = 0;
constexpr uint8_t EXPLOSION_KIND_MOLOTOV = 1;
constexpr uint8_t EXPLOSION_KIND_ROCKET = 2;

bool IsRocketBase(int nBase)
{
    return nBase == WEAPON_ROCKET_LAUNCHER || nBase == WEAPON_ROCKET;
}

bool IsVehicleOfModel(uint16_t nVehicle, uint32_t nModel)
{
    SNoticeVehicle vehicle;
    return nVehicle != 0 && FindNoticeVehicle(nVehicle, vehicle) && vehicle.nModel == nModel;
}

// How long a shot of this weapon lives, 0 when the shooter may not fire it
// as he is: rockets on foot with the launcher in hand or from the one
// rocket vehicle; the thrown kinds only on foot and in hand.
uint32_t GetProjectileLifetime(uint8_t nWeapon, uint16_t nVehicle, uint8_t nCurrentWeapon)
{
    const int nBase = GetBaseWeapon(nWeapon);
    if (IsRocketBase(nBase))
    {
        const bool bOnFootInHand = nVehicle == 0 && nCurrentWeapon == nWeapon;
        return bOnFootInHand || IsVehicleOfModel(nVehicle, ROCKET_VEHICLE_MODEL) ? 6000 : 0;
    }
    if (nVehicle != 0 || nCurrentWeapon != nWeapon)
        return 0;
    switch (nBase)
    {
    case WEAPON_GRENADE:
        return 6000;
    case WEAPON_REMOTE_GRENADE:
        return 12000;
    case WEAPON_MOLOTOV:
        return 7000;
    case WEAPON_TEAR_GAS:
        return 5000;
    default:
        return 0;
    }
}

uint8_t GetExplosionKind(uint8_t nWeapon)
{
    const int nBase = GetBaseWeapon(nWeapon);
    if (IsRocketBase(nBase))
        return EXPLOSION_KIND_ROCKET;
    return nBase == WEAPON_MOLOTOV ? EXPLOSION_KIND_MOLOTOV : EXPLOSION_KIND_GRENADE;
}

bool IsNearShotStart(const CVector &vecStart, const CVector &vecPoint)
{
    return GetDistanceSquared(vecStart, vecPoint) <= PROJECTILE_DETONATION_RANGE_SQUARED;
}

} // namespace

int CPlayer::FindFreeProjectileSlot() const
{
    const uint32_t nNow = World::Now();
    for (int nSlot = PLAYER_PROJECTILE_SLOTS - 1; nSlot >= 0; --nSlot)
    {
        const uint32_t nExpiry = m_anProjectileExpiryTimes[nSlot];
        if (nExpiry == 0 || IsTimePast(nNow, nExpiry))
            return nSlot;
    }
    return -1;
}

int CPlayer::FindLiveProjectile(int32_t nProjectile) const
{
    const uint32_t nNow = World::Now();
    const uint16_t nId = static_cast<uint16_t>(nProjectile);
    for (int nSlot = 0; nSlot < PLAYER_PROJECTILE_SLOTS; ++nSlot)
    {
        const uint32_t nExpiry = m_anProjectileExpiryTimes[nSlot];
        if (m_anProjectileIds[nSlot] == nId && nExpiry != 0 && IsTimeAtOrPast(nExpiry, nNow))
            return nSlot;
    }
    return -1;
}

void CPlayer::FireProjectile(uint8_t nWeapon, CVector &vecStart, const CVector &vecVelocity,
                             const CQuaternion &rotation)
{
    if (!IsSpawned())
        return;
    const int nSlot = FindFreeProjectileSlot();
    if (nSlot < 0)
        return;
    CServer::ClampPosition(vecStart);
    if (GetDistanceSquared(vecStart, m_vecPosition) > PROJECTILE_START_RANGE_SQUARED)
        return;
    const uint32_t nLifetime = GetProjectileLifetime(nWeapon, m_nVehicleId, m_nCurrentWeapon);
    if (nLifetime == 0)
        return;
    uint32_t nExpiry = World::Now() + nLifetime;
    // 0 means freed; a shot expiring at that very tick lives 1 ms longer.
    if (nExpiry == 0)
        nExpiry = 1;
    m_anProjectileExpiryTimes[nSlot] = nExpiry;
    m_anProjectileWeapons[nSlot] = nWeapon;
    m_anProjectileIds[nSlot] = m_nProjectileCounter++;
    m_avecProjectileStarts[nSlot] = vecStart;

    // A new shot has nothing stored: a non-finite speed or rotation
    // component is zero or the identity's.
    CWireWriter writer(PKT_PROJECTILE_CREATE);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(nWeapon);
    writer.WriteUInt16(m_anProjectileIds[nSlot]);
    WriteVectorBlock(writer, vecStart);
    WriteVectorBlock(writer, KeepFinite(CVector(), vecVelocity));
    WriteQuaternionBlock(writer, KeepFinite(CQuaternion(), rotation));
    SendToPlayerObservers(*this, writer, true);
}

void CPlayer::DetonateProjectile(int32_t nProjectile, float fX, float fY, float fZ, int32_t nVehicle)
{
    if (!IsSpawned())
        return;
    const int nSlot = FindLiveProjectile(nProjectile);
    if (nSlot < 0)
        return;
    const uint8_t nKind = GetExplosionKind(m_anProjectileWeapons[nSlot]);
    const CVector vecStart = m_avecProjectileStarts[nSlot];
    // The slot is free again whether or not an explosion follows.
    m_anProjectileExpiryTimes[nSlot] = 0;
    if (g_pServer == nullptr)
        return;
    if (nVehicle > 0)
    {
        // On a vehicle only when the shooter's client has it: the point is
        // an offset in that vehicle's frame.
        CStreamer *pStreamer = World::Streamer();
        SNoticeVehicle vehicle;
        if (pStreamer == nullptr || !FindNoticeVehicle(nVehicle, vehicle) ||
            !pStreamer->IsVehicleStreamed(m_nSlot, vehicle.nId))
            return;
        const CVector vecOffset = KeepFinite(CVector(), CVector(fX, fY, fZ));
        if (IsNearShotStart(vecStart, vehicle.rotation.Rotate(vecOffset).Sum(vehicle.vecPosition)))
            g_pServer->NotifyExplosionAtVehicle(vehicle.nId, nKind, vecOffset, this);
        return;
    }
    // The point as reported, not clamped; a non-finite component keeps the
    // shot's start.
    const CVector vecPoint = KeepFinite(vecStart, CVector(fX, fY, fZ));
    if (IsNearShotStart(vecStart, vecPoint))
        g_pServer->NotifyExplosionNear(m_nWorld, nKind, vecPoint.x, vecPoint.y, vecPoint.z, this, 0);
}

void CPlayer::ReportProjectileEvent(uint8_t nWeapon, CVector &vecA, const CVector &vecB)
{
    if (!IsSpawned())
        return;
    const uint32_t nNow = World::Now();
    // 0 is "no event yet", never a time.
    if (m_nLastProjectileEventTime != 0 &&
        IsTimeAtOrPast(m_nLastProjectileEventTime + PROJECTILE_EVENT_INTERVAL_MS, nNow))
        return;
    if (!IsShotRelayWeapon(nWeapon))
        return;
    m_nLastProjectileEventTime = nNow;
    CServer::ClampPosition(vecA);
    // Nothing is stored for a shot event: a non-finite component is zero.
    const CVector vecFiniteB = KeepFinite(CVector(), vecB);

    CWireWriter writer(PKT_PROJECTILE_EVENT);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(nWeapon);
    WriteVectorBlock(writer, vecA);
    WriteVectorBlock(writer, vecFiniteB);
    SendToPlayerObservers(*this, writer, true);
}

void CPlayer::SendExplosion(uint8_t nKind, float fX, float fY, float fZ, const CPlayer *pResponsible, uint8_t nExtra,
                            uint16_t nVehicle) const
{
    if (IsMarkedForDeletion() || g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_EXPLOSION);
    writer.WriteUInt8(nKind);
    writer.WriteFloat(fX);
    writer.WriteFloat(fY);
    writer.WriteFloat(fZ);
    writer.WriteUInt32(pResponsible != nullptr ? pResponsible->GetId() : NO_RESPONSIBLE_PLAYER);
    writer.WriteUInt8(nExtra);
    writer.WriteUInt16(nVehicle);
    g_pNetTransport->SendToPlayer(m_nSlot, writer);
}

void CPlayer::SendPositionedNotice(uint16_t nValue, float fX, float fY, float fZ) const
{
    if (IsMarkedForDeletion() || g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_POSITIONED_NOTICE);
    writer.WriteUInt16(nValue);
    writer.WriteFloat(fX);
    writer.WriteFloat(fY);
    writer.WriteFloat(fZ);
    g_pNetTransport->SendToPlayer(m_nSlot, writer);
}
