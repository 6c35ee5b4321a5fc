/*
 * Keeps one fixed array with a fill size and a read cursor: the Put methods append at the size,
 * the Get methods advance the cursor towards it. The cursor never passes the size, and the size
 * never passes MAX_SIZE. The bounds checks rely on this, since their unsigned subtractions would
 * otherwise wrap.
 */
#include "common/WireBlock.h"

#include <cstring>

CWireBlock::CWireBlock()
{
    memset(m_aData, 0, sizeof(m_aData));
}

void CWireBlock::PutLittleEndian(uint64_t nValue, size_t nBytes)
{
    // Comparing with the room left, instead of adding to the size, cannot overflow for any nBytes.
    if (nBytes > MAX_SIZE - m_nSize)
    {
        // The field is dropped whole, but a smaller one after it may still fit. The flag stays
        // set, so one check after the last field is enough.
        m_bOverflowed = true;
        return;
    }
    // Lowest byte first: 0x1234 in two bytes is stored as 34 12.
    for (size_t i = 0; i < nBytes; ++i)
        m_aData[m_nSize + i] = static_cast<uint8_t>(nValue >> (8 * i));
    m_nSize += nBytes;
}

uint64_t CWireBlock::GetLittleEndian(size_t nBytes)
{
    if (nBytes > m_nSize - m_nCursor)
    {
        // Moving to the end makes later fields read as zero too, instead of picking up bytes from
        // the middle of the cut field.
        m_nCursor = m_nSize;
        return 0;
    }
    uint64_t nValue = 0;
    for (size_t i = 0; i < nBytes; ++i)
        nValue |= static_cast<uint64_t>(m_aData[m_nCursor + i]) << (8 * i);
    m_nCursor += nBytes;
    return nValue;
}

void CWireBlock::PutUInt8(uint8_t nValue)
{
    PutLittleEndian(nValue, 1);
}
void CWireBlock::PutUInt16(uint16_t nValue)
{
    PutLittleEndian(nValue, 2);
}
void CWireBlock::PutUInt32(uint32_t nValue)
{
    PutLittleEndian(nValue, 4);
}
void CWireBlock::PutUInt64(uint64_t nValue)
{
    PutLittleEndian(nValue, 8);
}

void CWireBlock::PutFloat(float fValue)
{
    uint32_t nBits;
    // Copies the bit pattern; a cast would convert the value to an integer.
    memcpy(&nBits, &fValue, sizeof(nBits));
    PutUInt32(nBits);
}

void CWireBlock::PutBytes(const void *pData, size_t nLength)
{
    if (nLength > MAX_SIZE - m_nSize)
    {
        m_bOverflowed = true;
        return;
    }
    if (nLength != 0)
        memcpy(m_aData + m_nSize, pData, nLength);
    m_nSize += nLength;
}

uint8_t CWireBlock::GetUInt8()
{
    return static_cast<uint8_t>(GetLittleEndian(1));
}
uint16_t CWireBlock::GetUInt16()
{
    return static_cast<uint16_t>(GetLittleEndian(2));
}
uint32_t CWireBlock::GetUInt32()
{
    return static_cast<uint32_t>(GetLittleEndian(4));
}
uint64_t CWireBlock::GetUInt64()
{
    return GetLittleEndian(8);
}

float CWireBlock::GetFloat()
{
    uint32_t nBits = GetUInt32();
    float fValue;
    memcpy(&fValue, &nBits, sizeof(fValue));
    return fValue;
}

void CWireBlock::GetBytes(void *pOut, size_t nLength)
{
    if (nLength > m_nSize - m_nCursor)
    {
        m_nCursor = m_nSize;
        // The output is filled even on failure, so the caller never sees uninitialised bytes.
        if (nLength != 0)
            memset(pOut, 0, nLength);
        return;
    }
    if (nLength != 0)
        memcpy(pOut, m_aData + m_nCursor, nLength);
    m_nCursor += nLength;
}

void CWireBlock::Assign(const uint8_t *pData, size_t nLength)
{
    if (nLength > MAX_SIZE)
    {
        nLength = MAX_SIZE;
        m_bOverflowed = true;
    }
    // Clears what a longer earlier image left behind. pData must not point into this block, as its
    // bytes would be gone before the copy.
    memset(m_aData, 0, sizeof(m_aData));
    if (nLength != 0)
        memcpy(m_aData, pData, nLength);
    m_nSize = nLength;
    m_nCursor = 0;
}
