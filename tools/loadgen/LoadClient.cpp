#include "tools/loadgen/LoadClient.h"

#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/players/SyncRecords.h"
#include "server/vehicles/VehicleSyncRecord.h"
#include "tools/loadgen/LoadProtocol.h"
#include "tools/testclient/TestClient.h"

#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace LoadProtocol;

namespace
{
// A refused spawn (a plugin said no, or files still downloading) is asked
// again after this long.
constexpr uint64_t SPAWN_RETRY_US = 500000;
// An entry request not granted is asked again after this long.
constexpr uint64_t ENTRY_RETRY_US = 2000000;
// Churn: a client that has not spawned this long after joining or dying
// leaves and joins again.
constexpr uint64_t CHURN_STUCK_US = 15000000;
constexpr int MSG_CHAT = 161;
constexpr int MSG_DEATH = 167;
constexpr int MSG_PICKUP_CLAIM = 177;
constexpr float TWO_PI = 6.2831853f;
}

CLoadClient::CLoadClient(int nIndex, const SLoadClientSettings &settings, CSendLog &sendLog, uint64_t nBaseUs)
    : m_nIndex(nIndex), m_Settings(settings), m_SendLog(sendLog), m_nBaseUs(nBaseUs),
      m_Random(settings.m_nSeed * 1009u + static_cast<uint32_t>(nIndex))
{
    m_nPeriodUs = static_cast<uint64_t>(1e6 / (settings.m_fRateHz > 0.0 ? settings.m_fRateHz : 20.0));
    // Radii spread over the disc so that the paths cross and distances
    // between players keep changing; every path stays inside the disc.
    const float fSpread = static_cast<float>((nIndex * 37) % 100) / 100.0f;
    m_fPathRadius = settings.m_fRadius * (0.2f + 0.8f * fSpread);
    m_fPathPhase = TWO_PI * static_cast<float>(nIndex) /
                   static_cast<float>(settings.m_nClientCount > 0 ? settings.m_nClientCount : 1);
    m_fAngularSpeed = settings.m_fSpeed / (m_fPathRadius > 1.0f ? m_fPathRadius : 1.0f);
    if (nIndex % 2 == 1)
        m_fAngularSpeed = -m_fAngularSpeed;
    // A churning client asks for his vehicle only when he decides to.
    if (settings.m_bChurn)
        m_nEntryRetryUs = ~uint64_t(0);
    if (nIndex < settings.m_nDrivers)
    {
        m_nVehicle = settings.m_nFirstVehicle + nIndex;
        const float fDriveSpeed = settings.m_fDriveSpeed > 0.0f ? settings.m_fDriveSpeed : settings.m_fSpeed;
        m_fAngularSpeed *= fDriveSpeed / (settings.m_fSpeed > 0.0f ? settings.m_fSpeed : 1.0f);
    }
}

CLoadClient::~CLoadClient()
{
    Stop();
}

bool CLoadClient::Start()
{
    m_pPeer = RakNet::RakPeerInterface::GetInstance();
    RakNet::SocketDescriptor socket(0, nullptr);
    socket.socketFamily = AF_INET;
    if (m_pPeer->Startup(1, &socket, 1) != RakNet::RAKNET_STARTED)
    {
        Drop("peer did not start");
        return false;
    }
    return true;
}

bool CLoadClient::Connect()
{
    if (m_pPeer == nullptr || m_eState != LOAD_CLIENT_IDLE)
        return false;
    // The server's connection password is its join password and a trailing
    // zero byte (one zero byte without a password).
    const std::string &szPassword = m_Settings.m_szPassword;
    const RakNet::ConnectionAttemptResult eResult =
        m_pPeer->Connect(m_Settings.m_szHost.c_str(), static_cast<unsigned short>(m_Settings.m_nPort),
                         szPassword.c_str(), static_cast<int>(szPassword.size() + 1));
    if (eResult != RakNet::CONNECTION_ATTEMPT_STARTED)
    {
        Drop("connection attempt did not start");
        return false;
    }
    m_eState = LOAD_CLIENT_CONNECTING;
    return true;
}

