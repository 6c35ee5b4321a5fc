// Plugin functions 75 to 120: player identity, administration and attributes.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static uint8_t IsPlayerAdmin(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerAdmin(int32_t /*nPlayer*/, int32_t /*bAdmin*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerIp(int32_t /*nPlayer*/, char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerUniqueId(int32_t /*nPlayer*/, char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerUniqueId2(int32_t /*nPlayer*/, char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t KickPlayer(int32_t /*nPlayer*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t BanPlayer(int32_t /*nPlayer*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t BanAddress(const char * /*szAddress*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t UnbanAddress(const char * /*szAddress*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t IsAddressBanned(const char * /*szAddress*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t FindPlayerByName(const char * /*szName*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static uint8_t IsPlayerConnected(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t IsPlayerStreamedForPlayer(int32_t /*nPlayer*/, int32_t /*nViewer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint32_t GetPlayerId(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetPlayerName(int32_t /*nPlayer*/, char * /*szBuffer*/, uint32_t /*nSize*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetPlayerName(int32_t /*nPlayer*/, const char * /*szName*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerState(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerOption(int32_t /*nPlayer*/, uint32_t /*nOption*/, int32_t /*bOn*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t GetPlayerOption(int32_t /*nPlayer*/, uint32_t /*nOption*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerWorld(int32_t /*nPlayer*/, int32_t /*nWorld*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerWorld(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerSecondWorld(int32_t /*nPlayer*/, int32_t /*nWorld*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerSecondWorld(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetPlayerPrivateWorld(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t CanPlayerSeeWorld(int32_t /*nPlayer*/, uint32_t /*nWorld*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetPlayerClass(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerClassByte0(int32_t /*nPlayer*/, int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerClassByte0(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerClassByte1(int32_t /*nPlayer*/, int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerClassByte1(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerColour(int32_t /*nPlayer*/, uint32_t /*nColour*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint32_t GetPlayerColour(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t IsPlayerSpawned(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t ForcePlayerSpawn(int32_t /*nPlayer*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ForcePlayerClassSelection(int32_t /*nPlayer*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t ForceAllClassSelection()
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsPlayerClientFlagSet(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t AddPlayerValue184(int32_t /*nPlayer*/, int32_t /*nAmount*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetPlayerValue184(int32_t /*nPlayer*/, int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerValue184(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerScore(int32_t /*nPlayer*/, int32_t /*nScore*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerScore(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetPlayerValue189(int32_t /*nPlayer*/, int32_t /*nValue*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetPlayerValue189(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetPlayerPing(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static double GetPlayerClientValue(int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0;
}

void FillPlayerFunctions(PluginFunctionTable &table)
{
    table.IsPlayerAdmin = IsPlayerAdmin;
    table.SetPlayerAdmin = SetPlayerAdmin;
    table.GetPlayerIp = GetPlayerIp;
    table.GetPlayerUniqueId = GetPlayerUniqueId;
    table.GetPlayerUniqueId2 = GetPlayerUniqueId2;
    table.KickPlayer = KickPlayer;
    table.BanPlayer = BanPlayer;
    table.BanAddress = BanAddress;
    table.UnbanAddress = UnbanAddress;
    table.IsAddressBanned = IsAddressBanned;
    table.FindPlayerByName = FindPlayerByName;
    table.IsPlayerConnected = IsPlayerConnected;
    table.IsPlayerStreamedForPlayer = IsPlayerStreamedForPlayer;
    table.GetPlayerId = GetPlayerId;
    table.GetPlayerName = GetPlayerName;
    table.SetPlayerName = SetPlayerName;
    table.GetPlayerState = GetPlayerState;
    table.SetPlayerOption = SetPlayerOption;
    table.GetPlayerOption = GetPlayerOption;
    table.SetPlayerWorld = SetPlayerWorld;
    table.GetPlayerWorld = GetPlayerWorld;
    table.SetPlayerSecondWorld = SetPlayerSecondWorld;
    table.GetPlayerSecondWorld = GetPlayerSecondWorld;
    table.GetPlayerPrivateWorld = GetPlayerPrivateWorld;
    table.CanPlayerSeeWorld = CanPlayerSeeWorld;
    table.GetPlayerClass = GetPlayerClass;
    table.SetPlayerClassByte0 = SetPlayerClassByte0;
    table.GetPlayerClassByte0 = GetPlayerClassByte0;
    table.SetPlayerClassByte1 = SetPlayerClassByte1;
    table.GetPlayerClassByte1 = GetPlayerClassByte1;
    table.SetPlayerColour = SetPlayerColour;
    table.GetPlayerColour = GetPlayerColour;
    table.IsPlayerSpawned = IsPlayerSpawned;
    table.ForcePlayerSpawn = ForcePlayerSpawn;
    table.ForcePlayerClassSelection = ForcePlayerClassSelection;
    table.ForceAllClassSelection = ForceAllClassSelection;
    table.IsPlayerClientFlagSet = IsPlayerClientFlagSet;
    table.AddPlayerValue184 = AddPlayerValue184;
    table.SetPlayerValue184 = SetPlayerValue184;
    table.GetPlayerValue184 = GetPlayerValue184;
    table.SetPlayerScore = SetPlayerScore;
    table.GetPlayerScore = GetPlayerScore;
    table.SetPlayerValue189 = SetPlayerValue189;
    table.GetPlayerValue189 = GetPlayerValue189;
    table.GetPlayerPing = GetPlayerPing;
    table.GetPlayerClientValue = GetPlayerClientValue;
}
