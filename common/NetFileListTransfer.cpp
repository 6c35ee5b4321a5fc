/*
 * Lets the main thread pace file sets that RakNet's reader thread pushes. The callback turns each
 * progress report into a notice under a mutex, and the main thread drains the notices with one
 * swap. The plugin keeps part acknowledgements away from RakNet's own handling and gives them to
 * the listener, which asks for the next part later.
 */
#include "common/NetFileListTransfer.h"

#include <BitStream.h>
#include <FileListNodeContext.h>
#include <MessageIdentifiers.h>

CServerFileListCallback ServerFileListCB;

void CFileSendList::AddFileReference(const char *szPath, const char *szName, uint32_t nSize)
{
    // A reference carries no bytes; its context stays all zero.
    FileListNodeContext Context(0, 0, 0, 0);
    m_List.AddFile(szName, szPath, nullptr, nSize, nSize, Context, true, false);
}

void CServerFileListCallback::OnFilePush(const char *, unsigned int, unsigned int, unsigned int, bool,
                                         RakNet::SystemAddress Address, unsigned short nSetId)
{
    Queue(Address, nSetId, false);
}

void CServerFileListCallback::OnFilePushesComplete(RakNet::SystemAddress Address, unsigned short nSetId)
{
    Queue(Address, nSetId, true);
}

void CServerFileListCallback::Queue(const RakNet::SystemAddress &Address, unsigned short nSetId, bool bSetComplete)
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_vecNotices.push_back(SFilePushNotice{Address, nSetId, bSetComplete});
}

void CServerFileListCallback::TakePushNotices(std::vector<SFilePushNotice> &vecOut)
{
    std::vector<SFilePushNotice> vecTaken;
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        // Only the swap happens under the lock; the copying into vecOut, which may allocate, does
        // not hold up the reader thread.
        vecTaken.swap(m_vecNotices);
    }
    vecOut.insert(vecOut.end(), vecTaken.begin(), vecTaken.end());
}

RakNet::PluginReceiveResult CServerFileListTransfer::OnReceive(RakNet::Packet *pPacket)
{
    if (pPacket->length < 1 || pPacket->data[0] != ID_FILE_LIST_REFERENCE_PUSH_ACK)
        return RakNet::FileListTransfer::OnReceive(pPacket);
    // The message id and the set id; a shorter one names no set.
    RakNet::BitStream stream(pPacket->data, pPacket->length, false);
    stream.IgnoreBytes(1);
    uint16_t nSetId = 0;
    if (stream.Read(nSetId))
        m_Listener.OnFilePartAck(*pPacket, nSetId);
    // Reached even when the set id is missing: the base class must not see an acknowledgement, or
    // it would read the next part itself.
    return RakNet::RR_STOP_PROCESSING_AND_DEALLOCATE;
}

void CServerFileListTransfer::SendNextPart(const RakNet::SystemAddress &address, uint16_t nSetId)
{
    SendIRIToAddress(address, nSetId);
}
