// What the client-message handlers share: the lock a handler holds on the
// sender across the owner's call.
#pragma once

#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"

#include <cstdint>

class CNetTransport;
class CWireBlock;
class CWireReader;

// Calls fnCall(player) with the sender's player locked, so that a plugin
// deleting him during the call only marks him; nothing without a player.
// Handlers are the entry points of client messages: the methods they call
// rely on this lock for the sender.
template <typename TCall> void WithSenderLocked(int32_t nSlot, TCall &&fnCall)
{
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    if (pPlayer == nullptr)
        return;
    CEntityLock lock(pPlayer);
    fnCall(*pPlayer);
}

// Bytes of a text the payload actually holds, at most nCap.
uint32_t ArrivedTextLength(const CWireReader &reader, uint32_t nDeclared, uint32_t nCap);

// The handler groups register their own numbers.
void RegisterSyncMessageHandlers(CNetTransport *pTransport);
void RegisterPlayerMessageHandlers(CNetTransport *pTransport);
void RegisterAdminMessageHandlers(CNetTransport *pTransport);
void RegisterWorldMessageHandlers(CNetTransport *pTransport);
