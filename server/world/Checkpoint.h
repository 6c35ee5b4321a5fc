// A zone with a position, a radius, a colour and a sphere flag for the
// clients, meant for every player or for one owner alone. The server keeps
// and streams checkpoints and passes on the crossings clients report; it
// tests no crossing itself. The setters and the stream-in message do nothing
// once the checkpoint is marked for deletion. Main thread only.
#pragma once

#include "server/core/Vector.h"
#include "server/refcounter/PoolLink.h"
#include "server/world/SpatialGrid.h"

#include <cstdint>

class CCheckpointPool;
class CPlayer;
class CWireWriter;

class CCheckpoint : public IRefCounter
{
public:
    // Stores the fields (the position clamped into the world box), links the
    // checkpoint into its pool's live list and its grid cell. The pool
    // stores it in its slot and then calls StreamIn.
    CCheckpoint(CCheckpointPool *pPool, uint16_t nId, CPlayer *pOwner, uint8_t nSphere, uint16_t nWorld,
                const CVector &vecPosition, uint8_t nRed, uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha, float fRadius);

    int32_t GetPluginNumber() const override { return m_nId; }

    // Streams it in for every eligible player in range (message 228).
    void StreamIn();

    uint16_t GetId() const { return m_nId; }
    const CVector &GetPosition() const { return m_vecPosition; }
    float GetRadius() const { return m_fRadius; }
    uint16_t GetWorld() const { return m_nWorld; }
    bool IsSphere() const { return m_nSphere != 0; }
    // Each colour byte through its output; a null output is skipped.
    void GetColour(uint8_t *pnRed, uint8_t *pnGreen, uint8_t *pnBlue, uint8_t *pnAlpha) const;

    // The owner's reference holds his player id, which carries the
    // generation of his slot: once he has left, it names nobody, not even a
    // later player in the same slot.
    bool HasOwner() const { return m_bHasOwner; }
    // Null for a checkpoint meant for everybody and for one whose owner has
    // left.
    CPlayer *GetOwner() const;

    void SetColour(uint8_t nRed, uint8_t nGreen, uint8_t nBlue, uint8_t nAlpha);
    void SetPosition(float fX, float fY, float fZ);
    void SetRadius(float fRadius);
    void SetWorld(uint16_t nWorld);

    // The streamer's stream-in and stream-out messages (228, 229).
    void SendCreateTo(uint32_t nViewer) const;
    void SendDestroyTo(uint32_t nViewer) const;

    SGridLink *GetGridLink() { return &m_GridLink; }

protected:
    // Streams it out for its viewers, raises the pool-change event, leaves
    // its grid cell and live list and frees its slot.
    ~CCheckpoint() override;

private:
    void UpdateStreaming();
    void SendToObservers(const CWireWriter &writer) const;

    CCheckpointPool *m_pPool;
    CSpatialGrid *m_pGrid = nullptr;
    SGridLink m_GridLink;
    SPoolLink m_PoolLink;
    uint16_t m_nId;
    uint8_t m_nSphere;
    uint16_t m_nWorld;
    CVector m_vecPosition;
    float m_fRadius;
    uint8_t m_nRed;
    uint8_t m_nGreen;
    uint8_t m_nBlue;
    uint8_t m_nAlpha;
    bool m_bHasOwner;
    uint8_t m_nOwnerSlot;
    uint32_t m_nOwnerId;
};
