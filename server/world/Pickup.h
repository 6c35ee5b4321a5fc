// One pickup: a world item a player collects by walking into it. Clients
// know it by its full id (slot in the low 11 bits, the slot's generation
// above), plugins by its slot. A claim of a pickup with a respawn timer, and
// every explicit renewal, moves it to a new id, so that a claim carrying an
// older id is dropped; the pickup then hides until its timer has run.
//
// Streamed in by the streamer (150 units in, 170 out); every change goes to
// the players who have it streamed in. Main thread only.
#pragma once

#include "server/core/Vector.h"
#include "server/refcounter/PoolLink.h"
#include "server/refcounter/RefCounter.h"
#include "server/world/SpatialGrid.h"

#include <cstdint>

class CPickupPool;
class CPlayer;
class CWireWriter;

// The low 11 bits of a full id name the slot.
constexpr uint32_t PICKUP_SLOT_BITS = 11;
constexpr uint32_t PICKUP_SLOT_MASK = (1u << PICKUP_SLOT_BITS) - 1;

class CPickup : public IRefCounter
{
public:
    // Only CPickupPool::Create constructs pickups. The pickup is linked into
    // the live list and the grid here; it streams in to the players in range
    // only once its slot holds it (StreamInAround), so that the streamer
    // finds it while it sends.
    CPickup(CPickupPool *pPool, uint32_t nId, int32_t nModel, uint16_t nWorld, int32_t nQuantity,
            const CVector &vecPosition, uint8_t nAlpha, uint8_t nAutomatic);
    CPickup(const CPickup &) = delete;
    CPickup &operator=(const CPickup &) = delete;

    // Plugins know a pickup by its slot.
    int32_t GetPluginNumber() const override { return static_cast<int32_t>(m_nSlot); }

    uint32_t GetId() const { return m_nId; }
    uint32_t GetSlot() const { return m_nSlot; }
    int32_t GetModel() const { return m_nModel; }
    int32_t GetQuantity() const { return m_nQuantity; }
    uint16_t GetWorld() const { return m_nWorld; }
    uint8_t GetAlpha() const { return m_nAlpha; }
    bool IsAutomatic() const { return m_nAutomatic != 0; }
    const CVector &GetPosition() const { return m_vecPosition; }
    uint32_t GetRespawnTimer() const { return m_nRespawnTimerSet != 0 ? m_nRespawnTimer : 0; }
    SPoolLink &GetPoolLink() { return m_PoolLink; }

    // The setters do nothing for a pickup marked for deletion.
    void SetAlpha(uint8_t nAlpha);
    // 0 switches the timer off; a respawn already pending still happens.
    void SetRespawnTimer(uint32_t nMilliseconds);
    void SetAutomatic(bool bAutomatic);
    // Clamped into the world box.
    void SetPosition(float fX, float fY, float fZ);
    void SetWorld(uint16_t nWorld);
    void RenewId();

    // True when the player's client shows the pickup to him.
    bool IsClaimableBy(const CPlayer &player) const;
    // A player's claim (PickupClaim.cpp): what he sees, distance, the
    // plugins' decision, the automatic effect, the picked event and the
    // respawn. True when the claim took effect. The caller holds a lock on
    // both.
    bool Claim(CPlayer &player);
    // Once per tick from the pool: shows a claimed pickup again once its
    // respawn is due.
    void ProcessRespawn(uint32_t nNow);

    // The streamer's create and destroy messages to one player.
    void SendCreate(uint32_t nPlayer) const;
    void SendDestroy(uint32_t nPlayer) const;
    // The streamer's test against every player, after the slot holds it.
    void StreamInAround() const;

protected:
    // Destroyed only through the pool's Delete or the last Unlock.
    ~CPickup() override;

private:
    void ApplyAutomaticEffect(CPlayer &player) const;
    // To every player who has the pickup streamed in, slots in order.
    void SendToObservers(const CWireWriter &writer) const;

    CPickupPool *m_pPool;
    // The streamer's pickup grid; null when the server has no streamer.
    CSpatialGrid *m_pGrid = nullptr;
    SGridLink m_GridLink;
    SPoolLink m_PoolLink;
    uint16_t m_nWorld;
    uint32_t m_nSlot;
    uint32_t m_nId;
    int32_t m_nModel;
    int32_t m_nQuantity;
    CVector m_vecPosition;
    uint8_t m_nAlpha;
    uint8_t m_nAutomatic;
    uint8_t m_nRespawnTimerSet = 0;
    uint32_t m_nRespawnTimer = 0;
    // Tick time after which the pickup shows again; 0 while none is due.
    uint32_t m_nRespawnDueTime = 0;
};