void CLoadClient::Poll(SLoadCounters *pCounters)
{
    if (m_pPeer == nullptr)
        return;
    if (pCounters != nullptr)
        m_bWindowSeen = true;
    for (RakNet::Packet *pPacket = m_pPeer->Receive(); pPacket != nullptr; pPacket = m_pPeer->Receive())
    {
        if (m_eState != LOAD_CLIENT_DROPPED)
            HandlePacket(*pPacket, MonotonicUs(), pCounters);
        m_pPeer->DeallocatePacket(pPacket);
    }
    const uint64_t nNowUs = MonotonicUs();
    if (m_eState == LOAD_CLIENT_SPAWNING && m_nSpawnRetryUs != 0 && nNowUs >= m_nSpawnRetryUs)
    {
        m_nSpawnRetryUs = 0;
        SendBare(MSG_SPAWN_REQUEST);
    }
    if (m_eState == LOAD_CLIENT_SPAWNED && m_nVehicle != 0 && !m_bDriving && nNowUs >= m_nEntryRetryUs)
        RequestEntry(nNowUs);
}

void CLoadClient::RequestEntry(uint64_t nNowUs)
{
    m_nEntryRetryUs = nNowUs + ENTRY_RETRY_US;
    CWireWriter writer(MSG_ENTRY_REQUEST);
    writer.WriteUInt16(static_cast<uint16_t>(m_nVehicle));
    writer.WriteUInt8(ENTRY_CODE_A);
    writer.WriteUInt8(ENTRY_CODE_B);
    writer.WriteUInt8(ENTRY_KIND_DRIVER);
    m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE, 0, m_ServerAddress, false);
}

void CLoadClient::HandlePacket(const RakNet::Packet &packet, uint64_t nNowUs, SLoadCounters *pCounters)
{
    const uint8_t *pData = packet.data;
    const size_t nLength = packet.length;
    int nNumber = 0;
    size_t nOffset = 0;
    if (!ParseMessageId(pData, nLength, nNumber, nOffset))
        return;
    switch (nNumber)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        m_ServerAddress = packet.systemAddress;
        SendJoinRequest();
        m_eState = LOAD_CLIENT_JOINING;
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
        Drop("connection attempt failed");
        return;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        Drop("server full");
        return;
    case ID_INVALID_PASSWORD:
        Drop("wrong password");
        return;
    case ID_CONNECTION_BANNED:
        Drop("banned");
        return;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
        Drop("incompatible RakNet protocol");
        return;
    case ID_DISCONNECTION_NOTIFICATION:
        Drop("disconnected by the server");
        return;
    case ID_CONNECTION_LOST:
        Drop("connection lost");
        return;
    default:
        break;
    }
    if (nNumber >= MSG_ONFOOT_SYNC)
        HandleGameMessage(nNumber, pData + nOffset, nLength - nOffset, nNowUs, pCounters);
}

