// One joined player: the server's whole record of him from the accepted join
// request until he leaves. The pool creates and deletes players; the other
// player subsystems read and change the fields through the operations here.
#pragma once

#include "server/core/Vector.h"
#include "server/players/PlayerSyncRules.h"
#include "server/refcounter/PoolLink.h"
#include "server/refcounter/RefCounter.h"
#include "server/world/SpatialGrid.h"

#include <cstddef>
#include <cstdint>

class CPlayerPool;
class CQuaternion;
class CSpatialGrid;
class CWireWriter;
class CWireBlock;
struct SOnFootSyncRecord;
struct SAimSyncRecord;
struct SDriverSyncRecord;
struct SPassengerSyncRecord;
struct SRelayRecords;
struct SEntryDecision;
class CVehicle;

// Player states (see SetState): not spawned covers just joined, dead and
// back in class selection.
enum EPlayerState : int32_t
{
    PLAYER_STATE_ON_FOOT = 1,
    PLAYER_STATE_AIMING = 2,
    PLAYER_STATE_DRIVING = 3,
    PLAYER_STATE_PASSENGER = 4,
    PLAYER_STATE_NOT_SPAWNED = 8,
};

// Disconnect reasons as announced and reported to plugins; a client's quit
// message may carry any other value, which is kept as sent.
enum EDisconnectReason : uint8_t
{
    DISCONNECT_TIMEOUT = 0,
    DISCONNECT_QUIT = 1,
    DISCONNECT_KICKED = 2,
    DISCONNECT_CRASHED = 3,
    DISCONNECT_CHEATING = 4,
};

// What the client is told just before a kick or a ban removes him (179).
enum ERemovalReason : uint8_t
{
    REMOVAL_KICK = 0,
    REMOVAL_BAN = 1,
};

// The stats whose server sets carry a sequence number the client echoes.
enum EStatSequence
{
    STAT_HEALTH = 0,
    STAT_ARMOUR = 1,
    STAT_WEAPONS = 2,
    STAT_COUNT = 3,
};

// Field sizes with their terminator.
constexpr size_t PLAYER_NAME_FIELD_SIZE = 25;
constexpr size_t PLAYER_UNIQUE_ID_FIELD_SIZE = 41;
constexpr size_t PLAYER_IP_TEXT_SIZE = 24;
constexpr int PLAYER_WEAPON_SLOTS = 10;
constexpr int PLAYER_PROJECTILE_SLOTS = 4;

// A player counts as away after this long without synchronisation.
constexpr uint32_t PLAYER_AWAY_AFTER_MS = 4000;
// Interval of the far-player list.
constexpr uint32_t PLAYER_FAR_LIST_INTERVAL_MS = 1500;
// The private world of a player is his slot plus this.
constexpr uint32_t PLAYER_PRIVATE_WORLD_BASE = 10000;
// Option flags every new player starts with; bits other clients see.
constexpr uint16_t PLAYER_INITIAL_OPTION_FLAGS = 0x1063;
constexpr uint16_t PLAYER_OPTION_OPTION17 = 0x0100;
// Option flags named by their bit value: their meaning lies with the client.
// The key rule of the synchronisation reads these two.
constexpr uint16_t PLAYER_OPTION_2 = 0x0002;
constexpr uint16_t PLAYER_OPTION_64 = 0x0040;
constexpr uint16_t PLAYER_OPTION_PEER_BITS = 0xFC00;
// The vehicle entry state: none, entering (a request was granted), inside.
constexpr uint8_t ENTRY_STATE_NONE = 0;
constexpr uint8_t ENTRY_STATE_ENTERING = 1;
constexpr uint8_t ENTRY_STATE_INSIDE = 3;
// The relay kind pending for the next tick, as the intake sets it.
constexpr uint8_t RELAY_NONE = 0;
constexpr uint8_t RELAY_ON_FOOT = 1;
constexpr uint8_t RELAY_AIM = 2;
constexpr uint8_t RELAY_DRIVER = 3;
constexpr uint8_t RELAY_PASSENGER = 4;
// Spectate target and seat/door values meaning none.
constexpr uint8_t PLAYER_NO_SPECTATE_TARGET = 255;
constexpr uint8_t PLAYER_NO_SEAT = 255;
constexpr uint8_t PLAYER_NO_DOOR_SLOT = 255;

