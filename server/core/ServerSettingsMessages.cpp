// The settings messages (170 to 174), the text and data messages plugins
// send (203, 204, 207) and the join reply (175). A message for one player
// goes to his connection; without a player it goes to every connection.
#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/core/ServerSettings.h"
#include "server/network/ServerFileList.h"
#include "server/players/Player.h"

#include <cstring>

namespace
{
void SendToPlayerOrAll(CPlayer *pPlayer, const CWireWriter &writer)
{
    // Without a transport the message is dropped, so the setters can be called before one exists.
    if (g_pNetTransport == nullptr)
        return;
    if (pPlayer != nullptr)
        g_pNetTransport->SendToPlayer(pPlayer->GetIndex(), writer);
    else
        g_pNetTransport->SendToAll(writer);
}

void SendBlock(CPlayer *pPlayer, int nNumber, const CWireBlock &block)
{
    CWireWriter writer(nNumber);
    writer.WriteBlock(block);
    SendToPlayerOrAll(pPlayer, writer);
}

// A number and a 32-bit length before the text.
void SendNumberedText(CPlayer *pPlayer, int nNumber, uint32_t nValue, const char *szText)
{
    CWireWriter writer(nNumber);
    writer.WriteUInt32(nValue);
    // A null text goes out as an empty one, so the message keeps its layout.
    writer.WriteText(szText != nullptr ? szText : "", 32);
    SendToPlayerOrAll(pPlayer, writer);
}
} // namespace

// The block goes out whole, whichever field changed; the setters pass a null player to reach
// everyone.
void CServer::SendServerSettings(CPlayer *pPlayer)
{
    CWireBlock block;
    PackSettingsBlock(m_SettingsBlock, block);
    SendBlock(pPlayer, PKT_SERVER_SETTINGS, block);
}

void CServer::SendTimeSettings(CPlayer *pPlayer)
{
    // Only a send to everyone restarts the interval UpdateClock checks. If a send to one player
    // did so too, the others would wait longer for their next time block.
    if (pPlayer == nullptr)
        m_nLastTimeBlockToAll = m_nCurrentTime;
    CWireBlock block;
    PackTimeBlock(m_TimeBlock, block);
    SendBlock(pPlayer, PKT_TIME_SETTINGS, block);
}

void CServer::SendSevenWordBlock(CPlayer *pPlayer)
{
    CWireBlock block;
    PackSevenWordBlock(m_nSevenWordBlock, block);
    SendBlock(pPlayer, PKT_SEVEN_WORD_BLOCK, block);
}

void CServer::SendServerClock(CPlayer *pPlayer)
{
    // As with the time block, a send to one player leaves the periodic broadcast on schedule.
    if (pPlayer == nullptr)
        m_nLastClockValueToAll = m_nCurrentTime;
    CWireWriter writer(PKT_SERVER_CLOCK);
    // The value sent is the one UpdateClock last stored, not a fresh reading of the time.
    writer.WriteUInt32(m_nClockValue);
    SendToPlayerOrAll(pPlayer, writer);
}

void CServer::SendServerName()
{
    CWireWriter writer(PKT_SERVER_NAME);
    // An 8-bit length is enough, since the name holds at most 127 characters.
    writer.WriteText(m_szServerName, 8);
    SendToPlayerOrAll(nullptr, writer);
}

void CServer::SendClientMessage(CPlayer *pPlayer, uint32_t nColour, const char *szText)
{
    SendNumberedText(pPlayer, PKT_CLIENT_MESSAGE, nColour, szText);
}

void CServer::SendGameMessage(CPlayer *pPlayer, uint32_t nType, const char *szText)
{
    SendNumberedText(pPlayer, PKT_GAME_MESSAGE, nType, szText);
}

// The byte count goes first so that the receiver knows where the data ends. pData must hold at
// least nLength bytes.
void CServer::SendScriptData(CPlayer *pPlayer, const void *pData, uint32_t nLength)
{
    CWireWriter writer(PKT_SCRIPT_DATA);
    writer.WriteUInt32(nLength);
    writer.WriteBytes(pData, nLength);
    SendToPlayerOrAll(pPlayer, writer);
}

// Unlike the other senders this one needs a player: the pointer is used without a null test, and
// the reply goes to his connection alone.
void CServer::SendJoinAccepted(CPlayer *pPlayer)
{
    CWireWriter writer(PKT_JOIN_ACCEPTED);
    writer.WriteUInt32(pPlayer->GetId());
    for (float fBound : m_fWorldBounds)
        writer.WriteFloat(fBound);
    writer.WriteText(m_szServerName, 8);
    writer.WriteText(pPlayer->GetName(), 8);
    // The catalogue is written into this same message, after both names. A result above 0 marks
    // the player as downloading before the reply leaves, so the flag is already set when the
    // client can answer.
    if (WriteJoinCatalogue(writer, g_pFileStore) > 0)
        pPlayer->SetDownloading(1);
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(pPlayer->GetIndex(), writer);
}
