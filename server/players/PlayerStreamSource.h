// Joins the players to the streamer: its player source and its clock.
#pragma once

class CStreamer;

void AttachPlayersToStreamer(CStreamer *pStreamer);
