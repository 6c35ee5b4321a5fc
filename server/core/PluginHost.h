// The plugin host: loads the configured plugins, keeps their records, and
// raises the plugins' events. Created first by main and never destroyed;
// plugins are never unloaded.
//
// Entities are handed to the dispatch operations as objects (IRefCounter,
// the base of every entity class); the dispatch turns each into the number
// plugins know it by through IRefCounter::GetPluginNumber before the first
// plugin is called, and locks it while plugins run, so a plugin may delete
// it in the middle of the event. Numbers that are not entities (a missing
// killer is a null object and reaches plugins as -1) are passed as given.
#pragma once

#include <cstdint>

#include "kalo/plugin.h"

class IRefCounter;
class CEventPass;

// The tables have room for this many plugins; further names are refused.
constexpr int32_t MAX_PLUGINS = 50;
// A plugin's name is the first 31 characters of its entry in the list.
constexpr size_t MAX_PLUGIN_NAME_LENGTH = 31;

class CPluginHost
{
public:
    CPluginHost();
    CPluginHost(const CPluginHost &) = delete;
    CPluginHost &operator=(const CPluginHost &) = delete;

    PluginFunctionTable *GetFunctionTable();

    // Loads each blank- or tab-separated name of the plugins setting, in
    // order, and logs whether it loaded.
    void LoadPluginList(const char *szPlugins);
    // Loads plugins/<name>.so; 0 when it is not loaded.
    int32_t LoadPlugin(const char *szName);
    // The part of loading after the library is open: records, entry point,
    // version check. The loader calls it; tests use it with entry points
    // linked into themselves (pLibrary null). szPath names the plugin in
    // the error lines.
    int32_t AttachPlugin(const char *szName, const char *szPath, PFN_KaloPluginInit pfnInit, void *pLibrary);

    int32_t GetCount() const { return m_nCount; }
    bool IsValidId(int32_t nId) const { return nId >= 0 && nId < m_nCount; }
    // Null when the id is not a loaded plugin.
    const PluginInfoRecord *GetInfo(int32_t nId) const;
    PluginCallbackTable *GetCallbacks(int32_t nId);
    bool SetExports(int32_t nId, void *pExports, uint32_t nSize);
    // Null, and size 0, for an id that is not a loaded plugin.
    void *GetExports(int32_t nId, uint32_t *pnSize) const;

    // One dispatch per event slot, in slot order. Decisions start from true,
    // fold every answer with AND and answer true with no plugin loaded.
    bool OnServerInitialise(); // stops at the first false
    void OnServerShutdown();
    void OnServerFrame(float fElapsedSeconds);
    bool OnPluginCommand(uint32_t nCommandId, const char *szText); // always true
    bool OnIncomingConnection(char *szName, uint32_t nNameSize, const char *szPassword, const char *szAddress);
    void OnClientScriptData(IRefCounter *pPlayer, const uint8_t *pData, uint32_t nSize);
    void OnPlayerConnect(IRefCounter *pPlayer);
    // Raised while the player is being destroyed: every plugin receives it.
    void OnPlayerDisconnect(IRefCounter *pPlayer, int32_t nReason);
    bool OnPlayerRequestClass(IRefCounter *pPlayer, int32_t nClassOrDirection);
    bool OnPlayerRequestSpawn(IRefCounter *pPlayer);
    void OnPlayerSpawn(IRefCounter *pPlayer);
    void OnPlayerDeath(IRefCounter *pPlayer, IRefCounter *pKiller, int32_t nReason, int32_t nBodyPart);
    void OnPlayerUpdate(IRefCounter *pPlayer, int32_t nUpdateKind);
    bool OnPlayerRequestEnterVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle, int32_t nSeat);
    void OnPlayerEnterVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle, int32_t nSeat);
    void OnPlayerExitVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle);
    void OnPlayerNameChange(IRefCounter *pPlayer, const char *szOldName, const char *szNewName);
    void OnPlayerStateChange(IRefCounter *pPlayer, int32_t nOldState, int32_t nNewState);
    void OnPlayerSyncByteChange(IRefCounter *pPlayer, int32_t nOldValue, int32_t nNewValue);
    void OnPlayerSyncFlag0Change(IRefCounter *pPlayer, int32_t nNewBit);
    void OnPlayerSyncFlag1Change(IRefCounter *pPlayer, int32_t nNewBit);
    void OnPlayerKeysChange(IRefCounter *pPlayer, int32_t nOldKeys, int32_t nNewKeys);
    void OnPlayerClientFlagSet(IRefCounter *pPlayer);
    void OnPlayerClientFlagCleared(IRefCounter *pPlayer);
    void OnPlayerAwayChange(IRefCounter *pPlayer, bool bAway);
    bool OnPlayerChat(IRefCounter *pPlayer, const char *szText);
    bool OnPlayerCommand(IRefCounter *pPlayer, const char *szText);
    bool OnPlayerPrivateMessage(IRefCounter *pPlayer, IRefCounter *pRecipient, const char *szText);
    void OnKeyBindDown(IRefCounter *pPlayer, int32_t nKeyBind);
    void OnKeyBindUp(IRefCounter *pPlayer, int32_t nKeyBind);
    void OnPlayerSpectate(IRefCounter *pPlayer, IRefCounter *pTarget);
    void OnPlayerTextReport(IRefCounter *pPlayer, const char *szText);
    void OnVehicleUpdate(IRefCounter *pVehicle, int32_t nUpdateKind);
    void OnVehicleExplode(IRefCounter *pVehicle);
    void OnVehicleRespawn(IRefCounter *pVehicle);
    void OnObjectShot(IRefCounter *pObject, IRefCounter *pPlayer, int32_t nWeapon);
    void OnObjectTouched(IRefCounter *pObject, IRefCounter *pPlayer);
    bool OnPickupPickAttempt(IRefCounter *pPickup, IRefCounter *pPlayer);
    void OnPickupPicked(IRefCounter *pPickup, IRefCounter *pPlayer);
    void OnPickupRespawn(IRefCounter *pPickup);
    void OnCheckpointEntered(IRefCounter *pCheckpoint, IRefCounter *pPlayer);
    void OnCheckpointExited(IRefCounter *pCheckpoint, IRefCounter *pPlayer);
    // nId is what the plugins receive (a named text's entry number, id - 11).
    void OnEntityPoolChange(EEntityPoolKind eKind, int32_t nId, bool bDeleted);
    void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums);

private:
    // Calls the slot of every plugin that set it, in load order, under the
    // pass's locks and stop rule; answers the AND of the decisions.
    template <typename TCallback, typename... TArgs>
    bool RunPass(TCallback PluginCallbackTable::*pSlot, CEventPass &pass, TArgs... args);

    int32_t m_nCount = 0;
    PluginFunctionTable m_FunctionTable;
    PluginInfoRecord m_aInfo[MAX_PLUGINS] = {};
    PluginCallbackTable m_aCallbacks[MAX_PLUGINS] = {};
    void *m_apExports[MAX_PLUGINS] = {};
    uint32_t m_anExportsSize[MAX_PLUGINS] = {};
    void *m_apLibraries[MAX_PLUGINS] = {};
};
