// Store files pushed through the real transport to a RakNet client with the
// file-list transfer attached, both in this process on loopback: parts, the
// reader thread, and the end-of-pushes report reaching the main thread as 256.
#include "common/NetFileListTransfer.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/network/FileDownloads.h"
#include "server/network/ServerFileList.h"
#include "tests/unit/store/FileReceiver.h"
#include "tests/unit/store/StoreTest.h"
#include "tests/unit/util/TempDir.h"

#include <FileListTransfer.h>
#include <FileListTransferCBInterface.h>
#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// An upper limit for a stuck run only: waiting ends as soon as the condition holds.
constexpr int DEADLINE_MS = 20000;

// Binds to port 0, so that the system picks a free port, and reads the choice back in host byte
// order. The socket is closed again because the transport has to bind the port itself, so the port
// is free only at this moment.
uint16_t FreeUdpPort()
{
    int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(nSocket, reinterpret_cast<sockaddr *>(&Address), sizeof(Address));
    socklen_t nLength = sizeof(Address);
    getsockname(nSocket, reinterpret_cast<sockaddr *>(&Address), &nLength);
    close(nSocket);
    return ntohs(Address.sin_port);
}

// Kept outside the fixture because the handler is a plain function without access to it. The value
// -1 stands for no report yet, as the client's slot is 0.
int g_nPushesDoneSlot = -1;
int g_nPushesDone = 0;
int32_t RecordPushesDone(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    g_nPushesDoneSlot = nSlot;
    ++g_nPushesDone;
    return 0;
}

class FileTransferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_nPushesDone = 0;
        g_nPushesDoneSlot = -1;
        // A port found free can be taken by another test process before the
        // transport binds it: try a few.
        bool bStarted = false;
        for (int nTry = 0; nTry < 20 && !bStarted; ++nTry)
        {
            // A new port on each try, as the one that failed may stay taken.
            m_nPort = FreeUdpPort();
            bStarted = m_Transport.StartServer(10, m_nPort, "", "");
        }
        ASSERT_TRUE(bStarted);
        ASSERT_TRUE(m_Transport.RegisterHandler(CPKT_FILE_PUSH_DONE, RecordPushesDone));

        m_pClient = RakNet::RakPeerInterface::GetInstance();
        m_pClient->AttachPlugin(&m_ClientTransfer);
        // Port 0 leaves the choice of the client's own port to the system, so only the server's
        // port can collide.
        RakNet::SocketDescriptor Socket(0, "127.0.0.1");
        ASSERT_EQ(m_pClient->Startup(1, &Socket, 1), RakNet::RAKNET_STARTED);
        m_Server = RakNet::SystemAddress("127.0.0.1", m_nPort);
        ASSERT_EQ(m_pClient->Connect("127.0.0.1", m_nPort, "", 1), RakNet::CONNECTION_ATTEMPT_STARTED);
        // Connect() only starts the attempt. Both ends have to be run until the server has the
        // client in slot 0, which the tests then send to.
        ASSERT_TRUE(PumpUntil([this] { return m_Transport.IsSlotConnected(0); }));
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, possibly before the client was
        // created.
        if (m_pClient == nullptr)
            return;
        // The client is stopped before its plugin is detached and the instance destroyed, so it no
        // longer uses the transfer object when the fixture's members go.
        m_pClient->Shutdown(100);
        m_pClient->DetachPlugin(&m_ClientTransfer);
        RakNet::RakPeerInterface::DestroyInstance(m_pClient);
    }

    // Runs both ends until the condition holds or the deadline passes.
    bool PumpUntil(const std::function<bool()> &fnDone)
    {
        auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DEADLINE_MS);
        while (!fnDone())
        {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            m_Transport.Process();
            // Receive() also drives the attached plugins, so this loop is what hands arriving file
            // parts to the transfer and on to the receiver. Packets it returns belong to the
            // caller and have to be given back, though their content is of no interest here.
            for (RakNet::Packet *p = m_pClient->Receive(); p != nullptr; p = m_pClient->Receive())
                m_pClient->DeallocatePacket(p);
            // Gives the network threads of both ends time to work instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends the digests the way the request handler does, to slot 0.
    unsigned short Request(const CServerFileList &Store, const std::vector<SFileDigest> &vecDigests, CFileReceiver &Rx)
    {
        // The receiver has to be set up before anything is sent, because this call yields the set
        // id that the pushed files must carry. False leaves ownership of the receiver with the
        // fixture, and only m_Server is accepted as sender.
        unsigned short nSetId = m_ClientTransfer.SetupReceive(&Rx, false, m_Server);
        CWireWriter Writer;
        for (const SFileDigest &Digest : vecDigests)
            Writer.WriteBytes(Digest.data(), Digest.size());
        CWireReader Reader(Writer.GetData(), Writer.GetByteLength());
        CFileSendList List;
        AddRequestedFiles(&Store, Reader, static_cast<int>(vecDigests.size()), List);
        m_Transport.SendFiles(nSetId, 0, List);
        return nSetId;
    }

    CNetTransport m_Transport;
    uint16_t m_nPort = 0;
    RakNet::RakPeerInterface *m_pClient = nullptr;
    // Declared before the client's transfer, which may still call it while
    // it is destroyed.
    CFileReceiver m_Rx;
    RakNet::FileListTransfer m_ClientTransfer;
    RakNet::SystemAddress m_Server;
};
}