void CLoadClient::HandleGameMessage(int nNumber, const uint8_t *pPayload, size_t nLength, uint64_t nNowUs,
                                    SLoadCounters *pCounters)
{
    switch (nNumber)
    {
    case MSG_ONFOOT_SYNC:
    case MSG_DRIVER_SYNC:
        CountRelay(nNumber, pPayload, nLength, nNowUs, pCounters);
        return;
    case MSG_FAR_PLAYERS:
        if (pCounters != nullptr)
            ++pCounters->m_nFarPlayers;
        return;
    case MSG_PLAYER_CREATE:
        CountCreate(nNowUs, pCounters, false);
        return;
    case MSG_PLAYER_DESTROY:
        CountDestroy(pCounters, false);
        return;
    case MSG_VEHICLE_CREATE:
    case MSG_PICKUP_CREATE:
    {
        CWireReader reader(pPayload, nLength);
        m_nLastPickupId = reader.ReadUInt32();
        m_bSeenPickup = !reader.HasFailed();
        CountCreate(nNowUs, pCounters, true);
        return;
    }
    case MSG_OBJECT_CREATE:
    case MSG_CHECKPOINT_CREATE:
        CountCreate(nNowUs, pCounters, true);
        return;
    case MSG_VEHICLE_DESTROY:
    case MSG_OBJECT_DESTROY:
    case MSG_PICKUP_DESTROY:
    case MSG_CHECKPOINT_DESTROY:
        CountDestroy(pCounters, true);
        return;
    case MSG_ENTRY_GRANT:
        if (m_nVehicle != 0 && m_eState == LOAD_CLIENT_SPAWNED)
            m_bDriving = true;
        return;
    case MSG_JOIN_ACCEPTED:
        if (m_eState == LOAD_CLIENT_JOINING)
        {
            CWireReader reader(pPayload, nLength);
            m_nSlot = static_cast<int>(reader.ReadUInt32() & 0xFF);
            if (m_Settings.m_bSkipSpawn)
            {
                BeginReporting(nNowUs);
                return;
            }
            m_eState = LOAD_CLIENT_CHOOSING_CLASS;
            // Direction 0 takes the current class as it is.
            CWireWriter writer(MSG_CLASS_REQUEST);
            writer.WriteUInt8(0);
            m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
        }
        return;
    case MSG_JOIN_REFUSED:
    {
        CWireReader reader(pPayload, nLength);
        char szReason[48];
        snprintf(szReason, sizeof(szReason), "join refused, reason %u", reader.ReadUInt8());
        Drop(szReason);
        return;
    }
    case MSG_CLASS_REPLY:
        if (m_eState == LOAD_CLIENT_CHOOSING_CLASS)
        {
            m_eState = LOAD_CLIENT_SPAWNING;
            SendBare(MSG_SPAWN_REQUEST);
        }
        else if (m_eState == LOAD_CLIENT_SPAWNING && m_nSpawnRetryUs == 0)
        {
            // The answer to a spawn request; the order to spawn, when there
            // is one, may still be on its way.
            m_nSpawnRetryUs = nNowUs + SPAWN_RETRY_US;
        }
        return;
    case MSG_FORCE_SPAWN:
        if (m_eState == LOAD_CLIENT_SPAWNING)
        {
            SendBare(MSG_SPAWNED);
            BeginReporting(nNowUs);
        }
        return;
    default:
        if (pCounters != nullptr)
            ++pCounters->m_nOther;
        return;
    }
}

void CLoadClient::BeginReporting(uint64_t nNowUs)
{
    m_eState = LOAD_CLIENT_SPAWNED;
    m_bHasSpawned = true;
    m_nSpawnUs = nNowUs;
    // Clients spread their reports over the period instead of sending them
    // all at once.
    const int nCount = m_Settings.m_nClientCount > 0 ? m_Settings.m_nClientCount : 1;
    m_nNextSendUs = nNowUs + m_nPeriodUs * static_cast<uint64_t>(m_nIndex % nCount) / nCount;
}

void CLoadClient::CountCreate(uint64_t nNowUs, SLoadCounters *pCounters, bool bEntity)
{
    if (pCounters == nullptr)
    {
        if (m_bHasSpawned && !m_bWindowSeen)
        {
            m_nLastStreamInUs = nNowUs;
            ++m_nStreamInCreates;
        }
        return;
    }
    ++(bEntity ? pCounters->m_nEntityCreates : pCounters->m_nCreates);
}

void CLoadClient::CountDestroy(SLoadCounters *pCounters, bool bEntity)
{
    if (pCounters != nullptr)
        ++(bEntity ? pCounters->m_nEntityDestroys : pCounters->m_nDestroys);
}

