// The steps of a player's life cycle that other subsystems own: what a
// joining client must be sent about the world, and what leaving, relaying
// and spectating need from the streamer, the vehicles and the relay. The
// player's constructor, destructor and tick call them in their fixed order.
#pragma once

class CPlayer;
class CSpatialGrid;

// The streamer's player grid, or null while there is no streamer.
CSpatialGrid *GetPlayerGridOfStreamer();

// Join, after the settings blocks: the hidden world models.
void SendHiddenWorldModelsTo(CPlayer *pPlayer);
// Join, after the present players: weapon data, model handling rules,
// markers, key binds and named texts, in that order.
void SendWorldStateTo(CPlayer *pPlayer);

// Leave or an entry that timed out: out of any vehicle he sits in or is
// entering, with the exit event when he sat in one.
void RemovePlayerFromVehicle(CPlayer *pPlayer, bool bNotify);
// Leave: out of his grid cell, streamed out for everybody and everybody for
// him.
void RemovePlayerFromStreaming(CPlayer *pPlayer);

// Tick: the latest synchronisation to the players who see him, and the
// periodic list of far players.
void RelayPlayerState(CPlayer *pPlayer);
void SendFarPlayersTo(CPlayer *pPlayer);
// Option bits other clients see changed: tell his observers.
void SendPeerOptionsToObservers(const CPlayer *pPlayer);
