// Takes one game message apart by the conventions CWireWriter states (see
// WireWriter.h), reading the payload in place without copying it.
//
// Reading never runs past the payload: a field the payload is too short for
// reads as zero (an empty text, a clear flag, zeroed bytes), and from then on
// the reader is exhausted, so every later field reads as zero too. What the
// bytes after a cut field would have meant is unknowable, and a message is
// either whole or treated as zeros to its end.
#pragma once

#include "common/WireBlock.h"

#include <BitStream.h>
#include <cstddef>
#include <cstdint>

// Splits a received packet into its message number and payload: an empty
// packet, a timestamp marker (27) without its 4-byte time and a number byte,
// or a two-byte number cut after its first byte answer false. A leading 27
// and its time are skipped. First bytes 134..144 start a two-byte number
// (256..3071). On success nPayloadOffset is the index of the first payload
// byte (it may equal nLength: an empty payload).
bool ParseMessageId(const uint8_t *pData, size_t nLength, int &nNumber, size_t &nPayloadOffset);

class CWireReader
{
public:
    // The reader looks at the bytes; it neither copies nor frees them, so
    // they must outlive it.
    CWireReader(const uint8_t *pData, size_t nLength);
    CWireReader(const CWireReader &) = delete;
    CWireReader &operator=(const CWireReader &) = delete;

    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    int8_t ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }
    float ReadFloat();
    double ReadDouble();
    bool ReadFlag();

    // The bytes of a text whose length was already read: takes
    // min(nLength, nBufferSize - 1) bytes into szOut and NUL-terminates it;
    // bytes beyond that are left in the stream, so reading continues right
    // after the bytes taken. Answers the number of bytes taken. A payload too
    // short for them leaves szOut empty. nBufferSize 0 takes nothing.
    size_t ReadTextBytes(char *szOut, size_t nBufferSize, size_t nLength);
    // A length prefix of nPrefixBits (8, 16 or 32) and its text, taken as
    // ReadTextBytes does (capped at nBufferSize - 1, the rest left). Answers
    // the length the prefix declared.
    uint32_t ReadText(char *szOut, size_t nBufferSize, int nPrefixBits);

    // Raw bytes as they are; zeroed when the payload is too short.
    void ReadBytes(void *pOut, size_t nLength);
    // A block of nSize bytes, reversed back into the record's image, ready
    // to be taken apart field by field; all zero when the payload is short.
    void ReadBlock(CWireBlock &block, size_t nSize);

    // Skips whole bytes; false (and exhausted) when fewer remain.
    bool SkipBytes(size_t nLength);

    // True once a read needed more than remained.
    bool HasFailed() const { return m_bFailed; }
    size_t GetUnreadBits() const;
    size_t GetUnreadBytes() const { return GetUnreadBits() / 8; }

private:
    bool TakeBits(uint8_t *pOut, size_t nBits);
    void Exhaust();
    uint64_t ReadBigEndian(size_t nBytes);

    RakNet::BitStream m_Stream;
    bool m_bFailed = false;
};
