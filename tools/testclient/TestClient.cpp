#include "tools/testclient/TestClient.h"

#include <MessageIdentifiers.h>
#include <RakSleep.h>
#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

// RakNet retries its connection request this often before giving up.
constexpr unsigned CONNECT_ATTEMPTS = 8;
constexpr unsigned CONNECT_ATTEMPT_INTERVAL_MS = 500;
// Disconnect waits at most this long for the server to acknowledge the notice.
constexpr unsigned DISCONNECT_GRACE_MS = 500;

Clock::time_point DeadlineIn(int nTimeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(nTimeoutMs);
}

void WriteLengthAndText(CWireWriter &out, const std::string &strText, int nLength)
{
    out.WriteUInt8(static_cast<uint8_t>(nLength >= 0 ? nLength : static_cast<int>(strText.size())));
    out.WriteBytes(strText.data(), strText.size());
}
} // namespace

const char *ToString(ETestConnect eResult)
{
    switch (eResult)
    {
    case ETestConnect::Accepted:
        return "accepted";
    case ETestConnect::InvalidPassword:
        return "invalid password";
    case ETestConnect::Banned:
        return "banned";
    case ETestConnect::ServerFull:
        return "server full";
    case ETestConnect::Failed:
        return "failed";
    case ETestConnect::Timeout:
        return "timeout";
    }
    return "?";
}

const char *ToString(ETestDisconnect eReason)
{
    switch (eReason)
    {
    case ETestDisconnect::None:
        return "connected";
    case ETestDisconnect::Notified:
        return "disconnected by the server";
    case ETestDisconnect::Lost:
        return "connection lost";
    case ETestDisconnect::ClosedByUs:
        return "closed by the client";
    }
    return "?";
}

CTestClient::CTestClient() = default;

CTestClient::~CTestClient()
{
    if (m_pPeer != nullptr)
    {
        m_pPeer->Shutdown(0);
        RakNet::RakPeerInterface::DestroyInstance(m_pPeer);
    }
}

bool CTestClient::Start()
{
    if (m_pPeer != nullptr)
        return true;
    m_pPeer = RakNet::RakPeerInterface::GetInstance();
    RakNet::SocketDescriptor socket(0, "127.0.0.1");
    socket.socketFamily = AF_INET;
    if (m_pPeer->Startup(1, &socket, 1) != RakNet::RAKNET_STARTED)
    {
        RakNet::RakPeerInterface::DestroyInstance(m_pPeer);
        m_pPeer = nullptr;
        return false;
    }
    return true;
}

ETestConnect CTestClient::Connect(uint16_t nPort, const std::string &strPasswordBytes, int nTimeoutMs)
{
    if (!Start())
        return ETestConnect::Failed;
    m_bAnswered = false;
    m_bConnected = false;
    m_eDisconnect = ETestDisconnect::None;
    m_Received.clear();
    const RakNet::ConnectionAttemptResult eAttempt =
        // Never a null pointer, even for no bytes: RakNet copies from it.
        m_pPeer->Connect("127.0.0.1", nPort, strPasswordBytes.data(), static_cast<int>(strPasswordBytes.size()),
                         nullptr, 0, CONNECT_ATTEMPTS, CONNECT_ATTEMPT_INTERVAL_MS);
    if (eAttempt != RakNet::CONNECTION_ATTEMPT_STARTED)
        return ETestConnect::Failed;
    const Clock::time_point deadline = DeadlineIn(nTimeoutMs);
    while (!m_bAnswered && Clock::now() < deadline)
    {
        Pump();
        if (!m_bAnswered)
            RakSleep(1);
    }
    return m_bAnswered ? m_eConnect : ETestConnect::Timeout;
}

void CTestClient::Pump()
{
    if (m_pPeer == nullptr)
        return;
    for (RakNet::Packet *pPacket = m_pPeer->Receive(); pPacket != nullptr; pPacket = m_pPeer->Receive())
    {
        HandlePacket(pPacket);
        m_pPeer->DeallocatePacket(pPacket);
    }
}

void CTestClient::HandlePacket(const RakNet::Packet *pPacket)
{
    if (pPacket->length == 0)
        return;
    auto Answer = [this](ETestConnect eResult) {
        m_bAnswered = true;
        m_eConnect = eResult;
    };
    switch (pPacket->data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        m_Server = pPacket->systemAddress;
        m_bConnected = true;
        Answer(ETestConnect::Accepted);
        return;
    case ID_INVALID_PASSWORD:
        Answer(ETestConnect::InvalidPassword);
        return;
    case ID_CONNECTION_BANNED:
        Answer(ETestConnect::Banned);
        return;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        Answer(ETestConnect::ServerFull);
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_ALREADY_CONNECTED:
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
    case ID_IP_RECENTLY_CONNECTED:
        Answer(ETestConnect::Failed);
        return;
    case ID_DISCONNECTION_NOTIFICATION:
        m_bConnected = false;
        m_eDisconnect = ETestDisconnect::Notified;
        return;
    case ID_CONNECTION_LOST:
        m_bConnected = false;
        m_eDisconnect = ETestDisconnect::Lost;
        return;
    default:
        break;
    }
    SReceivedMessage message;
    size_t nOffset = 0;
    if (!ParseMessageId(pPacket->data, pPacket->length, message.nNumber, nOffset))
        return;
    message.payload.assign(pPacket->data + nOffset, pPacket->data + pPacket->length);
    m_Received.push_back(std::move(message));
}

