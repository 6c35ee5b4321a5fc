// 147 to 151: the synchronisation reports, taken only while the server runs.
// The echoed sequence is raised before the intake judges the report.
#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/network/ClientMessageHandlersCommon.h"
#include "server/network/ClientReportTargets.h"
#include "server/network/ConnectionSlots.h"
#include "server/players/PlayerRelay.h"
#include "server/players/SyncRecords.h"

namespace
{
// A missing server object counts as not running, so the pointer is tested before the call.
bool IsServerRunning()
{
    return g_pServer != nullptr && g_pServer->IsRunning();
}

// The payload is the acknowledged number, then the record. Both are decoded before the player is
// looked up, so the callback only applies finished values. A dropped report and an applied one
// both answer 0.
int32_t HandleOnFootSync(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nAcknowledged = reader.ReadUInt32();
    SOnFootSyncRecord record;
    ReadRecord(reader, record);
    if (!IsServerRunning())
        return 0;
    // The lambda holds its locals by reference, so it may only run while this handler is still on
    // the stack.
    WithSenderLocked(nSlot, [&](CPlayer &player) {
        player.AcknowledgeServerSet(nAcknowledged);
        player.ProcessOnFootSync(record, true);
    });
    return 0;
}

// The message carries a full on-foot record ahead of the aim record. The reader moves forward
// through the payload, so the two reads must keep this order, or the aim fields would be filled
// from on-foot bytes.
int32_t HandleAimSync(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nAcknowledged = reader.ReadUInt32();
    SOnFootSyncRecord record;
    SAimSyncRecord aim;
    ReadRecord(reader, record);
    ReadRecord(reader, aim);
    if (!IsServerRunning())
        return 0;
    WithSenderLocked(nSlot, [&](CPlayer &player) {
        player.AcknowledgeServerSet(nAcknowledged);
        player.ProcessAimSync(record, aim);
    });
    return 0;
}

// The driver's own record is decoded into fields, while the vehicle part behind it stays a raw
// block of VEHICLE_SYNC_RECORD_SIZE bytes. Both go to the player in one call, so they are judged
// together.
int32_t HandleDriverSync(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nAcknowledged = reader.ReadUInt32();
    SDriverSyncRecord record;
    ReadRecord(reader, record);
    CWireBlock vehicle;
    reader.ReadBlock(vehicle, VEHICLE_SYNC_RECORD_SIZE);
    if (!IsServerRunning())
        return 0;
    WithSenderLocked(nSlot, [&](CPlayer &player) {
        player.AcknowledgeServerSet(nAcknowledged);
        player.ProcessDriverSync(record, vehicle);
    });
    return 0;
}

// Same path as the driver's report, but no vehicle block follows the record.
int32_t HandlePassengerSync(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nAcknowledged = reader.ReadUInt32();
    SPassengerSyncRecord record;
    ReadRecord(reader, record);
    if (!IsServerRunning())
        return 0;
    WithSenderLocked(nSlot, [&](CPlayer &player) {
        player.AcknowledgeServerSet(nAcknowledged);
        player.ProcessPassengerSync(record);
    });
    return 0;
}

// Unlike the four reports above, this one has no acknowledged number: it opens with the vehicle id
// and the respawn counter, 16 bits each, and the raw block follows.
int32_t HandleVehicleSync(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nVehicle = reader.ReadUInt16();
    uint16_t nRespawnCounter = reader.ReadUInt16();
    CWireBlock record;
    reader.ReadBlock(record, VEHICLE_SYNC_RECORD_SIZE);
    // The player only has to exist. The target takes the slot number, so no player reference is
    // passed on.
    if (!IsServerRunning() || World::FindPlayer(nSlot) == nullptr)
        return 0;
    ApplyVehicleSyncReport(nSlot, nVehicle, nRespawnCounter, record);
    return 0;
}
} // namespace

// The numbers tie each payload layout to its decoder, so a changed layout needs its handler
// changed with it. pTransport must not be null.
void RegisterSyncMessageHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(CPKT_ONFOOT_SYNC, HandleOnFootSync);
    pTransport->RegisterHandler(CPKT_AIM_SYNC, HandleAimSync);
    pTransport->RegisterHandler(CPKT_DRIVER_SYNC, HandleDriverSync);
    pTransport->RegisterHandler(CPKT_PASSENGER_SYNC, HandlePassengerSync);
    pTransport->RegisterHandler(CPKT_VEHICLE_SYNC, HandleVehicleSync);
}
