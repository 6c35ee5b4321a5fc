// An object's state, its timed motion and its reports. The messages it sends
// are in ObjectMessages.cpp.
#include "server/world/Object.h"

#include "common/WireWriter.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/platform/Time.h"
#include "server/players/Player.h"
#include "server/world/EntityObservers.h"
#include "server/world/ObjectPool.h"

namespace
{
// The tick refreshes a moving object's position, and so its grid cell, at
// most this often.
constexpr uint32_t OBJECT_MOVE_REFRESH_MS = 300;

// A negative duration counts as zero and so ends in an immediate set. A plain cast would turn -1
// into 4294967295 ms.
uint32_t NonNegative(int32_t nDurationMs)
{
    return nDurationMs < 0 ? 0u : static_cast<uint32_t>(nDurationMs);
}

// The share of a motion that has passed, in single precision as the
// clients compute it.
float Progress(uint32_t nNow, uint32_t nStart, uint32_t nEnd)
{
    // Start 1000, end 3000 and now 1500 give 0.25. The unsigned differences stay right when the
    // clock wraps. The two ends must differ, which holds because motions of zero length are never
    // left running.
    return static_cast<float>(nNow - nStart) / static_cast<float>(nEnd - nStart);
}

float Interpolate(float fStart, float fTarget, float t)
{
    // From 20 to 10 at 0.25 this gives -10 * 0.25 + 20 = 17.5.
    return (fTarget - fStart) * t + fStart;
}
} // namespace

CObject::CObject(CObjectPool *pPool, uint16_t nId, uint16_t nModel, uint16_t nWorld, const CVector &vecPosition,
                 uint8_t nAlpha)
    : m_pPool(pPool), m_nId(nId), m_nWorld(nWorld), m_nModel(nModel), m_nAlpha(nAlpha), m_pGrid(nullptr),
      m_vecPosition(vecPosition)
{
    LinkAtHead(m_pPool->GetLiveList(), m_PoolLink, this);
    if (CStreamer *pStreamer = World::Streamer())
    {
        // Without a streamer at creation the grid pointer stays null, which MoveGridCell and the
        // destructor test for.
        m_pGrid = pStreamer->GetObjectGrid();
        m_pGrid->Insert(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    }
}

// The order matters: streaming out looks the object up by its slot to send the destroy message, so
// the slot is cleared last, after the event and the unlinking.
CObject::~CObject()
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->RemoveObject(m_nId);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_OBJECT, m_nId, true);
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    Unlink(m_PoolLink);
    m_pPool->ClearSlot(m_nId);
}

void CObject::StreamIn()
{
    UpdateStreaming();
}

bool CObject::IsMoving() const
{
    // Compares the last refresh, not the clock, with the end. A move whose time has run out
    // therefore still counts as moving until GetPosition settles it; the zeroed times then read as
    // not moving.
    return IsTimeBefore(m_nMoveUpdateTime, m_nMoveEndTime);
}

bool CObject::IsRotating() const
{
    return IsTimeBefore(m_nRotateUpdateTime, m_nRotateEndTime);
}

const CVector &CObject::GetPosition()
{
    // Once marked for deletion, the object keeps answering with its last stored position.
    if (IsMarkedForDeletion() || !IsMoving())
        return m_vecPosition;
    const uint32_t nNow = World::Now();
    if (IsTimeAtOrPast(nNow, m_nMoveEndTime))
    {
        // The target is copied rather than interpolated, so the object lands on it exactly however
        // late this read comes.
        m_vecPosition = m_vecMoveTarget;
        m_nMoveStartTime = m_nMoveEndTime = m_nMoveUpdateTime = 0;
    }
    else
    {
        const float t = Progress(nNow, m_nMoveStartTime, m_nMoveEndTime);
        // Computed from the fixed start each time, not from the previous position, so the number
        // of reads in between does not change the path or add up rounding errors.
        m_vecPosition.x = Interpolate(m_vecMoveStart.x, m_vecMoveTarget.x, t);
        m_vecPosition.y = Interpolate(m_vecMoveStart.y, m_vecMoveTarget.y, t);
        m_vecPosition.z = Interpolate(m_vecMoveStart.z, m_vecMoveTarget.z, t);
        m_nMoveUpdateTime = nNow;
    }
    // A plain read can thus change the object's grid cell.
    MoveGridCell();
    return m_vecPosition;
}

