// Client messages through the real handler table, as the transport's
// receive loop hands them on: a server object with its player pool and
// streamer, a transport that is never started (so every send and kick is a
// no-op), and the handlers of every number registered with it.
//
// Input: a run of records, each one byte of slot, two bytes of packet length
// (low byte first) and the packet (the last record takes what is left). The
// packet goes through the transport's own number parsing (timestamp marker,
// two-byte numbers); the slot byte picks, modulo 4, slot 0 or 1 (joined
// players), 2 (a connection awaiting its join request) or 3 (no connection).
// Every input starts from the same world: what one changed (a player killed,
// kicked, spawned, made admin) is rebuilt before the next. An administrator's
// ban appends to the ban-list file in the working folder; a file this run
// created is removed after each input, one that was there before is left.
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/core/BanListFile.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/network/ClientMessageHandlers.h"
#include "server/network/ConnectionSlots.h"
#include "server/network/FileDownloads.h"
#include "server/players/PlayerPool.h"
#include "server/players/PlayerStreamSource.h"
#include "server/world/Streamer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr int FUZZ_SLOTS = 4;
constexpr int FUZZ_JOINED_SLOTS = 2;
constexpr int FUZZ_AWAITING_SLOT = 2;
constexpr uint32_t FUZZ_JOIN_DEADLINE = 0x7FFFFFFF;

// The server object the handlers find through g_pServer, set up as the
// constructor would without files, plugins or a socket.
class CFuzzServer : public CServer
{
public:
    CFuzzServer() : CServer(DEFAULTS_ONLY)
    {
        m_bRunning = true;
        snprintf(m_szAdminPassword, sizeof(m_szAdminPassword), "%s", "fuzzadmin");
        CreatePools();
        CreateStreamer();
    }

    // Back to two joined players in slots 0 and 1, one connection awaiting
    // its join request in slot 2 and nothing in slot 3.
    void ResetWorld()
    {
        m_pPlayerPool->DeleteAll();
        for (int nSlot = 0; nSlot < FUZZ_SLOTS; nSlot++)
            SetSlotConnection(nSlot, CONNECTION_NONE, 0);
        for (int nSlot = 0; nSlot < FUZZ_JOINED_SLOTS; nSlot++)
        {
            char szName[24];
            snprintf(szName, sizeof(szName), "Fuzz%d", nSlot);
            if (!m_pPlayerPool->New(static_cast<uint32_t>(nSlot), szName, "uid-a", "uid-b"))
                abort();
            SetSlotConnection(nSlot, CONNECTION_JOINED, 0);
        }
        SetSlotConnection(FUZZ_AWAITING_SLOT, CONNECTION_AWAITING_JOIN, FUZZ_JOIN_DEADLINE);
    }

    // What a tick does after the receive loop with players and the streamer:
    // carries out pending removals, relays and streams.
    void RunAfterMessages()
    {
        m_pPlayerPool->Process();
        m_pStreamer->Process();
    }
};

CFuzzServer *g_pFuzzServer = nullptr;
bool g_bOwnBanListFile = false;

// As the receive loop: the transport's own numbers never come from the wire.
void DispatchPacket(int32_t nSlot, const uint8_t *pPacket, size_t nPacket)
{
    int nNumber = 0;
    size_t nOffset = 0;
    if (!ParseMessageId(pPacket, nPacket, nNumber, nOffset))
        return;
    if (nOffset > nPacket)
        abort();
    if (nNumber == CPKT_CONNECTION_LOST || nNumber == CPKT_NEW_CONNECTION || nNumber == CPKT_FILE_PUSH_DONE)
        return;
    g_pNetTransport->Dispatch(nNumber, nSlot, nNumber, pPacket + nOffset, static_cast<uint32_t>(nPacket - nOffset));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The handlers log to the console; a log line per input would be the
    // whole run's cost.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    g_pPluginHost = new CPluginHost();
    g_pNetTransport = new CNetTransport();
    g_pFuzzServer = new CFuzzServer();
    g_pServer = g_pFuzzServer;
    RegisterConnectionHandlers(g_pNetTransport);
    RegisterFileDownloadHandlers(g_pNetTransport);
    RegisterClientMessageHandlers(g_pNetTransport);
    g_bOwnBanListFile = access(BAN_LIST_FILE, F_OK) != 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    g_pFuzzServer->ResetWorld();
    size_t nPosition = 0;
    while (nPosition + 3 <= nSize)
    {
        int32_t nSlot = pData[nPosition] % FUZZ_SLOTS;
        size_t nLength = static_cast<size_t>(pData[nPosition + 1]) | static_cast<size_t>(pData[nPosition + 2]) << 8;
        nPosition += 3;
        if (nLength > nSize - nPosition)
            nLength = nSize - nPosition;
        DispatchPacket(nSlot, pData + nPosition, nLength);
        nPosition += nLength;
    }
    g_pFuzzServer->RunAfterMessages();
    if (g_bOwnBanListFile)
        unlink(BAN_LIST_FILE);
    return 0;
}
