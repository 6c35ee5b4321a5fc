/*
 * Finds the players who have an entity streamed in and gets messages to them. A single table maps
 * the entity kind to the matching streamer walk, and both the audience gathering and the
 * per-observer template in the header go through it. A message that is the same for everyone is
 * sent in two steps: the walk fills an audience, then the transport takes the whole audience in
 * one call. The streamer and the transport are looked up on each call, and the work is skipped
 * when the one needed is absent.
 */
#include "server/world/EntityObservers.h"

#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/Quaternion.h"
#include "server/core/World.h"

namespace
{
using StreamObserverWalk = void (CStreamer::*)(uint32_t, StreamObserverCallback, void *);

// Indexed by EStreamKind.
constexpr StreamObserverWalk kObserverWalks[STREAM_KIND_COUNT] = {
    &CStreamer::ForEachPlayerObserver, &CStreamer::ForEachVehicleObserver, &CStreamer::ForEachPickupObserver,
    &CStreamer::ForEachObjectObserver, &CStreamer::ForEachCheckpointObserver};
} // namespace

void WalkStreamObservers(EStreamKind eKind, uint32_t nEntity, StreamObserverCallback pfnCallback, void *pUser)
{
    CStreamer *pStreamer = World::Streamer();
    // The range test keeps eKind inside the table, whose entries have to stay in the order of the
    // enum.
    if (pStreamer != nullptr && eKind < STREAM_KIND_COUNT)
        (pStreamer->*kObserverWalks[eKind])(nEntity, pfnCallback, pUser);
}

void AddStreamObservers(SStreamAudience &audience, EStreamKind eKind, uint32_t nEntity, uint32_t nExcept)
{
    ForEachStreamObserver(eKind, nEntity, [&audience, nExcept](uint32_t nObserver) {
        if (nObserver != nExcept)
            audience.Add(nObserver);
    });
}

void SendToAudience(const SStreamAudience &audience, const CWireWriter &message)
{
    if (g_pNetTransport != nullptr && audience.nCount != 0)
        g_pNetTransport->SendToPlayers(audience.anSlots, audience.nCount, message);
}

void SendToStreamObservers(EStreamKind eKind, uint32_t nEntity, const CWireWriter &message)
{
    // Checked before the walk: a player's walk also tidies his list.
    if (g_pNetTransport == nullptr)
        return;
    SStreamAudience audience;
    AddStreamObservers(audience, eKind, nEntity);
    SendToAudience(audience, message);
}

void SendToStreamViewer(uint32_t nViewer, const CWireWriter &message)
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(static_cast<int32_t>(nViewer), message);
}