// Works as GetPosition does, with a spherical blend between start and target and no grid cell to
// update.
const CQuaternion &CObject::GetRotation()
{
    if (IsMarkedForDeletion() || !IsRotating())
        return m_quatRotation;
    const uint32_t nNow = World::Now();
    if (IsTimeAtOrPast(nNow, m_nRotateEndTime))
    {
        m_quatRotation = m_quatRotateTarget;
        m_nRotateStartTime = m_nRotateEndTime = m_nRotateUpdateTime = 0;
    }
    else
    {
        m_quatRotation.Slerp(m_quatRotateStart, m_quatRotateTarget,
                             Progress(nNow, m_nRotateStartTime, m_nRotateEndTime));
        m_nRotateUpdateTime = nNow;
    }
    return m_quatRotation;
}

CVector CObject::GetRotationEuler()
{
    return GetRotation().ToEuler();
}

void CObject::SetPosition(float fX, float fY, float fZ)
{
    if (IsMarkedForDeletion())
        return;
    m_vecPosition = CVector(fX, fY, fZ);
    // Cancels a running move; otherwise the next GetPosition would put the object back on the old
    // path.
    m_nMoveStartTime = m_nMoveEndTime = m_nMoveUpdateTime = 0;
    // Clamped before the grid, the streamer and the message use it, so all three work from the
    // same point.
    CServer::ClampPosition(m_vecPosition);
    MoveGridCell();
    // The re-test comes first, so a player who streams it in now gets the
    // position message too.
    UpdateStreaming();
    CWireWriter writer;
    WritePosition(writer);
    SendToObservers(writer);
}

void CObject::MoveTo(float fX, float fY, float fZ, int32_t nDurationMs)
{
    if (IsMarkedForDeletion())
        return;
    // Read before the target is replaced, because GetPosition still needs the old target to place
    // a moving object.
    m_vecMoveStart = GetPosition();
    m_vecMoveTarget = CVector(fX, fY, fZ);
    StartMove(nDurationMs);
}

void CObject::MoveBy(float fX, float fY, float fZ, int32_t nDurationMs)
{
    if (IsMarkedForDeletion())
        return;
    // This may settle a move that has just run out, so IsMoving is asked only afterwards.
    m_vecMoveStart = GetPosition();
    // During a move the offset adds to the pending target, so two moves by
    // one unit end two units away.
    if (!IsMoving())
        m_vecMoveTarget = m_vecMoveStart;
    // An object at x 5 on its way to 10, moved by 1, starts again from 5 towards 11 with the new
    // duration.
    m_vecMoveTarget.Add(CVector(fX, fY, fZ));
    StartMove(nDurationMs);
}

// The common end of MoveTo and MoveBy, once the start and target are set.
// The grid cell follows through the tick, not through a streaming re-test.
void CObject::StartMove(int32_t nDurationMs)
{
    const uint32_t nNow = World::Now();
    m_nMoveStartTime = nNow;
    m_nMoveUpdateTime = nNow;
    m_nMoveEndTime = nNow + NonNegative(nDurationMs);
    CServer::ClampPosition(m_vecMoveTarget);
    // With equal times IsMoving would be false at once and the target never reached. SetPosition
    // places the object, clears the times and sends a position message instead of a move.
    if (m_nMoveStartTime == m_nMoveEndTime)
    {
        SetPosition(m_vecMoveTarget.x, m_vecMoveTarget.y, m_vecMoveTarget.z);
        return;
    }
    CWireWriter writer;
    WriteMove(writer);
    SendToObservers(writer);
}

void CObject::SetRotation(const CQuaternion &quat)
{
    if (IsMarkedForDeletion())
        return;
    // Ends any running rotation, so that GetRotation does not overwrite the value set below.
    m_nRotateStartTime = m_nRotateEndTime = m_nRotateUpdateTime = 0;
    m_quatRotation = quat;
    CWireWriter writer;
    WriteRotation(writer);
    SendToObservers(writer);
}

void CObject::RotateTo(const CQuaternion &quat, int32_t nDurationMs)
{
    if (IsMarkedForDeletion())
        return;
    // Must precede StartRotation, since GetRotation works from the old times and target.
    m_quatRotateStart = GetRotation();
    StartRotation(nDurationMs);
    // Kept exactly as given, not normalised.
    m_quatRotateTarget = quat;
    FinishRotation();
}

bool CObject::RotateBy(const CQuaternion &quat, int32_t nDurationMs)
{
    if (IsMarkedForDeletion())
        return true;
    const CQuaternion quatStart = GetRotation();
    // Tested before the times change: during a rotation the given one is
    // applied after the pending target.
    CQuaternion quatTarget = IsRotating() ? m_quatRotateTarget : quatStart;
    quatTarget.Multiply(quat);
    // On refusal a running rotation carries on to its old target; GetRotation above has only
    // brought it up to date.
    if (!IsFinite(quatTarget))
        return false;
    m_quatRotateStart = quatStart;
    StartRotation(nDurationMs);
    m_quatRotateTarget = quatTarget;
    FinishRotation();
    return true;
}

