#include "server/world/PickupPool.h"

#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/world/Pickup.h"
#include "server/world/Streamer.h"

// The streamer's table holds one entry per slot of this pool.
static_assert(CStreamer::kMaxPickups == PICKUP_POOL_SIZE);

CPickupPool::CPickupPool()
{
    for (uint32_t nSlot = 0; nSlot < PICKUP_POOL_SIZE; ++nSlot)
    {
        m_apSlots[nSlot] = nullptr;
        m_anGenerations[nSlot] = 0;
    }
    InitPoolList(m_LiveList);
}

// Shut-down runs outside every event, so no pickup is locked here and each
// Delete destroys at once (its destructor clears the slot).
CPickupPool::~CPickupPool()
{
    m_bClosing = true;
    for (uint32_t nSlot = 0; nSlot < PICKUP_POOL_SIZE; ++nSlot)
        Delete(nSlot);
}

int32_t CPickupPool::FindFreeSlot() const
{
    for (uint32_t nSlot = 0; nSlot < PICKUP_POOL_SIZE; ++nSlot)
    {
        if (m_apSlots[nSlot] == nullptr)
            return static_cast<int32_t>(nSlot);
    }
    return -1;
}

int32_t CPickupPool::Create(int32_t nModel, uint16_t nWorld, int32_t nQuantity, float fX, float fY, float fZ,
                            uint8_t nAlpha, uint8_t nAutomatic)
{
    const int32_t nFree = m_bClosing ? -1 : FindFreeSlot();
    if (nFree < 0)
        return -1;
    const uint32_t nSlot = static_cast<uint32_t>(nFree);
    const uint32_t nId = (NextGeneration(nSlot) << PICKUP_SLOT_BITS) | nSlot;
    CPickup *pPickup = new CPickup(this, nId, nModel, nWorld, nQuantity, CVector(fX, fY, fZ), nAlpha, nAutomatic);
    m_apSlots[nSlot] = pPickup;
    // The streamer looks pickups up by slot, so the players in range get
    // their create messages only now; nothing between could tell the
    // difference, since construction raises no event.
    pPickup->StreamInAround();
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_PICKUP, nFree, false);
    return nFree;
}

bool CPickupPool::Delete(uint32_t nSlot)
{
    CPickup *pPickup = Get(nSlot);
    if (pPickup == nullptr || pPickup->IsDestroyed())
        return false;
    return pPickup->Delete();
}

CPickup *CPickupPool::Get(uint32_t nSlot) const
{
    return nSlot < PICKUP_POOL_SIZE ? m_apSlots[nSlot] : nullptr;
}

CPickup *CPickupPool::FindById(uint32_t nId) const
{
    CPickup *pPickup = Get(nId & PICKUP_SLOT_MASK);
    return pPickup != nullptr && pPickup->GetId() == nId ? pPickup : nullptr;
}

void CPickupPool::Process()
{
    const uint32_t nNow = World::Now();
    WalkPoolList(m_LiveList, [nNow](IRefCounter *pEntity) { static_cast<CPickup *>(pEntity)->ProcessRespawn(nNow); });
}

void CPickupPool::LinkLive(CPickup *pPickup, SPoolLink &link)
{
    LinkAtHead(m_LiveList, link, pPickup);
}

void CPickupPool::UnlinkLive(SPoolLink &link)
{
    Unlink(link);
}

void CPickupPool::ClearSlot(uint32_t nSlot, const CPickup *pPickup)
{
    if (nSlot < PICKUP_POOL_SIZE && m_apSlots[nSlot] == pPickup)
        m_apSlots[nSlot] = nullptr;
}

uint32_t CPickupPool::NextGeneration(uint32_t nSlot)
{
    if (nSlot >= PICKUP_POOL_SIZE)
        return 0;
    return ++m_anGenerations[nSlot];
}

namespace
{
// What the streamer asks of the pickups, over the server's pool.
class CPickupStreamSource : public IStreamEntitySource
{
public:
    bool Exists(uint32_t nSlot) override { return World::FindPickup(nSlot) != nullptr; }
    uint32_t IndexOfGridOwner(void *pOwner) override { return static_cast<CPickup *>(pOwner)->GetSlot(); }
    CVector GetPosition(uint32_t nSlot) override { return World::FindPickup(nSlot)->GetPosition(); }
    uint32_t GetWorld(uint32_t nSlot) override { return World::FindPickup(nSlot)->GetWorld(); }
    void SendCreate(uint32_t nSlot, uint32_t nViewer) override { World::FindPickup(nSlot)->SendCreate(nViewer); }
    void SendDestroy(uint32_t nSlot, uint32_t nViewer) override { World::FindPickup(nSlot)->SendDestroy(nViewer); }
};

CPickupStreamSource g_PickupStreamSource;
} // namespace

void AttachPickupsToStreamer(CStreamer *pStreamer)
{
    pStreamer->SetPickupSource(&g_PickupStreamSource);
}
