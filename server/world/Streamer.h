#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "server/core/Vector.h"
#include "server/world/SpatialGrid.h"
#include "server/world/StreamerSources.h"

// The streamer decides, for every player, which players, vehicles, pickups,
// objects and checkpoints his client has created ("streamed in"), sends the
// create and destroy messages when that changes, and answers who has a given
// entity streamed in. Membership is one bit per (player, entity); the lists
// let a player's own entities be walked without scanning whole pools.
//
// The bookkeeping lives in Streamer.cpp; the decisions (range tests, a
// player's full update, the hooks and the two per-tick passes) in
// StreamingPasses.cpp. Main thread only.

enum EStreamKind : uint32_t
{
    STREAM_KIND_PLAYER,
    STREAM_KIND_VEHICLE,
    STREAM_KIND_PICKUP,
    STREAM_KIND_OBJECT,
    STREAM_KIND_CHECKPOINT,
    STREAM_KIND_COUNT
};

// A node of a streamer list: entity index, or a player slot in the observer
// lists; -1 on list heads and free nodes.
struct SStreamNode
{
    int32_t nIndex = -1;
    SStreamNode *pNext = nullptr;
    SStreamNode *pPrev = nullptr;
};

// (observer slot, entity index, user value); the answer is ignored.
// Callbacks send messages; they must not stream anything in or out.
using StreamObserverCallback = bool (*)(uint32_t nObserver, uint32_t nEntity, void *pUser);

// All three axes count: (b.y - a.y)^2 + (b.x - a.x)^2 + (b.z - a.z)^2, in that order.
inline float GetDistanceSquared(const CVector &a, const CVector &b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return dy * dy + dx * dx + dz * dz;
}

inline float GetDistance(const CVector &a, const CVector &b)
{
    return static_cast<float>(std::sqrt(static_cast<double>(GetDistanceSquared(a, b))));
}

class CStreamer
{
public:
    static constexpr uint32_t kMaxPlayers = 100;
    static constexpr uint32_t kMaxVehicleId = 1000;
    static constexpr uint32_t kMaxPickups = 2000;
    static constexpr uint32_t kMaxObjects = 3000;
    static constexpr uint32_t kMaxCheckpoints = 2000;
    static constexpr uint32_t kNodeBlockSize = 500;

    // Stream-in distance, and the larger stream-out distance so that an
    // entity at the edge does not flicker in and out.
    static constexpr float kPlayerStreamIn = 320.0f, kPlayerStreamOut = 340.0f;
    static constexpr float kVehicleStreamIn = 280.0f, kVehicleStreamOut = 300.0f;
    static constexpr float kPickupStreamIn = 150.0f, kPickupStreamOut = 170.0f;
    static constexpr float kObjectStreamIn = 240.0f, kObjectStreamOut = 260.0f;
    static constexpr float kCheckpointStreamIn = 280.0f, kCheckpointStreamOut = 300.0f;
    // The range test's look-ahead: the average speed over this many samples.
    static constexpr float kPredictionSamples = 40.0f;
    // Radius of the nearest-player search for unoccupied vehicles.
    static constexpr float kNearestPlayerRadius = 100.0f;
    // Vehicle sync types that the vehicle pass may hand to the nearest player.
    static constexpr uint32_t kSyncTypeNone = 0;
    static constexpr uint32_t kSyncTypeNearest = 4;
    // Profiler sections the two passes are timed into.
    static constexpr uint32_t kProfileStreaming = 0;
    static constexpr uint32_t kProfileVehicleProximity = 1;

    CStreamer(uint32_t nPlayerPassInterval = 1000, uint32_t nVehiclePassInterval = 1000);
    ~CStreamer();
    CStreamer(const CStreamer &) = delete;
    CStreamer &operator=(const CStreamer &) = delete;

    // Entity modules plug in here; null makes the kind empty again.
    void SetPlayerSource(IStreamPlayerSource *pSource);
    void SetVehicleSource(IStreamVehicleSource *pSource);
    void SetPickupSource(IStreamEntitySource *pSource);
    void SetObjectSource(IStreamEntitySource *pSource);
    void SetCheckpointSource(IStreamEntitySource *pSource);
    void SetClock(IStreamerClock *pClock);

