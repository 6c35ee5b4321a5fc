// The server-browser replies against the real server on a loopback port.
#include "harness/ServerTest.h"
#include "tools/testclient/TestClient.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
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
using VBytes = std::vector<uint8_t>;
// Also bounds the waits for the plugin's file and for the player list. A reply that arrives ends
// its wait at once, so this long value costs time only when something fails.
constexpr int REPLY_DEADLINE_MS = 5000;

// A plain UDP socket talking to the server's game port.
class CUdpPeer
{
public:
    // The socket is neither bound nor connected. The system picks its local port at the first
    // send, and replies come back to that port.
    explicit CUdpPeer(uint16_t nPort)
    {
        m_nSocket = socket(AF_INET, SOCK_DGRAM, 0);
        m_Server.sin_family = AF_INET;
        m_Server.sin_port = htons(nPort);
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~CUdpPeer() { close(m_nSocket); }

    void Send(const VBytes &vecData) const
    {
        sendto(m_nSocket, vecData.data(), vecData.size(), 0, reinterpret_cast<const sockaddr *>(&m_Server),
               sizeof(m_Server));
    }
    // The next datagram from the server; empty when none came by the deadline.
    VBytes Receive(int nTimeoutMs = REPLY_DEADLINE_MS) const
    {
        pollfd Poll = {m_nSocket, POLLIN, 0};
        // Zero means the deadline passed and a negative value an error; both give an empty result.
        // Without this step recv could block forever.
        if (poll(&Poll, 1, nTimeoutMs) <= 0)
            return {};
        // Larger than any UDP payload, so no reply is cut and the tests can compare exact sizes.
        uint8_t aBuffer[65536];
        ssize_t nGot = recv(m_nSocket, aBuffer, sizeof(aBuffer), 0);
        return nGot > 0 ? VBytes(aBuffer, aBuffer + nGot) : VBytes{};
    }
    // The reply is not matched to the query: this returns whatever datagram comes next. Replies to
    // earlier sends must have been read first.
    VBytes Ask(const VBytes &vecQuery) const
    {
        Send(vecQuery);
        return Receive();
    }

private:
    int m_nSocket;
    sockaddr_in m_Server = {};
};

// Builds four magic bytes, six caller bytes and the opcode at offset 10, 11 bytes in all. Extra
// bytes follow a pattern: length 15 adds 0xCB, 0xCC, 0xCD and 0xCE. szSix must point to at least
// six bytes and may hold zeros, since it is copied by count.
VBytes Query(const char *szSix, char cOpcode, size_t nLength = 11)
{
    // At least 11 bytes are allocated so the fixed writes stay in bounds for a smaller nLength;
    // the final resize then cuts the datagram.
    VBytes vecQuery(nLength > 11 ? nLength : 11);
    memcpy(vecQuery.data(), "KALO", 4);
    memcpy(vecQuery.data() + 4, szSix, 6);
    vecQuery[10] = static_cast<uint8_t>(cOpcode);
    for (size_t i = 11; i < vecQuery.size(); ++i)
        vecQuery[i] = static_cast<uint8_t>(0xC0 + i);
    vecQuery.resize(nLength);
    return vecQuery;
}

// A reply starts with the query's own 11 bytes, with only the magic changed.
VBytes ReplyHeader(const char *szSix, char cOpcode)
{
    VBytes vecOut = Query(szSix, cOpcode);
    memcpy(vecOut.data(), "KL04", 4);
    return vecOut;
}

// The length goes first as four bytes, lowest byte first, and no terminator follows: "Harbour"
// becomes 7, 0, 0, 0 and its seven letters.
void AppendText32(VBytes &vecOut, const std::string &strText)
{
    for (int i = 0; i < 4; ++i)
        vecOut.push_back(static_cast<uint8_t>(strText.size() >> (8 * i)));
    vecOut.insert(vecOut.end(), strText.begin(), strText.end());
}

class QueryTest : public CServerTest
{
protected:
    void StartServer(const std::string &strConfig, const std::vector<std::string> &vecPlugins = {})
    {
        STestServerSetup setup;
        setup.vecPlugins = vecPlugins;
        setup.strConfig = strConfig;
        LaunchServer(setup);
    }
};
}

