// A player's life cycle: what his creation sends (to him first, then to the
// others), what his destruction undoes, and his per-tick work.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/Utils.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/platform/Time.h"
#include "server/players/PlayerJoinSteps.h"
#include "server/players/PlayerPool.h"

#include <cstdio>
#include <cstring>

// The low byte of the id is the slot, so id 0x0305 sits in slot 5. The order of the body matters:
// the record is filled first, then the join reply, settings and world go to the player, and the
// others hear of him last, when his name and option flags are settled.
CPlayer::CPlayer(CPlayerPool *pPool, uint32_t nId, const char *szName, const char *szUniqueId1, const char *szUniqueId2)
    : m_pPool(pPool), m_nSlot(static_cast<uint8_t>(nId & 0xFF)), m_nId(nId)
{
    // Until his first synchronisation a player counts from his join, so he
    // becomes away only after the usual time without one.
    m_nLastSyncTime = World::Now();

    m_pPool->LinkActive(this, m_PoolLink);
    m_pGrid = GetPlayerGridOfStreamer();

    CopyBounded(m_szName, szName, sizeof(m_szName));
    CopyBounded(m_szUniqueId1, szUniqueId1, sizeof(m_szUniqueId1));
    CopyBounded(m_szUniqueId2, szUniqueId2, sizeof(m_szUniqueId2));
    // The false keeps this reset silent, as the join reply has not gone out yet.
    RemoveAllWeapons(false);
    ClearProjectiles();
    ResetSpeedHistory();

    if (g_pServer != nullptr)
        g_pServer->SendJoinAccepted(this);

    m_nOptionFlags = PLAYER_INITIAL_OPTION_FLAGS;
    // The initial flags 0x1063 lack bit 0x0100, so switching it on gives 0x1163 and SetOption
    // already sends the options once. The explicit send below covers the case where nothing
    // changed and SetOption stayed quiet.
    SetOption(PLAYER_OPTION_OPTION17, g_pServer != nullptr && g_pServer->GetOption17() != 0);
    SendOptions(false);

    if (g_pServer != nullptr)
    {
        g_pServer->SendServerSettings(this);
        g_pServer->SendTimeSettings(this);
        g_pServer->SendSevenWordBlock(this);
        g_pServer->SendServerClock(this);
    }

    SendHiddenWorldModelsTo(this);
    m_pPool->SendExistingPlayersTo(this);
    SendWorldStateTo(this);

    SendJoinToOthers();
    if (g_pServer != nullptr)
        g_pServer->AnnounceConnect(this);
}

// Tears down in the reverse spirit of the join, while the name, id and reason are still readable.
// The slot is released last: the plugin event before it identifies the player by that slot, so it
// must not be free for a newcomer yet.
CPlayer::~CPlayer()
{
    ResetSpectators();
    if (g_pServer != nullptr)
        g_pServer->AnnounceDisconnect(this, m_nDisconnectReason);
    RemoveFromVehicle(true);
    RemovePlayerFromStreaming(this);
    SendLeaveToOthers();
    m_pPool->UnlinkActive(m_PoolLink);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerDisconnect(this, m_nDisconnectReason);
    m_pPool->ReleaseSlot(m_nSlot);
}

void CPlayer::Process()
{
    uint32_t nNow = World::Now();

    // A deadline of 0 means none is set. The comparison is strict: a deadline of 5000 still holds
    // at 5000 and lapses at 5001.
    if (m_nEntryState == ENTRY_STATE_ENTERING && m_nEntryDeadline != 0 && IsTimePast(nNow, m_nEntryDeadline))
        RemoveFromVehicle(true);
    if (m_nEntryGrantFlag != 0 && IsTimePast(nNow, m_nEntryGrantDeadline))
        m_nEntryGrantFlag = 0;
    // The intake only notes which kind is due, so at most one relay goes out here per tick. For a
    // player who is not spawned the kind stays pending.
    if (IsSpawned() && m_nPendingRelayKind != RELAY_NONE)
    {
        RelayPlayerState(this);
        m_nPendingRelayKind = RELAY_NONE;
    }
    // With the last list sent at 10000, the next is due at 11501, not at 11500.
    if (HasMoreThanElapsed(nNow, m_nLastFarPlayersTime, PLAYER_FAR_LIST_INTERVAL_MS))
    {
        SendFarPlayersTo(this);
        m_nLastFarPlayersTime = nNow;
    }
    // The away flag is tested first so that the event is raised once and not on every tick of the
    // silence. It is set before the event, so a plugin asking from its handler already sees him as
    // away.
    if (m_nAway == 0 && HasMoreThanElapsed(nNow, m_nLastSyncTime, PLAYER_AWAY_AFTER_MS))
    {
        m_nAway = 1;
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerAwayChange(this, true);
    }
}

