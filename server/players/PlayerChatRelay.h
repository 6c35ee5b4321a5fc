// Sending a message about one player to the players who have him streamed
// in: the relayed client events, the plugins' event and the projectile
// messages all go this way.
#pragma once

class CPlayer;
class CWireWriter;

// To every observer of the player, in the streamer's observer order, then
// to the player himself when bThenHimself; one hand-over to the transport.
// Nothing without a transport; without a streamer only he can get it.
void SendToPlayerObservers(const CPlayer &player, const CWireWriter &message, bool bThenHimself);
