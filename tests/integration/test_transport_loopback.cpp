// The transport in this process against real RakNet clients on loopback: the
// connection password, routing of notices and numbers, the stale-connection
// rule, sending, bans and the datagram hook.
#include "common/NetTransport.h"
#include "harness/ServerProcess.h"
#include "tools/testclient/TestClient.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Runs a transport inside the test process and checks it with loopback clients, and in one case a
// plain UDP socket. A pump thread calls Process; what it dispatches lands in one global recorder
// through the Record handlers, and a test waits on that recorder or on what a client received.
// Creating a CPumpedTransport empties the recorder, so the entries belong to the server at hand
// and two pumped servers at once would mix theirs. Where a test shows that something did not
// happen, it first waits for a later message and then counts.
constexpr int WAIT_MS = 10000;

struct SDispatched
{
    // The number the recording handler was registered under. It can differ from nRaw: a new
    // connection is recorded with nHandler 146 and nRaw 19.
    int nHandler;
    int32_t nSlot;
    int32_t nRaw;
    // A copy of the bytes behind the message number, so an entry stays valid after the handler has
    // returned.
    std::vector<uint8_t> payload;
};

// What the handlers saw, shared between the pump thread and the test.
class CRecorder
{
public:
    void Add(SDispatched entry)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(std::move(entry));
        m_Cond.notify_all();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.clear();
    }
    std::vector<SDispatched> Snapshot()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Returns a copy made under the lock, so the caller can walk it while the pump thread goes
        // on adding.
        return m_Entries;
    }
    // Waits until some entry was dispatched to that handler; returns it.
    bool WaitFor(int nHandler, SDispatched &out, int nTimeoutMs = WAIT_MS)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition is tested before the first sleep, so an entry recorded before the call
        // counts too. The oldest match is copied and stays in the list: a second wait for the same
        // number returns the same entry at once, so use Count to tell one from two. After a
        // time-out the caller's entry is unchanged.
        return m_Cond.wait_for(lock, std::chrono::milliseconds(nTimeoutMs), [&] {
            for (const SDispatched &entry : m_Entries)
                if (entry.nHandler == nHandler)
                {
                    out = entry;
                    return true;
                }
            return false;
        });
    }
    size_t Count(int nHandler)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        size_t nCount = 0;
        for (const SDispatched &entry : m_Entries)
            nCount += entry.nHandler == nHandler;
        return nCount;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::vector<SDispatched> m_Entries;
};

// Global because the handlers are plain functions without a context argument, so they have no
// other way to reach the test's data.
CRecorder g_Recorder;
// Set under the transport's lock before RecordAndKick is registered. The handler needs the bare
// pointer because it runs inside Process with that lock held; going through Locked there would
// lock the same mutex twice.
CNetTransport *g_pKickingTransport = nullptr;

// One function per N, so the recorder learns which registration was called, independently of the
// raw number passed in. A length of 0 gives an empty payload.
template <int N> int32_t Record(int32_t nSlot, int32_t nRaw, const uint8_t *pPayload, uint32_t nLength)
{
    g_Recorder.Add(SDispatched{N, nSlot, nRaw, std::vector<uint8_t>(pPayload, pPayload + nLength)});
    return 0;
}

// Kicks the sender silently at its first message, as a guard would.
int32_t RecordAndKick(int32_t nSlot, int32_t nRaw, const uint8_t *pPayload, uint32_t nLength)
{
    Record<201>(nSlot, nRaw, pPayload, nLength);
    // The second argument makes the kick silent. The entry is recorded first, so the one message
    // that caused the kick is still counted.
    g_pKickingTransport->KickPlayer(nSlot, true);
    return 0;
}

