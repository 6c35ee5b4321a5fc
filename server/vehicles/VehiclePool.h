// Every vehicle by its id 1..1000, the live list the tick walks (newest
// first), and what all vehicles share: the delay from an explosion to the
// respawn. A slot is empty, holds a live vehicle, or holds one marked for
// deletion that a lock keeps alive; ids are reused lowest first.
#pragma once

#include "server/refcounter/PoolLink.h"
#include "server/world/HandlingRules.h"

#include <cstdint>

class CVehicle;

// Ids run from VEHICLE_ID_FIRST (1) to this; slot 0 is never used.
constexpr int32_t VEHICLE_POOL_SIZE = 1000;
constexpr uint32_t VEHICLE_RESPAWN_DELAY_MS = 5000;

class CVehiclePool
{
public:
    CVehiclePool();
    ~CVehiclePool();
    CVehiclePool(const CVehiclePool &) = delete;
    CVehiclePool &operator=(const CVehiclePool &) = delete;

    // The new vehicle's id; -1 for a model the registry refuses, when all
    // ids are taken or once DeleteAll has begun. Players in range are sent
    // the vehicle before the plugins hear of it.
    int32_t Create(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, float fAngle, int32_t nColour1,
                   int32_t nColour2);
    // True when the vehicle was destroyed now; false for an empty id, for a
    // vehicle already destroyed and when a lock defers the destruction to
    // the last unlock.
    bool Delete(int32_t nId);
    void DeleteAll();
    // The slot's vehicle (one marked for deletion included); null for an
    // empty slot or an id outside 1..1000.
    CVehicle *Get(int32_t nId) const;
    // Each live vehicle's tick, newest first.
    void Process();

    // Called by the vehicle's constructor and destructor.
    void Link(CVehicle *pVehicle, SPoolLink &link);
    void Unlink(SPoolLink &link);
    // Filled while the vehicle is constructed, so that the streamer finds it
    // for the create messages its construction sends.
    void TakeSlot(int32_t nId, CVehicle *pVehicle);
    void ClearSlot(int32_t nId);

    SPoolLink *GetLiveList() { return &m_LiveList; }
    // The per-model handling rules and every rule operation.
    CHandlingRules &GetHandlingRules() { return m_HandlingRules; }
    uint32_t GetRespawnDelay() const { return m_uRespawnDelay; }
    // Slots holding a vehicle.
    int32_t GetCount() const;

private:
    int32_t FindFreeId() const;

    CVehicle *m_apVehicles[VEHICLE_POOL_SIZE + 1];
    SPoolLink m_LiveList;
    CHandlingRules m_HandlingRules;
    uint32_t m_uRespawnDelay;
    bool m_bClosing;
};
