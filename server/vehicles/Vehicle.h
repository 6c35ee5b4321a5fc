// One vehicle of the world: identity, appearance, position and motion,
// health and damage, options, radio, the seats and doors players occupy, who
// synchronises it. The server's copy is the authoritative one; every change
// the server makes is stored here and told, by the messages of this class,
// to one of three audiences: the observers (players who have the vehicle
// streamed in, in ascending slot order), the sync source (the one client
// that simulates it) or the occupants (driver, then passenger seats 0..7).
//
// Construction, destruction and the setters live in Vehicle.cpp, the
// messages in VehicleMessages.cpp; the simulation (sync source, reports,
// respawn, wrecking) and vehicle entry are their own files and write the
// fields they own directly or through the seat accessors below.
#pragma once

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"
#include "server/refcounter/PoolLink.h"
#include "server/refcounter/RefCounter.h"
#include "server/world/HandlingRules.h"
#include "server/world/SpatialGrid.h"

#include <cstdint>

class CVehiclePool;
class CWireWriter;
class CPlayer;
struct SVehicleSyncRecord;

// VehiclePool.cpp ties the ids to VEHICLE_POOL_SIZE.
constexpr uint16_t VEHICLE_ID_FIRST = 1;
constexpr uint16_t VEHICLE_ID_LAST = 1000;
constexpr uint8_t VEHICLE_NO_PLAYER = 255;
constexpr int VEHICLE_DOORS = 4;
constexpr int VEHICLE_PASSENGER_SEATS = 8;
constexpr float VEHICLE_FULL_HEALTH = 1000.0f;
constexpr uint8_t VEHICLE_RADIO_MAX = 30;
// Damage reports from clients are ignored this long after the server set
// the damage word, so a stale report cannot undo the server's change.
constexpr uint32_t VEHICLE_DAMAGE_GUARD_MS = 2000;
// Only bits 0..3 are stored; bit 7 marks a wrecked vehicle in the create
// message alone.
constexpr uint8_t VEHICLE_OPTION_BITS = 0x0F;
constexpr uint8_t VEHICLE_WRECKED_WIRE_BIT = 0x80;

// Seat entries of the driver and the passengers.
enum EVehicleSeatState : uint8_t
{
    VEHICLE_SEAT_EMPTY = 0,
    VEHICLE_SEAT_ENTERING = 1,
    VEHICLE_SEAT_SEATED = 3,
};

enum EVehicleSyncType : int32_t
{
    VEHICLE_SYNC_NONE = 0,
    VEHICLE_SYNC_DRIVER = 1,
    VEHICLE_SYNC_PASSENGER = 3,
    VEHICLE_SYNC_NEAREST = 4,
};

// Update kinds of the vehicle-update plugin event.
enum EVehicleUpdateKind : int32_t
{
    VEHICLE_UPDATE_DRIVER_SYNC = 0,
    VEHICLE_UPDATE_UNOCCUPIED_SYNC = 1,
    VEHICLE_UPDATE_POSITION = 2,
    VEHICLE_UPDATE_HEALTH = 4,
    VEHICLE_UPDATE_COLOURS = 5,
    VEHICLE_UPDATE_ROTATION = 6,
};

// The speed-type setters take their vector and tell flag as one record, as
// the plugin functions pass them.
struct SVehicleMotion
{
    CVector vecValue;
    uint8_t bTell = 0;
};

class CVehicle : public IRefCounter
{
public:
    // Only CVehiclePool::Create constructs vehicles, after checking the model.
    CVehicle(CVehiclePool *pPool, int32_t nId, int32_t nModel, int32_t nWorld, float fX, float fY, float fZ,
             float fAngle, int32_t nColour1, int32_t nColour2);

    int32_t GetPluginNumber() const override { return m_usId; }

