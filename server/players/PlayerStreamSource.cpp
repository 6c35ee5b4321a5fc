// What the streamer asks of the players: the player source over the pool,
// the clock it times its passes with, and the player's grid link joined to
// the streamer's player grid over his life.
#include "server/players/Player.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/players/PlayerJoinSteps.h"
#include "server/players/PlayerStreamSource.h"
#include "server/world/Streamer.h"

namespace
{
// The streamer knows players by slot number only, and each call here looks the slot up again in
// the pool. Exists alone tests the result of that lookup, so the other slot queries need a slot
// that is known to be occupied.
class CPlayerStreamSource : public IStreamPlayerSource
{
public:
    bool Exists(uint32_t nSlot) override
    {
        const CPlayer *pPlayer = World::FindPlayer(nSlot);
        // A player whom RemovePlayerFromStreaming has taken out may still be found by slot, so the
        // flag is tested too.
        return pPlayer != nullptr && !pPlayer->IsOutOfStreaming();
    }
    // A cast from void* adjusts nothing, so the owner given to the grid's Move has to be the
    // CPlayer pointer itself, not one to a base.
    uint32_t SlotOfGridOwner(void *pOwner) override { return static_cast<CPlayer *>(pOwner)->GetIndex(); }
    bool IsSpawned(uint32_t nSlot) override { return World::FindPlayer(nSlot)->IsSpawned(); }
    CVector GetPosition(uint32_t nSlot) override { return World::FindPlayer(nSlot)->GetPosition(); }
    CVector GetAverageSpeed(uint32_t nSlot) override { return World::FindPlayer(nSlot)->GetAverageSpeed(); }
    uint32_t GetWorld(uint32_t nSlot) override { return World::FindPlayer(nSlot)->GetWorld(); }
    bool CanSeeWorld(uint32_t nSlot, uint32_t nWorld) override { return World::FindPlayer(nSlot)->CanSeeWorld(nWorld); }
    uint32_t GetSpectateTarget(uint32_t nSlot) override
    {
        uint8_t nTarget = World::FindPlayer(nSlot)->GetSpectateTarget();
        // Each side has its own mark for nobody; passed on untranslated, the player's byte would
        // read as a slot number.
        return nTarget == PLAYER_NO_SPECTATE_TARGET ? kStreamNoPlayer : nTarget;
    }
    uint32_t GetTargetVehicleId(uint32_t nSlot) override { return World::FindPlayer(nSlot)->GetTargetVehicleId(); }
    void SendCreate(uint32_t nSlot, uint32_t nViewer) override { World::FindPlayer(nSlot)->SendCreate(nViewer); }
    void SendDestroy(uint32_t nSlot, uint32_t nViewer) override { World::FindPlayer(nSlot)->SendDestroy(nViewer); }
    void RemoveFromVehicle(uint32_t nSlot) override { RemovePlayerFromVehicle(World::FindPlayer(nSlot), true); }
};

class CServerStreamerClock : public IStreamerClock
{
public:
    uint32_t GetTime() override { return World::Now(); }
    uint64_t GetTimeUs() override { return World::NowUs(); }
    void AddProfileTime(uint32_t nSection, uint64_t nMicroseconds) override
    {
        if (g_pServer != nullptr)
            g_pServer->AddProfileTime(nSection, nMicroseconds);
    }
};

// Both objects hold no state and have static storage, because the streamer is handed their
// addresses.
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
    CStreamer *pStreamer = World::Streamer();
    return pStreamer != nullptr ? pStreamer->GetPlayerGrid() : nullptr;
}

// The flag is set last: while the grid and the streamer let go of him, Exists can still answer
// true. With no streamer there is no grid either, and only the flag is set.
void RemovePlayerFromStreaming(CPlayer *pPlayer)
{
    CStreamer *pStreamer = World::Streamer();
    if (CSpatialGrid *pGrid = GetPlayerGridOfStreamer())
        pGrid->Remove(pPlayer->GetGridLink());
    if (pStreamer != nullptr)
        pStreamer->RemovePlayer(pPlayer->GetIndex());
    pPlayer->SetOutOfStreaming();
}
