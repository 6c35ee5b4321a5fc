// What the placed entities share: the streamer of the running server, and
// sending one message to every player who has an entity streamed in.
#pragma once

#include "server/world/Streamer.h"

#include <cstdint>

class CQuaternion;
class CWireWriter;

// One of the streamer's observer walks (ForEachObjectObserver and the like).
using StreamObserverWalk = void (CStreamer::*)(uint32_t, StreamObserverCallback, void *);

// The streamer of the running server; null before it exists and after it
// is freed.
CStreamer *GetServerStreamer();

// The message is built once by the caller and handed to the transport once
// for all the observers, in slot order. Nothing without a streamer.
void SendToStreamObservers(StreamObserverWalk pfnWalk, uint32_t nEntity, const CWireWriter &message);
// The message to one player's client.
void SendToStreamViewer(uint32_t nViewer, const CWireWriter &message);
