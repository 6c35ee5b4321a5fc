// The pieces of a store download that meet RakNet's file-list transfer: the
// list of files one request sends (by reference: the transfer's reader
// thread reads each file from disk part by part), and the progress callback
// through which that thread reports a finished set.
//
// The callback runs on the reader thread, or on the sending thread itself
// when a set has nothing to push. It only queues the recipient under its own
// lock; the main thread takes the queue and clears the players' downloading
// flags. Nobody calls into the transfer while holding that lock.
#pragma once

#include <FileList.h>
#include <RakNetTypes.h>
#include <cstdint>
#include <mutex>
#include <vector>

// One request's files, handed to the transfer and deleted right after.
class CFileSendList
{
public:
    CFileSendList() = default;
    CFileSendList(const CFileSendList &) = delete;
    CFileSendList &operator=(const CFileSendList &) = delete;

    // The file as the client will see it (szName) and where it is on disk.
    void AddFileReference(const char *szPath, const char *szName, uint32_t nSize);
    RakNet::FileList &GetList() { return m_List; }
    unsigned int GetFileCount() const { return m_List.fileList.Size(); }

private:
    RakNet::FileList m_List;
};

class CServerFileListCallback : public RakNet::FileListProgress
{
public:
    // Every file of a set has been pushed to the system.
    void OnFilePushesComplete(RakNet::SystemAddress Address, unsigned short nSetId) override;

    // Main thread: moves the queued recipients into vecOut (appended, in the
    // order their sets completed).
    void TakeCompletedPushes(std::vector<RakNet::SystemAddress> &vecOut);

private:
    std::mutex m_Mutex;
    std::vector<RakNet::SystemAddress> m_vecCompleted;
};

// The one callback registered with the transfer when the transport starts.
extern CServerFileListCallback ServerFileListCB;
