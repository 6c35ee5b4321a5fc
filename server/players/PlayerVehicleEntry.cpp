// Getting into a vehicle and out of it. A client asks first; a granted
// request reserves a door and a seat and starts a deadline, and the client's
// first driver or passenger report for that vehicle completes the entry.
// Leaving is the one operation every path out of a vehicle takes. Only this
// file writes the vehicle's door, driver and passenger entries.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/players/PlayerJoinSteps.h"
#include "server/players/PlayerPool.h"
#include "server/players/PlayerVehicleEntry.h"
#include "server/players/PlayerVehicleEntryRules.h"
#include "server/players/SyncRecords.h"
#include "server/plugin_api/ServerLines.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"
#include "server/vehicles/VehicleSyncRecord.h"
#include "server/world/EntityObservers.h"
#include "server/world/Streamer.h"

namespace
{
// While set, the intake takes only the report that completes the entry.
constexpr uint32_t ENTRY_GRANT_WINDOW_MS = 2000;
constexpr uint8_t DOOR_HELD = 2;
constexpr uint32_t WHITE = 0xFFFFFFFF;

SEntrySeats ReadSeats(const CVehicle &vehicle)
{
    SEntrySeats seats;
    for (int nDoor = 0; nDoor < VEHICLE_DOORS; ++nDoor)
        seats.anDoorState[nDoor] = vehicle.GetDoorState(nDoor);
    seats.nDriverState = vehicle.GetDriverState();
    for (int nSeat = 0; nSeat < VEHICLE_PASSENGER_SEATS; ++nSeat)
        seats.anPassengerState[nSeat] = vehicle.GetPassengerState(nSeat);
    seats.bEntryLocked = vehicle.IsEntryLocked();
    return seats;
}

// Whether the vehicle's seat (a passenger seat 0..7, or PLAYER_NO_SEAT for
// the driver's) holds the player as seated.
bool IsSeatedIn(const CVehicle &vehicle, uint8_t nSeat, uint8_t nSlot)
{
    if (nSeat == PLAYER_NO_SEAT)
        return vehicle.GetDriver() == nSlot && vehicle.GetDriverState() == VEHICLE_SEAT_SEATED;
    return vehicle.GetPassenger(nSeat) == nSlot && vehicle.GetPassengerState(nSeat) == VEHICLE_SEAT_SEATED;
}

// The door entry the player holds while entering through it.
bool HoldsDoor(const CVehicle &vehicle, uint8_t nDoorSlot, uint8_t nSlot)
{
    if (nDoorSlot == ENTRY_DOOR_NONE)
        return true;
    return nDoorSlot < VEHICLE_DOORS && vehicle.GetDoorState(nDoorSlot) == DOOR_HELD &&
           vehicle.GetDoorPlayer(nDoorSlot) == nSlot;
}
} // namespace

bool FindVehicleSurface(uint16_t nSurfaceId, const CVector &vecOffset, CVector &vecWorld)
{
    if (nSurfaceId < SURFACE_VEHICLE_FIRST || nSurfaceId > SURFACE_VEHICLE_LAST)
        return false;
    CVehicle *pVehicle = World::FindVehicle(nSurfaceId);
    if (pVehicle == nullptr)
        return false;
    CVector vecRotated = vecOffset;
    pVehicle->GetRotation().RotateInPlace(vecRotated);
    vecWorld = pVehicle->GetPosition();
    vecWorld.Add(vecRotated);
    return true;
}

void FillVehicleRecordOf(uint32_t nId, CWireBlock &block)
{
    CVehicle *pVehicle = World::FindVehicle(nId);
    if (pVehicle == nullptr)
        return;
    SVehicleSyncRecord record;
    pVehicle->FillSyncRecord(record);
    CWireBlock filled;
    PutVehicleSyncRecord(filled, record);
    block = filled;
}

CVehicle *CPlayer::GetTargetVehicle() const
{
    return m_nTargetVehicle != 0 ? World::FindVehicle(m_nTargetVehicle) : nullptr;
}

