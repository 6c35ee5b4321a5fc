/*
 * Keeps, for each player and entity kind, a streamed bit that says his client has the entity, a
 * listed bit that says a list node exists for the pair, and the node itself. Streaming in checks
 * that a node can be had, sends the create message through the kind's source and then marks the
 * pair. Streaming out sends the destroy message and clears only the streamed bit, so the node
 * stays behind until a purge drops it or a new mark uses it again. Nodes come from one free list
 * shared by all kinds, which grows by whole blocks. Observer walks read the same bits to find who
 * has an entity.
 */
#include "server/world/Streamer.h"

#include <cmath>
#include <cstring>
#include <new>

// Until a module hands over its source, its kind is empty: nothing exists,
// so nothing is ever streamed in.
namespace
{

class CEmptyPlayerSource final : public IStreamPlayerSource
{
public:
    bool Exists(uint32_t) override { return false; }
    uint32_t SlotOfGridOwner(void *) override { return kStreamNoPlayer; }
    bool IsSpawned(uint32_t) override { return false; }
    CVector GetPosition(uint32_t) override { return CVector(); }
    CVector GetAverageSpeed(uint32_t) override { return CVector(); }
    uint32_t GetWorld(uint32_t) override { return 0; }
    bool CanSeeWorld(uint32_t, uint32_t) override { return false; }
    uint32_t GetSpectateTarget(uint32_t) override { return kStreamNoPlayer; }
    uint32_t GetTargetVehicleId(uint32_t) override { return 0; }
    void SendCreate(uint32_t, uint32_t) override {}
    void SendDestroy(uint32_t, uint32_t) override {}
    void RemoveFromVehicle(uint32_t) override {}
};

// One class stands in for vehicles, pickups, objects and checkpoints, because a vehicle source can
// be used wherever a plain entity source is expected.
class CEmptyVehicleSource final : public IStreamVehicleSource
{
public:
    bool Exists(uint32_t) override { return false; }
    uint32_t IndexOfGridOwner(void *) override { return 0; }
    CVector GetPosition(uint32_t) override { return CVector(); }
    uint32_t GetWorld(uint32_t) override { return 0; }
    void SendCreate(uint32_t, uint32_t) override {}
    void SendDestroy(uint32_t, uint32_t) override {}
    uint32_t GetOccupant(uint32_t, uint32_t) override { return kStreamNoPlayer; }
    uint32_t GetSyncSource(uint32_t) override { return kStreamNoPlayer; }
    uint32_t GetSyncType(uint32_t) override { return 0; }
    void ReassignSyncSource(uint32_t) override {}
    void ClearSyncSource(uint32_t) override {}
    void OfferNearestPlayer(uint32_t, uint32_t, float) override {}
    void ReassignSyncSourcesOf(uint32_t) override {}
};

// Without a clock the time stands at 0, so no pass ever starts.
class CStoppedClock final : public IStreamerClock
{
public:
    uint32_t GetTime() override { return 0; }
    uint64_t GetTimeUs() override { return 0; }
    void AddProfileTime(uint32_t, uint64_t) override {}
};

// These objects hold no data, so every streamer can point at the same three. With them in place
// the source and clock pointers are never null and the code calls through them without a test.
CEmptyPlayerSource g_EmptyPlayers;
CEmptyVehicleSource g_EmptyEntities;
CStoppedClock g_StoppedClock;

// Valid indexes run from nFirst up to but not including nEnd. The stream-out distance has to stay
// above the stream-in distance.
struct SKindShape
{
    // Must cover nEnd bits, since the bit helpers do no bounds check: 32 words hold 1024 bits for
    // vehicle ids up to 1000, and 94 words hold 3008 bits for 3000 objects. Raise it together with
    // the limit of the kind.
    uint32_t nWords;
    uint32_t nFirst;
    uint32_t nEnd;
    float fStreamIn;
    float fStreamOut;
};

// Rows are whole 32-bit words: 4, 32, 63, 94 and 63 of them per player.
constexpr SKindShape kKindShapes[STREAM_KIND_COUNT] = {
    {4, 0, CStreamer::kMaxPlayers, CStreamer::kPlayerStreamIn, CStreamer::kPlayerStreamOut},
    {32, 1, CStreamer::kMaxVehicleId + 1, CStreamer::kVehicleStreamIn, CStreamer::kVehicleStreamOut},
    {63, 0, CStreamer::kMaxPickups, CStreamer::kPickupStreamIn, CStreamer::kPickupStreamOut},
    {94, 0, CStreamer::kMaxObjects, CStreamer::kObjectStreamIn, CStreamer::kObjectStreamOut},
    {63, 0, CStreamer::kMaxCheckpoints, CStreamer::kCheckpointStreamIn, CStreamer::kCheckpointStreamOut},
};

// An empty list is a head linked to itself, so linking and unlinking need no null tests.
void MakeEmpty(SStreamNode *pHead)
{
    pHead->nIndex = -1;
    pHead->pNext = pHead;
    pHead->pPrev = pHead;
}

// The old first node is reached through pHead->pNext, so its back link must be set before the head
// is pointed at the new node. In an empty list that old first node is the head itself, which
// closes the circle.
void LinkFront(SStreamNode *pHead, SStreamNode *pNode)
{
    pNode->pPrev = pHead;
    pNode->pNext = pHead->pNext;
    pHead->pNext->pPrev = pNode;
    pHead->pNext = pNode;
}

// The node keeps its own old links, so it must be linked elsewhere before anyone walks from it.
void Unlink(SStreamNode *pNode)
{
    pNode->pPrev->pNext = pNode->pNext;
    pNode->pNext->pPrev = pNode->pPrev;
}

} // namespace

