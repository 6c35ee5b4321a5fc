/*
 * Splits off a packet's message number, then hands out the payload field by field from a RakNet
 * bit stream laid over the caller's bytes. ParseMessageId comes first and gives the offset at
 * which a reader should start. The reads draw their bits through TakeBits, which checks the
 * remaining length and keeps the failed state. Once a read fails, the stream stands at its end and
 * later fields come back as zero.
 */
#include "common/WireReader.h"

#include "common/WireWriter.h"

#include <MessageIdentifiers.h>
#include <cstring>

namespace
{
// RakNet's marker of a timestamped message, followed by its 4-byte time.
constexpr uint8_t TIMESTAMP_MARKER = 27;
// The marker byte plus the 4 bytes of time.
constexpr size_t TIMESTAMP_LENGTH = 5;
// Stops the build if RakNet's own identifier ever differs from the literal.
static_assert(TIMESTAMP_MARKER == ID_TIMESTAMP);
// A bit stream counts bits in 32 bits; no packet comes near this.
constexpr size_t MAX_READ_LENGTH = UINT32_MAX / 8;

// Null becomes length 0, so a reader over it is simply empty; the cap keeps the length in bits
// within 32 bits.
size_t ClampLength(const uint8_t *pData, size_t nLength)
{
    if (pData == nullptr)
        return 0;
    return nLength < MAX_READ_LENGTH ? nLength : MAX_READ_LENGTH;
}
} // namespace

// Both outputs are written only on success; after false they hold whatever the caller put there.
bool ParseMessageId(const uint8_t *pData, size_t nLength, int &nNumber, size_t &nPayloadOffset)
{
    if (pData == nullptr || nLength == 0)
        return false;
    size_t nPosition = 0;
    if (pData[0] == TIMESTAMP_MARKER)
    {
        // Six bytes are the least: marker, time and one byte of number.
        if (nLength < TIMESTAMP_LENGTH + 1)
            return false;
        nPosition = TIMESTAMP_LENGTH;
    }
    const uint8_t nFirst = pData[nPosition];
    if (nFirst >= CWireWriter::FIRST_WIDE_BYTE && nFirst <= CWireWriter::LAST_WIDE_BYTE)
    {
        if (nPosition + 1 >= nLength)
            return false;
        // Undoes the bias: 0x86 0x2C gives (134 - 133) << 8 | 44 = 300.
        nNumber = (nFirst - CWireWriter::WIDE_NUMBER_BIAS) << 8 | pData[nPosition + 1];
        nPayloadOffset = nPosition + 2;
        return true;
    }
    // First bytes below 134 or above 144 are the number itself.
    nNumber = nFirst;
    nPayloadOffset = nPosition + 1;
    return true;
}

CWireReader::CWireReader(const uint8_t *pData, size_t nLength)
    // The stream only reads; RakNet's constructor merely lacks a const form.
    : m_Stream(const_cast<uint8_t *>(pData), static_cast<unsigned int>(ClampLength(pData, nLength)), false)
{
}

void CWireReader::Exhaust()
{
    m_bFailed = true;
    // Leaves no unread bits, so the length checks of later reads fail as well.
    m_Stream.SetReadOffset(m_Stream.GetNumberOfBitsUsed());
}

size_t CWireReader::GetUnreadBits() const
{
    return m_Stream.GetNumberOfUnreadBits();
}

bool CWireReader::TakeBits(uint8_t *pOut, size_t nBits)
{
    const size_t nBytes = (nBits + 7) / 8;
    // Zero bits leave pOut untouched, and still answer false if an earlier read failed.
    if (nBits == 0)
        return !m_bFailed;
    if (m_bFailed || nBits > GetUnreadBits())
    {
        Exhaust();
        // Zeroes every byte the bits would have touched, so callers may use the output without
        // testing the result.
        memset(pOut, 0, nBytes);
        return false;
    }
    // The last argument right-aligns a partial byte, so a single flag bit arrives as 1 and not as
    // 0x80.
    m_Stream.ReadBits(pOut, static_cast<RakNet::BitSize_t>(nBits), true);
    return true;
}