bool CTestClient::Send(const CWireWriter &message, PacketReliability eReliability, char nChannel)
{
    if (!m_bConnected || message.GetByteLength() == 0)
        return false;
    return m_pPeer->Send(&message.GetStream(), HIGH_PRIORITY, eReliability, nChannel, m_Server, false) != 0;
}

bool CTestClient::SendMessage(int nNumber, const std::vector<uint8_t> &payload)
{
    CWireWriter message;
    if (!message.WriteMessageId(nNumber))
        return false;
    message.WriteBytes(payload.data(), payload.size());
    return Send(message);
}

bool CTestClient::SendRaw(const std::vector<uint8_t> &bytes, PacketReliability eReliability)
{
    if (!m_bConnected || bytes.empty())
        return false;
    return m_pPeer->Send(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()), HIGH_PRIORITY,
                         eReliability, 0, m_Server, false) != 0;
}

void CTestClient::BuildJoinRequest(const SJoinRequest &request, CWireWriter &out)
{
    out.WriteMessageId(JOIN_REQUEST_NUMBER);
    out.WriteUInt32(request.nMagic);
    out.WriteUInt32(request.nVersion);
    WriteLengthAndText(out, request.strName, request.nNameLength);
    WriteLengthAndText(out, request.strPassword, request.nPasswordLength);
    out.WriteFlag(request.bHasUniqueId1);
    if (!request.bHasUniqueId1)
        return;
    WriteLengthAndText(out, request.strUniqueId1, request.nUniqueId1Length);
    out.WriteFlag(request.bHasUniqueId2);
    if (request.bHasUniqueId2)
        WriteLengthAndText(out, request.strUniqueId2, request.nUniqueId2Length);
}

bool CTestClient::SendJoinRequest(const SJoinRequest &request)
{
    CWireWriter message;
    BuildJoinRequest(request, message);
    return Send(message);
}

bool CTestClient::WaitForMessage(int nNumber, SReceivedMessage &out, int nTimeoutMs)
{
    const Clock::time_point deadline = DeadlineIn(nTimeoutMs);
    for (;;)
    {
        Pump();
        for (auto it = m_Received.begin(); it != m_Received.end(); ++it)
        {
            if (it->nNumber == nNumber)
            {
                out = std::move(*it);
                m_Received.erase(it);
                return true;
            }
        }
        if (Clock::now() >= deadline)
            return false;
        RakSleep(1);
    }
}

ETestDisconnect CTestClient::WaitForDisconnect(int nTimeoutMs)
{
    const Clock::time_point deadline = DeadlineIn(nTimeoutMs);
    for (;;)
    {
        Pump();
        if (m_eDisconnect != ETestDisconnect::None || Clock::now() >= deadline)
            return m_eDisconnect;
        RakSleep(1);
    }
}

std::vector<SReceivedMessage> CTestClient::TakeAll()
{
    Pump();
    std::vector<SReceivedMessage> messages(std::make_move_iterator(m_Received.begin()),
                                           std::make_move_iterator(m_Received.end()));
    m_Received.clear();
    return messages;
}

bool CTestClient::HasMessage(int nNumber)
{
    Pump();
    for (const SReceivedMessage &message : m_Received)
        if (message.nNumber == nNumber)
            return true;
    return false;
}

void CTestClient::Disconnect()
{
    if (m_pPeer == nullptr)
        return;
    // Shutdown sends the notice and waits until the server acknowledged it.
    m_pPeer->Shutdown(DISCONNECT_GRACE_MS);
    RakNet::RakPeerInterface::DestroyInstance(m_pPeer);
    m_pPeer = nullptr;
    m_bConnected = false;
    m_eDisconnect = ETestDisconnect::ClosedByUs;
}

void CTestClient::Drop()
{
    if (m_pPeer == nullptr)
        return;
    m_pPeer->Shutdown(0);
    RakNet::RakPeerInterface::DestroyInstance(m_pPeer);
    m_pPeer = nullptr;
    m_bConnected = false;
    m_eDisconnect = ETestDisconnect::ClosedByUs;
}
