// Plugin functions 50 and 51: an explosion and a positioned notice for the
// players around a point.
#include <cmath>

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

namespace
{
constexpr uint32_t MAX_EXPLOSION_KIND = 11;

// The notice values a client knows: two ranges, the second cut at the
// message's 16 bits so that no value arrives as another one.
constexpr int32_t MAX_NOTICE_VALUE = 65535;

bool IsNoticeValue(int32_t nValue)
{
    return (nValue >= 0 && nValue <= 9941) || (nValue >= 50000 && nValue <= MAX_NOTICE_VALUE);
}

// NaN is the point that stands for "the whole world"; an infinity means
// nothing and fails as any other non-finite argument.
bool IsNoticePoint(float fX, float fY, float fZ)
{
    return !std::isinf(fX) && !std::isinf(fY) && !std::isinf(fZ);
}

int32_t CreateExplosion(int32_t nWorld, uint32_t nKind, float fX, float fY, float fZ, int32_t nResponsiblePlayer,
                        int32_t nExtra)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (nKind > MAX_EXPLOSION_KIND)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    const CPlayer *pResponsible = nullptr;
    if (nResponsiblePlayer != -1 && (pResponsible = World::FindPlayer(nResponsiblePlayer)) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->NotifyExplosionNear(static_cast<uint32_t>(nWorld), static_cast<uint8_t>(nKind), fX, fY, fZ, pResponsible,
                                   static_cast<uint8_t>(nExtra));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

int32_t SendPositionedNotice(int32_t nWorld, int32_t nValue, float fX, float fY, float fZ)
{
    if (!IsNoticeValue(nValue) || !IsNoticePoint(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SendPositionedNoticeNear(static_cast<uint32_t>(nWorld), static_cast<uint16_t>(nValue), fX, fY, fZ);
    return SetPluginError(PLUGIN_ERROR_NONE);
}
} // namespace

void FillAreaNoticeFunctions(PluginFunctionTable &table)
{
    table.CreateExplosion = CreateExplosion;
    table.SendPositionedNotice = SendPositionedNotice;
}
