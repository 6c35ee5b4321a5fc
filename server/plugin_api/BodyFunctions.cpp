// Plugin functions 121 to 166: player body, vehicle seat, weapons and camera.
#include "server/players/Player.h"
#include "server/players/SyncRecords.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PlayerActions.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/CustomWeapons.h"

// The value is tested before the player is looked up, so a NaN for an unknown player is reported
// as out of range. The other setters with float arguments follow the same order.
static int32_t SetPlayerHealth(int32_t nPlayer, float fHealth)
{
    if (!AreFiniteArguments(fHealth))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Finiteness is the only limit tested here; a finite value of any size goes on to
    // PluginFloatLowByte.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetHealth(PluginFloatLowByte(fHealth), true); });
}

static float GetPlayerHealth(int32_t nPlayer)
{
    return ReadPlayer<float>(nPlayer, 0.0f, [](CPlayer &player) { return static_cast<float>(player.GetHealth()); });
}

static int32_t SetPlayerArmour(int32_t nPlayer, float fArmour)
{
    if (!AreFiniteArguments(fArmour))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetArmour(PluginFloatLowByte(fArmour), true); });
}

static float GetPlayerArmour(int32_t nPlayer)
{
    return ReadPlayer<float>(nPlayer, 0.0f, [](CPlayer &player) { return static_cast<float>(player.GetArmour()); });
}

// Only the low 8 bits of the value are kept, without an error: 256 is stored as 0 and -1 as 255.
static int32_t SetPlayerOptionByte(int32_t nPlayer, int32_t nValue)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetOptionByte(static_cast<uint8_t>(nValue)); });
}

static int32_t GetPlayerOptionByte(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetOptionByte()); });
}

// One non-finite coordinate refuses the whole call, so the player is never moved on some axes
// only.
static int32_t SetPlayerPosition(int32_t nPlayer, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetPosition(fX, fY, fZ, true); });
}

// A vector of an existing player to the outputs that are not null; zeros
// and code 1 without one.
static int32_t ReadPlayerVector(int32_t nPlayer, float *pfX, float *pfY, float *pfZ,
                                const CVector &(CPlayer::*pfnGet)() const)
{
    // The getter arrives as a member pointer, so position, velocity and both aim vectors share
    // this one lookup and the same handling of null outputs.
    CPlayer *pPlayer = World::FindPlayer(nPlayer);
    if (pPlayer == nullptr)
    {
        // The outputs are cleared before the error returns, so a plugin that ignores the code
        // reads zeros and not whatever its variables held.
        ZeroOutputs(pfX, pfY, pfZ);
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    }
    // A reference into the player object, used only for the copies below and not kept after the
    // call.
    const CVector &vec = (pPlayer->*pfnGet)();
    // Each pointer is tested by itself, so a plugin that wants only the height can pass null for
    // the other two.
    if (pfX != nullptr)
        *pfX = vec.x;
    if (pfY != nullptr)
        *pfY = vec.y;
    if (pfZ != nullptr)
        *pfZ = vec.z;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetPlayerPosition(int32_t nPlayer, float *pfX, float *pfY, float *pfZ)
{
    return ReadPlayerVector(nPlayer, pfX, pfY, pfZ, &CPlayer::GetPosition);
}

static int32_t SetPlayerVelocity(int32_t nPlayer, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetVelocity(fX, fY, fZ, true); });
}

static int32_t GetPlayerVelocity(int32_t nPlayer, float *pfX, float *pfY, float *pfZ)
{
    return ReadPlayerVector(nPlayer, pfX, pfY, pfZ, &CPlayer::GetVelocity);
}

static int32_t AddPlayerSpeed(int32_t nPlayer, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Unlike the setters around it, this lambda returns a value: the result of AddSpeed goes back
    // to ActOnPlayerLocked and is not dropped.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { return player.AddSpeed(fX, fY, fZ, true); });
}

// The heading is not wrapped here: 450 reaches SetHeading as 450.
static int32_t SetPlayerHeading(int32_t nPlayer, float fHeading)
{
    if (!AreFiniteArguments(fHeading))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetHeading(fHeading, true); });
}

static float GetPlayerHeading(int32_t nPlayer)
{
    return ReadPlayer<float>(nPlayer, 0.0f, [](CPlayer &player) { return static_cast<float>(player.GetHeading()); });
}

// Alpha and duration are handed on exactly as the plugin gave them, with no range test in this
// function.
static int32_t SetPlayerAlpha(int32_t nPlayer, int32_t nAlpha, int32_t nDuration)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetAlpha(nAlpha, nDuration); });
}

