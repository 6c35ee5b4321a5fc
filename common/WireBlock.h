// A fixed record that travels as one block (a vector, a quaternion, a sync
// record, a settings block): its fields packed little-endian one after the
// other, with no padding, in the record's own order. On the wire the whole
// image is reversed byte for byte, so the last field arrives first and every
// field arrives big-endian; CWireWriter::WriteBlock and CWireReader::ReadBlock
// do the reversal. Records are built and taken apart field by field here,
// never by overlaying a struct, so compiler padding can never reach the wire.
#pragma once

#include <cstddef>
#include <cstdint>

class CWireBlock
{
public:
    // The largest record of the protocol is the 59-byte vehicle sync record;
    // this leaves room without making the block a heap object.
    static constexpr size_t MAX_SIZE = 128;

    CWireBlock();

    // Building: each call appends one field at the end of the image. A field
    // that no longer fits is not written and marks the block as overflowed.
    void PutUInt8(uint8_t nValue);
    void PutUInt16(uint16_t nValue);
    void PutUInt32(uint32_t nValue);
    void PutUInt64(uint64_t nValue);
    void PutInt8(int8_t nValue) { PutUInt8(static_cast<uint8_t>(nValue)); }
    void PutInt16(int16_t nValue) { PutUInt16(static_cast<uint16_t>(nValue)); }
    void PutInt32(int32_t nValue) { PutUInt32(static_cast<uint32_t>(nValue)); }
    void PutFloat(float fValue);
    void PutBytes(const void *pData, size_t nLength);

    // Taking apart: each call takes the next field from the cursor; a field
    // beyond the image reads as zero.
    uint8_t GetUInt8();
    uint16_t GetUInt16();
    uint32_t GetUInt32();
    uint64_t GetUInt64();
    int8_t GetInt8() { return static_cast<int8_t>(GetUInt8()); }
    int16_t GetInt16() { return static_cast<int16_t>(GetUInt16()); }
    int32_t GetInt32() { return static_cast<int32_t>(GetUInt32()); }
    float GetFloat();
    void GetBytes(void *pOut, size_t nLength);

    // The image (little-endian fields in record order) and its size.
    const uint8_t *GetData() const { return m_aData; }
    size_t GetSize() const { return m_nSize; }
    bool HasOverflowed() const { return m_bOverflowed; }

    // Replaces the image with these bytes (cut at MAX_SIZE) and rewinds the
    // cursor; used by the reader after undoing the wire's reversal.
    void Assign(const uint8_t *pData, size_t nLength);

private:
    void PutLittleEndian(uint64_t nValue, size_t nBytes);
    uint64_t GetLittleEndian(size_t nBytes);

    uint8_t m_aData[MAX_SIZE];
    size_t m_nSize = 0;
    size_t m_nCursor = 0;
    bool m_bOverflowed = false;
};
