/*
 * Stands between RakNet's threads and the server's main thread. A datagram on the receive thread
 * either ends at the query hook or is queued for RakNet's update thread. Connections closed for
 * holding too much are noted in a list guarded by a mutex, which the main thread empties.
 */
#include "common/ServerPeer.h"

#include <cstring>

CServerPeer::CServerPeer()
{
    // Set in the constructor, so the limits stand before any connection exists.
    SetHeldDataLimits(HELD_DATA_PER_CONNECTION, HELD_DATA_ALL_CONNECTIONS, SPLIT_MESSAGE_TIMEOUT_MS,
                      RELIABLE_NUMBER_GAP);
}

uint32_t CServerPeer::PackIpv4(const RakNet::SystemAddress &address)
{
    // sin_addr holds the octets in network order: first octet first in memory.
    uint8_t aOctets[4];
    memcpy(aOctets, &address.address.addr4.sin_addr.s_addr, sizeof(aOctets));
    return static_cast<uint32_t>(aOctets[0]) | static_cast<uint32_t>(aOctets[1]) << 8 |
           static_cast<uint32_t>(aOctets[2]) << 16 | static_cast<uint32_t>(aOctets[3]) << 24;
}

void CServerPeer::OnRNS2Recv(RakNet::RNS2RecvStruct *pRecv)
{
    // Loaded once, so the null test and the call use the same pointer even if SetQueryHook runs in
    // between.
    const NetQueryHook pfnHook = m_pfnQueryHook.load();
    if (pfnHook != nullptr && pRecv->bytesRead >= 1 &&
        pfnHook(pRecv->socket, pRecv->systemAddress.address.addr4.sin_addr.s_addr, pRecv->systemAddress.GetPort(),
                reinterpret_cast<const uint8_t *>(pRecv->data), static_cast<size_t>(pRecv->bytesRead)))
    {
        DeallocRNS2RecvStruct(pRecv, _FILE_AND_LINE_);
        return;
    }
    PushBufferedPacket(pRecv);
    // Signalled after the push, so the woken thread finds the packet queued.
    quitAndDataEvents.SetEvent();
}

void CServerPeer::OnHeldDataExceeded(const RakNet::SystemAddress &address, RakNet::RakNetGUID)
{
    std::lock_guard<std::mutex> lock(m_ClosuresMutex);
    if (m_vecHeldDataClosures.size() < MAX_NOTED_CLOSURES)
        m_vecHeldDataClosures.push_back(address);
}

void CServerPeer::TakeHeldDataClosures(std::vector<RakNet::SystemAddress> &vecOut)
{
    std::vector<RakNet::SystemAddress> vecTaken;
    {
        // Only the swap happens under the lock; copying into vecOut never holds up the thread that
        // notes closures.
        std::lock_guard<std::mutex> lock(m_ClosuresMutex);
        vecTaken.swap(m_vecHeldDataClosures);
    }
    vecOut.insert(vecOut.end(), vecTaken.begin(), vecTaken.end());
}
