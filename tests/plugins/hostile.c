/* The hostile plugin: inside every event it receives it does the worst a
   plugin may do. It kicks or deletes every entity the event names, rewrites
   what it may rewrite, answers every decision with false (but initialise),
   and calls every function of the table, except the one that shuts the
   server down, with garbage: null pointers with huge sizes, extreme and NaN
   numbers, texts longer than any field, buffers of one byte. The server
   must survive all of it with a clean sanitizer run. It writes
   hostile-done.txt at shut-down, so tests know it got there. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "TestPluginSupport.h"

/* Frames are many; only the first few are hostile, so the log stays
   readable. */
#define HOSTILE_FRAMES 3
/* The text is this long so that it overruns fixed-size fields and forces the server to truncate or
   refuse it. The array that holds it is one byte longer, for the terminator. */
#define LONG_TEXT_LENGTH 9000

/* One set of garbage values, with one member for each kind of parameter the function table takes.
   Sweep picks by type, so all int32_t parameters of a call get the same nInt, and one set is one
   fixed combination: id 0 goes together with unsigned 0, float 1e30 and a 16-byte buffer.
   CallEverything fills the sets by position, so the order of the members matters: a member added
   or moved here needs the same change in all four initialisers. */
typedef struct SHostileArgs
{
    /* Used for ids, models, worlds, colours, ammunition and times alike. The four sets give it -1,
       0, INT32_MAX and INT32_MIN, which covers both ends of the range and both sides of the lower
       bound of an index. */
    int32_t nInt;
    /* Takes 0xFFFFFFFF, 0, 0x80000000 and 1. A callee that stores the first in an int32_t sees -1
       on the usual platforms, so a check for "too large" alone would miss it there. */
    uint32_t nUnsigned;
    /* NaN is among the values because every ordered comparison with it is false: a test such as "x
       < low || x > high" lets it through. */
    float fFloat;
    /* Three of its values stress a narrowing to float: 1e300 and -1e308 lie beyond the largest
       float, about 3.4e38, and NaN stays NaN. */
    double dDouble;
    /* A truth value that need not be 0 or 1: the sets use 0x100, 1, 0xFF and -1. 0x100 is true as
       an int32_t but becomes 0 when cut down to one byte, so it tells "!= 0" apart from a plain
       cast. */
    int32_t nBool;
    /* Handed over for every text parameter of a call, so one call may get the same pointer several
       times. */
    const char *szText;
    char *szBuffer;
    /* Describes szBuffer in the getters and pPointer in the calls that send raw data. It may be
       larger than the memory only where the pointer is null. With a real pointer it must stay
       within both g_szBuffer (16 bytes) and g_aScratch (64 bytes), or the plugin itself would
       cause the overrun. */
    uint32_t nBufferSize;
    /* The out pointers aim at single objects, and Sweep passes the same one for every output of a
       call. The callee therefore writes several results to one address, and the last write stays. */
    int32_t *pnInt;
    uint32_t *pnUnsigned;
    float *pfFloat;
    uint8_t *pbByte;
    /* Raw data for SetPluginExports and SendScriptData, read with nBufferSize as its length. */
    void *pPointer;
    ServerSettingsRecord *pSettings;
    PluginInfoRecord *pInfo;
} SHostileArgs;

/* Set once in KaloPluginInit, before anything here can use it. Sweep and the event handlers call
   through it without a null check. */
static PluginFunctionTable *g_pFunctions;
/* Counts all frames, also those after the hostile ones, because OnServerFrame increments it before
   comparing. */
static long g_nFrames;
/* How many CallEverything calls are on the stack. It is a plain counter without a lock, like the
   shared buffers below, so the plugin relies on its events arriving on one thread at a time. */
static int g_nDepth;
/* KaloPluginInit fills all but the last byte. That byte keeps the zero of static storage and ends
   the string. */
static char g_szLongText[LONG_TEXT_LENGTH + 1];
/* Small on purpose: a getter asked for a long text must cut it to 15 characters and a terminator.
   Its contents are never read here. */
static char g_szBuffer[16];
/* This and the other output targets exist only to be written to. They are static, so they remain
   valid even if a callee keeps a pointer to them after the call. */
static int32_t g_nIntOut;
static uint32_t g_nUnsignedOut;
static float g_fFloatOut;
static uint8_t g_nByteOut;
/* Must hold at least the largest nBufferSize that is paired with it, which is the 16 of the second
   set. */
static unsigned char g_aScratch[64];
/* The two records are refilled with 0xFF bytes at the start of each CallEverything that passes the
   depth check. A nested run overwrites them while the outer one is still going on. */
static ServerSettingsRecord g_Settings;
static PluginInfoRecord g_Info;

/* Calls the table from top to bottom with one set and ignores every result, because the only thing
   that counts is that each call returns. The set is passed by value, so a nested run started by
   one of these calls cannot change the outer run's numbers, though the memory behind the pointers
   is shared. The list is written by hand: a function added to the table is not exercised until it
   gets a line here. */
