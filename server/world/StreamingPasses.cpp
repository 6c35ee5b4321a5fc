// The streamer's decisions: the range tests, one player's full update, the
// hooks the entity modules call and the two passes of the tick.
//
// Several steps call into the entity modules in ways that can run plugin
// code (a player taken out of a vehicle raises the exit event; sync-source
// changes; an object's timed move). Plugin code may delete any entity, move
// players and so re-enter the streamer. So every list walk here runs over a
// copy of the indexes taken before the first such call, re-finds each entity
// by index, and re-tests its bit before acting on it.

#include "server/world/Streamer.h"

#include "server/platform/Time.h"

#include <cmath>

namespace
{

constexpr uint32_t kMaxListLength = CStreamer::kMaxObjects; // the longest list of any kind

struct SCandidates
{
    uint16_t aIndexes[kMaxListLength];
    uint32_t nCount = 0;
};

struct SCollectContext
{
    SCandidates *pCandidates;
    IStreamPlayerSource *pPlayers; // set for the player grid
    IStreamEntitySource *pSource;  // set for the other grids
    uint32_t nEnd;
};

bool CollectCandidate(void *pOwner, void *pUser)
{
    SCollectContext *pContext = static_cast<SCollectContext *>(pUser);
    const uint32_t nIndex =
        pContext->pPlayers ? pContext->pPlayers->SlotOfGridOwner(pOwner) : pContext->pSource->IndexOfGridOwner(pOwner);
    SCandidates *pCandidates = pContext->pCandidates;
    if (nIndex < pContext->nEnd && pCandidates->nCount < kMaxListLength)
        pCandidates->aIndexes[pCandidates->nCount++] = static_cast<uint16_t>(nIndex);
    return true;
}

} // namespace

// --- range tests ---

bool CStreamer::IsInOwnRange(uint32_t nPlayer, const CVector &vecPoint, float r)
{
    if (!PlayerExists(nPlayer) || !m_pPlayers->IsSpawned(nPlayer))
        return false;
    const float fRangeSquared = r * r;
    const CVector vecPosition = m_pPlayers->GetPosition(nPlayer);
    if (GetDistanceSquared(vecPosition, vecPoint) <= fRangeSquared)
        return true;
    // Look ahead along his recent speed, so a running player gets things
    // created before he reaches them.
    const CVector vecPredicted = vecPosition.Sum(m_pPlayers->GetAverageSpeed(nPlayer).Scaled(kPredictionSamples));
    return GetDistanceSquared(vecPredicted, vecPoint) <= fRangeSquared;
}

bool CStreamer::IsInSpectateRange(uint32_t nPlayer, const CVector &vecPoint, float r)
{
    if (!PlayerExists(nPlayer))
        return false;
    const uint32_t nTarget = m_pPlayers->GetSpectateTarget(nPlayer);
    if (!PlayerExists(nTarget))
        return false;
    return IsInOwnRange(nTarget, vecPoint, r);
}

bool CStreamer::IsInStreamRange(uint32_t nPlayer, const CVector &vecPoint, float r)
{
    return IsInOwnRange(nPlayer, vecPoint, r) || IsInSpectateRange(nPlayer, vecPoint, r);
}

CStreamer::SRangeView CStreamer::MakeRangeView(uint32_t nPlayer)
{
    SRangeView view;
    auto take = [this](uint32_t nSlot, CVector &vecPosition, CVector &vecPredicted) {
        if (!PlayerExists(nSlot) || !m_pPlayers->IsSpawned(nSlot))
            return false;
        vecPosition = m_pPlayers->GetPosition(nSlot);
        vecPredicted = vecPosition.Sum(m_pPlayers->GetAverageSpeed(nSlot).Scaled(kPredictionSamples));
        return true;
    };
    view.bOwn = take(nPlayer, view.vecOwn, view.vecOwnPredicted);
    if (PlayerExists(nPlayer))
    {
        const uint32_t nTarget = m_pPlayers->GetSpectateTarget(nPlayer);
        view.bTarget = PlayerExists(nTarget) && take(nTarget, view.vecTarget, view.vecTargetPredicted);
    }
    return view;
}

