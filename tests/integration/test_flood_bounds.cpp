// What a joined player's file requests and a query flood can make the real
// server hold and send: the requests wait in a bounded list whatever the
// player acknowledges, the query answers keep to their rate limits, and the
// server keeps serving honest clients throughout.
#include "harness/ServerTest.h"
#include "tools/downloadtool/DownloadClient.h"
#include "tools/querytool/QueryFlood.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int DOWNLOAD_DEADLINE_MS = 60000;
// One part of 1 MiB and the waiting list are what the flood may leave; the
// flood held 1000 parts before the bound.
constexpr long FILE_FLOOD_MAX_GROWTH_KIB = 64 * 1024;
constexpr long QUERY_FLOOD_MAX_GROWTH_KIB = 8 * 1024;
constexpr int FILE_SIZE = 3 * 1048576;

std::string PatternedFile(int nSize)
{
    std::string strOut(static_cast<size_t>(nSize), '\0');
    for (size_t i = 0; i < strOut.size(); ++i)
        strOut[i] = static_cast<char>(i * 31 + i / 7919);
    return strOut;
}

class FloodBoundsTest : public CServerTest
{
protected:
    void StartServer()
    {
        STestServerSetup setup;
        setup.strConfig = "maxplayers 10\nservername Floods\n";
        setup.vecFiles = {{"store/big/three.bin", PatternedFile(FILE_SIZE)}};
        setup.vecEnvironment = {{"ASAN_OPTIONS", CServerProcess::AsanOptionsWithoutQuarantine()}};
        LaunchServer(setup);
    }
    long ResidentKiB() const { return ReadResidentKiB(m_Server.GetPid()); }
};

// An honest client downloads the file whole, in its three parts.
void ExpectHonestDownload(uint16_t nPort, const std::string &strName)
{
    CDownloadClient honest;
    SDownloadDigest digest;
    ASSERT_TRUE(honest.Join(nPort, strName));
    ASSERT_TRUE(honest.FindDigest("big/three.bin", digest));
    honest.Request({digest});
    CDownloadReceiver &rx = honest.Receiver();
    ASSERT_TRUE(honest.PumpUntil([&rx] { return rx.m_nCompletedSets == 1; }, DOWNLOAD_DEADLINE_MS));
    EXPECT_TRUE(rx.m_Files["big/three.bin"] == PatternedFile(FILE_SIZE));
    EXPECT_EQ(rx.m_PartOffsets["big/three.bin"], (std::vector<unsigned>{0, 1048576, 2097152}));
}
} // namespace

// 1000 requests for a 3 MiB file, acknowledging nothing or acknowledging
// every set over and over without receiving it.
TEST_F(FloodBoundsTest, FileRequestsOfOnePlayerWaitInABoundedList)
{
    StartServer();
    for (bool bForgeAcks : {false, true})
    {
        SCOPED_TRACE(bForgeAcks ? "forged acknowledgements" : "no acknowledgements");
        CDownloadClient flooder;
        SDownloadDigest digest;
        const std::string strName = bForgeAcks ? "Acker" : "Silent";
        ASSERT_TRUE(flooder.Join(m_nPort, strName, false));
        ASSERT_TRUE(flooder.FindDigest("big/three.bin", digest));
        const long nBeforeKiB = ResidentKiB();
        for (uint16_t nSet = 0; nSet < 1000; ++nSet)
            ASSERT_TRUE(flooder.RequestRaw(nSet, {digest}));
        const std::string strLine = "Ignoring file requests from " + strName +
                                    " (id 0): 255 files are already "
                                    "waiting to be sent to him.";
        ASSERT_TRUE(m_Server.WaitForOutput(strLine, 20000)) << m_Server.GetOutput();
        // What the acknowledgements could make the server read it reads
        // while they keep coming.
        for (int nRound = 0; nRound < (bForgeAcks ? 50 : 1); ++nRound)
        {
            for (uint16_t nSet = 0; nSet < 1000 && bForgeAcks; ++nSet)
                flooder.SendPartAck(nSet);
            flooder.PumpUntil([] { return false; }, 20);
            flooder.Client().TakeAll();
        }
        const long nAfterKiB = ResidentKiB();
        printf("%s: resident %ld KiB before, %ld KiB after\n", strName.c_str(), nBeforeKiB, nAfterKiB);
        EXPECT_LT(nAfterKiB - nBeforeKiB, FILE_FLOOD_MAX_GROWTH_KIB);
        EXPECT_EQ(m_Server.CountOutput("Ignoring file requests from " + strName), 1u);
        EXPECT_TRUE(flooder.Client().IsConnected());

        // The flooder still in the game, an honest client gets the file.
        ExpectHonestDownload(m_nPort, "Honest" + strName);
        flooder.Client().Disconnect();
    }
}

