#include "server/network/ClientMessageHandlersSeams.h"

void SeamSetClientFlag(CPlayer &, bool) {}
void SeamSetClientValue64(CPlayer &, uint64_t) {}
void SeamSendScoreboard(CPlayer &) {}
void SeamSendChat(CPlayer &, const char *) {}
void SeamSendPrivateMessage(CPlayer &, CPlayer *, const char *) {}
void SeamForwardCommand(CPlayer &, const char *) {}
void SeamRelayEvent168(CPlayer &, uint8_t, uint8_t) {}
void SeamRelayEvent169(CPlayer &, uint32_t, uint8_t, uint8_t) {}
void SeamRelayEvent164(CPlayer &, uint8_t, uint8_t, uint8_t) {}
void SeamReportProjectileEvent(CPlayer &, uint8_t, const CVector &, const CVector &) {}
void SeamFireProjectile(CPlayer &, uint8_t, const CVector &, const CVector &, const float[4]) {}
void SeamDetonateProjectile(CPlayer &, uint16_t, const CVector &, uint16_t) {}