bool CStreamer::IsInViewRange(const SRangeView &view, const CVector &vecPoint, float r)
{
    const float fRangeSquared = r * r;
    if (view.bOwn && (GetDistanceSquared(view.vecOwn, vecPoint) <= fRangeSquared ||
                      GetDistanceSquared(view.vecOwnPredicted, vecPoint) <= fRangeSquared))
        return true;
    return view.bTarget && (GetDistanceSquared(view.vecTarget, vecPoint) <= fRangeSquared ||
                            GetDistanceSquared(view.vecTargetPredicted, vecPoint) <= fRangeSquared);
}

bool CStreamer::CanSeeEntityWorld(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity)
{
    const uint32_t nPlayerWorld = m_pPlayers->GetWorld(nPlayer);
    switch (eKind)
    {
    case STREAM_KIND_PLAYER:
        return m_pPlayers->GetWorld(nEntity) == nPlayerWorld;
    case STREAM_KIND_VEHICLE:
        return m_pVehicles->GetWorld(nEntity) == nPlayerWorld;
    default:
        return m_pPlayers->CanSeeWorld(nPlayer, SourceOf(eKind)->GetWorld(nEntity));
    }
}

// --- one player's full update ---

void CStreamer::UpdatePlayerStreaming(uint32_t nPlayer)
{
    if (!PlayerExists(nPlayer))
        return;
    StreamOutOfRange(STREAM_KIND_OBJECT, nPlayer);
    StreamOutOfRange(STREAM_KIND_PICKUP, nPlayer);
    UpdateObserverList(nPlayer);
    UpdateVehicleList(nPlayer);
    StreamOutOfRange(STREAM_KIND_CHECKPOINT, nPlayer);
    if (!PlayerExists(nPlayer))
        return;
    if (m_pPlayers->IsSpawned(nPlayer))
        StreamInAround(nPlayer, nPlayer, false);
    if (!PlayerExists(nPlayer))
        return;
    // A spectator also sees what is around his target, spawned or not.
    const uint32_t nTarget = m_pPlayers->GetSpectateTarget(nPlayer);
    if (PlayerExists(nTarget))
        StreamInAround(nPlayer, nTarget, true);
}

// Objects, pickups and checkpoints that left the player's range or worlds.
// Nothing in this walk runs plugin code (positions, world tests and destroy
// messages only), so what the range and world tests read of the player is
// read once, and each world's answer is kept for the next entity in it.
void CStreamer::StreamOutOfRange(EStreamKind eKind, uint32_t nPlayer)
{
    IStreamEntitySource *pSource = SourceOf(eKind);
    const float fRange = StreamOutDistance(eKind);
    // The purge walks the list once and leaves the copy of what stays.
    SCandidates list;
    list.nCount = Purge(eKind, nPlayer, list.aIndexes);
    if (list.nCount == 0 || !PlayerExists(nPlayer))
        return;
    const SRangeView view = MakeRangeView(nPlayer);
    uint32_t nSeenWorld = 0;
    bool bSeenWorldVisible = false;
    bool bHaveWorld = false;
    for (uint32_t i = 0; i < list.nCount; ++i)
    {
        const uint32_t nEntity = list.aIndexes[i];
        if (!IsStreamed(eKind, nPlayer, nEntity) || !pSource->Exists(nEntity))
            continue;
        const CVector vecPosition = pSource->GetPosition(nEntity);
        const uint32_t nWorld = pSource->GetWorld(nEntity);
        if (!bHaveWorld || nWorld != nSeenWorld)
        {
            nSeenWorld = nWorld;
            bSeenWorldVisible = m_pPlayers->CanSeeWorld(nPlayer, nWorld);
            bHaveWorld = true;
        }
        if (!IsInViewRange(view, vecPosition, fRange) || !bSeenWorldVisible)
            StreamOutEntity(eKind, nPlayer, nEntity);
    }
}