class CPlayer : public IRefCounter
{
public:
    // Only CPlayerPool::New constructs players; the constructor sends the
    // join reply and the world state to the new player and announces him.
    CPlayer(CPlayerPool *pPool, uint32_t nId, const char *szName, const char *szUniqueId1, const char *szUniqueId2);
    CPlayer(const CPlayer &) = delete;
    CPlayer &operator=(const CPlayer &) = delete;

    // Plugins know a player by his slot.
    int32_t GetPluginNumber() const override { return m_nSlot; }

    // Per-tick work, called by the pool's walk. Raises events; the caller holds a lock on this player.
    void Process();

    // 152 about this player to one receiver, or to every connection but his.
    void SendJoinTo(CPlayer *pReceiver) const;
    void SendJoinToOthers() const;
    // Draws the sequence number of a server set of a stat; 0 and no change
    // for an unknown stat.
    uint32_t NextStatSequence(int nStat);

    // 179 to the player, just before a kick or ban removes him.
    void SendRemovalReason(uint8_t nReason) const;
    // 194 to the player; with bPeers also 166 to his observers.
    void SendOptions(bool bPeers) const;
    // Sets or clears the bits of the mask and tells the client when any
    // state changed.
    void SetOption(uint16_t nMask, bool bOn);
    bool HasOption(uint16_t nMask) const { return (m_nOptionFlags & nMask) != 0; }

    // Keeps the first reason of a player already marked for deletion.
    void SetDisconnectReason(uint8_t nReason);
    uint8_t GetDisconnectReason() const { return m_nDisconnectReason; }

    // The address as "a.b.c.d"; true when the whole text fitted.
    bool GetIpText(char *szBuffer, size_t nSize) const;

    uint8_t GetIndex() const { return m_nSlot; }
    uint32_t GetId() const { return m_nId; }
    const char *GetName() const { return m_szName; }
    const char *GetUniqueIdV1() const { return m_szUniqueId1; }
    const char *GetUniqueIdV2() const { return m_szUniqueId2; }
    uint32_t GetColour() const { return m_nColour; }
    uint16_t GetOptionFlags() const { return m_nOptionFlags; }
    uint8_t GetOptionByte() const { return m_nOptionByte; }
    int32_t GetState() const { return m_nState; }
    uint8_t GetHealth() const { return m_nHealth; }
    uint8_t GetArmour() const { return m_nArmour; }
    int32_t GetScore() const { return m_nScore; }
    int32_t GetValue184() const { return m_nValue184; }
    uint8_t GetValue189() const { return m_nValue189; }
    uint8_t GetAlpha() const { return m_nAlpha; }
    double GetClientValue64() const { return m_fClientValue; }
    bool IsClientFlagSet() const { return m_nClientFlag != 0; }
    uint16_t GetWorld() const { return m_nWorld; }
    uint16_t GetSecondWorld() const { return m_nSecondWorld; }
    uint32_t GetPrivateWorld() const { return m_nSlot + PLAYER_PRIVATE_WORLD_BASE; }
    const CVector &GetPosition() const { return m_vecPosition; }
    const CVector &GetVelocity() const { return m_vecVelocity; }
    float GetHeading() const { return m_fHeading; }
    CVector GetAverageSpeed() const { return m_SpeedHistory.GetAverage(); }
    bool IsAdmin() const { return m_nAdmin == 1; }
    void SetAdmin(bool bAdmin) { m_nAdmin = bAdmin ? 1 : 0; }
    uint8_t GetFailedAdminLogins() const { return m_nFailedAdminLogins; }
    void CountFailedAdminLogin() { m_nFailedAdminLogins = static_cast<uint8_t>(m_nFailedAdminLogins + 1); }
    bool IsAway() const { return m_nAway != 0; }

    bool IsSpawned() const { return m_nSpawned != 0; }
    void SetSpawned() { m_nSpawned = 1; }
    void ClearSpawned() { m_nSpawned = 0; }
    bool IsCameraSet() const { return m_nCameraFlag != 0; }
    bool IsDownloading() const { return m_nDownloading != 0; }
    void SetDownloading(uint8_t nDownloading) { m_nDownloading = nDownloading; }
    bool CanSeeWorld(uint32_t nWorld) const;

