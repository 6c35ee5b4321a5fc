/*
 * Appends fields to a RakNet bit stream in call order, so the message number has to be written
 * before any payload. Integers and floats pass through WriteBigEndian, which joins texts, blocks
 * and raw data in WriteBytes, where the length limit is enforced. Flags alone go straight to the
 * stream as single bits, and fields after one may start in the middle of a byte.
 */
#include "common/WireWriter.h"

#include <cstring>

// A number that cannot be encoded leaves the stream empty and GetMessageNumber at -1.
CWireWriter::CWireWriter(int nMessageNumber)
{
    WriteMessageId(nMessageNumber);
}

size_t CWireWriter::EncodeMessageId(int nNumber, uint8_t aOut[2])
{
    if (nNumber < 0 || nNumber > MAX_MESSAGE_NUMBER)
        return 0;
    // A reader takes these bytes as the start of a two-byte number.
    if (nNumber >= FIRST_WIDE_BYTE && nNumber <= LAST_WIDE_BYTE)
        return 0;
    if (nNumber < 256)
    {
        aOut[0] = static_cast<uint8_t>(nNumber);
        return 1;
    }
    // The bias lands in the high byte: 300 is 0x012C, plus 0x8500 makes 0x862C. The largest
    // number, 3071, gives 0x90FF, whose first byte is exactly 144.
    const unsigned nWord = static_cast<unsigned>(nNumber) + (WIDE_NUMBER_BIAS << 8);
    aOut[0] = static_cast<uint8_t>(nWord >> 8);
    aOut[1] = static_cast<uint8_t>(nWord);
    return 2;
}

bool CWireWriter::WriteMessageId(int nNumber)
{
    uint8_t aBytes[2];
    const size_t nLength = EncodeMessageId(nNumber, aBytes);
    // Returning here keeps the remembered number in step with what is in the stream.
    if (nLength == 0)
        return false;
    WriteBytes(aBytes, nLength);
    m_nMessageNumber = nNumber;
    return true;
}

void CWireWriter::WriteBigEndian(uint64_t nValue, size_t nBytes)
{
    uint8_t aBytes[8];
    // Highest byte first: for two bytes the shifts are 8, then 0. nBytes may be at most 8.
    for (size_t i = 0; i < nBytes; ++i)
        aBytes[i] = static_cast<uint8_t>(nValue >> (8 * (nBytes - 1 - i)));
    WriteBytes(aBytes, nBytes);
}

void CWireWriter::WriteUInt8(uint8_t nValue)
{
    WriteBigEndian(nValue, 1);
}
void CWireWriter::WriteUInt16(uint16_t nValue)
{
    WriteBigEndian(nValue, 2);
}
void CWireWriter::WriteUInt32(uint32_t nValue)
{
    WriteBigEndian(nValue, 4);
}
void CWireWriter::WriteUInt64(uint64_t nValue)
{
    WriteBigEndian(nValue, 8);
}

void CWireWriter::WriteFloat(float fValue)
{
    uint32_t nBits;
    memcpy(&nBits, &fValue, sizeof(nBits));
    WriteUInt32(nBits);
}

void CWireWriter::WriteDouble(double fValue)
{
    uint64_t nBits;
    memcpy(&nBits, &fValue, sizeof(nBits));
    WriteUInt64(nBits);
}

void CWireWriter::WriteFlag(bool bValue)
{
    if (bValue)
        m_Stream.Write1();
    else
        m_Stream.Write0();
}

void CWireWriter::WriteText(const char *szText, size_t nLength, int nPrefixBits)
{
    uint64_t nMaxLength;
    if (nPrefixBits == 8)
        nMaxLength = UINT8_MAX;
    else if (nPrefixBits == 16)
        nMaxLength = UINT16_MAX;
    else if (nPrefixBits == 32)
        nMaxLength = MAX_RAW_LENGTH;
    else
        return;
    // WriteBytes skips null data, so a prefix other than 0 would announce bytes that never follow.
    if (szText == nullptr)
        nLength = 0;
    // A 300-character text behind an 8-bit prefix is sent as length 255 and its first 255
    // characters.
    if (nLength > nMaxLength)
        nLength = static_cast<size_t>(nMaxLength);
    WriteBigEndian(nLength, static_cast<size_t>(nPrefixBits / 8));
    WriteBytes(szText, nLength);
}

void CWireWriter::WriteText(const char *szText, int nPrefixBits)
{
    WriteText(szText, szText != nullptr ? strlen(szText) : 0, nPrefixBits);
}

void CWireWriter::WriteBytes(const void *pData, size_t nLength)
{
    // The limit keeps nLength * 8 within the stream's 32-bit count; a larger length would be
    // truncated by the cast.
    if (nLength == 0 || pData == nullptr || nLength > MAX_RAW_LENGTH)
        return;
    m_Stream.WriteBits(static_cast<const unsigned char *>(pData), static_cast<RakNet::BitSize_t>(nLength * 8), true);
}

// An image of 34 12 goes out as 12 34. Only fields that fitted the block are sent, so
// HasOverflowed is worth checking beforehand.
void CWireWriter::WriteBlock(const CWireBlock &block)
{
    const size_t nSize = block.GetSize();
    uint8_t aReversed[CWireBlock::MAX_SIZE];
    for (size_t i = 0; i < nSize; ++i)
        aReversed[i] = block.GetData()[nSize - 1 - i];
    WriteBytes(aReversed, nSize);
}

size_t CWireWriter::GetByteLength() const
{
    // Nine bits count as 2 bytes.
    return m_Stream.GetNumberOfBytesUsed();
}

const uint8_t *CWireWriter::GetData() const
{
    // Points into the stream's own buffer, which a later write may reallocate; fetch it after the
    // last field.
    return m_Stream.GetData();
}
