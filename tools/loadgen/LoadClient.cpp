#include "tools/loadgen/LoadClient.h"

#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/players/SyncRecords.h"
#include "tools/loadgen/LoadProtocol.h"
#include "tools/testclient/TestClient.h"

#include <MessageIdentifiers.h>
#include <RakPeerInterface.h>
#include <cmath>
#include <cstdio>

using namespace LoadProtocol;

namespace
{
// A refused spawn (a plugin said no, or files still downloading) is asked
// again after this long.
constexpr uint64_t SPAWN_RETRY_US = 500000;
constexpr float TWO_PI = 6.2831853f;
}

CLoadClient::CLoadClient(int nIndex, const SLoadClientSettings &settings, CSendLog &sendLog, uint64_t nBaseUs)
    : m_nIndex(nIndex), m_Settings(settings), m_SendLog(sendLog), m_nBaseUs(nBaseUs)
{
    m_nPeriodUs = static_cast<uint64_t>(1e6 / (settings.m_fRateHz > 0.0 ? settings.m_fRateHz : 20.0));
    // Radii spread over the disc so that the paths cross and distances
    // between players keep changing; every path stays inside the disc.
    const float fSpread = static_cast<float>((nIndex * 37) % 100) / 100.0f;
    m_fPathRadius = settings.m_fRadius * (0.2f + 0.8f * fSpread);
    m_fPathPhase = TWO_PI * static_cast<float>(nIndex) / static_cast<float>(settings.m_nClientCount > 0 ? settings.m_nClientCount : 1);
    m_fAngularSpeed = settings.m_fSpeed / (m_fPathRadius > 1.0f ? m_fPathRadius : 1.0f);
    if (nIndex % 2 == 1)
        m_fAngularSpeed = -m_fAngularSpeed;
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
    const RakNet::ConnectionAttemptResult eResult = m_pPeer->Connect(m_Settings.m_szHost.c_str(),
        static_cast<unsigned short>(m_Settings.m_nPort), szPassword.c_str(),
        static_cast<int>(szPassword.size() + 1));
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
        CountRelay(pPayload, nLength, nNowUs, pCounters);
        return;
    case MSG_FAR_PLAYERS:
        if (pCounters != nullptr)
            ++pCounters->m_nFarPlayers;
        return;
    case MSG_PLAYER_CREATE:
        if (pCounters != nullptr)
            ++pCounters->m_nCreates;
        return;
    case MSG_PLAYER_DESTROY:
        if (pCounters != nullptr)
            ++pCounters->m_nDestroys;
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
    // Clients spread their reports over the period instead of sending them
    // all at once.
    const int nCount = m_Settings.m_nClientCount > 0 ? m_Settings.m_nClientCount : 1;
    m_nNextSendUs = nNowUs + m_nPeriodUs * static_cast<uint64_t>(m_nIndex % nCount) / nCount;
}

void CLoadClient::CountRelay(const uint8_t *pPayload, size_t nLength, uint64_t nNowUs, SLoadCounters *pCounters)
{
    if (pCounters == nullptr)
        return;
    CWireReader reader(pPayload, nLength);
    const int nSender = reader.ReadUInt8();
    CWireBlock block;
    reader.ReadBlock(block, ONFOOT_SYNC_RECORD_SIZE);
    if (reader.HasFailed() || nSender == m_nSlot)
    {
        ++pCounters->m_nOther;
        return;
    }
    SOnFootSyncRecord report;
    GetRecord(block, report);
    ++pCounters->m_nSyncRelayed;
    uint64_t nSentUs = 0;
    const uint64_t nNowRelUs = nNowUs - m_nBaseUs;
    if (!m_SendLog.Find(nSender, SequenceFromHeading(report.fHeading), nSentUs) || nSentUs > nNowRelUs)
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
    SOnFootSyncRecord report;
    report.nHealth = 100;
    report.vecPosition.x = m_Settings.m_fCentreX + m_fPathRadius * std::cos(fAngle);
    report.vecPosition.y = m_Settings.m_fCentreY + m_fPathRadius * std::sin(fAngle);
    report.vecPosition.z = m_Settings.m_fZ;
    // Velocity per game frame (1/50 s) along the circle.
    const float fStep = m_fAngularSpeed * m_fPathRadius / 50.0f;
    report.vecVelocity.x = -fStep * std::sin(fAngle);
    report.vecVelocity.y = fStep * std::cos(fAngle);
    const uint32_t nSequence = ++m_nSequence;
    report.fHeading = HeadingFromSequence(nSequence);

    CWireBlock block;
    PutRecord(block, report);
    CWireWriter writer(MSG_ONFOOT_SYNC);
    writer.WriteUInt32(0); // no server-set stat to acknowledge
    writer.WriteBlock(block);
    m_SendLog.Record(m_nSlot, nSequence, nNowUs - m_nBaseUs);
    m_pPeer->Send(&writer.GetStream(), m_Settings.m_eReportPriority, UNRELIABLE, 0, m_ServerAddress, false);
    if (pCounters != nullptr)
        ++pCounters->m_nSyncSent;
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
