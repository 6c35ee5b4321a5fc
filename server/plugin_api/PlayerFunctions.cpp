// Plugin functions 75 to 120: player identity, administration and attributes.
// Setters tell the clients as the player's own setters do; a missing player
// is code 1 and the getter's failure value.
#include "common/NetTransport.h"
#include "server/core/BanListFile.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/Streamer.h"

#include <cstring>

// An answer of 0 stands for a player who is no admin as well as for an empty slot; the error code
// separates the two.
static uint8_t IsPlayerAdmin(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0, [](CPlayer &player) { return player.IsAdmin() ? 1 : 0; });
}

static int32_t SetPlayerAdmin(int32_t nPlayer, int32_t bAdmin)
{
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The setter runs first and the code is stored last, so a code written by table calls made
    // during the setter does not reach the plugin.
    pPlayer->SetAdmin(IsTrueArgument(bAdmin));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The buffer is emptied before the look-up, so a missing player leaves an
// empty text.
static int32_t CopyPlayerText(int32_t nPlayer, char *szBuffer, uint32_t nSize,
                              const char *(*pfnText)(CPlayer &, char *, size_t))
{
    if (szBuffer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    // A size of 0 leaves no room even for the terminator, so nothing may be written then.
    if (nSize != 0)
        szBuffer[0] = '\0';
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // Scratch room for a getter that has to build its text, as the address one does; the two
    // unique id getters ignore it and return the player's own string. It must live until
    // CopyTextToPlugin has finished, since pfnText may return a pointer into it.
    char szText[PLAYER_UNIQUE_ID_FIELD_SIZE];
    return SetPluginError(CopyTextToPlugin(szBuffer, nSize, pfnText(*pPlayer, szText, sizeof(szText))));
}

static int32_t GetPlayerIp(int32_t nPlayer, char *szBuffer, uint32_t nSize)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // CopyPlayerText takes. The return type is spelled out because returning szText would
    // otherwise deduce char *, and that pointer type does not match.
    return CopyPlayerText(nPlayer, szBuffer, nSize,
                          [](CPlayer &player, char *szText, size_t nTextSize) -> const char * {
                              player.GetIpText(szText, nTextSize);
                              return szText;
                          });
}

static int32_t GetPlayerUniqueId(int32_t nPlayer, char *szBuffer, uint32_t nSize)
{
    return CopyPlayerText(nPlayer, szBuffer, nSize,
                          [](CPlayer &player, char *, size_t) { return player.GetUniqueIdV1(); });
}

static int32_t GetPlayerUniqueId2(int32_t nPlayer, char *szBuffer, uint32_t nSize)
{
    return CopyPlayerText(nPlayer, szBuffer, nSize,
                          [](CPlayer &player, char *, size_t) { return player.GetUniqueIdV2(); });
}

// The player is removed before the call returns (his disconnect event
// included), so the code is stored last.
static int32_t KickPlayer(int32_t nPlayer)
{
    if (World::FindPlayer(nPlayer) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    g_pServer->KickConnection(nPlayer, false);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t BanPlayer(int32_t nPlayer)
{
    // The look-up serves only to answer an empty slot with code 1; the ban itself is done by the
    // server from the slot number.
    if (World::FindPlayer(nPlayer) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    g_pServer->BanPlayer(nPlayer);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// An address the ban list cannot hold, or a pattern that would ban every
// address, is refused with code 4 and nothing written, rather than reported
// as banned.
static int32_t BanAddress(const char *szAddress)
{
    if (szAddress == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    // Reported with the same value as a missing entity, so code 1 from this function means there
    // is no server object yet or any more.
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return SetPluginError(g_pServer->BanAddress(szAddress) ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_OUT_OF_RANGE);
}

static uint8_t UnbanAddress(const char *szAddress)
{
    if (szAddress == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
        return 0;
    }
    if (g_pServer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return 0;
    }
    // Separates a text that is no valid ban address from a valid one that is not on the list: the
    // first gives the out of range code, the second gives 0 with no error.
    if (!IsValidBanAddress(szAddress))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    // Kept in a local so that the code can be stored after the server has done its work, with the
    // answer still at hand.
    bool bFound = g_pServer->UnbanAddress(szAddress);
    SetPluginError(PLUGIN_ERROR_NONE);
    return bFound ? 1 : 0;
}

// Unlike UnbanAddress this does not check the form of the address, so a malformed one gets the
// server's plain answer and no out of range code.
static uint8_t IsAddressBanned(const char *szAddress)
{
    if (szAddress == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
        return 0;
    }
    if (g_pServer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return g_pServer->IsBanned(szAddress) ? 1 : 0;
}

// Compares whole names with case, so "Bob" does not find "bob"; FindPlugin, in contrast, ignores
// case. If several players matched, the lowest slot would win.
static int32_t FindPlayerByName(const char *szName)
{
    if (szName == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
        return -1;
    }
    // Finding nobody is not an error, so the code is settled before the search. A plugin tells the
    // two -1 answers apart by it: no error means no match, the null argument code means no name
    // was given.
    SetPluginError(PLUGIN_ERROR_NONE);
    for (int32_t nSlot = 0; nSlot < static_cast<int32_t>(PLAYER_POOL_SIZE); ++nSlot)
    {
        // Empty slots come back as null and are skipped, so gaps between players do not end the
        // search.
        CPlayer *pPlayer = World::FindPlayer(nSlot);
        if (pPlayer != nullptr && strcmp(pPlayer->GetName(), szName) == 0)
            return nSlot;
    }
    return -1;
}

// An empty or impossible slot is a valid question here: the answer is 0 with no error, where the
// other getters report a missing player.
static uint8_t IsPlayerConnected(int32_t nPlayer)
{
    SetPluginError(PLUGIN_ERROR_NONE);
    return World::FindPlayer(nPlayer) != nullptr ? 1 : 0;
}

// The first argument is the player being seen and the second the one who sees him; the streamer
// expects the viewer first, so the two are swapped in the call below.
static uint8_t IsPlayerStreamedForPlayer(int32_t nPlayer, int32_t nViewer)
{
    if (World::FindPlayer(nPlayer) == nullptr || World::FindPlayer(nViewer) == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    CStreamer *pStreamer = World::Streamer();
    // With no streamer the answer is 0 and the code stays at no error, whereas
    // IsPickupStreamedForPlayer reports a missing streamer as a missing entity.
    return pStreamer != nullptr && pStreamer->IsPlayerStreamed(nViewer, nPlayer) ? 1 : 0;
}

static uint32_t GetPlayerId(int32_t nPlayer)
{
    return ReadPlayer<uint32_t>(nPlayer, 0, [](CPlayer &player) { return player.GetId(); });
}

static int32_t GetPlayerName(int32_t nPlayer, char *szBuffer, uint32_t nSize)
{
    if (szBuffer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    // The buffer is left untouched for a missing player, where CopyPlayerText empties it, so a
    // plugin must look at the code before it reads the text.
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return SetPluginError(CopyTextToPlugin(szBuffer, nSize, pPlayer->GetName()));
}

static int32_t SetPlayerName(int32_t nPlayer, const char *szName)
{
    if (szName == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // Counting stops one character past the limit, which is enough to know the name is too long
    // without walking through all of it. A name of exactly PLAYER_NAME_MAX_LENGTH passes; a longer
    // one is refused, not shortened.
    if (strnlen(szName, PLAYER_NAME_MAX_LENGTH + 1) > PLAYER_NAME_MAX_LENGTH)
        return SetPluginError(PLUGIN_ERROR_INPUT_TOO_LARGE);
    // Held across the name-change event, as every action is.
    bool bRenamed;
    {
        // The inner block ends the lock before the code is stored, so storing the code stays the
        // last step. bRenamed is declared outside the block to outlive it.
        CEntityLock lock(pPlayer);
        bRenamed = pPlayer->SetName(szName);
    }
    return SetPluginError(bRenamed ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_NAME_REJECTED);
}

static int32_t GetPlayerState(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetState()); });
}

// The option-flag bit behind each plugin option; option 8 is on while its
// bit is clear.
struct SPlayerOptionBit
{
    // The bit as it stands in the player's option flags, handed unchanged to SetOption and
    // HasOption.
    uint16_t nMask;
    // True where a set bit means the option is off. Both directions apply it with !=, which works
    // as an exclusive or on bools.
    bool bInverted;
};
// Indexed by the plugin's option number, so the order of the rows is part of the plugin interface.
// The masks cannot be computed by shifting: option 6 is 0x0040, but option 7 is 0x1000, option 8
// is 0x0100 inverted and option 9 is 0x0080.
constexpr SPlayerOptionBit PLAYER_OPTION_BITS[] = {
    {0x0001, false}, {0x0002, false}, {0x0004, false}, {0x0008, false}, {0x0010, false},
    {0x0020, false}, {0x0040, false}, {0x1000, false}, {0x0100, true},  {0x0080, false},
};
// Derived from the table, 10 at present, so the range checks below follow when a row is added.
constexpr uint32_t PLAYER_OPTION_COUNT = sizeof(PLAYER_OPTION_BITS) / sizeof(PLAYER_OPTION_BITS[0]);
// Adding or removing a row without moving PLUGIN_PLAYER_OPTION_LAST stops the build, which keeps
// the table and the plugin header in step.
static_assert(PLAYER_OPTION_COUNT == PLUGIN_PLAYER_OPTION_LAST + 1);
// Ties the inverted row to its named index and mask, so a row inserted before it cannot silently
// shift the inversion to another option.
static_assert(PLAYER_OPTION_BITS[PLUGIN_PLAYER_OPTION_INVERTED].bInverted &&
              PLAYER_OPTION_BITS[PLUGIN_PLAYER_OPTION_INVERTED].nMask == PLAYER_OPTION_OPTION17);
// Samples two of the plain rows against the player's own constants; a wrong mask in a row that no
// assertion names would still compile.
static_assert(PLAYER_OPTION_BITS[1].nMask == PLAYER_OPTION_2 && PLAYER_OPTION_BITS[6].nMask == PLAYER_OPTION_64);
// The plugins get the player's disconnect reason unchanged.
static_assert(DISCONNECT_TIMEOUT == static_cast<int>(PLUGIN_DISCONNECT_TIMEOUT) &&
              DISCONNECT_QUIT == static_cast<int>(PLUGIN_DISCONNECT_QUIT) &&
              DISCONNECT_KICKED == static_cast<int>(PLUGIN_DISCONNECT_KICKED) &&
              DISCONNECT_CRASHED == static_cast<int>(PLUGIN_DISCONNECT_CRASHED) &&
              DISCONNECT_CHEATING == static_cast<int>(PLUGIN_DISCONNECT_CHEATING));

static int32_t SetPlayerOption(int32_t nPlayer, uint32_t nOption, int32_t bOn)
{
    // Looked up here although the locked action below works from the slot again, so that a missing
    // player is reported ahead of a bad option number.
    if (World::FindPlayer(nPlayer) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    if (nOption >= PLAYER_OPTION_COUNT)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    const SPlayerOptionBit &bit = PLAYER_OPTION_BITS[nOption];
    // For a plain option the wanted state goes through as it is. For option 8, switching on gives
    // true != true, which is false and clears 0x0100; switching off gives false != true and sets
    // it.
    return ActOnPlayerLocked(
        nPlayer, [&](CPlayer &player) { player.SetOption(bit.nMask, IsTrueArgument(bOn) != bit.bInverted); });
}

static uint8_t GetPlayerOption(int32_t nPlayer, uint32_t nOption)
{
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    if (nOption >= PLAYER_OPTION_COUNT)
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    const SPlayerOptionBit &bit = PLAYER_OPTION_BITS[nOption];
    // The same exclusive or as in SetPlayerOption, read backwards: with 0x0100 clear, option 8
    // gives false != true and so answers 1. Both must keep the same rule, or a plugin would read
    // back the opposite of what it set.
    return pPlayer->HasOption(bit.nMask) != bit.bInverted ? 1 : 0;
}

// Worlds are 16-bit and world 0 is the one every world sees, so a world a
// player cannot be put in is refused rather than wrapped or raised to 1.
constexpr int32_t MIN_PLAYER_WORLD = 1;
constexpr int32_t MAX_PLAYER_WORLD = 65535;

static int32_t SetPlayerWorld(int32_t nPlayer, int32_t nWorld)
{
    // Checked before the player is looked up, so a bad world for an empty slot gives the out of
    // range code, the reverse of the order in SetPlayerOption.
    if (nWorld < MIN_PLAYER_WORLD || nWorld > MAX_PLAYER_WORLD)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetWorld(nWorld); });
}

static int32_t GetPlayerWorld(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetWorld()); });
}

static int32_t SetPlayerSecondWorld(int32_t nPlayer, int32_t nWorld)
{
    // No range check here: the limits of SetPlayerWorld are not applied, and the number reaches
    // the player's setter as the plugin gave it.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetSecondWorld(nWorld); });
}

static int32_t GetPlayerSecondWorld(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetSecondWorld()); });
}

