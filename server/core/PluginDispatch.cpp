// The dispatch of the 44 plugin events. Each pass calls the plugins in load
// order, skips empty slots and keeps the entities it passes locked: those
// the event is about around each plugin's call, the others (a killer, a
// recipient, the player touching an object) for the whole pass.
#include <type_traits>

#include "server/core/PluginHost.h"
#include "server/refcounter/EntityLock.h"
#include "server/refcounter/RefCounter.h"

namespace
{
// When a pass ends before the last plugin.
enum class EPassStop
{
    // When a per-call entity was destroyed, or became marked for deletion
    // during this pass. One already marked when the pass began (an event
    // raised from its own removal) still reaches every plugin.
    WhenMarked,
    // Only when an unlock destroyed the per-call entity.
    WhenDestroyed,
};

// Gives plugins a number in place of a pointer, with -1 for no entity (a death without a killer,
// for example). The event methods call it before their pass starts, because a plugin may destroy
// the entity during the pass and the number must stay usable for the plugins after it.
int32_t PluginNumberOf(const IRefCounter *pEntity)
{
    return pEntity != nullptr ? pEntity->GetPluginNumber() : -1;
}
} // namespace

// The locks and the stop rule of one event pass.
class CEventPass
{
public:
    // The per-call entities are only noted here and get locked in BeforeCall; the whole-pass
    // entity is locked at once and stays so until the pass object goes out of scope, after the
    // last plugin's call.
    explicit CEventPass(IRefCounter *pPerCall = nullptr, IRefCounter *pSecondPerCall = nullptr,
                        IRefCounter *pWholePass = nullptr, EPassStop eStop = EPassStop::WhenMarked)
        : m_apPerCall{pPerCall, pSecondPerCall}, m_WholePassLock(pWholePass), m_eStop(eStop)
    {
        // The marks are taken before any plugin runs, so that AfterCall can tell a deletion
        // requested during this pass from one that was already under way.
        for (int i = 0; i < 2; ++i)
            m_abWasMarked[i] = m_apPerCall[i] != nullptr && m_apPerCall[i]->IsMarkedForDeletion();
    }

    // A pass owns its locks, so it is handed to RunPass by reference and cannot be copied.
    CEventPass(const CEventPass &) = delete;
    CEventPass &operator=(const CEventPass &) = delete;

    // Takes fresh locks for one plugin's call. Each BeforeCall must be followed by an AfterCall
    // before the next one, since that is where these locks are given back and the stop rule is
    // checked.
    void BeforeCall()
    {
        for (int i = 0; i < 2; ++i)
            m_aCallLocks[i] = CEntityLock(m_apPerCall[i]);
    }

    // Unlocks the per-call entities, the first (the player, where there is
    // one) first; false when the pass must end.
    bool AfterCall()
    {
        // A flag rather than an early return: when the first entity ends the pass, the second one
        // still has to be unlocked.
        bool bContinue = true;
        for (int i = 0; i < 2; ++i)
        {
            // An absent entity, or one destroyed after an earlier call, has nothing to release or
            // test.
            IRefCounter *pEntity = m_apPerCall[i];
            if (pEntity == nullptr)
                continue;
            // The release comes before the mark is looked at, because it may itself destroy the
            // entity; only when it did not may pEntity still be read.
            if (m_aCallLocks[i].Release())
            {
                // Destroyed: it must not be touched again, not even unlocked.
                m_apPerCall[i] = nullptr;
                bContinue = false;
            }
            else if (m_eStop == EPassStop::WhenMarked && !m_abWasMarked[i] && pEntity->IsMarkedForDeletion())
            {
                // Marked by the plugin just called but still in existence: the plugins after it
                // are not told about an entity that is on its way out.
                bContinue = false;
            }
        }
        return bContinue;
    }

private:
    // In unlock order. A null entry means no entity was given or it has been destroyed.
    IRefCounter *m_apPerCall[2];
    // State at the start of the pass, never updated afterwards.
    bool m_abWasMarked[2];
    // Held only between BeforeCall and AfterCall, index for index with m_apPerCall.
    CEntityLock m_aCallLocks[2];
    // Neither its mark nor its release is tested by AfterCall, so this entity cannot end the pass.
    CEntityLock m_WholePassLock;
    EPassStop m_eStop;
};

