// Every function of the table but the one that reads the last error writes
// the last-error code, on its failure paths too, and none of them touches a
// missing server object: each is called with zero and null arguments, once
// during an entry point (no server object yet) and once with the server
// object published.
#include <gtest/gtest.h>

#include <cstdint>

#include "PluginTestSupport.h"
#include "server/plugin_api/PluginError.h"
#include "tests/unit/core/TestServer.h"

namespace
{
// No function ever stores this code.
constexpr int32_t UNWRITTEN = -7777;

// Declared but never defined, so a slot whose type matches neither specialisation below stops the
// build instead of being passed over in the sweep.
template <typename TFunction> struct SZeroCall;
template <typename TResult, typename... TArgs> struct SZeroCall<TResult (*)(TArgs...)>
{
    // TArgs{} value-initialises one argument per parameter: integers become 0, floats 0.0f and
    // pointers nullptr. SetPluginExports, for instance, is called with id 0, a null pointer and
    // size 0. The result is dropped, because the sweep judges a function by its last-error code
    // alone.
    static void Call(TResult (*pfn)(TArgs...)) { pfn(TArgs{}...); }
};
// Variadic functions get a null format after their fixed arguments.
template <typename TResult, typename... TArgs> struct SZeroCall<TResult (*)(TArgs..., ...)>
{
    // Only the fixed arguments are passed and nothing follows them, so LogMessage is called as
    // LogMessage(nullptr). The function has to stop at the null format, since there are no
    // variable arguments for it to read.
    static void Call(TResult (*pfn)(TArgs..., ...)) { pfn(TArgs{}...); }
};

// The code each slot left behind, by slot number (index 0 unused).
template <auto... pSlots> std::vector<int32_t> CallEverySlot(PluginFunctionTable &table)
{
    // There are 276 function slots plus index 0, which makes 277 entries. Filling them with
    // UNWRITTEN means that a slot left out of the list looks the same as a function that wrote no
    // code, and the range check later reports it.
    std::vector<int32_t> vecCodes(277, UNWRITTEN);
    (
        [&] {
            // The code is reset before each call. Without this, a function that writes nothing
            // would still show the valid code of the call before it and pass. The fold over the
            // comma operator finishes one slot before it starts the next, so the codes can't mix.
            SetPluginError(UNWRITTEN);
            auto pfn = table.*pSlots;
            SZeroCall<decltype(pfn)>::Call(pfn);
            // The slot number comes from the member's byte offset in the table, not from its place
            // in the template list. With 8-byte pointers, GetLastErrorCode lies at offset 88, and
            // 88 / 8 gives slot 11. Reordering the list therefore changes the order of the calls
            // but not where a code is stored.
            size_t nSlot = static_cast<size_t>(reinterpret_cast<const char *>(&(table.*pSlots)) -
                                               reinterpret_cast<const char *>(&table)) /
                           sizeof(void *);
            // The code is read straight after the call, before anything else can set it. at()
            // throws for a slot above 276 instead of writing past the end of the vector.
            vecCodes.at(nSlot) = GetPluginError();
        }(),
        ...);
    return vecCodes;
}

using T = PluginFunctionTable;

// Calls the functions in the order listed and returns their codes by slot. A function added to the
// table needs an entry here, and the sizes 277 and 276 have to grow with it. The calls have
// effects beyond the error code: ShutdownServer raises g_bQuit partway through, so each caller
// clears that flag afterwards.
std::vector<int32_t> CallAll(PluginFunctionTable &table)
{
    return CallEverySlot<
        &T::GetServerVersion, &T::GetServerSettings, &T::SetPluginExports, &T::GetPluginCount, &T::GetPluginInfo,
        &T::FindPlugin, &T::GetPluginExports, &T::SendPluginCommand, &T::GetClockTime, &T::LogMessage,
        &T::GetLastErrorCode, &T::SendScriptData, &T::SendClientMessage, &T::SendGameMessage, &T::SetServerName,
        &T::GetServerName, &T::SetMaxPlayers, &T::GetMaxPlayers, &T::SetServerPassword, &T::GetServerPassword,
        &T::SetGameModeText, &T::GetGameModeText, &T::ShutdownServer, &T::SetServerOption, &T::GetServerOption,
        &T::SetWorldBounds, &T::GetWorldBounds, &T::SetSevenWordBlock, &T::GetSevenWordBlock, &T::SetTimeRate,
        &T::GetTimeRate, &T::SetGameHour, &T::GetGameHour, &T::SetGameMinute, &T::GetGameMinute,
        &T::SetTimeSettingsByte, &T::GetTimeSettingsByte, &T::SetSettingsFloat1, &T::GetSettingsFloat1,
        &T::SetSettingsFloat2, &T::GetSettingsFloat2, &T::SetSettingsFloat3, &T::GetSettingsFloat3,
        &T::SetSettingsFloat4, &T::GetSettingsFloat4, &T::SetSettingsByte, &T::GetSettingsByte,
        &T::SetVehicleRespawnHeight, &T::GetVehicleRespawnHeight, &T::CreateExplosion, &T::SendPositionedNotice,
        &T::HideWorldModel, &T::ShowWorldModel, &T::ShowAllWorldModels, &T::SetWeaponDataValue, &T::GetWeaponDataValue,
        &T::ResetWeaponDataValue, &T::IsWeaponDataValueSet, &T::ResetWeaponData, &T::ResetAllWeaponData,
        &T::GetFreeKeyBindIndex, &T::GetKeyBindData, &T::RegisterKeyBind, &T::RemoveKeyBind, &T::RemoveAllKeyBinds,
        &T::AddMarker, &T::RemoveMarker, &T::GetMarkerData, &T::SetNamedText, &T::RemoveNamedText, &T::AddSpawnClass,
        &T::SetClassSelectPlayerPosition, &T::SetClassSelectCameraPosition, &T::SetClassSelectCameraLookAt,
        &T::IsPlayerAdmin, &T::SetPlayerAdmin, &T::GetPlayerIp, &T::GetPlayerUniqueId, &T::GetPlayerUniqueId2,
        &T::KickPlayer, &T::BanPlayer, &T::BanAddress, &T::UnbanAddress, &T::IsAddressBanned, &T::FindPlayerByName,
        &T::IsPlayerConnected, &T::IsPlayerStreamedForPlayer, &T::GetPlayerId, &T::GetPlayerName, &T::SetPlayerName,
        &T::GetPlayerState, &T::SetPlayerOption, &T::GetPlayerOption, &T::SetPlayerWorld, &T::GetPlayerWorld,
        &T::SetPlayerSecondWorld, &T::GetPlayerSecondWorld, &T::GetPlayerPrivateWorld, &T::CanPlayerSeeWorld,
        &T::GetPlayerClass, &T::SetPlayerClassByte0, &T::GetPlayerClassByte0, &T::SetPlayerClassByte1,
        &T::GetPlayerClassByte1, &T::SetPlayerColour, &T::GetPlayerColour, &T::IsPlayerSpawned, &T::ForcePlayerSpawn,
        &T::ForcePlayerClassSelection, &T::ForceAllClassSelection, &T::IsPlayerClientFlagSet, &T::AddPlayerValue184,
        &T::SetPlayerValue184, &T::GetPlayerValue184, &T::SetPlayerScore, &T::GetPlayerScore, &T::SetPlayerValue189,
        &T::GetPlayerValue189, &T::GetPlayerPing, &T::GetPlayerClientValue, &T::SetPlayerHealth, &T::GetPlayerHealth,
        &T::SetPlayerArmour, &T::GetPlayerArmour, &T::SetPlayerOptionByte, &T::GetPlayerOptionByte,
        &T::SetPlayerPosition, &T::GetPlayerPosition, &T::SetPlayerVelocity, &T::GetPlayerVelocity, &T::AddPlayerSpeed,
        &T::SetPlayerHeading, &T::GetPlayerHeading, &T::SetPlayerAlpha, &T::GetPlayerAlpha, &T::GetPlayerAimVector2,
        &T::GetPlayerAimVector1, &T::IsPlayerSyncFlag0Set, &T::IsPlayerSyncFlag1Set, &T::GetPlayerSyncByte,
        &T::GetPlayerKeys, &T::PutPlayerInVehicle, &T::RemovePlayerFromVehicle, &T::GetPlayerVehicleEntryState,
        &T::GetPlayerSeat, &T::GetPlayerTargetVehicle, &T::GivePlayerWeapon, &T::SetPlayerWeapon, &T::GetPlayerWeapon,
        &T::GetPlayerWeaponAmmo, &T::SetPlayerWeaponSlot, &T::GetPlayerWeaponSlot, &T::GetPlayerWeaponInSlot,
        &T::GetPlayerAmmoInSlot, &T::RemovePlayerWeapon, &T::RemoveAllPlayerWeapons, &T::SetPlayerCamera,
        &T::RestorePlayerCamera, &T::IsPlayerCameraSet, &T::SendPlayerEvent167, &T::GetPlayerSurfaceVehicle,
        &T::GetPlayerSurfaceObject, &T::IsPlayerAway, &T::GetPlayerSpectateTarget, &T::SetPlayerSpectateTarget,
        &T::SendPlayerFourStrings, &T::IsEntityValid, &T::CreateVehicle, &T::DeleteVehicle, &T::SetVehicleOption,
        &T::GetVehicleOption, &T::GetVehicleSyncSource, &T::GetVehicleSyncType, &T::IsVehicleStreamedForPlayer,
        &T::SetVehicleWorld, &T::GetVehicleWorld, &T::GetVehicleModel, &T::GetVehicleOccupant, &T::RespawnVehicle,
        &T::SetVehicleExtraOptionByte, &T::GetVehicleExtraOptionByte, &T::ExplodeVehicle, &T::IsVehicleWrecked,
        &T::SetVehiclePosition, &T::GetVehiclePosition, &T::SetVehicleRotation, &T::SetVehicleRotationEuler,
        &T::GetVehicleRotation, &T::GetVehicleRotationEuler, &T::SetVehicleSpeed, &T::GetVehicleSpeed,
        &T::SetVehicleTurnSpeed, &T::GetVehicleTurnSpeed, &T::SetVehicleSpawnPosition, &T::GetVehicleSpawnPosition,
        &T::SetVehicleSpawnRotation, &T::SetVehicleSpawnRotationEuler, &T::GetVehicleSpawnRotation,
        &T::GetVehicleSpawnRotationEuler, &T::SetVehicleIdleRespawnTime, &T::GetVehicleIdleRespawnTime,
        &T::SetVehicleHealth, &T::GetVehicleHealth, &T::SetVehicleColours, &T::GetVehicleColours,
        &T::SetVehiclePartStatus, &T::GetVehiclePartStatus, &T::SetVehicleHighPartStatus, &T::GetVehicleHighPartStatus,
        &T::SetVehicleDamageData, &T::GetVehicleDamageData, &T::SetVehicleRadio, &T::GetVehicleRadio,
        &T::GetVehicleSyncValues, &T::ResetAllHandlingRules, &T::IsModelHandlingRuleSet, &T::SetModelHandlingRule,
        &T::GetModelHandlingRule, &T::ResetModelHandlingRule, &T::ResetModelHandlingRules, &T::IsVehicleHandlingRuleSet,
        &T::SetVehicleHandlingRule, &T::GetVehicleHandlingRule, &T::ResetVehicleHandlingRule,
        &T::ResetVehicleHandlingRules, &T::CreatePickup, &T::DeletePickup, &T::IsPickupStreamedForPlayer,
        &T::SetPickupWorld, &T::GetPickupWorld, &T::SetPickupAlpha, &T::GetPickupAlpha, &T::SetPickupAutomatic,
        &T::IsPickupAutomatic, &T::SetPickupRespawnTime, &T::GetPickupRespawnTime, &T::RenewPickupId,
        &T::SetPickupPosition, &T::GetPickupPosition, &T::GetPickupModel, &T::GetPickupQuantity, &T::CreateCheckpoint,
        &T::DeleteCheckpoint, &T::IsCheckpointStreamedForPlayer, &T::IsCheckpointSphere, &T::SetCheckpointWorld,
        &T::GetCheckpointWorld, &T::SetCheckpointColour, &T::GetCheckpointColour, &T::SetCheckpointPosition,
        &T::GetCheckpointPosition, &T::SetCheckpointRadius, &T::GetCheckpointRadius, &T::GetCheckpointOwner,
        &T::CreateObject, &T::DeleteObject, &T::IsObjectStreamedForPlayer, &T::GetObjectModel, &T::SetObjectWorld,
        &T::GetObjectWorld, &T::SetObjectAlpha, &T::GetObjectAlpha, &T::MoveObjectTo, &T::MoveObjectBy,
        &T::SetObjectPosition, &T::GetObjectPosition, &T::RotateObjectTo, &T::RotateObjectToEuler, &T::RotateObjectBy,
        &T::RotateObjectByEuler, &T::GetObjectRotation, &T::GetObjectRotationEuler, &T::SetObjectReportFlag1,
        &T::IsObjectReportFlag1Set, &T::SetObjectReportFlag2, &T::IsObjectReportFlag2Set>(table);
}

// Expects the 277 entries that CallEverySlot returns, as the slots are indexed up to 276 without a
// bounds check. It checks only that a code lies in the valid range, not which code suits the
// function.
void ExpectEveryCodeWritten(const std::vector<int32_t> &vecCodes)
{
    for (size_t nSlot = 1; nSlot <= 276; ++nSlot)
    {
        // Slot 11 is GetLastErrorCode, which must leave the preset -7777 in place. If it stored 0
        // it would pass the range check below, so it gets a check of its own.
        if (nSlot == 11)
        {
            EXPECT_EQ(vecCodes[nSlot], UNWRITTEN) << "slot 11 reads the code and leaves it";
            continue;
        }
        // PLUGIN_ERROR_NONE is 0 and UNWRITTEN is -7777, so the lower bound catches a function
        // that wrote nothing. The upper bound has to move if a code above
        // PLUGIN_ERROR_REQUEST_REFUSED is added.
        EXPECT_GE(vecCodes[nSlot], PLUGIN_ERROR_NONE) << "slot " << nSlot;
        EXPECT_LE(vecCodes[nSlot], PLUGIN_ERROR_REQUEST_REFUSED) << "slot " << nSlot;
    }
}
} // namespace