void CStreamer::SKindTable::ClearRow(uint32_t *pBits, uint32_t nRow)
{
    std::memset(&pBits[nRow * nWords], 0, nWords * sizeof(uint32_t));
}

CStreamer::CStreamer(uint32_t nPlayerPassInterval, uint32_t nVehiclePassInterval)
    : m_nPlayerPassInterval(nPlayerPassInterval), m_nVehiclePassInterval(nVehiclePassInterval),
      m_pPlayers(&g_EmptyPlayers), m_pVehicles(&g_EmptyEntities), m_pPickups(&g_EmptyEntities),
      m_pObjects(&g_EmptyEntities), m_pCheckpoints(&g_EmptyEntities), m_pClock(&g_StoppedClock),
      m_pNoEntities(&g_EmptyEntities)
{
    for (uint32_t k = 0; k < STREAM_KIND_COUNT; ++k)
    {
        // The default bounds span 4000 units on each axis, so 50 by 50 cells are 80 units wide and
        // high.
        m_Grids[k].Init(CSpatialGrid::kDefaultMinX, CSpatialGrid::kDefaultMinY, CSpatialGrid::kDefaultMaxX,
                        CSpatialGrid::kDefaultMaxY, 50, 50);
        SKindTable &table = m_Tables[k];
        table.nWords = kKindShapes[k].nWords;
        table.nFirst = kKindShapes[k].nFirst;
        table.nEnd = kKindShapes[k].nEnd;
        // Value-initialised: every bit clear. The server allocates this once
        // at start-up, where running out of memory has no way on.
        table.pStreamed.reset(new uint32_t[kMaxPlayers * table.nWords]());
        // Both tables have one row per player slot. Streamed rows belong to the viewer; listed
        // rows belong to the owner of the list, which differs for the player kind.
        table.pListed.reset(new uint32_t[kMaxPlayers * table.nWords]());
        for (SStreamNode &head : table.heads)
            MakeEmpty(&head);
    }
    // With no free node at the start, the first allocation fetches the first block.
    MakeEmpty(&m_FreeList);
}

// The node blocks go with the streamer; the grids free their cells.
CStreamer::~CStreamer() = default;

// The streamer does not own the source, which must stay alive until it is replaced. Changing it
// leaves bits and nodes as they are; a later purge drops what the new source does not know.
void CStreamer::SetPlayerSource(IStreamPlayerSource *pSource)
{
    m_pPlayers = pSource ? pSource : &g_EmptyPlayers;
}

void CStreamer::SetVehicleSource(IStreamVehicleSource *pSource)
{
    m_pVehicles = pSource ? pSource : &g_EmptyEntities;
}

