// Joins the vehicle pool to the streamer as its vehicle source.
#pragma once

class CStreamer;

void AttachVehiclesToStreamer(CStreamer *pStreamer);
