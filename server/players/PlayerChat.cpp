// What players say: a public chat line to everybody, a private message to
// one player, a command only for the plugins. Plugins may refuse a line or a
// message; a refusal is silent. Also the scoreboard a client asks for and
// the four-text message plugins send.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/players/PlayerPool.h"
#include "server/refcounter/EntityLock.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t MAX_SHORT_TEXT_LENGTH = 255;

// Colour of the server's own grey lines.
constexpr uint32_t SERVER_LINE_COLOUR = 0xB0B0B0FF;

// Chat and private message share one layout: the sender's id, the bit of
// his option flag 256, and the text with its 16-bit length.
void WriteTalkLine(CWireWriter &writer, const CPlayer &sender, const char *szText)
{
    const size_t nLength = strlen(szText) & 0xFFFF;
    writer.WriteUInt32(sender.GetId());
    writer.WriteFlag(sender.HasOption(PLAYER_OPTION_OPTION17));
    writer.WriteText(szText, nLength, 16);
}

// A length byte and that many characters: a longer text is cut to the 255
// characters the byte can count; an absent text has length 0.
void WriteShortText(CWireWriter &writer, const char *szText)
{
    const size_t nLength = szText != nullptr ? std::min<size_t>(strlen(szText), MAX_SHORT_TEXT_LENGTH) : 0;
    writer.WriteText(szText, nLength, 8);
}
} // namespace

void CPlayer::SendChat(const char *szText)
{
    if (g_pPluginHost != nullptr && !g_pPluginHost->OnPlayerChat(this, szText))
        return;
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_CHAT);
    WriteTalkLine(writer, *this, szText);
    g_pNetTransport->SendToAll(writer);
}

void CPlayer::SendPrivateMessage(CPlayer *pRecipient, const char *szText)
{
    if (pRecipient == nullptr)
    {
        if (g_pServer != nullptr)
            g_pServer->SendClientMessage(this, SERVER_LINE_COLOUR, "*> Private message recipient does not exist. <*");
        return;
    }
    // Held across the event: a plugin may remove the recipient, who must
    // then be neither freed under us nor sent to.
    CEntityLock recipientLock(pRecipient);
    bool bAllowed = g_pPluginHost == nullptr || g_pPluginHost->OnPlayerPrivateMessage(this, pRecipient, szText);
    if (bAllowed && !pRecipient->IsMarkedForDeletion() && g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_PRIVATE_MESSAGE);
        WriteTalkLine(writer, *this, szText);
        g_pNetTransport->SendToPlayer(pRecipient->GetIndex(), writer);
    }
}

void CPlayer::ForwardCommand(const char *szText)
{
    // Commands exist only for the plugins; their answer changes nothing.
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerCommand(this, szText);
}

void CPlayer::SendScoreboard() const
{
    CPlayerPool *pPool = World::Players();
    if (pPool == nullptr || g_pNetTransport == nullptr)
        return;
    // Addresses only for an administrator.
    const bool bAdmin = IsAdmin();
    CWireWriter writer(PKT_SCOREBOARD);
    writer.WriteUInt8(static_cast<uint8_t>(pPool->GetCount()));
    writer.WriteUInt8(bAdmin ? 1 : 0);
    for (uint32_t nSlot = 0; nSlot < PLAYER_POOL_SIZE; ++nSlot)
    {
        const CPlayer *pPlayer = pPool->Get(nSlot);
        if (pPlayer == nullptr)
            continue;
        writer.WriteUInt8(static_cast<uint8_t>(nSlot));
        writer.WriteUInt32(static_cast<uint32_t>(pPlayer->GetScore()));
        writer.WriteUInt32(static_cast<uint32_t>(g_pNetTransport->GetPlayerPing(static_cast<int32_t>(nSlot))));
        if (bAdmin)
            writer.WriteUInt32(g_pNetTransport->GetPlayerIP(static_cast<int32_t>(nSlot)));
    }
    g_pNetTransport->SendToPlayer(m_nSlot, writer);
}

bool CPlayer::SendFourStrings(const char *szText1, uint16_t nNumber, const char *szText2, const char *szText3,
                              const char *szText4) const
{
    if (szText1 == nullptr)
        return false;
    if (g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_FOUR_STRINGS);
        WriteShortText(writer, szText1);
        writer.WriteUInt16(nNumber);
        WriteShortText(writer, szText2);
        WriteShortText(writer, szText3);
        WriteShortText(writer, szText4);
        g_pNetTransport->SendToPlayer(m_nSlot, writer);
    }
    return true;
}
