// The server's RakNet peer: RakNet's own peer with one change of behaviour,
// the datagram hook. Every datagram that reaches the socket is offered to the
// query hook (the server-browser responder) before RakNet's connection and
// reliability handling sees it; a datagram the hook takes goes no further and
// its receive buffer is given back here. (RakNet's own hook leaks that
// buffer whenever it consumes a datagram.)
#pragma once

#include <RakNetSocket2.h>
#include <RakNetTypes.h>
#include <RakPeer.h>
#include <atomic>
#include <cstdint>

// One datagram as it arrived, for the query hook. The bytes are valid only
// during the call.
struct SIncomingDatagram
{
    // The socket it arrived on; a reply goes out through it.
    RakNet::RakNetSocket2 *pSocket;
    // The sender as RakNet names it (for replying through pSocket).
    RakNet::SystemAddress sender;
    // The sender's IPv4 address with its first octet in the lowest byte
    // (a.b.c.d is a | b << 8 | c << 16 | d << 24), and its port.
    uint32_t nSenderIp;
    uint16_t nSenderPort;
    const uint8_t *pData;
    uint32_t nLength;
};

// Answers true when it took the datagram (it goes no further), false to pass
// it on to RakNet. Runs on a RakNet receive thread, never on the main thread:
// it must touch no live server state.
typedef bool (*NetQueryHook)(const SIncomingDatagram &datagram);

class CServerPeer : public RakNet::RakPeer
{
public:
    CServerPeer() = default;

    // Safe to call at any time from the main thread; null passes every
    // datagram on.
    void SetQueryHook(NetQueryHook pfnHook) { m_pfnQueryHook.store(pfnHook); }
    NetQueryHook GetQueryHook() const { return m_pfnQueryHook.load(); }

    // The IPv4 address of a RakNet address, first octet in the lowest byte.
    static uint32_t PackIpv4(const RakNet::SystemAddress &address);

protected:
    void OnRNS2Recv(RakNet::RNS2RecvStruct *pRecv) override;

private:
    std::atomic<NetQueryHook> m_pfnQueryHook{nullptr};
};
