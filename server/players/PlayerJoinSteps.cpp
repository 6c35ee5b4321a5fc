// Empty until their subsystems exist: with no streamer, vehicles, relay,
// markers, key binds or named texts there is nothing to send or undo.
#include "server/players/PlayerJoinSteps.h"

CSpatialGrid *GetPlayerGridOfStreamer() { return nullptr; }
void SendHiddenWorldModelsTo(CPlayer *) {}
void SendWorldStateTo(CPlayer *) {}
void ResetSpectatorsOf(CPlayer *) {}
void RemovePlayerFromVehicle(CPlayer *, bool) {}
void RemovePlayerFromStreaming(CPlayer *) {}
void RelayPlayerState(CPlayer *) {}
void SendFarPlayersTo(CPlayer *) {}
void SendPeerOptionsToObservers(const CPlayer *) {}
