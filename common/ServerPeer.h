// The server's RakNet peer: RakNet's own peer with two changes of behaviour.
// The datagram hook: every datagram that reaches the socket is offered to the
// query hook (the server-browser responder) before RakNet's connection and
// reliability handling sees it; a datagram the hook takes goes no further and
// its receive buffer is given back here. (RakNet's own hook leaks that
// buffer whenever it consumes a datagram.) And the held-data limits: what a
// connection can make the peer hold while it waits to be delivered is
// bounded, and a connection that tries for more is closed and noted here.
#pragma once

#include <RakNetSocket2.h>
#include <RakNetTypes.h>
#include <RakPeer.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The query hook: offered every datagram as it arrived, with the socket it
// came in on (a reply goes out through it), the sender's IPv4 address as it
// arrived (network order: the first octet is the first byte in memory), the
// sender's port in host order, and the bytes, valid only during the call.
// Answers true when it took the datagram (it goes no further), false to pass
// it on to RakNet. Runs on RakNet's receive thread, never on the main thread:
// it must touch no live server state.
typedef bool (*NetQueryHook)(RakNet::RakNetSocket2 *pSocket, uint32_t nAddress, uint16_t nPort, const uint8_t *pData,
                             size_t nLength);

class CServerPeer : public RakNet::RakPeer
{
public:
    // What the peer holds for one connection while it cannot be delivered
    // yet (unfinished split messages and ordered messages waiting for an
    // earlier one), each message counted as its bytes plus its bookkeeping.
    // The largest message a client sends is a text report: the message
    // number, a 16-bit length and up to 15000 bytes, 15008 bytes behind a
    // timestamp (a file request, 255 digests, is 5104; everything else is
    // smaller, file parts go only from the server to the client). Split at
    // the smallest MTU, 576, it is 29 fragments and holds about 24 kB (each
    // fragment's record is 272 bytes). A quarter megabyte holds ten of them
    // at once: a burst of reports and the ordered messages queued behind a
    // lost datagram fit with room.
    static constexpr unsigned HELD_DATA_PER_CONNECTION = 256 * 1024;
    // What all connections hold together; reached only when 64 connections
    // hold their whole budget at once. The connection whose message would
    // pass it is closed, as one passing its own budget is.
    static constexpr unsigned HELD_DATA_ALL_CONNECTIONS = 16 * 1024 * 1024;
    // An unfinished split message that received no fragment for this long is
    // dropped: an honest sender re-sends a lost fragment within 2 s (RakNet's
    // longest retransmission timeout), twice within this time.
    static constexpr unsigned SPLIT_MESSAGE_TIMEOUT_MS = 5000;
    // How far past the reliable number the peer expects next a message may
    // come; every number in between takes a byte until it arrives. An
    // honest client has at most a few hundred reliable messages on the way.
    static constexpr unsigned RELIABLE_NUMBER_GAP = 65536;
    // Closures noted between two receive loops beyond this are not logged;
    // the peer has 100 connections, each closed once.
    static constexpr size_t MAX_NOTED_CLOSURES = 256;

    CServerPeer();

    // Safe to call at any time from the main thread; null passes every
    // datagram on.
    void SetQueryHook(NetQueryHook pfnHook) { m_pfnQueryHook.store(pfnHook); }

    // The IPv4 address of a RakNet address, first octet in the lowest byte.
    static uint32_t PackIpv4(const RakNet::SystemAddress &address);

    // Moves the addresses of the connections closed for passing a held-data
    // limit since the last call into vecOut (systemIndex holds the index
    // each connection had). Main thread.
    void TakeHeldDataClosures(std::vector<RakNet::SystemAddress> &vecOut);

protected:
    void OnRNS2Recv(RakNet::RNS2RecvStruct *pRecv) override;
    // RakNet's update thread: notes the address for the main thread.
    void OnHeldDataExceeded(const RakNet::SystemAddress &address, RakNet::RakNetGUID guid) override;

private:
    std::atomic<NetQueryHook> m_pfnQueryHook{nullptr};
    std::mutex m_ClosuresMutex;
    std::vector<RakNet::SystemAddress> m_vecHeldDataClosures;
};
