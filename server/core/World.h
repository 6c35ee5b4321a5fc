// How code outside the server object reaches the world it belongs to: the
// pools, the streamer, the model registry, the tick's time, and the player
// or vehicle a number names.
//
// Every accessor here answers null (or 0 for the time) when the server object
// is not there: before main publishes it (plugin entry points and config
// parsing run inside its construction) and after it is gone. While it is
// being torn down its pools are freed one by one and each accessor answers
// null from the moment its pool is freed. Callers treat null as "nothing
// there" and do nothing; this is the one place that rule lives.
#pragma once

#include <cstdint>

class CPlayer;
class CPlayerPool;
class CVehicle;
class CObject;
class CPickup;
class CCheckpoint;
class CVehiclePool;
class CObjectPool;
class CPickupPool;
class CCheckpointPool;
class CNamedTextPool;
class CStreamer;
class CVehicleModelRegistry;

namespace World
{
CPlayerPool *Players();
CVehiclePool *Vehicles();
CObjectPool *Objects();
CPickupPool *Pickups();
CCheckpointPool *Checkpoints();
CNamedTextPool *NamedTexts();
CStreamer *Streamer();
CVehicleModelRegistry *VehicleModels();

// The time of the current tick in milliseconds (wraps; compare through
// platform/Time.h); 0 without a server.
uint32_t Now();
// The microsecond clock; the raw clock without a server.
uint64_t NowUs();

// The player of a slot; null for a slot outside the pool or an empty one.
CPlayer *FindPlayer(int32_t nSlot);
// The vehicle of an id, one marked for deletion included; null for an id
// outside 1..1000 or an empty one.
CVehicle *FindVehicle(int32_t nId);
// The object, pickup or checkpoint of a number; null for a number outside
// its pool or an empty slot.
CObject *FindObject(int32_t nId);
CPickup *FindPickup(int32_t nSlot);
CCheckpoint *FindCheckpoint(int32_t nId);
} // namespace World
