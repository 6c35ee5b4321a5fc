// Where the decoded client messages meet objects this server does not hold
// yet: each seam takes the handler's values unchanged, and the subsystem
// that brings the object fills it in (vehicles, objects, pickups,
// checkpoints, chat, projectiles, key binds, the relayed client events).
// Until then a seam does nothing, as for an id that names nothing.
#pragma once

#include "server/core/Vector.h"

#include <cstdint>

class CPlayer;
class CWireBlock;

// Vehicles.
void SeamApplyVehicleSync(int32_t nSlot, uint16_t nVehicle, uint16_t nRespawnCounter, const CWireBlock &record);
void SeamRequestVehicleEntry(CPlayer &player, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind);
void SeamExplodeVehicle(int32_t nSenderSlot, uint16_t nVehicle);
void SeamSetVehicleFlag(CPlayer &player, uint16_t nVehicle, bool bFlag);
void SeamSetVehicleRadio(CPlayer &player, uint16_t nVehicle, uint8_t nStation);
// Objects, pickups, checkpoints, key binds.
void SeamReportObjectShot(CPlayer &player, uint16_t nObject, uint8_t nWeapon);
void SeamReportObjectTouched(CPlayer &player, uint16_t nObject);
void SeamClaimPickup(CPlayer &player, uint32_t nPickupId);
void SeamCheckpointCrossed(CPlayer &player, uint16_t nCheckpoint, bool bEntered);
void SeamKeyBindActivation(int32_t nSlot, uint8_t nBind, bool bDown);
// Chat, scoreboard, client flag and value, relayed events, projectiles,
// weapon removal.
void SeamSetClientFlag(CPlayer &player, bool bSet);
void SeamSetClientValue64(CPlayer &player, uint64_t nValue);
void SeamSendScoreboard(CPlayer &player);
void SeamSendChat(CPlayer &player, const char *szText);
void SeamSendPrivateMessage(CPlayer &player, CPlayer *pTarget, const char *szText);
void SeamForwardCommand(CPlayer &player, const char *szText);
void SeamRelayEvent168(CPlayer &player, uint8_t nA, uint8_t nB);
void SeamRelayEvent169(CPlayer &player, uint32_t nValue, uint8_t nA, uint8_t nB);
void SeamRelayEvent164(CPlayer &player, uint8_t nA, uint8_t nB, uint8_t nC);
void SeamReportProjectileEvent(CPlayer &player, uint8_t nKind, const CVector &vecFirst, const CVector &vecSecond);
void SeamFireProjectile(CPlayer &player, uint8_t nWeapon, const CVector &vecPosition, const CVector &vecSpeed,
                        const float afRotation[4]);
void SeamDetonateProjectile(CPlayer &player, uint16_t nProjectile, const CVector &vecPosition, uint16_t nVehicle);
void SeamRemoveWeapon(CPlayer &player, uint8_t nWeapon);