static int32_t GetPlayerAlpha(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetAlpha()); });
}

// Vector 2 stands before vector 1 here and in the table below; the number in the getter's name
// decides which one is read, not the order.
static int32_t GetPlayerAimVector2(int32_t nPlayer, float *pfX, float *pfY, float *pfZ)
{
    return ReadPlayerVector(nPlayer, pfX, pfY, pfZ, &CPlayer::GetAimVector2);
}

static int32_t GetPlayerAimVector1(int32_t nPlayer, float *pfX, float *pfY, float *pfZ)
{
    return ReadPlayerVector(nPlayer, pfX, pfY, pfZ, &CPlayer::GetAimVector1);
}

// Masks bit 0 of the sync flags, so the answer is 0 or 1 whatever the other bits hold: flags 3
// give 1, flags 2 give 0.
static uint8_t IsPlayerSyncFlag0Set(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<uint8_t>(player.GetSyncFlags() & 0x01); });
}

// Bit 1 is shifted down before the mask so that the answer is 1 and not 2: flags 2 give 1, flags 1
// give 0.
static uint8_t IsPlayerSyncFlag1Set(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(
        nPlayer, 0, [](CPlayer &player) { return static_cast<uint8_t>((player.GetSyncFlags() >> 1) & 0x01); });
}

static int32_t GetPlayerSyncByte(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetSyncByte()); });
}

static int32_t GetPlayerKeys(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) { return static_cast<int32_t>(player.GetKeys()); });
}

// Code 1 without the player, 4 for a weapon id the server does not know,
// else the give.
static int32_t GiveWeaponToPlugin(int32_t nPlayer, int32_t nWeapon, int32_t nAmmo, bool bAddAmmo)
{
    // The player is tested before the weapon, so an unknown player with an unknown weapon id is
    // reported as a missing player.
    if (World::FindPlayer(nPlayer) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // GiveWeapon and GiveWeaponAddAmmo return nothing, so an unknown id has to be caught here for
    // the plugin to hear of it.
    if (!IsValidWeaponId(nWeapon))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) {
        // With 30 rounds of the same weapon in its slot and 50 given, adding leaves 80 and setting
        // leaves 50; both stop at 50000. If the slot holds a different weapon, either way replaces
        // it and its rounds. In the melee slots adding always records a count of 1, while setting
        // records the count passed in.
        if (bAddAmmo)
            player.GiveWeaponAddAmmo(nWeapon, nAmmo, true);
        else
            player.GiveWeapon(nWeapon, nAmmo, true);
    });
}

// Giving adds to the rounds already held of that weapon.
static int32_t GivePlayerWeapon(int32_t nPlayer, int32_t nWeapon, int32_t nAmmo)
{
    return GiveWeaponToPlugin(nPlayer, nWeapon, nAmmo, true);
}

// Setting overwrites the count in the weapon's own slot; what the player holds in his other slots
// stays.
static int32_t SetPlayerWeapon(int32_t nPlayer, int32_t nWeapon, int32_t nAmmo)
{
    return GiveWeaponToPlugin(nPlayer, nWeapon, nAmmo, false);
}

static int32_t GetPlayerWeapon(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetCurrentWeapon()); });
}

static int32_t GetPlayerWeaponAmmo(int32_t nPlayer)
{
    // The count comes from the slot and not from the current-ammo field, because GiveWeapon
    // updates only the slot arrays. A give for the weapon in hand therefore shows at once.
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) {
        return static_cast<int32_t>(player.GetSlotAmmo(player.GetCurrentWeaponSlot()));
    });
}

// Plugins may name slot 10, the slot of weapons that have none: it holds
// nothing and cannot be selected.
constexpr uint32_t PLUGIN_WEAPON_SLOT_LAST = 10;

// The slot is unsigned, so a negative number from a plugin arrives as a huge one and the single
// upper test refuses it too.
static int32_t SetPlayerWeaponSlot(int32_t nPlayer, uint32_t nSlot)
{
    if (World::FindPlayer(nPlayer) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    if (nSlot > PLUGIN_WEAPON_SLOT_LAST)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Slot 10 passes the test above, but SetWeaponSlot returns early for it: the current slot
    // stays and the client gets no message.
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.SetWeaponSlot(static_cast<int32_t>(nSlot)); });
}

static int32_t GetPlayerWeaponSlot(int32_t nPlayer)
{
    return ReadPlayer<int32_t>(nPlayer, 0,
                               [](CPlayer &player) { return static_cast<int32_t>(player.GetCurrentWeaponSlot()); });
}

