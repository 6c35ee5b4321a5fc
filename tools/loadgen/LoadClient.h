// One simulated player: its own RakNet peer, the join and spawn handshake,
// then on-foot reports at a fixed rate along a circular path, while it
// counts what the server sends it.
//
// A client is driven by one worker thread only (Poll and SendIfDue); the
// shared send log is the one thing it touches that other threads read.
#pragma once

#include "tools/loadgen/LoadStats.h"
#include "tools/loadgen/SendLog.h"

#include <PacketPriority.h>
#include <RakNetTypes.h>
#include <cstdint>
#include <string>

namespace RakNet
{
class RakPeerInterface;
struct Packet;
}

struct SLoadClientSettings
{
    std::string m_szHost = "127.0.0.1";
    int m_nPort = 8192;
    std::string m_szPassword;
    std::string m_szNamePrefix = "Load";
    int m_nClientCount = 100;
    double m_fRateHz = 20.0;
    // The area the paths stay in: a disc around the centre.
    float m_fCentreX = -657.786f;
    float m_fCentreY = 762.576f;
    float m_fZ = 11.601f;
    float m_fRadius = 100.0f;
    float m_fSpeed = 6.0f; // units per second along the path
    // RakNet holds a high-priority send until its next update cycle (up to
    // 10 ms); immediate priority sends the report at once, so that the
    // measured delay is the server's and not the client's cadence.
    PacketPriority m_eReportPriority = IMMEDIATE_PRIORITY;
    // Report right after the join reply, without choosing a class and
    // spawning: measures the intake of a server that cannot spawn yet (its
    // reports are then dropped unrelayed).
    bool m_bSkipSpawn = false;
};

enum ELoadClientState
{
    LOAD_CLIENT_IDLE,
    LOAD_CLIENT_CONNECTING,
    LOAD_CLIENT_JOINING,
    LOAD_CLIENT_CHOOSING_CLASS,
    LOAD_CLIENT_SPAWNING,
    LOAD_CLIENT_SPAWNED,
    LOAD_CLIENT_DROPPED,
};

class CLoadClient
{
public:
    CLoadClient(int nIndex, const SLoadClientSettings &settings, CSendLog &sendLog, uint64_t nBaseUs);
    ~CLoadClient();
    CLoadClient(const CLoadClient &) = delete;
    CLoadClient &operator=(const CLoadClient &) = delete;

    // Starts the peer; false (and dropped) when RakNet refuses.
    bool Start();
    // Begins the connection attempt; called by the worker thread that will
    // poll the client, so that the answer is taken at once: the server gives
    // a connection only 2.5 s to send its join request.
    bool Connect();
    // Takes every packet the peer holds, each stamped as it is taken.
    // Counters are null outside the measured window: the handshake goes on,
    // nothing is counted.
    void Poll(SLoadCounters *pCounters);
    // Sends the next report when it is due.
    void SendIfDue(uint64_t nNowUs, SLoadCounters *pCounters);
    // Closes the connection with a notice; Stop then ends the peer.
    void Disconnect();
    void Stop();

    ELoadClientState GetState() const { return m_eState; }
    bool HasSpawned() const { return m_bHasSpawned; }
    const std::string &GetDropReason() const { return m_szDropReason; }
    int GetSlot() const { return m_nSlot; }

private:
    void HandlePacket(const RakNet::Packet &packet, uint64_t nNowUs, SLoadCounters *pCounters);
    void HandleGameMessage(int nNumber, const uint8_t *pPayload, size_t nLength, uint64_t nNowUs,
        SLoadCounters *pCounters);
    void CountRelay(const uint8_t *pPayload, size_t nLength, uint64_t nNowUs, SLoadCounters *pCounters);
    void BeginReporting(uint64_t nNowUs);
    void SendJoinRequest();
    void SendBare(int nNumber);
    void Drop(const std::string &szReason);

    int m_nIndex;
    const SLoadClientSettings &m_Settings;
    CSendLog &m_SendLog;
    uint64_t m_nBaseUs;
    RakNet::RakPeerInterface *m_pPeer = nullptr;
    RakNet::SystemAddress m_ServerAddress;
    ELoadClientState m_eState = LOAD_CLIENT_IDLE;
    bool m_bHasSpawned = false;
    std::string m_szDropReason;
    int m_nSlot = -1;
    uint32_t m_nSequence = 0;
    uint64_t m_nPeriodUs;
    uint64_t m_nNextSendUs = 0;
    uint64_t m_nSpawnRetryUs = 0;
    // The path: a circle around the area's centre.
    float m_fPathRadius;
    float m_fPathPhase;
    float m_fAngularSpeed;
};
