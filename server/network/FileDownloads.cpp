/*
 * Answers requests for store files and clears the downloading flag when a push is over.
 * HandleFileRequest decodes the count and set id, AddRequestedFiles matches the digests against
 * g_pFileStore, and the resulting list goes to the transport. The flag is only ever cleared here,
 * either by a request for no files or by HandleFilePushesComplete.
 */
#include "server/network/FileDownloads.h"

#include "common/MessageNumbers.h"
#include "common/NetFileListTransfer.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/World.h"
#include "server/network/ConnectionSlots.h"
#include "server/network/ServerFileList.h"
#include "server/players/Player.h"

#include <sys/stat.h>

namespace
{
// The path buffer of one look-up, as the store's paths are built.
constexpr size_t FILE_PATH_SIZE = 260;

// Only type and size are compared, so no file content is read on this path. A directory fails, and
// so does a file of 1001 bytes catalogued with 1000.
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
        // Read before any test, so a skipped entry still leaves the reader at the next digest: of
        // three digests with the second unknown, the third is read correctly and the answer is 2.
        Reader.ReadBytes(aDigest, sizeof(aDigest));
        char szPath[FILE_PATH_SIZE];
        const char *szName = nullptr;
        int32_t nSize = 0;
        // Without a store every digest counts as unknown. Path, name and size are used only after
        // a successful look-up.
        if (pStore == nullptr || !pStore->FindByDigest(aDigest, szPath, sizeof(szPath), &szName, &nSize))
            continue;
        if (!IsStillOnDisk(szPath, nSize))
        {
            LogPrintf("Not sending store file %s: it is missing or has changed since start-up.", szName);
            continue;
        }
        // The size has just matched the one on disk, so it is not negative and the cast keeps its
        // value.
        List.AddFileReference(szPath, szName, static_cast<uint32_t>(nSize));
        ++nAdded;
    }
    return nAdded;
}

int32_t HandleFileRequest(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader Reader(pPayload, nLength);
    // The count is a single byte, so one request names at most 255 files.
    int nCount = Reader.ReadUInt8();
    uint16_t nSetId = Reader.ReadUInt16();
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    if (pPlayer == nullptr)
        return 0;
    if (nCount == 0)
    {
        pPlayer->SetDownloading(0);
        return 0;
    }
    CFileSendList List;
    AddRequestedFiles(g_pFileStore, Reader, nCount, List);
    // Handed over even when empty: the flag is left to the end of the push.
    if (g_pNetTransport != nullptr && g_pNetTransport->SendFiles(nSetId, nSlot, List) == EFileSendResult::Ignored)
        LogPrintf("Ignoring file requests from %s (id %d): %u files are already waiting to be sent to him.",
                  pPlayer->GetName(), nSlot, g_pNetTransport->GetWaitingFileEntries(nSlot));
    return 0;
}

// Has no joined guard, as the transport raises this and not the client. The player may have left
// before the push ended, hence the look-up.
int32_t HandleFilePushesComplete(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->SetDownloading(0);
    return 0;
}

void RegisterFileDownloadHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(CPKT_FILE_REQUEST, HandleFileRequest);
    pTransport->RegisterHandler(CPKT_FILE_PUSH_DONE, HandleFilePushesComplete);
}