// The player is streamed out for the observers that lost him; each observer
// is tested from his own side (spawned, position, look-ahead, spectating).
void CStreamer::UpdateObserverList(uint32_t nPlayer)
{
    uint16_t aObservers[kMaxPlayers];
    const uint32_t nCount = Purge(STREAM_KIND_PLAYER, nPlayer, aObservers);
    const CVector vecPosition = m_pPlayers->GetPosition(nPlayer);
    const uint32_t nWorld = m_pPlayers->GetWorld(nPlayer);
    for (uint32_t i = 0; i < nCount; ++i)
    {
        const uint32_t nObserver = aObservers[i];
        if (!IsPlayerStreamed(nObserver, nPlayer) || !PlayerExists(nObserver))
            continue;
        if (!IsInStreamRange(nObserver, vecPosition, kPlayerStreamOut) || m_pPlayers->GetWorld(nObserver) != nWorld)
            StreamOutPlayer(nObserver, nPlayer);
    }
}

void CStreamer::UpdateVehicleList(uint32_t nPlayer)
{
    SCandidates list;
    list.nCount = Purge(STREAM_KIND_VEHICLE, nPlayer, list.aIndexes);
    for (uint32_t i = 0; i < list.nCount; ++i)
    {
        const uint32_t nVehicle = list.aIndexes[i];
        if (!PlayerExists(nPlayer))
            return;
        if (!m_pVehicles->Exists(nVehicle))
            continue;
        // A player and his vehicle in different worlds: he gets out.
        if (m_pVehicles->GetWorld(nVehicle) != m_pPlayers->GetWorld(nPlayer) &&
            m_pPlayers->GetTargetVehicleId(nPlayer) == nVehicle)
        {
            m_pPlayers->RemoveFromVehicle(nPlayer);
            if (!PlayerExists(nPlayer))
                return;
            if (!m_pVehicles->Exists(nVehicle))
                continue;
        }
        if (m_pPlayers->GetTargetVehicleId(nPlayer) != nVehicle && IsVehicleStreamed(nPlayer, nVehicle))
        {
            const CVector vecPosition = m_pVehicles->GetPosition(nVehicle);
            if (!IsInStreamRange(nPlayer, vecPosition, kVehicleStreamOut) ||
                m_pVehicles->GetWorld(nVehicle) != m_pPlayers->GetWorld(nPlayer))
                StreamOutVehicle(nPlayer, nVehicle);
        }
        if (!IsVehicleStreamed(nPlayer, nVehicle) && m_pVehicles->GetSyncSource(nVehicle) == nPlayer)
            m_pVehicles->ReassignSyncSource(nVehicle);
    }
}

// The five stream-in queries around a centre: the player himself, or the
// player he spectates.
void CStreamer::StreamInAround(uint32_t nPlayer, uint32_t nCentre, bool bSpectating)
{
    static constexpr EStreamKind kOrder[] = {STREAM_KIND_VEHICLE, STREAM_KIND_PLAYER, STREAM_KIND_PICKUP,
                                             STREAM_KIND_OBJECT, STREAM_KIND_CHECKPOINT};
    const CVector vecCentre = m_pPlayers->GetPosition(nCentre);
    for (EStreamKind eKind : kOrder)
    {
        StreamInKindAround(eKind, nPlayer, vecCentre, bSpectating);
        if (!PlayerExists(nPlayer))
            return;
    }
}

void CStreamer::StreamInKindAround(EStreamKind eKind, uint32_t nPlayer, const CVector &vecCentre, bool bSpectating)
{
    SCandidates candidates;
    SCollectContext context{&candidates, eKind == STREAM_KIND_PLAYER ? m_pPlayers : nullptr, SourceOf(eKind),
                            m_Tables[eKind].nEnd};
    m_Grids[eKind].ForEachNear(vecCentre.x, vecCentre.y, StreamInDistance(eKind), CollectCandidate, &context);
    for (uint32_t i = 0; i < candidates.nCount; ++i)
    {
        const uint32_t nEntity = candidates.aIndexes[i];
        if (!PlayerExists(nPlayer))
            return;
        if (!WantsStreamIn(eKind, nPlayer, nEntity, bSpectating))
            continue;
        if (eKind != STREAM_KIND_PLAYER)
        {
            StreamInEntity(eKind, nPlayer, nEntity);
            continue;
        }
        StreamInPlayer(nPlayer, nEntity);
        // Seeing is mutual in the player's own query.
        if (!bSpectating && !IsPlayerStreamed(nEntity, nPlayer))
            StreamInPlayer(nEntity, nPlayer);
    }
}

