#include "common/DirectoryIterator.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace
{
enum class EEntryKind
{
    File,
    Directory,
    Skipped,
};

// A link is judged by what it points at: a link to a file lists as that file,
// a link to a directory is left out. A dangling link lists as a file, which
// the caller then fails to open.
EEntryKind ClassifyEntry(const std::string &strFolder, const dirent *pEntry)
{
    if (pEntry->d_type == DT_DIR)
        return EEntryKind::Directory;
    if (pEntry->d_type != DT_LNK && pEntry->d_type != DT_UNKNOWN)
        return EEntryKind::File;

    std::string strPath = strFolder + "/" + pEntry->d_name;
    struct stat Own;
    if (lstat(strPath.c_str(), &Own) != 0)
        return EEntryKind::File;
    if (!S_ISLNK(Own.st_mode))
        return S_ISDIR(Own.st_mode) ? EEntryKind::Directory : EEntryKind::File;
    struct stat Target;
    if (stat(strPath.c_str(), &Target) == 0 && S_ISDIR(Target.st_mode))
        return EEntryKind::Skipped;
    return EEntryKind::File;
}

bool IsDotEntry(const char *szName)
{
    return szName[0] == '.' && (szName[1] == '\0' || (szName[1] == '.' && szName[2] == '\0'));
}
}

void CDirectoryIterator::Open(const char *szFolder)
{
    Close();
    if (szFolder == nullptr)
        return;
    std::string strFolder = szFolder[0] != '\0' ? szFolder : ".";
    DIR *pDir = opendir(strFolder.c_str());
    if (pDir == nullptr)
        return;
    while (const dirent *pEntry = readdir(pDir))
    {
        if (IsDotEntry(pEntry->d_name))
            continue;
        EEntryKind eKind = ClassifyEntry(strFolder, pEntry);
        if (eKind != EEntryKind::Skipped)
            m_vecEntries.push_back({pEntry->d_name, eKind == EEntryKind::Directory});
    }
    closedir(pDir);
    // std::string orders by its traits, which compare as unsigned bytes.
    std::sort(m_vecEntries.begin(), m_vecEntries.end(),
              [](const SEntry &a, const SEntry &b) { return a.strName < b.strName; });
}

bool CDirectoryIterator::Next()
{
    if (m_nNext >= m_vecEntries.size())
    {
        m_bStarted = false;
        return false;
    }
    m_bStarted = true;
    m_nCurrent = m_nNext++;
    return true;
}

const char *CDirectoryIterator::GetName() const
{
    return m_bStarted ? m_vecEntries[m_nCurrent].strName.c_str() : nullptr;
}

bool CDirectoryIterator::IsDirectory() const
{
    return m_bStarted && m_vecEntries[m_nCurrent].bDirectory;
}

void CDirectoryIterator::Close()
{
    m_vecEntries.clear();
    m_nCurrent = 0;
    m_nNext = 0;
    m_bStarted = false;
}