static int32_t GetPlayerPrivateWorld(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetPrivateWorld()); });
}

static uint8_t CanPlayerSeeWorld(int32_t nPlayer, uint32_t nWorld)
{
    // Answers 0 for a missing player too, so a plugin that must know whether the world is really
    // hidden has to read the error code.
    return ReadPlayer<uint8_t>(nPlayer, 0, [nWorld](CPlayer &player) { return player.CanSeeWorld(nWorld) ? 1 : 0; });
}

static int32_t GetPlayerClass(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetClassIndex()); });
}

static int32_t SetPlayerClassByte0(int32_t nPlayer, int32_t nValue)
{
    // The cast folds both ends of the check into one comparison: -1 becomes 4294967295 and fails
    // like any large number. 0 to 254 pass and 255 is refused, although it would fit in the byte.
    if (static_cast<uint32_t>(nValue) > 254)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer,
                             [&](CPlayer &player) { player.SetClassByte0(static_cast<uint8_t>(nValue), true); });
}

static int32_t GetPlayerClassByte0(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetClassByte0()); });
}

static int32_t SetPlayerClassByte1(int32_t nPlayer, int32_t nValue)
{
    // The same limits as for SetPlayerClassByte0, so the narrowing cast below cannot change the
    // value.
    if (static_cast<uint32_t>(nValue) > 254)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer,
                             [&](CPlayer &player) { player.SetClassByte1(static_cast<uint8_t>(nValue), true); });
}

