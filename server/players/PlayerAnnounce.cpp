// The operator's line and the optional chat line when a player joins or
// leaves.
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/plugin_api/ServerLines.h"

namespace
{
// Colour of the server's own chat lines.
constexpr uint32_t ANNOUNCEMENT_COLOUR = 0xB0B0B0FF;

const char *GetDisconnectSuffix(uint8_t nReason)
{
    switch (nReason)
    {
    case DISCONNECT_TIMEOUT:
        return " (timeout)";
    case DISCONNECT_KICKED:
        return " (kicked)";
    case DISCONNECT_CRASHED:
        return " (crashed)";
    case DISCONNECT_CHEATING:
        return " (probable cheating)";
    default:
        return "";
    }
}
} // namespace

void CServer::AnnounceConnect(CPlayer *pPlayer)
{
    LogServerLine("Player '%s' ID %d connected.", pPlayer->GetName(), pPlayer->GetIndex());
    if (m_bJoinMessages != 0)
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> %s connected. <*", pPlayer->GetName());
}

void CServer::AnnounceDisconnect(CPlayer *pPlayer, uint8_t nReason)
{
    const char *szSuffix = GetDisconnectSuffix(nReason);
    LogServerLine("Player '%s' ID %d disconnected%s.", pPlayer->GetName(), pPlayer->GetIndex(), szSuffix);
    if (m_bJoinMessages != 0)
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> %s disconnected%s. <*", pPlayer->GetName(), szSuffix);
}
