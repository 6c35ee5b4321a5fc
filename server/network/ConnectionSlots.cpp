/*
 * Moves each slot through its connection states and turns away messages that arrive in the wrong
 * one. A new connection starts out awaiting its join request, HandleJoinRequest marks it joined,
 * and a lost connection sets it back to none. The two guards read that state from g_pServer and
 * drop the connection on a mismatch, so a client message handler calls its guard before it reads
 * the payload.
 */
#include "server/network/ConnectionSlots.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/network/JoinHandshake.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/plugin_api/ServerLines.h"

#include <MessageIdentifiers.h>
#include <cstring>

namespace
{
// Logs the line and drops the connection without telling the client.
bool DropWithLine(int nSlot, const char *szLine)
{
    // The line is itself the format string and gets the slot as its single argument, so each line
    // passed in needs exactly one %d.
    LogServerLine(szLine, nSlot);
    if (g_pServer != nullptr)
        g_pServer->KickConnection(nSlot, true);
    // Always true, so a guard can return this call directly as its answer to drop.
    return true;
}

// Without a server every slot reads as CONNECTION_NONE, which takes the default branch of both
// guards.
uint8_t StateOf(int nSlot)
{
    return g_pServer != nullptr ? g_pServer->GetSlotConnectionState(nSlot) : static_cast<uint8_t>(CONNECTION_NONE);
}
} // namespace

// A second join request on a joined slot ends the connection, so the handshake cannot run twice
// for one player.
bool DropUnlessAwaitingJoin(int nSlot)
{
    switch (StateOf(nSlot))
    {
    case CONNECTION_AWAITING_JOIN:
        return false;
    case CONNECTION_JOINED:
        return DropWithLine(nSlot, "Kicking player ID %d, tried to send join packet when already joined.");
    default:
        return DropWithLine(
            nSlot, "Kicking player ID %d, no record of such connection ID exists (when processing join packet).");
    }
}

// This is more than a test: when it answers true the line is logged and the kick has been
// requested, so the caller only has to return.
bool DropUnlessJoined(int nSlot)
{
    switch (StateOf(nSlot))
    {
    case CONNECTION_JOINED:
        return false;
    case CONNECTION_AWAITING_JOIN:
        return DropWithLine(nSlot, "Kicking player ID %d, tried to send a non-join packet when not yet joined.");
    default:
        return DropWithLine(nSlot, "Kicking player ID %d, no record of such connection ID exists.");
    }
}

int32_t HandleNewConnection(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    // The deadline is a point in time, not a duration: at server time 10000 it is set to 12500.
    if (g_pServer != nullptr)
        g_pServer->SetSlotConnection(nSlot, CONNECTION_AWAITING_JOIN, g_pServer->GetTime() + JOIN_REQUEST_DEADLINE_MS);
    return 0;
}

// The transport hands the connection-lost handler RakNet's own notice number.
static_assert(RAKNET_NOTICE_DISCONNECTION == ID_DISCONNECTION_NOTIFICATION &&
              RAKNET_NOTICE_CONNECTION_LOST == ID_CONNECTION_LOST);

int32_t HandleConnectionLost(int32_t nSlot, int32_t nRawNumber, const uint8_t *, uint32_t)
{
    // The range is checked before the casts below, since slot -1 would turn into 4294967295 as an
    // unsigned index.
    if (g_pServer == nullptr || nSlot < 0 || nSlot >= static_cast<int>(PLAYER_POOL_SIZE))
        return 0;
    // Notice 21 is recorded as a quit; 22, or any other number, as a timeout.
    if (CPlayerPool *pPool = g_pServer->GetPlayerPool())
        pPool->Delete(static_cast<uint32_t>(nSlot),
                      nRawNumber == RAKNET_NOTICE_DISCONNECTION ? DISCONNECT_QUIT : DISCONNECT_TIMEOUT);
    // Done last and even without a pool, so the slot still has its old state while the player is
    // being deleted.
    g_pServer->SetSlotConnection(nSlot, CONNECTION_NONE, 0);
    return 0;
}

int32_t HandleHeldDataExceeded(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    char szAddress[64] = {};
    // Copies at most 63 bytes, so the zeroed last byte always ends the text: a payload of 100
    // bytes is cut to its first 63.
    memcpy(szAddress, pPayload, nLength < sizeof(szAddress) - 1 ? nLength : sizeof(szAddress) - 1);
    LogServerLine("Closed the connection from %s at ID %d: it sent more unfinished data than any client message needs.",
                  szAddress, nSlot);
    return 0;
}

int32_t HandleQuit(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot) || g_pServer == nullptr)
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nReason = reader.ReadUInt8();
    CPlayerPool *pPool = g_pServer->GetPlayerPool();
    CPlayer *pPlayer = pPool != nullptr ? pPool->Get(static_cast<uint32_t>(nSlot)) : nullptr;
    if (pPlayer == nullptr)
        return 0;
    // Logged before the deletion, because the name is read from the player.
    LogServerLine("Disconnecting player '%s' at ID %d, sent quit packet with reason %d.", pPlayer->GetName(), nSlot,
                  nReason);
    // The client's reason byte is passed on as sent. pPlayer must not be used after this line.
    pPool->Delete(static_cast<uint32_t>(nSlot), nReason);
    g_pServer->KickConnection(nSlot, false);
    return 0;
}

void RegisterConnectionHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(CPKT_CONNECTION_LOST, HandleConnectionLost);
    pTransport->RegisterHandler(CPKT_NEW_CONNECTION, HandleNewConnection);
    pTransport->RegisterHandler(CPKT_JOIN_REQUEST, HandleJoinRequest);
    pTransport->RegisterHandler(CPKT_QUIT, HandleQuit);
    pTransport->RegisterHandler(CPKT_HELD_DATA_EXCEEDED, HandleHeldDataExceeded);
}