// Runs one event through the plugins; pSlot names the callback member, so one loop serves events
// of different signatures. The result is false as soon as one plugin returned 0, yet the later
// ones are still called: answers 1, 0, 1 reach all three plugins and give false. A pass that ends
// early returns the answers gathered so far. Callbacks without a return value leave it true.
template <typename TCallback, typename... TArgs>
bool CPluginHost::RunPass(TCallback PluginCallbackTable::*pSlot, CEventPass &pass, TArgs... args)
{
    // With no plugins, or none that filled this slot, the event counts as allowed.
    bool bResult = true;
    // The count and the slots are read at every step: plugins may change
    // their slots at any time.
    for (int32_t nId = 0; nId < m_nCount; ++nId)
    {
        // Copied to a local so that the pointer tested for null is the very one called.
        TCallback pfnCallback = m_aCallbacks[nId].*pSlot;
        if (pfnCallback == nullptr)
            continue;
        // Placed after the null test, so a plugin without this callback causes no locking and
        // cannot trigger the stop rule.
        pass.BeforeCall();
        // Decided at compile time, since a void call could not be compared with 0. The arguments
        // are passed by value, so a plugin cannot alter the numbers the next one gets, though text
        // and data behind pointers are shared.
        if constexpr (std::is_void_v<std::invoke_result_t<TCallback, TArgs...>>)
            pfnCallback(args...);
        else if (pfnCallback(args...) == 0)
            bResult = false;
        // Must follow the call even when the plugin refused, because it also releases the locks.
        if (!pass.AfterCall())
            break;
    }
    return bResult;
}

// Has its own loop because a refusal here ends the event at once, unlike in RunPass: if the second
// of three plugins returns 0, the third is not called and the caller gets false.
bool CPluginHost::OnServerInitialise()
{
    for (int32_t nId = 0; nId < m_nCount; ++nId)
    {
        PFN_OnServerInitialise pfnCallback = m_aCallbacks[nId].OnServerInitialise;
        if (pfnCallback != nullptr && pfnCallback() == 0)
            return false;
    }
    return true;
}

// Without entities the pass has no reason to stop early, so each plugin with this callback gets to
// hear of the shutdown.
void CPluginHost::OnServerShutdown()
{
    CEventPass pass;
    RunPass(&PluginCallbackTable::OnServerShutdown, pass);
}

void CPluginHost::OnServerFrame(float fElapsedSeconds)
{
    CEventPass pass;
    RunPass(&PluginCallbackTable::OnServerFrame, pass, fElapsedSeconds);
}

// The outcome of the pass is dropped: the caller gets true whatever the plugins did with the
// command.
bool CPluginHost::OnPluginCommand(uint32_t nCommandId, const char *szText)
{
    CEventPass pass;
    RunPass(&PluginCallbackTable::OnPluginCommand, pass, nCommandId, szText);
    return true;
}

// szName is writable and nNameSize goes with it: a name changed by one plugin is what the next
// plugin and the caller see. No entity is passed, so a refusal does not keep later plugins from
// being asked.
bool CPluginHost::OnIncomingConnection(char *szName, uint32_t nNameSize, const char *szPassword, const char *szAddress)
{
    CEventPass pass;
    return RunPass(&PluginCallbackTable::OnIncomingConnection, pass, szName, nNameSize, szPassword, szAddress);
}

// The player is held for the whole pass and not per call, so a plugin that marks him for deletion
// does not keep the data from the plugins after it.
void CPluginHost::OnClientScriptData(IRefCounter *pPlayer, const uint8_t *pData, uint32_t nSize)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(nullptr, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnClientScriptData, pass, nPlayer, pData, nSize);
}

