// 158 to 160: the administrator login and the administrator's kick and ban.
#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/network/ClientMessageHandlers.h"
#include "server/network/ClientMessageHandlersCommon.h"
#include "server/network/ConnectionSlots.h"
#include "server/plugin_api/ServerLines.h"

#include <cstring>

namespace
{
constexpr uint32_t ADMIN_LOGIN_OK_COLOUR = 0xFFFFFFFF;
constexpr uint32_t ADMIN_LOGIN_FAILED_COLOUR = 0xFFFFFF00;
// Failed logins one connection may make; later ones are refused without a
// comparison, so a password cannot be guessed at message rate. Five leave
// an administrator room to mistype a few times; he can reconnect to try
// again.
constexpr uint8_t ADMIN_LOGIN_ATTEMPT_LIMIT = 5;
// Both texts are compared over this many bytes, zero-padded.
constexpr size_t ADMIN_COMPARE_SIZE = CLIENT_ADMIN_PASSWORD_CAP + 1;
static_assert(SERVER_PASSWORD_SIZE <= ADMIN_COMPARE_SIZE, "the stored password fits the comparison");

// Every byte is compared whatever the first difference, so the answer's
// time does not tell how much of a guess was right.
bool IsSamePassword(const char *szGiven, const char *szPassword)
{
    uint8_t aGiven[ADMIN_COMPARE_SIZE] = {};
    uint8_t aPassword[ADMIN_COMPARE_SIZE] = {};
    memcpy(aGiven, szGiven, strnlen(szGiven, ADMIN_COMPARE_SIZE - 1));
    memcpy(aPassword, szPassword, strnlen(szPassword, ADMIN_COMPARE_SIZE - 1));
    uint8_t nDifference = 0;
    for (size_t n = 0; n < ADMIN_COMPARE_SIZE; ++n)
        nDifference = static_cast<uint8_t>(nDifference | (aGiven[n] ^ aPassword[n]));
    return nDifference == 0;
}

// The attempt itself is never logged.
void CountFailedLogin(CPlayer &player)
{
    char szAddress[PLAYER_IP_TEXT_SIZE];
    if (!player.GetIpText(szAddress, sizeof(szAddress)))
        szAddress[0] = '\0';
    player.CountFailedAdminLogin();
    LogServerLine("Failed admin login by player '%s' (%d) from %s.", player.GetName(), player.GetIndex(), szAddress);
    if (player.GetFailedAdminLogins() >= ADMIN_LOGIN_ATTEMPT_LIMIT)
        LogServerLine("Refusing further admin logins of player '%s' (%d) from %s.", player.GetName(), player.GetIndex(),
                      szAddress);
}

int32_t HandleAdminLogin(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    char szGiven[CLIENT_ADMIN_PASSWORD_CAP + 1];
    reader.ReadText(szGiven, sizeof(szGiven), 32);
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    if (pPlayer == nullptr || g_pServer == nullptr)
        return 0;

    // A refused attempt is answered as a failed one.
    if (pPlayer->GetFailedAdminLogins() >= ADMIN_LOGIN_ATTEMPT_LIMIT)
    {
        g_pServer->SendClientMessage(pPlayer, ADMIN_LOGIN_FAILED_COLOUR, "*> Failed to log in as an admin. <*");
        return 0;
    }
    char szPassword[SERVER_PASSWORD_SIZE];
    g_pServer->CopyAdminPassword(szPassword, sizeof(szPassword));
    // An empty administrator password disables the login.
    if (szPassword[0] != '\0' && IsSamePassword(szGiven, szPassword))
    {
        pPlayer->SetAdmin(true);
        g_pServer->SendClientMessage(pPlayer, ADMIN_LOGIN_OK_COLOUR, "*> Logged in as an admin. <*");
    }
    else
    {
        CountFailedLogin(*pPlayer);
        g_pServer->SendClientMessage(pPlayer, ADMIN_LOGIN_FAILED_COLOUR, "*> Failed to log in as an admin. <*");
    }
    return 0;
}

CPlayer *FindAdminSender(int32_t nSlot)
{
    CPlayer *pSender = World::FindPlayer(nSlot);
    return pSender != nullptr && pSender->IsAdmin() ? pSender : nullptr;
}

int32_t HandleAdminKick(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nTarget = reader.ReadUInt8();
    CPlayer *pSender = FindAdminSender(nSlot);
    if (pSender == nullptr || g_pServer == nullptr)
        return 0;
    if (CPlayer *pTarget = World::FindPlayer(nTarget))
        LogServerLine("Admin '%s' (%d) kicked player '%s' (%d).", pSender->GetName(), nSlot, pTarget->GetName(),
                      nTarget);
    if (nTarget < MAX_PLAYER_SLOTS)
        g_pServer->KickConnection(nTarget, false);
    return 0;
}

int32_t HandleAdminBan(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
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
    pTransport->RegisterHandler(CPKT_ADMIN_LOGIN, HandleAdminLogin);
    pTransport->RegisterHandler(CPKT_ADMIN_KICK, HandleAdminKick);
    pTransport->RegisterHandler(CPKT_ADMIN_BAN, HandleAdminBan);
}