    // Getters: plain reads.
    uint16_t GetId() const { return m_usId; }
    uint16_t GetModel() const { return m_usModel; }
    uint16_t GetWorld() const { return m_usWorld; }
    int32_t GetModelClass() const { return m_nModelClass; }
    void GetColours(uint8_t *pnColour1, uint8_t *pnColour2) const;
    uint8_t GetRadio() const { return m_ucRadio; }
    uint8_t GetRadioFlag() const { return m_bRadioFlag; }
    const CVector &GetSpawnPosition() const { return m_vecSpawnPosition; }
    const CQuaternion &GetSpawnRotation() const { return m_quatSpawnRotation; }
    bool IsWrecked() const { return m_bWrecked != 0; }
    uint8_t GetExtraOptionByte() const { return m_ucExtraOption; }
    uint16_t GetRespawnCounter() const { return m_usRespawnCounter; }
    const CQuaternion &GetRotation() const { return m_quatRotation; }
    const CVector &GetPosition() const { return m_vecPosition; }
    const CVector &GetSpeed() const { return m_vecSpeed; }
    const CVector &GetTurnSpeed() const { return m_vecTurnSpeed; }
    bool IsEntryLocked() const { return m_bEntryLocked != 0; }
    uint32_t GetDamageData() const { return m_uDamage; }
    int32_t GetPartStatus(int32_t nIndex) const;
    int32_t GetHighPartStatus(int32_t nIndex) const;
    float GetHealth() const { return m_fHealth; }
    int32_t GetSyncType() const { return m_nSyncType; }
    uint8_t GetSyncSource() const { return m_ucSyncSource; }
    // The option bits and sync values are named by position on purpose:
    // their meaning lies with the client.
    bool GetOptionBit0() const { return (m_ucOptions & 0x01) != 0; }
    bool GetOptionBit1() const { return (m_ucOptions & 0x02) != 0; }
    bool GetOptionBit2() const { return (m_ucOptions & 0x04) != 0; }
    bool GetOptionBit3() const { return (m_ucOptions & 0x08) != 0; }
    uint8_t GetOptionBits() const { return m_ucOptions; }
    uint32_t GetIdleRespawnTimer() const { return m_uIdleRespawnTime; }
    uint32_t GetDamageGuardUntil() const { return m_uDamageGuardUntil; }
    int32_t GetSyncValueA() const { return m_nSyncValueA; }
    int32_t GetSyncValueB() const { return m_nSyncValueB; }
    SGridLink *GetGridLink() { return &m_GridLink; }
    SPoolLink &GetPoolLink() { return m_PoolLink; }
    // The vehicle's own handling rules (HandlingRules.h keeps them).
    SHandlingRuleMap &GetHandlingRules() { return m_HandlingRules; }
    const SHandlingRuleMap &GetHandlingRules() const { return m_HandlingRules; }

    // Seats and doors. Only vehicle entry and exit write them.
    uint8_t GetDriver() const { return m_ucDriver; }
    uint8_t GetDriverState() const { return m_ucDriverState; }
    // Seats 0..7; an out-of-range seat reads as empty.
    uint8_t GetPassenger(int nSeat) const;
    uint8_t GetPassengerState(int nSeat) const;
    uint8_t GetDoorState(int nDoor) const;
    uint8_t GetDoorPlayer(int nDoor) const;
    void SetDriverEntry(uint8_t nSlot, uint8_t nState);
    void SetPassengerEntry(int nSeat, uint8_t nSlot, uint8_t nState);
    void SetDoorEntry(int nDoor, uint8_t nState, uint8_t nSlot);
    // The occupants' slots, driver first, then seats 0..7: every entry whose
    // slot is not 255 and whose player exists, whatever the seat state.
    // Answers how many were written (at most 9).
    int GetOccupants(uint8_t aSlots[1 + VEHICLE_PASSENGER_SEATS]) const;
    // 0 the driver, 1..8 the passenger seats 0..7; 255 for an empty seat or
    // any other number.
    uint8_t GetOccupant(uint32_t nSeat) const;

    // Setters. All but SetRadio and SetRadioFlag do nothing for a vehicle
    // marked for deletion.
    void SetPosition(float fX, float fY, float fZ, bool bEject, bool bNotify);
    void SetPositionVec(const CVector &vecPosition, bool bEject, bool bNotify);
    void SetRotation(float fX, float fY, float fZ, float fW, bool bNotify);
    void SetRotationFromQuaternion(const CQuaternion &quatRotation, bool bNotify);
    void SetHealth(float fHealth, bool bNotify);
    void SetColours(uint8_t nColour1, uint8_t nColour2);
    void SetOptionBit0(bool bOn) { SetOptionBit(0x01, bOn); }
    void SetOptionBit1(bool bOn) { SetOptionBit(0x02, bOn); }
    void SetOptionBit2(bool bOn) { SetOptionBit(0x04, bOn); }
    void SetOptionBit3(bool bOn) { SetOptionBit(0x08, bOn); }
    void SetExtraOptionByte(uint8_t nValue);
    void SetDamageData(uint32_t nDamage);
    void SetPartStatus(int32_t nIndex, int32_t nStatus);
    void SetHighPartStatus(int32_t nIndex, int32_t nStatus);
    // False, storing and sending nothing, when the resulting speed would not
    // be finite (a finite delta can still add up to an infinity).
    bool SetSpeed(const SVehicleMotion &motion);
    bool SetTurnSpeed(const SVehicleMotion &motion);
    bool AddSpeed(const SVehicleMotion &motion);
    bool AddRelativeSpeed(const SVehicleMotion &motion);
    bool AddTurnSpeed(const SVehicleMotion &motion);
    bool AddRelativeTurnSpeed(const SVehicleMotion &motion);
    // A station above 30 counts as 30; from a client only the sync source in
    // this vehicle may change it (null: the server's own call).
    void SetRadio(uint8_t nStation, const CPlayer *pSender);
    void SetRadioFlag(uint8_t nFlag);
    void SetWorld(uint16_t nWorld);
    void SetSpawnPosition(float fX, float fY, float fZ);
    void SetSpawnRotation(const CQuaternion &quatRotation);
    void SetEntryLocked(uint8_t nLocked);
    void SetIdleRespawnTimer(uint32_t nMilliseconds);
    void UpdateLastUsedTime();
    bool IsSenderSyncSource(const CPlayer *pSender) const;
    // The guard is renewed, then the damage word goes to the sync source.
    void SendDamageData();

