// A vehicle's construction, destruction and setters. Setters store first and
// then tell their audience, so every message carries the new value; a
// setter that can raise plugin events holds a lock on the vehicle across
// them and stops once a plugin has marked it for deletion.
#include "server/vehicles/Vehicle.h"

#include "common/MessageNumbers.h"
#include "common/WireWriter.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/players/Player.h"
#include "server/players/PlayerJoinSteps.h"
#include "server/players/PlayerPool.h"
#include "server/refcounter/EntityLock.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/Streamer.h"

#include <random>

// The streamer's names for the sync types it hands out.
static_assert(CStreamer::kSyncTypeNone == VEHICLE_SYNC_NONE && CStreamer::kSyncTypeNearest == VEHICLE_SYNC_NEAREST);

namespace
{
// Falls back to the static built-in lookup while the world has no registry, so a vehicle gets a
// model class in either case.
int32_t GetRegistryModelClass(int32_t nModel)
{
    const CVehicleModelRegistry *pRegistry = World::VehicleModels();
    return pRegistry != nullptr ? pRegistry->GetModelClass(nModel)
                                : CVehicleModelRegistry::GetBuiltInModelClass(nModel);
}

// Stations 0..9 drawn evenly; 9 becomes 10, which clients treat as a
// station of its own.
uint8_t DrawInitialRadio()
{
    // Seeded once, on the first call; later calls continue the same sequence instead of reseeding.
    static std::minstd_rand s_Random(std::random_device{}());
    // The draw is made as int because the standard distribution does not accept 8-bit types; the
    // result fits a byte.
    uint8_t nStation = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 9)(s_Random));
    return nStation == 9 ? 10 : nStation;
}

// Damage bits: a 2-bit status at any position, the position taken mod 32.
uint32_t DamagePosition(int32_t nBase, int32_t nIndex)
{
    // The sum is formed in 64 bits so a huge index cannot overflow, and the mask then wraps
    // negative ones too: base 0 with index -1 gives -2, which becomes 30. Both bases in use, 0 and
    // 22, are even, so the position is even and the 2-bit status never runs past bit 31.
    return static_cast<uint32_t>(nBase + 2 * static_cast<int64_t>(nIndex)) & 31u;
}
} // namespace

// Joins the pool, fills the fields, then places the vehicle and hands it to the streamer last. The
// header gives the plain fields no initial values, so a new one has to be set here before the
// final UpdateStreaming, which may lead to a create message that reads it.
CVehicle::CVehicle(CVehiclePool *pPool, int32_t nId, int32_t nModel, int32_t nWorld, float fX, float fY, float fZ,
                   float fAngle, int32_t nColour1, int32_t nColour2)
    : m_pPool(pPool)
{
    if (m_pPool != nullptr)
    {
        m_pPool->Link(this, m_PoolLink);
        // The slot is taken with nId because m_usId is not assigned yet.
        m_pPool->TakeSlot(nId, this);
    }
    CStreamer *pStreamer = World::Streamer();
    // Looked up before the position is set below, since SetPosition enters the vehicle into the
    // grid through this pointer. Null leaves the vehicle without grid tracking.
    m_pGrid = pStreamer != nullptr ? pStreamer->GetVehicleGrid() : nullptr;

    m_vecSpawnPosition = CVector(fX, fY, fZ);
    m_usId = static_cast<uint16_t>(nId);
    m_usModel = static_cast<uint16_t>(nModel);
    // World 0 and negative worlds become 1.
    m_usWorld = static_cast<uint16_t>(nWorld < 1 ? 1 : nWorld);
    m_sSyncValueC = 0;
    CServer::ClampPosition(m_vecSpawnPosition);

    m_ucColour1 = static_cast<uint8_t>(nColour1);
    m_ucColour2 = static_cast<uint8_t>(nColour2);
    m_ucRadio = DrawInitialRadio();
    m_bRadioFlag = 0;

    m_quatSpawnRotation = CQuaternion(CVector(0.0f, 0.0f, fAngle));

    m_vecSpeed = CVector(0.0f, 0.0f, 0.0f);
    m_vecTurnSpeed = CVector(0.0f, 0.0f, 0.0f);
    m_nSyncType = VEHICLE_SYNC_NONE;
    m_bWrecked = 0;
    m_ucExtraOption = 0;
    m_bEntryLocked = 0;
    m_uDamage = 0;
    m_uDamageGuardUntil = 0;
    m_fHealth = VEHICLE_FULL_HEALTH;
    // Empty is 255 and not 0, because GetOccupants looks up every other number as a player slot.
    m_ucDriver = VEHICLE_NO_PLAYER;
    m_ucDriverState = VEHICLE_SEAT_EMPTY;
    for (int nDoor = 0; nDoor < VEHICLE_DOORS; ++nDoor)
    {
        m_aucDoorState[nDoor] = 0;
        m_aucDoorPlayer[nDoor] = VEHICLE_NO_PLAYER;
    }
    for (int nSeat = 0; nSeat < VEHICLE_PASSENGER_SEATS; ++nSeat)
    {
        m_aucPassengerState[nSeat] = VEHICLE_SEAT_EMPTY;
        m_aucPassengerId[nSeat] = VEHICLE_NO_PLAYER;
    }
    m_ucSyncSource = VEHICLE_NO_PLAYER;
    m_ucOptions = 0;
    m_bDriverUpdatePending = 0;
    m_bUnoccupiedUpdatePending = 0;

    m_nModelClass = GetRegistryModelClass(nModel);

    m_bSyncFlag = 0;
    m_uSyncFlagSince = 0;
    // Also gives m_uLastUsed its first value; nothing else in the constructor does.
    UpdateLastUsedTime();
    m_uIdleRespawnTime = 0;
    m_usRespawnCounter = 0;
    m_uLastHeightCheck = 0;
    m_bJustRespawned = 0;
    m_uRespawnAt = 0;
    m_nSyncValueA = 0;
    m_nSyncValueB = 0;

    // Both calls pass bNotify false, so they only store values and update the grid: no message, no
    // event, and the eject flag is never looked at. That is why the streaming update follows as a
    // separate call.
    SetRotationFromQuaternion(m_quatSpawnRotation, false);
    SetPositionVec(m_vecSpawnPosition, true, false);
    UpdateStreaming();
}