// A started transport whose receive loop runs on its own thread, as the
// server's tick would run it; the test reaches the transport only through
// Locked, between two receive loops.
class CPumpedTransport
{
public:
    CPumpedTransport()
    {
        // Entries of the previous test or loop round go away here, before a handler of this
        // transport can run. Tests that count from 1 depend on it.
        g_Recorder.Clear();
        m_Transport.RegisterHandler(145, Record<145>);
        m_Transport.RegisterHandler(146, Record<146>);
        m_Transport.RegisterHandler(147, Record<147>);
        m_Transport.RegisterHandler(200, Record<200>);
        m_Transport.RegisterHandler(256, Record<256>);
        m_Transport.RegisterHandler(300, Record<300>);
        // Only picks a port number; the transport binds it later, in Start.
        m_nPort = CServerProcess::FindFreeUdpPort();
    }
    ~CPumpedTransport()
    {
        // The flag must be set before the join, or the loop would never end. The join must come
        // before the members are destroyed, since the loop uses the transport and the mutex. After
        // a failed Start, or none, there is no thread and the join is skipped.
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    bool Start(const char *szPassword, int nMaxIncoming = 10)
    {
        // Bound to loopback only. The thread starts only after a successful start, so a false
        // return leaves nothing running.
        if (!m_Transport.StartServer(nMaxIncoming, m_nPort, szPassword, "127.0.0.1"))
            return false;
        m_Thread = std::thread([this] {
            while (!m_bStop)
            {
                {
                    // The inner block releases the lock before the sleep, which gives Locked a
                    // chance to get in between two rounds.
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Transport.Process();
                }
                usleep(1000);
            }
        });
        return true;
    }
    // Runs the action on the calling thread while the pump waits. The mutex is not recursive, so
    // an action must not call Locked again, and waiting in it for a handler would hold up the very
    // loop that dispatches. It also works before Start, when no thread exists yet.
    void Locked(const std::function<void(CNetTransport &)> &fnAction)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        fnAction(m_Transport);
    }
    uint16_t GetPort() const { return m_nPort; }

private:
    CNetTransport m_Transport;
    uint16_t m_nPort = 0;
    std::mutex m_Mutex;
    std::thread m_Thread;
    // Atomic because the test's thread writes it while the pump thread reads it without the mutex.
    std::atomic<bool> m_bStop{false};
};

// One zero byte, the terminator of an empty password. It is built from a count and a character
// because a string made from the literal would stop at the zero and be empty, which the server
// refuses.
const std::string NO_PASSWORD(1, '\0');

// Connects and waits until the transport announced the connection.
bool ConnectAndAnnounce(CTestClient &client, uint16_t nPort, size_t nAnnouncements = 1)
{
    if (client.Connect(nPort, NO_PASSWORD) != ETestConnect::Accepted)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    // nAnnouncements is the total since the recorder was cleared, not a number per client: the
    // second client of a test has to pass 2, or the first client's entry would satisfy the wait at
    // once.
    while (g_Recorder.Count(146) < nAnnouncements)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        client.Pump();
        usleep(1000);
    }
    return true;
}

// Three clients connected one after the other, and their slots in the order
// of their announcements.
bool ConnectThree(CTestClient (&aClients)[3], uint16_t nPort, std::vector<int32_t> &slots)
{
    // Each client is announced before the next one connects, so slots[i] belongs to aClients[i].
    for (size_t i = 0; i < 3; ++i)
    {
        if (!ConnectAndAnnounce(aClients[i], nPort, i + 1))
            return false;
    }
    // Takes the slot of every entry, whatever its handler. Any entry besides the three
    // announcements makes the size differ from 3 and fails the helper.
    for (const SDispatched &e : g_Recorder.Snapshot())
        slots.push_back(e.nSlot);
    return slots.size() == 3;
}
} // namespace