// The candidate tests of the stream-in queries. A spectator's query keeps
// his own world tests but takes players who are not spawned and checkpoints
// owned by anyone.
bool CStreamer::WantsStreamIn(EStreamKind eKind, uint32_t nPlayer, uint32_t nEntity, bool bSpectating)
{
    // The bit first: most candidates near a player are already streamed in.
    if (IsStreamed(eKind, nPlayer, nEntity))
        return false;
    if (eKind == STREAM_KIND_PLAYER)
    {
        if (nEntity == nPlayer || !PlayerExists(nEntity))
            return false;
        if (!bSpectating && !m_pPlayers->IsSpawned(nEntity))
            return false;
    }
    else if (!SourceOf(eKind)->Exists(nEntity))
        return false;
    if (eKind == STREAM_KIND_CHECKPOINT && !bSpectating)
    {
        const uint32_t nOwner = m_pCheckpoints->GetOwner(nEntity);
        if (nOwner != kStreamNoPlayer && nOwner != nPlayer)
            return false;
    }
    if (!CanSeeEntityWorld(eKind, nPlayer, nEntity))
        return false;
    const CVector vecPosition =
        eKind == STREAM_KIND_PLAYER ? m_pPlayers->GetPosition(nEntity) : SourceOf(eKind)->GetPosition(nEntity);
    const float fRange = StreamInDistance(eKind);
    return bSpectating ? IsInSpectateRange(nPlayer, vecPosition, fRange) : IsInOwnRange(nPlayer, vecPosition, fRange);
}

// --- update hooks: one entity against every player ---

void CStreamer::UpdatePlayer(uint32_t nPlayer)
{
    UpdatePlayerStreaming(nPlayer);
}

void CStreamer::UpdatePickup(uint32_t nPickup)
{
    UpdateEntity(STREAM_KIND_PICKUP, nPickup);
}

void CStreamer::UpdateObject(uint32_t nObject)
{
    UpdateEntity(STREAM_KIND_OBJECT, nObject);
}

void CStreamer::UpdateCheckpoint(uint32_t nCheckpoint)
{
    UpdateEntity(STREAM_KIND_CHECKPOINT, nCheckpoint);
}

void CStreamer::UpdateEntity(EStreamKind eKind, uint32_t nEntity)
{
    IStreamEntitySource *pSource = SourceOf(eKind);
    if (!m_Tables[eKind].InRange(nEntity) || !pSource->Exists(nEntity))
        return;
    // An owned checkpoint is its owner's alone.
    const uint32_t nOwner = eKind == STREAM_KIND_CHECKPOINT ? pSource->GetOwner(nEntity) : kStreamNoPlayer;
    const CVector vecPosition = pSource->GetPosition(nEntity);
    const uint32_t nWorld = pSource->GetWorld(nEntity);
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
    {
        if (!PlayerExists(nPlayer) || (nOwner != kStreamNoPlayer && nPlayer != nOwner))
            continue;
        if (!pSource->Exists(nEntity))
            return;
        if (IsStreamed(eKind, nPlayer, nEntity))
        {
            if (!IsInStreamRange(nPlayer, vecPosition, StreamOutDistance(eKind)) ||
                !m_pPlayers->CanSeeWorld(nPlayer, nWorld))
                StreamOutEntity(eKind, nPlayer, nEntity);
        }
        else if (IsInStreamRange(nPlayer, vecPosition, StreamInDistance(eKind)) &&
                 m_pPlayers->CanSeeWorld(nPlayer, nWorld))
        {
            StreamInEntity(eKind, nPlayer, nEntity);
        }
    }
}

