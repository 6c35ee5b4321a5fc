// What the streamer asks of the vehicles, answered over the server's vehicle
// pool. A vehicle is found from inside its own construction (the pool takes
// the slot as the vehicle links itself) until its destruction has streamed
// it out.
#include "server/vehicles/VehicleStreamSource.h"

#include "server/core/Globals.h"
#include "server/core/World.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/Streamer.h"

namespace
{
uint32_t SlotOrNone(uint8_t nSlot)
{
    return nSlot == VEHICLE_NO_PLAYER ? kStreamNoPlayer : nSlot;
}

class CVehicleStreamSource : public IStreamVehicleSource
{
public:
    bool Exists(uint32_t nId) override { return World::FindVehicle(nId) != nullptr; }
    uint32_t IndexOfGridOwner(void *pOwner) override { return static_cast<CVehicle *>(pOwner)->GetId(); }
    CVector GetPosition(uint32_t nId) override { return World::FindVehicle(nId)->GetPosition(); }
    uint32_t GetWorld(uint32_t nId) override { return World::FindVehicle(nId)->GetWorld(); }
    void SendCreate(uint32_t nId, uint32_t nViewer) override { World::FindVehicle(nId)->SendCreate(nViewer); }
    void SendDestroy(uint32_t nId, uint32_t nViewer) override { World::FindVehicle(nId)->SendDestroy(nViewer); }

    uint32_t GetOccupant(uint32_t nId, uint32_t nSeat) override
    {
        return SlotOrNone(World::FindVehicle(nId)->GetOccupant(nSeat));
    }
    uint32_t GetSyncSource(uint32_t nId) override { return SlotOrNone(World::FindVehicle(nId)->GetSyncSource()); }
    uint32_t GetSyncType(uint32_t nId) override
    {
        return static_cast<uint32_t>(World::FindVehicle(nId)->GetSyncType());
    }
    void ReassignSyncSource(uint32_t nId) override { World::FindVehicle(nId)->ReassignSyncSource(); }
    void ClearSyncSource(uint32_t nId) override { World::FindVehicle(nId)->ClearSyncSource(); }
    void OfferNearestPlayer(uint32_t nId, uint32_t nSlot, float fDistance) override
    {
        World::FindVehicle(nId)->OfferNearestPlayer(nSlot, fDistance);
    }

    // The walk keeps the vehicle after the current one locked, so a plugin
    // that deletes vehicles from the events of a reassignment never leaves
    // it on freed memory.
    void ReassignSyncSourcesOf(uint32_t nSlot) override
    {
        CVehiclePool *pPool = World::Vehicles();
        if (pPool == nullptr)
            return;
        WalkPoolList(*pPool->GetLiveList(), [nSlot](IRefCounter *pEntity) {
            CVehicle *pVehicle = static_cast<CVehicle *>(pEntity);
            if (!pVehicle->IsMarkedForDeletion() && pVehicle->GetSyncSource() == nSlot)
                pVehicle->ReassignSyncSource();
        });
    }
};

CVehicleStreamSource g_VehicleStreamSource;
} // namespace

void AttachVehiclesToStreamer(CStreamer *pStreamer)
{
    pStreamer->SetVehicleSource(&g_VehicleStreamSource);
}
