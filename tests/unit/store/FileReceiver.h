// What a client's file-list transfer received, per file name: shared by the
// store's tests on both sides of the process boundary.
#pragma once

#include <FileListTransferCBInterface.h>
#include <map>
#include <set>
#include <string>

class CFileReceiver : public RakNet::FileListTransferCBInterface
{
public:
    bool OnFile(OnFileStruct *pFile) override
    {
        m_Files[pFile->fileName] = std::string(pFile->fileData, pFile->byteLengthOfThisFile);
        m_nSetFiles = pFile->numberOfFilesInThisSet;
        return true;
    }
    void OnFileProgress(FileProgressStruct *pProgress) override
    {
        m_Parts[pProgress->onFileStruct->fileName].insert(pProgress->iriWriteOffset);
    }
    bool OnDownloadComplete(DownloadCompleteStruct *) override
    {
        m_bComplete = true;
        return false;
    }

    std::map<std::string, std::string> m_Files;
    std::map<std::string, std::set<unsigned>> m_Parts;
    unsigned m_nSetFiles = 0;
    bool m_bComplete = false;
};