static int32_t GetPlayerClassByte1(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetClassByte1()); });
}

static int32_t SetPlayerColour(int32_t nPlayer, uint32_t nColour)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetColour(nColour, true); });
}

static uint32_t GetPlayerColour(int32_t nPlayer)
{
    // Colour 0 and a missing player give the same answer; the error code tells them apart.
    return ReadPlayer<uint32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<uint32_t>(player.GetColour()); });
}

static uint8_t IsPlayerSpawned(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<uint8_t>(player.IsSpawned() ? 1 : 0); });
}

static int32_t ForcePlayerSpawn(int32_t nPlayer)
{
    return ActOnPlayerLocked(nPlayer, [](CPlayer &player) { player.ForceSpawn(); });
}

static int32_t ForcePlayerClassSelection(int32_t nPlayer)
{
    return ActOnPlayerLocked(nPlayer, [](CPlayer &player) { player.ForceClassSelection(); });
}

static int32_t ForceAllClassSelection()
{
    // Each slot is looked up afresh when its turn comes, so a player removed while an earlier one
    // was being handled is simply not found. Empty slots are no error, and the call succeeds on an
    // empty server as well.
    for (int32_t nSlot = 0; nSlot < MAX_PLAYER_SLOTS; ++nSlot)
    {
        // Locked across his state event, as for one player.
        if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        {
            // Lives only for this player's turn and is released before the next slot is looked up.
            CEntityLock lock(pPlayer);
            pPlayer->ForceClassSelection();
        }
    }
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static uint8_t IsPlayerClientFlagSet(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0, [](CPlayer &player) { return player.IsClientFlagSet() ? 1 : 0; });
}