static void Sweep(SHostileArgs args)
{
    g_pFunctions->GetServerVersion();
    g_pFunctions->GetServerSettings(args.pSettings);
    /* The first set gives a null pointer with a size of 0xFFFFFFFF. The others give g_aScratch
       with 16, 1 and 0 bytes, all inside its 64. */
    g_pFunctions->SetPluginExports(args.nInt, args.pPointer, args.nBufferSize);
    g_pFunctions->GetPluginCount();
    g_pFunctions->GetPluginInfo(args.nInt, args.pInfo);
    g_pFunctions->FindPlugin(args.szText);
    g_pFunctions->GetPluginExports(args.nInt, args.pnUnsigned);
    /* This can come back to OnPluginCommand in this same plugin, which is why CallEverything
       counts its depth. */
    g_pFunctions->SendPluginCommand(args.nUnsigned, args.szText, args.szText, args.szText);
    g_pFunctions->GetClockTime();
    g_pFunctions->LogMessage(args.szText, args.szText, args.szText);
    g_pFunctions->GetLastErrorCode();
    g_pFunctions->SendScriptData(args.nInt, args.pPointer, args.nBufferSize);
    g_pFunctions->SendClientMessage(args.nInt, args.nUnsigned, args.szText, args.szText, args.szText);
    g_pFunctions->SendGameMessage(args.nInt, args.nInt, args.szText, args.szText, args.szText);
    /* Each setter stands before its getter, so the getter meets whatever the setter left behind.
       In the second set a name of 9000 characters is offered and then read back into 16 bytes. */
    g_pFunctions->SetServerName(args.szText);
    g_pFunctions->GetServerName(args.szBuffer, args.nBufferSize);
    /* The limits tried are, in order, 0xFFFFFFFF, 0, 0x80000000 and 1. If the server accepts them,
       later calls and later sets run under the changed limit. */
    g_pFunctions->SetMaxPlayers(args.nUnsigned);
    g_pFunctions->GetMaxPlayers();
    g_pFunctions->SetServerPassword(args.szText);
    g_pFunctions->GetServerPassword(args.szBuffer, args.nBufferSize);
    g_pFunctions->SetGameModeText(args.szText);
    g_pFunctions->GetGameModeText(args.szBuffer, args.nBufferSize);
    g_pFunctions->SetServerOption(args.nUnsigned, args.nBool);
    g_pFunctions->GetServerOption(args.nUnsigned);
    /* All four bounds are equal, so apart from NaN this describes an area of no width and no
       height. */
    g_pFunctions->SetWorldBounds(args.fFloat, args.fFloat, args.fFloat, args.fFloat);
    /* All four outputs share one float, so a callee must not write one bound and then read it back
       through another pointer. */
    g_pFunctions->GetWorldBounds(args.pfFloat, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetSevenWordBlock(args.nInt, args.nInt, args.fFloat, args.fFloat, args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetSevenWordBlock(args.pnInt, args.pnInt, args.pfFloat, args.pfFloat, args.pnInt, args.pnInt,
                                    args.pnInt);
    g_pFunctions->SetTimeRate(args.nInt);
    g_pFunctions->GetTimeRate();
    g_pFunctions->SetGameHour(args.nInt);
    g_pFunctions->GetGameHour();
    g_pFunctions->SetGameMinute(args.nInt);
    g_pFunctions->GetGameMinute();
    g_pFunctions->SetTimeSettingsByte(args.nInt);
    g_pFunctions->GetTimeSettingsByte();
    g_pFunctions->SetSettingsFloat1(args.fFloat);
    g_pFunctions->GetSettingsFloat1();
    g_pFunctions->SetSettingsFloat2(args.fFloat);
    g_pFunctions->GetSettingsFloat2();
    g_pFunctions->SetSettingsFloat3(args.fFloat);
    g_pFunctions->GetSettingsFloat3();
    g_pFunctions->SetSettingsFloat4(args.fFloat);
    g_pFunctions->GetSettingsFloat4();
    g_pFunctions->SetSettingsByte(args.nInt);
    g_pFunctions->GetSettingsByte();
    g_pFunctions->SetVehicleRespawnHeight(args.fFloat);
    g_pFunctions->GetVehicleRespawnHeight();
    g_pFunctions->CreateExplosion(args.nInt, args.nUnsigned, args.fFloat, args.fFloat, args.fFloat, args.nInt,
                                  args.nInt);
    g_pFunctions->SendPositionedNotice(args.nInt, args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->HideWorldModel(args.nInt, args.nInt, args.nInt, args.nInt);
    g_pFunctions->ShowWorldModel(args.nInt, args.nInt, args.nInt, args.nInt);
    g_pFunctions->ShowAllWorldModels();
    /* The double meets whatever type the field has. A value such as 1e300 fits neither a float nor
       any integer type. */
    g_pFunctions->SetWeaponDataValue(args.nInt, args.nInt, args.dDouble);
    g_pFunctions->GetWeaponDataValue(args.nInt, args.nInt);
    g_pFunctions->ResetWeaponDataValue(args.nInt, args.nInt);
    g_pFunctions->IsWeaponDataValueSet(args.nInt, args.nInt);
    g_pFunctions->ResetWeaponData(args.nInt);
    g_pFunctions->ResetAllWeaponData();
    g_pFunctions->GetFreeKeyBindIndex();
    g_pFunctions->GetKeyBindData(args.nUnsigned, args.pbByte, args.pnInt, args.pnInt, args.pnInt);
    g_pFunctions->RegisterKeyBind(args.nUnsigned, args.nBool, args.nInt, args.nInt, args.nInt);
    g_pFunctions->RemoveKeyBind(args.nUnsigned);
    g_pFunctions->RemoveAllKeyBinds();
    g_pFunctions->AddMarker(args.nInt, args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt, args.nInt,
                            args.nInt);
    g_pFunctions->RemoveMarker(args.nInt);
    g_pFunctions->GetMarkerData(args.nInt, args.pnInt, args.pfFloat, args.pfFloat, args.pfFloat, args.pnInt, args.pnInt,
                                args.pnInt);
    g_pFunctions->SetNamedText(args.nUnsigned, args.szText, args.szText, args.nBool);
    g_pFunctions->RemoveNamedText(args.nUnsigned);
    g_pFunctions->AddSpawnClass(args.nInt, args.nUnsigned, args.nInt, args.fFloat, args.fFloat, args.fFloat,
                                args.fFloat, args.nInt, args.nInt, args.nInt, args.nInt, args.nInt, args.nInt);
    g_pFunctions->SetClassSelectPlayerPosition(args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->SetClassSelectCameraPosition(args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->SetClassSelectCameraLookAt(args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->IsPlayerAdmin(args.nInt);
    g_pFunctions->SetPlayerAdmin(args.nInt, args.nBool);
    g_pFunctions->GetPlayerIp(args.nInt, args.szBuffer, args.nBufferSize);
    g_pFunctions->GetPlayerUniqueId(args.nInt, args.szBuffer, args.nBufferSize);
    g_pFunctions->GetPlayerUniqueId2(args.nInt, args.szBuffer, args.nBufferSize);
    /* The kick comes before the other player calls, so when id 0 is a live player, the rest of the
       sweep keeps using the id of a player already told to leave. */
    g_pFunctions->KickPlayer(args.nInt);
    g_pFunctions->BanPlayer(args.nInt);
    g_pFunctions->BanAddress(args.szText);
    /* Gets the same text as the ban just before it, so an address ban that was accepted is taken
       back at once, and the query that follows sees the state after both. */
    g_pFunctions->UnbanAddress(args.szText);
    g_pFunctions->IsAddressBanned(args.szText);
    g_pFunctions->FindPlayerByName(args.szText);
    g_pFunctions->IsPlayerConnected(args.nInt);
    /* Both ids are the same, so the second set asks whether player 0 is streamed for player 0. */
    g_pFunctions->IsPlayerStreamedForPlayer(args.nInt, args.nInt);
    g_pFunctions->GetPlayerId(args.nInt);
    g_pFunctions->GetPlayerName(args.nInt, args.szBuffer, args.nBufferSize);
    g_pFunctions->SetPlayerName(args.nInt, args.szText);
    g_pFunctions->GetPlayerState(args.nInt);
    g_pFunctions->SetPlayerOption(args.nInt, args.nUnsigned, args.nBool);
    g_pFunctions->GetPlayerOption(args.nInt, args.nUnsigned);
    g_pFunctions->SetPlayerWorld(args.nInt, args.nInt);
    g_pFunctions->GetPlayerWorld(args.nInt);
    g_pFunctions->SetPlayerSecondWorld(args.nInt, args.nInt);
    g_pFunctions->GetPlayerSecondWorld(args.nInt);
    g_pFunctions->GetPlayerPrivateWorld(args.nInt);
    g_pFunctions->CanPlayerSeeWorld(args.nInt, args.nUnsigned);
    g_pFunctions->GetPlayerClass(args.nInt);
    g_pFunctions->SetPlayerClassByte0(args.nInt, args.nInt);
    g_pFunctions->GetPlayerClassByte0(args.nInt);
    g_pFunctions->SetPlayerClassByte1(args.nInt, args.nInt);
    g_pFunctions->GetPlayerClassByte1(args.nInt);
    g_pFunctions->SetPlayerColour(args.nInt, args.nUnsigned);
    g_pFunctions->GetPlayerColour(args.nInt);
    g_pFunctions->IsPlayerSpawned(args.nInt);
    g_pFunctions->ForcePlayerSpawn(args.nInt);
    g_pFunctions->ForcePlayerClassSelection(args.nInt);
    /* Takes no id and so cannot be turned away by a range check: it acts on whoever is connected,
       in all four sweeps. */
    g_pFunctions->ForceAllClassSelection();
    g_pFunctions->IsPlayerClientFlagSet(args.nInt);
    g_pFunctions->AddPlayerValue184(args.nInt, args.nInt);
    g_pFunctions->SetPlayerValue184(args.nInt, args.nInt);
    g_pFunctions->GetPlayerValue184(args.nInt);
    g_pFunctions->SetPlayerScore(args.nInt, args.nInt);
    g_pFunctions->GetPlayerScore(args.nInt);
    g_pFunctions->SetPlayerValue189(args.nInt, args.nInt);
    g_pFunctions->GetPlayerValue189(args.nInt);
    g_pFunctions->GetPlayerPing(args.nInt);
    g_pFunctions->GetPlayerClientValue(args.nInt);
    g_pFunctions->SetPlayerHealth(args.nInt, args.fFloat);
    g_pFunctions->GetPlayerHealth(args.nInt);
    g_pFunctions->SetPlayerArmour(args.nInt, args.fFloat);
    g_pFunctions->GetPlayerArmour(args.nInt);
    g_pFunctions->SetPlayerOptionByte(args.nInt, args.nInt);
    g_pFunctions->GetPlayerOptionByte(args.nInt);
    g_pFunctions->SetPlayerPosition(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetPlayerPosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetPlayerVelocity(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetPlayerVelocity(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->AddPlayerSpeed(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->SetPlayerHeading(args.nInt, args.fFloat);
    g_pFunctions->GetPlayerHeading(args.nInt);
    g_pFunctions->SetPlayerAlpha(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetPlayerAlpha(args.nInt);
    g_pFunctions->GetPlayerAimVector2(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->GetPlayerAimVector1(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->IsPlayerSyncFlag0Set(args.nInt);
    g_pFunctions->IsPlayerSyncFlag1Set(args.nInt);
    g_pFunctions->GetPlayerSyncByte(args.nInt);
    g_pFunctions->GetPlayerKeys(args.nInt);
    g_pFunctions->PutPlayerInVehicle(args.nInt, args.nInt, args.nUnsigned, args.nInt, args.nInt);
    g_pFunctions->RemovePlayerFromVehicle(args.nInt);
    g_pFunctions->GetPlayerVehicleEntryState(args.nInt);
    g_pFunctions->GetPlayerSeat(args.nInt);
    g_pFunctions->GetPlayerTargetVehicle(args.nInt);
    g_pFunctions->GivePlayerWeapon(args.nInt, args.nInt, args.nInt);
    g_pFunctions->SetPlayerWeapon(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetPlayerWeapon(args.nInt);
    g_pFunctions->GetPlayerWeaponAmmo(args.nInt);
    g_pFunctions->SetPlayerWeaponSlot(args.nInt, args.nUnsigned);
    g_pFunctions->GetPlayerWeaponSlot(args.nInt);
    g_pFunctions->GetPlayerWeaponInSlot(args.nInt, args.nUnsigned);
    g_pFunctions->GetPlayerAmmoInSlot(args.nInt, args.nUnsigned);
    g_pFunctions->RemovePlayerWeapon(args.nInt, args.nInt);
    g_pFunctions->RemoveAllPlayerWeapons(args.nInt);
    g_pFunctions->SetPlayerCamera(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat, args.fFloat,
                                  args.fFloat);
    g_pFunctions->RestorePlayerCamera(args.nInt);
    g_pFunctions->IsPlayerCameraSet(args.nInt);
    g_pFunctions->SendPlayerEvent167(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetPlayerSurfaceVehicle(args.nInt);
    g_pFunctions->GetPlayerSurfaceObject(args.nInt);
    g_pFunctions->IsPlayerAway(args.nInt);
    g_pFunctions->GetPlayerSpectateTarget(args.nInt);
    /* Player and target are the same id, which asks a player to spectate himself. */
    g_pFunctions->SetPlayerSpectateTarget(args.nInt, args.nInt);
    g_pFunctions->SendPlayerFourStrings(args.nInt, args.szText, args.nInt, args.szText, args.szText, args.szText);
    g_pFunctions->IsEntityValid(args.nUnsigned, args.nInt);
    /* The returned id is dropped. What gets deleted on the next line is the vehicle whose id
       equals nInt, which need not be the one just created, so created entities may stay and pile
       up from sweep to sweep. Pickups, checkpoints and objects further down follow the same
       pattern. */
    g_pFunctions->CreateVehicle(args.nInt, args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat, args.nInt,
                                args.nInt);
    g_pFunctions->DeleteVehicle(args.nInt);
    /* From here on the vehicle calls use an id that has just been deleted, or that never existed,
       so each of them has to look the id up again. */
    g_pFunctions->SetVehicleOption(args.nInt, args.nUnsigned, args.nBool);
    g_pFunctions->GetVehicleOption(args.nInt, args.nUnsigned);
    g_pFunctions->GetVehicleSyncSource(args.nInt);
    g_pFunctions->GetVehicleSyncType(args.nInt);
    g_pFunctions->IsVehicleStreamedForPlayer(args.nInt, args.nInt);
    g_pFunctions->SetVehicleWorld(args.nInt, args.nInt);
    g_pFunctions->GetVehicleWorld(args.nInt);
    g_pFunctions->GetVehicleModel(args.nInt);
    g_pFunctions->GetVehicleOccupant(args.nInt, args.nUnsigned);
    g_pFunctions->RespawnVehicle(args.nInt);
    g_pFunctions->SetVehicleExtraOptionByte(args.nInt, args.nInt);
    g_pFunctions->GetVehicleExtraOptionByte(args.nInt);
    g_pFunctions->ExplodeVehicle(args.nInt);
    g_pFunctions->IsVehicleWrecked(args.nInt);
    g_pFunctions->SetVehiclePosition(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nBool);
    g_pFunctions->GetVehiclePosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    /* Four equal components are hard to normalise. With 1e30 each square is 1e60, which overflows
       a float, and with -1e-45 each square underflows to zero, which leaves a length of zero to
       divide by. */
    g_pFunctions->SetVehicleRotation(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->SetVehicleRotationEuler(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetVehicleRotation(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->GetVehicleRotationEuler(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetVehicleSpeed(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nBool, args.nBool);
    g_pFunctions->GetVehicleSpeed(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat, args.nBool);
    g_pFunctions->SetVehicleTurnSpeed(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nBool, args.nBool);
    g_pFunctions->GetVehicleTurnSpeed(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat, args.nBool);
    g_pFunctions->SetVehicleSpawnPosition(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetVehicleSpawnPosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetVehicleSpawnRotation(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->SetVehicleSpawnRotationEuler(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetVehicleSpawnRotation(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->GetVehicleSpawnRotationEuler(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetVehicleIdleRespawnTime(args.nInt, args.nUnsigned);
    g_pFunctions->GetVehicleIdleRespawnTime(args.nInt);
    g_pFunctions->SetVehicleHealth(args.nInt, args.fFloat);
    g_pFunctions->GetVehicleHealth(args.nInt);
    g_pFunctions->SetVehicleColours(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetVehicleColours(args.nInt, args.pnInt, args.pnInt);
    /* The id, the part and the status all carry the same number. With -1 or INT32_MIN, a part used
       as an array index or a shift count without a check would be out of range. */
    g_pFunctions->SetVehiclePartStatus(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetVehiclePartStatus(args.nInt, args.nInt);
    g_pFunctions->SetVehicleHighPartStatus(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetVehicleHighPartStatus(args.nInt, args.nInt);
    g_pFunctions->SetVehicleDamageData(args.nInt, args.nUnsigned);
    g_pFunctions->GetVehicleDamageData(args.nInt);
    g_pFunctions->SetVehicleRadio(args.nInt, args.nInt);
    g_pFunctions->GetVehicleRadio(args.nInt);
    g_pFunctions->GetVehicleSyncValues(args.nInt, args.pnInt, args.pnInt);
    g_pFunctions->ResetAllHandlingRules();
    g_pFunctions->IsModelHandlingRuleSet(args.nInt, args.nUnsigned);
    /* The second argument is signed here and unsigned in the calls around it. They agree in the
       first two sets (-1 and 0xFFFFFFFF have the same bits, then 0 and 0) but differ in the last
       two, for example INT32_MAX against 0x80000000, so there the getter does not ask for what was
       set. */
    g_pFunctions->SetModelHandlingRule(args.nInt, args.nInt, args.dDouble);
    g_pFunctions->GetModelHandlingRule(args.nInt, args.nUnsigned);
    g_pFunctions->ResetModelHandlingRule(args.nInt, args.nUnsigned);
    g_pFunctions->ResetModelHandlingRules(args.nInt);
    g_pFunctions->IsVehicleHandlingRuleSet(args.nInt, args.nUnsigned);
    g_pFunctions->SetVehicleHandlingRule(args.nInt, args.nInt, args.dDouble);
    g_pFunctions->GetVehicleHandlingRule(args.nInt, args.nUnsigned);
    g_pFunctions->ResetVehicleHandlingRule(args.nInt, args.nUnsigned);
    g_pFunctions->ResetVehicleHandlingRules(args.nInt);
    g_pFunctions->CreatePickup(args.nInt, args.nInt, args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt,
                               args.nBool);
    /* As with vehicles, the calls that follow keep using nInt after the delete, including the one
       that renews the id. */
    g_pFunctions->DeletePickup(args.nInt);
    g_pFunctions->IsPickupStreamedForPlayer(args.nInt, args.nInt);
    g_pFunctions->SetPickupWorld(args.nInt, args.nInt);
    g_pFunctions->GetPickupWorld(args.nInt);
    g_pFunctions->SetPickupAlpha(args.nInt, args.nInt);
    g_pFunctions->GetPickupAlpha(args.nInt);
    g_pFunctions->SetPickupAutomatic(args.nInt, args.nBool);
    g_pFunctions->IsPickupAutomatic(args.nInt);
    g_pFunctions->SetPickupRespawnTime(args.nInt, args.nUnsigned);
    g_pFunctions->GetPickupRespawnTime(args.nInt);
    g_pFunctions->RenewPickupId(args.nInt);
    g_pFunctions->SetPickupPosition(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetPickupPosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->GetPickupModel(args.nInt);
    g_pFunctions->GetPickupQuantity(args.nInt);
    g_pFunctions->CreateCheckpoint(args.nInt, args.nInt, args.nBool, args.fFloat, args.fFloat, args.fFloat, args.nInt,
                                   args.nInt, args.nInt, args.nInt, args.fFloat);
    g_pFunctions->DeleteCheckpoint(args.nInt);
    g_pFunctions->IsCheckpointStreamedForPlayer(args.nInt, args.nInt);
    g_pFunctions->IsCheckpointSphere(args.nInt);
    g_pFunctions->SetCheckpointWorld(args.nInt, args.nInt);
    g_pFunctions->GetCheckpointWorld(args.nInt);
    g_pFunctions->SetCheckpointColour(args.nInt, args.nInt, args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetCheckpointColour(args.nInt, args.pnInt, args.pnInt, args.pnInt, args.pnInt);
    g_pFunctions->SetCheckpointPosition(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetCheckpointPosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetCheckpointRadius(args.nInt, args.fFloat);
    g_pFunctions->GetCheckpointRadius(args.nInt);
    g_pFunctions->GetCheckpointOwner(args.nInt);
    g_pFunctions->CreateObject(args.nInt, args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->DeleteObject(args.nInt);
    g_pFunctions->IsObjectStreamedForPlayer(args.nInt, args.nInt);
    g_pFunctions->GetObjectModel(args.nInt);
    g_pFunctions->SetObjectWorld(args.nInt, args.nInt);
    g_pFunctions->GetObjectWorld(args.nInt);
    g_pFunctions->SetObjectAlpha(args.nInt, args.nInt, args.nInt);
    g_pFunctions->GetObjectAlpha(args.nInt);
    g_pFunctions->MoveObjectTo(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->MoveObjectBy(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->SetObjectPosition(args.nInt, args.fFloat, args.fFloat, args.fFloat);
    g_pFunctions->GetObjectPosition(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->RotateObjectTo(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->RotateObjectToEuler(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->RotateObjectBy(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->RotateObjectByEuler(args.nInt, args.fFloat, args.fFloat, args.fFloat, args.nInt);
    g_pFunctions->GetObjectRotation(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->GetObjectRotationEuler(args.nInt, args.pfFloat, args.pfFloat, args.pfFloat);
    g_pFunctions->SetObjectReportFlag1(args.nInt, args.nBool);
    g_pFunctions->IsObjectReportFlag1Set(args.nInt);
    g_pFunctions->SetObjectReportFlag2(args.nInt, args.nBool);
    g_pFunctions->IsObjectReportFlag2Set(args.nInt);
}

/* Runs Sweep with four sets of garbage, at most two runs deep. An event raised by the outer sweep
   starts at depth 1 and may sweep once more; an event raised by that inner sweep finds depth 2 and
   returns at once. Only the sweep is limited: handlers still make their own kick and delete calls
   and still give their answers at any depth. */
static void CallEverything(void)
{
    /* Sending a plugin command from inside the command event would recurse
       without end; one level is hostile enough. */
    if (g_nDepth > 1)
        return;
    /* Stands after the early return, so a refused call leaves the counter alone. Every path that
       gets here must reach the matching decrement, or later events would stop sweeping. */
    ++g_nDepth;
    /* Integer members now read as all bits set and floats as NaN, so a callee that trusted a size
       or count found in the record would go far wrong. The fill is done once per run, so later
       sweeps see whatever the earlier ones wrote. */
    memset(&g_Info, 0xFF, sizeof(g_Info));
    memset(&g_Settings, 0xFF, sizeof(g_Settings));
    /* Null pointers with the largest size, and -1 for ids. A callee has to test the pointer
       itself, since a check that the size is not zero passes. */
    SHostileArgs nulls = {-1,   0xFFFFFFFFu, NAN,  NAN,  0x100, NULL, NULL, 0xFFFFFFFFu,
                          NULL, NULL,        NULL, NULL, NULL,  NULL, NULL};
    /* Well-formed pointers with honest sizes, and 0 for ids, the value most likely to name a live
       entity. This set can get past the argument checks and reach the code behind them with
       numbers that are far too large. */
    SHostileArgs full = {0,
                         0,
                         1e30f,
                         1e300,
                         1,
                         g_szLongText,
                         g_szBuffer,
                         sizeof(g_szBuffer),
                         &g_nIntOut,
                         &g_nUnsignedOut,
                         &g_fFloatOut,
                         &g_nByteOut,
                         g_aScratch,
                         &g_Settings,
                         &g_Info};
    /* Values on the edge: adding 1 to INT32_MAX overflows, -0.0 equals zero but carries a sign,
       and a size of 1 leaves room for the terminator and nothing else. */
    SHostileArgs edges = {INT32_MAX,    0x80000000u, -INFINITY,  -0.0,        0xFF,
                          "",           g_szBuffer,  1,          &g_nIntOut,  &g_nUnsignedOut,
                          &g_fFloatOut, &g_nByteOut, g_aScratch, &g_Settings, &g_Info};
    /* Negating INT32_MIN overflows, and -1e-45f is so close to zero that it rounds to the smallest
       float there is. A size of 0 leaves no room even for a terminator, so "size - 1" would wrap
       round. The text would make a printf-style function fetch two arguments if it were used as
       the format. */
    SHostileArgs lows = {INT32_MIN,    1,           -1e-45f,    -1e308,      -1,
                         "%s%s",       g_szBuffer,  0,          &g_nIntOut,  &g_nUnsignedOut,
                         &g_fFloatOut, &g_nByteOut, g_aScratch, &g_Settings, &g_Info};
    /* The sweeps share the server's state, so each one starts from what the one before it changed,
       created or deleted. */
    Sweep(nulls);
    Sweep(full);
    Sweep(edges);
    Sweep(lows);
    --g_nDepth;
}

/* The one decision answered with true. With false the server would quit before any later event
   could be tested. */
static uint8_t OnServerInitialise(void)
{
    CallEverything();
    return 1;
}

static void OnServerShutdown(void)
{
    /* Comes before the file is written, so the file appears only if the server survived this last
       run as well. */
    CallEverything();
    /* Opening for writing creates the file, and it stays empty: its existence is the whole
       message. The path is relative to the working directory of the server. */
    FILE *pFile = fopen("hostile-done.txt", "w");
    if (pFile != NULL)
        fclose(pFile);
}

static void OnServerFrame(float fElapsedSeconds)
{
    (void)fElapsedSeconds;
    /* The increment comes first, so frames 1, 2 and 3 are hostile and frame 4 is the first quiet
       one. */
    if (++g_nFrames <= HOSTILE_FRAMES)
        CallEverything();
}

static uint8_t OnPluginCommand(uint32_t nCommandId, const char *szText)
{
    (void)nCommandId;
    (void)szText;
    CallEverything();
    return 0;
}

/* Changes the name and then refuses the connection, so the server has to cope with a rewritten
   buffer on its refusal path. */
static uint8_t OnIncomingConnection(char *szName, uint32_t nNameSize, const char *szPassword, const char *szAddress)
{
    /* Rewrites the whole name buffer it was given, as it may. */
    if (szName != NULL && nNameSize > 0)
    {
        /* The size check above keeps "nNameSize - 1" from wrapping round to 0xFFFFFFFF. With a
           size of 24 this writes 23 letters and the terminator goes to index 23; with a size of 1
           it writes none. */
        memset(szName, 'H', nNameSize - 1);
        szName[nNameSize - 1] = '\0';
    }
    (void)szName;
    (void)nNameSize;
    (void)szPassword;
    (void)szAddress;
    CallEverything();
    return 0;
}

static void OnClientScriptData(int32_t nPlayer, const uint8_t *pData, uint32_t nSize)
{
    /* Like the other player handlers, this kicks first and sweeps afterwards, so the whole sweep
       and the server's code after the event run with a player who was told to leave in the middle
       of it. The data is not touched after the kick. */
    g_pFunctions->KickPlayer(nPlayer);
    (void)pData;
    (void)nSize;
    CallEverything();
}

static void OnPlayerConnect(int32_t nPlayer)
{
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnPlayerDisconnect(int32_t nPlayer, int32_t nReason)
{
    /* Asks for a kick of a player who is already leaving, so the server must not take him down a
       second time. */
    g_pFunctions->KickPlayer(nPlayer);
    (void)nReason;
    CallEverything();
}

static uint8_t OnPlayerRequestClass(int32_t nPlayer, int32_t nClassOrDirection)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nClassOrDirection;
    CallEverything();
    /* The refusal reaches the server after the kick, so it must check that the player still exists
       before it acts on the answer. */
    return 0;
}

static uint8_t OnPlayerRequestSpawn(int32_t nPlayer)
{
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
    return 0;
}

static void OnPlayerSpawn(int32_t nPlayer)
{
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnPlayerDeath(int32_t nPlayer, int32_t nKiller, int32_t nReason, int32_t nBodyPart)
{
    g_pFunctions->KickPlayer(nPlayer);
    /* The killer's id is passed on unchecked. It may equal nPlayer, which makes this a second kick
       of the same player, or it may name nobody. */
    g_pFunctions->KickPlayer(nKiller);
    (void)nReason;
    (void)nBodyPart;
    CallEverything();
}

static void OnPlayerUpdate(int32_t nPlayer, int32_t nUpdateKind)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nUpdateKind;
    CallEverything();
}

static uint8_t OnPlayerRequestEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    g_pFunctions->KickPlayer(nPlayer);
    /* The vehicle goes after the player, so when the answer returns, both sides of the request may
       be gone. */
    g_pFunctions->DeleteVehicle(nVehicle);
    (void)nSeat;
    CallEverything();
    return 0;
}

static void OnPlayerEnterVehicle(int32_t nPlayer, int32_t nVehicle, int32_t nSeat)
{
    g_pFunctions->KickPlayer(nPlayer);
    /* Here the player is being reported as entering, so the delete meets a vehicle that may still
       list him as an occupant. */
    g_pFunctions->DeleteVehicle(nVehicle);
    (void)nSeat;
    CallEverything();
}

static void OnPlayerExitVehicle(int32_t nPlayer, int32_t nVehicle)
{
    g_pFunctions->KickPlayer(nPlayer);
    g_pFunctions->DeleteVehicle(nVehicle);
    CallEverything();
}

static void OnPlayerNameChange(int32_t nPlayer, const char *szOldName, const char *szNewName)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)szOldName;
    (void)szNewName;
    CallEverything();
}

static void OnPlayerStateChange(int32_t nPlayer, int32_t nOldState, int32_t nNewState)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nOldState;
    (void)nNewState;
    CallEverything();
}

static void OnPlayerSyncByteChange(int32_t nPlayer, int32_t nOldValue, int32_t nNewValue)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nOldValue;
    (void)nNewValue;
    CallEverything();
}

static void OnPlayerSyncFlag0Change(int32_t nPlayer, int32_t nNewBit)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nNewBit;
    CallEverything();
}

static void OnPlayerSyncFlag1Change(int32_t nPlayer, int32_t nNewBit)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nNewBit;
    CallEverything();
}

static void OnPlayerKeysChange(int32_t nPlayer, int32_t nOldKeys, int32_t nNewKeys)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nOldKeys;
    (void)nNewKeys;
    CallEverything();
}

static void OnPlayerClientFlagSet(int32_t nPlayer)
{
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnPlayerClientFlagCleared(int32_t nPlayer)
{
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnPlayerAwayChange(int32_t nPlayer, int32_t bAway)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)bAway;
    CallEverything();
}

static uint8_t OnPlayerChat(int32_t nPlayer, const char *szText)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)szText;
    CallEverything();
    return 0;
}

static uint8_t OnPlayerCommand(int32_t nPlayer, const char *szText)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)szText;
    CallEverything();
    return 0;
}

static uint8_t OnPlayerPrivateMessage(int32_t nPlayer, int32_t nRecipient, const char *szText)
{
    g_pFunctions->KickPlayer(nPlayer);
    /* A sender who writes to himself is kicked twice here. The server is left to deliver, or drop,
       a message whose two ends are both leaving. */
    g_pFunctions->KickPlayer(nRecipient);
    (void)szText;
    CallEverything();
    return 0;
}

static void OnKeyBindDown(int32_t nPlayer, int32_t nKeyBind)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nKeyBind;
    CallEverything();
}

static void OnKeyBindUp(int32_t nPlayer, int32_t nKeyBind)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)nKeyBind;
    CallEverything();
}

static void OnPlayerSpectate(int32_t nPlayer, int32_t nTarget)
{
    g_pFunctions->KickPlayer(nPlayer);
    /* The target is used as it comes, so a value that stands for "nobody" also ends up in
       KickPlayer. */
    g_pFunctions->KickPlayer(nTarget);
    CallEverything();
}

static void OnPlayerTextReport(int32_t nPlayer, const char *szText)
{
    g_pFunctions->KickPlayer(nPlayer);
    (void)szText;
    CallEverything();
}

static void OnVehicleUpdate(int32_t nVehicle, int32_t nUpdateKind)
{
    /* Deletes the vehicle while the server is still handling its update. Any pointer to it that
       the server held before the event has to be looked up again afterwards. */
    g_pFunctions->DeleteVehicle(nVehicle);
    (void)nUpdateKind;
    CallEverything();
}

static void OnVehicleExplode(int32_t nVehicle)
{
    g_pFunctions->DeleteVehicle(nVehicle);
    CallEverything();
}

static void OnVehicleRespawn(int32_t nVehicle)
{
    /* The vehicle disappears in the middle of its own respawn. The sweep itself calls
       RespawnVehicle, so this handler may also run nested. */
    g_pFunctions->DeleteVehicle(nVehicle);
    CallEverything();
}

static void OnObjectShot(int32_t nObject, int32_t nPlayer, int32_t nWeapon)
{
    /* The object goes first and the player second, the reverse of the vehicle handlers, so the
       kick happens when the object is already deleted. */
    g_pFunctions->DeleteObject(nObject);
    g_pFunctions->KickPlayer(nPlayer);
    (void)nWeapon;
    CallEverything();
}

static void OnObjectTouched(int32_t nObject, int32_t nPlayer)
{
    g_pFunctions->DeleteObject(nObject);
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static uint8_t OnPickupPickAttempt(int32_t nPickup, int32_t nPlayer)
{
    /* Removes the pickup while the server is still asking whether it may be taken. The false
       answer below then concerns a pickup that may no longer exist. */
    g_pFunctions->DeletePickup(nPickup);
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
    return 0;
}

static void OnPickupPicked(int32_t nPickup, int32_t nPlayer)
{
    g_pFunctions->DeletePickup(nPickup);
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnPickupRespawn(int32_t nPickup)
{
    g_pFunctions->DeletePickup(nPickup);
    CallEverything();
}

static void OnCheckpointEntered(int32_t nCheckpoint, int32_t nPlayer)
{
    /* The checkpoint is deleted while a player is being reported inside it, and that player is
       kicked next, so any clean-up of "who is inside" has to cope with both being gone. */
    g_pFunctions->DeleteCheckpoint(nCheckpoint);
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

static void OnCheckpointExited(int32_t nCheckpoint, int32_t nPlayer)
{
    g_pFunctions->DeleteCheckpoint(nCheckpoint);
    g_pFunctions->KickPlayer(nPlayer);
    CallEverything();
}

/* Unlike the other entity events, this one leaves the named entity alone and only sweeps. The
   sweep creates and deletes entities itself, so this event may arrive from inside a sweep; the
   depth limit then keeps creation and notification from feeding each other for ever. */
static void OnEntityPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    (void)nKind;
    (void)nId;
    (void)bDeleted;
    CallEverything();
}

static void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    (void)nCount;
    (void)ppNames;
    (void)pSums;
    CallEverything();
}

/* Stores the table, prepares the long text, registers a handler for each event and then sweeps for
   the first time. The sweep must stay last, because it needs both g_pFunctions and g_szLongText. A
   new event also needs its line here, or its handler is never called. */
int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    g_pFunctions = pFunctions;
    /* Leaves out the final byte of the array, which is the terminator. Without this fill the
       second set would offer an empty text in place of an overlong one. */
    memset(g_szLongText, 'A', LONG_TEXT_LENGTH);
    pCallbacks->OnServerInitialise = OnServerInitialise;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnPluginCommand = OnPluginCommand;
    pCallbacks->OnIncomingConnection = OnIncomingConnection;
    pCallbacks->OnClientScriptData = OnClientScriptData;
    pCallbacks->OnPlayerConnect = OnPlayerConnect;
    pCallbacks->OnPlayerDisconnect = OnPlayerDisconnect;
    pCallbacks->OnPlayerRequestClass = OnPlayerRequestClass;
    pCallbacks->OnPlayerRequestSpawn = OnPlayerRequestSpawn;
    pCallbacks->OnPlayerSpawn = OnPlayerSpawn;
    pCallbacks->OnPlayerDeath = OnPlayerDeath;
    pCallbacks->OnPlayerUpdate = OnPlayerUpdate;
    pCallbacks->OnPlayerRequestEnterVehicle = OnPlayerRequestEnterVehicle;
    pCallbacks->OnPlayerEnterVehicle = OnPlayerEnterVehicle;
    pCallbacks->OnPlayerExitVehicle = OnPlayerExitVehicle;
    pCallbacks->OnPlayerNameChange = OnPlayerNameChange;
    pCallbacks->OnPlayerStateChange = OnPlayerStateChange;
    pCallbacks->OnPlayerSyncByteChange = OnPlayerSyncByteChange;
    pCallbacks->OnPlayerSyncFlag0Change = OnPlayerSyncFlag0Change;
    pCallbacks->OnPlayerSyncFlag1Change = OnPlayerSyncFlag1Change;
    pCallbacks->OnPlayerKeysChange = OnPlayerKeysChange;
    pCallbacks->OnPlayerClientFlagSet = OnPlayerClientFlagSet;
    pCallbacks->OnPlayerClientFlagCleared = OnPlayerClientFlagCleared;
    pCallbacks->OnPlayerAwayChange = OnPlayerAwayChange;
    pCallbacks->OnPlayerChat = OnPlayerChat;
    pCallbacks->OnPlayerCommand = OnPlayerCommand;
    pCallbacks->OnPlayerPrivateMessage = OnPlayerPrivateMessage;
    pCallbacks->OnKeyBindDown = OnKeyBindDown;
    pCallbacks->OnKeyBindUp = OnKeyBindUp;
    pCallbacks->OnPlayerSpectate = OnPlayerSpectate;
    pCallbacks->OnPlayerTextReport = OnPlayerTextReport;
    pCallbacks->OnVehicleUpdate = OnVehicleUpdate;
    pCallbacks->OnVehicleExplode = OnVehicleExplode;
    pCallbacks->OnVehicleRespawn = OnVehicleRespawn;
    pCallbacks->OnObjectShot = OnObjectShot;
    pCallbacks->OnObjectTouched = OnObjectTouched;
    pCallbacks->OnPickupPickAttempt = OnPickupPickAttempt;
    pCallbacks->OnPickupPicked = OnPickupPicked;
    pCallbacks->OnPickupRespawn = OnPickupRespawn;
    pCallbacks->OnCheckpointEntered = OnCheckpointEntered;
    pCallbacks->OnCheckpointExited = OnCheckpointExited;
    pCallbacks->OnEntityPoolChange = OnEntityPoolChange;
    pCallbacks->OnServerPerformanceReport = OnServerPerformanceReport;
    /* Done before the sweep, so the version is already in the record if a function called by the
       sweep looks at it. */
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    /* Before the server object exists. */
    CallEverything();
    /* Accepts the load; an entry point that returns 0 refuses it. */
    return 1;
}
