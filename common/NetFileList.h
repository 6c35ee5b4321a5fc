// A catalogue of every file below one folder, keyed by the SHA-1 digest of
// its contents. One content found under several names is one slot with one
// instance per name. A name index maps each lower-case relative name to its
// slot, for the custom-content code that finds files by name.
//
// Built and read on one thread; read-only once scanned and indexed.
#pragma once

#include "common/Utils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A digest as a value: std::array compares element by element as unsigned
// bytes, the order of a plain memory comparison.
using SFileDigest = std::array<uint8_t, SHA1_DIGEST_SIZE>;

SFileDigest MakeFileDigest(const uint8_t *pDigest);

// One name under which a content was found.
class CNetFileSlotInstance
{
public:
    // A relative name holds this many characters; longer names are cut.
    static constexpr size_t NAME_SIZE = 128;

    explicit CNetFileSlotInstance(const char *szName);
    virtual ~CNetFileSlotInstance() = default;

    const char *GetName() const { return m_szName; }

private:
    // Relative path with '/' separators, in the letter case found on disk.
    char m_szName[NAME_SIZE];
};

// One distinct content and every name it was found under.
class CNetFileSlot
{
public:
    explicit CNetFileSlot(const SFileDigest &digest) : m_Digest(digest) {}
    virtual ~CNetFileSlot() = default;
    CNetFileSlot(const CNetFileSlot &) = delete;
    CNetFileSlot &operator=(const CNetFileSlot &) = delete;

    // A slot answering true is deleted after the catalogue's destruction
    // walk rather than during it.
    virtual bool DeferDelete() const { return false; }

    const SFileDigest &GetDigest() const { return m_Digest; }
    const uint8_t *GetContents() const { return m_pContents.get(); }
    int32_t GetSize() const { return m_nSize; }
    size_t GetInstanceCount() const { return m_vecInstances.size(); }
    const CNetFileSlotInstance *GetInstance(size_t nIndex) const { return m_vecInstances[nIndex].get(); }
    // The first name found, or null when the slot has none.
    const char *GetFirstName() const;

private:
    friend class CNetFileList;

    // In the order the names were added.
    std::vector<std::unique_ptr<CNetFileSlotInstance>> m_vecInstances;
    SFileDigest m_Digest;
    // Held only when the catalogue keeps contents.
    std::unique_ptr<uint8_t[]> m_pContents;
    int32_t m_nSize = 0;
};

class CNetFileList
{
public:
    // Folder paths are kept to this many characters (with the terminator).
    static constexpr size_t ROOT_SIZE = 260;
    // The largest file a slot can describe: its size is an int32.
    static constexpr uint64_t MAX_FILE_SIZE = 0x7FFFFFFF;

    explicit CNetFileList(const char *szRoot);
    virtual ~CNetFileList();
    CNetFileList(const CNetFileList &) = delete;
    CNetFileList &operator=(const CNetFileList &) = delete;

    // Scans the root once, depth first in listing order; later calls do nothing.
    void Scan();
    // Adds one name of one content; a known digest gets one more name and
    // keeps its first size and contents. Returns the slot.
    CNetFileSlot *AddFile(const SFileDigest &digest, const char *szName, std::unique_ptr<uint8_t[]> pContents,
                          int32_t nSize);
    // Fills the name index from every slot's names in digest order. With
    // bDropDuplicates, a name whose lower-case key is already taken is removed
    // from its slot, and a slot left without names is removed.
    void BuildNameIndex(bool bDropDuplicates);
    // Appends every index key beginning with the (lower-case) prefix, in key
    // order. The keys stay valid as long as the catalogue.
    void ListNamesWithPrefix(std::vector<const char *> &vecNames, const char *szPrefix) const;
    const CNetFileSlot *FindSlot(const SFileDigest &digest) const;

    const char *GetRoot() const { return m_szRoot; }
    bool IsScanned() const { return m_bScanned; }
    size_t GetSlotCount() const { return m_Slots.size(); }
    // Slots in digest order.
    const std::map<SFileDigest, std::unique_ptr<CNetFileSlot>> &GetSlots() const { return m_Slots; }
    const std::map<std::string, CNetFileSlot *> &GetNameIndex() const { return m_NameIndex; }

protected:
    virtual std::unique_ptr<CNetFileSlot> CreateSlot(const SFileDigest &digest);
    virtual std::unique_ptr<CNetFileSlotInstance> CreateInstance(const char *szName);
    // Told of a name dropped from the index.
    virtual void OnDuplicateName(const char *szName);
    // Asked before a found file is read: false leaves it out of the catalogue.
    // By default a file too large for a slot's size is left out.
    virtual bool AcceptFile(const char *szRelativeName, uint64_t nSize);

    void SetKeepContents(bool bKeep) { m_bKeepContents = bKeep; }

private:
    void ScanFolder(const std::string &strFolder, const std::string &strPrefix);
    void ScanFile(const std::string &strPath, const std::string &strRelativeName);

    char m_szRoot[ROOT_SIZE];
    bool m_bScanned = false;
    bool m_bKeepContents = true;
    std::map<SFileDigest, std::unique_ptr<CNetFileSlot>> m_Slots;
    // std::string orders by unsigned bytes, a prefix before its extensions.
    std::map<std::string, CNetFileSlot *> m_NameIndex;
};