TEST(TransportLoopback, ConnectionPasswordIsTheTextAndItsTerminator)
{
    struct SCase
    {
        const char *szServerPassword;
        std::string strPresented;
        ETestConnect eExpected;
    };
    // The explicit length 4 keeps the zero in "abc\0". The same three letters without it are
    // refused, and a server without a password, given as null or as empty text, still wants the
    // single zero byte.
    const SCase aCases[] = {
        {"abc", std::string("abc\0", 4), ETestConnect::Accepted},
        {"abc", "abc", ETestConnect::InvalidPassword},
        {"abc", std::string("abd\0", 4), ETestConnect::InvalidPassword},
        {nullptr, std::string(1, '\0'), ETestConnect::Accepted},
        {"", std::string(1, '\0'), ETestConnect::Accepted},
        {nullptr, "", ETestConnect::InvalidPassword},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(std::string(c.szServerPassword ? c.szServerPassword : "(none)") + " / " +
                     std::to_string(c.strPresented.size()) + " bytes");
        // A new server for each case, so no connection or password carries over from the case
        // before.
        CPumpedTransport server;
        ASSERT_TRUE(server.Start(c.szServerPassword));
        CTestClient client;
        EXPECT_EQ(client.Connect(server.GetPort(), c.strPresented), c.eExpected);
    }
}

TEST(TransportLoopback, SetPasswordAppliesToTheNextConnection)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start("old"));
    server.Locked([](CNetTransport &t) { t.SetPassword("new"); });
    CTestClient refused;
    EXPECT_EQ(refused.Connect(server.GetPort(), std::string("old\0", 4)), ETestConnect::InvalidPassword);
    CTestClient accepted;
    EXPECT_EQ(accepted.Connect(server.GetPort(), std::string("new\0", 4)), ETestConnect::Accepted);
}

TEST(TransportLoopback, AStartOnAPortInUseFails)
{
    CPumpedTransport first;
    ASSERT_TRUE(first.Start(nullptr));
    // A bare transport, because a second pumped one would clear the shared recorder. It asks for
    // the same address and port as the first.
    CNetTransport second;
    EXPECT_FALSE(second.StartServer(10, first.GetPort(), nullptr, "127.0.0.1"));
    EXPECT_FALSE(second.IsStarted());
}

TEST(TransportLoopback, NoticesBecome146And145WithRakNetsNumber)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    CTestClient client;
    ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
    SDispatched entry;
    ASSERT_TRUE(g_Recorder.WaitFor(146, entry));
    EXPECT_EQ(entry.nSlot, 0);
    // 19 is RakNet's own number for a new incoming connection, and 21 further down its number for
    // an orderly disconnect. The handler number says what happened to the slot, the raw number
    // how.
    EXPECT_EQ(entry.nRaw, 19);
    server.Locked([](CNetTransport &t) { EXPECT_TRUE(t.IsSlotConnected(0)); });

    client.Disconnect();
    ASSERT_TRUE(g_Recorder.WaitFor(145, entry));
    EXPECT_EQ(entry.nSlot, 0);
    EXPECT_EQ(entry.nRaw, 21);
    server.Locked([](CNetTransport &t) { EXPECT_FALSE(t.IsSlotConnected(0)); });
}

TEST(TransportLoopback, ALostConnectionIs145WithRaw22)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    // A short time-out keeps the wait for the loss brief.
    server.Locked([](CNetTransport &t) { t.GetPeer()->SetTimeoutTime(500, RakNet::UNASSIGNED_SYSTEM_ADDRESS); });
    CTestClient client;
    ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
    // Leaves without telling the server, so the server finds out only by its time-out. That is raw
    // 22, against 21 after Disconnect.
    client.Drop();
    SDispatched entry;
    ASSERT_TRUE(g_Recorder.WaitFor(145, entry));
    EXPECT_EQ(entry.nSlot, 0);
    EXPECT_EQ(entry.nRaw, 22);
}

