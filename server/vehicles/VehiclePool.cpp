/*
 * Owns the table from id to vehicle and drives creation, ticking and deletion. Create checks the
 * model, picks the lowest empty slot and constructs the vehicle, which links itself into the live
 * list; the plugins are told last. Lookups go through the slot table and the tick through the live
 * list. Deletion is left to the vehicle itself, because a lock may defer it, and its slot stays
 * taken until it is cleared.
 */
#include "server/vehicles/VehiclePool.h"

#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/players/SyncRecords.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/world/Streamer.h"

// The vehicle ids elsewhere are the ids of this pool.
static_assert(VEHICLE_ID_FIRST == 1 && VEHICLE_ID_LAST == VEHICLE_POOL_SIZE);
// The streamer and the surface ids use the same range as the pool, so a change of pool size stops
// the build until they agree.
static_assert(CStreamer::kMaxVehicleId == static_cast<uint32_t>(VEHICLE_POOL_SIZE));
static_assert(SURFACE_VEHICLE_FIRST == VEHICLE_ID_FIRST && SURFACE_VEHICLE_LAST == VEHICLE_POOL_SIZE);

CVehiclePool::CVehiclePool() : m_uRespawnDelay(VEHICLE_RESPAWN_DELAY_MS), m_bClosing(false)
{
    // The array has no initialiser, and FindFreeId and Get take any non-null entry for a vehicle.
    for (CVehicle *&pVehicle : m_apVehicles)
        pVehicle = nullptr;
    InitPoolList(m_LiveList);
}

// Runs while the slots and the live list still exist, as dying vehicles unlink themselves from
// them.
CVehiclePool::~CVehiclePool()
{
    DeleteAll();
}

// Without a registry every model is refused, so it must exist before the first Create.
static bool IsModelAllowed(int32_t nModel)
{
    const CVehicleModelRegistry *pRegistry = World::VehicleModels();
    return pRegistry != nullptr && pRegistry->IsValidModel(nModel);
}

int32_t CVehiclePool::Create(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, float fAngle,
                             int32_t nColour1, int32_t nColour2)
{
    if (m_bClosing || !IsModelAllowed(nModel))
        return -1;
    int32_t nId = FindFreeId();
    if (nId < 0)
        return -1;
    CVehicle *pVehicle = new CVehicle(this, nId, nModel, nWorld, fX, fY, fZ, fAngle, nColour1, nColour2);
    TakeSlot(nId, pVehicle);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_VEHICLE, nId, false);
    return nId;
}

// With 1, 2 and 4 taken the answer is 3. A vehicle marked for deletion still fills its slot, so
// its id is not given out again yet.
int32_t CVehiclePool::FindFreeId() const
{
    for (int32_t nId = VEHICLE_ID_FIRST; nId <= VEHICLE_POOL_SIZE; ++nId)
    {
        if (m_apVehicles[nId] == nullptr)
            return nId;
    }
    return -1;
}

bool CVehiclePool::Delete(int32_t nId)
{
    CVehicle *pVehicle = Get(nId);
    if (pVehicle == nullptr || pVehicle->IsDestroyed())
        return false;
    return pVehicle->Delete();
}

// A vehicle still locked here would be freed under its holder; at shut-down
// nothing holds one, so the deletion rule destroys every vehicle at once.
// From now on nothing is created: a plugin creating vehicles from the
// deletion events would otherwise leave some behind the walk.
void CVehiclePool::DeleteAll()
{
    m_bClosing = true;
    // Walks the ids, not the live list, so vehicles unlinking themselves cannot disturb it. Delete
    // simply returns false for an empty slot.
    for (int32_t nId = VEHICLE_ID_FIRST; nId <= VEHICLE_POOL_SIZE; ++nId)
        Delete(nId);
}

CVehicle *CVehiclePool::Get(int32_t nId) const
{
    // Slot 0 exists in the array but is refused like any id out of range.
    if (nId < VEHICLE_ID_FIRST || nId > VEHICLE_POOL_SIZE)
        return nullptr;
    return m_apVehicles[nId];
}

void CVehiclePool::Process()
{
    // A tick may raise events in which plugins delete vehicles; WalkPoolList keeps the next one
    // locked meanwhile.
    WalkPoolList(m_LiveList, [](IRefCounter *pEntity) { static_cast<CVehicle *>(pEntity)->Process(); });
}

void CVehiclePool::Link(CVehicle *pVehicle, SPoolLink &link)
{
    LinkAtHead(m_LiveList, link, pVehicle);
}

void CVehiclePool::Unlink(SPoolLink &link)
{
    ::Unlink(link);
}

void CVehiclePool::TakeSlot(int32_t nId, CVehicle *pVehicle)
{
    if (nId >= VEHICLE_ID_FIRST && nId <= VEHICLE_POOL_SIZE)
        m_apVehicles[nId] = pVehicle;
}

// Empties the table entry only; the vehicle is not freed here.
void CVehiclePool::ClearSlot(int32_t nId)
{
    if (Get(nId) != nullptr)
        m_apVehicles[nId] = nullptr;
}

// Counts vehicles marked for deletion too, as they still hold their slots.
int32_t CVehiclePool::GetCount() const
{
    int32_t nCount = 0;
    for (int32_t nId = VEHICLE_ID_FIRST; nId <= VEHICLE_POOL_SIZE; ++nId)
        nCount += m_apVehicles[nId] != nullptr ? 1 : 0;
    return nCount;
}
