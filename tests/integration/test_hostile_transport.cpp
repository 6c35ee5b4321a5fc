// Hostile datagrams against a running server on loopback: the real
// kalo-server, and raktarget (the server's RakNet peer and query responder
// alone, with an echo). Each attack is sent, then a normal client must still
// connect and be answered, the server's resident memory must not have grown
// by more than a few megabytes, and it must still stop cleanly (in the
// sanitizer build that includes the leak check at exit).
#include "harness/TestServer.h"
#include "test_sync_support.h"
#include "tools/querytool/QueryFlood.h"
#include "tools/rakattack/RakAttacks.h"
#include "tools/rakattack/RakSession.h"
#include "tools/testclient/TestClient.h"

#include "MessageIdentifiers.h"
#include "RakPeerInterface.h"
#include "RakSleep.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace
{

// Growth of the resident set an attack may cause. The leaks these tests catch
// are tens of megabytes to gigabytes; allocator noise is far below this.
const long MAX_GROWTH_KB = 8 * 1024;
const int CLIENT_TIMEOUT_MS = 5000;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The game server's join reply.
const int PKT_JOIN_ACCEPTED = 175;

enum class ETarget
{
    KaloServer,
    RakTarget,
};

// The server under attack, started on a free port on 127.0.0.1; Start
// returns once it reports that it listens, so nothing else on the machine
// can take the port in between.
class CHostileTarget
{
public:
    explicit CHostileTarget(ETarget eTarget) : m_eTarget(eTarget) {}
    ~CHostileTarget()
    {
        if (m_nPid > 0)
        {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        if (m_nOutputFd >= 0)
            close(m_nOutputFd);
    }

    bool Start(int nTimeoutMs = 10000)
    {
        if (m_eTarget == ETarget::KaloServer)
        {
            STestServerSetup setup;
            setup.vecArgs = {"-bindip", "127.0.0.1"};
            setup.vecEnvironment = {{"ASAN_OPTIONS", CServerProcess::AsanOptionsWithoutQuarantine()}};
            const bool bLaunched = m_TestServer.Launch(setup);
            m_nPort = m_TestServer.GetPort();
            return bLaunched && m_Server.WaitForOutput(CTestServer::STARTED_LINE, nTimeoutMs);
        }
        m_nPort = CServerProcess::FindFreeUdpPort();
        return StartRakTarget(nTimeoutMs);
    }

    bool IsRunning()
    {
        if (m_eTarget == ETarget::KaloServer)
            return m_Server.IsRunning();
        return m_nPid > 0 && waitpid(m_nPid, &m_nStatus, WNOHANG) == 0;
    }

    // Stops the server with a signal and returns its exit code (128 + signal
    // when a signal ended it, -1 when it did not stop within the deadline).
    int Stop(int nTimeoutMs = 10000)
    {
        if (m_eTarget == ETarget::KaloServer)
            return m_Server.Signal(SIGINT) ? m_Server.WaitExit(nTimeoutMs) : -1;
        if (m_nPid <= 0)
            return -1;
        kill(m_nPid, SIGTERM);
        int64_t nDeadline = NowMs() + nTimeoutMs;
        while (NowMs() < nDeadline)
        {
            if (waitpid(m_nPid, &m_nStatus, WNOHANG) == m_nPid)
            {
                m_nPid = -1;
                return WIFEXITED(m_nStatus) ? WEXITSTATUS(m_nStatus) : 128 + WTERMSIG(m_nStatus);
            }
            RakSleep(10);
        }
        return -1;
    }

    long ResidentKb() const { return ReadResidentKiB(Pid()); }

    uint16_t Port() const { return m_nPort; }
    pid_t Pid() const { return m_eTarget == ETarget::KaloServer ? m_Server.GetPid() : m_nPid; }
    CServerProcess &Server() { return m_Server; }
    // Neither target has a join password: RakNet's password is one zero byte.
    CRakBytes Password() const { return CRakBytes{0}; }
    ETarget Kind() const { return m_eTarget; }

private:
    bool StartRakTarget(int nTimeoutMs)
    {
        std::string strPort = std::to_string(m_nPort);
        std::string strAsan = CServerProcess::AsanOptionsWithoutQuarantine();
        int aPipe[2];
        if (pipe(aPipe) != 0)
            return false;
        m_nPid = fork();
        if (m_nPid == 0)
        {
            setenv("ASAN_OPTIONS", strAsan.c_str(), 1);
            dup2(aPipe[1], STDOUT_FILENO);
            close(aPipe[0]);
            close(aPipe[1]);
            execl(KALO_RAKTARGET_BIN, KALO_RAKTARGET_BIN, strPort.c_str(), (char *)nullptr);
            _exit(127);
        }
        close(aPipe[1]);
        // Kept open until the server is gone, so that it never writes to a closed pipe.
        m_nOutputFd = aPipe[0];
        return m_nPid > 0 && WaitForLine(m_nOutputFd, "listening", nTimeoutMs);
    }

    static bool WaitForLine(int nFd, const char *szText, int nTimeoutMs)
    {
        std::string strOutput;
        int64_t nDeadline = NowMs() + nTimeoutMs;
        while (strOutput.find(szText) == std::string::npos)
        {
            int nLeft = (int)(nDeadline - NowMs());
            pollfd pfd{nFd, POLLIN, 0};
            if (nLeft <= 0 || poll(&pfd, 1, nLeft) <= 0)
                return false;
            char aBuffer[256];
            ssize_t nGot = read(nFd, aBuffer, sizeof(aBuffer));
            if (nGot <= 0)
                return false;
            strOutput.append(aBuffer, (size_t)nGot);
        }
        return true;
    }

    ETarget m_eTarget;
    CTestServer m_TestServer;
    CServerProcess &m_Server = m_TestServer.Process();
    pid_t m_nPid = -1;
    int m_nOutputFd = -1;
    int m_nStatus = 0;
    uint16_t m_nPort = 0;
};

// The echo target answers a user message on the connection.
bool EchoIsAnswered(CTestClient &client)
{
    // A one-byte message number above RakNet's own (134..144 start two-byte numbers).
    const uint8_t nNumber = 150;
    const std::vector<uint8_t> vecQuestion = {nNumber, 'h', 'i'};
    if (!client.SendRaw(vecQuestion))
        return false;
    SReceivedMessage reply;
    return client.WaitForMessage(nNumber, reply, CLIENT_TIMEOUT_MS) &&
           reply.payload == std::vector<uint8_t>(vecQuestion.begin() + 1, vecQuestion.end());
}

// The game server answers a join request with its join reply.
bool JoinIsAnswered(CTestClient &client)
{
    static int s_nClient = 0;
    SJoinRequest join;
    join.strName = "Normal" + std::to_string(++s_nClient);
    SReceivedMessage reply;
    return client.SendJoinRequest(join) && client.WaitForMessage(PKT_JOIN_ACCEPTED, reply, CLIENT_TIMEOUT_MS);
}

// A normal client: connects with the password and is answered, all within
// the deadline: RakNet accepts the connection, the server answers a
// server-browser query, and then the game server answers a join request and
// the echo target a message on the connection.
bool ClientIsServed(const CHostileTarget &target, int nTimeoutMs)
{
    const CRakBytes vecPassword = target.Password();
    const std::string strPassword(vecPassword.begin(), vecPassword.end());
    // The attacks leave half-open connections behind on ephemeral ports of
    // this host; a client whose socket is given one of those ports is
    // answered "already connected" at once. A fresh client gets another port,
    // so a refusal that came back fast is tried again within the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    std::unique_ptr<CTestClient> pClient;
    for (int nAttempt = 0; nAttempt < 3; ++nAttempt)
    {
        int nLeftMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (nLeftMs <= 0)
            return false;
        pClient = std::make_unique<CTestClient>();
        ETestConnect eResult = pClient->Connect(target.Port(), strPassword, nLeftMs);
        if (eResult == ETestConnect::Accepted)
            break;
        if (eResult != ETestConnect::Failed)
            return false;
        pClient.reset();
    }
    if (!pClient)
        return false;
    CTestClient &client = *pClient;
    if (RakQueryFlood(target.Port(), 1, 1, nTimeoutMs) != 1)
        return false;
    return target.Kind() == ETarget::RakTarget ? EchoIsAnswered(client) : JoinIsAnswered(client);
}

const char *TargetName(ETarget eTarget)
{
    return eTarget == ETarget::KaloServer ? "kalo_server" : "raktarget";
}

class HostileDatagrams : public ::testing::TestWithParam<std::tuple<ETarget, std::string>>
{
};

TEST_P(HostileDatagrams, ServerKeepsServingWithBoundedMemory)
{
    const std::string strAttack = std::get<1>(GetParam());
    CHostileTarget target(std::get<0>(GetParam()));
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(ClientIsServed(target, 10000));
    long nBeforeKb = target.ResidentKb();

    SRakAttackOptions options;
    options.vecPassword = target.Password();
    std::string strError;
    EXPECT_TRUE(FindRakAttack(strAttack)->pfnRun(target.Port(), options, strError)) << strError;

    EXPECT_TRUE(target.IsRunning());
    EXPECT_TRUE(ClientIsServed(target, CLIENT_TIMEOUT_MS));
    long nAfterKb = target.ResidentKb();
    printf("%s on %s: resident %ld kB before, %ld kB after\n", strAttack.c_str(), TargetName(target.Kind()), nBeforeKb,
           nAfterKb);
    EXPECT_LT(nAfterKb - nBeforeKb, MAX_GROWTH_KB)
        << "resident " << nBeforeKb << " kB before, " << nAfterKb << " kB after";
    EXPECT_EQ(target.Stop(), 0);
}

std::vector<std::string> AttackNames()
{
    std::vector<std::string> vecNames;
    for (const SRakAttack &attack : RakAttackTable())
        vecNames.push_back(attack.szName);
    return vecNames;
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileDatagrams,
                         ::testing::Combine(::testing::Values(ETarget::KaloServer, ETarget::RakTarget),
                                            ::testing::ValuesIn(AttackNames())),
                         [](const ::testing::TestParamInfo<std::tuple<ETarget, std::string>> &info) {
                             std::string strName =
                                 std::string(TargetName(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
                             for (char &c : strName)
                                 c = c == '-' ? '_' : c;
                             return strName;
                         });

// An open-connection request 2 that is cut short gets no reply; one that
// claims an MTU larger than RakNet's maximum is answered with the maximum.
TEST(HostileHandshake, RequestTwoIsCheckedBeforeAnyStateIsKept)
{
    CHostileTarget target(ETarget::KaloServer);
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(ClientIsServed(target, 10000));
    struct SCase
    {
        uint16_t nMtu;
        size_t nCutTo;
        bool bReply;
    };
    const SCase aCases[] = {
        {1400, 0, true},   // well formed
        {1400, 25, false}, // no address, MTU or GUID
        {1400, 30, false}, // address but no MTU
        {1400, 33, false}, // MTU but only part of the GUID
        {1493, 0, true},   {9000, 0, true}, {65535, 0, true},
    };
    for (const SCase &c : aCases)
    {
        SRakReply2Probe probe;
        ASSERT_TRUE(RakProbeOpenConnectionReply2(target.Port(), c.nMtu, c.nCutTo, 5000, probe));
        EXPECT_EQ(probe.bReplied, c.bReply)
            << "MTU " << c.nMtu << " cut to " << c.nCutTo << " replied MTU " << probe.nMtu;
        if (probe.bReplied)
        {
            EXPECT_LE(probe.nMtu, 1492) << "MTU " << c.nMtu;
        }
    }
    EXPECT_TRUE(ClientIsServed(target, CLIENT_TIMEOUT_MS));
    EXPECT_EQ(target.Stop(), 0);
}

// Every query the datagram hook consumes hands its receive buffer back,
// answered or beyond the rate limits: a million of them leave the resident
// memory where it was.
TEST(HostileQueries, MillionQueriesLeaveMemoryFlat)
{
    CHostileTarget target(ETarget::KaloServer);
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(ClientIsServed(target, 10000));
    SQueryFloodOptions options;
    options.nPort = target.Port();
    options.nPerSecond = 100000;
    options.cOpcode = 'p';
    SQueryFloodResult result;
    // A first round settles the allocator's pools before the baseline.
    options.nQueries = 10000;
    ASSERT_TRUE(RunQueryFlood(options, result));
    ASSERT_GT(result.nAnswers, 0);
    long nBeforeKb = target.ResidentKb();
    options.nQueries = 1000000;
    ASSERT_TRUE(RunQueryFlood(options, result));
    EXPECT_EQ(result.nSent, options.nQueries);
    long nAfterKb = target.ResidentKb();
    printf("million queries: resident %ld kB before, %ld kB after\n", nBeforeKb, nAfterKb);
    EXPECT_LT(nAfterKb - nBeforeKb, MAX_GROWTH_KB);
    EXPECT_TRUE(ClientIsServed(target, CLIENT_TIMEOUT_MS));
    EXPECT_EQ(target.Stop(), 0);
}

// What a flood of held data may leave the server holding: the limits let
// 20 attackers make it hold 5 MiB (the per-connection budget each), plus the
// datagrams queued while it catches up (the attackers stop once the server
// stops acknowledging them). Unbounded, the same flood held over 60 MiB.
const long MAX_FLOOD_GROWTH_KB = 24 * 1024;
const char HELD_DATA_CLOSED_LINE[] = "Closed the connection from 127.0.0.1:";
const char JOIN_DEADLINE_LINE[] = "hasn't told us who he is.";

// Every connected attacker is closed with a log line: for its held data, or,
// when the flood reached the server slowly (a loaded machine), by the join
// deadline first. Either bounds what it held.
bool WaitForEveryAttackerClosed(CHostileTarget &target, size_t nSessions, int nTimeoutMs)
{
    const int64_t nDeadline = NowMs() + nTimeoutMs;
    for (;;)
    {
        const size_t nClosed =
            target.Server().CountOutput(HELD_DATA_CLOSED_LINE) + target.Server().CountOutput(JOIN_DEADLINE_LINE);
        if (nClosed >= nSessions)
            return true;
        if (NowMs() >= nDeadline)
            return false;
        RakSleep(20);
    }
}

// A normal client connects (retrying as ClientIsServed does when given a
// port an attack left half-open), joins and spawns.
bool ClientJoinsAndSpawns(const CHostileTarget &target, int nTimeoutMs)
{
    for (int nAttempt = 0; nAttempt < 3; ++nAttempt)
    {
        CTestClient client;
        ETestConnect eResult = client.Connect(target.Port(), std::string(1, '\0'), nTimeoutMs);
        if (eResult == ETestConnect::Failed)
            continue;
        return eResult == ETestConnect::Accepted && JoinIsAnswered(client) && sync_test::SpawnWithClass(client, 0);
    }
    return false;
}

struct SFloodCase
{
    const char *szFlood;
    // Connected sessions are closed with a log line each; half-open ones
    // are closed at their first datagram without one.
    bool bClosedWithLine;
};

void PrintTo(const SFloodCase &c, std::ostream *pOut)
{
    *pOut << c.szFlood;
}

class SessionFloods : public ::testing::TestWithParam<SFloodCase>
{
};

// Each flood is a smaller copy of the measured attack (20 sessions of 5000
// messages of 500 bytes): every attacking session ends unacknowledged
// (closed, its messages dropped), the server's memory stays far below what the flood
// would have held, and a normal client still joins and spawns.
TEST_P(SessionFloods, AttackersAreClosedAndMemoryStaysBounded)
{
    const SFloodCase &c = GetParam();
    CHostileTarget target(ETarget::KaloServer);
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(ClientIsServed(target, 10000));

    SRakAttackOptions options;
    options.vecPassword = target.Password();
    options.nSessions = 20;
    options.nMessages = 5000;
    options.bStopWhenSilenced = true;
    SRakFloodReport report;
    std::string strError;
    long nPeakGrowthKb = 0;
    {
        CRakResidentSampler sampler(target.Pid());
        ASSERT_TRUE(RakRunSessionFlood(c.szFlood, target.Port(), options, report, strError)) << strError;
        nPeakGrowthKb = sampler.PeakKb() - sampler.StartKb();
    }
    printf("%s: %d sessions, %ld datagrams, %d unacknowledged, peak growth %ld kB\n", c.szFlood, report.nSessionsOpened,
           report.nDatagramsSent, report.nSessionsSilenced, nPeakGrowthKb);
    EXPECT_EQ(report.nSessionsOpened, options.nSessions);
    EXPECT_EQ(report.nSessionsSilenced, report.nSessionsOpened);
    EXPECT_LT(nPeakGrowthKb, MAX_FLOOD_GROWTH_KB);
    if (c.bClosedWithLine)
        EXPECT_TRUE(WaitForEveryAttackerClosed(target, (size_t)report.nSessionsOpened, 20000))
            << target.Server().CountOutput(HELD_DATA_CLOSED_LINE) << " held-data lines, "
            << target.Server().CountOutput(JOIN_DEADLINE_LINE) << " join-deadline lines";
    else
        EXPECT_EQ(target.Server().CountOutput(HELD_DATA_CLOSED_LINE), 0u);
    EXPECT_TRUE(target.IsRunning());
    EXPECT_TRUE(ClientJoinsAndSpawns(target, CLIENT_TIMEOUT_MS));
    EXPECT_EQ(target.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Floods, SessionFloods,
                         ::testing::Values(SFloodCase{"half-open-split-flood", false},
                                           SFloodCase{"half-open-order-flood", false},
                                           SFloodCase{"connected-split-flood", true},
                                           SFloodCase{"connected-order-flood", true}),
                         [](const ::testing::TestParamInfo<SFloodCase> &info) {
                             std::string strName = info.param.szFlood;
                             for (char &c : strName)
                                 c = c == '-' ? '_' : c;
                             return strName;
                         });

// A reliable number a million past the expected one made each connection
// record a million missing numbers (a megabyte, kept after it closed): now
// the connection is closed with its log line and nothing is recorded.
TEST(HeldData, ReliableNumberFarAheadClosesTheConnection)
{
    CHostileTarget target(ETarget::KaloServer);
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(ClientIsServed(target, 10000));
    long nBeforeKb = target.ResidentKb();
    SRakAttackOptions options;
    options.vecPassword = target.Password();
    options.nSessions = 20;
    std::string strError;
    ASSERT_TRUE(FindRakAttack("reliable-number-gap")->pfnRun(target.Port(), options, strError)) << strError;
    EXPECT_TRUE(target.Server().WaitForOutputCount(HELD_DATA_CLOSED_LINE, (size_t)options.nSessions, 10000))
        << target.Server().CountOutput(HELD_DATA_CLOSED_LINE) << " lines";
    long nAfterKb = target.ResidentKb();
    EXPECT_LT(nAfterKb - nBeforeKb, MAX_GROWTH_KB)
        << "resident " << nBeforeKb << " kB before, " << nAfterKb << " kB after";
    EXPECT_TRUE(ClientJoinsAndSpawns(target, CLIENT_TIMEOUT_MS));
    EXPECT_EQ(target.Stop(), 0);
}

// Sends nCount reliable first fragments of two-part split messages, split
// ids from nFirstId on, and answers whether the server acknowledged them all.
bool SendUnfinishedSplits(CRakSession &session, uint16_t nFirstId, int nCount)
{
    for (int n = 0; n < nCount; ++n)
    {
        SRakMessage msg = session.MakeMessage(RAKREL_RELIABLE, CRakBytes(500, 0x5A));
        msg.bSplit = true;
        msg.nSplitCount = 2;
        msg.nSplitId = static_cast<uint16_t>(nFirstId + n);
        if (!session.SendMessages({msg}))
            return false;
        if (session.UnackedDatagrams() > 64 && !session.WaitForAcks(32, 2000))
            return false;
    }
    return session.WaitForAcks(0, 2000);
}

// Unfinished split messages that receive no fragment for 5 s are dropped:
// two batches that together pass the connection's budget are taken when
// the first had time to expire, and a third sent at once closes it. (The
// target without a join deadline keeps the session that long.)
TEST(HeldData, UnfinishedSplitMessagesExpireAndTheBudgetStillHolds)
{
    CHostileTarget target(ETarget::RakTarget);
    ASSERT_TRUE(target.Start());
    CRakSession session;
    ASSERT_TRUE(session.Open(target.Port()));
    ASSERT_TRUE(session.Connect(target.Password(), 5000));
    // About 190 kB held for each batch, as the peer counts it: two are
    // more than the 256 KiB budget.
    const int nBatch = 220;
    ASSERT_TRUE(SendUnfinishedSplits(session, 0, nBatch));
    // The first batch expires 5 to 6 s after it was sent (it is looked at
    // once a second); the session answers the server's pings meanwhile.
    session.Drain(7000, 7000);
    EXPECT_TRUE(SendUnfinishedSplits(session, nBatch, nBatch));
    EXPECT_FALSE(SendUnfinishedSplits(session, 2 * nBatch, nBatch));
    EXPECT_TRUE(ClientIsServed(target, CLIENT_TIMEOUT_MS));
    EXPECT_EQ(target.Stop(), 0);
}

} // namespace
