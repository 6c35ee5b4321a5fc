// The messages one connection has to wait for, in the order they were sent,
// packed byte by byte: the bits, the delivery class, then the bytes.
//
// RakNet keeps every queued message in a structure of its own, a few hundred
// bytes beside the message itself, until the client has acknowledged it. A
// burst of thousands of messages to one player (everything around him at a
// spawn) would hold all of them there at once; waiting here, each costs its
// bytes and seven more, and RakNet gets them as it sends.
//
// The storage is a list of chunks, so that memory follows the backlog as it
// grows and drains. Main thread only.
#pragma once

#include <PacketPriority.h>
#include <RakNetTypes.h>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CSendBacklog
{
public:
    // A message as it leaves the backlog; pData is valid until the next call.
    struct SMessage
    {
        const uint8_t *pData;
        RakNet::BitSize_t nBits;
        PacketPriority ePriority;
        PacketReliability eReliability;
        char nChannel;
    };

    // Bytes per chunk; a message larger than that gets a chunk of its own.
    static constexpr size_t CHUNK_SIZE = 16384;

    bool IsEmpty() const { return m_nMessages == 0; }
    size_t GetMessageCount() const { return m_nMessages; }
    // The stored bytes: the messages and their headers.
    size_t GetByteCount() const { return m_nBytes; }

    // False (nothing stored) when memory runs out.
    bool Push(const uint8_t *pData, RakNet::BitSize_t nBits, PacketPriority ePriority, PacketReliability eReliability,
              char nChannel);
    // The oldest message; false when empty.
    bool Front(SMessage &message) const;
    void PopFront();
    void Clear();

private:
    struct SChunk
    {
        std::vector<uint8_t> bytes;
        size_t nRead = 0;
    };

    std::deque<std::unique_ptr<SChunk>> m_Chunks;
    size_t m_nMessages = 0;
    size_t m_nBytes = 0;
};