void CPlayer::SendVehicleEntering(uint32_t nReceiver, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB,
                                  uint8_t nKind) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_VEHICLE_ENTERING);
    writer.WriteUInt32(m_nId);
    writer.WriteUInt16(nVehicle);
    writer.WriteUInt8(nCodeA);
    writer.WriteUInt8(nCodeB);
    writer.WriteUInt8(nKind);
    // Only the entering player's own client tunes the radio.
    if (nReceiver == m_nSlot)
    {
        CVehicle *pVehicle = World::FindVehicle(nVehicle);
        writer.WriteUInt8(pVehicle != nullptr ? pVehicle->GetRadio() : 0);
        writer.WriteFlag(pVehicle != nullptr && pVehicle->GetRadioFlag() != 0);
    }
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nReceiver), writer);
}

uint8_t CPlayer::RequestVehicleEntry(uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind, bool bForced)
{
    if (IsMarkedForDeletion())
        return ENTRY_PLAYER_DELETED;
    uint8_t nResult = TryVehicleEntry(nVehicle, nCodeA, nCodeB, nKind, bForced);
    if (nResult != ENTRY_GRANTED && nResult != ENTRY_PLAYER_DELETED && g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_VEHICLE_ENTRY_REFUSED);
        writer.WriteUInt32(m_nId);
        writer.WriteUInt16(nVehicle);
        writer.WriteUInt8(nCodeA);
        writer.WriteUInt8(nCodeB);
        writer.WriteUInt8(nKind);
        writer.WriteUInt8(nResult);
        g_pNetTransport->SendToPlayer(m_nSlot, writer);
    }
    return nResult;
}

uint8_t CPlayer::TryVehicleEntry(uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind, bool bForced)
{
    if (!IsSpawned())
        return ENTRY_NOT_SPAWNED;
    // Whatever he sat in or was entering is left first.
    RemoveFromVehicle(true);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr || pVehicle->IsWrecked() || pVehicle->IsMarkedForDeletion() || IsMarkedForDeletion())
        return IsMarkedForDeletion() ? static_cast<uint8_t>(ENTRY_PLAYER_DELETED)
                                     : static_cast<uint8_t>(ENTRY_NO_VEHICLE);

    SEntryRequest request;
    request.nModelClass = pVehicle->GetModelClass();
    request.nModel = pVehicle->GetModel();
    request.nCodeA = nCodeA;
    request.nCodeB = nCodeB;
    request.nKind = nKind;
    request.bForced = bForced;
    const SEntryDecision decision = DecideVehicleEntry(request, ReadSeats(*pVehicle));
    if (decision.nResult != ENTRY_GRANTED)
        return decision.nResult;

    ReserveEntry(*pVehicle, decision);
    pVehicle->UpdateLastUsedTime();

    // The plugins may delete the vehicle or remove the player while they
    // decide; the lock keeps the vehicle readable until we are done.
    CEntityLock vehicleLock(pVehicle);
    bool bAllowed = g_pPluginHost == nullptr ||
                    g_pPluginHost->OnPlayerRequestEnterVehicle(this, pVehicle, EntrySeatCode(decision.nSeat));
    uint8_t nResult = ENTRY_GRANTED;
    if (IsMarkedForDeletion())
        nResult = ENTRY_PLAYER_DELETED;
    else if (!bAllowed)
        nResult = ENTRY_REFUSED_BY_PLUGIN;
    else if (pVehicle->IsMarkedForDeletion())
        nResult = ENTRY_NO_VEHICLE;
    if (nResult != ENTRY_GRANTED)
        RemoveFromVehicle(false);
    else
        AnnounceEntry(*pVehicle, nCodeA, nCodeB, nKind);
    return nResult;
}

