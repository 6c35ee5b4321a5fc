// raktarget: a bare RakNet server on 127.0.0.1 that accepts up to 100
// connections and sends every user message back to its sender. It runs the
// game server's own peer with the server-browser responder on its datagram
// hook, so a test sees RakNet exactly as the server carries it.
//   raktarget PORT [PASSWORD]
// The password is taken as its bytes plus the terminating zero byte; without
// one the password is a single zero byte, as the game server's is.
#include "common/ServerPeer.h"
#include "server/network/QueryResponder.h"

#include "MessageIdentifiers.h"
#include "RakSleep.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static std::atomic<bool> g_bStop{false};

static void OnSignal(int)
{
    g_bStop = true;
}

int main(int argc, char **argv)
{
    if (argc < 2 || atoi(argv[1]) <= 0 || atoi(argv[1]) > 65535)
    {
        fprintf(stderr, "usage: raktarget PORT [PASSWORD]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    unsigned short nPort = (unsigned short)atoi(argv[1]);
    const char *szPassword = argc > 2 ? argv[2] : "";

    SQuerySnapshot snapshot;
    ClearQuerySnapshot(snapshot);
    SetQuerySnapshotSettings(snapshot, "raktarget", false, 100, "raktarget", "echo", "none");
    GetQuerySnapshot().Publish(snapshot);

    CServerPeer *pPeer = new CServerPeer();
    pPeer->SetQueryHook(HandleServerQuery);
    RakNet::SocketDescriptor socket(nPort, "127.0.0.1");
    if (pPeer->Startup(100, &socket, 1) != RakNet::RAKNET_STARTED)
    {
        fprintf(stderr, "raktarget: cannot listen on port %u\n", nPort);
        delete pPeer;
        return 1;
    }
    pPeer->SetMaximumIncomingConnections(100);
    pPeer->SetIncomingPassword(szPassword, (int)strlen(szPassword) + 1);
    printf("raktarget listening on %u\n", nPort);
    while (!g_bStop)
    {
        for (RakNet::Packet *pPacket = pPeer->Receive(); pPacket; pPacket = pPeer->Receive())
        {
            if (pPacket->length > 0 && pPacket->data[0] >= ID_USER_PACKET_ENUM)
                pPeer->Send((const char *)pPacket->data, (int)pPacket->length, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                            pPacket->systemAddress, false);
            pPeer->DeallocatePacket(pPacket);
        }
        RakSleep(2);
    }
    pPeer->Shutdown(100);
    delete pPeer;
    return 0;
}
