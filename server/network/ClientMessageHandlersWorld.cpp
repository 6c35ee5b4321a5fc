// 177 to 183 and 186: the sender's reports about vehicles, objects, pickups,
// key binds and checkpoints, handed to the subsystems that own them.
#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireReader.h"
#include "server/network/ClientMessageHandlersCommon.h"
#include "server/network/ClientReportTargets.h"
#include "server/network/ConnectionSlots.h"

namespace
{
// The id is passed on unchanged, so whether such a pickup exists is left to ApplyPickupClaim.
int32_t HandlePickupClaim(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nPickupId = reader.ReadUInt32();
    // Joined is a state of the slot, while the player comes from a separate look-up that can find
    // nobody. The claim is then dropped without a log line here.
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        ApplyPickupClaim(*pPlayer, nPickupId);
    return 0;
}

// Reads seven bytes: a 16-bit vehicle id, then a 32-bit and an 8-bit value that go no further.
int32_t HandleVehicleExploded(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nVehicle = reader.ReadUInt16();
    // These two reads only step over the rest of the message. A field added behind them would need
    // them to stay in place.
    reader.ReadUInt32();
    reader.ReadUInt8();
    // A slot without a player does not stop the report: it goes on with -1 as the sender, so the
    // target must accept that value.
    ApplyVehicleExplosionReport(World::FindPlayer(nSlot) != nullptr ? nSlot : -1, nVehicle);
    return 0;
}

// Any flag byte other than 0 counts as set: 0 gives false, 1 and 255 both give true.
int32_t HandleVehicleFlag(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nVehicle = reader.ReadUInt16();
    uint8_t nFlag = reader.ReadUInt8();
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        ApplyVehicleFlagReport(*pPlayer, nVehicle, nFlag != 0);
    return 0;
}

// The station goes on as the byte that was sent, so ApplyVehicleRadioReport can receive any value
// from 0 to 255.
int32_t HandleVehicleRadio(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nVehicle = reader.ReadUInt16();
    uint8_t nStation = reader.ReadUInt8();
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        ApplyVehicleRadioReport(*pPlayer, nVehicle, nStation);
    return 0;
}

// Object reports run through WithSenderLocked instead of a plain look-up. Id and weapon are
// decoded first, so the callback does nothing but pass them on.
int32_t HandleObjectShot(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nObject = reader.ReadUInt16();
    uint8_t nWeapon = reader.ReadUInt8();
    WithSenderLocked(nSlot, [&](CPlayer &player) { ApplyObjectShotReport(player, nObject, nWeapon); });
    return 0;
}

// Carries the object id alone and takes the same path as a shot, without a weapon.
int32_t HandleObjectTouched(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nObject = reader.ReadUInt16();
    WithSenderLocked(nSlot, [&](CPlayer &player) { ApplyObjectTouchedReport(player, nObject); });
    return 0;
}

// The only handler here that never looks the player up: the target gets the slot number and has to
// cope with a slot that has no player.
int32_t HandleKeyBind(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nBind = reader.ReadUInt8();
    uint8_t nState = reader.ReadUInt8();
    // Only the value 1 means pressed. 0, 2 and 255 all count as released, unlike the vehicle flag,
    // where any value but 0 is true.
    ApplyKeyBindReport(nSlot, nBind, nState == 1);
    return 0;
}

// The entered mark is read with ReadFlag, not as a whole byte like the vehicle flag, so the two
// layouts are not interchangeable.
int32_t HandleCheckpointCrossed(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nCheckpoint = reader.ReadUInt16();
    bool bEntered = reader.ReadFlag();
    WithSenderLocked(nSlot, [&](CPlayer &player) { ApplyCheckpointCrossing(player, nCheckpoint, bEntered); });
    return 0;
}
} // namespace

// Every handler bound here calls DropUnlessJoined before it reads its payload, and a new one must
// do the same. pTransport must not be null.
void RegisterWorldMessageHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(CPKT_PICKUP_CLAIM, HandlePickupClaim);
    pTransport->RegisterHandler(CPKT_VEHICLE_EXPLODED, HandleVehicleExploded);
    pTransport->RegisterHandler(CPKT_VEHICLE_FLAG, HandleVehicleFlag);
    pTransport->RegisterHandler(CPKT_VEHICLE_RADIO, HandleVehicleRadio);
    pTransport->RegisterHandler(CPKT_OBJECT_SHOT, HandleObjectShot);
    pTransport->RegisterHandler(CPKT_OBJECT_TOUCHED, HandleObjectTouched);
    pTransport->RegisterHandler(CPKT_KEY_BIND, HandleKeyBind);
    pTransport->RegisterHandler(CPKT_CHECKPOINT_CROSSED, HandleCheckpointCrossed);
}
