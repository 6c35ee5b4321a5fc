/*
 * Checks that the backlog gives back queued messages in order, with their bytes, bit count,
 * priority, reliability and channel unchanged. Messages are filled with predictable bytes, pushed,
 * then read through TakeFront, which pairs Front with PopFront. One test picks sizes around the
 * chunk boundary, the other mixes adding and taking over many chunks and then reuses the backlog
 * after Clear.
 */
#include "common/SendBacklog.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Owns its bytes, so it can be compared after the message has been popped.
struct SStored
{
    std::vector<uint8_t> bytes;
    RakNet::BitSize_t nBits;
    PacketPriority ePriority;
    PacketReliability eReliability;
    char nChannel;
};

// Seed 1 gives 1, 8, 15 and so on, wrapping at 256. Neighbouring seeds differ at every index, so a
// swapped message or shifted byte shows.
std::vector<uint8_t> Pattern(size_t nSize, uint8_t nSeed)
{
    std::vector<uint8_t> bytes(nSize);
    for (size_t i = 0; i < nSize; ++i)
        bytes[i] = static_cast<uint8_t>(nSeed + i * 7);
    return bytes;
}

SStored TakeFront(CSendBacklog &backlog)
{
    CSendBacklog::SMessage message{};
    EXPECT_TRUE(backlog.Front(message));
    // Copied before PopFront, so nothing depends on pData staying valid afterwards. Bits round up
    // to whole bytes: 3 give 1 and 313 give 40.
    SStored stored{std::vector<uint8_t>(message.pData, message.pData + (message.nBits + 7) / 8), message.nBits,
                   message.ePriority, message.eReliability, message.nChannel};
    backlog.PopFront();
    return stored;
}
} // namespace

// Messages come out as they went in, oldest first, whatever their sizes:
// bit counts that are no whole bytes, the delivery class, messages that fill
// a chunk to the byte or are larger than a chunk.
TEST(SendBacklog, KeepsOrderBitsAndDeliveryClassAcrossChunks)
{
    const size_t nChunk = CSendBacklog::CHUNK_SIZE;
    struct SCase
    {
        size_t nBytes;
        RakNet::BitSize_t nBits;
        PacketPriority ePriority;
        PacketReliability eReliability;
        char nChannel;
    };
    // With 7 bytes of overhead per message, the first two take 8 and 47. The third takes 7 +
    // (nChunk - 62), which brings the sum to exactly nChunk.
    const SCase aCases[] = {
        {1, 3, HIGH_PRIORITY, RELIABLE_ORDERED, 0},
        {40, 313, HIGH_PRIORITY, UNRELIABLE, 0},
        {nChunk - 7 - 1 - 7 - 40 - 7, static_cast<RakNet::BitSize_t>((nChunk - 62) * 8), LOW_PRIORITY, RELIABLE, 1},
        {nChunk * 3, static_cast<RakNet::BitSize_t>(nChunk * 3 * 8), MEDIUM_PRIORITY, RELIABLE_ORDERED, 2},
        {2, 16, IMMEDIATE_PRIORITY, RELIABLE_SEQUENCED, 31},
    };
    CSendBacklog backlog;
    size_t nBytes = 0;
    uint8_t nSeed = 1;
    for (const SCase &c : aCases)
    {
        const std::vector<uint8_t> bytes = Pattern(c.nBytes, nSeed++);
        ASSERT_TRUE(backlog.Push(bytes.data(), c.nBits, c.ePriority, c.eReliability, c.nChannel));
        // GetByteCount includes the 7 bytes of overhead, not just the payload.
        nBytes += 7 + c.nBytes;
    }
    EXPECT_EQ(backlog.GetMessageCount(), 5u);
    EXPECT_EQ(backlog.GetByteCount(), nBytes);
    // Restarting the seed regenerates the patterns in push order.
    nSeed = 1;
    for (const SCase &c : aCases)
    {
        const SStored stored = TakeFront(backlog);
        EXPECT_EQ(stored.bytes, Pattern(c.nBytes, nSeed++));
        EXPECT_EQ(stored.nBits, c.nBits);
        EXPECT_EQ(stored.ePriority, c.ePriority);
        EXPECT_EQ(stored.eReliability, c.eReliability);
        EXPECT_EQ(stored.nChannel, c.nChannel);
    }
    EXPECT_TRUE(backlog.IsEmpty());
    EXPECT_EQ(backlog.GetByteCount(), 0u);
    CSendBacklog::SMessage message{};
    EXPECT_FALSE(backlog.Front(message));
}

// Taking and adding in turn, as a tick feeds RakNet while the streamer adds
// more, over many chunks; and a cleared backlog starts empty.
TEST(SendBacklog, InterleavedPushAndPopThenClear)
{
    CSendBacklog backlog;
    uint32_t nNextIn = 0;
    uint32_t nNextOut = 0;
    for (int nRound = 0; nRound < 200; ++nRound)
    {
        // Each round adds 50 and takes 30, so 200 rounds leave 10000 - 6000 = 4000 messages for
        // Clear to drop.
        for (int i = 0; i < 50; ++i, ++nNextIn)
        {
            // The first two bytes carry the message's number, low byte first, so a lost or
            // reordered message is noticed at once.
            const uint8_t aBytes[4] = {static_cast<uint8_t>(nNextIn), static_cast<uint8_t>(nNextIn >> 8), 0xAB, 0xCD};
            ASSERT_TRUE(backlog.Push(aBytes, 32, HIGH_PRIORITY, RELIABLE_ORDERED, 0));
        }
        for (int i = 0; i < 30; ++i, ++nNextOut)
        {
            const SStored stored = TakeFront(backlog);
            ASSERT_EQ(stored.bytes.size(), 4u);
            ASSERT_EQ(stored.bytes[0] | stored.bytes[1] << 8, static_cast<int>(nNextOut & 0xFFFF));
        }
    }
    EXPECT_EQ(backlog.GetMessageCount(), nNextIn - nNextOut);
    backlog.Clear();
    EXPECT_TRUE(backlog.IsEmpty());
    EXPECT_EQ(backlog.GetByteCount(), 0u);
    const uint8_t nByte = 7;
    ASSERT_TRUE(backlog.Push(&nByte, 8, HIGH_PRIORITY, UNRELIABLE, 0));
    EXPECT_EQ(TakeFront(backlog).bytes, std::vector<uint8_t>{7});
}
