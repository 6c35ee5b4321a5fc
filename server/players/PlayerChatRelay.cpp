#include "server/players/PlayerChatRelay.h"

#include "common/NetTransport.h"
#include "server/core/Globals.h"
#include "server/players/Player.h"
#include "server/world/EntityObservers.h"

void SendToPlayerObservers(const CPlayer &player, const CWireWriter &message, bool bThenHimself)
{
    if (g_pNetTransport == nullptr)
        return;
    SStreamAudience audience;
    AddStreamObservers(audience, STREAM_KIND_PLAYER, player.GetIndex());
    if (bThenHimself)
        audience.Add(player.GetIndex());
    SendToAudience(audience, message);
}
