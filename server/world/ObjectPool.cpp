// The object pool, the streamer's object source over it, and the client
// reports about objects (shot, touched) that the message handlers pass on.
#include "server/world/ObjectPool.h"

#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/SyncRecords.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/Streamer.h"

// The streamer's object table and the object surfaces hold one entry per
// slot of this pool.
static_assert(CStreamer::kMaxObjects == OBJECT_POOL_SIZE);
static_assert(SURFACE_OBJECT_FIRST == SURFACE_VEHICLE_LAST + 1 &&
              SURFACE_OBJECT_LAST - SURFACE_OBJECT_FIRST + 1 == OBJECT_POOL_SIZE);

CObjectPool::~CObjectPool()
{
    m_Slots.DeleteAll();
}

int32_t CObjectPool::Create(uint16_t nModel, uint16_t nWorld, float fX, float fY, float fZ, uint8_t nAlpha)
{
    const int32_t nId = m_Slots.FindFreeSlot();
    if (nId < 0)
        return -1;
    // Not clamped: an object placed outside the world box stays there until
    // it is first moved or placed.
    CObject *pObject = new CObject(this, static_cast<uint16_t>(nId), nModel, nWorld, CVector(fX, fY, fZ), nAlpha);
    // The streamer finds the object by its slot, so the slot is filled
    // before the object is streamed in.
    m_Slots.StoreSlot(static_cast<uint32_t>(nId), pObject);
    pObject->StreamIn();
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_OBJECT, nId, false);
    return nId;
}

void CObjectPool::Process()
{
    WalkPoolList(GetLiveList(), [](IRefCounter *pEntity) { static_cast<CObject *>(pEntity)->Process(); });
}

namespace
{
class CObjectStreamSource : public IStreamEntitySource
{
public:
    bool Exists(uint32_t nIndex) override { return World::FindObject(nIndex) != nullptr; }
    uint32_t IndexOfGridOwner(void *pOwner) override { return static_cast<CObject *>(pOwner)->GetId(); }
    CVector GetPosition(uint32_t nIndex) override { return World::FindObject(nIndex)->GetPosition(); }
    uint32_t GetWorld(uint32_t nIndex) override { return World::FindObject(nIndex)->GetWorld(); }
    void SendCreate(uint32_t nIndex, uint32_t nViewer) override { World::FindObject(nIndex)->SendCreateTo(nViewer); }
    void SendDestroy(uint32_t nIndex, uint32_t nViewer) override { World::FindObject(nIndex)->SendDestroyTo(nViewer); }
};

CObjectStreamSource g_ObjectStreamSource;

// The reporter is locked by the handler; the object is locked here, so a
// plugin deleting it from the event only marks it.
template <typename TReport> void WithObjectLocked(uint16_t nObject, TReport &&fnReport)
{
    CObject *pObject = World::FindObject(nObject);
    if (pObject == nullptr)
        return;
    CEntityLock lock(pObject);
    fnReport(*pObject);
}
} // namespace

void AttachObjectsToStreamer(CStreamer *pStreamer)
{
    pStreamer->SetObjectSource(&g_ObjectStreamSource);
}

void ApplyObjectShotReport(CPlayer &player, uint16_t nObject, uint8_t nWeapon)
{
    WithObjectLocked(nObject, [&](CObject &object) { object.ReportShot(player, nWeapon); });
}

void ApplyObjectTouchedReport(CPlayer &player, uint16_t nObject)
{
    WithObjectLocked(nObject, [&](CObject &object) { object.ReportTouched(player); });
}
