// A received packet as the transport's router takes it apart: the message
// number (with RakNet's timestamp marker and two-byte numbers), then the
// payload read field by field in an order the input chooses, as a handler
// would. Nothing may read past the payload, and once a read fails every
// later field must read as zero.
//
// Input: one byte n (taken modulo 64), n bytes of read operations, then the
// packet.
#include "common/WireReader.h"

#include <cstdlib>
#include <cstring>

static void CheckZero(const void *pData, size_t nLength)
{
    const uint8_t *pBytes = static_cast<const uint8_t *>(pData);
    for (size_t i = 0; i < nLength; i++)
        if (pBytes[i] != 0)
            abort();
}

// One read; after the reader has failed its result must be zero.
static void ReadOne(CWireReader &reader, uint8_t nOp)
{
    bool bFailedBefore = reader.HasFailed();
    uint64_t nValue = 0;
    char szText[64];
    uint8_t aBytes[40];
    switch (nOp % 12)
    {
    case 0:
        nValue = reader.ReadUInt8();
        break;
    case 1:
        nValue = reader.ReadUInt16();
        break;
    case 2:
        nValue = reader.ReadUInt32();
        break;
    case 3:
        nValue = reader.ReadUInt64();
        break;
    case 4:
    {
        float f = reader.ReadFloat();
        memcpy(&nValue, &f, sizeof(f));
        break;
    }
    case 5:
    {
        double d = reader.ReadDouble();
        memcpy(&nValue, &d, sizeof(d));
        break;
    }
    case 6:
        nValue = reader.ReadFlag();
        break;
    case 7:
        reader.ReadText(szText, sizeof(szText), 8);
        nValue = (uint8_t)szText[0];
        break;
    case 8:
        reader.ReadText(szText, (nOp >> 4) % sizeof(szText), 16);
        break;
    case 9:
        reader.ReadText(szText, sizeof(szText), 32);
        nValue = (uint8_t)szText[0];
        break;
    case 10:
        reader.ReadBytes(aBytes, (nOp >> 4) + 1);
        if (bFailedBefore)
            CheckZero(aBytes, (nOp >> 4) + 1);
        break;
    case 11:
    {
        CWireBlock block;
        reader.ReadBlock(block, (nOp >> 4) * 2 + 1);
        break;
    }
    }
    if (bFailedBefore && nValue != 0)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    size_t nOps = pData[0] % 64;
    if (nSize < 1 + nOps)
        return 0;
    const uint8_t *pOps = pData + 1;
    const uint8_t *pPacket = pData + 1 + nOps;
    size_t nPacket = nSize - 1 - nOps;

    int nNumber = 0;
    size_t nOffset = 0;
    if (!ParseMessageId(pPacket, nPacket, nNumber, nOffset))
        return 0;
    if (nOffset > nPacket || nNumber < 0 || nNumber > 3071)
        abort();
    CWireReader reader(pPacket + nOffset, nPacket - nOffset);
    for (size_t i = 0; i < nOps; i++)
        ReadOne(reader, pOps[i]);
    if (reader.GetUnreadBytes() > nPacket - nOffset)
        abort();
    return 0;
}
