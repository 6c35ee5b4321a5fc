/*
 * Catalogues a folder tree by content: files with the same SHA-1 share one slot, which keeps an
 * instance for each name. Scan walks the tree and hands each readable file to AddFile;
 * BuildNameIndex comes after it and maps lower-cased names to slots, which ListNamesWithPrefix
 * needs. FindSlot goes by digest and works without that index. m_Slots owns the slots and the
 * index only points at them, so a slot must not be erased while a name still leads to it.
 */
#include "common/NetFileList.h"

#include "common/DirectoryIterator.h"
#include "common/Utils.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

// pDigest must point to a full digest, as its length is not checked.
SFileDigest MakeFileDigest(const uint8_t *pDigest)
{
    SFileDigest digest;
    memcpy(digest.data(), pDigest, digest.size());
    return digest;
}

CNetFileSlotInstance::CNetFileSlotInstance(const char *szName)
{
    CopyBounded(m_szName, szName, sizeof(m_szName));
}

// Null when the slot has no names, so callers must be ready for that.
const char *CNetFileSlot::GetFirstName() const
{
    return m_vecInstances.empty() ? nullptr : m_vecInstances.front()->GetName();
}

CNetFileList::CNetFileList(const char *szRoot)
{
    CopyBounded(m_szRoot, szRoot, sizeof(m_szRoot));
    // "./store/" and "./store" are one root; a lone "/" stays the file-system root.
    size_t nLength = strlen(m_szRoot);
    while (nLength > 1 && (m_szRoot[nLength - 1] == '/' || m_szRoot[nLength - 1] == '\\'))
        m_szRoot[--nLength] = '\0';
}

// Slots that ask for DeferDelete are moved aside and destroyed last, after all the others are gone
// and both maps are empty.
CNetFileList::~CNetFileList()
{
    std::vector<std::unique_ptr<CNetFileSlot>> vecDeferred;
    for (auto &Entry : m_Slots)
    {
        if (Entry.second->DeferDelete())
            vecDeferred.push_back(std::move(Entry.second));
        else
            Entry.second.reset();
    }
    m_NameIndex.clear();
    m_Slots.clear();
    vecDeferred.clear();
}

std::unique_ptr<CNetFileSlot> CNetFileList::CreateSlot(const SFileDigest &digest)
{
    return std::make_unique<CNetFileSlot>(digest);
}

std::unique_ptr<CNetFileSlotInstance> CNetFileList::CreateInstance(const char *szName)
{
    return std::make_unique<CNetFileSlotInstance>(szName);
}

void CNetFileList::OnDuplicateName(const char *)
{
}

// ScanFile asks this before it allocates or reads, so a refused file costs only an open and a
// seek. A file of exactly MAX_FILE_SIZE is accepted.
bool CNetFileList::AcceptFile(const char *, uint64_t nSize)
{
    return nSize <= MAX_FILE_SIZE;
}

void CNetFileList::Scan()
{
    if (m_bScanned)
        return;
    // Set before the walk and never reset here, so a scan that found nothing is not repeated
    // either.
    m_bScanned = true;
    ScanFolder(m_szRoot, "");
}

// strFolder is the path on disk, strPrefix the same place relative to the root. With root
// "./store", the folder maps is scanned as "./store/maps" with prefix "maps/", and its a.txt gets
// the name "maps/a.txt". The recursion ends because the iterator leaves out links to directories.
void CNetFileList::ScanFolder(const std::string &strFolder, const std::string &strPrefix)
{
    CDirectoryIterator It;
    It.Open(strFolder.c_str());
    while (It.Next())
    {
        std::string strName = It.GetName();
        std::string strPath = strFolder + "/" + strName;
        if (It.IsDirectory())
            ScanFolder(strPath, strPrefix + strName + "/");
        else
            ScanFile(strPath, strPrefix + strName);
    }
    It.Close();
}

