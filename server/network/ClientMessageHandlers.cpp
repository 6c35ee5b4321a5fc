/*
 * Passes the transport to the four handler groups and works out how much of a declared text can be
 * read.
 */
#include "server/network/ClientMessageHandlers.h"

#include "common/WireReader.h"
#include "server/network/ClientMessageHandlersCommon.h"

uint32_t ArrivedTextLength(const CWireReader &reader, uint32_t nDeclared, uint32_t nCap)
{
    // With 600 declared, a cap of 511 and 40 bytes unread, the answer is 40.
    uint32_t nLength = nDeclared < nCap ? nDeclared : nCap;
    size_t nUnread = reader.GetUnreadBytes();
    return nLength < nUnread ? nLength : static_cast<uint32_t>(nUnread);
}

void RegisterClientMessageHandlers(CNetTransport *pTransport)
{
    if (pTransport == nullptr)
        return;
    RegisterSyncMessageHandlers(pTransport);
    RegisterPlayerMessageHandlers(pTransport);
    RegisterAdminMessageHandlers(pTransport);
    RegisterWorldMessageHandlers(pTransport);
}