    CSpatialGrid *GetPlayerGrid() { return &m_Grids[STREAM_KIND_PLAYER]; }
    CSpatialGrid *GetVehicleGrid() { return &m_Grids[STREAM_KIND_VEHICLE]; }
    CSpatialGrid *GetPickupGrid() { return &m_Grids[STREAM_KIND_PICKUP]; }
    CSpatialGrid *GetObjectGrid() { return &m_Grids[STREAM_KIND_OBJECT]; }
    CSpatialGrid *GetCheckpointGrid() { return &m_Grids[STREAM_KIND_CHECKPOINT]; }

    // --- queries ---
    bool IsPlayerStreamed(uint32_t nViewer, uint32_t nPlayer) const;
    bool IsVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle) const;
    bool IsPickupStreamed(uint32_t nPlayer, uint32_t nPickup) const;
    bool IsObjectStreamed(uint32_t nPlayer, uint32_t nObject) const;
    bool IsCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint) const;

    void ForEachPlayerObserver(uint32_t nPlayer, StreamObserverCallback pfnCallback, void *pUser);
    void ForEachVehicleObserver(uint32_t nVehicle, StreamObserverCallback pfnCallback, void *pUser);
    void ForEachPickupObserver(uint32_t nPickup, StreamObserverCallback pfnCallback, void *pUser);
    void ForEachObjectObserver(uint32_t nObject, StreamObserverCallback pfnCallback, void *pUser);
    void ForEachCheckpointObserver(uint32_t nCheckpoint, StreamObserverCallback pfnCallback, void *pUser);

    // --- the bookkeeping half of stream-in and stream-out ---
    void MarkPlayerStreamed(uint32_t nViewer, uint32_t nPlayer);
    void MarkVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle);
    void MarkPickupStreamed(uint32_t nPlayer, uint32_t nPickup);
    void MarkObjectStreamed(uint32_t nPlayer, uint32_t nObject);
    void MarkCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint);
    void ClearPlayerStreamed(uint32_t nViewer, uint32_t nPlayer);
    void ClearVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle);
    void ClearCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint);

    // --- message, then bookkeeping ---
    void StreamInPlayer(uint32_t nViewer, uint32_t nPlayer);
    void StreamOutPlayer(uint32_t nViewer, uint32_t nPlayer);
    void StreamInVehicle(uint32_t nPlayer, uint32_t nVehicle);
    void StreamOutVehicle(uint32_t nPlayer, uint32_t nVehicle);
    void StreamInPickup(uint32_t nPlayer, uint32_t nPickup);
    void StreamOutPickup(uint32_t nPlayer, uint32_t nPickup);
    void StreamOutObject(uint32_t nPlayer, uint32_t nObject);

    // Drop the stale nodes (entity gone or bit clear) of one player's list.
    void PurgeVehicleList(uint32_t nPlayer);
    void PurgePickupList(uint32_t nPlayer);

    // --- range tests ---
    bool IsInOwnRange(uint32_t nPlayer, const CVector &vecPoint, float r);
    bool IsInSpectateRange(uint32_t nPlayer, const CVector &vecPoint, float r);
    bool IsInStreamRange(uint32_t nPlayer, const CVector &vecPoint, float r);

    // --- the tick's streaming step ---
    // One player's streaming pass and one vehicle's proximity check, each
    // sweep starting at most once per interval; timed into the profiler.
    void Process();
    void StepPlayerPass();
    void StepVehiclePass();
    void UpdatePlayerStreaming(uint32_t nPlayer);
    void UpdateVehicleNearestPlayer(uint32_t nVehicle);

    // --- hooks of the entity modules ---
    // After creation, a position change or a world change.
    void UpdatePlayer(uint32_t nPlayer);
    void UpdateVehicle(uint32_t nVehicle);
    void UpdatePickup(uint32_t nPickup);
    void UpdateObject(uint32_t nObject);
    void UpdateCheckpoint(uint32_t nCheckpoint);
    // Before the entity is destroyed, while the source still finds it.
    void RemovePlayer(uint32_t nPlayer);
    void RemoveVehicle(uint32_t nVehicle);
    void RemovePickup(uint32_t nPickup);
    void RemoveObject(uint32_t nObject);
    void RemoveCheckpoint(uint32_t nCheckpoint);
    // At death and at the return to class selection.
    void OnPlayerDespawn(uint32_t nPlayer);

    // --- hidden world models (HiddenModels.cpp) ---
    // Each value's low 16 bits form one part of the key; a change is
    // broadcast only when the set really changes.
    void HideWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4);
    void ShowWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4);
    void ShowAllWorldModels();
    // The whole set to a joining player.
    void SendHiddenWorldModels(uint32_t nPlayer);

    // --- for tests and diagnostics ---
    // Nodes in the list of one player (for players: his observer list).
    uint32_t GetListLength(EStreamKind eKind, uint32_t nPlayer) const;
    bool IsListed(EStreamKind eKind, uint32_t nPlayer, uint32_t nIndex) const;
    uint32_t GetFreeNodeCount() const;
    uint32_t GetNodeBlockCount() const { return static_cast<uint32_t>(m_NodeBlocks.size()); }
    uint32_t GetPlayerPassCursor() const { return m_nPlayerPassCursor; }
    uint32_t GetVehiclePassCursor() const { return m_nVehiclePassCursor; }
    uint32_t GetPlayerPassStart() const { return m_nPlayerPassStart; }

