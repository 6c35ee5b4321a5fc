// Answers server-browser queries on the game port before RakNet sees them.
// A query is "KALO", six bytes of the browser's own, and an opcode: 'i' for
// the information reply, 'c' for the player list, 'p' (exactly 15 bytes)
// for a ping echo. Replies start "KL04", echo the six bytes and the opcode,
// and carry little-endian integers. Anything else is left to RakNet.
//
// Runs on RakNet's receiving thread, one datagram at a time; it reads only
// the published query snapshot, under its lock, and never allocates.
#pragma once

#include "common/ServerPeer.h"
#include "server/network/QuerySnapshot.h"

#include <cstddef>
#include <cstdint>

class CQueryResponder
{
public:
    static constexpr size_t HEADER_SIZE = 11;
    static constexpr size_t PING_SIZE = 15;
    // 40 fixed bytes and the longest name, game mode and map.
    static constexpr size_t INFO_REPLY_SIZE = 40 + 127 + 63 + 63;
    // 13 fixed bytes and a length byte and 23 name bytes for each slot.
    static constexpr size_t PLAYER_LIST_REPLY_SIZE = 13 + QUERY_MAX_PLAYERS * 24;

    explicit CQueryResponder(const CQuerySnapshot &Snapshot) : m_Snapshot(Snapshot) {}
    CQueryResponder(const CQueryResponder &) = delete;
    CQueryResponder &operator=(const CQueryResponder &) = delete;

    // The reply to one datagram, or null when the datagram is not a query
    // this server answers. The reply lives in the responder's own buffer
    // until the next call.
    const uint8_t *BuildReply(const uint8_t *pData, size_t nLength, size_t &nReplyLength);

private:
    size_t BuildInfoReply(const uint8_t *pQuery);
    size_t BuildPlayerListReply(const uint8_t *pQuery);
    size_t BuildPingReply(const uint8_t *pQuery);

    const CQuerySnapshot &m_Snapshot;
    uint8_t m_aInfoReply[INFO_REPLY_SIZE];
    uint8_t m_aPlayerListReply[PLAYER_LIST_REPLY_SIZE];
    uint8_t m_aPingReply[PING_SIZE];
};

// The transport's datagram hook (CNetTransport::SetQueryHook).
// True when the datagram was a query and is consumed (a reply went out from
// the game socket, or its send failed, or it was beyond the rate limits of
// QueryRateLimit.h and goes unanswered); false when RakNet should process it.
// nAddress is the sender's IPv4 address as it arrived (network order), nPort
// in host order.
bool HandleServerQuery(RakNet::RakNetSocket2 *pSocket, uint32_t nAddress, uint16_t nPort, const uint8_t *pData,
                       size_t nLength);
