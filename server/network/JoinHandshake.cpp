/*
 * Takes a connection from its join request to a player in the pool, or refuses it.
 * HandleJoinRequest has ReadAndCheckJoinRequest decode and judge the payload, then asks the
 * plugins, then creates the player. Any failure becomes an EJoinRefusal, which RefuseJoin turns
 * into a reason byte for the client, a log line and a kick. The slot is marked joined only at the
 * very end, so after each step that runs plugins its state shows whether the connection was closed
 * meanwhile.
 */
#include "server/network/JoinHandshake.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "kalo/plugin.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/network/ConnectionSlots.h"
#include "server/players/PlayerPool.h"
#include "server/plugin_api/ServerLines.h"

#include <cstdio>
#include <cstring>

namespace
{
// Clients whose version / 10 equals the server's (67000 to 67009) are
// accepted.
constexpr uint32_t ACCEPTED_VERSION_TENTH = KALO_SERVER_VERSION / 10;

struct SRefusalLine
{
    EJoinRefusal m_eRefusal;
    // The byte sent to the client. Several refusals can share one, such as 4 for a name that is
    // too long and for an invalid one, so the log tells more than the client learns.
    uint8_t m_nReason;
    const char *m_szLine;
};

// Lines with their reason; the version lines also take the client's and the
// server's version, the login line the name.
const SRefusalLine g_aRefusalLines[] = {
    {JOIN_WRONG_MAGIC, 1, "Kicking connecting player at ID %d, wrong magic code."},
    {JOIN_OLDER_VERSION, 2, "Kicking connecting player at ID %d, version is %d (current %d), using older version."},
    {JOIN_NEWER_VERSION, 3, "Kicking connecting player at ID %d, version is %d (current %d), using newer version."},
    {JOIN_NAME_TOO_LONG, 4, "Kicking connecting player at ID %d, nickname too long."},
    {JOIN_NAME_INVALID, 4, "Kicking connecting player at ID %d, invalid nickname."},
    {JOIN_NAME_IN_USE, 5, "Kicking connecting player at ID %d, name already in use."},
    {JOIN_SLOT_OUT_OF_RANGE, 6, "Kicking connecting player at ID %d, ID is out of range."},
    {JOIN_CREATION_FAILED, 6, "Kicking connecting player at ID %d, unknown error."},
    {JOIN_LOGIN_FAILED, 7, "Kicking connecting player at ID %d, user '%s' login failed."},
    {JOIN_NO_UNIQUE_ID_1, 8, "Kicking connecting player at ID %d, no unique id (v1)."},
    {JOIN_NO_UNIQUE_ID_2, 8, "Kicking connecting player at ID %d, no unique id (v2)."},
};

// JOIN_ACCEPTED has no row and gives nullptr. A new refusal value needs a row too, since
// RefuseJoin returns without a message or a kick when none is found.
const SRefusalLine *FindRefusal(EJoinRefusal eRefusal)
{
    for (const SRefusalLine &line : g_aRefusalLines)
    {
        if (line.m_eRefusal == eRefusal)
            return &line;
    }
    return nullptr;
}

// A unique id: presence bit, then a length byte and the capped text.
bool ReadUniqueId(CWireReader &reader, char (&szOut)[JOIN_UNIQUE_ID_BUFFER_SIZE])
{
    // An absent id leaves the buffer as it was, so callers must look at the answer before the
    // text.
    if (!reader.ReadFlag())
        return false;
    // The buffer is taken as a reference to an array, so sizeof gives its real size and not that
    // of a pointer.
    reader.ReadText(szOut, sizeof(szOut), 8);
    return true;
}

// The first number comes from the lowest byte: 0x0100007F gives 127.0.0.1. The longest result
// needs 16 bytes with its terminator.
void FormatAddress(uint32_t nAddress, char *szOut, size_t nSize)
{
    snprintf(szOut, nSize, "%d.%d.%d.%d", static_cast<int>(nAddress & 0xFF), static_cast<int>((nAddress >> 8) & 0xFF),
             static_cast<int>((nAddress >> 16) & 0xFF), static_cast<int>(nAddress >> 24));
}

bool IsStillAwaitingJoin(int nSlot)
{
    return g_pServer != nullptr && g_pServer->GetSlotConnectionState(nSlot) == CONNECTION_AWAITING_JOIN;
}
} // namespace

