// Lists the entries of one folder. The listing is read whole when the folder
// is opened and handed out sorted byte by byte, so a scan of the same tree
// gives the same order on every file system. "." and ".." never appear, and
// links to directories are left out: a store scan must never leave its tree
// or walk a loop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CDirectoryIterator
{
public:
    CDirectoryIterator() = default;
    ~CDirectoryIterator() { Close(); }
    CDirectoryIterator(const CDirectoryIterator &) = delete;
    CDirectoryIterator &operator=(const CDirectoryIterator &) = delete;

    // Reads the folder's entries; a folder that cannot be opened yields none.
    void Open(const char *szFolder);
    // Moves to the next entry; false when there are no more (or none at all).
    bool Next();
    // The current entry's name without its folder; null before the first Next.
    const char *GetName() const;
    // The current entry is a directory (never a link to one).
    bool IsDirectory() const;
    void Close();

private:
    struct SEntry
    {
        std::string strName;
        bool bDirectory;
    };

    std::vector<SEntry> m_vecEntries;
    // The entry handed out by the last successful Next, and the one after it.
    size_t m_nCurrent = 0;
    size_t m_nNext = 0;
    // An entry is current (cleared again when the listing runs out).
    bool m_bStarted = false;
};