// The sequence of a relay: in the heading of an on-foot record, in the
// vehicle record's first value of a driver's.
void CLoadClient::CountRelay(int nNumber, const uint8_t *pPayload, size_t nLength, uint64_t nNowUs,
                             SLoadCounters *pCounters)
{
    if (pCounters == nullptr)
        return;
    CWireReader reader(pPayload, nLength);
    const int nSender = reader.ReadUInt8();
    uint32_t nSequence = 0;
    if (nNumber == MSG_ONFOOT_SYNC)
    {
        CWireBlock block;
        reader.ReadBlock(block, ONFOOT_SYNC_RECORD_SIZE);
        SOnFootSyncRecord report;
        GetRecord(block, report);
        nSequence = SequenceFromHeading(report.fHeading);
    }
    else
    {
        CWireBlock driver;
        reader.ReadBlock(driver, DRIVER_SYNC_RECORD_SIZE);
        CWireBlock vehicle;
        reader.ReadBlock(vehicle, VEHICLE_SYNC_BLOCK_SIZE);
        SVehicleSyncRecord record;
        GetVehicleSyncRecord(vehicle, record);
        nSequence = static_cast<uint32_t>(record.nValueA) & SEQUENCE_MASK;
    }
    if (reader.HasFailed() || nSender == m_nSlot)
    {
        ++pCounters->m_nOther;
        return;
    }
    ++pCounters->m_nSyncRelayed;
    uint64_t nSentUs = 0;
    const uint64_t nNowRelUs = nNowUs - m_nBaseUs;
    if (!m_SendLog.Find(nSender, nSequence, nSentUs) || nSentUs > nNowRelUs)
    {
        ++pCounters->m_nSyncUnmatched;
        return;
    }
    pCounters->m_Delays.Add(nNowRelUs - nSentUs);
}

void CLoadClient::SendIfDue(uint64_t nNowUs, SLoadCounters *pCounters)
{
    if (m_eState != LOAD_CLIENT_SPAWNED || nNowUs < m_nNextSendUs)
        return;
    // A stalled thread skips the reports it missed rather than bursting.
    m_nNextSendUs += m_nPeriodUs;
    if (m_nNextSendUs + m_nPeriodUs < nNowUs)
        m_nNextSendUs = nNowUs + m_nPeriodUs;

    const float fSeconds = static_cast<float>(static_cast<double>(nNowUs - m_nBaseUs) / 1e6);
    const float fAngle = m_fPathPhase + m_fAngularSpeed * fSeconds;
    const uint32_t nSequence = ++m_nSequence;
    m_SendLog.Record(m_nSlot, nSequence, nNowUs - m_nBaseUs);
    if (m_bDriving)
        SendDriverReport(nSequence, fAngle, m_fPathRadius);
    else
        SendOnFootReport(nSequence, fAngle, m_fPathRadius);
    if (pCounters != nullptr)
        ++pCounters->m_nSyncSent;
}

void CLoadClient::GetPathPoint(float fAngle, float fRadius, CVector &vecPosition, CVector &vecVelocity) const
{
    vecPosition.x = m_Settings.m_fCentreX + fRadius * std::cos(fAngle);
    vecPosition.y = m_Settings.m_fCentreY + fRadius * std::sin(fAngle);
    vecPosition.z = m_Settings.m_fZ;
    // Velocity per game frame (1/50 s) along the circle.
    const float fStep = m_fAngularSpeed * fRadius / 50.0f;
    vecVelocity.x = -fStep * std::sin(fAngle);
    vecVelocity.y = fStep * std::cos(fAngle);
    vecVelocity.z = 0.0f;
}

