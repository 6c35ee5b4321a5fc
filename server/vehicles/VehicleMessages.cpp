// The server's messages about a vehicle and the three audiences they go to.
// Each message is written once and handed to the transport once for all its
// receivers; the per-player senders are what the streamer calls when it
// creates or removes the vehicle on one client.
#include "server/vehicles/Vehicle.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/players/SyncRecords.h"
#include "server/world/EntityObservers.h"
#include "server/world/Streamer.h"

namespace
{
// Without a transport the message is dropped silently, so the senders below need no null check of
// their own.
void SendTo(uint32_t nPlayer, const CWireWriter &writer)
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(static_cast<int32_t>(nPlayer), writer);
}

// One call serves the whole list. An empty list sends nothing, which is what SendToOccupants
// relies on when no one is left to tell.
void SendToSlots(const int32_t *pSlots, uint32_t nCount, const CWireWriter &writer)
{
    if (g_pNetTransport != nullptr && nCount > 0)
        g_pNetTransport->SendToPlayers(pSlots, nCount, writer);
}
} // namespace

// Writes the common head, message number then 16-bit vehicle id. Whatever a message adds must
// follow it, so this has to be the first write into the writer.
void CVehicle::WriteIdMessage(CWireWriter &writer, int nNumber) const
{
    writer.WriteMessageId(nNumber);
    writer.WriteUInt16(m_usId);
}

// The order and width of these writes are the wire layout, so a field moved or resized here must
// change in the client's reader too. The respawn counter goes along because reports carrying an
// older counter are dropped after a respawn.
void CVehicle::WriteCreate(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_CREATE);
    writer.WriteUInt16(m_usRespawnCounter);
    writer.WriteUInt16(m_usModel);
    WriteVectorBlock(writer, m_vecPosition);
    WriteQuaternionBlock(writer, m_quatRotation);
    writer.WriteUInt8(m_ucColour1);
    writer.WriteUInt8(m_ucColour2);
    writer.WriteFloat(m_fHealth);
    writer.WriteUInt32(m_uDamage);
    // The wrecked message reaches only those observing at the explosion. Folding the state into
    // the options byte tells a client that streams the wreck in later.
    writer.WriteUInt8(static_cast<uint8_t>(m_ucOptions | (m_bWrecked ? VEHICLE_WRECKED_WIRE_BIT : 0)));
    writer.WriteUInt8(m_ucExtraOption);
}

void CVehicle::WritePosition(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_POSITION);
    WriteVectorBlock(writer, m_vecPosition);
}

void CVehicle::WriteRotation(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_ROTATION);
    WriteQuaternionBlock(writer, m_quatRotation);
}

void CVehicle::WriteColours(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_COLOURS);
    writer.WriteUInt8(m_ucColour1);
    writer.WriteUInt8(m_ucColour2);
}

void CVehicle::WriteHealth(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_HEALTH);
    writer.WriteFloat(m_fHealth);
}

void CVehicle::WriteOptions(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_OPTIONS);
    // Masked to the option bits, and without the wrecked bit that WriteCreate adds: a change of
    // options says nothing about the wreck.
    writer.WriteUInt8(static_cast<uint8_t>(m_ucOptions & VEHICLE_OPTION_BITS));
    writer.WriteUInt8(m_ucExtraOption);
}

void CVehicle::WriteRadio(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_RADIO);
    writer.WriteUInt8(m_ucRadio);
    writer.WriteFlag(m_bRadioFlag != 0);
}

void CVehicle::WriteVectorMessage(CWireWriter &writer, int nNumber, const CVector &vec) const
{
    WriteIdMessage(writer, nNumber);
    WriteVectorBlock(writer, vec);
}

void CVehicle::WriteDamageData(CWireWriter &writer) const
{
    WriteIdMessage(writer, PKT_VEHICLE_DAMAGE_DATA);
    writer.WriteUInt32(m_uDamage);
}

// Builds one message for one player: fnWrite fills a fresh writer, which is sent before it goes
// out of scope.
template <typename TWrite> static void SendWritten(uint32_t nPlayer, TWrite fnWrite)
{
    CWireWriter writer;
    fnWrite(writer);
    SendTo(nPlayer, writer);
}

// The create message goes first, so that the client is told of the vehicle before the rules that
// refer to it.
void CVehicle::SendCreate(uint32_t nPlayer) const
{
    SendWritten(nPlayer, [this](CWireWriter &writer) { WriteCreate(writer); });
    // Every stream-in carries the vehicle's own handling rules.
    CHandlingRules::SendVehicleRulesTo(static_cast<int32_t>(nPlayer), *this);
}

// The head alone is the whole message; the id is all it has to carry.
void CVehicle::SendDestroy(uint32_t nPlayer) const
{
    SendWritten(nPlayer, [this](CWireWriter &writer) { WriteIdMessage(writer, PKT_VEHICLE_DESTROY); });
}

void CVehicle::SendOptions(uint32_t nPlayer) const
{
    SendWritten(nPlayer, [this](CWireWriter &writer) { WriteOptions(writer); });
}

void CVehicle::SendToObservers(const CWireWriter &writer) const
{
    SendToStreamObservers(STREAM_KIND_VEHICLE, m_usId, writer);
}

void CVehicle::SendToSyncSource(const CWireWriter &writer) const
{
    // The stored source can be VEHICLE_NO_PLAYER or the slot of a player who has left, so it is
    // looked up before sending.
    if (World::FindPlayer(m_ucSyncSource) != nullptr)
        SendTo(m_ucSyncSource, writer);
}

// Collects the occupants' slots, leaves out pExcept if given, and sends once to the rest. With
// occupants 4, 7 and 9 and pExcept in slot 7, the list becomes 4, 9 and nCount is 2.
void CVehicle::SendToOccupants(const CWireWriter &writer, const CPlayer *pExcept) const
{
    // Room for the driver and every passenger seat; both arrays must keep this size.
    uint8_t aOccupants[1 + VEHICLE_PASSENGER_SEATS];
    int nOccupants = GetOccupants(aOccupants);
    // GetOccupants fills bytes while the transport takes 32-bit slots, hence the second array.
    int32_t anSlots[1 + VEHICLE_PASSENGER_SEATS];
    uint32_t nCount = 0;
    for (int i = 0; i < nOccupants; ++i)
    {
        if (pExcept == nullptr || aOccupants[i] != pExcept->GetIndex())
            anSlots[nCount++] = aOccupants[i];
    }
    SendToSlots(anSlots, nCount, writer);
}
