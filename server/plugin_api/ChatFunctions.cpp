// Plugin functions 160 and 166: a plugin's own event about a player, to the
// players who see him and to himself, and the four-text message.
#include "server/players/Player.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"

namespace
{
// The player is sought before anything is sent, so an unknown number ends with the no-such-entity
// code and no event.
int32_t SendPlayerEvent167(int32_t nPlayer, int32_t nA, int32_t nB)
{
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // Each value keeps only its low byte and is never refused: 256 goes out as 0 and -1 as 255.
    pPlayer->SendEvent167(static_cast<uint8_t>(nA), static_cast<uint8_t>(nB));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

int32_t SendPlayerFourStrings(int32_t nPlayer, const char *szText1, int32_t nNumber, const char *szText2,
                              const char *szText3, const char *szText4)
{
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The number keeps its low 16 bits, so 65537 goes out as 1. The texts are not tested here: a
    // false answer is what becomes the null-argument code.
    if (!pPlayer->SendFourStrings(szText1, static_cast<uint16_t>(nNumber), szText2, szText3, szText4))
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    return SetPluginError(PLUGIN_ERROR_NONE);
}
} // namespace

void FillChatFunctions(PluginFunctionTable &table)
{
    table.SendPlayerEvent167 = SendPlayerEvent167;
    table.SendPlayerFourStrings = SendPlayerFourStrings;
}