// Runs from the base's DestroyIfUnused with the deletion mark already set, so a setter that tests
// the mark does nothing if an event raised here calls it. The pool slot is given up last, so the
// vehicle still holds its id while plugins are told.
CVehicle::~CVehicle()
{
    // The grid link is embedded in the vehicle and would dangle in the grid once this memory is
    // freed.
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->RemoveVehicle(m_usId);
    // Must stay in this destructor: here the virtual GetPluginNumber still resolves to the
    // vehicle's own, while in the base destructor it would be pure.
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_VEHICLE, m_usId, true);
    if (m_pPool != nullptr)
    {
        // Until this point the vehicle is still in the live list, which WalkPoolList relies on
        // when it reads the next link ahead of a visit.
        m_pPool->Unlink(m_PoolLink);
        m_pPool->ClearSlot(m_usId);
    }
}

void CVehicle::GetColours(uint8_t *pnColour1, uint8_t *pnColour2) const
{
    *pnColour1 = m_ucColour1;
    *pnColour2 = m_ucColour2;
}

int32_t CVehicle::GetPartStatus(int32_t nIndex) const
{
    // With damage 0x30, index 2 reads bits 4 and 5 and answers 3. Index 16 wraps round to the bits
    // of index 0.
    return static_cast<int32_t>((m_uDamage >> DamagePosition(0, nIndex)) & 3u);
}

int32_t CVehicle::GetHighPartStatus(int32_t nIndex) const
{
    // Indexes 0..4 cover bits 22..31, and index 5 wraps to bit 0. Both getters read the same word,
    // so high index 0 is the same status as GetPartStatus(11).
    return static_cast<int32_t>((m_uDamage >> DamagePosition(22, nIndex)) & 3u);
}

uint8_t CVehicle::GetPassenger(int nSeat) const
{
    return nSeat >= 0 && nSeat < VEHICLE_PASSENGER_SEATS ? m_aucPassengerId[nSeat] : VEHICLE_NO_PLAYER;
}

uint8_t CVehicle::GetPassengerState(int nSeat) const
{
    return nSeat >= 0 && nSeat < VEHICLE_PASSENGER_SEATS ? m_aucPassengerState[nSeat]
                                                         : static_cast<uint8_t>(VEHICLE_SEAT_EMPTY);
}

uint8_t CVehicle::GetDoorState(int nDoor) const
{
    return nDoor >= 0 && nDoor < VEHICLE_DOORS ? m_aucDoorState[nDoor] : 0;
}

uint8_t CVehicle::GetDoorPlayer(int nDoor) const
{
    return nDoor >= 0 && nDoor < VEHICLE_DOORS ? m_aucDoorPlayer[nDoor] : VEHICLE_NO_PLAYER;
}

void CVehicle::SetDriverEntry(uint8_t nSlot, uint8_t nState)
{
    m_ucDriver = nSlot;
    m_ucDriverState = nState;
}