// The sum wraps as a 32-bit number instead of overflowing.
static int32_t AddPlayerValue184(int32_t nPlayer, int32_t nAmount)
{
    // Reading and writing happen inside one locked action, and the result goes through the same
    // setter as SetPlayerValue184.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) {
        // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 comes out as
        // -2147483648. Negative amounts work through the same wrap, so 100 plus -30 gives 70.
        uint32_t nSum = static_cast<uint32_t>(player.GetValue184()) + static_cast<uint32_t>(nAmount);
        player.SetValue184(static_cast<int32_t>(nSum), true);
    });
}

static int32_t SetPlayerValue184(int32_t nPlayer, int32_t nValue)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetValue184(nValue, true); });
}

static int32_t GetPlayerValue184(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetValue184()); });
}

// Clients read scores from the scoreboard, so a plugin's score goes out
// with no message of its own.
static int32_t SetPlayerScore(int32_t nPlayer, int32_t nScore)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetScore(nScore, false); });
}

static int32_t GetPlayerScore(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetScore()); });
}

static int32_t SetPlayerValue189(int32_t nPlayer, int32_t nValue)
{
    // Only the low byte is kept, where the class byte setters refuse what does not fit: 300 is
    // passed on as 44 and -1 as 255.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetValue189(static_cast<uint8_t>(nValue)); });
}

static int32_t GetPlayerValue189(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetValue189()); });
}

static int32_t GetPlayerPing(int32_t nPlayer)
{
    // The player found is not used; the look-up only makes sure the slot is taken, and the
    // transport is then asked by slot number. Without a transport the ping is 0, the same as the
    // failure value.
    return ReadPlayer<int32_t>(nPlayer, 0, [nPlayer](CPlayer &) {
        return g_pNetTransport != nullptr ? g_pNetTransport->GetPlayerPing(nPlayer) : 0;
    });
}

static double GetPlayerClientValue(int32_t nPlayer)
{
    // The failure value 0.0 may also be a real reading, so the error code decides.
    return ReadPlayer<double>(nPlayer, 0.0,
                              [](CPlayer &player) { return static_cast<double>(player.GetClientValue64()); });
}

// Assignment is by member name, so the order of these lines does not matter, and a function whose
// signature differs from its table member does not compile. The functions above are static and are
// reached from other files through these pointers.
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
