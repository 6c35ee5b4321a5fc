// The checkpoint pool, the streamer's checkpoint source over it, and the
// crossings clients report, passed on to the plugins as stated.
#include "server/world/CheckpointPool.h"

#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/Streamer.h"

// The streamer's table holds one entry per slot of this pool.
static_assert(CStreamer::kMaxCheckpoints == CHECKPOINT_POOL_SIZE);

CCheckpointPool::~CCheckpointPool()
{
    m_Slots.DeleteAll();
}

int32_t CCheckpointPool::Create(CPlayer *pOwner, uint8_t nSphere, uint16_t nWorld, float fX, float fY, float fZ,
                                uint8_t nRed, uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha, float fRadius)
{
    const int32_t nId = m_Slots.FindFreeSlot();
    if (nId < 0)
        return -1;
    CCheckpoint *pCheckpoint = new CCheckpoint(this, static_cast<uint16_t>(nId), pOwner, nSphere, nWorld,
                                               CVector(fX, fY, fZ), nRed, nGreen, nBlue, nAlpha, fRadius);
    // The streamer finds the checkpoint by its slot, so the slot is filled
    // before it is streamed in.
    m_Slots.StoreSlot(static_cast<uint32_t>(nId), pCheckpoint);
    pCheckpoint->StreamIn();
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_CHECKPOINT, nId, false);
    return nId;
}

namespace
{
// A slot number no player has: a checkpoint whose owner has left is shown to
// nobody by the streamer's owner rule.
constexpr uint32_t kOwnerGone = CStreamer::kMaxPlayers;

class CCheckpointStreamSource : public IStreamEntitySource
{
public:
    bool Exists(uint32_t nIndex) override { return World::FindCheckpoint(nIndex) != nullptr; }
    uint32_t IndexOfGridOwner(void *pOwner) override { return static_cast<CCheckpoint *>(pOwner)->GetId(); }
    CVector GetPosition(uint32_t nIndex) override { return World::FindCheckpoint(nIndex)->GetPosition(); }
    uint32_t GetWorld(uint32_t nIndex) override { return World::FindCheckpoint(nIndex)->GetWorld(); }
    uint32_t GetOwner(uint32_t nIndex) override
    {
        const CCheckpoint *pCheckpoint = World::FindCheckpoint(nIndex);
        if (!pCheckpoint->HasOwner())
            return kStreamNoPlayer;
        const CPlayer *pOwner = pCheckpoint->GetOwner();
        return pOwner != nullptr ? pOwner->GetIndex() : kOwnerGone;
    }
    void SendCreate(uint32_t nIndex, uint32_t nViewer) override
    {
        World::FindCheckpoint(nIndex)->SendCreateTo(nViewer);
    }
    void SendDestroy(uint32_t nIndex, uint32_t nViewer) override
    {
        World::FindCheckpoint(nIndex)->SendDestroyTo(nViewer);
    }
};

CCheckpointStreamSource g_CheckpointStreamSource;
} // namespace

void AttachCheckpointsToStreamer(CStreamer *pStreamer)
{
    pStreamer->SetCheckpointSource(&g_CheckpointStreamSource);
}

// No distance, streaming or owner test: the crossing is taken as the client
// states it. The reporter is locked by the handler, the checkpoint here.
void ApplyCheckpointCrossing(CPlayer &player, uint16_t nCheckpoint, bool bEntered)
{
    CCheckpoint *pCheckpoint = World::FindCheckpoint(nCheckpoint);
    if (pCheckpoint == nullptr || g_pPluginHost == nullptr)
        return;
    CEntityLock lock(pCheckpoint);
    if (bEntered)
        g_pPluginHost->OnCheckpointEntered(pCheckpoint, &player);
    else
        g_pPluginHost->OnCheckpointExited(pCheckpoint, &player);
}