void CStreamer::UpdateVehicle(uint32_t nVehicle)
{
    if (!m_Tables[STREAM_KIND_VEHICLE].InRange(nVehicle) || !m_pVehicles->Exists(nVehicle))
        return;
    // Occupants left in another world get out.
    for (uint32_t nSeat = 0; nSeat < IStreamVehicleSource::kSeats; ++nSeat)
    {
        const uint32_t nOccupant = m_pVehicles->GetOccupant(nVehicle, nSeat);
        if (!PlayerExists(nOccupant) || m_pPlayers->GetWorld(nOccupant) == m_pVehicles->GetWorld(nVehicle))
            continue;
        m_pPlayers->RemoveFromVehicle(nOccupant);
        if (!m_pVehicles->Exists(nVehicle))
            return;
    }
    const uint32_t nSource = m_pVehicles->GetSyncSource(nVehicle);
    if (PlayerExists(nSource) && !IsVehicleStreamed(nSource, nVehicle))
    {
        m_pVehicles->ReassignSyncSource(nVehicle);
        if (!m_pVehicles->Exists(nVehicle))
            return;
    }
    const CVector vecPosition = m_pVehicles->GetPosition(nVehicle);
    const uint32_t nWorld = m_pVehicles->GetWorld(nVehicle);
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
    {
        if (!PlayerExists(nPlayer))
            continue;
        const bool bSameWorld = nWorld == m_pPlayers->GetWorld(nPlayer);
        if (IsVehicleStreamed(nPlayer, nVehicle))
        {
            if (m_pPlayers->GetTargetVehicleId(nPlayer) != nVehicle &&
                (!IsInStreamRange(nPlayer, vecPosition, kVehicleStreamOut) || !bSameWorld))
                StreamOutVehicle(nPlayer, nVehicle);
        }
        else if (bSameWorld && IsInStreamRange(nPlayer, vecPosition, kVehicleStreamIn))
        {
            StreamInVehicle(nPlayer, nVehicle);
        }
    }
}

// --- remove hooks ---

void CStreamer::RemovePickup(uint32_t nPickup)
{
    RemoveEntity(STREAM_KIND_PICKUP, nPickup);
}

void CStreamer::RemoveObject(uint32_t nObject)
{
    RemoveEntity(STREAM_KIND_OBJECT, nObject);
}

void CStreamer::RemoveCheckpoint(uint32_t nCheckpoint)
{
    RemoveEntity(STREAM_KIND_CHECKPOINT, nCheckpoint);
}

void CStreamer::RemoveEntity(EStreamKind eKind, uint32_t nEntity)
{
    if (!m_Tables[eKind].InRange(nEntity))
        return;
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
    {
        if (IsStreamed(eKind, nPlayer, nEntity))
            StreamOutEntity(eKind, nPlayer, nEntity);
    }
    ForgetEntity(eKind, nEntity);
}

// The index is about to be free for the next entity of the kind: no bit may
// survive, or the next one would count as created on clients that never
// heard of it. The nodes stay until their lists are purged.
void CStreamer::ForgetEntity(EStreamKind eKind, uint32_t nEntity)
{
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
        Clear(eKind, nPlayer, nEntity);
}

void CStreamer::RemoveVehicle(uint32_t nVehicle)
{
    if (!m_Tables[STREAM_KIND_VEHICLE].InRange(nVehicle) || !m_pVehicles->Exists(nVehicle))
        return;
    m_pVehicles->ClearSyncSource(nVehicle);
    for (uint32_t nSeat = 0; nSeat < IStreamVehicleSource::kSeats; ++nSeat)
    {
        if (!m_pVehicles->Exists(nVehicle))
            break;
        const uint32_t nOccupant = m_pVehicles->GetOccupant(nVehicle, nSeat);
        if (PlayerExists(nOccupant))
            m_pPlayers->RemoveFromVehicle(nOccupant);
    }
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
    {
        if (IsVehicleStreamed(nPlayer, nVehicle))
            StreamOutVehicle(nPlayer, nVehicle);
    }
    // An occupant who could not be taken out keeps the vehicle streamed in
    // for his viewers; the vehicle goes all the same.
    for (uint32_t nPlayer = 0; nPlayer < kMaxPlayers; ++nPlayer)
    {
        if (IsVehicleStreamed(nPlayer, nVehicle))
            StreamOutEntity(STREAM_KIND_VEHICLE, nPlayer, nVehicle);
    }
    ForgetEntity(STREAM_KIND_VEHICLE, nVehicle);
}

