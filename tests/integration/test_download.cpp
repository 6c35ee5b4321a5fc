// The download store against the real server: the catalogue a joining client
// is offered, and the files it asks for, received with RakNet's file-list
// transfer on the client's side.
#include "common/NetFileList.h"
#include "common/Utils.h"
#include "common/WireWriter.h"
#include "harness/ServerTest.h"
#include "test_sync_support.h"
#include "tests/unit/store/FileReceiver.h"
#include "tests/unit/store/StoreTest.h"
#include "tools/testclient/TestClient.h"

#include <FileListTransfer.h>
#include <FileListTransferCBInterface.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using VCatalogue = std::vector<std::pair<SFileDigest, std::string>>;
constexpr int DEADLINE_MS = 20000;

// A joined client with the file-list transfer attached. The receiver and the
// transfer outlive the client, whose peer calls the plugin while it shuts down.
struct SDownloadClient
{
    CFileReceiver Rx;
    RakNet::FileListTransfer Transfer;
    CTestClient Client;
    uint16_t nPort = 0;

    ~SDownloadClient()
    {
        if (Client.GetPeer() != nullptr)
            Client.GetPeer()->DetachPlugin(&Transfer);
    }

    // Connects, joins as the name and returns the join reply's catalogue.
    bool Join(uint16_t nServerPort, const std::string &strName, VCatalogue &vecCatalogue)
    {
        nPort = nServerPort;
        if (Client.Connect(nServerPort, std::string("\0", 1)) != ETestConnect::Accepted)
            return false;
        Client.GetPeer()->AttachPlugin(&Transfer);
        SJoinRequest Join;
        Join.strName = strName;
        SReceivedMessage Reply;
        if (!Client.SendJoinRequest(Join) || !Client.WaitForMessage(175, Reply))
            return false;
        return ParseCatalogue(Reply, vecCatalogue);
    }

    static bool ParseCatalogue(const SReceivedMessage &Reply, VCatalogue &vecOut)
    {
        std::unique_ptr<CWireReader> pReader = Reply.MakeReader();
        pReader->ReadUInt32();
        for (int i = 0; i < 4; ++i)
            pReader->ReadFloat();
        char szText[256];
        pReader->ReadText(szText, sizeof(szText), 8);
        pReader->ReadText(szText, sizeof(szText), 8);
        int nCount = pReader->ReadUInt8();
        for (int i = 0; i < nCount; ++i)
        {
            SFileDigest Digest;
            pReader->ReadBytes(Digest.data(), Digest.size());
            pReader->ReadText(szText, sizeof(szText), 8);
            vecOut.emplace_back(Digest, szText);
        }
        return !pReader->HasFailed() && pReader->GetUnreadBits() == 0;
    }

    // Asks for the digests as one set; answers the set id the client chose.
    unsigned short Request(const std::vector<SFileDigest> &vecDigests)
    {
        unsigned short nSetId = Transfer.SetupReceive(&Rx, false, RakNet::SystemAddress("127.0.0.1", nPort));
        CWireWriter Message(184);
        Message.WriteUInt8(static_cast<uint8_t>(vecDigests.size()));
        Message.WriteUInt16(nSetId);
        for (const SFileDigest &Digest : vecDigests)
            Message.WriteBytes(Digest.data(), Digest.size());
        Client.Send(Message, RELIABLE_ORDERED, 0);
        return nSetId;
    }