// If a plugin marks the player for deletion here, the plugins after it do not receive this event.
void CPluginHost::OnPlayerConnect(IRefCounter *pPlayer)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerConnect, pass, nPlayer);
}

// Uses WhenDestroyed, so a player who becomes marked during the event is still reported to the
// remaining plugins; only his actual destruction ends the pass.
void CPluginHost::OnPlayerDisconnect(IRefCounter *pPlayer, int32_t nReason)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer, nullptr, nullptr, EPassStop::WhenDestroyed);
    RunPass(&PluginCallbackTable::OnPlayerDisconnect, pass, nPlayer, nReason);
}

// One plugin returning 0 makes the result false. A pass cut short by the player's removal can
// still return true, so the result says nothing about whether he is still there.
bool CPluginHost::OnPlayerRequestClass(IRefCounter *pPlayer, int32_t nClassOrDirection)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    return RunPass(&PluginCallbackTable::OnPlayerRequestClass, pass, nPlayer, nClassOrDirection);
}

// The answers are combined as for a class request: a single 0 gives false, and later plugins are
// asked all the same.
bool CPluginHost::OnPlayerRequestSpawn(IRefCounter *pPlayer)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    return RunPass(&PluginCallbackTable::OnPlayerRequestSpawn, pass, nPlayer);
}

void CPluginHost::OnPlayerSpawn(IRefCounter *pPlayer)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerSpawn, pass, nPlayer);
}

// The killer may be null and then reaches plugins as -1. He is locked for the whole pass, so his
// number stays backed by an entity for each plugin, and removing him does not end the event;
// removing the victim does.
void CPluginHost::OnPlayerDeath(IRefCounter *pPlayer, IRefCounter *pKiller, int32_t nReason, int32_t nBodyPart)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nKiller = PluginNumberOf(pKiller);
    CEventPass pass(pPlayer, nullptr, pKiller);
    RunPass(&PluginCallbackTable::OnPlayerDeath, pass, nPlayer, nKiller, nReason, nBodyPart);
}

void CPluginHost::OnPlayerUpdate(IRefCounter *pPlayer, int32_t nUpdateKind)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerUpdate, pass, nPlayer, nUpdateKind);
}

// Player and vehicle are both per-call entities: a plugin that deletes either one ends the pass,
// and the answers given up to then form the result.
bool CPluginHost::OnPlayerRequestEnterVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle, int32_t nSeat)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pPlayer, pVehicle);
    return RunPass(&PluginCallbackTable::OnPlayerRequestEnterVehicle, pass, nPlayer, nVehicle, nSeat);
}

// Follows the same two-entity rule as the request, but gives the caller no answer.
void CPluginHost::OnPlayerEnterVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle, int32_t nSeat)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pPlayer, pVehicle);
    RunPass(&PluginCallbackTable::OnPlayerEnterVehicle, pass, nPlayer, nVehicle, nSeat);
}

void CPluginHost::OnPlayerExitVehicle(IRefCounter *pPlayer, IRefCounter *pVehicle)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pPlayer, pVehicle);
    RunPass(&PluginCallbackTable::OnPlayerExitVehicle, pass, nPlayer, nVehicle);
}

// Locked for the whole pass, so the rename is reported to the later plugins even if an earlier one
// marks the player for deletion.
void CPluginHost::OnPlayerNameChange(IRefCounter *pPlayer, const char *szOldName, const char *szNewName)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(nullptr, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerNameChange, pass, nPlayer, szOldName, szNewName);
}

// The old and new states are the caller's values, fixed for the pass: if a plugin changes the
// state again from inside the event, later plugins still get this pair.
void CPluginHost::OnPlayerStateChange(IRefCounter *pPlayer, int32_t nOldState, int32_t nNewState)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerStateChange, pass, nPlayer, nOldState, nNewState);
}