TEST_F(QueryTest, RepliesByteForByteForTheConfiguredServer)
{
    StartServer("servername Kalo test server\n"
                "gamemode Deathmatch 2\n"
                "mapname Harbour\n"
                "version abcdefghijk\n"
                "password secret\n"
                "maxplayers 32\n");
    CUdpPeer Peer(m_nPort);

    // The literal is split because a hex escape takes in every hex digit after it, so "ab" would
    // otherwise join \x00. The zero and high bytes check that the six bytes are echoed raw.
    VBytes vecInfo = ReplyHeader("\x01\x02\xFE\x00"
                                 "ab",
                                 'i');
    // Eleven characters and the terminator fill the 12-byte version field exactly.
    const char aVersion[12] = "abcdefghijk";
    vecInfo.insert(vecInfo.end(), aVersion, aVersion + 12);
    // The password flag at offset 23, then the player count 0 and the maximum 32 as 16-bit values,
    // low byte first. The texts start at offset 28.
    vecInfo.insert(vecInfo.end(), {1, 0, 0, 32, 0});
    AppendText32(vecInfo, "Kalo test server");
    AppendText32(vecInfo, "Deathmatch 2");
    AppendText32(vecInfo, "Harbour");
    EXPECT_EQ(Peer.Ask(Query("\x01\x02\xFE\x00"
                             "ab",
                             'i')),
              vecInfo);

    VBytes vecPlayers = ReplyHeader("zyxwvu", 'c');
    vecPlayers.insert(vecPlayers.end(), {0, 0});
    EXPECT_EQ(Peer.Ask(Query("zyxwvu", 'c')), vecPlayers);

    VBytes vecPing = Query("pingme", 'p', 15);
    VBytes vecEcho = vecPing;
    memcpy(vecEcho.data(), "KL04", 4);
    EXPECT_EQ(Peer.Ask(vecPing), vecEcho);
}

TEST_F(QueryTest, DefaultsWithoutPasswordAndEmptyTexts)
{
    StartServer("");
    CUdpPeer Peer(m_nPort);
    VBytes vecReply = Peer.Ask(Query("defaul", 'i'));
    // 28 fixed bytes plus three 4-byte text lengths make 40, the size when all texts are empty.
    // Stopping here also keeps the reads below in range.
    ASSERT_GE(vecReply.size(), 40u);
    // The explicit length 12 keeps the four padding zeros, which a plain C string would drop.
    EXPECT_EQ(std::string(vecReply.begin() + 11, vecReply.begin() + 23), std::string("04rel004\0\0\0\0", 12));
    EXPECT_EQ(vecReply[23], 0);
}

TEST_F(QueryTest, DatagramsNotTakenGetNoQueryReplyAndReachRakNet)
{
    StartServer("servername x\n");
    CUdpPeer Peer(m_nPort);
    VBytes vecShort = Query("shortq", 'i');
    vecShort.pop_back();
    VBytes vecWrongMagic = Query("wrongm", 'i');
    vecWrongMagic[0] = 'k';
    // In order: one byte too short, a lower-case magic, an unknown opcode, pings one byte under
    // and over the accepted 15, and a lone 'K'.
    const VBytes CASES[] = {
        vecShort,    vecWrongMagic, Query("opcode", 'x'), Query("ping14", 'p', 14), Query("ping16", 'p', 16),
        VBytes{0x4B}};
    // Counting from 10 keeps the marker at six characters, "mark10" to "mark15", and different in
    // each round, so a late reply cannot pass for the current one.
    int nMarker = 0;
    for (const VBytes &vecBad : CASES)
    {
        // Replies come back in the order the datagrams were handled: when the
        // first reply after the bad datagram is the marker's, the bad one was
        // not answered.
        std::string strMarker = "mark" + std::to_string(10 + nMarker++);
        VBytes vecMarker = Query(strMarker.c_str(), 'p', 15);
        Peer.Send(vecBad);
        Peer.Send(vecMarker);
        VBytes vecReply = Peer.Receive();
        ASSERT_EQ(vecReply.size(), 15u) << "after a datagram of " << vecBad.size() << " bytes";
        EXPECT_EQ(VBytes(vecReply.begin() + 4, vecReply.end()), VBytes(vecMarker.begin() + 4, vecMarker.end()));
    }

    // RakNet's own unconnected ping passes the responder and RakNet answers it.
    VBytes vecRakPing = {0x01, 0,    0,    0,    42,   0x00, 0xFF, 0xFF, 0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFD, 0xFD,
                         0xFD, 0xFD, 0x12, 0x34, 0x56, 0x78, 0,    0,    0,    0,    0,    0,    0,    1};
    VBytes vecPong = Peer.Ask(vecRakPing);
    ASSERT_FALSE(vecPong.empty());
    // 0x1C is RakNet's unconnected pong.
    EXPECT_EQ(vecPong[0], 0x1C);
}

