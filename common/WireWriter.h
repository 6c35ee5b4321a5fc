// Builds one game message on a RakNet bit stream by the protocol's wire
// conventions, stated here once for every sender:
//  - the message number first: one byte below 256, else the 16-bit value
//    number + 0x8500 big-endian (256 is 0x86 0x00, 300 is 0x86 0x2C);
//  - fields packed bit after bit with no alignment, the first bit of a byte
//    being its most significant; a flag is one bit;
//  - integers and floats wider than a byte big-endian;
//  - a text is a length prefix of the width its message states (8, 16 or 32
//    bits) and the bytes, no terminator;
//  - a fixed record as one block: its little-endian image reversed as a whole;
//  - digests and raw data copied unchanged.
// The char* overloads of RakNet's BitStream write RakNet's own string format,
// which is not ours: nothing here uses them.
#pragma once

#include "common/WireBlock.h"

#include <BitStream.h>
#include <cstddef>
#include <cstdint>

class CWireWriter
{
public:
    // Numbers from 256 up take two bytes, the first this bias plus the high
    // byte (1..11): the readers take a first byte of 134..144 as the start of
    // a two-byte number, which covers 256..3071.
    static constexpr uint8_t WIDE_NUMBER_BIAS = 0x85;
    static constexpr uint8_t FIRST_WIDE_BYTE = WIDE_NUMBER_BIAS + 1;
    static constexpr uint8_t LAST_WIDE_BYTE = 144;
    static constexpr int MAX_MESSAGE_NUMBER = (LAST_WIDE_BYTE - WIDE_NUMBER_BIAS) << 8 | 0xFF;
    // A bit stream counts its bits in 32 bits: no one write may exceed this.
    static constexpr size_t MAX_RAW_LENGTH = UINT32_MAX / 8;

    CWireWriter() = default;
    // Starts the message with its number (see WriteMessageId).
    explicit CWireWriter(int nMessageNumber);

    // Writes the number by the convention above and remembers it as the
    // message's number (the delivery class is looked up by it). A number
    // outside 0..3071, or one of 134..144 (which no reader could tell from
    // the first byte of a two-byte number), writes nothing and answers false.
    bool WriteMessageId(int nNumber);
    // The encoding alone: the number of bytes (1 or 2, or 0 for a number
    // that cannot be written) put into aOut.
    static size_t EncodeMessageId(int nNumber, uint8_t aOut[2]);

    void WriteUInt8(uint8_t nValue);
    void WriteUInt16(uint16_t nValue);
    void WriteUInt32(uint32_t nValue);
    void WriteUInt64(uint64_t nValue);
    void WriteInt8(int8_t nValue) { WriteUInt8(static_cast<uint8_t>(nValue)); }
    void WriteInt16(int16_t nValue) { WriteUInt16(static_cast<uint16_t>(nValue)); }
    void WriteInt32(int32_t nValue) { WriteUInt32(static_cast<uint32_t>(nValue)); }
    void WriteInt64(int64_t nValue) { WriteUInt64(static_cast<uint64_t>(nValue)); }
    void WriteFloat(float fValue);
    void WriteDouble(double fValue);
    void WriteFlag(bool bValue);

    // A text with a length prefix of nPrefixBits (8, 16 or 32). A text longer
    // than its prefix can count is cut to the prefix's maximum, so the prefix
    // always matches the bytes that follow (a 32-bit prefix counts at most
    // MAX_RAW_LENGTH). Any other width writes nothing.
    void WriteText(const char *szText, size_t nLength, int nPrefixBits);
    // The same for a NUL-terminated text.
    void WriteText(const char *szText, int nPrefixBits);

    // Raw bytes (a digest, data) as they are; more than MAX_RAW_LENGTH writes
    // nothing.
    void WriteBytes(const void *pData, size_t nLength);
    // A record's image reversed byte for byte as a whole.
    void WriteBlock(const CWireBlock &block);

    RakNet::BitStream &GetStream() { return m_Stream; }
    const RakNet::BitStream &GetStream() const { return m_Stream; }
    // The number written by WriteMessageId (or the constructor); -1 before.
    int GetMessageNumber() const { return m_nMessageNumber; }
    // Whole bytes the message occupies (its bits rounded up).
    size_t GetByteLength() const;
    const uint8_t *GetData() const;

private:
    void WriteBigEndian(uint64_t nValue, size_t nBytes);

    RakNet::BitStream m_Stream;
    int m_nMessageNumber = -1;
};
