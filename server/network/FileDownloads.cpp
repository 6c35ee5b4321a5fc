#include "server/network/FileDownloads.h"

#include "common/NetFileListTransfer.h"
#include "common/WireReader.h"
#include "server/core/Log.h"
#include "server/network/ServerFileList.h"

#include <sys/stat.h>

namespace
{
// The path buffer of one look-up, as the store's paths are built.
constexpr size_t FILE_PATH_SIZE = 260;

bool IsStillOnDisk(const char *szPath, int32_t nSize)
{
    struct stat Info;
    return stat(szPath, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size == static_cast<off_t>(nSize);
}
}

int AddRequestedFiles(const CServerFileList *pStore, CWireReader &Reader, int nCount, CFileSendList &List)
{
    int nAdded = 0;
    for (int i = 0; i < nCount; ++i)
    {
        uint8_t aDigest[SHA1_DIGEST_SIZE];
        Reader.ReadBytes(aDigest, sizeof(aDigest));
        char szPath[FILE_PATH_SIZE];
        const char *szName = nullptr;
        int32_t nSize = 0;
        if (pStore == nullptr || !pStore->FindByDigest(aDigest, szPath, sizeof(szPath), &szName, &nSize))
            continue;
        if (!IsStillOnDisk(szPath, nSize))
        {
            LogPrintf("Not sending store file %s: it is missing or has changed since start-up.", szName);
            continue;
        }
        List.AddFileReference(szPath, szName, static_cast<uint32_t>(nSize));
        ++nAdded;
    }
    return nAdded;
}
