// 158 to 160: the administrator login and the administrator's kick and ban.
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/network/ClientMessageHandlers.h"
#include "server/network/ClientMessageHandlersCommon.h"
#include "server/network/ConnectionSlots.h"
#include "server/plugin_api/ServerLines.h"

#include <cstring>

namespace
{
constexpr uint32_t ADMIN_LOGIN_OK_COLOUR = 0xFFFFFFFF;
constexpr uint32_t ADMIN_LOGIN_FAILED_COLOUR = 0xFFFFFF00;

int32_t HandleAdminLogin(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (GuardJoinedSender(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    char szGiven[CLIENT_ADMIN_PASSWORD_CAP + 1];
    reader.ReadText(szGiven, sizeof(szGiven), 32);
    CPlayer *pPlayer = FindSlotPlayer(nSlot);
    if (pPlayer == nullptr || g_pServer == nullptr)
        return 0;

    char szPassword[SERVER_PASSWORD_SIZE];
    g_pServer->CopyAdminPassword(szPassword, sizeof(szPassword));
    // An empty administrator password disables the login.
    if (szPassword[0] != '\0' && strcmp(szGiven, szPassword) == 0)
    {
        pPlayer->SetAdmin(true);
        g_pServer->SendClientMessage(pPlayer, ADMIN_LOGIN_OK_COLOUR, "*> Logged in as an admin. <*");
    }
    else
    {
        g_pServer->SendClientMessage(pPlayer, ADMIN_LOGIN_FAILED_COLOUR, "*> Failed to log in as an admin. <*");
    }
    return 0;
}

CPlayer *FindAdminSender(int32_t nSlot)
{
    CPlayer *pSender = FindSlotPlayer(nSlot);
    return pSender != nullptr && pSender->IsAdmin() ? pSender : nullptr;
}

int32_t HandleAdminKick(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (GuardJoinedSender(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nTarget = reader.ReadUInt8();
    CPlayer *pSender = FindAdminSender(nSlot);
    if (pSender == nullptr || g_pServer == nullptr)
        return 0;
    if (CPlayer *pTarget = FindSlotPlayer(nTarget))
        LogServerLine("Admin '%s' (%d) kicked player '%s' (%d).", pSender->GetName(), nSlot, pTarget->GetName(), nTarget);
    if (nTarget < MAX_PLAYER_SLOTS)
        g_pServer->KickConnection(nTarget, false);
    return 0;
}

int32_t HandleAdminBan(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (GuardJoinedSender(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nTarget = reader.ReadUInt8();
    if (FindAdminSender(nSlot) == nullptr || g_pServer == nullptr)
        return 0;
    if (nTarget < MAX_PLAYER_SLOTS)
        g_pServer->BanPlayer(nTarget);
    return 0;
}
} // namespace

void RegisterAdminMessageHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(158, HandleAdminLogin);
    pTransport->RegisterHandler(159, HandleAdminKick);
    pTransport->RegisterHandler(160, HandleAdminBan);
}