// For a leaving player, and for a despawning one who spectates nobody: he is
// streamed out for everybody and everybody for him.
void CStreamer::RemovePlayer(uint32_t nPlayer)
{
    if (nPlayer >= kMaxPlayers)
        return;
    for (uint32_t nOther = 0; nOther < kMaxPlayers; ++nOther)
    {
        if (IsPlayerStreamed(nPlayer, nOther))
            StreamOutPlayer(nPlayer, nOther);
    }
    uint16_t aObservers[kMaxPlayers];
    const uint32_t nObservers = SnapshotList(STREAM_KIND_PLAYER, nPlayer, aObservers);
    for (uint32_t i = 0; i < nObservers; ++i)
        StreamOutPlayer(aObservers[i], nPlayer);
    FreeList(STREAM_KIND_PLAYER, nPlayer);
    ClearRows(STREAM_KIND_PLAYER, nPlayer);

    static constexpr EStreamKind kKinds[] = {STREAM_KIND_VEHICLE, STREAM_KIND_OBJECT, STREAM_KIND_PICKUP,
                                             STREAM_KIND_CHECKPOINT};
    for (EStreamKind eKind : kKinds)
    {
        SCandidates list;
        list.nCount = SnapshotList(eKind, nPlayer, list.aIndexes);
        for (uint32_t i = 0; i < list.nCount; ++i)
        {
            if (eKind == STREAM_KIND_VEHICLE)
                StreamOutVehicle(nPlayer, list.aIndexes[i]);
            else
                StreamOutEntity(eKind, nPlayer, list.aIndexes[i]);
        }
        FreeList(eKind, nPlayer);
        ClearRows(eKind, nPlayer);
    }
    m_pVehicles->ReassignSyncSourcesOf(nPlayer);
}

// At death and at the return to class selection. A spectator keeps what his
// target still lets him see.
void CStreamer::OnPlayerDespawn(uint32_t nPlayer)
{
    if (!PlayerExists(nPlayer))
        return;
    if (m_pPlayers->GetSpectateTarget(nPlayer) == kStreamNoPlayer)
    {
        RemovePlayer(nPlayer);
        return;
    }
    for (uint32_t nOther = 0; nOther < kMaxPlayers; ++nOther)
    {
        if (IsPlayerStreamed(nPlayer, nOther) && PlayerExists(nOther) &&
            !IsInSpectateRange(nPlayer, m_pPlayers->GetPosition(nOther), kPlayerStreamOut))
            StreamOutPlayer(nPlayer, nOther);
    }
    uint16_t aObservers[kMaxPlayers];
    const uint32_t nObservers = SnapshotList(STREAM_KIND_PLAYER, nPlayer, aObservers);
    for (uint32_t i = 0; i < nObservers; ++i)
        StreamOutPlayer(aObservers[i], nPlayer);
    StreamOutListsOutOfSpectateRange(nPlayer);
    if (PlayerExists(nPlayer))
        m_pVehicles->ReassignSyncSourcesOf(nPlayer);
}

void CStreamer::StreamOutListsOutOfSpectateRange(uint32_t nPlayer)
{
    static constexpr EStreamKind kKinds[] = {STREAM_KIND_VEHICLE, STREAM_KIND_OBJECT, STREAM_KIND_PICKUP,
                                             STREAM_KIND_CHECKPOINT};
    for (EStreamKind eKind : kKinds)
    {
        IStreamEntitySource *pSource = SourceOf(eKind);
        SCandidates list;
        list.nCount = SnapshotList(eKind, nPlayer, list.aIndexes);
        for (uint32_t i = 0; i < list.nCount; ++i)
        {
            const uint32_t nEntity = list.aIndexes[i];
            if (!PlayerExists(nPlayer))
                return;
            if (!pSource->Exists(nEntity))
                continue;
            const CVector vecPosition = pSource->GetPosition(nEntity);
            if (IsInSpectateRange(nPlayer, vecPosition, StreamOutDistance(eKind)))
                continue;
            if (eKind == STREAM_KIND_VEHICLE)
                StreamOutVehicle(nPlayer, nEntity);
            else
                StreamOutEntity(eKind, nPlayer, nEntity);
        }
    }
}

// --- the tick's streaming step ---

