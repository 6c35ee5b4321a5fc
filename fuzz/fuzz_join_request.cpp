// A join request's payload as a client sends it, read and checked up to the
// checks that need plugins or the player pool. Whatever the bytes, every text
// of the request must come out terminated inside its buffer. Input: one byte
// for the slot (as a signed number, so slots out of range come too), then the
// payload.
#include "common/WireReader.h"
#include "server/network/JoinHandshake.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static void CheckText(const char *szText, size_t nBuffer)
{
    if (strnlen(szText, nBuffer) >= nBuffer)
        abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    int nSlot = (int8_t)pData[0];
    CWireReader reader(pData + 1, nSize - 1);
    SJoinRequest request;
    EJoinRefusal eRefusal = ReadAndCheckJoinRequest(reader, nSlot, nullptr, request);
    if (eRefusal < JOIN_ACCEPTED || eRefusal > JOIN_NO_UNIQUE_ID_2)
        abort();
    CheckText(request.m_szName, sizeof(request.m_szName));
    CheckText(request.m_szPassword, sizeof(request.m_szPassword));
    CheckText(request.m_szUniqueId1, sizeof(request.m_szUniqueId1));
    CheckText(request.m_szUniqueId2, sizeof(request.m_szUniqueId2));
    GetJoinRefusalReason(eRefusal);
    return 0;
}