    uint8_t GetPendingRemoval() const { return m_nPendingRemoval; }
    void SetPendingRemoval(uint8_t nPending) { m_nPendingRemoval = nPending; }
    void SetEntryGrantPending(uint8_t nPending) { m_nEntryGrantFlag = nPending; }

    uint8_t GetClassIndex() const { return m_nClassIndex; }
    uint8_t GetClassByte0() const { return m_nClassByte0; }
    uint8_t GetClassByte1() const { return m_nClassByte1; }
    uint8_t GetVehicleEntryState() const { return m_nEntryState; }
    uint8_t GetSeat() const { return m_nSeat; }
    uint16_t GetTargetVehicleId() const { return m_nTargetVehicle; }
    bool IsOnSurface(uint32_t nSurfaceId) const { return m_nSurfaceId == nSurfaceId; }
    uint8_t GetSpectateTarget() const { return m_nSpectateTarget; }

    uint32_t GetNextSequence() const { return m_nNextSequence; }
    uint32_t GetStatSequence(int nStat) const
    {
        return nStat >= 0 && nStat < STAT_COUNT ? m_anStatSequences[nStat] : 0;
    }
    uint32_t GetStatSetTime(int nStat) const { return nStat >= 0 && nStat < STAT_COUNT ? m_anStatSetTimes[nStat] : 0; }

    SPoolLink &GetPoolLink() { return m_PoolLink; }

    // Synchronisation intake and its anticheat (PlayerSync.cpp).
    void AcknowledgeServerSet(uint32_t nSequence);
    // Raises events; the caller holds a lock on this player.
    void ProcessOnFootSync(const SOnFootSyncRecord &record, bool bReport);
    // Raises events; the caller holds a lock on this player.
    void ProcessAimSync(const SOnFootSyncRecord &record, const SAimSyncRecord &aim);
    // Raises events; the caller holds a lock on this player.
    void ProcessDriverSync(const SDriverSyncRecord &record, const CWireBlock &vehicleRecord);
    // Raises events; the caller holds a lock on this player.
    void ProcessPassengerSync(const SPassengerSyncRecord &record);
    void MarkSyncReceived();
    void UpdatePosition(float fX, float fY, float fZ);
    bool IsStatCheckable(int nStat) const;
    void ApplyWeaponRule();
    void FallBackToSlot0();
    void PushSpeedSample(const CVector &vecSpeed);
    uint16_t GetKeys() const { return m_nKeys; }
    uint8_t GetSyncFlags() const { return m_nSyncFlags; }
    uint8_t GetSyncByte() const { return m_nSyncByte; }
    const CVector &GetAimVector1() const { return m_vecAim1; }
    const CVector &GetAimVector2() const { return m_vecAim2; }
    uint16_t GetSurfaceId() const { return m_nSurfaceId; }
    uint8_t GetCurrentWeapon() const { return m_nCurrentWeapon; }
    uint8_t GetCurrentWeaponSlot() const { return m_nCurrentWeaponSlot; }
    uint16_t GetSlotAmmo(int nSlot) const
    {
        return nSlot >= 0 && nSlot < PLAYER_WEAPON_SLOTS ? m_anSlotAmmo[nSlot] : 0;
    }
    uint8_t GetSlotWeapon(int nSlot) const
    {
        return nSlot >= 0 && nSlot < PLAYER_WEAPON_SLOTS ? m_anSlotWeapons[nSlot] : 0;
    }
    SGridLink *GetGridLink() { return &m_GridLink; }
    // Set once his leave has taken him out of streaming; from then on the
    // streamer treats his slot as empty, so that plugin calls from his
    // disconnect event leave no rows for the slot's next player.
    bool IsOutOfStreaming() const { return m_bOutOfStreaming; }
    void SetOutOfStreaming() { m_bOutOfStreaming = true; }