void CVehicle::SetPassengerEntry(int nSeat, uint8_t nSlot, uint8_t nState)
{
    if (nSeat < 0 || nSeat >= VEHICLE_PASSENGER_SEATS)
        return;
    m_aucPassengerId[nSeat] = nSlot;
    m_aucPassengerState[nSeat] = nState;
}

// Takes the state before the slot, the reverse of the driver and passenger versions. Both are
// bytes, so the compiler will not notice swapped arguments.
void CVehicle::SetDoorEntry(int nDoor, uint8_t nState, uint8_t nSlot)
{
    if (nDoor < 0 || nDoor >= VEHICLE_DOORS)
        return;
    m_aucDoorState[nDoor] = nState;
    m_aucDoorPlayer[nDoor] = nSlot;
}

// Packs the slots without gaps: with driver 4, seat 0 empty and seat 1 held by player 7, it writes
// 4 and 7 and answers 2. Entries past the count are left unwritten.
int CVehicle::GetOccupants(uint8_t aSlots[1 + VEHICLE_PASSENGER_SEATS]) const
{
    int nCount = 0;
    for (uint32_t nSeat = 0; nSeat <= VEHICLE_PASSENGER_SEATS; ++nSeat)
    {
        uint8_t nSlot = GetOccupant(nSeat);
        if (nSlot != VEHICLE_NO_PLAYER && World::FindPlayer(nSlot) != nullptr)
            aSlots[nCount++] = nSlot;
    }
    return nCount;
}

uint8_t CVehicle::GetOccupant(uint32_t nSeat) const
{
    if (nSeat == 0)
        return m_ucDriver;
    // The parameter is unsigned, so a negative number arrives as a huge one and reads as empty.
    return nSeat <= VEHICLE_PASSENGER_SEATS ? m_aucPassengerId[nSeat - 1] : VEHICLE_NO_PLAYER;
}

void CVehicle::SetPosition(float fX, float fY, float fZ, bool bEject, bool bNotify)
{
    if (IsMarkedForDeletion())
        return;
    m_vecPosition = CVector(fX, fY, fZ);
    CServer::ClampPosition(m_vecPosition);
    // The grid follows even a quiet move, and it gets the clamped coordinates rather than the
    // caller's.
    if (m_pGrid != nullptr)
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    if (!bNotify)
        return;
    // An exit event may delete the vehicle. The lock delays its destruction until this function
    // returns, which keeps the later reads of its fields and mark valid.
    CEntityLock lock(this);
    // Without ejecting, streaming is always updated; with it, only if the vehicle was not marked
    // for deletion meanwhile.
    if (!bEject || EjectOccupants())
        UpdateStreaming();
    if (!IsMarkedForDeletion())
    {
        // Built after the exit events, so if a plugin moved the vehicle again during them,
        // observers get the position that holds now.
        CWireWriter writer;
        WritePosition(writer);
        SendToObservers(writer);
        RaiseUpdate(VEHICLE_UPDATE_POSITION);
    }
}

void CVehicle::SetPositionVec(const CVector &vecPosition, bool bEject, bool bNotify)
{
    SetPosition(vecPosition.x, vecPosition.y, vecPosition.z, bEject, bNotify);
}

// The caller holds a lock on the vehicle. Each occupant is re-found by slot,
// since the exit event of the one before may have removed him.
bool CVehicle::EjectOccupants()
{
    uint8_t aSlots[1 + VEHICLE_PASSENGER_SEATS];
    // The slots are copied up front, so seat changes made by the loop cannot disturb the
    // iteration.
    int nCount = GetOccupants(aSlots);
    for (int i = 0; i < nCount && !IsMarkedForDeletion(); ++i)
    {
        CPlayer *pPlayer = World::FindPlayer(aSlots[i]);
        if (pPlayer == nullptr)
            continue;
        // The teleport or the exit event may delete the player; the lock keeps the pointer valid
        // until the end of this pass.
        CEntityLock playerLock(pPlayer);
        const CVector vecOwn = pPlayer->GetPosition();
        pPlayer->SetPosition(vecOwn.x, vecOwn.y, vecOwn.z, true);
        RemovePlayerFromVehicle(pPlayer, true);
    }
    return !IsMarkedForDeletion();
}

void CVehicle::UpdateStreaming()
{
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdateVehicle(m_usId);
}

void CVehicle::RaiseUpdate(int32_t nKind)
{
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnVehicleUpdate(this, nKind);
}

