// What the placed entities share: the streamer of the running server, and
// the one fan-out to the players who have an entity streamed in.
#pragma once

#include "server/world/Streamer.h"

#include <cstdint>

class CQuaternion;
class CWireWriter;

// Calls pfnCallback for every player who has the entity of that kind
// streamed in: a player's observers in the order of his observer list, the
// other kinds' observers in slot order. Nothing without a streamer.
void WalkStreamObservers(EStreamKind eKind, uint32_t nEntity, StreamObserverCallback pfnCallback, void *pUser);

template <typename TEach> bool CallStreamObserver(uint32_t nObserver, uint32_t, void *pUser)
{
    (*static_cast<TEach *>(pUser))(nObserver);
    return true;
}

// The same walk with fnEach(nObserver) for each, for messages whose bytes
// differ per observer. A template rather than a std::function: the relay
// runs it for every player every tick.
template <typename TEach> void ForEachStreamObserver(EStreamKind eKind, uint32_t nEntity, TEach fnEach)
{
    WalkStreamObservers(eKind, nEntity, &CallStreamObserver<TEach>, &fnEach);
}

// A player's observers, then the player himself (whether or not there is a
// streamer): the receivers of what his own client shows as well.
template <typename TEach> void ForEachObserverThenHimself(uint32_t nPlayer, TEach fnEach)
{
    ForEachStreamObserver(STREAM_KIND_PLAYER, nPlayer, fnEach);
    fnEach(nPlayer);
}

// The receivers of one message that is written once and handed to the
// transport once for all of them, in the order they were added.
struct SStreamAudience
{
    // Every observer, and the player himself after his observers.
    int32_t anSlots[CStreamer::kMaxPlayers + 1];
    uint32_t nCount = 0;

    void Add(uint32_t nSlot)
    {
        if (nCount < CStreamer::kMaxPlayers + 1)
            anSlots[nCount++] = static_cast<int32_t>(nSlot);
    }
};

// Adds the entity's observers, all but nExcept (kStreamNoPlayer excepts
// nobody). Nothing without a streamer.
void AddStreamObservers(SStreamAudience &audience, EStreamKind eKind, uint32_t nEntity,
                        uint32_t nExcept = kStreamNoPlayer);
// Nothing for an empty audience or without a transport.
void SendToAudience(const SStreamAudience &audience, const CWireWriter &message);

// The same bytes to every observer of the entity; nothing without a streamer
// or a transport.
void SendToStreamObservers(EStreamKind eKind, uint32_t nEntity, const CWireWriter &message);
// The message to one player's client.
void SendToStreamViewer(uint32_t nViewer, const CWireWriter &message);