EJoinRefusal ReadAndCheckJoinRequest(CWireReader &reader, int nSlot, const CPlayerPool *pPool, SJoinRequest &request)
{
    // Magic and version are read before the first check, so even an early refusal leaves them
    // filled in for RefuseJoin.
    request.m_nMagic = reader.ReadUInt32();
    request.m_nVersion = reader.ReadUInt32();
    if (nSlot < 0 || nSlot >= static_cast<int>(PLAYER_POOL_SIZE))
        return JOIN_SLOT_OUT_OF_RANGE;
    // The last digit is cut off before comparing: 67010 gives 6701 and is newer, 66999 gives 6699
    // and is older, 67009 gives 6700 and passes. Both version checks come before the magic, so a
    // client of another version is told about its version even if its magic differs as well.
    if (request.m_nVersion / 10 > ACCEPTED_VERSION_TENTH)
        return JOIN_NEWER_VERSION;
    if (request.m_nVersion / 10 < ACCEPTED_VERSION_TENTH)
        return JOIN_OLDER_VERSION;
    if (request.m_nMagic != JOIN_MAGIC)
        return JOIN_WRONG_MAGIC;

    uint8_t nNameLength = reader.ReadUInt8();
    // The buffer also holds the terminator, so a length equal to its size is already too long.
    if (nNameLength >= JOIN_NAME_BUFFER_SIZE)
        return JOIN_NAME_TOO_LONG;
    // The length byte has been consumed by the check above, so the text is read with a given
    // length and not with ReadText, which would take the next byte as a length.
    reader.ReadTextBytes(request.m_szName, sizeof(request.m_szName), nNameLength);
    // Runs before the look-up for a name in use, so only a name that passed is compared with those
    // of the players.
    if (!CPlayerPool::SanitiseName(request.m_szName))
        return JOIN_NAME_INVALID;
    if (pPool != nullptr && !pPool->IsNameFree(request.m_szName))
        return JOIN_NAME_IN_USE;

    reader.ReadText(request.m_szPassword, sizeof(request.m_szPassword), 8);
    request.m_bHasUniqueId1 = ReadUniqueId(reader, request.m_szUniqueId1);
    // The second id is read only behind a first one. Without the first, the request is refused
    // below whatever follows in the payload.
    if (request.m_bHasUniqueId1)
        request.m_bHasUniqueId2 = ReadUniqueId(reader, request.m_szUniqueId2);
    // An id that is present but empty counts as missing.
    if (!request.m_bHasUniqueId1 || request.m_szUniqueId1[0] == '\0')
        return JOIN_NO_UNIQUE_ID_1;
    if (!request.m_bHasUniqueId2 || request.m_szUniqueId2[0] == '\0')
        return JOIN_NO_UNIQUE_ID_2;
    return JOIN_ACCEPTED;
}

// 0 stands for no refusal line, which includes JOIN_ACCEPTED.
uint8_t GetJoinRefusalReason(EJoinRefusal eRefusal)
{
    const SRefusalLine *pLine = FindRefusal(eRefusal);
    return pLine != nullptr ? pLine->m_nReason : 0;
}