TEST(TransportLoopback, NumbersTimestampsAndMalformedPackets)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    CTestClient client;
    ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));

    // Dropped: a cut two-byte number, a cut timestamp, the internal numbers
    // from the wire, and RakNet's notice numbers behind a client's timestamp.
    const std::vector<std::vector<uint8_t>> aDropped = {
        {0x86},
        {27, 1, 2, 3},
        {27, 1, 2, 3, 4},
        {0x91, 0x01},
        {0x92},
        {0x86, 0x00, 0x01},
        {27, 1, 2, 3, 4, 0x86, 0x00},
        {27, 1, 2, 3, 4, 22},
        {27, 1, 2, 3, 4, 21},
        {27, 1, 2, 3, 4, 19},
        {27, 1, 2, 3, 4, 0x91},
    };
    for (const std::vector<uint8_t> &packet : aDropped)
        ASSERT_TRUE(client.SendRaw(packet));
    // 0x86 opens the two-byte form of a number: 0x86 0x2C arrives as 256 + 44 = 300. By the same
    // rule the dropped 0x86 0x00 is 256, a number the transport raises itself.
    ASSERT_TRUE(client.SendRaw({0x86, 0x2C}));
    // 27 and four time bytes come before the real number. 0x93 is 147, and the handler gets only
    // the two bytes after it.
    ASSERT_TRUE(client.SendRaw({27, 9, 9, 9, 9, 0x93, 0xAB, 0xCD}));
    // The probe goes last on the same ordered channel: once it arrived,
    // everything before it was handled.
    ASSERT_TRUE(client.SendMessage(200, {0x42}));
    SDispatched entry;
    ASSERT_TRUE(g_Recorder.WaitFor(200, entry));

    std::vector<SDispatched> entries = g_Recorder.Snapshot();
    // The announcement, 300, 147 and the probe. One more entry would mean that a packet of the
    // dropped list had reached a handler.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].nHandler, 146);
    EXPECT_EQ(entries[1].nHandler, 300);
    EXPECT_EQ(entries[1].nRaw, 300);
    EXPECT_TRUE(entries[1].payload.empty());
    EXPECT_EQ(entries[2].nHandler, 147);
    EXPECT_EQ(entries[2].payload, (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(entries[3].nHandler, 200);
    EXPECT_EQ(entries[3].nSlot, 0);
    EXPECT_EQ(entries[3].payload, (std::vector<uint8_t>{0x42}));
}

TEST(TransportLoopback, NothingAKickedConnectionSentReachesAHandler)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    // Registered under the lock because the pump is already running and may be dispatching.
    server.Locked([](CNetTransport &t) {
        g_pKickingTransport = &t;
        t.RegisterHandler(201, RecordAndKick);
    });
    CTestClient first;
    ASSERT_TRUE(ConnectAndAnnounce(first, server.GetPort()));
    // Sent in one burst: whatever follows the first is already queued when
    // its handler kicks the sender.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(first.SendMessage(201, {static_cast<uint8_t>(i)}));
    SDispatched entry;
    ASSERT_TRUE(g_Recorder.WaitFor(201, entry));

    // The next client's messages pass; the kicked connection's leftovers
    // and the local notice of its closing do not.
    first.Drop();
    CTestClient second;
    ASSERT_TRUE(ConnectAndAnnounce(second, server.GetPort(), 2));
    ASSERT_TRUE(second.SendMessage(200, {7}));
    ASSERT_TRUE(g_Recorder.WaitFor(200, entry));
    // Of the 50 messages only the first was dispatched. The probe on slot traffic of the second
    // client shows that the pump had moved on before the counts are read.
    EXPECT_EQ(g_Recorder.Count(201), 1u);
    EXPECT_EQ(g_Recorder.Count(145), 0u);
    server.Locked([](CNetTransport &t) { t.RegisterHandler(201, nullptr); });
}