// Both join senders use this one layout, so a newcomer and the established players read the same
// fields in the same order. The callers' writers start without a message id, which is why it is
// written here first.
void CPlayer::WriteJoinMessage(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_PLAYER_JOIN);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt32(m_nColour);
    writer.WriteUInt16(m_nOptionFlags);
    writer.WriteText(m_szName, 8);
}

void CPlayer::SendJoinTo(CPlayer *pReceiver) const
{
    if (g_pNetTransport == nullptr || pReceiver == nullptr)
        return;
    CWireWriter writer;
    WriteJoinMessage(writer);
    g_pNetTransport->SendToPlayer(pReceiver->GetIndex(), writer);
}

void CPlayer::SendJoinToOthers() const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer;
    WriteJoinMessage(writer);
    g_pNetTransport->SendToAllExcept(m_nSlot, writer);
}

void CPlayer::SendLeaveToOthers() const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_LEAVE);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(m_nDisconnectReason);
    g_pNetTransport->SendToAllExcept(m_nSlot, writer);
}

void CPlayer::SendToSelf(const CWireWriter &writer) const
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(m_nSlot, writer);
}

void CPlayer::SendRemovalReason(uint8_t nReason) const
{
    CWireWriter writer(PKT_REMOVAL_REASON);
    writer.WriteUInt8(nReason);
    SendToSelf(writer);
}

// Carries the full flag word and the option byte, not just the changed bit, so the client can
// replace its copy outright.
void CPlayer::SendOptions(bool bPeers) const
{
    CWireWriter writer(PKT_SET_OPTIONS);
    writer.WriteUInt16(m_nOptionFlags);
    writer.WriteUInt8(m_nOptionByte);
    SendToSelf(writer);
    if (bPeers)
        SendPeerOptionsToObservers(this);
}

void CPlayer::SetOption(uint16_t nMask, bool bOn)
{
    if (HasOption(nMask) == bOn)
        return;
    if (bOn)
        m_nOptionFlags |= nMask;
    else
        m_nOptionFlags &= static_cast<uint16_t>(~nMask);
    // Observers are told only about bits within 0xFC00: a change of 0x0100 stays between server
    // and client, one of 0x1000 reaches them too.
    SendOptions((nMask & PLAYER_OPTION_PEER_BITS) != 0);
}

// The destructor uses this reason for the announcement, the leave message and the plugin event, so
// it has to be set before the player is marked for deletion. A kicked player whose quit message
// arrives after the mark still leaves as kicked.
void CPlayer::SetDisconnectReason(uint8_t nReason)
{
    if (IsMarkedForDeletion())
        return;
    m_nDisconnectReason = nReason;
}

uint32_t CPlayer::NextStatSequence(int nStat)
{
    if (nStat < 0 || nStat >= STAT_COUNT)
        return 0;
    m_anStatSetTimes[nStat] = World::Now();
    // All stats draw from one counter that starts at 1: health, armour, then health again get 1, 2
    // and 3. A stat that was never set keeps 0.
    m_anStatSequences[nStat] = m_nNextSequence++;
    return m_anStatSequences[nStat];
}

bool CPlayer::CanSeeWorld(uint32_t nWorld) const
{
    // World 0 is visible to everyone. The second world starts as 0 and so adds nothing until it is
    // set; the private world of slot 7 is 10007.
    return nWorld == 0 || nWorld == m_nWorld || nWorld == m_nSecondWorld || nWorld == GetPrivateWorld();
}

bool CPlayer::GetIpText(char *szBuffer, size_t nSize) const
{
    // Without a transport the address counts as 0 and the text is four zeros. The lowest byte is
    // printed first.
    uint32_t nAddress = g_pNetTransport != nullptr ? g_pNetTransport->GetPlayerIP(m_nSlot) : 0;
    char szText[PLAYER_IP_TEXT_SIZE];
    snprintf(szText, sizeof(szText), "%d.%d.%d.%d", static_cast<int>(nAddress & 0xFF),
             static_cast<int>((nAddress >> 8) & 0xFF), static_cast<int>((nAddress >> 16) & 0xFF),
             static_cast<int>(nAddress >> 24));
    // A null buffer answers false, like a text that did not fit.
    return szBuffer != nullptr && CopyBounded(szBuffer, szText, nSize);
}

void CPlayer::ClearProjectiles()
{
    // Only the expiry times are zeroed; the ids, weapons and starting points of the slots keep
    // their values.
    memset(m_anProjectileExpiryTimes, 0, sizeof(m_anProjectileExpiryTimes));
}

void CPlayer::ResetSpeedHistory()
{
    m_SpeedHistory.Reset();
}