// What one slot holds, read by the getter; code 4 and 0 beyond slot 10.
template <typename TGet> static int32_t ReadPlayerSlot(int32_t nPlayer, uint32_t nSlot, TGet fnGet)
{
    // The slot is judged only when the player exists. For an unknown player the call goes on to
    // ReadPlayer even with slot 99, so the missing player is what counts.
    if (World::FindPlayer(nPlayer) != nullptr && nSlot > PLUGIN_WEAPON_SLOT_LAST)
    {
        // The error is set apart from the return value: this function returns slot contents, and
        // returning the result of SetPluginError would pass for a weapon or a round count.
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    // The getter can be called with slot 10, one past the ten real slots, so any getter passed in
    // has to accept that index.
    return ReadPlayer<int32_t>(
        nPlayer, 0, [&](CPlayer &player) { return static_cast<int32_t>(fnGet(player, static_cast<int>(nSlot))); });
}

static int32_t GetPlayerWeaponInSlot(int32_t nPlayer, uint32_t nSlot)
{
    return ReadPlayerSlot(nPlayer, nSlot, [](CPlayer &player, int n) { return player.GetSlotWeapon(n); });
}

static int32_t GetPlayerAmmoInSlot(int32_t nPlayer, uint32_t nSlot)
{
    return ReadPlayerSlot(nPlayer, nSlot, [](CPlayer &player, int n) { return player.GetSlotAmmo(n); });
}

// Unlike a give, the weapon id is not checked here. RemoveWeapon ignores an id that has no slot,
// and for the rest it sends the removal even if the server's record shows another weapon in that
// slot. The plugin cannot tell from the result whether the player held the weapon.
static int32_t RemovePlayerWeapon(int32_t nPlayer, int32_t nWeapon)
{
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.RemoveWeapon(nWeapon, true); });
}

// This also resets the current weapon, its ammo and the selected slot to 0, and the true makes the
// client follow.
static int32_t RemoveAllPlayerWeapons(int32_t nPlayer)
{
    return ActOnPlayerLocked(nPlayer, [](CPlayer &player) { player.RemoveAllWeapons(true); });
}

// The camera is given as two points, where it stands and what it looks at. All six numbers must be
// finite, or neither point is passed on.
static int32_t SetPlayerCamera(int32_t nPlayer, float fCameraX, float fCameraY, float fCameraZ, float fLookAtX,
                               float fLookAtY, float fLookAtZ)
{
    if (!AreFiniteArguments(fCameraX, fCameraY, fCameraZ, fLookAtX, fLookAtY, fLookAtZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) {
        player.SetCamera(CVector(fCameraX, fCameraY, fCameraZ), CVector(fLookAtX, fLookAtY, fLookAtZ));
    });
}

static int32_t RestorePlayerCamera(int32_t nPlayer)
{
    return ActOnPlayerLocked(nPlayer, [](CPlayer &player) { player.RestoreCamera(); });
}

static uint8_t IsPlayerCameraSet(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0, [](CPlayer &player) { return player.IsCameraSet() ? 1 : 0; });
}

// The intake stores a surface only while its vehicle or object exists, so
// the id names the entity he last reported standing on.
static int32_t GetPlayerSurfaceVehicle(int32_t nPlayer)
{
    // Vehicle ids are used unchanged as surface ids, so no offset is taken off: surface 57 is
    // vehicle 57. Surface 0 and object surfaces such as 1500 give -1. The 0 passed to ReadPlayer
    // is its fallback and names no vehicle, since these ids start at 1.
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) {
        uint16_t nSurface = player.GetSurfaceId();
        return nSurface >= SURFACE_VEHICLE_FIRST && nSurface <= SURFACE_VEHICLE_LAST ? static_cast<int32_t>(nSurface)
                                                                                     : -1;
    });
}

static int32_t GetPlayerSurfaceObject(int32_t nPlayer)
{
    // Object ids start at 0 but their surfaces at 1001, so the offset is taken off: 1001 gives
    // object 0 and 4000 gives object 2999. A vehicle surface such as 57 gives -1, because 0 is a
    // real object id and could not mean "none".
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) {
        uint16_t nSurface = player.GetSurfaceId();
        return nSurface >= SURFACE_OBJECT_FIRST && nSurface <= SURFACE_OBJECT_LAST
                   ? static_cast<int32_t>(nSurface - SURFACE_OBJECT_FIRST)
                   : -1;
    });
}