void CStreamer::SetPickupSource(IStreamEntitySource *pSource)
{
    m_pPickups = pSource ? pSource : &g_EmptyEntities;
}

void CStreamer::SetObjectSource(IStreamEntitySource *pSource)
{
    m_pObjects = pSource ? pSource : &g_EmptyEntities;
}

void CStreamer::SetCheckpointSource(IStreamEntitySource *pSource)
{
    m_pCheckpoints = pSource ? pSource : &g_EmptyEntities;
}

// Pass null before the clock goes away; time then stands still again.
void CStreamer::SetClock(IStreamerClock *pClock)
{
    m_pClock = pClock ? pClock : &g_StoppedClock;
}

// Indexes the shape table directly, so STREAM_KIND_COUNT must not be passed.
float CStreamer::StreamInDistance(EStreamKind eKind) const
{
    return kKindShapes[eKind].fStreamIn;
}

float CStreamer::StreamOutDistance(EStreamKind eKind) const
{
    return kKindShapes[eKind].fStreamOut;
}

// --- nodes ---

bool CStreamer::RefillFreeList()
{
    // Running out of memory is an ordinary answer here, unlike in the constructor: the caller gets
    // false and the pair is simply not streamed in.
    std::unique_ptr<SStreamNode[]> pBlock(new (std::nothrow) SStreamNode[kNodeBlockSize]);
    if (!pBlock)
        return false;
    // Chained in block order: the first node of the block is taken first.
    for (uint32_t i = kNodeBlockSize; i-- > 0;)
    {
        // The countdown tests before it decrements, so i runs from 499 down to 0 and the unsigned
        // index never wraps inside the loop.
        pBlock[i].nIndex = -1;
        LinkFront(&m_FreeList, &pBlock[i]);
    }
    // Growing the vector moves only the owning pointers, not the blocks, so links into older
    // blocks stay valid.
    m_NodeBlocks.push_back(std::move(pBlock));
    return true;
}

// The node comes back with index -1 and old links; the caller must fill in the index and link it.
// Null means the free list was empty and no new block could be had.
SStreamNode *CStreamer::AllocNode()
{
    if (m_FreeList.pNext == &m_FreeList && !RefillFreeList())
        return nullptr;
    SStreamNode *pNode = m_FreeList.pNext;
    Unlink(pNode);
    return pNode;
}

// Does not unlink the node from where it was. The caller must have done that already, or be giving
// up the whole list as FreeList does. The node freed last is handed out first.
void CStreamer::FreeNode(SStreamNode *pNode)
{
    pNode->nIndex = -1;
    LinkFront(&m_FreeList, pNode);
}

uint32_t CStreamer::GetFreeNodeCount() const
{
    uint32_t nCount = 0;
    for (const SStreamNode *p = m_FreeList.pNext; p != &m_FreeList; p = p->pNext)
        ++nCount;
    return nCount;
}

// --- bits and lists ---

CStreamer::SPairRef CStreamer::PairOf(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    // Viewer 3 having player 7 is streamed bit 7 of row 3, while the node holding 3 hangs in list
    // 7 with listed bit 3 of row 7. Keeping the list with the observed player lets his observers
    // be found without a scan.
    if (eKind == STREAM_KIND_PLAYER)
        return SPairRef{nPlayer, nEntity, nEntity, nPlayer};
    return SPairRef{nPlayer, nEntity, nPlayer, nEntity};
}

// Does no range check of its own; CanMark has done it before.
bool CStreamer::HasNodeFor(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity) const
{
    const SKindTable &table = m_Tables[eKind];
    const SPairRef ref = PairOf(eKind, nPlayer, nEntity);
    return table.Test(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit) ||
           table.Test(table.pListed.get(), ref.nListRow, ref.nListBit);
}

// Whether Mark can keep the invariant "streamed in implies a node". Checked
// before a create message goes out, so that a client never holds an entity
// the server does not know it has.
bool CStreamer::CanMark(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    if (nPlayer >= kMaxPlayers || !m_Tables[eKind].InRange(nEntity))
        return false;
    // A pair that already has a node needs no new one. Otherwise one free node is enough, but it
    // is not reserved: the answer holds only while no other pair takes that node before Mark runs.
    if (HasNodeFor(eKind, nPlayer, nEntity) || m_FreeList.pNext != &m_FreeList)
        return true;
    return RefillFreeList();
}

