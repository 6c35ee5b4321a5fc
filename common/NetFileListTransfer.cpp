#include "common/NetFileListTransfer.h"

#include <FileListNodeContext.h>

CServerFileListCallback ServerFileListCB;

void CFileSendList::AddFileReference(const char *szPath, const char *szName, uint32_t nSize)
{
    // A reference carries no bytes; its context stays all zero.
    FileListNodeContext Context(0, 0, 0, 0);
    m_List.AddFile(szName, szPath, nullptr, nSize, nSize, Context, true, false);
}

void CServerFileListCallback::OnFilePushesComplete(RakNet::SystemAddress Address, unsigned short)
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_vecCompleted.push_back(Address);
}

void CServerFileListCallback::TakeCompletedPushes(std::vector<RakNet::SystemAddress> &vecOut)
{
    std::vector<RakNet::SystemAddress> vecTaken;
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        vecTaken.swap(m_vecCompleted);
    }
    vecOut.insert(vecOut.end(), vecTaken.begin(), vecTaken.end());
}