private:
    // One kind's two bit tables and its per-player list heads.
    struct SKindTable
    {
        uint32_t nWords = 0;
        uint32_t nFirst = 0; // lowest valid index (vehicles start at 1)
        uint32_t nEnd = 0;   // one past the highest valid index
        std::unique_ptr<uint32_t[]> pStreamed;
        std::unique_ptr<uint32_t[]> pListed;
        SStreamNode heads[kMaxPlayers];

        bool InRange(uint32_t nIndex) const { return nIndex >= nFirst && nIndex < nEnd; }
        bool Test(const uint32_t *pBits, uint32_t nRow, uint32_t nIndex) const
        {
            return (pBits[nRow * nWords + nIndex / 32] >> (nIndex % 32)) & 1u;
        }
        void Set(uint32_t *pBits, uint32_t nRow, uint32_t nIndex)
        {
            pBits[nRow * nWords + nIndex / 32] |= 1u << (nIndex % 32);
        }
        void Reset(uint32_t *pBits, uint32_t nRow, uint32_t nIndex)
        {
            pBits[nRow * nWords + nIndex / 32] &= ~(1u << (nIndex % 32));
        }
        void ClearRow(uint32_t *pBits, uint32_t nRow);
    };

    // Where the bits of one (player, entity) pair live. For the entity kinds
    // both bits are in the player's row and the node in his list; for
    // players, viewer v having player q is bit q of row v, while the node
    // (holding v) sits in q's observer list with listed bit v of row q.
    struct SPairRef
    {
        uint32_t nStreamedRow;
        uint32_t nStreamedBit;
        uint32_t nListRow;
        uint32_t nListBit;
    };

    static SPairRef PairOf(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    bool IsStreamed(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity) const;
    bool HasNodeFor(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity) const;
    bool CanMark(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    void Mark(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    void Clear(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    // When pLive is given (room for the whole list), the indexes of the
    // nodes that stay are copied into it in list order; answers how many.
    uint32_t Purge(EStreamKind eKind, uint32_t nPlayer, uint16_t *pLive = nullptr);
    bool NodeIsLive(EStreamKind eKind, uint32_t nListRow, uint32_t nIndex);
    void ForEachEntityObserver(EStreamKind eKind, uint32_t nEntity, StreamObserverCallback pfnCallback, void *pUser);
    uint32_t SnapshotList(EStreamKind eKind, uint32_t nPlayer, uint16_t *pOut) const;
    void FreeList(EStreamKind eKind, uint32_t nPlayer);
    void ClearRows(EStreamKind eKind, uint32_t nPlayer);

    void StreamInEntity(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    void StreamOutEntity(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);

    SStreamNode *AllocNode();
    void FreeNode(SStreamNode *pNode);
    bool RefillFreeList();

    bool PlayerExists(uint32_t nSlot);
    IStreamEntitySource *SourceOf(EStreamKind eKind);
    float StreamInDistance(EStreamKind eKind) const;
    float StreamOutDistance(EStreamKind eKind) const;

    // What the range tests of one player read of him and of his spectate
    // target, taken once for a walk in which no plugin code runs.
    struct SRangeView
    {
        bool bOwn = false;
        CVector vecOwn;
        CVector vecOwnPredicted;
        bool bTarget = false;
        CVector vecTarget;
        CVector vecTargetPredicted;
    };
    SRangeView MakeRangeView(uint32_t nPlayer);
    // IsInStreamRange on the view: the same tests on the same values.
    static bool IsInViewRange(const SRangeView &view, const CVector &vecPoint, float r);

    // Passes and hooks (StreamingPasses.cpp).
    void StreamOutOfRange(EStreamKind eKind, uint32_t nPlayer);
    void UpdateVehicleList(uint32_t nPlayer);
    void UpdateObserverList(uint32_t nPlayer);
    void StreamInAround(uint32_t nPlayer, uint32_t nCentre, bool bSpectating);
    void StreamInKindAround(EStreamKind eKind, uint32_t nPlayer, const CVector &vecCentre, bool bSpectating);
    bool WantsStreamIn(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity, bool bSpectating);
    void UpdateEntity(EStreamKind eKind, uint32_t nEntity);
    void RemoveEntity(EStreamKind eKind, uint32_t nEntity);
    bool CanSeeEntityWorld(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity);
    void StreamOutListsOutOfSpectateRange(uint32_t nPlayer);
    void ForgetEntity(EStreamKind eKind, uint32_t nEntity);
    void TimeStep(void (CStreamer::*pfnStep)(), uint32_t nSection);

    uint32_t m_nPlayerPassInterval;
    uint32_t m_nVehiclePassInterval;
    uint32_t m_nPlayerPassStart = 0;
    uint32_t m_nVehiclePassStart = 0;
    uint32_t m_nPlayerPassCursor = 0;
    uint32_t m_nVehiclePassCursor = 1;

    CSpatialGrid m_Grids[STREAM_KIND_COUNT];
    SKindTable m_Tables[STREAM_KIND_COUNT];
    SStreamNode m_FreeList;
    std::vector<std::unique_ptr<SStreamNode[]>> m_NodeBlocks;

    IStreamPlayerSource *m_pPlayers;
    IStreamVehicleSource *m_pVehicles;
    IStreamEntitySource *m_pPickups;
    IStreamEntitySource *m_pObjects;
    IStreamEntitySource *m_pCheckpoints;
    IStreamerClock *m_pClock;
    IStreamEntitySource *m_pNoEntities; // answers for the players kind: nothing exists

    // Ascending by the packed key, the order the clients are sent them in.
    std::set<uint64_t> m_HiddenModels;
};

// Asked for every candidate of every query: inline.
inline bool CStreamer::IsStreamed(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity) const
{
    const SKindTable &table = m_Tables[eKind];
    if (nPlayer >= kMaxPlayers || !table.InRange(nEntity))
        return false;
    return table.Test(table.pStreamed.get(), nPlayer, nEntity);
}

inline bool CStreamer::PlayerExists(uint32_t nSlot)
{
    return nSlot < kMaxPlayers && m_pPlayers->Exists(nSlot);
}

inline IStreamEntitySource *CStreamer::SourceOf(EStreamKind eKind)
{
    switch (eKind)
    {
    case STREAM_KIND_VEHICLE:
        return m_pVehicles;
    case STREAM_KIND_PICKUP:
        return m_pPickups;
    case STREAM_KIND_OBJECT:
        return m_pObjects;
    case STREAM_KIND_CHECKPOINT:
        return m_pCheckpoints;
    default:
        return m_pNoEntities;
    }
}
