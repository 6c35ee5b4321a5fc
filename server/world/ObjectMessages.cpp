// The messages about one object: built here field by field, sent to one
// viewer or to every player who has the object streamed in. All of them go
// with high priority, reliable and ordered on channel 0 (the transport's
// table for 208 to 215).
#include "server/world/Object.h"

#include "common/MessageNumbers.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/SyncRecords.h"
#include "server/world/EntityObservers.h"

namespace
{
// Motion bits of the create message.
constexpr uint8_t OBJECT_CREATE_MOVING = 1;
constexpr uint8_t OBJECT_CREATE_ROTATING = 2;

// The duration fields of 212 and 213 hold 16 bits; the server itself keeps
// the whole duration.
uint16_t LowBits(uint32_t nValue)
{
    return static_cast<uint16_t>(nValue & 0xFFFF);
}
} // namespace

// A viewer who streams the object in mid-motion gets where it is now, the
// time left and the targets; a motion that has just ended was finished by
// the updates and sends no remainder.
void CObject::SendCreateTo(uint32_t nViewer)
{
    if (IsMarkedForDeletion())
        return;
    GetPosition();
    GetRotation();
    const uint32_t nNow = World::Now();
    const uint8_t nMotion =
        static_cast<uint8_t>((IsMoving() ? OBJECT_CREATE_MOVING : 0) | (IsRotating() ? OBJECT_CREATE_ROTATING : 0));
    CWireWriter writer(PKT_OBJECT_CREATE);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt16(m_nModel);
    writer.WriteUInt8(m_nAlpha);
    WriteVectorBlock(writer, m_vecPosition);
    WriteQuaternionBlock(writer, m_quatRotation);
    writer.WriteUInt8(m_nReportFlags);
    writer.WriteUInt8(nMotion);
    if ((nMotion & OBJECT_CREATE_MOVING) != 0)
    {
        writer.WriteUInt32(m_nMoveEndTime - nNow);
        WriteVectorBlock(writer, m_vecMoveTarget);
    }
    if ((nMotion & OBJECT_CREATE_ROTATING) != 0)
    {
        writer.WriteUInt32(m_nRotateEndTime - nNow);
        WriteQuaternionBlock(writer, m_quatRotateTarget);
    }
    SendToStreamViewer(nViewer, writer);
}

void CObject::SendDestroyTo(uint32_t nViewer) const
{
    CWireWriter writer(PKT_OBJECT_DESTROY);
    writer.WriteUInt16(m_nId);
    SendToStreamViewer(nViewer, writer);
}

void CObject::WriteAlpha(CWireWriter &writer, int32_t nFadeMs) const
{
    writer.WriteMessageId(PKT_OBJECT_ALPHA);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt8(m_nAlpha);
    writer.WriteUInt16(LowBits(static_cast<uint32_t>(nFadeMs)));
}

void CObject::WriteReportFlags(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_OBJECT_REPORT_FLAGS);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt8(m_nReportFlags);
}

void CObject::WriteRotate(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_OBJECT_ROTATE);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt16(LowBits(m_nRotateEndTime - m_nRotateStartTime));
    WriteQuaternionBlock(writer, m_quatRotateStart);
    WriteQuaternionBlock(writer, m_quatRotateTarget);
}

void CObject::WriteMove(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_OBJECT_MOVE);
    writer.WriteUInt16(m_nId);
    writer.WriteUInt16(LowBits(m_nMoveEndTime - m_nMoveStartTime));
    WriteVectorBlock(writer, m_vecMoveStart);
    WriteVectorBlock(writer, m_vecMoveTarget);
}

void CObject::WriteRotation(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_OBJECT_ROTATION);
    writer.WriteUInt16(m_nId);
    WriteQuaternionBlock(writer, m_quatRotation);
}

void CObject::WritePosition(CWireWriter &writer) const
{
    writer.WriteMessageId(PKT_OBJECT_POSITION);
    writer.WriteUInt16(m_nId);
    WriteVectorBlock(writer, m_vecPosition);
}