TEST(TransportLoopback, SendToOneAllAndAllButOne)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    CTestClient aClients[3];
    std::vector<int32_t> slots;
    ASSERT_TRUE(ConnectThree(aClients, server.GetPort(), slots));

    server.Locked([&](CNetTransport &t) {
        CWireWriter toOne(152);
        toOne.WriteUInt8(1);
        EXPECT_TRUE(t.SendToPlayer(slots[1], toOne));
        CWireWriter toAll(153);
        toAll.WriteUInt8(2);
        // Slot -1 addresses every connection here. In the list given to SendToPlayers it is merely
        // a slot without a connection.
        EXPECT_TRUE(t.SendToPlayer(-1, toAll));
        CWireWriter allButOne(155);
        allButOne.WriteUInt8(3);
        EXPECT_TRUE(t.SendToAllExcept(slots[2], allButOne));
        CWireWriter toAllAgain(156);
        toAllAgain.WriteUInt8(4);
        EXPECT_TRUE(t.SendToAll(toAllAgain));
        // No delivery class, or no connection in the slot: nothing goes out.
        CWireWriter unknown(232);
        EXPECT_FALSE(t.SendToAll(unknown));
        // Slot 50 is empty. The writer was sent once already and can be passed again.
        EXPECT_FALSE(t.SendToPlayer(50, toOne));
    });
    // The last message reaches everyone; on the one ordered channel every
    // earlier message has arrived by then.
    std::vector<std::vector<int>> received(3);
    for (size_t i = 0; i < 3; ++i)
    {
        SReceivedMessage last;
        ASSERT_TRUE(aClients[i].WaitForMessage(156, last));
        EXPECT_EQ(last.payload, (std::vector<uint8_t>{4}));
        // The 156 that ended the wait is not among these, so the lists below hold only the
        // messages before it.
        for (const SReceivedMessage &message : aClients[i].TakeAll())
            received[i].push_back(message.nNumber);
    }
    // Client 0 gets 153 and 155, client 1 also the 152 meant for it alone, and client 2 misses the
    // 155 that left it out.
    EXPECT_EQ(received[0], (std::vector<int>{153, 155}));
    EXPECT_EQ(received[1], (std::vector<int>{152, 153, 155}));
    EXPECT_EQ(received[2], (std::vector<int>{153}));
}

TEST(TransportLoopback, SendToPlayersReachesTheListedConnectionsInOrder)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    CTestClient aClients[3];
    std::vector<int32_t> slots;
    ASSERT_TRUE(ConnectThree(aClients, server.GetPort(), slots));

    server.Locked([&](CNetTransport &t) {
        CWireWriter before(152);
        before.WriteUInt8(1);
        EXPECT_TRUE(t.SendToPlayer(slots[0], before));
        // A slot without a connection in the list is passed over.
        const int32_t aListed[] = {slots[0], 50, slots[2]};
        CWireWriter shared(153);
        shared.WriteUInt8(2);
        shared.WriteUInt32(0xA1B2C3D4u);
        EXPECT_TRUE(t.SendToPlayers(aListed, 3, shared));
        CWireWriter after(155);
        after.WriteUInt8(3);
        EXPECT_TRUE(t.SendToPlayers(aListed, 3, after));
        // No entry has a connection, so the result is false. With aListed one empty slot among
        // three still gives true.
        const int32_t aNobody[] = {50, -1, 100};
        EXPECT_FALSE(t.SendToPlayers(aNobody, 3, shared));
        EXPECT_FALSE(t.SendToPlayers(aListed, 0, shared));
        CWireWriter unknown(232);
        EXPECT_FALSE(t.SendToPlayers(aListed, 3, unknown));
        CWireWriter toAll(156);
        toAll.WriteUInt8(4);
        EXPECT_TRUE(t.SendToAll(toAll));
    });
    std::vector<std::vector<int>> received(3);
    for (size_t i = 0; i < 3; ++i)
    {
        SReceivedMessage last;
        ASSERT_TRUE(aClients[i].WaitForMessage(156, last));
        for (const SReceivedMessage &message : aClients[i].TakeAll())
        {
            received[i].push_back(message.nNumber);
            if (message.nNumber == 153)
            {
                // The 32-bit value travels with its highest byte first, right behind the single
                // byte 2.
                EXPECT_EQ(message.payload, (std::vector<uint8_t>{2, 0xA1, 0xB2, 0xC3, 0xD4}));
            }
        }
    }
    EXPECT_EQ(received[0], (std::vector<int>{152, 153, 155}));
    EXPECT_EQ(received[1], (std::vector<int>{}));
    EXPECT_EQ(received[2], (std::vector<int>{153, 155}));
}