// A file that cannot be opened, sized or read whole is skipped without a
// word: the store offers what it can read.
void CNetFileList::ScanFile(const std::string &strPath, const std::string &strRelativeName)
{
    // Only regular files: opening a pipe or device for reading could block
    // start-up for ever.
    struct stat Info;
    if (stat(strPath.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return;
    FILE *pFile = fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
        return;
    off_t nEnd = -1;
    if (fseeko(pFile, 0, SEEK_END) == 0)
        nEnd = ftello(pFile);
    if (nEnd < 0 || fseeko(pFile, 0, SEEK_SET) != 0 ||
        !AcceptFile(strRelativeName.c_str(), static_cast<uint64_t>(nEnd)))
    {
        fclose(pFile);
        return;
    }
    size_t nSize = static_cast<size_t>(nEnd);
    // An empty file still gets one byte, so null means only that memory ran out. Its read of 0
    // bytes counts as whole, and it is listed with size 0.
    std::unique_ptr<uint8_t[]> pBuffer(new (std::nothrow) uint8_t[nSize > 0 ? nSize : 1]);
    bool bRead = pBuffer != nullptr && fread(pBuffer.get(), 1, nSize, pFile) == nSize;
    fclose(pFile);
    if (!bRead)
        return;
    uint8_t aDigest[SHA1_DIGEST_SIZE];
    ComputeSHA1(aDigest, pBuffer.get(), nSize);
    // The digest must be taken before the buffer goes. The slot then has a size but no contents.
    if (!m_bKeepContents)
        pBuffer.reset();
    AddFile(MakeFileDigest(aDigest), strRelativeName.c_str(), std::move(pBuffer), static_cast<int32_t>(nSize));
}

CNetFileSlot *CNetFileList::AddFile(const SFileDigest &digest, const char *szName, std::unique_ptr<uint8_t[]> pContents,
                                    int32_t nSize)
{
    std::unique_ptr<CNetFileSlot> pNew = CreateSlot(digest);
    auto It = m_Slots.find(digest);
    CNetFileSlot *pSlot;
    if (It == m_Slots.end())
    {
        pNew->m_pContents = std::move(pContents);
        pNew->m_nSize = nSize;
        // Taken before the move, which leaves pNew empty; the slot itself stays where it is.
        pSlot = pNew.get();
        m_Slots.emplace(digest, std::move(pNew));
    }
    else
    {
        // The existing slot keeps its first size and buffer; passing that
        // same buffer back must not free it.
        pSlot = It->second.get();
        if (pContents.get() == pSlot->m_pContents.get())
            pContents.release();
    }
    // Every call adds an instance, even for a name already present; BuildNameIndex sorts those
    // out.
    pSlot->m_vecInstances.push_back(CreateInstance(szName));
    return pSlot;
}

// Meant to run once, on an empty index, since names already in it count as duplicates.
// "Maps/A.txt" and "maps/a.txt" share one key, and the first one met in the order of m_Slots gets
// it. Without bDropDuplicates the later one stays in its slot but the index does not lead to it.
void CNetFileList::BuildNameIndex(bool bDropDuplicates)
{
    for (auto SlotIt = m_Slots.begin(); SlotIt != m_Slots.end();)
    {
        CNetFileSlot *pSlot = SlotIt->second.get();
        auto &vecInstances = pSlot->m_vecInstances;
        for (auto It = vecInstances.begin(); It != vecInstances.end();)
        {
            char szKey[CNetFileSlotInstance::NAME_SIZE];
            StringCopyLower(szKey, (*It)->GetName(), sizeof(szKey));
            bool bInserted = m_NameIndex.emplace(szKey, pSlot).second;
            if (bInserted || !bDropDuplicates)
            {
                ++It;
                continue;
            }
            // Reported before the erase, which destroys the instance the name comes from.
            OnDuplicateName((*It)->GetName());
            It = vecInstances.erase(It);
        }
        // Each name this slot put into the index has kept its instance, so a slot without
        // instances has no index entry left pointing at it.
        if (bDropDuplicates && vecInstances.empty())
            SlotIt = m_Slots.erase(SlotIt);
        else
            ++SlotIt;
    }
}

void CNetFileList::ListNamesWithPrefix(std::vector<const char *> &vecNames, const char *szPrefix) const
{
    if (szPrefix == nullptr)
        szPrefix = "";
    for (auto It = m_NameIndex.lower_bound(szPrefix); It != m_NameIndex.end(); ++It)
    {
        if (!StartsWithNoCase(It->first.c_str(), szPrefix))
            break;
        // These pointers lead into the index's own lower-cased keys and hold only as long as those
        // entries exist. Names are appended; what vecNames already held stays.
        vecNames.push_back(It->first.c_str());
    }
}

const CNetFileSlot *CNetFileList::FindSlot(const SFileDigest &digest) const
{
    auto It = m_Slots.find(digest);
    return It != m_Slots.end() ? It->second.get() : nullptr;
}
