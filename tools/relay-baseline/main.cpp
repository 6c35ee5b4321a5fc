// kalo-relay-baseline: the least server that does the player relay job on
// the same RakNet build, the floor the real server is measured against.
//
// It accepts connections, answers the join handshake just far enough for
// the load generator to proceed (a join reply naming the slot, a class reply,
// the order to spawn, the grant of any vehicle entry), and forwards every
// on-foot and driver report at once to every other connection as the relay
// message the real server sends: the sender's slot and the records as they
// came, high priority, unreliable, channel 0.
// Nothing is checked, stored or streamed. One RakNet broadcast per report
// (all connections but the sender) is the plainest way RakNet offers; with
// --send-each the relay is one send per receiving connection instead, as a
// server that shapes each receiver's copy must do, which prices RakNet's
// per-call cost.
//
// It stops on SIGINT/SIGTERM, and by itself after --max-seconds.
#include "common/WireReader.h"
#include "common/WireWriter.h"

#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
constexpr int MAX_CONNECTIONS = 100;
constexpr int MSG_ONFOOT_SYNC = 147;
constexpr int MSG_DRIVER_SYNC = 149;
constexpr int MSG_ENTRY_GRANT = 162;
constexpr int MSG_ENTRY_REQUEST = 170;
constexpr int MSG_JOIN_REQUEST = 152;
constexpr int MSG_CLASS_REQUEST = 164;
constexpr int MSG_SPAWN_REQUEST = 165;
constexpr int MSG_JOIN_ACCEPTED = 175;
constexpr int MSG_CLASS_REPLY = 178;
constexpr int MSG_FORCE_SPAWN = 182;
// The acknowledged sequence ahead of the record in a client's report.
constexpr size_t ACK_SEQUENCE_SIZE = 4;
constexpr size_t ONFOOT_RECORD_SIZE = 40;
// A driver's report: his record, then the vehicle's.
constexpr size_t DRIVER_RECORDS_SIZE = 9 + 59;
constexpr char SERVER_NAME[] = "relay baseline";
// The real server's default world bounds, sent in its join reply.
constexpr float WORLD_BOUNDS[4] = {1550.0f, -2350.0f, 1950.0f, -1950.0f};

std::atomic<bool> g_bQuit{false};

void OnSignal(int)
{
    g_bQuit.store(true);
}

struct SBaselineOptions
{
    int m_nPort = 8192;
    std::string m_szBindHost = "127.0.0.1";
    std::string m_szPassword;
    int m_nSleepMs = 1;
    bool m_bSendEach = false;
    double m_fMaxSeconds = 3600.0;
};

struct SBaselineCounters
{
    unsigned long long m_nReports = 0;
    unsigned long long m_nRelays = 0;
    unsigned long long m_nJoins = 0;
};

class CRelayBaseline
{
public:
    CRelayBaseline(RakNet::RakPeerInterface *pPeer, bool bSendEach) : m_pPeer(pPeer), m_bSendEach(bSendEach) {}

    void Handle(const RakNet::Packet &packet)
    {
        int nNumber = 0;
        size_t nOffset = 0;
        if (!ParseMessageId(packet.data, packet.length, nNumber, nOffset))
            return;
        const int nSlot = m_pPeer->GetIndexFromSystemAddress(packet.systemAddress);
        if (nSlot < 0 || nSlot >= MAX_CONNECTIONS)
            return;
        const uint8_t *pPayload = packet.data + nOffset;
        const size_t nLength = packet.length - nOffset;
        switch (nNumber)
        {
        case ID_NEW_INCOMING_CONNECTION:
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            m_abJoined[nSlot] = false;
            m_aAddresses[nSlot] = packet.systemAddress;
            return;
        case MSG_JOIN_REQUEST:
            SendJoinReply(nSlot, packet.systemAddress, pPayload, nLength);
            return;
        case MSG_CLASS_REQUEST:
            SendBare(MSG_CLASS_REPLY, packet.systemAddress);
            return;
        case MSG_SPAWN_REQUEST:
            SendBare(MSG_FORCE_SPAWN, packet.systemAddress);
            SendBare(MSG_CLASS_REPLY, packet.systemAddress);
            return;
        case MSG_ENTRY_REQUEST:
            SendBare(MSG_ENTRY_GRANT, packet.systemAddress);
            return;
        case MSG_ONFOOT_SYNC:
            Relay(MSG_ONFOOT_SYNC, ONFOOT_RECORD_SIZE, nSlot, packet.systemAddress, pPayload, nLength);
            return;
        case MSG_DRIVER_SYNC:
            Relay(MSG_DRIVER_SYNC, DRIVER_RECORDS_SIZE, nSlot, packet.systemAddress, pPayload, nLength);
            return;
        default:
            return;
        }
    }

