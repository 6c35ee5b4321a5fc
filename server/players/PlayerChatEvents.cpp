// Small client events the server does not interpret: it passes them on
// unchanged to the players who see the reporter, never back to him. A
// plugin's own event also goes to the player himself. The client flag and
// the client value are kept for the plugins.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/players/PlayerChatRelay.h"
#include "server/refcounter/EntityLock.h"

void CPlayer::RelayEvent168(uint8_t nA, uint8_t nB) const
{
    if (IsMarkedForDeletion())
        return;
    CWireWriter writer(PKT_PLAYER_EVENT168);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(nA);
    writer.WriteUInt8(nB);
    SendToPlayerObservers(*this, writer, false);
}

void CPlayer::RelayEvent169(uint32_t nValue, uint8_t nA, uint8_t nB) const
{
    if (IsMarkedForDeletion())
        return;
    CWireWriter writer(PKT_PLAYER_EVENT169);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt32(nValue);
    writer.WriteUInt8(nA);
    writer.WriteUInt8(nB);
    SendToPlayerObservers(*this, writer, false);
}

void CPlayer::RelayEvent164(uint8_t nA, uint8_t nB, uint8_t nC) const
{
    CWireWriter writer(PKT_PLAYER_EVENT164);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(nA);
    writer.WriteUInt8(nB);
    writer.WriteUInt8(nC);
    SendToPlayerObservers(*this, writer, false);
}

void CPlayer::SendEvent167(uint8_t nA, uint8_t nB) const
{
    if (IsMarkedForDeletion())
        return;
    CWireWriter writer(PKT_PLAYER_EVENT167);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt8(nA);
    writer.WriteUInt8(nB);
    SendToPlayerObservers(*this, writer, true);
}

void CPlayer::SetClientFlag(bool bSet)
{
    // Locked across the event, so a plugin removing him only marks him; the
    // unlock below then destroys him, after the flag is stored.
    CEntityLock lock(this);
    if (g_pPluginHost != nullptr)
    {
        if (m_nClientFlag == 0 && bSet)
            g_pPluginHost->OnPlayerClientFlagSet(this);
        else if (m_nClientFlag != 0 && !bSet)
            g_pPluginHost->OnPlayerClientFlagCleared(this);
    }
    m_nClientFlag = bSet ? 1 : 0;
}
