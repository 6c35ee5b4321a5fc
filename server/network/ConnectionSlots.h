// The connection state of each transport slot as the join handshake moves it
// (none, awaiting the join request, joined) and the guards every client
// message passes before it is handled.
#pragma once

#include "common/NetTransport.h"

#include <cstddef>
#include <cstdint>

// A new connection must send its join request within this time.
constexpr uint32_t JOIN_REQUEST_DEADLINE_MS = 2500;

// RakNet's notices as the connection-lost handler receives them.
constexpr int RAKNET_NOTICE_DISCONNECTION = 21;
constexpr int RAKNET_NOTICE_CONNECTION_LOST = 22;

// True when a join request must be dropped: the slot is not awaiting one.
// Logs why and removes the connection silently.
bool DropUnlessAwaitingJoin(int nSlot);
// True when any other client message must be dropped: the slot has not
// joined. Logs why and removes the connection silently.
bool DropUnlessJoined(int nSlot);

int32_t HandleConnectionLost(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
int32_t HandleNewConnection(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
// Logs a connection the transport closed for what it made the server hold;
// its player, if any, leaves through the connection-lost notice that follows.
int32_t HandleHeldDataExceeded(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
int32_t HandleQuit(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);

// Registers the connection notices, the join request and the quit message.
void RegisterConnectionHandlers(CNetTransport *pTransport);