// nBytes may be at most 8, the size of the local buffer. The bytes 01 2C become 1 << 8 | 0x2C =
// 300.
uint64_t CWireReader::ReadBigEndian(size_t nBytes)
{
    uint8_t aBytes[8];
    TakeBits(aBytes, nBytes * 8);
    uint64_t nValue = 0;
    for (size_t i = 0; i < nBytes; ++i)
        nValue = nValue << 8 | aBytes[i];
    return nValue;
}

uint8_t CWireReader::ReadUInt8()
{
    return static_cast<uint8_t>(ReadBigEndian(1));
}
uint16_t CWireReader::ReadUInt16()
{
    return static_cast<uint16_t>(ReadBigEndian(2));
}
uint32_t CWireReader::ReadUInt32()
{
    return static_cast<uint32_t>(ReadBigEndian(4));
}
uint64_t CWireReader::ReadUInt64()
{
    return ReadBigEndian(8);
}

float CWireReader::ReadFloat()
{
    const uint32_t nBits = ReadUInt32();
    float fValue;
    memcpy(&fValue, &nBits, sizeof(fValue));
    return fValue;
}

double CWireReader::ReadDouble()
{
    const uint64_t nBits = ReadUInt64();
    double fValue;
    memcpy(&fValue, &nBits, sizeof(fValue));
    return fValue;
}

bool CWireReader::ReadFlag()
{
    uint8_t nBit = 0;
    TakeBits(&nBit, 1);
    return nBit != 0;
}

size_t CWireReader::ReadTextBytes(char *szOut, size_t nBufferSize, size_t nLength)
{
    if (nBufferSize == 0)
        return 0;
    const size_t nTake = nLength < nBufferSize - 1 ? nLength : nBufferSize - 1;
    // Also false for an empty text on a reader that has already failed; the result is an empty
    // string either way.
    if (!TakeBits(reinterpret_cast<uint8_t *>(szOut), nTake * 8))
    {
        szOut[0] = '\0';
        return 0;
    }
    szOut[nTake] = '\0';
    return nTake;
}

// A return value of nBufferSize or more means the text was cut. With a declared length of 300 and
// a buffer of 256, 255 bytes are taken and 45 remain, which the caller must skip before reading
// the next field.
uint32_t CWireReader::ReadText(char *szOut, size_t nBufferSize, int nPrefixBits)
{
    uint32_t nLength;
    if (nPrefixBits == 8)
        nLength = ReadUInt8();
    else if (nPrefixBits == 16)
        nLength = ReadUInt16();
    else if (nPrefixBits == 32)
        nLength = ReadUInt32();
    else
        nLength = 0;
    ReadTextBytes(szOut, nBufferSize, nLength);
    return nLength;
}

void CWireReader::ReadBytes(void *pOut, size_t nLength)
{
    if (nLength == 0)
        return;
    // Compared in bytes before the multiplication by 8 below, so a huge length cannot wrap into a
    // small one.
    if (m_bFailed || nLength > GetUnreadBytes())
    {
        Exhaust();
        memset(pOut, 0, nLength);
        return;
    }
    TakeBits(static_cast<uint8_t *>(pOut), nLength * 8);
}

void CWireReader::ReadBlock(CWireBlock &block, size_t nSize)
{
    // Bytes beyond the cap stay in the stream.
    if (nSize > CWireBlock::MAX_SIZE)
        nSize = CWireBlock::MAX_SIZE;
    uint8_t aWire[CWireBlock::MAX_SIZE];
    TakeBits(aWire, nSize * 8);
    uint8_t aImage[CWireBlock::MAX_SIZE];
    // The last wire byte becomes the first image byte, which also turns each big-endian field back
    // to little-endian. After a failed read the buffer is all zeros, so the block still gets nSize
    // bytes.
    for (size_t i = 0; i < nSize; ++i)
        aImage[i] = aWire[nSize - 1 - i];
    block.Assign(aImage, nSize);
}

bool CWireReader::SkipBytes(size_t nLength)
{
    if (m_bFailed || nLength > GetUnreadBytes())
    {
        Exhaust();
        return false;
    }
    // The offset is in bits, so skipping works from the middle of a byte, for instance after a
    // flag.
    m_Stream.SetReadOffset(m_Stream.GetReadOffset() + static_cast<RakNet::BitSize_t>(nLength * 8));
    return true;
}