    // Per-player senders: one message to that player, delete flag untested.
    // The streamer sends create when it streams the vehicle in and destroy
    // when it streams it out.
    void SendCreate(uint32_t nPlayer) const;
    void SendDestroy(uint32_t nPlayer) const;
    void SendOptions(uint32_t nPlayer) const;

    // The messages themselves (also for sends to several players at once).
    void WriteCreate(CWireWriter &writer) const;
    void WriteIdMessage(CWireWriter &writer, int nNumber) const;
    void WritePosition(CWireWriter &writer) const;
    void WriteRotation(CWireWriter &writer) const;
    void WriteColours(CWireWriter &writer) const;
    void WriteHealth(CWireWriter &writer) const;
    void WriteOptions(CWireWriter &writer) const;
    void WriteRadio(CWireWriter &writer) const;
    void WriteVectorMessage(CWireWriter &writer, int nNumber, const CVector &vec) const;
    void WriteDamageData(CWireWriter &writer) const;

    // Audiences.
    void SendToObservers(const CWireWriter &writer) const;
    // To the sync source when that slot holds a player.
    void SendToSyncSource(const CWireWriter &writer) const;
    void SendToOccupants(const CWireWriter &writer, const CPlayer *pExcept) const;

    // The simulation: sync source, per-tick rules, respawn and wrecking
    // (VehicleSync.cpp).
    bool ApplySync(uint32_t nSlot, const SVehicleSyncRecord &reported);
    void FillSyncRecord(SVehicleSyncRecord &record) const;
    bool IsInUse() const;
    bool IsAtSpawnPoint() const;
    bool HasPlayerOnTop() const;
    void RelayUnoccupiedSync();
    void WriteUnoccupiedSync(CWireWriter &writer, const SVehicleSyncRecord &record) const;
    void NotifySyncSourceChange(uint32_t nOld, uint32_t nNew) const;
    // Raises events; the caller holds a lock on this vehicle.
    void Process();
    void Respawn();
    bool Explode(int32_t nSlot, bool bForced);
    bool OfferNearestPlayer(uint32_t nCandidate, float fDistance);
    void SetSyncSource(uint32_t nSlot);
    void SetSyncType(int32_t nType);
    void ReassignSyncSource();
    void ClearSyncSource();

protected:
    // Destroyed only through Delete and the last Unlock.
    ~CVehicle() override;

private:
    void SetOptionBit(uint8_t nMask, bool bOn);
    void StoreDamageBits(uint32_t nPosition, int32_t nStatus);
    void SendSpeedTypeMessage(int nNumber, const CVector &vec) const;
    bool ChangeMotion(CVector &vecStored, const CVector &vecValue, bool bAdd, int nNumber,
                      const SVehicleMotion &motion);
    // Takes every occupant out as a teleport to his own position; false when
    // the vehicle was marked for deletion meanwhile. Raises events; the
    // caller holds a lock on this vehicle.
    bool EjectOccupants();
    void UpdateStreaming();
    void RaiseUpdate(int32_t nKind);

    CVehiclePool *m_pPool;

    uint16_t m_usId;
    uint16_t m_usModel;
    uint16_t m_usWorld;
    int32_t m_nModelClass;
    uint8_t m_ucColour1;
    uint8_t m_ucColour2;
    uint8_t m_ucRadio;
    uint8_t m_bRadioFlag;
    CVector m_vecSpawnPosition;
    CQuaternion m_quatSpawnRotation;
    SHandlingRuleMap m_HandlingRules;
    uint8_t m_bWrecked;
    uint8_t m_ucExtraOption;
    uint32_t m_uRespawnAt;
    uint16_t m_usRespawnCounter;
    CQuaternion m_quatRotation;
    CVector m_vecPosition;
    CVector m_vecSpeed;
    CVector m_vecTurnSpeed;
    uint8_t m_bEntryLocked;
    uint32_t m_uDamage;
    uint32_t m_uDamageGuardUntil;
    float m_fHealth;
    CSpatialGrid *m_pGrid;
    SGridLink m_GridLink;
    SPoolLink m_PoolLink;
    uint8_t m_bDriverUpdatePending;
    uint8_t m_bUnoccupiedUpdatePending;
    int32_t m_nSyncType;
    uint8_t m_ucSyncSource;
    uint8_t m_ucOptions;
    int16_t m_sSyncValueC;
    uint32_t m_uLastHeightCheck;
    uint8_t m_bJustRespawned;
    uint32_t m_uLastUsed;
    uint32_t m_uIdleRespawnTime;
    uint8_t m_bSyncFlag;
    uint32_t m_uSyncFlagSince;
    int32_t m_nSyncValueA;
    int32_t m_nSyncValueB;
    uint8_t m_aucDoorState[VEHICLE_DOORS];
    uint8_t m_aucDoorPlayer[VEHICLE_DOORS];
    uint8_t m_ucDriver;
    uint8_t m_ucDriverState;
    uint8_t m_aucPassengerState[VEHICLE_PASSENGER_SEATS];
    uint8_t m_aucPassengerId[VEHICLE_PASSENGER_SEATS];
};