void CPluginHost::OnPlayerSyncByteChange(IRefCounter *pPlayer, int32_t nOldValue, int32_t nNewValue)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerSyncByteChange, pass, nPlayer, nOldValue, nNewValue);
}

void CPluginHost::OnPlayerSyncFlag0Change(IRefCounter *pPlayer, int32_t nNewBit)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerSyncFlag0Change, pass, nPlayer, nNewBit);
}

void CPluginHost::OnPlayerSyncFlag1Change(IRefCounter *pPlayer, int32_t nNewBit)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerSyncFlag1Change, pass, nPlayer, nNewBit);
}

// Both key sets are passed whole; a plugin compares them to find which keys went down or up.
void CPluginHost::OnPlayerKeysChange(IRefCounter *pPlayer, int32_t nOldKeys, int32_t nNewKeys)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerKeysChange, pass, nPlayer, nOldKeys, nNewKeys);
}

void CPluginHost::OnPlayerClientFlagSet(IRefCounter *pPlayer)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerClientFlagSet, pass, nPlayer);
}

void CPluginHost::OnPlayerClientFlagCleared(IRefCounter *pPlayer)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerClientFlagCleared, pass, nPlayer);
}

// The flag crosses the plugin interface as an int32_t, 1 for true and 0 for false.
void CPluginHost::OnPlayerAwayChange(IRefCounter *pPlayer, bool bAway)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerAwayChange, pass, nPlayer, static_cast<int32_t>(bAway ? 1 : 0));
}

// One plugin returning 0 makes the result false, but the text still goes to the plugins after it
// unless the player is removed meanwhile.
bool CPluginHost::OnPlayerChat(IRefCounter *pPlayer, const char *szText)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    return RunPass(&PluginCallbackTable::OnPlayerChat, pass, nPlayer, szText);
}

// A 0 from one plugin does not stop the others: two plugins that handle the same command both run.
bool CPluginHost::OnPlayerCommand(IRefCounter *pPlayer, const char *szText)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    return RunPass(&PluginCallbackTable::OnPlayerCommand, pass, nPlayer, szText);
}

bool CPluginHost::OnPlayerPrivateMessage(IRefCounter *pPlayer, IRefCounter *pRecipient, const char *szText)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nRecipient = PluginNumberOf(pRecipient);
    // The recipient is held for the whole pass: a plugin may kick him, and
    // the caller still uses him once the pass is over.
    CEventPass pass(pPlayer, nullptr, pRecipient);
    return RunPass(&PluginCallbackTable::OnPlayerPrivateMessage, pass, nPlayer, nRecipient, szText);
}

void CPluginHost::OnKeyBindDown(IRefCounter *pPlayer, int32_t nKeyBind)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnKeyBindDown, pass, nPlayer, nKeyBind);
}

void CPluginHost::OnKeyBindUp(IRefCounter *pPlayer, int32_t nKeyBind)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer);
    RunPass(&PluginCallbackTable::OnKeyBindUp, pass, nPlayer, nKeyBind);
}

// Only the spectating player can end the pass. The target is locked throughout and is reported as
// -1 when null.
void CPluginHost::OnPlayerSpectate(IRefCounter *pPlayer, IRefCounter *pTarget)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    const int32_t nTarget = PluginNumberOf(pTarget);
    CEventPass pass(pPlayer, nullptr, pTarget);
    RunPass(&PluginCallbackTable::OnPlayerSpectate, pass, nPlayer, nTarget);
}

// Held for the whole pass, so the text reaches the later plugins even when an earlier one has the
// player removed because of it.
void CPluginHost::OnPlayerTextReport(IRefCounter *pPlayer, const char *szText)
{
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(nullptr, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnPlayerTextReport, pass, nPlayer, szText);
}

// The vehicle is the only entity, so deleting it from a callback ends the event for the remaining
// plugins.
void CPluginHost::OnVehicleUpdate(IRefCounter *pVehicle, int32_t nUpdateKind)
{
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pVehicle);
    RunPass(&PluginCallbackTable::OnVehicleUpdate, pass, nVehicle, nUpdateKind);
}