void CPlayer::ReserveEntry(CVehicle &vehicle, const SEntryDecision &decision)
{
    if (decision.nDoorSlot < VEHICLE_DOORS)
        vehicle.SetDoorEntry(decision.nDoorSlot, DOOR_HELD, m_nSlot);
    if (decision.bDriver)
        vehicle.SetDriverEntry(m_nSlot, VEHICLE_SEAT_ENTERING);
    else
    {
        vehicle.SetPassengerEntry(decision.nSeat, m_nSlot, VEHICLE_SEAT_ENTERING);
        m_nSeat = decision.nSeat;
    }
    m_nDoorSlot = decision.nDoorSlot;
    m_nEntryDeadline = World::Now() + GetVehicleEntryTimeout(vehicle.GetModelClass(), vehicle.GetModel(),
                                                             decision.nDoorSlot, decision.bDriver, decision.bDirect);
    m_nTargetVehicle = vehicle.GetId();
    m_nEntryState = ENTRY_STATE_ENTERING;
}

void CPlayer::AnnounceEntry(CVehicle &vehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind)
{
    m_nEntryGrantFlag = 1;
    m_nEntryGrantDeadline = World::Now() + ENTRY_GRANT_WINDOW_MS;
    CStreamer *pStreamer = World::Streamer();
    if (pStreamer == nullptr)
        return;
    if (!pStreamer->IsVehicleStreamed(m_nSlot, vehicle.GetId()))
        pStreamer->StreamInVehicle(m_nSlot, vehicle.GetId());
    const uint16_t nVehicle = vehicle.GetId();
    ForEachObserverThenHimself(
        m_nSlot, [&](uint32_t nReceiver) { SendVehicleEntering(nReceiver, nVehicle, nCodeA, nCodeB, nKind); });
}

// A completion that does not match the reservation: on foot, raised, and
// teleported there so that his client drops the vehicle.
void CPlayer::RejectEntryCompletion(float fRaise)
{
    PutOnFoot(fRaise);
    SetPosition(m_vecPosition.x, m_vecPosition.y, m_vecPosition.z + fRaise, true);
}

// While a granted entry is being completed on the client, only the report
// that completes it is taken.
bool CPlayer::IsCompletingDriverEntry(uint16_t nVehicle)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (nVehicle != m_nTargetVehicle || pVehicle == nullptr || pVehicle->GetDriver() != m_nSlot)
        return false;
    CEntityLock vehicleLock(pVehicle);
    return CompleteDriverEntry(pVehicle);
}

bool CPlayer::IsCompletingPassengerEntry(uint16_t nVehicle, uint8_t nSeatCode)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (nVehicle != m_nTargetVehicle || pVehicle == nullptr || nSeatCode < 1 || nSeatCode > VEHICLE_PASSENGER_SEATS ||
        pVehicle->GetPassenger(nSeatCode - 1) != m_nSlot)
        return false;
    CEntityLock vehicleLock(pVehicle);
    return CompletePassengerEntry(pVehicle, static_cast<uint8_t>(nSeatCode - 1));
}

bool CPlayer::CompleteDriverEntry(CVehicle *pVehicle)
{
    if (IsMarkedForDeletion())
        return false;
    if (pVehicle == nullptr)
    {
        RejectEntryCompletion(0.0f);
        return false;
    }
    if (pVehicle->GetDriver() != m_nSlot)
    {
        RejectEntryCompletion(1.0f);
        return false;
    }
    if (pVehicle->GetDriverState() == VEHICLE_SEAT_SEATED)
        return true;
    if (m_nTargetVehicle != pVehicle->GetId() || pVehicle->GetDriverState() != VEHICLE_SEAT_ENTERING ||
        m_nEntryState != ENTRY_STATE_ENTERING || !HoldsDoor(*pVehicle, m_nDoorSlot, m_nSlot))
    {
        RejectEntryCompletion(2.0f);
        return false;
    }
    if (m_nDoorSlot != ENTRY_DOOR_NONE)
        pVehicle->SetDoorEntry(m_nDoorSlot, 0, VEHICLE_NO_PLAYER);
    pVehicle->SetDriverEntry(m_nSlot, VEHICLE_SEAT_SEATED);
    m_nEntryState = ENTRY_STATE_INSIDE;
    m_nDoorSlot = PLAYER_NO_DOOR_SLOT;
    m_nEntryDeadline = 0;
    m_nVehicleId = m_nTargetVehicle;

    CEntityLock vehicleLock(pVehicle);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerEnterVehicle(this, pVehicle, 0);
    // The enter event may have taken him out again: a driver who left must
    // not stay the vehicle's source, and his report is not the vehicle's.
    const bool bStillDriving = m_nEntryState == ENTRY_STATE_INSIDE && m_nVehicleId == pVehicle->GetId() &&
                               IsSeatedIn(*pVehicle, PLAYER_NO_SEAT, m_nSlot);
    if (bStillDriving)
    {
        pVehicle->SetSyncType(VEHICLE_SYNC_DRIVER);
        pVehicle->SetSyncSource(m_nSlot);
    }
    return bStillDriving;
}