    // The attribute setters that spawning and the intake use
    // (PlayerSpawnSetters.cpp).
    // Raises events; the caller holds a lock on this player.
    void SetState(int32_t nState);
    // A teleport raises events; the caller holds a lock on this player.
    void SetPosition(float fX, float fY, float fZ, bool bTeleport);
    // Raises events; the caller holds a lock on this player.
    void PutOnFoot(float fHeightOffset);
    void SetHealth(uint8_t nHealth, bool bSend);
    void SetArmour(uint8_t nArmour, bool bSend);
    void SetColour(uint32_t nColour, bool bSend);
    void SetHeading(float fHeading, bool bSend);
    // Raises events; the caller holds a lock on this player.
    void SetWorld(int32_t nWorld);
    // Spectates the target, or nobody for null, another world or himself.
    void Spectate(CPlayer *pTarget);
    void ResetSpectatorsInOtherWorlds();

    // The other attribute setters (PlayerAttributes.cpp). Names follow the
    // pool's rules and must be free; false refuses without any change.
    bool SetName(const char *szName);
    // Alpha and fade time are clamped (0..255, 0..50000 ms).
    void SetAlpha(int32_t nAlpha, int32_t nDuration);
    void SendAlphaTo(uint32_t nReceiver, uint16_t nDuration) const;
    void SetScore(int32_t nScore, bool bSend);
    void SetValue184(int32_t nValue, bool bSend);
    void SetValue189(uint8_t nValue);
    void SetOptionByte(uint8_t nValue);
    void SetPositionVec(const CVector &vecPosition, bool bTeleport)
    {
        SetPosition(vecPosition.x, vecPosition.y, vecPosition.z, bTeleport);
    }
    void SetVelocity(float fX, float fY, float fZ, bool bSend);
    // Adds to the velocity; the client is sent the delta. False, storing and
    // sending nothing, when the sum would not be finite.
    bool AddSpeed(float fX, float fY, float fZ, bool bSend);
    void SetSecondWorld(int32_t nWorld);

    // The weapon record and its messages (PlayerWeapons.cpp). Weapons
    // without a slot are ignored; every sent give or removal draws a weapon
    // sequence number, a slot selection none.
    void GiveWeapon(int32_t nWeapon, int32_t nAmmo, bool bFlag);
    void GiveWeaponAddAmmo(int32_t nWeapon, int32_t nAmmo, bool bFlag);
    void RemoveWeapon(int32_t nWeapon, bool bSend);
    void RemoveAllWeapons(bool bSend);
    void SetWeaponSlot(int32_t nSlot);

    // Spawn classes, spawning and death (PlayerSpawn.cpp).
    static int EnsureSpawnClass();
    void RequestClass(int32_t nDirection);
    void RequestSpawn();
    void ForceSpawn();
    // Raises events; the caller holds a lock on this player.
    void Spawn();
    // Raises events; the caller holds a lock on this player.
    void ForceClassSelection();
    // Raises events; the caller holds a lock on this player.
    void ProcessDeath(uint8_t nKillerSlot, uint8_t nReason, uint8_t nBodyPart);
    CPlayer *FindCreditedKiller(uint8_t nKillerSlot) const;
    void SetCamera(const CVector &vecPosition, const CVector &vecLookAt);
    void RestoreCamera();
    void SetClassByte0(uint8_t nValue, bool bSend);
    void SetClassByte1(uint8_t nValue, bool bSend);
    void SendClassByte0To(uint32_t nReceiver) const;
    void SendClassByte1To(uint32_t nReceiver) const;

    // Vehicle entry and exit (PlayerVehicleEntry.cpp). The request answers
    // 0 when granted, else the refusal code the client was sent; the
    // placement answers above 0 when granted.
    // Raises events; the caller holds a lock on this player.
    uint8_t RequestVehicleEntry(uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind, bool bForced);
    void SendVehicleEntering(uint32_t nReceiver, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB,
                             uint8_t nKind) const;
    // Raises events; the caller holds a lock on this player.
    bool CompleteDriverEntry(CVehicle *pVehicle);
    // Raises events; the caller holds a lock on this player.
    bool CompletePassengerEntry(CVehicle *pVehicle, uint8_t nSeat);
    // Raises events; the caller holds a lock on this player.
    int32_t PutInVehicle(CVehicle *pVehicle, int32_t nSeat, uint8_t nEvict, uint8_t nMode);
    void RemoveFromVehicle(bool bEvent);
    // The vehicle he is entering or sits in, looked up in the pool.
    CVehicle *GetTargetVehicle() const;

