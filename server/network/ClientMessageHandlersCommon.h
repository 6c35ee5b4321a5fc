// What the client-message handlers share: the player of the sender's slot
// and the lock a handler holds on him across the owner's call.
#pragma once

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

#include <cstdint>

class CNetTransport;
class CWireBlock;
class CWireReader;

// The player of a slot, null for a slot outside the pool or an empty one.
inline CPlayer *FindSlotPlayer(int64_t nSlot)
{
    CPlayerPool *pPool = g_pServer != nullptr ? g_pServer->GetPlayerPool() : nullptr;
    if (pPool == nullptr || nSlot < 0 || nSlot >= static_cast<int64_t>(PLAYER_POOL_SIZE))
        return nullptr;
    return pPool->Get(static_cast<uint32_t>(nSlot));
}

// Calls fnCall(player) with the sender's player locked, so that a plugin
// deleting him during the call only marks him; nothing without a player.
template <typename TCall> void WithSenderLocked(int32_t nSlot, TCall &&fnCall)
{
    CPlayer *pPlayer = FindSlotPlayer(nSlot);
    if (pPlayer == nullptr)
        return;
    pPlayer->Lock();
    fnCall(*pPlayer);
    pPlayer->Unlock();
}

// Bytes of a text the payload actually holds, at most nCap.
uint32_t ArrivedTextLength(const CWireReader &reader, uint32_t nDeclared, uint32_t nCap);

// The handler groups register their own numbers.
void RegisterSyncMessageHandlers(CNetTransport *pTransport);
void RegisterPlayerMessageHandlers(CNetTransport *pTransport);
void RegisterAdminMessageHandlers(CNetTransport *pTransport);
void RegisterWorldMessageHandlers(CNetTransport *pTransport);