    const SBaselineCounters &GetCounters() const { return m_Counters; }

private:
    void SendJoinReply(int nSlot, const RakNet::SystemAddress &address, const uint8_t *pPayload, size_t nLength)
    {
        CWireReader reader(pPayload, nLength);
        reader.ReadUInt32(); // magic
        reader.ReadUInt32(); // version
        char szName[24];
        reader.ReadText(szName, sizeof(szName), 8);
        CWireWriter writer(MSG_JOIN_ACCEPTED);
        writer.WriteUInt32(static_cast<uint32_t>(nSlot));
        for (float fBound : WORLD_BOUNDS)
            writer.WriteFloat(fBound);
        writer.WriteText(SERVER_NAME, 8);
        writer.WriteText(szName, 8);
        writer.WriteUInt8(0); // no downloads
        m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, false);
        m_abJoined[nSlot] = true;
        ++m_Counters.m_nJoins;
    }

    void SendBare(int nNumber, const RakNet::SystemAddress &address)
    {
        CWireWriter writer(nNumber);
        m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, false);
    }

    // The record goes on byte for byte as it came: it is already in its
    // wire order.
    void Relay(int nNumber, size_t nRecordSize, int nSlot, const RakNet::SystemAddress &address,
               const uint8_t *pPayload, size_t nLength)
    {
        if (!m_abJoined[nSlot] || nLength < ACK_SEQUENCE_SIZE + nRecordSize)
            return;
        CWireWriter writer(nNumber);
        writer.WriteUInt8(static_cast<uint8_t>(nSlot));
        writer.WriteBytes(pPayload + ACK_SEQUENCE_SIZE, nRecordSize);
        ++m_Counters.m_nReports;
        if (!m_bSendEach)
        {
            m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, UNRELIABLE, 0, address, true);
            const unsigned short nConnections = m_pPeer->NumberOfConnections();
            m_Counters.m_nRelays += nConnections > 0 ? nConnections - 1 : 0;
            return;
        }
        for (int nOther = 0; nOther < MAX_CONNECTIONS; ++nOther)
        {
            if (nOther == nSlot || !m_abJoined[nOther])
                continue;
            m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, UNRELIABLE, 0, m_aAddresses[nOther], false);
            ++m_Counters.m_nRelays;
        }
    }

    RakNet::RakPeerInterface *m_pPeer;
    bool m_bSendEach;
    bool m_abJoined[MAX_CONNECTIONS] = {};
    RakNet::SystemAddress m_aAddresses[MAX_CONNECTIONS];
    SBaselineCounters m_Counters;
};

bool ParseOptions(int argc, char **argv, SBaselineOptions &options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string szName = argv[i];
        if (szName == "--send-each")
        {
            options.m_bSendEach = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char *szValue = argv[++i];
        if (szName == "--port")
            options.m_nPort = atoi(szValue);
        else if (szName == "--bind")
            options.m_szBindHost = szValue;
        else if (szName == "--password")
            options.m_szPassword = szValue;
        else if (szName == "--sleep-ms")
            options.m_nSleepMs = atoi(szValue);
        else if (szName == "--max-seconds")
            options.m_fMaxSeconds = atof(szValue);
        else
            return false;
    }
    return options.m_nPort > 0 && options.m_nPort <= 65535 && options.m_nSleepMs >= 0 && options.m_nSleepMs <= 100 &&
           options.m_fMaxSeconds > 0.0 && options.m_fMaxSeconds <= 86400.0;
}
} // namespace

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    SBaselineOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        printf("usage: kalo-relay-baseline [--port N] [--bind HOST] [--password P] [--sleep-ms N] [--max-seconds S]\n"
               "                           [--send-each]\n");
        return 2;
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);

    RakNet::RakPeerInterface *pPeer = RakNet::RakPeerInterface::GetInstance();
    RakNet::SocketDescriptor socket(static_cast<unsigned short>(options.m_nPort),
                                    options.m_szBindHost.empty() ? nullptr : options.m_szBindHost.c_str());
    socket.socketFamily = AF_INET;
    if (pPeer->Startup(MAX_CONNECTIONS, &socket, 1) != RakNet::RAKNET_STARTED)
    {
        printf("Unable to start relay baseline on port %d.\n", options.m_nPort);
        RakNet::RakPeerInterface::DestroyInstance(pPeer);
        return 1;
    }
    pPeer->SetMaximumIncomingConnections(MAX_CONNECTIONS);
    pPeer->SetOccasionalPing(true);
    // The same connection password form as the real server: the bytes and
    // their terminating zero.
    pPeer->SetIncomingPassword(options.m_szPassword.c_str(), static_cast<int>(options.m_szPassword.size() + 1));
    printf("relay baseline listening on port %d\n", options.m_nPort);

    CRelayBaseline relay(pPeer, options.m_bSendEach);
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(options.m_fMaxSeconds);
    while (!g_bQuit.load() && std::chrono::steady_clock::now() - start < limit)
    {
        for (RakNet::Packet *pPacket = pPeer->Receive(); pPacket != nullptr; pPacket = pPeer->Receive())
        {
            relay.Handle(*pPacket);
            pPeer->DeallocatePacket(pPacket);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(options.m_nSleepMs));
    }
    const SBaselineCounters &counters = relay.GetCounters();
    printf("relay baseline stopping: %llu joins, %llu reports, %llu relays\n", counters.m_nJoins, counters.m_nReports,
           counters.m_nRelays);
    pPeer->Shutdown(100);
    RakNet::RakPeerInterface::DestroyInstance(pPeer);
    return 0;
}