void CLoadClient::SendOnFootReport(uint32_t nSequence, float fAngle, float fRadius)
{
    SOnFootSyncRecord report;
    report.nHealth = 100;
    GetPathPoint(fAngle, fRadius, report.vecPosition, report.vecVelocity);
    report.fHeading = HeadingFromSequence(nSequence);

    CWireBlock block;
    PutRecord(block, report);
    CWireWriter writer(MSG_ONFOOT_SYNC);
    writer.WriteUInt32(0); // no server-set stat to acknowledge
    writer.WriteBlock(block);
    m_pPeer->Send(&writer.GetStream(), m_Settings.m_eReportPriority, UNRELIABLE, 0, m_ServerAddress, false);
}

void CLoadClient::SendDriverReport(uint32_t nSequence, float fAngle, float fRadius)
{
    SDriverSyncRecord driver;
    driver.nVehicleId = static_cast<uint16_t>(m_nVehicle);
    driver.nHealth = 100;
    SVehicleSyncRecord vehicle;
    GetPathPoint(fAngle, fRadius, vehicle.vecPosition, vehicle.vecSpeed);
    vehicle.quatRotation = CQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    vehicle.fHealth = 1000.0f;
    vehicle.nValueA = static_cast<int32_t>(nSequence);

    CWireBlock driverBlock;
    PutRecord(driverBlock, driver);
    CWireBlock vehicleBlock;
    PutVehicleSyncRecord(vehicleBlock, vehicle);
    CWireWriter writer(MSG_DRIVER_SYNC);
    writer.WriteUInt32(0);
    writer.WriteBlock(driverBlock);
    writer.WriteBlock(vehicleBlock);
    m_pPeer->Send(&writer.GetStream(), m_Settings.m_eReportPriority, UNRELIABLE, 0, m_ServerAddress, false);
}

void CLoadClient::SendJoinRequest()
{
    char szName[24];
    snprintf(szName, sizeof(szName), "%s%03d", m_Settings.m_szNamePrefix.c_str(), m_nIndex);
    char szUniqueId[42];
    snprintf(szUniqueId, sizeof(szUniqueId), "loadgen-%03d", m_nIndex);
    SJoinRequest request;
    request.strName = szName;
    request.strPassword = m_Settings.m_szPassword;
    request.strUniqueId1 = szUniqueId;
    request.strUniqueId2 = szUniqueId;
    CWireWriter writer;
    CTestClient::BuildJoinRequest(request, writer);
    m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
}

void CLoadClient::SendBare(int nNumber)
{
    CWireWriter writer(nNumber);
    m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
}

uint64_t CLoadClient::RandomUs(uint64_t nLowUs, uint64_t nHighUs)
{
    return std::uniform_int_distribution<uint64_t>(nLowUs, nHighUs)(m_Random);
}

void CLoadClient::Churn(uint64_t nNowUs, SLoadCounters *pCounters)
{
    if (m_eState == LOAD_CLIENT_IDLE || m_eState == LOAD_CLIENT_DROPPED)
    {
        if (m_nRejoinUs == 0)
        {
            // The first join is spread over the clients; a later one
            // follows a leave or a closed connection after a pause.
            const bool bFirst = m_eState == LOAD_CLIENT_IDLE && m_pPeer != nullptr && m_nStuckSinceUs == 0;
            m_nRejoinUs =
                bFirst ? nNowUs + 500000 * static_cast<uint64_t>(m_nIndex) : nNowUs + RandomUs(2000000, 6000000);
            if (m_eState == LOAD_CLIENT_DROPPED && m_szDropReason != "left" && pCounters != nullptr)
                ++pCounters->m_nClosedByServer;
        }
        if (nNowUs >= m_nRejoinUs)
            Rejoin(nNowUs, pCounters);
        return;
    }
    if (m_eState != LOAD_CLIENT_SPAWNED)
    {
        if (nNowUs - m_nStuckSinceUs > CHURN_STUCK_US)
            Leave(nNowUs, pCounters);
        return;
    }
    if (nNowUs >= m_nNextActionUs)
    {
        m_nNextActionUs = nNowUs + RandomUs(1000000, 4000000);
        ChurnAction(nNowUs, pCounters);
    }
}

