#include "server/world/EntityObservers.h"

#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/Quaternion.h"
#include "server/core/World.h"

namespace
{
struct SObserverList
{
    int32_t anSlots[CStreamer::kMaxPlayers];
    uint32_t nCount = 0;
};

bool CollectObserver(uint32_t nObserver, uint32_t, void *pUser)
{
    SObserverList *pList = static_cast<SObserverList *>(pUser);
    if (pList->nCount < CStreamer::kMaxPlayers)
        pList->anSlots[pList->nCount++] = static_cast<int32_t>(nObserver);
    return true;
}
} // namespace

CStreamer *GetServerStreamer()
{
    return World::Streamer();
}

void SendToStreamObservers(StreamObserverWalk pfnWalk, uint32_t nEntity, const CWireWriter &message)
{
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr || g_pNetTransport == nullptr)
        return;
    SObserverList list;
    (pStreamer->*pfnWalk)(nEntity, CollectObserver, &list);
    if (list.nCount != 0)
        g_pNetTransport->SendToPlayers(list.anSlots, list.nCount, message);
}

void SendToStreamViewer(uint32_t nViewer, const CWireWriter &message)
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(static_cast<int32_t>(nViewer), message);
}
