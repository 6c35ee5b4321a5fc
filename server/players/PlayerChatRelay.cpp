/*
 * Gathers the slots of everyone who observes a player into one array on the stack, then hands the
 * message to the transport once for the whole list. The streamer fills the array through a
 * callback, and the player himself is appended last.
 */
#include "server/players/PlayerChatRelay.h"

#include "common/NetTransport.h"
#include "server/core/Globals.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/world/Streamer.h"

namespace
{
struct SObserverSlots
{
    // One entry more than the pool has slots: the collector stops at 100, which leaves index 100
    // for the player himself.
    int32_t anSlots[PLAYER_POOL_SIZE + 1];
    uint32_t nCount = 0;
};

bool CollectObserver(uint32_t nObserver, uint32_t, void *pUser)
{
    SObserverSlots *pSlots = static_cast<SObserverSlots *>(pUser);
    if (pSlots->nCount < PLAYER_POOL_SIZE)
        pSlots->anSlots[pSlots->nCount++] = static_cast<int32_t>(nObserver);
    return true;
}
} // namespace

void SendToPlayerObservers(const CPlayer &player, const CWireWriter &message, bool bThenHimself)
{
    if (g_pNetTransport == nullptr)
        return;
    SObserverSlots slots;
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->ForEachPlayerObserver(player.GetIndex(), CollectObserver, &slots);
    if (bThenHimself)
        slots.anSlots[slots.nCount++] = player.GetIndex();
    if (slots.nCount > 0)
        g_pNetTransport->SendToPlayers(slots.anSlots, slots.nCount, message);
}