    // Relay of his state and the streamer's messages about him
    // (PlayerRelay.cpp).
    void RelayState();
    void WriteSyncRelay(CWireWriter &writer, const SRelayRecords &records) const;
    void SendFarPlayers();
    void SendCreate(uint32_t nViewer) const;
    void SendDestroy(uint32_t nViewer) const;
    void SendPeerOptionsTo(uint32_t nObserver) const;

    // Chat, private messages, commands, the scoreboard and the four-text
    // message (PlayerChat.cpp).
    // Raises events; the caller holds a lock on this player.
    void SendChat(const char *szText);
    // Raises events; the caller holds a lock on this player.
    void SendPrivateMessage(CPlayer *pRecipient, const char *szText);
    void ForwardCommand(const char *szText);
    void SendScoreboard() const;
    // False, nothing sent, without a first text; the others may be null.
    bool SendFourStrings(const char *szText1, uint16_t nNumber, const char *szText2, const char *szText3,
                         const char *szText4) const;

    // Client events passed on unread, the client flag and the client value
    // (PlayerChatEvents.cpp).
    void RelayEvent168(uint8_t nA, uint8_t nB) const;
    void RelayEvent169(uint32_t nValue, uint8_t nA, uint8_t nB) const;
    void RelayEvent164(uint8_t nA, uint8_t nB, uint8_t nC) const;
    void SendEvent167(uint8_t nA, uint8_t nB) const;
    // Raises the set or cleared event on a change, with the old value still
    // in place; the player may be destroyed when this returns.
    void SetClientFlag(bool bSet);
    void SetClientValue64(double fValue) { m_fClientValue = fValue; }

    // Projectiles and the per-player area notices (world/Projectile.cpp).
    // The start and point A are clamped in place.
    void FireProjectile(uint8_t nWeapon, CVector &vecStart, const CVector &vecVelocity, const CQuaternion &rotation);
    void DetonateProjectile(int32_t nProjectile, float fX, float fY, float fZ, int32_t nVehicle);
    void ReportProjectileEvent(uint8_t nWeapon, CVector &vecA, const CVector &vecB);
    // The first live slot holding this id (its low 16 bits), -1 for none.
    int FindLiveProjectile(int32_t nProjectile) const;
    void SendExplosion(uint8_t nKind, float fX, float fY, float fZ, const CPlayer *pResponsible, uint8_t nExtra,
                       uint16_t nVehicle) const;
    void SendPositionedNotice(uint16_t nValue, float fX, float fY, float fZ) const;

private:
    // The record's own part of steps that other subsystems extend
    // (projectiles, sync intake, spectating, vehicles).
    void ClearProjectiles();
    // The highest free projectile slot, -1 while all four are live.
    int FindFreeProjectileSlot() const;
    void ResetSpeedHistory();
    void ResetSpectators();
    // Raises events; the caller holds a lock on this player.
    uint8_t TryVehicleEntry(uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind, bool bForced);
    void ReserveEntry(CVehicle &vehicle, const SEntryDecision &decision);
    void AnnounceEntry(CVehicle &vehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind);
    // Raises events; the caller holds a lock on this player.
    void RejectEntryCompletion(float fRaise);
    // Raises events; the caller holds a lock on this player.
    bool IsCompletingDriverEntry(uint16_t nVehicle);
    // Raises events; the caller holds a lock on this player.
    bool IsCompletingPassengerEntry(uint16_t nVehicle, uint8_t nSeatCode);
    bool ReleaseVehicleEntries(CVehicle &vehicle);
    void ReportBrokenEntry(const char *szCode) const;
    void WriteJoinMessage(CWireWriter &writer) const;
    void SendLeaveToOthers() const;
    // A message to this player's own connection.
    void SendToSelf(const CWireWriter &writer) const;
    void UpdateStreamingNow();

protected:
    // Destroyed only through the pool's Delete or the last Unlock.
    ~CPlayer() override;

private:
    CPlayerPool *m_pPool;