void RefuseJoin(int nSlot, EJoinRefusal eRefusal, uint32_t nVersion, const char *szName)
{
    const SRefusalLine *pLine = FindRefusal(eRefusal);
    if (pLine == nullptr)
        return;
    // The reason is sent before the kick at the end, while the connection still exists. Without a
    // transport the refusal is still logged and the kick still requested.
    if (g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_JOIN_REFUSED);
        writer.WriteUInt8(pLine->m_nReason);
        g_pNetTransport->SendToPlayer(nSlot, writer);
    }

    char szLine[LOG_LINE_SIZE];
    // Each branch passes exactly the arguments its lines ask for: slot and two versions, slot and
    // name, or the slot alone. A table line with other placeholders needs a branch of its own.
    if (eRefusal == JOIN_OLDER_VERSION || eRefusal == JOIN_NEWER_VERSION)
        FormatBounded(szLine, sizeof(szLine), pLine->m_szLine, nSlot, static_cast<int>(nVersion), KALO_SERVER_VERSION);
    else if (eRefusal == JOIN_LOGIN_FAILED)
        FormatBounded(szLine, sizeof(szLine), pLine->m_szLine, nSlot, szName);
    else
        FormatBounded(szLine, sizeof(szLine), pLine->m_szLine, nSlot);
    // The finished line may contain the client's name, so it is passed as an argument: a percent
    // sign in the name is printed and not read as a format.
    LogServerLine("%s", szLine);

    if (g_pServer != nullptr)
        g_pServer->KickConnection(nSlot, false);
}

int32_t HandleJoinRequest(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessAwaitingJoin(nSlot) || g_pServer == nullptr)
        return 0;

    CWireReader reader(pPayload, nLength);
    SJoinRequest request;
    CPlayerPool *pPool = g_pServer->GetPlayerPool();
    // An early refusal can leave the name unread. That does no harm in the call below, as
    // RefuseJoin uses the name only for a failed login.
    EJoinRefusal eRefusal = ReadAndCheckJoinRequest(reader, nSlot, pPool, request);
    if (eRefusal != JOIN_ACCEPTED)
    {
        RefuseJoin(nSlot, eRefusal, request.m_nVersion, request.m_szName);
        return 0;
    }

    char szAddress[24];
    // Without a transport the address is 0 and the plugins are given 0.0.0.0.
    FormatAddress(g_pNetTransport != nullptr ? g_pNetTransport->GetPlayerIP(nSlot) : 0, szAddress, sizeof(szAddress));
    // With no plugin host everyone is allowed. The name is passed with its buffer size because a
    // plugin may rewrite it, and the rewritten name is the one the player is created with.
    bool bAllowed =
        g_pPluginHost == nullptr || g_pPluginHost->OnIncomingConnection(request.m_szName, sizeof(request.m_szName),
                                                                        request.m_szPassword, szAddress);
    // A plugin may have filled the whole buffer: the name ends at its last
    // byte whatever it wrote.
    request.m_szName[sizeof(request.m_szName) - 1] = '\0';
    // A plugin that closed this connection during the event has already
    // told the client; there is nobody left to refuse or create.
    if (!IsStillAwaitingJoin(nSlot))
        return 0;
    if (!bAllowed)
    {
        RefuseJoin(nSlot, JOIN_LOGIN_FAILED, request.m_nVersion, request.m_szName);
        return 0;
    }

    // The slot still counts as awaiting its join while New runs, which is what lets the check
    // below tell a failed creation from a player removed during it.
    if (pPool == nullptr ||
        !pPool->New(static_cast<uint32_t>(nSlot), request.m_szName, request.m_szUniqueId1, request.m_szUniqueId2))
    {
        // A player a plugin removed during his connect event was kicked
        // with notice already; only a creation that failed by itself is
        // refused here.
        if (IsStillAwaitingJoin(nSlot))
            RefuseJoin(nSlot, JOIN_CREATION_FAILED, request.m_nVersion, request.m_szName);
        return 0;
    }
    // Set only once the player exists, because from here on DropUnlessJoined lets the slot's other
    // messages through.
    g_pServer->SetSlotConnectionState(nSlot, CONNECTION_JOINED);
    return 0;
}