// Takes no lock, because the event is the last step and nothing of the vehicle is touched after
// it. A step added behind RaiseUpdate would need one. SetHealth and SetColours are built the same
// way.
void CVehicle::SetRotation(float fX, float fY, float fZ, float fW, bool bNotify)
{
    if (IsMarkedForDeletion())
        return;
    m_quatRotation = CQuaternion(fX, fY, fZ, fW);
    if (!bNotify)
        return;
    CWireWriter writer;
    WriteRotation(writer);
    SendToObservers(writer);
    RaiseUpdate(VEHICLE_UPDATE_ROTATION);
}

void CVehicle::SetRotationFromQuaternion(const CQuaternion &quatRotation, bool bNotify)
{
    SetRotation(quatRotation.x, quatRotation.y, quatRotation.z, quatRotation.w, bNotify);
}

void CVehicle::SetHealth(float fHealth, bool bNotify)
{
    if (IsMarkedForDeletion())
        return;
    // Stored as given: VEHICLE_FULL_HEALTH is the starting value, not an upper limit applied here.
    m_fHealth = fHealth;
    if (!bNotify)
        return;
    CWireWriter writer;
    WriteHealth(writer);
    SendToObservers(writer);
    RaiseUpdate(VEHICLE_UPDATE_HEALTH);
}

void CVehicle::SetColours(uint8_t nColour1, uint8_t nColour2)
{
    if (IsMarkedForDeletion())
        return;
    m_ucColour1 = nColour1;
    m_ucColour2 = nColour2;
    CWireWriter writer;
    WriteColours(writer);
    SendToObservers(writer);
    RaiseUpdate(VEHICLE_UPDATE_COLOURS);
}

void CVehicle::SetOptionBit(uint8_t nMask, bool bOn)
{
    if (IsMarkedForDeletion())
        return;
    // With options 0x05, turning mask 0x02 on gives 0x07, and turning 0x04 off gives 0x01. An
    // unchanged result sends nothing.
    uint8_t nOptions = bOn ? (m_ucOptions | nMask) : (m_ucOptions & ~nMask);
    if (nOptions == m_ucOptions)
        return;
    m_ucOptions = nOptions;
    CWireWriter writer;
    WriteOptions(writer);
    SendToObservers(writer);
}

void CVehicle::SetExtraOptionByte(uint8_t nValue)
{
    if (IsMarkedForDeletion())
        return;
    m_ucExtraOption = nValue;
    CWireWriter writer;
    WriteOptions(writer);
    SendToObservers(writer);
}

void CVehicle::SetDamageData(uint32_t nDamage)
{
    // An unchanged word returns before SendDamageData, so it does not renew the guard either. The
    // two part setters below send and renew every time.
    if (IsMarkedForDeletion() || nDamage == m_uDamage)
        return;
    m_uDamage = nDamage;
    SendDamageData();
}

void CVehicle::StoreDamageBits(uint32_t nPosition, int32_t nStatus)
{
    // Clears the two bits, then puts in the low two bits of the status. Damage 0x0F with position
    // 2 and status 1 becomes 0x03, then 0x07; a status of 5 counts as 1.
    m_uDamage = (m_uDamage & ~(3u << nPosition)) | ((static_cast<uint32_t>(nStatus) & 3u) << nPosition);
}

void CVehicle::SetPartStatus(int32_t nIndex, int32_t nStatus)
{
    if (IsMarkedForDeletion())
        return;
    StoreDamageBits(DamagePosition(0, nIndex), nStatus);
    SendDamageData();
}

void CVehicle::SetHighPartStatus(int32_t nIndex, int32_t nStatus)
{
    if (IsMarkedForDeletion())
        return;
    StoreDamageBits(DamagePosition(22, nIndex), nStatus);
    SendDamageData();
}

void CVehicle::SendDamageData()
{
    // Set at 10000 ms, the guard runs until 12000.
    m_uDamageGuardUntil = World::Now() + VEHICLE_DAMAGE_GUARD_MS;
    CWireWriter writer;
    WriteDamageData(writer);
    SendToSyncSource(writer);
}

void CVehicle::SendSpeedTypeMessage(int nNumber, const CVector &vec) const
{
    CWireWriter writer;
    WriteVectorMessage(writer, nNumber, vec);
    SendToSyncSource(writer);
}

// The six motion setters differ only in the field they change, whether they add or replace, and
// the message number; ChangeMotion does the work for all of them.
bool CVehicle::SetSpeed(const SVehicleMotion &motion)
{
    return ChangeMotion(m_vecSpeed, motion.vecValue, false, PKT_VEHICLE_SPEED, motion);
}

bool CVehicle::SetTurnSpeed(const SVehicleMotion &motion)
{
    return ChangeMotion(m_vecTurnSpeed, motion.vecValue, false, PKT_VEHICLE_TURN_SPEED, motion);
}

