/*
 * Datagrams that begin with the query magic are turned into replies here and sent back through the
 * game socket. HandleServerQuery has the responder build the reply first, because the limiter
 * charges by its length, and only then asks whether it may go out. The information and player list
 * replies copy their data out of the shared snapshot while its lock is held; the ping reply needs
 * only the query. Each kind of reply has its own fixed buffer, which the next query of that kind
 * overwrites, so a reply must be sent before another datagram is handled.
 */
#include "server/network/QueryResponder.h"

#include "server/network/QueryRateLimit.h"

#include <GetTime.h>
#include <RakNetSocket2.h>
#include <RakNetTypes.h>
#include <cstring>
#include <random>

namespace
{
constexpr uint8_t QUERY_MAGIC[4] = {'K', 'A', 'L', 'O'};
constexpr uint8_t REPLY_MAGIC[4] = {'K', 'L', '0', '4'};

// Appends at m_nPos without checking bounds, so the buffer must hold the longest reply its caller
// can write. INFO_REPLY_SIZE and PLAYER_LIST_REPLY_SIZE are worked out from the length limits used
// below; raising a limit means raising the size with it.
class CLittleEndianWriter
{
public:
    explicit CLittleEndianWriter(uint8_t *pOut) : m_pOut(pOut) {}
    void Bytes(const void *pData, size_t nLength)
    {
        memcpy(m_pOut + m_nPos, pData, nLength);
        m_nPos += nLength;
    }
    void UInt8(uint8_t nValue) { m_pOut[m_nPos++] = nValue; }
    void UInt16(uint16_t nValue)
    {
        UInt8(static_cast<uint8_t>(nValue));
        UInt8(static_cast<uint8_t>(nValue >> 8));
    }
    void UInt32(uint32_t nValue)
    {
        UInt16(static_cast<uint16_t>(nValue));
        UInt16(static_cast<uint16_t>(nValue >> 16));
    }
    // A text with its uint32 length, at most nMax bytes of it.
    void Text32(const char *szText, size_t nMax)
    {
        // The length excludes the terminator and none is written: "abc" becomes 03 00 00 00 and
        // then the three letters.
        size_t nLength = strnlen(szText, nMax);
        UInt32(static_cast<uint32_t>(nLength));
        Bytes(szText, nLength);
    }
    // Overwrites two bytes already written and leaves m_nPos alone, so appending goes on where it
    // was.
    void PatchUInt16(size_t nPos, uint16_t nValue)
    {
        m_pOut[nPos] = static_cast<uint8_t>(nValue);
        m_pOut[nPos + 1] = static_cast<uint8_t>(nValue >> 8);
    }
    size_t Position() const { return m_nPos; }

private:
    uint8_t *m_pOut;
    size_t m_nPos = 0;
};

// The reply header: reply magic, the browser's six bytes, the opcode.
void WriteHeader(CLittleEndianWriter &Writer, const uint8_t *pQuery)
{
    Writer.Bytes(REPLY_MAGIC, sizeof(REPLY_MAGIC));
    // Seven bytes from offset 4: the browser's six and the opcode at offset 10, which makes 11
    // with the magic.
    Writer.Bytes(pQuery + 4, CQueryResponder::HEADER_SIZE - 4);
}
}

const uint8_t *CQueryResponder::BuildReply(const uint8_t *pData, size_t nLength, size_t &nReplyLength)
{
    nReplyLength = 0;
    // The length is tested before the bytes are read; it also covers pData[10] in the switch, the
    // last byte of an 11-byte header.
    if (pData == nullptr || nLength < HEADER_SIZE || memcmp(pData, QUERY_MAGIC, sizeof(QUERY_MAGIC)) != 0)
        return nullptr;
    switch (pData[10])
    {
    case 'i':
        nReplyLength = BuildInfoReply(pData);
        return m_aInfoReply;
    case 'c':
        nReplyLength = BuildPlayerListReply(pData);
        return m_aPlayerListReply;
    case 'p':
        // The ping reply copies PING_SIZE bytes out of the query, so a shorter datagram would be
        // read past its end. For 'i' and 'c' bytes after the header are ignored.
        if (nLength != PING_SIZE)
            return nullptr;
        nReplyLength = BuildPingReply(pData);
        return m_aPingReply;
    default:
        return nullptr;
    }
}

