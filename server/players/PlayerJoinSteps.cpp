// Empty until their subsystems exist: with no streamer, vehicles, relay,
// markers, key binds or named texts there is nothing to send or undo.
#include "server/players/PlayerJoinSteps.h"

void SendHiddenWorldModelsTo(CPlayer *) {}
void SendWorldStateTo(CPlayer *) {}
void RemovePlayerFromVehicle(CPlayer *, bool) {}
