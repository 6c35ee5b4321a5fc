/*
 * Joins a server on the local machine as a test client and downloads store files by digest. Join
 * connects and fills the catalogue from the reply, FindDigest looks a name up in it, and Request
 * sets up the receiver before it sends the digests. PumpUntil then keeps the client running while
 * the transfer reports parts, files and finished sets to the receiver, whose maps the caller
 * reads.
 */
#include "tools/downloadtool/DownloadClient.h"

#include <MessageIdentifiers.h>
#include <chrono>
#include <thread>

bool CDownloadReceiver::OnFile(OnFileStruct *pFile)
{
    // Copied by length, so zero bytes in a file survive; returning true then lets RakNet free its
    // buffer.
    m_Files[pFile->fileName] = std::string(pFile->fileData, pFile->byteLengthOfThisFile);
    return true;
}

void CDownloadReceiver::OnFileProgress(FileProgressStruct *pProgress)
{
    m_PartOffsets[pProgress->onFileStruct->fileName].push_back(pProgress->iriWriteOffset);
}

bool CDownloadReceiver::OnDownloadComplete(DownloadCompleteStruct *)
{
    ++m_nCompletedSets;
    // Returning false makes the transfer drop its record of this set.
    return false;
}

CDownloadClient::~CDownloadClient()
{
    if (m_Client.GetPeer() != nullptr)
        m_Client.GetPeer()->DetachPlugin(&m_Transfer);
}

bool CDownloadClient::Join(uint16_t nPort, const std::string &strName, bool bAttachTransfer, int nTimeoutMs)
{
    m_nPort = nPort;
    if (m_Client.Connect(nPort, std::string(1, '\0'), nTimeoutMs) != ETestConnect::Accepted)
        return false;
    // Attached before the join request, so the transfer is in place before any file is asked for.
    if (bAttachTransfer)
        m_Client.GetPeer()->AttachPlugin(&m_Transfer);
    SJoinRequest join;
    join.strName = strName;
    SReceivedMessage reply;
    return m_Client.SendJoinRequest(join) && m_Client.WaitForMessage(175, reply, nTimeoutMs) && ParseCatalogue(reply);
}

bool CDownloadClient::ParseCatalogue(const SReceivedMessage &reply)
{
    // The join reply: a uint32 and four floats, two texts, then the
    // catalogue as a count and (digest, name) entries.
    std::unique_ptr<CWireReader> pReader = reply.MakeReader();
    // The value is not used, but it must be read to bring the reader to the catalogue.
    pReader->ReadUInt32();
    for (int i = 0; i < 4; ++i)
        pReader->ReadFloat();
    char szText[256];
    pReader->ReadText(szText, sizeof(szText), 8);
    pReader->ReadText(szText, sizeof(szText), 8);
    const int nCount = pReader->ReadUInt8();
    for (int i = 0; i < nCount; ++i)
    {
        SDownloadDigest digest;
        pReader->ReadBytes(digest.data(), digest.size());
        pReader->ReadText(szText, sizeof(szText), 8);
        m_Catalogue.emplace_back(digest, szText);
    }
    // Checked once at the end: a short reply returns false, yet entries read so far stay in the
    // catalogue.
    return !pReader->HasFailed();
}

bool CDownloadClient::FindDigest(const std::string &strName, SDownloadDigest &out) const
{
    for (const auto &entry : m_Catalogue)
    {
        if (entry.second == strName)
        {
            out = entry.first;
            return true;
        }
    }
    return false;
}

uint16_t CDownloadClient::Request(const std::vector<SDownloadDigest> &vecDigests)
{
    // False keeps the transfer from deleting the receiver, which is a member here.
    const uint16_t nSetId = m_Transfer.SetupReceive(&m_Receiver, false, RakNet::SystemAddress("127.0.0.1", m_nPort));
    RequestRaw(nSetId, vecDigests);
    return nSetId;
}

bool CDownloadClient::RequestRaw(uint16_t nSetId, const std::vector<SDownloadDigest> &vecDigests)
{
    CWireWriter message(184);
    // The count has one byte, so a request holds at most 255 digests.
    message.WriteUInt8(static_cast<uint8_t>(vecDigests.size()));
    message.WriteUInt16(nSetId);
    for (const SDownloadDigest &digest : vecDigests)
        message.WriteBytes(digest.data(), digest.size());
    return m_Client.Send(message, RELIABLE_ORDERED, 0);
}

bool CDownloadClient::SendPartAck(uint16_t nSetId)
{
    // The transfer's own layout: its message id, then the set id as RakNet
    // writes a uint16 (big-endian on the wire).
    return m_Client.SendRaw(
        {ID_FILE_LIST_REFERENCE_PUSH_ACK, static_cast<uint8_t>(nSetId >> 8), static_cast<uint8_t>(nSetId)}, RELIABLE);
}

bool CDownloadClient::PumpUntil(const std::function<bool()> &fnDone, int nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!fnDone())
    {
        // A lost connection ends the wait early. The condition is tested first, so one that
        // already holds succeeds even with no time left.
        if (std::chrono::steady_clock::now() > deadline || !m_Client.IsConnected())
            return false;
        m_Client.Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
