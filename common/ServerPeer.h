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
#include <cstddef>
#include <cstdint>

// The query hook: offered every datagram as it arrived, with the socket it
// came in on (a reply goes out through it), the sender's IPv4 address as it
// arrived (network order: the first octet is the first byte in memory), the
// sender's port in host order, and the bytes, valid only during the call.
// Answers true when it took the datagram (it goes no further), false to pass
// it on to RakNet. Runs on RakNet's receive thread, never on the main thread:
// it must touch no live server state.
typedef bool (*NetQueryHook)(RakNet::RakNetSocket2 *pSocket, uint32_t nAddress, uint16_t nPort,
                             const uint8_t *pData, size_t nLength);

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
