// Kicks and bans carried out by the server object for a player slot, and the
// ban list they keep in the transport and in the ban-list file.
#include "common/NetTransport.h"
#include "server/core/BanListFile.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

namespace
{
// The present player of a slot that is not already on his way out.
CPlayer *FindRemovablePlayer(CPlayerPool *pPool, int nSlot)
{
    CPlayer *pPlayer = pPool != nullptr && nSlot >= 0 ? pPool->Get(static_cast<uint32_t>(nSlot)) : nullptr;
    return pPlayer != nullptr && !pPlayer->IsMarkedForDeletion() ? pPlayer : nullptr;
}
} // namespace

void CServer::CloseSlotConnection(int nSlot, bool bSilent)
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->KickPlayer(nSlot, bSilent);
    if (nSlot >= 0 && nSlot < MAX_PLAYER_SLOTS)
        SetSlotConnection(nSlot, CONNECTION_NONE, 0);
}

void CServer::KickConnection(int nSlot, bool bSilent)
{
    if (CPlayer *pPlayer = FindRemovablePlayer(m_pPlayerPool, nSlot))
    {
        if (!bSilent)
            pPlayer->SendRemovalReason(REMOVAL_KICK);
        m_pPlayerPool->Delete(static_cast<uint32_t>(nSlot), DISCONNECT_KICKED);
    }
    CloseSlotConnection(nSlot, bSilent);
}

void CServer::BanPlayer(int nSlot)
{
    if (CPlayer *pPlayer = FindRemovablePlayer(m_pPlayerPool, nSlot))
    {
        char szAddress[BAN_TOKEN_MAX_LENGTH + 1];
        pPlayer->GetIpText(szAddress, sizeof(szAddress));
        BanAddress(szAddress);
        pPlayer->SendRemovalReason(REMOVAL_BAN);
        m_pPlayerPool->Delete(static_cast<uint32_t>(nSlot), DISCONNECT_KICKED);
    }
    CloseSlotConnection(nSlot, false);
}

bool CServer::BanAddress(const char *szAddress)
{
    if (!IsValidBanAddress(szAddress) || MatchesEveryAddress(szAddress))
        return false;
    if (g_pNetTransport != nullptr)
        g_pNetTransport->BanAddress(szAddress);
    // The ban holds for this run either way; the operator learns that it
    // will not survive a restart.
    if (!AppendBanListEntry(BAN_LIST_FILE, szAddress))
        LogPrintf("Failed to save ban of address %s due to failure to write banlist.", szAddress);
    return true;
}

bool CServer::UnbanAddress(const char *szAddress)
{
    if (!IsValidBanAddress(szAddress))
        return false;
    if (g_pNetTransport != nullptr)
        g_pNetTransport->UnbanAddress(szAddress);
    switch (RemoveFromBanListFile(BAN_LIST_FILE, BAN_LIST_BACKUP_FILE, szAddress))
    {
    case UNBAN_FILE_REMOVED:
        return true;
    case UNBAN_FILE_NOT_FOUND:
        return false;
    case UNBAN_FILE_RENAME_FAILED:
        LogPrintf("Failed to unban address %s due to failure to rename banlist.\n", szAddress);
        return false;
    case UNBAN_FILE_REWRITE_FAILED:
        LogPrintf("Failed to unban address %s due to failure to rewrite banlist.\n", szAddress);
        return false;
    }
    return false;
}

bool CServer::IsBanned(const char *szAddress) const
{
    return szAddress != nullptr && g_pNetTransport != nullptr && g_pNetTransport->IsBanned(szAddress);
}

void CServer::LoadBanList()
{
    if (g_pNetTransport == nullptr)
        return;
    ReadBanListTokens(BAN_LIST_FILE, [](const char *szToken) {
        if (!IsValidBanAddress(szToken))
            return;
        // One such line would lock every player out; the operator learns
        // why it has no effect.
        if (MatchesEveryAddress(szToken))
            LogPrintf("Ignored ban of address %s from banlist: it would match every address.", szToken);
        else
            g_pNetTransport->BanAddress(szToken);
    });
}
