/*
 * Queues messages as records laid end to end in chunks and gives them back oldest first. Push
 * appends to the last chunk, Front decodes the record at the first chunk's read offset, and
 * PopFront moves that offset past it. A record never spans two chunks, so Front can point straight
 * into storage instead of copying. The counters change together with the chunks, and a failed Push
 * leaves both as they were.
 */
#include "common/SendBacklog.h"

#include <cstring>
#include <new>

namespace
{
// Bits (4 bytes, little-endian), priority, reliability, channel.
constexpr size_t HEADER_SIZE = 7;

size_t BytesOf(RakNet::BitSize_t nBits)
{
    // Rounds up to whole bytes: 13 bits give 20 / 8 = 2, so the record takes 9 bytes with its
    // header.
    return (static_cast<size_t>(nBits) + 7) / 8;
}
} // namespace

bool CSendBacklog::Push(const uint8_t *pData, RakNet::BitSize_t nBits, PacketPriority ePriority,
                        PacketReliability eReliability, char nChannel)
{
    const size_t nRecord = HEADER_SIZE + BytesOf(nBits);
    SChunk *pChunk = m_Chunks.empty() ? nullptr : m_Chunks.back().get();
    // Compares spare capacity, not bytes already read: space before nRead is not reused, it goes
    // when the whole chunk does.
    if (pChunk == nullptr || pChunk->bytes.capacity() - pChunk->bytes.size() < nRecord)
    {
        std::unique_ptr<SChunk> pNew(new (std::nothrow) SChunk);
        if (!pNew)
            return false;
        try
        {
            pNew->bytes.reserve(nRecord > CHUNK_SIZE ? nRecord : CHUNK_SIZE);
            // If the deque cannot grow, pNew still owns the chunk and frees it on return.
            m_Chunks.push_back(std::move(pNew));
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        pChunk = m_Chunks.back().get();
    }
    const uint32_t nBitCount = static_cast<uint32_t>(nBits);
    const uint8_t aHeader[HEADER_SIZE] = {static_cast<uint8_t>(nBitCount),       static_cast<uint8_t>(nBitCount >> 8),
                                          static_cast<uint8_t>(nBitCount >> 16), static_cast<uint8_t>(nBitCount >> 24),
                                          static_cast<uint8_t>(ePriority),       static_cast<uint8_t>(eReliability),
                                          static_cast<uint8_t>(nChannel)};
    // Within the reserved capacity: no reallocation, no throw.
    pChunk->bytes.insert(pChunk->bytes.end(), aHeader, aHeader + HEADER_SIZE);
    pChunk->bytes.insert(pChunk->bytes.end(), pData, pData + BytesOf(nBits));
    ++m_nMessages;
    m_nBytes += nRecord;
    return true;
}

bool CSendBacklog::Front(SMessage &message) const
{
    if (m_nMessages == 0)
        return false;
    // A nonzero count guarantees an unread record here, because PopFront removes a chunk once it
    // is used up.
    const SChunk &chunk = *m_Chunks.front();
    const uint8_t *p = chunk.bytes.data() + chunk.nRead;
    message.nBits =
        static_cast<RakNet::BitSize_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    message.ePriority = static_cast<PacketPriority>(p[4]);
    message.eReliability = static_cast<PacketReliability>(p[5]);
    message.nChannel = static_cast<char>(p[6]);
    message.pData = p + HEADER_SIZE;
    return true;
}

void CSendBacklog::PopFront()
{
    SMessage message;
    if (!Front(message))
        return;
    SChunk &chunk = *m_Chunks.front();
    const size_t nRecord = HEADER_SIZE + BytesOf(message.nBits);
    chunk.nRead += nRecord;
    --m_nMessages;
    m_nBytes -= nRecord;
    // May remove the only chunk; the next Push then starts a new one.
    if (chunk.nRead >= chunk.bytes.size())
        m_Chunks.pop_front();
}

void CSendBacklog::Clear()
{
    m_Chunks.clear();
    m_nMessages = 0;
    m_nBytes = 0;
}