static uint8_t IsPlayerAway(int32_t nPlayer)
{
    return ReadPlayer<uint8_t>(nPlayer, 0, [](CPlayer &player) { return player.IsAway() ? 1 : 0; });
}

static int32_t GetPlayerSpectateTarget(int32_t nPlayer)
{
    // The player stores his target in a byte with a reserved value for nobody. It is turned into
    // -1, the same number SetPlayerSpectateTarget accepts, so a plugin can save the answer and
    // pass it back later.
    return ReadPlayer<int32_t>(nPlayer, 0, [](CPlayer &player) {
        uint8_t nTarget = player.GetSpectateTarget();
        return nTarget == PLAYER_NO_SPECTATE_TARGET ? -1 : static_cast<int32_t>(nTarget);
    });
}

static int32_t SetPlayerSpectateTarget(int32_t nPlayer, int32_t nTarget)
{
    // The target is resolved before the watching player, so an unknown target is reported without
    // touching him.
    CPlayer *pTarget = nTarget == -1 ? nullptr : World::FindPlayer(nTarget);
    // A null pointer alone is ambiguous: it stands for the intended "no target" as well as for a
    // failed lookup. Testing nTarget again separates the two, and only -1 reaches Spectate as
    // null.
    if (nTarget != -1 && pTarget == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return ActOnPlayerLocked(nPlayer, [&](CPlayer &player) { player.Spectate(pTarget); });
}

// The functions above are static, so plugins reach them only through these table entries. A new
// function needs its own line here, as nothing else in this code connects it to the table. Several
// entries share a signature, so the compiler would accept a mix-up such as health for armour; the
// names on both sides of each line have to match.
void FillBodyFunctions(PluginFunctionTable &table)
{
    table.SetPlayerHealth = SetPlayerHealth;
    table.GetPlayerHealth = GetPlayerHealth;
    table.SetPlayerArmour = SetPlayerArmour;
    table.GetPlayerArmour = GetPlayerArmour;
    table.SetPlayerOptionByte = SetPlayerOptionByte;
    table.GetPlayerOptionByte = GetPlayerOptionByte;
    table.SetPlayerPosition = SetPlayerPosition;
    table.GetPlayerPosition = GetPlayerPosition;
    table.SetPlayerVelocity = SetPlayerVelocity;
    table.GetPlayerVelocity = GetPlayerVelocity;
    table.AddPlayerSpeed = AddPlayerSpeed;
    table.SetPlayerHeading = SetPlayerHeading;
    table.GetPlayerHeading = GetPlayerHeading;
    table.SetPlayerAlpha = SetPlayerAlpha;
    table.GetPlayerAlpha = GetPlayerAlpha;
    table.GetPlayerAimVector2 = GetPlayerAimVector2;
    table.GetPlayerAimVector1 = GetPlayerAimVector1;
    table.IsPlayerSyncFlag0Set = IsPlayerSyncFlag0Set;
    table.IsPlayerSyncFlag1Set = IsPlayerSyncFlag1Set;
    table.GetPlayerSyncByte = GetPlayerSyncByte;
    table.GetPlayerKeys = GetPlayerKeys;
    table.GivePlayerWeapon = GivePlayerWeapon;
    table.SetPlayerWeapon = SetPlayerWeapon;
    table.GetPlayerWeapon = GetPlayerWeapon;
    table.GetPlayerWeaponAmmo = GetPlayerWeaponAmmo;
    table.SetPlayerWeaponSlot = SetPlayerWeaponSlot;
    table.GetPlayerWeaponSlot = GetPlayerWeaponSlot;
    table.GetPlayerWeaponInSlot = GetPlayerWeaponInSlot;
    table.GetPlayerAmmoInSlot = GetPlayerAmmoInSlot;
    table.RemovePlayerWeapon = RemovePlayerWeapon;
    table.RemoveAllPlayerWeapons = RemoveAllPlayerWeapons;
    table.SetPlayerCamera = SetPlayerCamera;
    table.RestorePlayerCamera = RestorePlayerCamera;
    table.IsPlayerCameraSet = IsPlayerCameraSet;
    table.GetPlayerSurfaceVehicle = GetPlayerSurfaceVehicle;
    table.GetPlayerSurfaceObject = GetPlayerSurfaceObject;
    table.IsPlayerAway = IsPlayerAway;
    table.GetPlayerSpectateTarget = GetPlayerSpectateTarget;
    table.SetPlayerSpectateTarget = SetPlayerSpectateTarget;
}