    bool PumpUntil(const std::function<bool()> &fnDone)
    {
        auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DEADLINE_MS);
        while (!fnDone())
        {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            Client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// The catalogue the store should offer: contents by digest, each content's
// names in scan order (byte-wise, depth first), a lower-case name kept by the
// smaller digest only.
VCatalogue ExpectedCatalogue(const std::vector<std::pair<std::string, std::string>> &vecFiles)
{
    std::vector<std::pair<std::string, std::string>> vecSorted = vecFiles;
    // Depth-first byte-wise order is the order of the paths with '/' sorting
    // before every other byte a name may hold here.
    std::sort(vecSorted.begin(), vecSorted.end(), [](const auto &a, const auto &b) {
        std::string strA = a.first, strB = b.first;
        std::replace(strA.begin(), strA.end(), '/', '\x01');
        std::replace(strB.begin(), strB.end(), '/', '\x01');
        return strA < strB;
    });
    std::map<SFileDigest, std::vector<std::string>> Slots;
    for (const auto &File : vecSorted)
        Slots[DigestOf(File.second)].push_back(File.first);
    std::set<std::string> Taken;
    VCatalogue vecOut;
    for (const auto &Slot : Slots)
    {
        for (const std::string &strName : Slot.second)
        {
            std::string strKey = strName;
            std::transform(strKey.begin(), strKey.end(), strKey.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (Taken.insert(strKey).second)
                vecOut.emplace_back(Slot.first, strName);
        }
    }
    return vecOut;
}

// What a spawn request is answered with: the order to spawn (182), if any,
// then the reply (178), in arrival order.
std::vector<int> AnswerToSpawnRequest(CTestClient &Client)
{
    if (!Client.SendMessage(165))
        return {};
    return sync_test::NumbersAmong(sync_test::TakeUpTo(Client, 178), {182, 178});
}

const std::vector<int> HELD_BACK = {178};
const std::vector<int> SPAWN_ORDERED = {182, 178};

class DownloadTest : public CServerTest
{
protected:
    void StartServer(const std::vector<std::pair<std::string, std::string>> &vecFiles, bool bStore = true)
    {
        if (bStore)
            std::filesystem::create_directories(m_Server.PathOf("store"));
        STestServerSetup setup;
        for (const auto &File : vecFiles)
            setup.vecFiles.emplace_back("store/" + File.first, File.second);
        LaunchServer(setup);
    }
};
}

TEST_F(DownloadTest, JoinCatalogueOfAMixedStore)
{
    const std::vector<std::pair<std::string, std::string>> vecFiles = {
        {"a.txt", "same bytes"},        {"sub/dir/b.txt", "same bytes"}, {"empty.bin", ""},
        {"Readme.txt", "first readme"}, {"readme.txt", "second readme"}, {"sub/x.7z", "archive"},
    };
    StartServer(vecFiles);
    SDownloadClient Downloader;
    VCatalogue vecCatalogue;
    ASSERT_TRUE(Downloader.Join(m_nPort, "Downloader", vecCatalogue));
    EXPECT_EQ(vecCatalogue, ExpectedCatalogue(vecFiles));
    EXPECT_EQ(std::count_if(vecCatalogue.begin(), vecCatalogue.end(),
                            [](const auto &Entry) { return Entry.first == DigestOf("same bytes"); }),
              2);
}

TEST_F(DownloadTest, JoinCatalogueOfMoreThan255FilesAndOfNoStore)
{
    std::vector<std::pair<std::string, std::string>> vecFiles;
    for (int i = 0; i < 300; ++i)
        vecFiles.emplace_back("many/f" + std::to_string(i), "file number " + std::to_string(i));
    StartServer(vecFiles);
    SDownloadClient Downloader;
    VCatalogue vecCatalogue;
    ASSERT_TRUE(Downloader.Join(m_nPort, "Many", vecCatalogue));
    VCatalogue vecExpected = ExpectedCatalogue(vecFiles);
    vecExpected.resize(255);
    EXPECT_EQ(vecCatalogue, vecExpected);

    CTestServer Bare;
    ASSERT_TRUE(Bare.Launch({}));
    uint16_t nPort = Bare.GetPort();
    ASSERT_TRUE(Bare.Process().WaitForOutput(CTestServer::STARTED_LINE));
    SDownloadClient Empty;
    VCatalogue vecNone;
    ASSERT_TRUE(Empty.Join(nPort, "Nobody", vecNone));
    EXPECT_TRUE(vecNone.empty());
}

TEST_F(DownloadTest, MixedRequestDeletedFileAndAThreePartFile)
{
    std::string strBig(3 * 1048576, '\0');
    for (size_t i = 0; i < strBig.size(); ++i)
        strBig[i] = static_cast<char>(i * 13 + i / 4096);
    StartServer({{"big/three.bin", strBig}, {"small.txt", "small"}, {"gone.txt", "soon gone"}});
    SDownloadClient Downloader;
    VCatalogue vecCatalogue;
    ASSERT_TRUE(Downloader.Join(m_nPort, "Getter", vecCatalogue));
    ASSERT_EQ(vecCatalogue.size(), 3u);
    std::filesystem::remove(m_Server.PathOf("store/gone.txt"));

    Downloader.Request({DigestOf(strBig), DigestOf("not in the store"), DigestOf("small"), DigestOf("soon gone")});
    ASSERT_TRUE(Downloader.PumpUntil([&] { return Downloader.Rx.m_bComplete; })) << m_Server.GetOutput();
    EXPECT_EQ(Downloader.Rx.m_nSetFiles, 2u);
    ASSERT_EQ(Downloader.Rx.m_Files.size(), 2u);
    EXPECT_TRUE(Downloader.Rx.m_Files.at("big/three.bin") == strBig);
    EXPECT_EQ(Downloader.Rx.m_Files.at("small.txt"), "small");
    EXPECT_EQ(Downloader.Rx.m_Parts.at("big/three.bin"), (std::set<unsigned>{0, 1048576, 2097152}));
    EXPECT_TRUE(
        m_Server.WaitForOutput("Not sending store file gone.txt: it is missing or has changed since start-up."));

    // Asking again, after the end of that push and after a request of count
    // 0, still sends the file: each request is its own set.
    Downloader.Request({});
    Downloader.Rx = CFileReceiver();
    Downloader.Request({DigestOf("small")});
    ASSERT_TRUE(Downloader.PumpUntil([&] { return Downloader.Rx.m_bComplete; })) << m_Server.GetOutput();
    EXPECT_EQ(Downloader.Rx.m_Files, (std::map<std::string, std::string>{{"small.txt", "small"}}));
}

// A player offered files is not ordered to spawn until his downloads are
// done: neither before he asks for any nor while a set is still arriving.
TEST_F(DownloadTest, SpawnIsHeldBackUntilThePushesOfASetEnd)
{
    std::string strBig(3 * 1048576, '\0');
    for (size_t i = 0; i < strBig.size(); ++i)
        strBig[i] = static_cast<char>(i * 7 + i / 8192);
    StartServer({{"big.bin", strBig}, {"small.txt", "small"}});
    SDownloadClient Downloader;
    VCatalogue vecCatalogue;
    ASSERT_TRUE(Downloader.Join(m_nPort, "Patient", vecCatalogue));
    ASSERT_EQ(vecCatalogue.size(), 2u);
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), HELD_BACK);