bool CPlayer::CompletePassengerEntry(CVehicle *pVehicle, uint8_t nSeat)
{
    if (IsMarkedForDeletion())
        return false;
    if (pVehicle == nullptr)
    {
        RejectEntryCompletion(0.0f);
        return false;
    }
    if (nSeat >= VEHICLE_PASSENGER_SEATS || pVehicle->GetPassenger(nSeat) != m_nSlot)
    {
        RejectEntryCompletion(2.0f);
        return false;
    }
    // A passenger is where his vehicle is.
    UpdatePosition(pVehicle->GetPosition().x, pVehicle->GetPosition().y, pVehicle->GetPosition().z);
    if (pVehicle->GetPassengerState(nSeat) == VEHICLE_SEAT_SEATED)
        return true;
    if (m_nTargetVehicle != pVehicle->GetId() || pVehicle->GetPassengerState(nSeat) != VEHICLE_SEAT_ENTERING ||
        m_nEntryState != ENTRY_STATE_ENTERING || !HoldsDoor(*pVehicle, m_nDoorSlot, m_nSlot))
    {
        RejectEntryCompletion(2.0f);
        return false;
    }
    m_nVehicleId = m_nTargetVehicle;
    if (m_nDoorSlot != ENTRY_DOOR_NONE)
        pVehicle->SetDoorEntry(m_nDoorSlot, 0, VEHICLE_NO_PLAYER);
    pVehicle->SetPassengerEntry(nSeat, m_nSlot, VEHICLE_SEAT_SEATED);
    m_nEntryState = ENTRY_STATE_INSIDE;
    m_nDoorSlot = PLAYER_NO_DOOR_SLOT;
    m_nEntryDeadline = 0;

    CEntityLock vehicleLock(pVehicle);
    // A passenger synchronises a vehicle that has no driver source.
    if (pVehicle->GetSyncType() != VEHICLE_SYNC_DRIVER && pVehicle->GetSyncType() != VEHICLE_SYNC_PASSENGER)
    {
        pVehicle->SetSyncType(VEHICLE_SYNC_PASSENGER);
        pVehicle->SetSyncSource(m_nSlot);
    }
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerEnterVehicle(this, pVehicle, nSeat + 1);
    // As for the driver: the enter event may have taken him out again, and
    // then his report does not make him a passenger.
    const bool bStillRiding = m_nEntryState == ENTRY_STATE_INSIDE && m_nVehicleId == pVehicle->GetId() &&
                              IsSeatedIn(*pVehicle, nSeat, m_nSlot);
    return bStillRiding;
}

int32_t CPlayer::PutInVehicle(CVehicle *pVehicle, int32_t nSeat, uint8_t nEvict, uint8_t nMode)
{
    if (IsMarkedForDeletion() || pVehicle == nullptr)
        return 0;
    if (nSeat == 0 && pVehicle->GetDriverState() != VEHICLE_SEAT_EMPTY)
    {
        if (nEvict != 1)
            return 0;
        CPlayer *pDriver = World::FindPlayer(pVehicle->GetDriver());
        if (pDriver != nullptr)
        {
            // His exit event may delete the vehicle.
            CEntityLock vehicleLock(pVehicle);
            pDriver->RemoveFromVehicle(true);
            const bool bGone = !vehicleLock.IsAlive();
            vehicleLock.Release();
            if (bGone)
                return 0;
        }
    }
    SPlacementCodes codes;
    if (!ChoosePlacementCodes(pVehicle->GetModelClass(), nSeat, nMode, codes))
        return 0;
    return 1 -
           static_cast<int32_t>(RequestVehicleEntry(pVehicle->GetId(), codes.nCodeA, codes.nCodeB, codes.nKind, true));
}