TEST_F(QueryTest, RepliesWhileAFrameEventHoldsTheMainThread)
{
    StartServer("servername Busy\ngamemode G\nmapname M\n", {"frame_gate"});
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLY_DEADLINE_MS);
    while (!m_Server.FileExists("frame_entered.txt") && std::chrono::steady_clock::now() < Deadline)
        usleep(1000);
    // The replies below prove nothing unless the main thread is already held, so the test stops
    // here if the file never appeared.
    ASSERT_TRUE(m_Server.FileExists("frame_entered.txt")) << m_Server.GetOutput();

    // The main thread is inside the plugin until the release file appears.
    CUdpPeer Peer(m_nPort);
    VBytes vecInfo = Peer.Ask(Query("busy!!", 'i'));
    // The 40-byte minimum plus "Busy", "G" and "M" gives 46. The name's letters start at 32, after
    // its length at 28.
    ASSERT_EQ(vecInfo.size(), 40u + 4u + 1u + 1u);
    EXPECT_EQ(std::string(vecInfo.begin() + 32, vecInfo.begin() + 36), "Busy");
    EXPECT_EQ(Peer.Ask(Query("busy!!", 'c')).size(), 13u);
    EXPECT_EQ(Peer.Ask(Query("busy!!", 'p', 15)).size(), 15u);
    // The test itself writes this file, so its absence shows the three replies came before the
    // release.
    EXPECT_FALSE(m_Server.FileExists("frame_release.txt"));
    m_Server.WriteFile("frame_release.txt", "");
}

namespace
{
// Joins a client under the name; false when the server did not accept it.
bool JoinAs(CTestClient &Client, uint16_t nPort, const std::string &strName)
{
    if (Client.Connect(nPort, std::string(1, '\0')) != ETestConnect::Accepted)
        return false;
    SJoinRequest Join;
    Join.strName = strName;
    SReceivedMessage Reply;
    // The join counts as done only when message 175 arrives after the request.
    return Client.SendJoinRequest(Join) && Client.WaitForMessage(175, Reply);
}

// Asks for the player list until its count is nCount (the snapshot follows
// the pool at the end of the next tick) or the deadline passes.
VBytes WaitForPlayerList(const CUdpPeer &Peer, size_t nCount)
{
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLY_DEADLINE_MS);
    VBytes vecReply;
    do
    {
        vecReply = Peer.Ask(Query("plist!", 'c'));
        // The size test comes first because a timed-out Ask returns an empty vector. Only the low
        // count byte is compared and the high one must be zero, so nCount can be at most 255.
        if (vecReply.size() >= 13 && vecReply[11] == nCount && vecReply[12] == 0)
            break;
    } while (std::chrono::steady_clock::now() < Deadline);
    // After the deadline this is the last reply, possibly empty or with another count, and the
    // caller's comparison then fails.
    return vecReply;
}
}

TEST_F(QueryTest, PlayerListNamesThePlayersInSlotOrder)
{
    StartServer("servername Players\n");
    CTestClient First, Second, Third;
    ASSERT_TRUE(JoinAs(First, m_nPort, "First"));
    ASSERT_TRUE(JoinAs(Second, m_nPort, "Second"));
    ASSERT_TRUE(JoinAs(Third, m_nPort, "Third_one"));
    CUdpPeer Peer(m_nPort);
    // 13 bytes of header and count, then a length byte and the name for each player: 1 + 5, 1 + 6
    // and 1 + 9.
    EXPECT_EQ(WaitForPlayerList(Peer, 3).size(), 13u + 6u + 7u + 10u);
    VBytes vecInfo = Peer.Ask(Query("count3", 'i'));
    ASSERT_GE(vecInfo.size(), 28u);
    EXPECT_EQ(vecInfo[24], 3);

    Second.Disconnect();
    VBytes vecExpected = ReplyHeader("plist!", 'c');
    // Count 2 in two bytes, then the length of "First". The 9 that ends the next line is the
    // length of "Third_one", which follows directly with no gap for the player who left.
    vecExpected.insert(vecExpected.end(), {2, 0, 5});
    vecExpected.insert(vecExpected.end(), {'F', 'i', 'r', 's', 't', 9});
    const std::string strThird = "Third_one";
    vecExpected.insert(vecExpected.end(), strThird.begin(), strThird.end());
    EXPECT_EQ(WaitForPlayerList(Peer, 2), vecExpected);
}

TEST_F(QueryTest, AFullServerOfLongNamesGivesTheLargestPlayerList)
{
    StartServer("maxplayers 100\n");
    // Owning pointers keep each client alive and at a fixed address while the vector grows, so all
    // 100 are still joined when the list is read.
    std::vector<std::unique_ptr<CTestClient>> vecClients;
    for (int i = 0; i < 100; ++i)
    {
        vecClients.push_back(std::make_unique<CTestClient>());
        // 19 letters and a four-digit number: 23 characters, all different.
        std::string strName = "Player_with_long_nm" + std::to_string(1000 + i);
        ASSERT_TRUE(JoinAs(*vecClients.back(), m_nPort, strName)) << i;
    }
    CUdpPeer Peer(m_nPort);
    VBytes vecReply = WaitForPlayerList(Peer, 100);
    // 13 + 100 * 24 = 2413, each entry being a length byte and 23 characters. The loop steps by 24
    // to land on each length byte.
    ASSERT_EQ(vecReply.size(), 2413u);
    for (size_t nPos = 13; nPos < vecReply.size(); nPos += 24)
        EXPECT_EQ(vecReply[nPos], 23);
}