void CPluginHost::OnVehicleExplode(IRefCounter *pVehicle)
{
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pVehicle);
    RunPass(&PluginCallbackTable::OnVehicleExplode, pass, nVehicle);
}

void CPluginHost::OnVehicleRespawn(IRefCounter *pVehicle)
{
    const int32_t nVehicle = PluginNumberOf(pVehicle);
    CEventPass pass(pVehicle);
    RunPass(&PluginCallbackTable::OnVehicleRespawn, pass, nVehicle);
}

// The object is the subject and the player only accompanies it: deleting the object ends the pass,
// while kicking the player does not.
void CPluginHost::OnObjectShot(IRefCounter *pObject, IRefCounter *pPlayer, int32_t nWeapon)
{
    const int32_t nObject = PluginNumberOf(pObject);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pObject, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnObjectShot, pass, nObject, nPlayer, nWeapon);
}

void CPluginHost::OnObjectTouched(IRefCounter *pObject, IRefCounter *pPlayer)
{
    const int32_t nObject = PluginNumberOf(pObject);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pObject, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnObjectTouched, pass, nObject, nPlayer);
}

// The player takes the first lock slot and is unlocked first, although the callback receives the
// pickup's number before his. The removal of either one ends the pass.
bool CPluginHost::OnPickupPickAttempt(IRefCounter *pPickup, IRefCounter *pPlayer)
{
    const int32_t nPickup = PluginNumberOf(pPickup);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer, pPickup);
    return RunPass(&PluginCallbackTable::OnPickupPickAttempt, pass, nPickup, nPlayer);
}

// Locks and stops as the attempt does, but returns nothing to the caller.
void CPluginHost::OnPickupPicked(IRefCounter *pPickup, IRefCounter *pPlayer)
{
    const int32_t nPickup = PluginNumberOf(pPickup);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pPlayer, pPickup);
    RunPass(&PluginCallbackTable::OnPickupPicked, pass, nPickup, nPlayer);
}

void CPluginHost::OnPickupRespawn(IRefCounter *pPickup)
{
    const int32_t nPickup = PluginNumberOf(pPickup);
    CEventPass pass(pPickup);
    RunPass(&PluginCallbackTable::OnPickupRespawn, pass, nPickup);
}

// As with objects, deleting the checkpoint ends the pass; the player stays locked throughout and
// cannot end it.
void CPluginHost::OnCheckpointEntered(IRefCounter *pCheckpoint, IRefCounter *pPlayer)
{
    const int32_t nCheckpoint = PluginNumberOf(pCheckpoint);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pCheckpoint, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnCheckpointEntered, pass, nCheckpoint, nPlayer);
}

void CPluginHost::OnCheckpointExited(IRefCounter *pCheckpoint, IRefCounter *pPlayer)
{
    const int32_t nCheckpoint = PluginNumberOf(pCheckpoint);
    const int32_t nPlayer = PluginNumberOf(pPlayer);
    CEventPass pass(pCheckpoint, nullptr, pPlayer);
    RunPass(&PluginCallbackTable::OnCheckpointExited, pass, nCheckpoint, nPlayer);
}

// Works from a bare number, with no entity to lock or watch, so a plugin that deletes the entity
// in its callback does not stop the others from hearing of this change.
void CPluginHost::OnEntityPoolChange(EEntityPoolKind eKind, int32_t nId, bool bDeleted)
{
    CEventPass pass;
    RunPass(&PluginCallbackTable::OnEntityPoolChange, pass, static_cast<int32_t>(eKind), nId,
            static_cast<int32_t>(bDeleted ? 1 : 0));
}

// The plugins all receive the caller's own arrays, not copies, so the caller must keep them alive
// until the pass returns.
void CPluginHost::OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    CEventPass pass;
    RunPass(&PluginCallbackTable::OnServerPerformanceReport, pass, nCount, ppNames, pSums);
}