TEST(TransportLoopback, AddressPingLimitAndKick)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr, 1));
    CTestClient client;
    ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
    server.Locked([](CNetTransport &t) {
        EXPECT_EQ(t.GetPlayerIP(0), 127u | 0u << 8 | 0u << 16 | 1u << 24);
        EXPECT_GE(t.GetPlayerPing(0), 0);
        EXPECT_EQ(t.GetPlayerPing(99), -1);
        EXPECT_EQ(t.GetMaxIncomingConnections(), 1);
    });
    // The limit is 1 and the first client holds the only place, so this one is turned away as full
    // rather than for its password.
    CTestClient full;
    EXPECT_EQ(full.Connect(server.GetPort(), NO_PASSWORD), ETestConnect::ServerFull);

    // Not silent this time, so the client is told, and the slot is already free when the next
    // check runs.
    server.Locked([](CNetTransport &t) { t.KickPlayer(0, false); });
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
    server.Locked([](CNetTransport &t) {
        EXPECT_FALSE(t.IsSlotConnected(0));
        t.SetMaxIncomingConnections(500);
        EXPECT_EQ(t.GetMaxIncomingConnections(), CNetTransport::MAX_SLOTS);
    });
}

TEST(TransportLoopback, BannedAddressesGetRakNetsAnswer)
{
    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    server.Locked([](CNetTransport &t) {
        t.BanAddress("127.0.0.*");
        EXPECT_TRUE(t.IsBanned("127.0.0.1"));
        EXPECT_FALSE(t.IsBanned("127.0.1.1"));
    });
    CTestClient banned;
    EXPECT_EQ(banned.Connect(server.GetPort(), NO_PASSWORD), ETestConnect::Banned);
    server.Locked([](CNetTransport &t) {
        t.UnbanAddress("127.0.0.*");
        EXPECT_FALSE(t.IsBanned("127.0.0.1"));
    });
    CTestClient welcome;
    EXPECT_EQ(welcome.Connect(server.GetPort(), NO_PASSWORD), ETestConnect::Accepted);
}

namespace
{
struct SHookSeen
{
    RakNet::RakNetSocket2 *pSocket;
    uint32_t nAddress;
    uint16_t nPort;
    std::vector<uint8_t> bytes;
};
// Guards g_HookSeen, which the hook fills outside the test's thread while the test polls it.
std::mutex g_HookMutex;
std::vector<SHookSeen> g_HookSeen;

// Takes datagrams that start with "KQ", passes the rest on.
bool QueryHook(RakNet::RakNetSocket2 *pSocket, uint32_t nAddress, uint16_t nPort, const uint8_t *pData, size_t nLength)
{
    // The length is checked first, so a datagram of 0 or 1 bytes is passed on without reading past
    // its end.
    if (nLength < 2 || pData[0] != 'K' || pData[1] != 'Q')
        return false;
    std::lock_guard<std::mutex> lock(g_HookMutex);
    g_HookSeen.push_back(SHookSeen{pSocket, nAddress, nPort, std::vector<uint8_t>(pData, pData + nLength)});
    return true;
}

size_t HookCount()
{
    std::lock_guard<std::mutex> lock(g_HookMutex);
    return g_HookSeen.size();
}
} // namespace