    // The spawn request follows the file request on the same ordered
    // channel, so it is handled before the client can acknowledge the first
    // of three parts.
    Downloader.Request({DigestOf(strBig), DigestOf("small")});
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), HELD_BACK);
    EXPECT_FALSE(Downloader.Rx.m_bComplete);

    ASSERT_TRUE(Downloader.PumpUntil([&] { return Downloader.Rx.m_bComplete; })) << m_Server.GetOutput();
    EXPECT_TRUE(Downloader.Rx.m_Files.at("big.bin") == strBig);
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), SPAWN_ORDERED);
}

// A request of count 0 says the client needs nothing: the next spawn request
// is ordered at once, with nothing sent for the empty request.
TEST_F(DownloadTest, RequestOfCountZeroLetsTheNextSpawnRequestThrough)
{
    StartServer({{"only.txt", "only"}});
    SDownloadClient Downloader;
    VCatalogue vecCatalogue;
    ASSERT_TRUE(Downloader.Join(m_nPort, "Complete", vecCatalogue));
    ASSERT_EQ(vecCatalogue.size(), 1u);
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), HELD_BACK);
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), HELD_BACK);

    Downloader.Request({});
    EXPECT_EQ(AnswerToSpawnRequest(Downloader.Client), SPAWN_ORDERED);
    EXPECT_TRUE(Downloader.Rx.m_Files.empty());
    EXPECT_FALSE(Downloader.Rx.m_bComplete);
}
