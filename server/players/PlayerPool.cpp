/*
 * Keeps players in a slot array for lookup by connection and in a linked active list for the tick.
 * A join repairs the name, builds the player, announces him to the plugins and only then counts
 * him. Removal goes through the player's own deletion, and his destructor gives the slot back, so
 * a locked player keeps his slot until the last unlock.
 */
#include "server/players/PlayerPool.h"

#include "common/NetFileSendQueue.h"
#include "common/NetTransport.h"
#include "common/Utils.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/network/QuerySnapshot.h"
#include "server/players/Player.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/Streamer.h"

#include <cstring>

// Every other table of players is one entry per slot of this pool.
static_assert(PLAYER_POOL_SIZE == static_cast<uint32_t>(CNetTransport::MAX_SLOTS));
static_assert(PLAYER_POOL_SIZE == static_cast<uint32_t>(CFileSendQueue::MAX_SLOTS));
static_assert(PLAYER_POOL_SIZE == static_cast<uint32_t>(MAX_PLAYER_SLOTS));
static_assert(PLAYER_POOL_SIZE == static_cast<uint32_t>(QUERY_MAX_PLAYERS));
static_assert(PLAYER_POOL_SIZE == CStreamer::kMaxPlayers);

CPlayerPool::CPlayerPool()
{
    for (uint32_t nSlot = 0; nSlot < PLAYER_POOL_SIZE; ++nSlot)
    {
        m_apSlots[nSlot] = nullptr;
        m_anGenerations[nSlot] = 0;
    }
    InitPoolList(m_ActiveList);
}

CPlayerPool::~CPlayerPool()
{
    DeleteAll();
}

bool CPlayerPool::New(uint32_t nSlot, char *szName, const char *szUniqueId1, const char *szUniqueId2)
{
    // The slot is tested before it indexes anything.
    if (nSlot >= PLAYER_POOL_SIZE || m_apSlots[nSlot] != nullptr)
        return false;
    // Repair comes first because two different requests can end up as one name: "a b" and "a#b"
    // both become "a_b".
    if (!SanitiseName(szName) || !IsNameFree(szName))
        return false;

    ++m_anGenerations[nSlot];
    // The low byte holds the slot, which fits since slots end at 99, and the bits above it the
    // generation. The first player of slot 5 gets 1 * 256 + 5 = 261, the next one 517.
    uint32_t nId = (m_anGenerations[nSlot] << 8) | nSlot;
    CPlayer *pPlayer = new CPlayer(this, nId, szName, szUniqueId1, szUniqueId2);
    m_apSlots[nSlot] = pPlayer;

    // The lock keeps him alive through the event and the count below, so the decrement in
    // ReleaseSlot cannot come before the increment.
    CEntityLock lock(pPlayer);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerConnect(pPlayer);
    ++m_nCount;
    // A plugin that removed him during the event leaves him to this unlock.
    return !lock.Release();
}

bool CPlayerPool::Delete(uint32_t nSlot, uint8_t nReason)
{
    CPlayer *pPlayer = Get(nSlot);
    if (pPlayer == nullptr)
        return false;
    // Set before the deletion, which may destroy him at once.
    pPlayer->SetDisconnectReason(nReason);
    return pPlayer->Delete();
}

void CPlayerPool::DeleteAll()
{
    // Walks the slots and not the active list, whose links change as players are destroyed.
    for (uint32_t nSlot = 0; nSlot < PLAYER_POOL_SIZE; ++nSlot)
        Delete(nSlot, 0);
}

CPlayer *CPlayerPool::Get(uint32_t nSlot) const
{
    return nSlot < PLAYER_POOL_SIZE ? m_apSlots[nSlot] : nullptr;
}

bool CPlayerPool::SanitiseName(char *szName)
{
    size_t nLength = strlen(szName);
    if (nLength < PLAYER_NAME_MIN_LENGTH || nLength > PLAYER_NAME_MAX_LENGTH)
        return false;
    for (size_t i = 0; i < nLength; ++i)
    {
        unsigned char c = static_cast<unsigned char>(szName[i]);
        // strchr also finds the terminator of its set, hence the separate test for zero.
        bool bAllowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        (c != '\0' && strchr("!()*+-.=[]^", c) != nullptr);
        // The repair goes byte by byte, so a character of two UTF-8 bytes becomes two underscores
        // and the length stays the same.
        if (!bAllowed)
            szName[i] = '_';
    }
    return true;
}

bool CPlayerPool::IsNameFree(const char *szName) const
{
    for (CPlayer *pPlayer : m_apSlots)
    {
        if (pPlayer != nullptr && CompareNoCase(pPlayer->GetName(), szName) == 0)
            return false;
    }
    return true;
}

void CPlayerPool::LinkActive(CPlayer *pPlayer, SPoolLink &link)
{
    LinkAtHead(m_ActiveList, link, pPlayer);
}

void CPlayerPool::UnlinkActive(SPoolLink &link)
{
    Unlink(link);
}

void CPlayerPool::ReleaseSlot(uint32_t nSlot)
{
    // An empty slot returns early, so a repeated release cannot lower the count twice.
    if (nSlot >= PLAYER_POOL_SIZE || m_apSlots[nSlot] == nullptr)
        return;
    m_apSlots[nSlot] = nullptr;
    --m_nCount;
}

void CPlayerPool::SendExistingPlayersTo(CPlayer *pNewPlayer)
{
    for (CPlayer *pPlayer : m_apSlots)
    {
        if (pPlayer != nullptr && pPlayer != pNewPlayer)
            pPlayer->SendJoinTo(pNewPlayer);
    }
}

void CPlayerPool::Process()
{
    // A player's tick can raise events in which a plugin removes any player;
    // the walk keeps the current and the next player locked.
    WalkPoolList(m_ActiveList, [](IRefCounter *pEntity) {
        CPlayer *pPlayer = static_cast<CPlayer *>(pEntity);
        // A pending kick replaces his tick work, so he raises no further tick events while it
        // waits.
        if (pPlayer->GetPendingRemoval() != 0)
        {
            if (g_pServer != nullptr)
                g_pServer->KickConnection(pPlayer->GetIndex(), false);
        }
        else
        {
            pPlayer->Process();
        }
    });
}