    uint8_t m_nSlot;
    uint32_t m_nId;
    // The streamer's player grid; the cell link comes with the grid.
    CSpatialGrid *m_pGrid = nullptr;
    SPoolLink m_PoolLink;
    SGridLink m_GridLink;
    bool m_bOutOfStreaming = false;
    uint32_t m_nLastSyncTime = 0;
    uint32_t m_nNextSequence = 1;
    uint32_t m_nAcknowledgedSequence = 0;
    uint32_t m_anStatSequences[STAT_COUNT] = {};
    uint32_t m_anStatSetTimes[STAT_COUNT] = {};
    uint32_t m_nLastProjectileEventTime = 0;
    uint16_t m_nProjectileCounter = 1;
    uint8_t m_anProjectileWeapons[PLAYER_PROJECTILE_SLOTS] = {};
    uint16_t m_anProjectileIds[PLAYER_PROJECTILE_SLOTS] = {};
    uint32_t m_anProjectileExpiryTimes[PLAYER_PROJECTILE_SLOTS] = {};
    // Where each shot started: its detonation must be near it.
    CVector m_avecProjectileStarts[PLAYER_PROJECTILE_SLOTS];
    uint32_t m_nLastFarPlayersTime = 0;
    uint8_t m_nPendingRelayKind = RELAY_NONE;
    int32_t m_nState = PLAYER_STATE_NOT_SPAWNED;
    uint8_t m_nSpawned = 0;
    uint8_t m_nAway = 0;
    uint8_t m_nClientFlag = 0;
    uint8_t m_nSpectateTarget = PLAYER_NO_SPECTATE_TARGET;
    uint8_t m_nPendingRemoval = 0;
    uint16_t m_nWorld = 1;
    uint16_t m_nSecondWorld = 0;
    uint16_t m_nVehicleId = 0;
    uint16_t m_nKeys = 0;
    CVector m_vecPosition;
    CVector m_vecVelocity;
    float m_fHeading = 0.0f;
    CSpeedHistory m_SpeedHistory;
    uint8_t m_nCameraFlag = 1;
    CVector m_vecAim1;
    CVector m_vecAim2;
    uint8_t m_nAlpha = 255;
    uint8_t m_nHealth = 100;
    uint8_t m_nArmour = 0;
    uint8_t m_nOptionByte = 0;
    uint8_t m_nSecondSyncByte = 0;
    uint8_t m_nSyncFlags = 0;
    uint8_t m_nSyncByte = 0;
    uint8_t m_nValue189 = 0;
    uint8_t m_nCurrentWeapon = 0;
    uint16_t m_nCurrentAmmo = 0;
    uint8_t m_nCurrentWeaponSlot = 0;
    uint8_t m_anSlotWeapons[PLAYER_WEAPON_SLOTS] = {};
    uint16_t m_anSlotAmmo[PLAYER_WEAPON_SLOTS] = {};
    uint8_t m_nClassByte1 = 0;
    uint8_t m_nClassByte0 = 0;
    uint8_t m_nClassIndex = 0;
    uint32_t m_nColour = 0xFFFFFFFF;
    int32_t m_nValue184 = 0;
    int32_t m_nScore = 0;
    CVector m_vecSurfacePosition;
    uint16_t m_nSurfaceId = 0;
    uint8_t m_nEntryState = ENTRY_STATE_NONE;
    uint16_t m_nTargetVehicle = 0;
    uint32_t m_nEntryDeadline = 0;
    uint8_t m_nDoorSlot = PLAYER_NO_DOOR_SLOT;
    uint8_t m_nSeat = PLAYER_NO_SEAT;
    uint8_t m_nEntryGrantFlag = 0;
    uint32_t m_nEntryGrantDeadline = 0;
    uint8_t m_nDisconnectReason = DISCONNECT_TIMEOUT;
    uint8_t m_nAdmin = 0;
    // Failed administrator logins of this connection; stops at the limit.
    uint8_t m_nFailedAdminLogins = 0;
    uint16_t m_nOptionFlags = PLAYER_INITIAL_OPTION_FLAGS;
    uint8_t m_nFarListDirty = 0;
    uint8_t m_nDownloading = 0;
    char m_szName[PLAYER_NAME_FIELD_SIZE] = {};
    char m_szUniqueId1[PLAYER_UNIQUE_ID_FIELD_SIZE] = {};
    char m_szUniqueId2[PLAYER_UNIQUE_ID_FIELD_SIZE] = {};
    double m_fClientValue = 0.0;
    uint8_t m_nSpawnPending = 0;
};
