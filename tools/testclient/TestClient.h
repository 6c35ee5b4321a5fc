// A small game client for tests and for poking a running server by hand. It
// runs on the same RakNet build as the server, so both ends speak one wire
// format, and it talks only to 127.0.0.1.
//
// Typical use in an integration test:
//
//     CTestClient client;
//     ASSERT_EQ(client.Connect(nPort, std::string("abc\0", 4)), ETestConnect::Accepted);
//     SJoinRequest join;
//     join.strName = "Alice";
//     ASSERT_TRUE(client.SendJoinRequest(join));
//     SReceivedMessage reply;
//     ASSERT_TRUE(client.WaitForMessage(175, reply));
//     auto pReader = reply.MakeReader();   // decode with the wire helpers
//     uint8_t nFirst = pReader->ReadUInt8();
//
// Everything is single-threaded: received packets are taken from RakNet only
// inside the Wait* calls and Pump. Every wait has a deadline and answers false
// (or Timeout) when it passes; none sleeps longer than a millisecond at a time.
#pragma once

#include "common/WireReader.h"
#include "common/WireWriter.h"

#include <PacketPriority.h>
#include <RakPeerInterface.h>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// How a connection attempt ended (RakNet's answers to the client).
enum class ETestConnect
{
    Accepted,
    InvalidPassword,
    Banned,
    ServerFull,
    Failed,  // no answer after every attempt, or the attempt was refused otherwise
    Timeout, // the deadline passed before RakNet answered
};

// Why an established connection ended, as the client learnt it.
enum class ETestDisconnect
{
    None,       // still connected
    Notified,   // the server closed it with a disconnection notice
    Lost,       // the connection timed out
    ClosedByUs, // Disconnect or Drop was called
};

const char *ToString(ETestConnect eResult);
const char *ToString(ETestDisconnect eReason);

// One game message the server sent: its number and the payload after it
// (a leading timestamp already skipped).
struct SReceivedMessage
{
    int nNumber = -1;
    std::vector<uint8_t> payload;

    // A reader over the payload; the message must outlive it.
    std::unique_ptr<CWireReader> MakeReader() const
    {
        return std::make_unique<CWireReader>(payload.data(), payload.size());
    }
};

// The join request's fields. Defaults are a request the server accepts
// (with a name filled in). A length left at -1 is the text's own length; set
// one to send a length that disagrees with the bytes that follow.
struct SJoinRequest
{
    static constexpr uint32_t DEFAULT_MAGIC = 0x4B414C4F;
    static constexpr uint32_t DEFAULT_VERSION = 67000;

    uint32_t nMagic = DEFAULT_MAGIC;
    uint32_t nVersion = DEFAULT_VERSION;
    std::string strName;
    int nNameLength = -1;
    std::string strPassword;
    int nPasswordLength = -1;
    bool bHasUniqueId1 = true;
    std::string strUniqueId1 = "test-uid-1";
    int nUniqueId1Length = -1;
    bool bHasUniqueId2 = true;
    std::string strUniqueId2 = "test-uid-2";
    int nUniqueId2Length = -1;
};

class CTestClient
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;
    // The join request's message number.
    static constexpr int JOIN_REQUEST_NUMBER = 152;

    CTestClient();
    ~CTestClient();
    CTestClient(const CTestClient &) = delete;
    CTestClient &operator=(const CTestClient &) = delete;

    // Connects to 127.0.0.1:nPort presenting exactly these password bytes
    // (pass std::string("abc\0", 4) for "abc" and its terminator, an empty
    // string for none) and waits for RakNet's answer.
    ETestConnect Connect(uint16_t nPort, const std::string &strPasswordBytes, int nTimeoutMs = DEFAULT_TIMEOUT_MS);

    // Sends a message: its bytes as written, high priority, reliable and
    // ordered on channel 0 unless told otherwise. False when not connected.
    bool Send(const CWireWriter &message, PacketReliability eReliability = RELIABLE_ORDERED, char nChannel = 0);
    // Any number (written by the wire convention) followed by raw payload bytes.
    bool SendMessage(int nNumber, const std::vector<uint8_t> &payload = {});
    // Exactly these bytes, nothing added (for malformed packets).
    bool SendRaw(const std::vector<uint8_t> &bytes, PacketReliability eReliability = RELIABLE_ORDERED);
    // The join request from its fields (see BuildJoinRequest).
    bool SendJoinRequest(const SJoinRequest &request);
    static void BuildJoinRequest(const SJoinRequest &request, CWireWriter &out);

    // Waits for the first message of that number, taking it out of the
    // received queue; messages of other numbers stay queued in order.
    bool WaitForMessage(int nNumber, SReceivedMessage &out, int nTimeoutMs = DEFAULT_TIMEOUT_MS);
    // Waits until the connection has ended; answers why (None on timeout).
    ETestDisconnect WaitForDisconnect(int nTimeoutMs = DEFAULT_TIMEOUT_MS);
    // Takes RakNet's pending packets without waiting.
    void Pump();
    // Everything received and not yet taken, oldest first; empties the queue.
    std::vector<SReceivedMessage> TakeAll();
    // Whether a message of that number is queued now (after a Pump).
    bool HasMessage(int nNumber);

    // Closes the connection with RakNet's disconnection notice.
    void Disconnect();
    // Vanishes without a word: the server learns it only by time-out.
    void Drop();

    bool IsConnected() const { return m_bConnected; }
    ETestDisconnect GetDisconnectReason() const { return m_eDisconnect; }
    RakNet::RakPeerInterface *GetPeer() { return m_pPeer; }

private:
    void HandlePacket(const RakNet::Packet *pPacket);
    bool Start();

    RakNet::RakPeerInterface *m_pPeer = nullptr;
    RakNet::SystemAddress m_Server;
    bool m_bConnected = false;
    bool m_bAnswered = false;
    ETestConnect m_eConnect = ETestConnect::Timeout;
    ETestDisconnect m_eDisconnect = ETestDisconnect::None;
    std::deque<SReceivedMessage> m_Received;
};
