// The pieces of a store download that meet RakNet's file-list transfer: the
// list of files one request sends (by reference: the transfer's reader
// thread reads each file from disk part by part), the progress callback
// through which that thread reports each part it handed to RakNet and each
// finished set, and the transfer itself, which leaves the client's
// acknowledgements of parts to the transport's pacing (NetFileSendQueue.h).
//
// The callback runs on the reader thread, or on the sending thread itself
// when a set has nothing to push. It only queues its notice under its own
// lock; the main thread takes the queue, paces the next parts and clears the
// players' downloading flags. Nobody calls into the transfer while holding
// that lock.
#pragma once

#include <FileList.h>
#include <FileListTransfer.h>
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
    const char *GetPath(unsigned int nIndex) const { return m_List.fileList[nIndex].fullPathToFile.C_String(); }
    const char *GetName(unsigned int nIndex) const { return m_List.fileList[nIndex].filename.C_String(); }
    uint32_t GetSize(unsigned int nIndex) const { return m_List.fileList[nIndex].fileLengthBytes; }

private:
    RakNet::FileList m_List;
};

// What the reader thread reports, in the order it happened.
struct SFilePushNotice
{
    RakNet::SystemAddress Address;
    uint16_t nSetId;
    // False: a part of the set was handed to RakNet; true: the set is pushed.
    bool bSetComplete;
};

class CServerFileListCallback : public RakNet::FileListProgress
{
public:
    // A part of a set has been read and is about to be handed to RakNet.
    void OnFilePush(const char *szFileName, unsigned int nFileLength, unsigned int nOffset, unsigned int nBytes,
                    bool bDone, RakNet::SystemAddress Address, unsigned short nSetId) override;
    // Every file of a set has been pushed to the system.
    void OnFilePushesComplete(RakNet::SystemAddress Address, unsigned short nSetId) override;

    // Main thread: moves the queued notices into vecOut (appended, oldest
    // first).
    void TakePushNotices(std::vector<SFilePushNotice> &vecOut);

private:
    void Queue(const RakNet::SystemAddress &Address, unsigned short nSetId, bool bSetComplete);

    std::mutex m_Mutex;
    std::vector<SFilePushNotice> m_vecNotices;
};

// The one callback registered with the transfer when the transport starts.
extern CServerFileListCallback ServerFileListCB;

// Told of each acknowledgement of a part a client sends.
class IFilePartAckListener
{
public:
    virtual ~IFilePartAckListener() = default;
    virtual void OnFilePartAck(const RakNet::Packet &packet, uint16_t nSetId) = 0;
};

// RakNet's file-list transfer, except that a client's acknowledgement of a
// part no longer makes it read the next part at once: the listener decides
// when (SendNextPart). A client could otherwise have every part of every set
// read and queued by acknowledging parts it never received.
class CServerFileListTransfer : public RakNet::FileListTransfer
{
public:
    explicit CServerFileListTransfer(IFilePartAckListener &listener) : m_Listener(listener) {}

    RakNet::PluginReceiveResult OnReceive(RakNet::Packet *pPacket) override;
    // Reads the set's next part on the reader thread and sends it.
    void SendNextPart(const RakNet::SystemAddress &address, uint16_t nSetId);

private:
    IFilePartAckListener &m_Listener;
};
