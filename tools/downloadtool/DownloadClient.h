// A joined test client that can receive store files: RakNet's file-list
// transfer is attached to its peer, the join reply's catalogue is kept, and
// requests (message 184) go out either as an honest client sends them (a
// receiver set up for the set id first) or raw, for floods: a raw request
// has no receiver, so its parts are never acknowledged unless the caller
// forges the acknowledgements.
#pragma once

#include "tools/shared/ProcessMemory.h"
#include "tools/testclient/TestClient.h"

#include <FileListTransfer.h>
#include <FileListTransferCBInterface.h>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using SDownloadDigest = std::array<uint8_t, 20>;

// What the client's transfer received: whole files by name, the offsets of
// the parts of each, and whether a set ended.
class CDownloadReceiver : public RakNet::FileListTransferCBInterface
{
public:
    bool OnFile(OnFileStruct *pFile) override;
    void OnFileProgress(FileProgressStruct *pProgress) override;
    bool OnDownloadComplete(DownloadCompleteStruct *pComplete) override;

    std::map<std::string, std::string> m_Files;
    std::map<std::string, std::vector<unsigned>> m_PartOffsets;
    unsigned m_nCompletedSets = 0;
};

class CDownloadClient
{
public:
    CDownloadClient() = default;
    ~CDownloadClient();
    CDownloadClient(const CDownloadClient &) = delete;
    CDownloadClient &operator=(const CDownloadClient &) = delete;

    // Connects to 127.0.0.1:nPort without a password, joins as the name and
    // keeps the catalogue of the join reply. Without the transfer attached
    // the client takes file parts as plain messages and acknowledges none.
    bool Join(uint16_t nPort, const std::string &strName, bool bAttachTransfer = true,
              int nTimeoutMs = CTestClient::DEFAULT_TIMEOUT_MS);
    const std::vector<std::pair<SDownloadDigest, std::string>> &GetCatalogue() const { return m_Catalogue; }
    // The digest the catalogue lists for the name; false when not listed.
    bool FindDigest(const std::string &strName, SDownloadDigest &out) const;

    // An honest request: a receiver for a new set, then 184 with its id.
    uint16_t Request(const std::vector<SDownloadDigest> &vecDigests);
    // 184 under the given set id with no receiver behind it.
    bool RequestRaw(uint16_t nSetId, const std::vector<SDownloadDigest> &vecDigests);
    // The acknowledgement of a part of the set, as the transfer sends it
    // when a part has arrived.
    bool SendPartAck(uint16_t nSetId);

    // Runs the client until the condition holds; false at the deadline.
    bool PumpUntil(const std::function<bool()> &fnDone, int nTimeoutMs);
    CDownloadReceiver &Receiver() { return m_Receiver; }
    CTestClient &Client() { return m_Client; }

private:
    bool ParseCatalogue(const SReceivedMessage &reply);

    // Declared before the transfer and the client: the client's peer calls
    // the plugin, and the plugin the receiver, while they shut down.
    CDownloadReceiver m_Receiver;
    RakNet::FileListTransfer m_Transfer;
    CTestClient m_Client;
    uint16_t m_nPort = 0;
    std::vector<std::pair<SDownloadDigest, std::string>> m_Catalogue;
};