size_t CQueryResponder::BuildInfoReply(const uint8_t *pQuery)
{
    CLittleEndianWriter Writer(m_aInfoReply);
    WriteHeader(Writer, pQuery);
    // The fixed part is 11 header bytes, 12 of version, 1 for the password flag, 4 for the two
    // counts and 12 for three text lengths: 40 in all.
    m_Snapshot.Read([&Writer](const SQuerySnapshot &Snapshot) {
        // Twelve bytes, zero-filled; the last one always 0.
        uint8_t aVersion[12] = {};
        memcpy(aVersion, Snapshot.szVersion, strnlen(Snapshot.szVersion, sizeof(aVersion) - 1));
        Writer.Bytes(aVersion, sizeof(aVersion));
        Writer.UInt8(Snapshot.bPassword ? 1 : 0);
        Writer.UInt16(Snapshot.nPlayerCount);
        Writer.UInt16(Snapshot.nMaxPlayers);
        Writer.Text32(Snapshot.szServerName, 127);
        Writer.Text32(Snapshot.szGameMode, 63);
        Writer.Text32(Snapshot.szMapName, 63);
    });
    return Writer.Position();
}

size_t CQueryResponder::BuildPlayerListReply(const uint8_t *pQuery)
{
    CLittleEndianWriter Writer(m_aPlayerListReply);
    WriteHeader(Writer, pQuery);
    m_Snapshot.Read([&Writer](const SQuerySnapshot &Snapshot) {
        // The count is that of the names listed, so the reply always parses.
        size_t nCountPos = Writer.Position();
        // Holds the place of the count, which is known only after the loop has skipped the empty
        // slots.
        Writer.UInt16(0);
        uint16_t nCount = 0;
        for (const SQuerySnapshot::SPlayer &Player : Snapshot.aPlayers)
        {
            if (!Player.bPresent)
                continue;
            // With 100 names of 23 characters the reply takes 13 + 100 * 24 = 2413 bytes, the
            // whole buffer.
            size_t nName = strnlen(Player.szName, 23);
            Writer.UInt8(static_cast<uint8_t>(nName));
            Writer.Bytes(Player.szName, nName);
            ++nCount;
        }
        Writer.PatchUInt16(nCountPos, nCount);
    });
    return Writer.Position();
}

size_t CQueryResponder::BuildPingReply(const uint8_t *pQuery)
{
    memcpy(m_aPingReply, pQuery, PING_SIZE);
    // Must follow the full copy, which would otherwise put the query's magic back over the
    // reply's.
    memcpy(m_aPingReply, REPLY_MAGIC, sizeof(REPLY_MAGIC));
    return PING_SIZE;
}

bool HandleServerQuery(RakNet::RakNetSocket2 *pSocket, uint32_t nAddress, uint16_t nPort, const uint8_t *pData,
                       size_t nLength)
{
    // All datagrams come from one receiving thread, so one responder and
    // one limiter serve.
    static CQueryResponder s_Responder(GetQuerySnapshot());
    static CQueryRateLimiter s_Limiter(std::random_device{}());
    size_t nReplyLength = 0;
    const uint8_t *pReply = s_Responder.BuildReply(pData, nLength, nReplyLength);
    if (pReply == nullptr)
        return false;
    // Beyond the limits a query is still ours, and goes unanswered.
    if (pSocket == nullptr || !s_Limiter.Allow(nAddress, nReplyLength, RakNet::GetTimeUS()))
        return true;
    RakNet::RNS2_SendParameters Params;
    Params.data = reinterpret_cast<char *>(const_cast<uint8_t *>(pReply));
    Params.length = static_cast<int>(nReplyLength);
    Params.systemAddress.address.addr4.sin_family = AF_INET;
    // The address is stored as it arrived, already in network order, while the port is in host
    // order and goes through a converting setter.
    Params.systemAddress.address.addr4.sin_addr.s_addr = nAddress;
    Params.systemAddress.SetPortHostOrder(nPort);
    // A failed send is the browser's loss; the datagram was still ours.
    pSocket->Send(&Params, __FILE__, __LINE__);
    return true;
}
