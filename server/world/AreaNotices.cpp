// Explosions and positioned notices to the players near a point. The grid
// answers with the players of every cell the square around the point
// touches; no exact distance is tested, as the client decides what it shows.
#include "server/world/AreaNotices.h"

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/refcounter/PoolLink.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/Streamer.h"

#include <cmath>

namespace
{
// What one grid search hands to its callback through the untyped user pointer. It lives on the
// notifying method's stack, so it is valid only until the search returns.
struct SExplosionNotice
{
    uint32_t nWorld;
    uint8_t nKind;
    // In world coordinates even for an explosion on a vehicle, where it serves the players who do
    // not have that vehicle streamed in.
    CVector vecPoint;
    const CPlayer *pResponsible;
    uint8_t nExtra;
    // Set for an explosion on a vehicle: the offset in its frame.
    const SNoticeVehicle *pVehicle;
    CVector vecOffset;
};

// Runs once for a player the grid offers and returns true on every path, also for a player skipped
// because he cannot see the world.
bool SendExplosionToNearPlayer(void *pOwner, void *pUser)
{
    const CPlayer *pPlayer = static_cast<const CPlayer *>(pOwner);
    const SExplosionNotice *pNotice = static_cast<const SExplosionNotice *>(pUser);
    if (!pPlayer->CanSeeWorld(pNotice->nWorld))
        return true;
    const SNoticeVehicle *pVehicle = pNotice->pVehicle;
    CStreamer *pStreamer = g_pServer->GetStreamer();
    // An offset means something only to a client that has the vehicle to apply it to. That client
    // gets the offset with the vehicle's id; the others get the world point with 0 in the id's
    // place.
    if (pVehicle != nullptr && pStreamer->IsVehicleStreamed(pPlayer->GetIndex(), pVehicle->nId))
    {
        const CVector &vecOffset = pNotice->vecOffset;
        pPlayer->SendExplosion(pNotice->nKind, vecOffset.x, vecOffset.y, vecOffset.z, pNotice->pResponsible, 0,
                               pVehicle->nId);
        return true;
    }
    const CVector &vecPoint = pNotice->vecPoint;
    pPlayer->SendExplosion(pNotice->nKind, vecPoint.x, vecPoint.y, vecPoint.z, pNotice->pResponsible, pNotice->nExtra,
                           0);
    return true;
}

// Replaces NaN only; an infinity passes through unchanged.
float NanAsZero(float fValue)
{
    return std::isnan(fValue) ? 0.0f : fValue;
}

struct SPositionedNotice
{
    uint32_t nWorld;
    uint16_t nValue;
    CVector vecPoint;
};

// Shared by the grid search and by the walk over all players, so the world test holds for both.
bool SendPositionedNoticeToPlayer(void *pOwner, void *pUser)
{
    const CPlayer *pPlayer = static_cast<const CPlayer *>(pOwner);
    const SPositionedNotice *pNotice = static_cast<const SPositionedNotice *>(pUser);
    if (pPlayer->CanSeeWorld(pNotice->nWorld))
        pPlayer->SendPositionedNotice(pNotice->nValue, pNotice->vecPoint.x, pNotice->vecPoint.y, pNotice->vecPoint.z);
    return true;
}
} // namespace

void CServer::NotifyExplosionNear(uint32_t nWorld, uint8_t nKind, float fX, float fY, float fZ,
                                  const CPlayer *pResponsible, uint8_t nExtra)
{
    // The callback fetches the streamer again without testing it, so the search must not start
    // when there is none.
    if (m_pStreamer == nullptr)
        return;
    SExplosionNotice notice = {nWorld, nKind, CVector(fX, fY, fZ), pResponsible, nExtra, nullptr, CVector()};
    // Only x and y choose the cells: a player far above or below the point is notified as well.
    m_pStreamer->GetPlayerGrid()->ForEachNear(fX, fY, EXPLOSION_NOTICE_RADIUS, SendExplosionToNearPlayer, &notice);
}

void CServer::NotifyExplosionAtVehicle(uint16_t nVehicle, uint8_t nKind, const CVector &vecOffset,
                                       const CPlayer *pResponsible)
{
    SNoticeVehicle vehicle;
    if (m_pStreamer == nullptr || !FindNoticeVehicle(nVehicle, vehicle))
        return;
    // Turns the offset into the vehicle's world rotation, then adds its position. With an identity
    // rotation at (100, 50, 10), the offset (0, 2, 0) gives the point (100, 52, 10).
    const CVector vecPoint = vehicle.rotation.Rotate(vecOffset).Sum(vehicle.vecPosition);
    // The notice keeps a pointer to the local vehicle copy, which therefore has to outlive the
    // search below.
    SExplosionNotice notice = {vehicle.nWorld, nKind, vecPoint, pResponsible, 0, &vehicle, vecOffset};
    m_pStreamer->GetPlayerGrid()->ForEachNear(vecPoint.x, vecPoint.y, EXPLOSION_NOTICE_RADIUS,
                                              SendExplosionToNearPlayer, &notice);
}

void CServer::SendPositionedNoticeNear(uint32_t nWorld, uint16_t nValue, float fX, float fY, float fZ)
{
    // One NaN component is enough to take this path, z included, although the grid search itself
    // would use only x and y.
    if (std::isnan(fX) || std::isnan(fY) || std::isnan(fZ))
    {
        // No point to search around: everybody in the world gets it, with
        // the NaN components as 0 so that no client is handed a NaN.
        SPositionedNotice notice = {nWorld, nValue, CVector(NanAsZero(fX), NanAsZero(fY), NanAsZero(fZ))};
        if (m_pPlayerPool == nullptr)
            return;
        SPoolLink *pSentinel = m_pPlayerPool->GetActiveList();
        // The list is a ring closed by the sentinel, which carries no player; in an empty list the
        // sentinel follows itself and the loop body does not run. The next link is read after the
        // send, so the send must not unlink the player.
        for (SPoolLink *pLink = pSentinel->m_pNext; pLink != pSentinel; pLink = pLink->m_pNext)
            SendPositionedNoticeToPlayer(static_cast<CPlayer *>(pLink->m_pOwner), &notice);
        return;
    }
    SPositionedNotice notice = {nWorld, nValue, CVector(fX, fY, fZ)};
    if (m_pStreamer != nullptr)
        m_pStreamer->GetPlayerGrid()->ForEachNear(fX, fY, POSITIONED_NOTICE_RADIUS, SendPositionedNoticeToPlayer,
                                                  &notice);
}

// Copies the facts out, so the caller can go on using them without holding a pointer to the
// vehicle.
bool FindNoticeVehicle(int32_t nVehicle, SNoticeVehicle &out)
{
    const CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return false;
    out.nId = pVehicle->GetId();
    out.nModel = pVehicle->GetModel();
    out.nWorld = pVehicle->GetWorld();
    out.vecPosition = pVehicle->GetPosition();
    out.rotation = pVehicle->GetRotation();
    return true;
}