void CStreamer::Process()
{
    const uint32_t nNow = m_pClock->GetTime();
    // A sweep in progress goes on; a new one starts once its interval has passed.
    if (m_nPlayerPassCursor != 0 || HasAtLeastElapsed(nNow, m_nPlayerPassStart, m_nPlayerPassInterval))
    {
        if (m_nPlayerPassCursor == 0)
            m_nPlayerPassStart = nNow;
        TimeStep(&CStreamer::StepPlayerPass, kProfileStreaming);
    }
    if (m_nVehiclePassCursor != 1 || HasAtLeastElapsed(nNow, m_nVehiclePassStart, m_nVehiclePassInterval))
    {
        if (m_nVehiclePassCursor == 1)
            m_nVehiclePassStart = nNow;
        TimeStep(&CStreamer::StepVehiclePass, kProfileVehicleProximity);
    }
}

void CStreamer::TimeStep(void (CStreamer::*pfnStep)(), uint32_t nSection)
{
    const uint64_t nBefore = m_pClock->GetTimeUs();
    (this->*pfnStep)();
    m_pClock->AddProfileTime(nSection, m_pClock->GetTimeUs() - nBefore);
}

void CStreamer::StepPlayerPass()
{
    for (uint32_t nSlot = m_nPlayerPassCursor; nSlot < kMaxPlayers; ++nSlot)
    {
        if (PlayerExists(nSlot))
        {
            m_nPlayerPassCursor = nSlot + 1;
            UpdatePlayerStreaming(nSlot);
            return;
        }
    }
    m_nPlayerPassCursor = 0;
}

void CStreamer::StepVehiclePass()
{
    for (uint32_t nId = m_nVehiclePassCursor; nId <= kMaxVehicleId; ++nId)
    {
        if (m_pVehicles->Exists(nId))
        {
            m_nVehiclePassCursor = nId + 1;
            UpdateVehicleNearestPlayer(nId);
            return;
        }
    }
    m_nVehiclePassCursor = 1;
}

namespace
{

struct SNearestContext
{
    CStreamer *pStreamer;
    IStreamPlayerSource *pPlayers;
    uint32_t nVehicle;
    CVector vecPosition;
    float fBest;
    uint32_t nNearest;
};

bool ConsiderNearest(void *pOwner, void *pUser)
{
    SNearestContext *pContext = static_cast<SNearestContext *>(pUser);
    const uint32_t nSlot = pContext->pPlayers->SlotOfGridOwner(pOwner);
    if (!pContext->pStreamer->IsVehicleStreamed(nSlot, pContext->nVehicle) || !pContext->pPlayers->Exists(nSlot))
        return true;
    const float fDistance = GetDistanceSquared(pContext->vecPosition, pContext->pPlayers->GetPosition(nSlot));
    // Strictly less: on equal distances the first player met stays.
    if (fDistance < pContext->fBest)
    {
        pContext->fBest = fDistance;
        pContext->nNearest = nSlot;
    }
    return true;
}

} // namespace

// Offers an unoccupied vehicle the nearest player within 100 units who has
// it streamed in, to take over its simulation.
void CStreamer::UpdateVehicleNearestPlayer(uint32_t nVehicle)
{
    if (!m_Tables[STREAM_KIND_VEHICLE].InRange(nVehicle) || !m_pVehicles->Exists(nVehicle))
        return;
    const uint32_t nSyncType = m_pVehicles->GetSyncType(nVehicle);
    if (nSyncType != kSyncTypeNone && nSyncType != kSyncTypeNearest)
        return;
    SNearestContext context{this,
                            m_pPlayers,
                            nVehicle,
                            m_pVehicles->GetPosition(nVehicle),
                            kNearestPlayerRadius * kNearestPlayerRadius,
                            kStreamNoPlayer};
    GetPlayerGrid()->ForEachNear(context.vecPosition.x, context.vecPosition.y, kNearestPlayerRadius, ConsiderNearest,
                                 &context);
    if (context.nNearest == kStreamNoPlayer)
    {
        m_pVehicles->OfferNearestPlayer(nVehicle, kStreamNoPlayer, kNearestPlayerRadius);
        return;
    }
    const float fDistance = static_cast<float>(std::sqrt(static_cast<double>(context.fBest)));
    m_pVehicles->OfferNearestPlayer(nVehicle, context.nNearest, fDistance);
}