namespace
{
// Asks one 'p' query from 127.0.0.1; true when it was answered.
bool PingAnswered(uint16_t nPort)
{
    const int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = htons(nPort);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint8_t aQuery[15] = {'K', 'A', 'L', 'O', 's', 'e', 'c', 'o', 'n', 'd', 'p', 9, 8, 7, 6};
    sendto(nSocket, aQuery, sizeof(aQuery), 0, reinterpret_cast<const sockaddr *>(&server), sizeof(server));
    pollfd wait = {nSocket, POLLIN, 0};
    uint8_t aReply[64];
    const bool bAnswered = poll(&wait, 1, 5000) > 0 && recv(nSocket, aReply, sizeof(aReply), 0) == 15;
    close(nSocket);
    return bAnswered;
}
} // namespace

// 100,000 queries a second from one address, then from 1000: answers keep
// to the per-address and the total limits (with a wide margin for timing),
// another address is still answered, and memory stays where it was.
TEST_F(FloodBoundsTest, QueryFloodsKeepToTheRateLimits)
{
    StartServer();
    // Nine players of 23-character names: player lists of 229 bytes, so
    // that the flood from many addresses meets the total budget.
    std::vector<std::unique_ptr<CDownloadClient>> vecPlayers;
    for (int i = 0; i < 9; ++i)
    {
        vecPlayers.push_back(std::make_unique<CDownloadClient>());
        ASSERT_TRUE(vecPlayers.back()->Join(m_nPort, "Player_with_a_long_nm_" + std::to_string(i), false));
    }
    struct SCase
    {
        int nSources;
        long nQueries;
    };
    for (const SCase &c : {SCase{1, 200000}, SCase{1000, 200000}})
    {
        SCOPED_TRACE(std::to_string(c.nSources) + " sources");
        const long nBeforeKiB = ResidentKiB();
        SQueryFloodOptions options;
        options.nPort = m_nPort;
        options.nQueries = c.nQueries;
        options.nPerSecond = 100000;
        options.nSources = c.nSources;
        options.cOpcode = 'c';
        SQueryFloodResult result;
        ASSERT_TRUE(RunQueryFlood(options, result));
        const double fSeconds = result.fSeconds + 1;
        printf("%d sources: %ld sent in %.2f s, %ld answered (%ld bytes), at most %ld to one source\n", c.nSources,
               result.nSent, result.fSeconds, result.nAnswers, result.nAnswerBytes, result.nMostAnswersToOneSource);
        // Each source: its burst and its rate; in all: the byte budget.
        EXPECT_LE(result.nMostAnswersToOneSource, 2 * (16 + static_cast<long>(8 * fSeconds)));
        EXPECT_LE(result.nAnswerBytes, 2 * static_cast<long>(512 * 1024 * (1 + fSeconds)));
        EXPECT_GT(result.nAnswers, 0);
        EXPECT_TRUE(PingAnswered(m_nPort));
        EXPECT_LT(ResidentKiB() - nBeforeKiB, QUERY_FLOOD_MAX_GROWTH_KIB);
    }
    ExpectHonestDownload(m_nPort, "Browser");
}