TEST(PluginFunctionSweep, EveryFunctionWritesTheLastErrorWithoutTheServer)
{
    CPublishedHost host;
    // The first plugin gets id 0, so the plugin functions called with id 0 find a real record and
    // get past their id check.
    host.AddPlugin("only");
    // A server object left published by an earlier test would turn this into the other case, so
    // the test stops here before it makes a call.
    ASSERT_EQ(g_pServer, nullptr);
    testing::internal::CaptureStdout();
    std::vector<int32_t> vecCodes = CallAll(host.Functions());
    testing::internal::GetCapturedStdout();
    // g_bQuit is global and the sweep's ShutdownServer call has raised it. It is lowered here so
    // that later tests don't start with a quit pending.
    g_bQuit.store(false);
    ExpectEveryCodeWritten(vecCodes);
}

// Runs the same sweep with g_pServer set, so that functions can go past the check for a missing
// server and must still leave a valid code on the paths behind it.
TEST(PluginFunctionSweep, EveryFunctionWritesTheLastErrorWithTheServer)
{
    CPublishedHost host;
    host.AddPlugin("only");
    CTestServer server;
    g_pServer = &server;
    testing::internal::CaptureStdout();
    std::vector<int32_t> vecCodes = CallAll(host.Functions());
    testing::internal::GetCapturedStdout();
    // The pointer refers to a local object, so it is cleared before that object goes out of scope.
    // The sweep without the server also relies on finding it null.
    g_pServer = nullptr;
    g_bQuit.store(false);
    ExpectEveryCodeWritten(vecCodes);
}
