/*
 * The download store is scanned once in the constructor and afterwards only looked up. Files are
 * grouped into slots by the digest of their contents, so one slot can carry several names.
 * FindByDigest turns a digest into a path on disk, while CollectFiles flattens the slots into
 * digest and name pairs that WriteJoinCatalogue sends to a joining client.
 */
#include "server/network/ServerFileList.h"

#include "common/WireWriter.h"
#include "server/core/Log.h"

#include <cstring>

CServerFileList::CServerFileList(const char *szRoot) : CNetFileList(szRoot)
{
    // Files are read again from disk when sent; holding every store file in
    // memory would cost as much as the store itself.
    SetKeepContents(false);
    // Scanning starts in this body, not in the base constructor, where a virtual call would not
    // yet reach this class's AcceptFile.
    Scan();
    BuildNameIndex(true);
}

bool CServerFileList::AcceptFile(const char *szRelativeName, uint64_t nSize)
{
    // A name of exactly NAME_SIZE characters is refused too, as the terminator needs the last
    // byte.
    if (strlen(szRelativeName) >= CNetFileSlotInstance::NAME_SIZE)
    {
        LogPrintf("Not offering store file (name longer than %d characters): %s",
                  static_cast<int>(CNetFileSlotInstance::NAME_SIZE - 1), szRelativeName);
        return false;
    }
    if (nSize > MAX_FILE_SIZE)
    {
        LogPrintf("Not offering store file (2 GiB or larger): %s", szRelativeName);
        return false;
    }
    return true;
}

bool CServerFileList::FindByDigest(const uint8_t *pDigest, char *szPath, size_t nPathSize, const char **pszName,
                                   int32_t *pnSize) const
{
    if (pDigest == nullptr)
        return false;
    const CNetFileSlot *pSlot = FindSlot(MakeFileDigest(pDigest));
    if (pSlot == nullptr || pSlot->GetFirstName() == nullptr)
        return false;
    // Any name of the slot would do, since they all share the same digest; the first is used.
    FormatBounded(szPath, nPathSize, "%s/%s", GetRoot(), pSlot->GetFirstName());
    if (pszName != nullptr)
        *pszName = pSlot->GetFirstName();
    if (pnSize != nullptr)
        *pnSize = pSlot->GetSize();
    return true;
}

void CServerFileList::CollectFiles(std::vector<SNetFileEntry> &vecFiles) const
{
    for (const auto &Entry : GetSlots())
    {
        const CNetFileSlot *pSlot = Entry.second.get();
        // A file stored under two names gives two entries with the same digest. The entries borrow
        // their pointers from the slots, so they must not outlive the store.
        for (size_t i = 0; i < pSlot->GetInstanceCount(); ++i)
            vecFiles.push_back({pSlot->GetDigest().data(), pSlot->GetInstance(i)->GetName()});
    }
}

int WriteJoinCatalogue(CWireWriter &Writer, const CServerFileList *pStore)
{
    std::vector<SNetFileEntry> vecFiles;
    if (pStore != nullptr)
        pStore->CollectFiles(vecFiles);
    // The cap comes before the cast to one byte: 300 entries are sent as 255, where an uncapped
    // count would wrap to 44 and no longer match the entries that follow.
    size_t nCount = vecFiles.size() < JOIN_CATALOGUE_MAX_ENTRIES ? vecFiles.size() : JOIN_CATALOGUE_MAX_ENTRIES;
    Writer.WriteUInt8(static_cast<uint8_t>(nCount));
    for (size_t i = 0; i < nCount; ++i)
    {
        Writer.WriteBytes(vecFiles[i].pDigest, SHA1_DIGEST_SIZE);
        // Catalogue names are at most 127 characters, so the length byte holds them.
        Writer.WriteText(vecFiles[i].szName, 8);
    }
    return static_cast<int>(nCount);
}