bool CVehicle::AddSpeed(const SVehicleMotion &motion)
{
    return ChangeMotion(m_vecSpeed, motion.vecValue, true, PKT_VEHICLE_ADD_SPEED, motion);
}

// The client turns the delta itself: it is sent as given.
bool CVehicle::AddRelativeSpeed(const SVehicleMotion &motion)
{
    return ChangeMotion(m_vecSpeed, m_quatRotation.Rotate(motion.vecValue), true, PKT_VEHICLE_ADD_RELATIVE_SPEED,
                        motion);
}

bool CVehicle::AddTurnSpeed(const SVehicleMotion &motion)
{
    return ChangeMotion(m_vecTurnSpeed, motion.vecValue, true, PKT_VEHICLE_ADD_TURN_SPEED, motion);
}

bool CVehicle::AddRelativeTurnSpeed(const SVehicleMotion &motion)
{
    // The stored turn speed gets the delta rotated by the vehicle's rotation at this moment, while
    // the message carries motion.vecValue unrotated.
    return ChangeMotion(m_vecTurnSpeed, m_quatRotation.Rotate(motion.vecValue), true,
                        PKT_VEHICLE_ADD_RELATIVE_TURN_SPEED, motion);
}

// Stores the new value (or adds it) and tells the sync source the motion's
// value as given. A vehicle marked for deletion takes nothing and refuses
// nothing.
bool CVehicle::ChangeMotion(CVector &vecStored, const CVector &vecValue, bool bAdd, int nNumber,
                            const SVehicleMotion &motion)
{
    if (IsMarkedForDeletion())
        return true;
    // Computed into a temporary first, so a refused value leaves the stored vector as it was.
    const CVector vecNew = bAdd ? vecStored.Sum(vecValue) : vecValue;
    if (!IsFinite(vecNew))
        return false;
    vecStored = vecNew;
    if (motion.bTell)
        SendSpeedTypeMessage(nNumber, motion.vecValue);
    return true;
}

void CVehicle::SetRadio(uint8_t nStation, const CPlayer *pSender)
{
    // Limited before the comparison, so a request for 200 while station 30 plays counts as no
    // change.
    if (nStation > VEHICLE_RADIO_MAX)
        nStation = VEHICLE_RADIO_MAX;
    if (nStation == m_ucRadio || !IsSenderSyncSource(pSender))
        return;
    m_ucRadio = nStation;
    CWireWriter writer;
    WriteRadio(writer);
    // The sender is left out of the audience; with a null sender, no occupant is.
    SendToOccupants(writer, pSender);
}

void CVehicle::SetRadioFlag(uint8_t nFlag)
{
    if (nFlag == m_bRadioFlag)
        return;
    m_bRadioFlag = nFlag;
    CWireWriter writer;
    WriteRadio(writer);
    SendToOccupants(writer, nullptr);
}

bool CVehicle::IsSenderSyncSource(const CPlayer *pSender) const
{
    if (pSender == nullptr)
        return true;
    // Both must hold: being the sync source's slot is not enough if the player's target is another
    // vehicle.
    return pSender->GetTargetVehicleId() == m_usId && pSender->GetIndex() == m_ucSyncSource;
}

void CVehicle::SetWorld(uint16_t nWorld)
{
    if (IsMarkedForDeletion() || nWorld == m_usWorld)
        return;
    m_usWorld = nWorld;
    // No message is sent from here; the streamer is asked to re-evaluate the vehicle under its new
    // world.
    UpdateStreaming();
}

// Changes only the stored spawn point, clamped as in the constructor; the vehicle itself does not
// move and nobody is told.
void CVehicle::SetSpawnPosition(float fX, float fY, float fZ)
{
    if (IsMarkedForDeletion())
        return;
    m_vecSpawnPosition = CVector(fX, fY, fZ);
    CServer::ClampPosition(m_vecSpawnPosition);
}

void CVehicle::SetSpawnRotation(const CQuaternion &quatRotation)
{
    if (IsMarkedForDeletion())
        return;
    m_quatSpawnRotation = quatRotation;
}

void CVehicle::SetEntryLocked(uint8_t nLocked)
{
    if (IsMarkedForDeletion())
        return;
    m_bEntryLocked = nLocked;
}

void CVehicle::SetIdleRespawnTimer(uint32_t nMilliseconds)
{
    if (IsMarkedForDeletion())
        return;
    m_uIdleRespawnTime = nMilliseconds;
}

void CVehicle::UpdateLastUsedTime()
{
    if (IsMarkedForDeletion())
        return;
    // Uses the same clock as the damage guard.
    m_uLastUsed = World::Now();
}
