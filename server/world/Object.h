// A placed world model that plugins create, move, rotate, fade and delete.
// Objects are the only entities that move on their own: a timed move or
// rotation is stored as its start, target and times and brought up to date
// only when read (lazily, from the cached tick time), by the tick every
// 300 ms and at its end. Clients get the start, target and duration and
// animate the motion themselves.
//
// Every operation that changes state, the tick step, the two reports and the
// stream-in message do nothing once the object is marked for deletion.
// Main thread only.
#pragma once

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"
#include "server/refcounter/PoolLink.h"
#include "server/world/SpatialGrid.h"

#include <cstdint>

class CObjectPool;
class CPlayer;
class CWireWriter;

class CObject : public IRefCounter
{
public:
    // Steps 1 to 3 of the creation: the fields, the live list, the grid cell.
    // The pool stores the object in its slot and then calls StreamIn.
    CObject(CObjectPool *pPool, uint16_t nId, uint16_t nModel, uint16_t nWorld, const CVector &vecPosition,
            uint8_t nAlpha);

    int32_t GetPluginNumber() const override { return m_nId; }

    // Streams the new object in for every player in range (message 208).
    void StreamIn();

    uint16_t GetId() const { return m_nId; }
    uint16_t GetModel() const { return m_nModel; }
    uint16_t GetWorld() const { return m_nWorld; }
    uint8_t GetAlpha() const { return m_nAlpha; }
    uint8_t GetReportFlags() const { return m_nReportFlags; }
    bool IsMoving() const;
    bool IsRotating() const;

    // Bring a motion in progress up to date first.
    const CVector &GetPosition();
    const CQuaternion &GetRotation();
    CVector GetRotationEuler();

    void SetPosition(float fX, float fY, float fZ);
    void MoveTo(float fX, float fY, float fZ, int32_t nDurationMs);
    void MoveBy(float fX, float fY, float fZ, int32_t nDurationMs);
    void SetRotation(const CQuaternion &quat);
    void RotateTo(const CQuaternion &quat, int32_t nDurationMs);
    // False, changing nothing, when the product would not be finite.
    bool RotateBy(const CQuaternion &quat, int32_t nDurationMs);
    void RotateToEuler(float fX, float fY, float fZ, int32_t nDurationMs);
    bool RotateByEuler(float fX, float fY, float fZ, int32_t nDurationMs);
    // The fade time travels (its low 16 bits) but is not stored.
    void SetAlpha(uint8_t nAlpha, int32_t nFadeMs);
    void SetReportFlag(uint8_t nBit, bool bOn);
    void SetReportFlags(uint8_t nFlags);
    void SetWorld(uint16_t nWorld);

    // Client reports, raised to the plugins only when the reporter has the
    // object streamed in. The caller holds both locked.
    void ReportTouched(CPlayer &player);
    void ReportShot(CPlayer &player, uint8_t nWeapon);

    // The streamer's stream-in and stream-out messages (208, 209) to one
    // viewer; the other messages are built once for all the observers.
    void SendCreateTo(uint32_t nViewer);
    void SendDestroyTo(uint32_t nViewer) const;

    // The tick's step: the 300 ms refresh of a move and the end of a motion.
    void Process();

    SGridLink *GetGridLink() { return &m_GridLink; }
    SPoolLink &GetPoolLink() { return m_PoolLink; }

protected:
    // Streams the object out for its viewers, raises the pool-change event,
    // leaves its grid cell and live list and frees its slot.
    ~CObject() override;

private:
    void StartMove(int32_t nDurationMs);
    void StartRotation(int32_t nDurationMs);
    void FinishRotation();
    void MoveGridCell();
    void UpdateStreaming();

    void WriteAlpha(CWireWriter &writer, int32_t nFadeMs) const;
    void WriteReportFlags(CWireWriter &writer) const;
    void WriteRotate(CWireWriter &writer) const;
    void WriteMove(CWireWriter &writer) const;
    void WriteRotation(CWireWriter &writer) const;
    void WritePosition(CWireWriter &writer) const;
    void SendToObservers(const CWireWriter &writer) const;

    CObjectPool *m_pPool;
    uint16_t m_nId;
    uint16_t m_nWorld;
    uint16_t m_nModel;
    uint8_t m_nAlpha;
    uint8_t m_nReportFlags = 0;
    CSpatialGrid *m_pGrid;
    SGridLink m_GridLink;
    SPoolLink m_PoolLink;
    CVector m_vecPosition;
    CQuaternion m_quatRotation;
    uint32_t m_nMoveStartTime = 0;
    uint32_t m_nMoveEndTime = 0;
    uint32_t m_nMoveUpdateTime = 0;
    CVector m_vecMoveStart;
    CVector m_vecMoveTarget;
    uint32_t m_nRotateStartTime = 0;
    uint32_t m_nRotateEndTime = 0;
    uint32_t m_nRotateUpdateTime = 0;
    CQuaternion m_quatRotateStart;
    CQuaternion m_quatRotateTarget;
};