// Sends no message. A pair out of range is ignored, and marking the same pair twice changes
// nothing.
void CStreamer::Mark(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    SKindTable &table = m_Tables[eKind];
    if (nPlayer >= kMaxPlayers || !table.InRange(nEntity))
        return;
    const SPairRef ref = PairOf(eKind, nPlayer, nEntity);
    if (table.Test(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit))
        return;
    if (table.Test(table.pListed.get(), ref.nListRow, ref.nListBit))
    {
        // A stale node from an earlier stream-out serves again.
        table.Set(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit);
        return;
    }
    SStreamNode *pNode = AllocNode();
    // Both bits are still clear here, so a failed allocation leaves the pair wholly unrecorded.
    if (pNode == nullptr)
        return;
    // For the player kind this is the viewer's slot, for the others the entity index.
    pNode->nIndex = static_cast<int32_t>(ref.nListBit);
    LinkFront(&table.heads[ref.nListRow], pNode);
    // The listed bit must be set along with the link: it is what stops a later Mark from adding a
    // second node for the same pair.
    table.Set(table.pListed.get(), ref.nListRow, ref.nListBit);
    table.Set(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit);
}

// Leaves the node and its listed bit in place, so a list can be walked while its pairs are being
// cleared. Until the next purge the list may therefore hold nodes whose streamed bit is clear.
void CStreamer::Clear(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    SKindTable &table = m_Tables[eKind];
    if (nPlayer >= kMaxPlayers || !table.InRange(nEntity))
        return;
    const SPairRef ref = PairOf(eKind, nPlayer, nEntity);
    table.Reset(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit);
}

// A node stays in a purge while its entity exists and its bit is set. In an
// observer list (of player nListRow) the node names the viewer.
bool CStreamer::NodeIsLive(EStreamKind eKind, uint32_t nListRow, uint32_t nIndex)
{
    // The roles are swapped here: nIndex is the viewer and nListRow the player he sees.
    if (eKind == STREAM_KIND_PLAYER)
        return PlayerExists(nIndex) && IsStreamed(STREAM_KIND_PLAYER, nIndex, nListRow);
    return SourceOf(eKind)->Exists(nIndex) && IsStreamed(eKind, nListRow, nIndex);
}

// The count covers only indexes copied to pLive; without that array the answer is 0 even when
// nodes stay.
uint32_t CStreamer::Purge(EStreamKind eKind, uint32_t nPlayer, uint16_t *pLive)
{
    if (nPlayer >= kMaxPlayers)
        return 0;
    uint32_t nLive = 0;
    SKindTable &table = m_Tables[eKind];
    SStreamNode *pHead = &table.heads[nPlayer];
    SStreamNode *pNode = pHead->pNext;
    while (pNode != pHead)
    {
        // FreeNode links the node into the free list, so its successor must be read first or the
        // walk would carry on there.
        SStreamNode *pNext = pNode->pNext;
        const uint32_t nIndex = static_cast<uint32_t>(pNode->nIndex);
        if (!NodeIsLive(eKind, nPlayer, nIndex))
        {
            // In an observer list the node names the viewer, so it goes in the player's place and
            // the list's owner in the entity's.
            const SPairRef ref =
                eKind == STREAM_KIND_PLAYER ? PairOf(eKind, nIndex, nPlayer) : PairOf(eKind, nPlayer, nIndex);
            // The streamed bit may still be set when the entity itself is gone. Both bits go with
            // the node, so an entity that later gets the same index starts as not streamed in.
            table.Reset(table.pStreamed.get(), ref.nStreamedRow, ref.nStreamedBit);
            table.Reset(table.pListed.get(), ref.nListRow, ref.nListBit);
            Unlink(pNode);
            FreeNode(pNode);
        }
        else if (pLive != nullptr)
        {
            // Indexes stay below 3000, so 16 bits are enough.
            pLive[nLive++] = static_cast<uint16_t>(nIndex);
        }
        pNode = pNext;
    }
    return nLive;
}