TEST_F(FileTransferTest, MixedRequestArrivesAsOneSetAndReportsItsEnd)
{
    CTempDir Dir;
    std::string strBig(3 * 1048576, '\0');
    // The first term repeats every 256 bytes, which alone would make the parts identical. The
    // second shifts the pattern every 1000 bytes: at offset 1048576 it has grown by 1048, which is
    // 24 modulo 256, so a part written to the wrong place changes the content.
    for (size_t i = 0; i < strBig.size(); ++i)
        strBig[i] = static_cast<char>(i * 7 + i / 1000);
    Dir.WriteFile("store/big/three.bin", strBig);
    Dir.WriteFile("store/small.txt", "small file");
    CServerFileList Store(Dir.PathOf("store").c_str());

    CFileReceiver &Rx = m_Rx;
    Request(Store, {DigestOf(strBig), DigestOf("unknown"), DigestOf("small file")}, Rx);
    // The client's completion and the server's report arrive independently, so both are awaited
    // before checking.
    ASSERT_TRUE(PumpUntil([&] { return Rx.m_bComplete && g_nPushesDone > 0; }));
    // Two of three: the unknown digest is dropped before the set is announced, so the client does
    // not wait for it.
    EXPECT_EQ(Rx.m_nSetFiles, 2u);
    ASSERT_EQ(Rx.m_Files.size(), 2u);
    // Compared as a truth value, so that a failure does not print three megabytes.
    EXPECT_TRUE(Rx.m_Files.at("big/three.bin") == strBig);
    EXPECT_EQ(Rx.m_Files.at("small.txt"), "small file");
    // The file is 3145728 bytes long, exactly three parts of 1048576, which start at these
    // offsets.
    EXPECT_EQ(Rx.m_Parts.at("big/three.bin"), (std::set<unsigned>{0, 1048576, 2097152}));
    EXPECT_EQ(g_nPushesDoneSlot, 0);
    EXPECT_EQ(g_nPushesDone, 1);
}

TEST_F(FileTransferTest, AFileDeletedAfterStartUpDoesNotHoldUpTheSet)
{
    CTempDir Dir;
    Dir.WriteFile("store/gone.bin", "soon gone");
    Dir.WriteFile("store/kept.bin", "kept");
    CServerFileList Store(Dir.PathOf("store").c_str());
    // Deleted once the store knows its digest, so the request still finds it there and has to
    // notice that the file is gone.
    std::remove(Dir.PathOf("store/gone.bin").c_str());

    testing::internal::CaptureStdout();
    CFileReceiver &Rx = m_Rx;
    Request(Store, {DigestOf("soon gone"), DigestOf("kept")}, Rx);
    // The result is kept and asserted only after the capture has ended; a failed assertion leaves
    // the test at once and would leave the output captured.
    bool bDone = PumpUntil([&] { return Rx.m_bComplete && g_nPushesDone > 0; });
    std::string strOutput = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bDone);
    EXPECT_EQ(Rx.m_Files, (std::map<std::string, std::string>{{"kept.bin", "kept"}}));
    EXPECT_NE(strOutput.find("Not sending store file gone.bin"), std::string::npos) << strOutput;
}

TEST_F(FileTransferTest, AnEmptySetStillReportsItsEnd)
{
    CTempDir Dir;
    CServerFileList Store(Dir.PathOf("store").c_str());
    CFileReceiver &Rx = m_Rx;
    Request(Store, {DigestOf("nothing here")}, Rx);
    // Waits for the server's report alone, which has to come even though no file was pushed.
    ASSERT_TRUE(PumpUntil([&] { return g_nPushesDone > 0; }));
    EXPECT_TRUE(Rx.m_Files.empty());
    EXPECT_EQ(g_nPushesDoneSlot, 0);
}