void CLoadClient::Rejoin(uint64_t nNowUs, SLoadCounters *pCounters)
{
    Stop();
    m_eState = LOAD_CLIENT_IDLE;
    m_szDropReason.clear();
    m_nSlot = -1;
    m_bDriving = false;
    m_bSeenPickup = false;
    m_nSpawnRetryUs = 0;
    m_nEntryRetryUs = ~uint64_t(0);
    m_nRejoinUs = 0;
    m_nStuckSinceUs = nNowUs;
    if (Start() && Connect() && pCounters != nullptr)
        ++pCounters->m_nJoins;
}

void CLoadClient::Leave(uint64_t nNowUs, SLoadCounters *pCounters)
{
    Disconnect();
    m_eState = LOAD_CLIENT_DROPPED;
    m_szDropReason = "left";
    m_nRejoinUs = nNowUs + RandomUs(2000000, 6000000);
    m_nStuckSinceUs = nNowUs;
    if (pCounters != nullptr)
        ++pCounters->m_nLeaves;
}

void CLoadClient::ChurnAction(uint64_t nNowUs, SLoadCounters *pCounters)
{
    SLoadCounters unused;
    SLoadCounters &counters = pCounters != nullptr ? *pCounters : unused;
    const int nRoll = static_cast<int>(RandomUs(0, 99));
    if (nRoll < 15)
    {
        // Dead, then back through the class choice to a new spawn.
        CWireWriter writer(MSG_DEATH);
        writer.WriteUInt8(0);
        writer.WriteUInt8(255);
        writer.WriteUInt8(0);
        m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
        m_bDriving = false;
        m_nEntryRetryUs = ~uint64_t(0);
        m_eState = LOAD_CLIENT_CHOOSING_CLASS;
        m_nStuckSinceUs = nNowUs;
        CWireWriter request(MSG_CLASS_REQUEST);
        request.WriteUInt8(0);
        m_pPeer->Send(&request.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
        ++counters.m_nDeaths;
    }
    else if (nRoll < 40 && m_nVehicle != 0)
    {
        // In when on foot (asked until let in), out when driving: the next
        // report is an on-foot one.
        if (m_bDriving)
        {
            m_bDriving = false;
            m_nEntryRetryUs = ~uint64_t(0);
            ++counters.m_nExits;
        }
        else
        {
            RequestEntry(nNowUs);
            ++counters.m_nEntries;
        }
    }
    else if (nRoll < 60 && m_bSeenPickup)
    {
        CWireWriter writer(MSG_PICKUP_CLAIM);
        writer.WriteUInt32(m_nLastPickupId);
        m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE, 0, m_ServerAddress, false);
        ++counters.m_nClaims;
    }
    else if (nRoll < 90)
    {
        char szText[48];
        snprintf(szText, sizeof(szText), "churn line %u from %d", ++m_nChatLines, m_nIndex);
        CWireWriter writer(MSG_CHAT);
        writer.WriteText(szText, 16);
        m_pPeer->Send(&writer.GetStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false);
        ++counters.m_nChats;
    }
    else
    {
        Leave(nNowUs, pCounters);
    }
}

void CLoadClient::Drop(const std::string &szReason)
{
    if (m_eState == LOAD_CLIENT_DROPPED)
        return;
    m_eState = LOAD_CLIENT_DROPPED;
    m_szDropReason = szReason;
}

void CLoadClient::Disconnect()
{
    if (m_pPeer != nullptr && m_eState != LOAD_CLIENT_DROPPED && m_eState != LOAD_CLIENT_IDLE)
        m_pPeer->CloseConnection(m_ServerAddress, true);
}

void CLoadClient::Stop()
{
    if (m_pPeer == nullptr)
        return;
    m_pPeer->Shutdown(0);
    RakNet::RakPeerInterface::DestroyInstance(m_pPeer);
    m_pPeer = nullptr;
}