// Copies stale nodes too, so the reader must test each index again. The caller guarantees a valid
// slot and room for every index of the kind; the listed bit keeps it to one node per pair.
uint32_t CStreamer::SnapshotList(EStreamKind eKind, uint32_t nPlayer, uint16_t *pOut) const
{
    const SStreamNode *pHead = &m_Tables[eKind].heads[nPlayer];
    uint32_t nCount = 0;
    for (const SStreamNode *p = pHead->pNext; p != pHead; p = p->pNext)
        pOut[nCount++] = static_cast<uint16_t>(p->nIndex);
    return nCount;
}

void CStreamer::FreeList(EStreamKind eKind, uint32_t nPlayer)
{
    SStreamNode *pHead = &m_Tables[eKind].heads[nPlayer];
    SStreamNode *pNode = pHead->pNext;
    while (pNode != pHead)
    {
        SStreamNode *pNext = pNode->pNext;
        // No unlinking is needed, as every node leaves and the head is reset below.
        FreeNode(pNode);
        pNode = pNext;
    }
    // The listed bits are still set at this point. Unless ClearRows follows, a later Mark would
    // take such a bit for a node and set the streamed bit without one.
    MakeEmpty(pHead);
}

// Touches only this player's own rows. For the player kind these are the players he sees and the
// observers listed for him; what other rows say about him stays.
void CStreamer::ClearRows(EStreamKind eKind, uint32_t nPlayer)
{
    SKindTable &table = m_Tables[eKind];
    table.ClearRow(table.pStreamed.get(), nPlayer);
    table.ClearRow(table.pListed.get(), nPlayer);
}

// Counts stale nodes as well, so the result can exceed the number of entities streamed in.
uint32_t CStreamer::GetListLength(EStreamKind eKind, uint32_t nPlayer) const
{
    if (eKind >= STREAM_KIND_COUNT || nPlayer >= kMaxPlayers)
        return 0;
    const SStreamNode *pHead = &m_Tables[eKind].heads[nPlayer];
    uint32_t nCount = 0;
    for (const SStreamNode *p = pHead->pNext; p != pHead; p = p->pNext)
        ++nCount;
    return nCount;
}

// For the player kind the arguments run opposite to the streamed query: nPlayer is the one
// observed and nIndex the viewer.
bool CStreamer::IsListed(EStreamKind eKind, uint32_t nPlayer, uint32_t nIndex) const
{
    if (eKind >= STREAM_KIND_COUNT || nPlayer >= kMaxPlayers || !m_Tables[eKind].InRange(nIndex))
        return false;
    const SKindTable &table = m_Tables[eKind];
    return table.Test(table.pListed.get(), nPlayer, nIndex);
}

// --- public bookkeeping ---

bool CStreamer::IsPlayerStreamed(uint32_t nViewer, uint32_t nPlayer) const
{
    // Not symmetric: the first slot having the second says nothing about the reverse.
    return IsStreamed(STREAM_KIND_PLAYER, nViewer, nPlayer);
}

bool CStreamer::IsVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle) const
{
    return IsStreamed(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
}

bool CStreamer::IsPickupStreamed(uint32_t nPlayer, uint32_t nPickup) const
{
    return IsStreamed(STREAM_KIND_PICKUP, nPlayer, nPickup);
}

bool CStreamer::IsObjectStreamed(uint32_t nPlayer, uint32_t nObject) const
{
    return IsStreamed(STREAM_KIND_OBJECT, nPlayer, nObject);
}

bool CStreamer::IsCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint) const
{
    return IsStreamed(STREAM_KIND_CHECKPOINT, nPlayer, nCheckpoint);
}

void CStreamer::MarkPlayerStreamed(uint32_t nViewer, uint32_t nPlayer)
{
    Mark(STREAM_KIND_PLAYER, nViewer, nPlayer);
}
void CStreamer::MarkVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle)
{
    Mark(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
}
void CStreamer::MarkPickupStreamed(uint32_t nPlayer, uint32_t nPickup)
{
    Mark(STREAM_KIND_PICKUP, nPlayer, nPickup);
}
void CStreamer::MarkObjectStreamed(uint32_t nPlayer, uint32_t nObject)
{
    Mark(STREAM_KIND_OBJECT, nPlayer, nObject);
}
void CStreamer::MarkCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint)
{
    Mark(STREAM_KIND_CHECKPOINT, nPlayer, nCheckpoint);
}

