// Any datagram offered to the server-browser responder: it must answer only
// what it recognises, never read past the datagram and never build a reply
// longer than its buffer. The snapshot is filled to its limits so every
// reply is built at its longest.
#include "server/network/QueryResponder.h"

#include <cstdlib>
#include <cstring>

static CQuerySnapshot &FullSnapshot()
{
    static CQuerySnapshot s_Snapshot;
    static bool s_bFilled = false;
    if (!s_bFilled)
    {
        SQuerySnapshot data;
        ClearQuerySnapshot(data);
        char szLong[200];
        memset(szLong, 'n', sizeof(szLong) - 1);
        szLong[sizeof(szLong) - 1] = '\0';
        SetQuerySnapshotSettings(data, "0.4.0-fuzz", true, QUERY_MAX_PLAYERS, szLong, szLong, szLong);
        for (int nSlot = 0; nSlot < QUERY_MAX_PLAYERS; nSlot++)
            SetQuerySnapshotPlayer(data, nSlot, szLong);
        s_Snapshot.Publish(data);
        s_bFilled = true;
    }
    return s_Snapshot;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    static CQueryResponder s_Responder(FullSnapshot());
    size_t nReplyLength = 0;
    const uint8_t *pReply = s_Responder.BuildReply(pData, nSize, nReplyLength);
    if (pReply == nullptr)
        return 0;
    size_t nMaxReply = CQueryResponder::INFO_REPLY_SIZE > CQueryResponder::PLAYER_LIST_REPLY_SIZE
                           ? CQueryResponder::INFO_REPLY_SIZE
                           : CQueryResponder::PLAYER_LIST_REPLY_SIZE;
    if (nReplyLength == 0 || nReplyLength > nMaxReply || nSize < CQueryResponder::HEADER_SIZE)
        abort();
    // Every reply echoes the query's header after its own four bytes.
    if (memcmp(pReply + 4, pData + 4, CQueryResponder::HEADER_SIZE - 4) != 0)
        abort();
    return 0;
}
