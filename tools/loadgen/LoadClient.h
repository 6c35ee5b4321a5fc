// One simulated player: its own RakNet peer, the join and spawn handshake,
// then on-foot reports at a fixed rate along a circular path, while it
// counts what the server sends it. A driver asks to enter his vehicle after
// the spawn and, once let in, reports as its driver at the same rate along
// the same kind of path.
//
// A client is driven by one worker thread only (Poll and SendIfDue); the
// shared send log is the one thing it touches that other threads read.
#pragma once

#include "server/core/Vector.h"
#include "tools/loadgen/LoadStats.h"
#include "tools/loadgen/SendLog.h"

#include <PacketPriority.h>
#include <RakNetTypes.h>
#include <cstdint>
#include <random>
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
    // Clients 0 .. m_nDrivers - 1 drive: client i the vehicle of id
    // m_nFirstVehicle + i, at m_fDriveSpeed.
    int m_nDrivers = 0;
    int m_nFirstVehicle = 1;
    float m_fDriveSpeed = 15.0f;
    // Churn: clients join a few at a time, then do one random thing every
    // one to four seconds (die and respawn, enter or leave their vehicle,
    // claim a pickup they were shown, chat, leave and join again later),
    // from a generator seeded with m_nSeed and the client's index.
    bool m_bChurn = false;
    uint32_t m_nSeed = 1;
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
    bool IsDriving() const { return m_bDriving; }
    // The churn's next step, when one is due (see SLoadClientSettings).
    void Churn(uint64_t nNowUs, SLoadCounters *pCounters);
    // Creates of any kind received after the spawn and before the window,
    // and the last one's time after the spawn (0 without any).
    uint64_t GetStreamInCreates() const { return m_nStreamInCreates; }
    uint64_t GetStreamInUs() const { return m_nLastStreamInUs > m_nSpawnUs ? m_nLastStreamInUs - m_nSpawnUs : 0; }

private:
    void HandlePacket(const RakNet::Packet &packet, uint64_t nNowUs, SLoadCounters *pCounters);
    void HandleGameMessage(int nNumber, const uint8_t *pPayload, size_t nLength, uint64_t nNowUs,
                           SLoadCounters *pCounters);
    void CountRelay(int nNumber, const uint8_t *pPayload, size_t nLength, uint64_t nNowUs, SLoadCounters *pCounters);
    void BeginReporting(uint64_t nNowUs);
    void SendJoinRequest();
    void SendBare(int nNumber);
    void CountCreate(uint64_t nNowUs, SLoadCounters *pCounters, bool bEntity);
    void CountDestroy(SLoadCounters *pCounters, bool bEntity);
    void RequestEntry(uint64_t nNowUs);
    uint64_t RandomUs(uint64_t nLowUs, uint64_t nHighUs);
    void Rejoin(uint64_t nNowUs, SLoadCounters *pCounters);
    void ChurnAction(uint64_t nNowUs, SLoadCounters *pCounters);
    void Leave(uint64_t nNowUs, SLoadCounters *pCounters);
    // Where the path is at that angle, and the velocity along it.
    void GetPathPoint(float fAngle, float fRadius, CVector &vecPosition, CVector &vecVelocity) const;
    void SendOnFootReport(uint32_t nSequence, float fAngle, float fRadius);
    void SendDriverReport(uint32_t nSequence, float fAngle, float fRadius);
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
    // Driving: the vehicle (0 for none), asked for until let in.
    int m_nVehicle = 0;
    bool m_bDriving = false;
    uint64_t m_nEntryRetryUs = 0;
    // Stream-in after the spawn, until the first counted poll.
    uint64_t m_nSpawnUs = 0;
    uint64_t m_nLastStreamInUs = 0;
    uint64_t m_nStreamInCreates = 0;
    bool m_bWindowSeen = false;
    // Churn.
    std::mt19937 m_Random;
    uint64_t m_nNextActionUs = 0;
    uint64_t m_nRejoinUs = 0;
    uint64_t m_nStuckSinceUs = 0;
    uint32_t m_nLastPickupId = 0;
    bool m_bSeenPickup = false;
    uint32_t m_nChatLines = 0;
};