// The node stays in nPlayer's observer list, not in a list of the viewer.
void CStreamer::ClearPlayerStreamed(uint32_t nViewer, uint32_t nPlayer)
{
    Clear(STREAM_KIND_PLAYER, nViewer, nPlayer);
}
void CStreamer::ClearVehicleStreamed(uint32_t nPlayer, uint32_t nVehicle)
{
    Clear(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
}
void CStreamer::ClearCheckpointStreamed(uint32_t nPlayer, uint32_t nCheckpoint)
{
    Clear(STREAM_KIND_CHECKPOINT, nPlayer, nCheckpoint);
}

// No live array is passed, as only the clean-up is wanted.
void CStreamer::PurgeVehicleList(uint32_t nPlayer)
{
    Purge(STREAM_KIND_VEHICLE, nPlayer);
}
void CStreamer::PurgePickupList(uint32_t nPlayer)
{
    Purge(STREAM_KIND_PICKUP, nPlayer);
}

// --- stream in and out of one player and one entity ---

void CStreamer::StreamInPlayer(uint32_t nViewer, uint32_t nPlayer)
{
    if (!PlayerExists(nViewer) || !PlayerExists(nPlayer))
        return;
    // A client must know a vehicle before a player who sits in it.
    const uint32_t nVehicle = m_pPlayers->GetTargetVehicleId(nPlayer);
    // Vehicle id 0 means he is in none. When the vehicle is missing nothing is sent or recorded,
    // so the player appears only through a later call, after the vehicle was streamed in.
    if (nVehicle != 0 && !IsVehicleStreamed(nViewer, nVehicle))
        return;
    if (!CanMark(STREAM_KIND_PLAYER, nViewer, nPlayer))
        return;
    m_pPlayers->SendCreate(nPlayer, nViewer);
    // The streamed bit is not tested beforehand, so a call for a pair already streamed in sends
    // the create message again; callers should ask first.
    Mark(STREAM_KIND_PLAYER, nViewer, nPlayer);
}

void CStreamer::StreamOutPlayer(uint32_t nViewer, uint32_t nPlayer)
{
    if (!PlayerExists(nViewer) || !PlayerExists(nPlayer))
        return;
    // The bit is still set while the message goes out, and is cleared only afterwards.
    m_pPlayers->SendDestroy(nPlayer, nViewer);
    Clear(STREAM_KIND_PLAYER, nViewer, nPlayer);
}

// Serves the four entity kinds. For the player kind SourceOf gives a source in which nothing
// exists, so the call ends at the first test.
void CStreamer::StreamInEntity(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    IStreamEntitySource *pSource = SourceOf(eKind);
    // The range test comes before Exists, so a source is not asked about an index outside its
    // kind.
    if (!PlayerExists(nPlayer) || !m_Tables[eKind].InRange(nEntity) || !pSource->Exists(nEntity))
        return;
    if (!CanMark(eKind, nPlayer, nEntity))
        return;
    pSource->SendCreate(nEntity, nPlayer);
    Mark(eKind, nPlayer, nEntity);
}

// Knows nothing of vehicle occupants; vehicles should go through StreamOutVehicle, which checks
// the seats first.
void CStreamer::StreamOutEntity(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    IStreamEntitySource *pSource = SourceOf(eKind);
    if (!PlayerExists(nPlayer) || !m_Tables[eKind].InRange(nEntity) || !pSource->Exists(nEntity))
        return;
    pSource->SendDestroy(nEntity, nPlayer);
    Clear(eKind, nPlayer, nEntity);
}

void CStreamer::StreamInVehicle(uint32_t nPlayer, uint32_t nVehicle)
{
    StreamInEntity(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
}

void CStreamer::StreamOutVehicle(uint32_t nPlayer, uint32_t nVehicle)
{
    // The same tests are made again in StreamOutEntity, but the seats may only be asked about once
    // the vehicle is known to exist.
    if (!PlayerExists(nPlayer) || !m_Tables[STREAM_KIND_VEHICLE].InRange(nVehicle) || !m_pVehicles->Exists(nVehicle))
        return;
    // A vehicle stays while any of its occupants is streamed in to the viewer.
    for (uint32_t nSeat = 0; nSeat < IStreamVehicleSource::kSeats; ++nSeat)
    {
        const uint32_t nOccupant = m_pVehicles->GetOccupant(nVehicle, nSeat);
        // The counterpart of the vehicle test in StreamInPlayer: a vehicle comes in before its
        // occupants and leaves after them. To remove both, stream out the occupants first, or this
        // call does nothing.
        if (nOccupant != kStreamNoPlayer && IsPlayerStreamed(nPlayer, nOccupant))
            return;
    }
    StreamOutEntity(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
}

void CStreamer::StreamInPickup(uint32_t nPlayer, uint32_t nPickup)
{
    StreamInEntity(STREAM_KIND_PICKUP, nPlayer, nPickup);
}
void CStreamer::StreamOutPickup(uint32_t nPlayer, uint32_t nPickup)
{
    StreamOutEntity(STREAM_KIND_PICKUP, nPlayer, nPickup);
}
// Sends the destroy message even if the player does not have the object streamed in.
void CStreamer::StreamOutObject(uint32_t nPlayer, uint32_t nObject)
{
    StreamOutEntity(STREAM_KIND_OBJECT, nPlayer, nObject);
}

// --- observer walks ---

void CStreamer::ForEachPlayerObserver(uint32_t nPlayer, StreamObserverCallback pfnCallback, void *pUser)
{
    if (nPlayer >= kMaxPlayers)
        return;
    // Walk a copy: a callback that reaches plugin code must not leave the
    // walk on a node that was freed or moved meanwhile. The purge takes the
    // copy as it goes, so the list is walked once per call.
    uint16_t aObservers[kMaxPlayers];
    // The array cannot overflow: the listed bits allow one node per viewer slot, so a list holds
    // at most 100.
    const uint32_t nCount = Purge(STREAM_KIND_PLAYER, nPlayer, aObservers);
    for (uint32_t i = 0; i < nCount; ++i)
    {
        const uint32_t nObserver = aObservers[i];
        // Tested again for each slot, because an earlier callback may have changed who is there
        // since the copy was made.
        if (IsPlayerStreamed(nObserver, nPlayer) && PlayerExists(nObserver))
            pfnCallback(nObserver, nPlayer, pUser);
    }
}

void CStreamer::ForEachEntityObserver(EStreamKind eKind, uint32_t nEntity, StreamObserverCallback pfnCallback,
                                      void *pUser)
{
    if (!m_Tables[eKind].InRange(nEntity))
        return;
    // Entities keep no observer lists, so one bit is tested in each of the 100 player rows, in
    // ascending slot order. The bit comes first because it is cheaper than asking the source.
    for (uint32_t nSlot = 0; nSlot < kMaxPlayers; ++nSlot)
    {
        // Only the observer's existence is checked, not the entity's, and the callback's answer
        // does not stop the walk.
        if (IsStreamed(eKind, nSlot, nEntity) && PlayerExists(nSlot))
            pfnCallback(nSlot, nEntity, pUser);
    }
}

void CStreamer::ForEachVehicleObserver(uint32_t nVehicle, StreamObserverCallback pfnCallback, void *pUser)
{
    ForEachEntityObserver(STREAM_KIND_VEHICLE, nVehicle, pfnCallback, pUser);
}

// Unlike the player walk, this purges nothing and takes no copy: it reads bits, so no node can be
// freed under it.
void CStreamer::ForEachPickupObserver(uint32_t nPickup, StreamObserverCallback pfnCallback, void *pUser)
{
    ForEachEntityObserver(STREAM_KIND_PICKUP, nPickup, pfnCallback, pUser);
}

void CStreamer::ForEachObjectObserver(uint32_t nObject, StreamObserverCallback pfnCallback, void *pUser)
{
    ForEachEntityObserver(STREAM_KIND_OBJECT, nObject, pfnCallback, pUser);
}

void CStreamer::ForEachCheckpointObserver(uint32_t nCheckpoint, StreamObserverCallback pfnCallback, void *pUser)
{
    ForEachEntityObserver(STREAM_KIND_CHECKPOINT, nCheckpoint, pfnCallback, pUser);
}