TEST(TransportLoopback, TheQueryHookSeesDatagramsFirstAndTakesItsOwn)
{
    CPumpedTransport server;
    // Set before the start, so the hook is in place when the first datagram can arrive.
    server.Locked([](CNetTransport &t) { t.SetQueryHook(QueryHook); });
    ASSERT_TRUE(server.Start(nullptr));

    const int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(nSocket, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose one; getsockname then reads it back for the comparison with
    // what the hook was given.
    ASSERT_EQ(bind(nSocket, reinterpret_cast<sockaddr *>(&local), sizeof(local)), 0);
    socklen_t nLocalLength = sizeof(local);
    getsockname(nSocket, reinterpret_cast<sockaddr *>(&local), &nLocalLength);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(server.GetPort());
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Many of them: each taken datagram's buffer must go back (the sanitizer
    // build reports any that leak).
    const char aQuery[] = "KQ\x01\x02";
    for (int i = 0; i < 200; ++i)
        sendto(nSocket, aQuery, 4, 0, reinterpret_cast<sockaddr *>(&target), sizeof(target));
    close(nSocket);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (HookCount() < 200 && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    ASSERT_EQ(HookCount(), 200u);
    {
        std::lock_guard<std::mutex> lock(g_HookMutex);
        // The hook receives the address in network byte order but the port in host order, hence
        // htonl here and ntohs on the next line.
        EXPECT_EQ(g_HookSeen[0].nAddress, htonl(INADDR_LOOPBACK));
        EXPECT_EQ(g_HookSeen[0].nPort, ntohs(local.sin_port));
        EXPECT_NE(g_HookSeen[0].pSocket, nullptr);
        EXPECT_EQ(g_HookSeen[0].bytes, (std::vector<uint8_t>{'K', 'Q', 1, 2}));
    }
    // What the hook passes on still reaches RakNet.
    CTestClient client;
    EXPECT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
    // The hook is taken out before the list is cleared, so the shared list is left empty for a
    // later use.
    server.Locked([](CNetTransport &t) { t.SetQueryHook(nullptr); });
    std::lock_guard<std::mutex> lock(g_HookMutex);
    g_HookSeen.clear();
}

TEST(TransportLoopback, ShutdownNotifiesEveryConnection)
{
    // Declared outside the block so that it outlives the server; it looks for the notice only
    // after the transport is gone.
    CTestClient client;
    {
        CPumpedTransport server;
        ASSERT_TRUE(server.Start(nullptr));
        ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
        server.Locked([](CNetTransport &t) { t.Shutdown(); });
    }
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
}

TEST(TransportLoopback, TheEndOfAFilePushIs256ForTheSlot)
{
    char szPath[] = "/tmp/kalo-transport-push-XXXXXX";
    // mkstemp writes the final name into szPath, which is why it is a writable array.
    const int nFd = mkstemp(szPath);
    ASSERT_GE(nFd, 0);
    const std::string strContent(3000, 'z');
    ASSERT_EQ(write(nFd, strContent.data(), strContent.size()), static_cast<ssize_t>(strContent.size()));
    close(nFd);

    CPumpedTransport server;
    ASSERT_TRUE(server.Start(nullptr));
    CTestClient client;
    ASSERT_TRUE(ConnectAndAnnounce(client, server.GetPort()));
    server.Locked([&](CNetTransport &t) {
        CFileSendList list;
        list.AddFileReference(szPath, "a.txt", static_cast<uint32_t>(strContent.size()));
        EXPECT_EQ(t.SendFiles(5, 0, list), EFileSendResult::Accepted);
        // Only slot 0 is connected, so the same list for slot 1 is refused and raises no 256 of
        // its own.
        EXPECT_EQ(t.SendFiles(5, 1, list), EFileSendResult::NoConnection);
    });
    SDispatched entry;
    ASSERT_TRUE(g_Recorder.WaitFor(256, entry));
    EXPECT_EQ(entry.nSlot, 0);
    EXPECT_EQ(entry.nRaw, 256);
    EXPECT_TRUE(entry.payload.empty());

    // A push that ends for an address no longer connected raises nothing.
    RakNet::SystemAddress gone("127.0.0.1", 1);
    // Called directly with an address that no client uses. The probe after it gives a wrongly
    // raised 256 time to show up before the count.
    ServerFileListCB.OnFilePushesComplete(gone, 6);
    ASSERT_TRUE(client.SendMessage(200, {1}));
    ASSERT_TRUE(g_Recorder.WaitFor(200, entry));
    EXPECT_EQ(g_Recorder.Count(256), 1u);
    unlink(szPath);
}