// Sets the times only. The callers store the target before FinishRotation, which reads it.
void CObject::StartRotation(int32_t nDurationMs)
{
    const uint32_t nNow = World::Now();
    m_nRotateStartTime = nNow;
    m_nRotateUpdateTime = nNow;
    m_nRotateEndTime = nNow + NonNegative(nDurationMs);
}

void CObject::FinishRotation()
{
    // As in StartMove, a zero duration becomes an immediate set, which also clears the times.
    if (m_nRotateStartTime == m_nRotateEndTime)
    {
        SetRotation(m_quatRotateTarget);
        return;
    }
    CWireWriter writer;
    WriteRotate(writer);
    SendToObservers(writer);
}

void CObject::RotateToEuler(float fX, float fY, float fZ, int32_t nDurationMs)
{
    RotateTo(CQuaternion(CVector(fX, fY, fZ)), nDurationMs);
}

bool CObject::RotateByEuler(float fX, float fY, float fZ, int32_t nDurationMs)
{
    // The angles become a quaternion that is multiplied on; they are not added to the current
    // Euler angles.
    return RotateBy(CQuaternion(CVector(fX, fY, fZ)), nDurationMs);
}

void CObject::SetAlpha(uint8_t nAlpha, int32_t nFadeMs)
{
    if (IsMarkedForDeletion())
        return;
    // Sent also when unchanged: the fade itself is what the plugin asks for.
    m_nAlpha = nAlpha;
    CWireWriter writer;
    // The fade time exists only in this message: a player who streams the object in during the
    // fade gets the final alpha at once.
    WriteAlpha(writer, nFadeMs);
    SendToObservers(writer);
}

void CObject::SetReportFlag(uint8_t nBit, bool bOn)
{
    // With flags 5, turning bit 4 off leaves 1. Setting a bit that is already set changes nothing,
    // so SetReportFlags sends no message.
    SetReportFlags(bOn ? static_cast<uint8_t>(m_nReportFlags | nBit) : static_cast<uint8_t>(m_nReportFlags & ~nBit));
}

void CObject::SetReportFlags(uint8_t nFlags)
{
    if (IsMarkedForDeletion() || nFlags == m_nReportFlags)
        return;
    m_nReportFlags = nFlags;
    CWireWriter writer;
    WriteReportFlags(writer);
    SendToObservers(writer);
}

void CObject::SetWorld(uint16_t nWorld)
{
    if (IsMarkedForDeletion() || nWorld == m_nWorld)
        return;
    m_nWorld = nWorld;
    // The new world has no message of its own; players learn of it only through the streamer's
    // re-test.
    UpdateStreaming();
}

void CObject::ReportTouched(CPlayer &player)
{
    CStreamer *pStreamer = World::Streamer();
    if (IsMarkedForDeletion() || pStreamer == nullptr || !pStreamer->IsObjectStreamed(player.GetIndex(), m_nId))
        return;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnObjectTouched(this, &player);
}

// Passes the same streaming test as ReportTouched; the weapon goes to the plugin as reported.
void CObject::ReportShot(CPlayer &player, uint8_t nWeapon)
{
    CStreamer *pStreamer = World::Streamer();
    if (IsMarkedForDeletion() || pStreamer == nullptr || !pStreamer->IsObjectStreamed(player.GetIndex(), m_nId))
        return;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnObjectShot(this, &player, nWeapon);
}

void CObject::Process()
{
    if (IsMarkedForDeletion())
        return;
    const uint32_t nNow = World::Now();
    // The end is tested separately, so a move of 100 ms is settled on the first tick at or after
    // its end instead of waiting out the refresh interval. A GetPosition call from elsewhere
    // restarts that interval too.
    if (IsMoving() &&
        (HasMoreThanElapsed(nNow, m_nMoveUpdateTime, OBJECT_MOVE_REFRESH_MS) || IsTimeAtOrPast(nNow, m_nMoveEndTime)))
        GetPosition();
    // A rotation moves no grid cell: it is only finished here, never
    // interpolated by the tick.
    if (IsRotating() && IsTimeAtOrPast(nNow, m_nRotateEndTime))
        GetRotation();
}

void CObject::MoveGridCell()
{
    if (m_pGrid != nullptr)
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
}

void CObject::UpdateStreaming()
{
    // The streamer is given only the id, so the slot must already be filled; this is why the
    // constructor does not stream the object in itself.
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdateObject(m_nId);
}

void CObject::SendToObservers(const CWireWriter &writer) const
{
    SendToStreamObservers(STREAM_KIND_OBJECT, m_nId, writer);
}
