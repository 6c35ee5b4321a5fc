// A player's claim of a pickup: the client names it by its full id (message
// 177); the claim asks the plugins, applies what the model stands for when
// the pickup is automatic, and hides a pickup with a respawn timer under a
// new id until the timer has run.
#include "server/world/Pickup.h"

#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

#include <cstdint>

namespace
{
// A claim reaches no further than this, squared (10 units).
constexpr float PICKUP_CLAIM_RANGE_SQUARED = 100.0f;
constexpr int32_t PICKUP_FULL_POINTS = 100;

// Models 259..269 are the weapons 1..11, each with one round.
constexpr int32_t PICKUP_FIRST_WEAPON_MODEL = 259;
constexpr int32_t PICKUP_LAST_WEAPON_MODEL = 269;
constexpr int32_t PICKUP_WEAPON_MODEL_OFFSET = 258;
// Models 270..290 add their quantity to the ammunition of a weapon.
constexpr int32_t PICKUP_FIRST_AMMO_MODEL = 270;
constexpr int32_t PICKUP_LAST_AMMO_MODEL = 290;
constexpr int g_anAmmoModelWeapons[PICKUP_LAST_AMMO_MODEL - PICKUP_FIRST_AMMO_MODEL + 1] = {
    12, 14, 15, 16, 17, 18, 27, 19, 20, 21, 26, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33,
};
constexpr int32_t PICKUP_VALUE184_MODEL = 337;
constexpr int32_t PICKUP_HEALTH_MODEL = 366;
constexpr int32_t PICKUP_ARMOUR_MODEL = 368;

// The value after the pickup's points, never above full; 0 when it would
// not raise the value (a quantity of 0 or below, or already full).
int32_t RaisedPoints(uint8_t nCurrent, int32_t nQuantity)
{
    const int64_t nSum = static_cast<int64_t>(nCurrent) + nQuantity;
    const int32_t nTarget = nSum < PICKUP_FULL_POINTS ? static_cast<int32_t>(nSum) : PICKUP_FULL_POINTS;
    return nCurrent < nTarget ? nTarget : 0;
}

// True when the plugins let the claim go on and the player is still there.
bool AskPlugins(CPickup &pickup, CPlayer &player)
{
    CEntityLock lock(player);
    const bool bAllowed = g_pPluginHost == nullptr || g_pPluginHost->OnPickupPickAttempt(&pickup, &player);
    if (lock.Release())
        return false;
    return bAllowed && !player.IsMarkedForDeletion();
}
} // namespace

void CPickup::ApplyAutomaticEffect(CPlayer &player) const
{
    if (m_nModel >= PICKUP_FIRST_WEAPON_MODEL && m_nModel <= PICKUP_LAST_WEAPON_MODEL)
    {
        player.GiveWeapon(m_nModel - PICKUP_WEAPON_MODEL_OFFSET, 1, true);
    }
    else if (m_nModel >= PICKUP_FIRST_AMMO_MODEL && m_nModel <= PICKUP_LAST_AMMO_MODEL)
    {
        player.GiveWeaponAddAmmo(g_anAmmoModelWeapons[m_nModel - PICKUP_FIRST_AMMO_MODEL], m_nQuantity, true);
    }
    else if (m_nModel == PICKUP_VALUE184_MODEL)
    {
        // Wraps as 32-bit arithmetic does, without the overflow of signed
        // addition.
        const uint32_t nSum = static_cast<uint32_t>(player.GetValue184()) + static_cast<uint32_t>(m_nQuantity);
        player.SetValue184(static_cast<int32_t>(nSum), true);
    }
    else if (m_nModel == PICKUP_HEALTH_MODEL)
    {
        if (int32_t nTarget = RaisedPoints(player.GetHealth(), m_nQuantity))
            player.SetHealth(static_cast<uint8_t>(nTarget), true);
    }
    else if (m_nModel == PICKUP_ARMOUR_MODEL)
    {
        if (int32_t nTarget = RaisedPoints(player.GetArmour(), m_nQuantity))
            player.SetArmour(static_cast<uint8_t>(nTarget), true);
    }
}

// A claim counts only for a pickup the claimer's client shows: streamed in
// for him, not waiting to respawn and in a world he sees. Anything else is
// a stale or forged claim that would repeat the pickup's effect.
bool CPickup::IsClaimableBy(const CPlayer &player) const
{
    CStreamer *pStreamer = World::Streamer();
    return m_nRespawnDueTime == 0 && player.CanSeeWorld(m_nWorld) && pStreamer != nullptr &&
           pStreamer->IsPickupStreamed(player.GetIndex(), m_nSlot);
}

bool CPickup::Claim(CPlayer &player)
{
    if (IsMarkedForDeletion() || !IsClaimableBy(player))
        return false;
    if (GetDistanceSquared(player.GetPosition(), m_vecPosition) > PICKUP_CLAIM_RANGE_SQUARED)
        return false;
    if (!AskPlugins(*this, player))
        return false;
    // A plugin may have deleted the pickup during the attempt: the caller's
    // lock keeps it alive, the effect and the picked event still follow, and
    // the renewal and hiding below then do nothing.
    if (IsAutomatic())
        ApplyAutomaticEffect(player);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPickupPicked(this, &player);
    if (m_nRespawnTimerSet != 0)
    {
        RenewId();
        SetAlpha(0);
        const uint32_t nNow = World::Now();
        // 0 means "nothing due": a due time that lands on it exactly moves a
        // millisecond on, or the pickup would never show again.
        m_nRespawnDueTime = nNow + m_nRespawnTimer;
        if (m_nRespawnDueTime == 0)
            m_nRespawnDueTime = 1;
    }
    return true;
}

// Client message 177: only the pickup that carries exactly this id now.
void ApplyPickupClaim(CPlayer &player, uint32_t nPickupId)
{
    CPickupPool *pPool = World::Pickups();
    CPickup *pPickup = pPool != nullptr ? pPool->FindById(nPickupId) : nullptr;
    if (pPickup == nullptr)
        return;
    CEntityLock pickupLock(pPickup);
    CEntityLock playerLock(player);
    pPickup->Claim(player);
}