void CPlayer::RemoveFromVehicle(bool bEvent)
{
    bool bSeated = false;
    CVehicle *pVehicle = GetTargetVehicle();
    if (pVehicle != nullptr)
        bSeated = ReleaseVehicleEntries(*pVehicle);

    // The seat goes with the rest of his record even when the vehicle's
    // entry did not hold him: a stale seat would make his next driver entry
    // read as a passenger's.
    m_nSeat = PLAYER_NO_SEAT;
    m_nDoorSlot = PLAYER_NO_DOOR_SLOT;
    m_nVehicleId = 0;
    m_nEntryState = ENTRY_STATE_NONE;
    m_nTargetVehicle = 0;
    m_nEntryDeadline = 0;

    if (!bSeated)
        return;
    CEntityLock vehicleLock(pVehicle);
    int32_t nType = pVehicle->GetSyncType();
    if (pVehicle->GetSyncSource() == m_nSlot && (nType == VEHICLE_SYNC_DRIVER || nType == VEHICLE_SYNC_PASSENGER))
        pVehicle->ReassignSyncSource();
    if (bEvent && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerExitVehicle(this, pVehicle);
}

// Frees the vehicle's entries that hold this player; an entry that should
// hold him and does not is reported to everybody and left as it is. True
// when he sat in the vehicle.
bool CPlayer::ReleaseVehicleEntries(CVehicle &vehicle)
{
    if (m_nEntryState == ENTRY_STATE_ENTERING && m_nDoorSlot != PLAYER_NO_DOOR_SLOT && m_nDoorSlot != ENTRY_DOOR_NONE)
    {
        if (m_nDoorSlot < VEHICLE_DOORS && vehicle.GetDoorState(m_nDoorSlot) == DOOR_HELD &&
            vehicle.GetDoorPlayer(m_nDoorSlot) == m_nSlot)
            vehicle.SetDoorEntry(m_nDoorSlot, 0, VEHICLE_NO_PLAYER);
        else
            ReportBrokenEntry("A9514D");
    }
    bool bSeated = m_nEntryState == ENTRY_STATE_INSIDE;
    if (m_nEntryState == ENTRY_STATE_NONE ||
        (m_nEntryState == ENTRY_STATE_ENTERING && m_nDoorSlot == PLAYER_NO_DOOR_SLOT))
        ReportBrokenEntry("X8454X");
    if (m_nSeat != PLAYER_NO_SEAT)
    {
        if (vehicle.GetPassenger(m_nSeat) == m_nSlot && vehicle.GetPassengerState(m_nSeat) != VEHICLE_SEAT_EMPTY)
        {
            vehicle.SetPassengerEntry(m_nSeat, VEHICLE_NO_PLAYER, VEHICLE_SEAT_EMPTY);
            m_nSeat = PLAYER_NO_SEAT;
        }
        else
            ReportBrokenEntry("U5970H");
    }
    else if (vehicle.GetDriver() == m_nSlot && vehicle.GetDriverState() != VEHICLE_SEAT_EMPTY)
        vehicle.SetDriverEntry(VEHICLE_NO_PLAYER, VEHICLE_SEAT_EMPTY);
    else
        ReportBrokenEntry("Z1502Q");
    return bSeated;
}

void CPlayer::ReportBrokenEntry(const char *szCode) const
{
    SendServerChatToAll(WHITE, "%u (%s) %u Broken %s", static_cast<unsigned>(m_nSlot), m_szName,
                        static_cast<unsigned>(m_nVehicleId), szCode);
}

// The leave step and the streamer's call: out of any vehicle, with the exit
// event when he sat in one.
void RemovePlayerFromVehicle(CPlayer *pPlayer, bool bNotify)
{
    if (pPlayer != nullptr)
        pPlayer->RemoveFromVehicle(bNotify);
}
