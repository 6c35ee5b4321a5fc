// What the streamer asks of the players: the player source over the pool,
// the clock it times its passes with, and the player's grid link joined to
// the streamer's player grid over his life.
#include "server/players/Player.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/PlayerJoinSteps.h"
#include "server/players/PlayerPool.h"
#include "server/players/PlayerStreamSource.h"
#include "server/world/Streamer.h"

#include <GetTime.h>

namespace
{
CPlayer *FindPlayer(uint32_t nSlot)
{
    CPlayerPool *pPool = g_pServer != nullptr ? g_pServer->GetPlayerPool() : nullptr;
    return pPool != nullptr && nSlot < PLAYER_POOL_SIZE ? pPool->Get(nSlot) : nullptr;
}

class CPlayerStreamSource : public IStreamPlayerSource
{
public:
    bool Exists(uint32_t nSlot) override
    {
        const CPlayer *pPlayer = FindPlayer(nSlot);
        return pPlayer != nullptr && !pPlayer->IsOutOfStreaming();
    }
    uint32_t SlotOfGridOwner(void *pOwner) override { return static_cast<CPlayer *>(pOwner)->GetIndex(); }
    bool IsSpawned(uint32_t nSlot) override { return FindPlayer(nSlot)->IsSpawned(); }
    CVector GetPosition(uint32_t nSlot) override { return FindPlayer(nSlot)->GetPosition(); }
    CVector GetAverageSpeed(uint32_t nSlot) override { return FindPlayer(nSlot)->GetAverageSpeed(); }
    uint32_t GetWorld(uint32_t nSlot) override { return FindPlayer(nSlot)->GetWorld(); }
    bool CanSeeWorld(uint32_t nSlot, uint32_t nWorld) override { return FindPlayer(nSlot)->CanSeeWorld(nWorld); }
    uint32_t GetSpectateTarget(uint32_t nSlot) override
    {
        uint8_t nTarget = FindPlayer(nSlot)->GetSpectateTarget();
        return nTarget == PLAYER_NO_SPECTATE_TARGET ? kStreamNoPlayer : nTarget;
    }
    uint32_t GetTargetVehicleId(uint32_t nSlot) override { return FindPlayer(nSlot)->GetTargetVehicleId(); }
    void SendCreate(uint32_t nSlot, uint32_t nViewer) override { FindPlayer(nSlot)->SendCreate(nViewer); }
    void SendDestroy(uint32_t nSlot, uint32_t nViewer) override { FindPlayer(nSlot)->SendDestroy(nViewer); }
    void RemoveFromVehicle(uint32_t nSlot) override { RemovePlayerFromVehicle(FindPlayer(nSlot), true); }
};

class CServerStreamerClock : public IStreamerClock
{
public:
    uint32_t GetTime() override { return g_pServer != nullptr ? g_pServer->GetTime() : 0; }
    uint64_t GetTimeUs() override { return g_pServer != nullptr ? g_pServer->GetTimeUs() : RakNet::GetTimeUS(); }
    void AddProfileTime(uint32_t nSection, uint64_t nMicroseconds) override
    {
        if (g_pServer != nullptr)
            g_pServer->AddProfileTime(nSection, nMicroseconds);
    }
};

CPlayerStreamSource g_PlayerStreamSource;
CServerStreamerClock g_StreamerClock;
} // namespace

void AttachPlayersToStreamer(CStreamer *pStreamer)
{
    pStreamer->SetClock(&g_StreamerClock);
    pStreamer->SetPlayerSource(&g_PlayerStreamSource);
}

CSpatialGrid *GetPlayerGridOfStreamer()
{
    CStreamer *pStreamer = g_pServer != nullptr ? g_pServer->GetStreamer() : nullptr;
    return pStreamer != nullptr ? pStreamer->GetPlayerGrid() : nullptr;
}

void RemovePlayerFromStreaming(CPlayer *pPlayer)
{
    CStreamer *pStreamer = g_pServer != nullptr ? g_pServer->GetStreamer() : nullptr;
    if (CSpatialGrid *pGrid = GetPlayerGridOfStreamer())
        pGrid->Remove(pPlayer->GetGridLink());
    if (pStreamer != nullptr)
        pStreamer->RemovePlayer(pPlayer->GetIndex());
    pPlayer->SetOutOfStreaming();
}
