// Class selection, spawning and death. A joined player browses the spawn
// classes (164), asks to spawn (165), is told to (182) and reports that he
// has (166); death (167) and the plugins' return to class selection take him
// out of the world again.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/PlayerPool.h"
#include "server/players/SyncRecords.h"
#include "server/refcounter/EntityLock.h"
#include "server/world/EntityObservers.h"
#include "server/world/Streamer.h"

#include <kalo/plugin.h>

namespace
{
// The class a server without any gets when a player first needs one.
constexpr uint32_t DEFAULT_CLASS_COLOUR = 0xFFAA5500;
constexpr float DEFAULT_CLASS_X = -657.786f;
constexpr float DEFAULT_CLASS_Y = 762.576f;
constexpr float DEFAULT_CLASS_Z = 11.601f;
constexpr int DEFAULT_CLASS_WEAPON = 17;
constexpr int DEFAULT_CLASS_AMMO = 100;

void SendEmpty(uint8_t nSlot, int nNumber)
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(nNumber);
    g_pNetTransport->SendToPlayer(nSlot, writer);
}

bool UsesSpawnClasses()
{
    return g_pServer != nullptr && g_pServer->GetUseSpawnClasses() != 0;
}

void SendClassByteToAllWhoSee(const CPlayer *pPlayer, bool bByte0)
{
    ForEachObserverThenHimself(pPlayer->GetIndex(), [pPlayer, bByte0](uint32_t nReceiver) {
        if (bByte0)
            pPlayer->SendClassByte0To(nReceiver);
        else
            pPlayer->SendClassByte1To(nReceiver);
    });
}

// Unlocks the player after a plugin event; true when he may still be used.
bool UnlockAndKeep(CPlayer *pPlayer, CEntityLock &lock)
{
    if (lock.Release())
        return false;
    return !pPlayer->IsMarkedForDeletion();
}
} // namespace

int CPlayer::EnsureSpawnClass()
{
    int nCount = g_pServer != nullptr ? g_pServer->GetSpawnClassCount() : 0;
    if (nCount != 0)
        return nCount;
    // Through the plugins' own entry, as the server's other default.
    if (g_pPluginFunctions != nullptr && g_pPluginFunctions->AddSpawnClass != nullptr)
        g_pPluginFunctions->AddSpawnClass(0, DEFAULT_CLASS_COLOUR, 0, DEFAULT_CLASS_X, DEFAULT_CLASS_Y, DEFAULT_CLASS_Z,
                                          0.0f, DEFAULT_CLASS_WEAPON, DEFAULT_CLASS_AMMO, 0, 0, 0, 0);
    return g_pServer != nullptr && g_pServer->GetSpawnClassCount() > 0 ? g_pServer->GetSpawnClassCount() : 1;
}

void CPlayer::RequestClass(int32_t nDirection)
{
    // Browsing is for class selection: a player in the world, or one already
    // told to spawn, would re-arm himself with a class's weapons and health.
    if (IsSpawned() || m_nSpawnPending != 0)
    {
        SendEmpty(m_nSlot, PKT_CLASS_REPLY);
        return;
    }
    CEntityLock lock(this);
    if (UsesSpawnClasses())
    {
        int32_t nCount = EnsureSpawnClass();
        m_nClassIndex = static_cast<uint8_t>((static_cast<int32_t>(m_nClassIndex) + nCount + nDirection) % nCount);
        const CSpawnClass *pClass = g_pServer->GetSpawnClass(m_nClassIndex);
        SetCamera(g_pServer->GetClassSelectCameraPosition(), g_pServer->GetClassSelectCameraLookAt());
        const CVector &vecSelect = g_pServer->GetClassSelectPlayerPosition();
        SetPosition(vecSelect.x, vecSelect.y, vecSelect.z, true);
        if (pClass != nullptr)
        {
            SetClassByte1(pClass->m_byteClassByte1, true);
            SetClassByte0(pClass->m_byteClassByte0, true);
            SetColour(pClass->m_nColour, true);
            for (int n = 0; n < 3; ++n)
            {
                if (pClass->m_byteWeapons[n] != 0)
                    GiveWeapon(pClass->m_byteWeapons[n], pClass->m_wAmmo[n], true);
            }
        }
        if (g_pPluginHost != nullptr)
            g_pPluginHost->OnPlayerRequestClass(this, m_nClassIndex);
    }
    else if (g_pPluginHost != nullptr)
    {
        g_pPluginHost->OnPlayerRequestClass(this, nDirection);
    }
    if (!UnlockAndKeep(this, lock))
        return;
    SendEmpty(m_nSlot, PKT_CLASS_REPLY);
}

void CPlayer::RequestSpawn()
{
    CEntityLock lock(this);
    if (g_pPluginHost == nullptr || g_pPluginHost->OnPlayerRequestSpawn(this))
        ForceSpawn();
    if (!UnlockAndKeep(this, lock))
        return;
    SendEmpty(m_nSlot, PKT_CLASS_REPLY);
}

void CPlayer::ForceSpawn()
{
    if (IsMarkedForDeletion() || IsDownloading() || IsSpawned())
        return;
    SetHealth(100, false);
    SetArmour(0, false);
    m_nSpawnPending = 1;
    SendEmpty(m_nSlot, PKT_FORCE_SPAWN);
}

void CPlayer::Spawn()
{
    if (m_nSpawnPending == 0)
        return;
    EnsureSpawnClass();
    const CSpawnClass *pClass = nullptr;
    if (UsesSpawnClasses())
    {
        pClass = g_pServer->GetSpawnClass(m_nClassIndex);
        if (pClass == nullptr)
            return;
    }

    m_vecVelocity = CVector();
    RemoveAllWeapons(false);
    ClearProjectiles();
    SetSpawned();
    if (pClass != nullptr)
    {
        SetPosition(pClass->m_vecPosition.x, pClass->m_vecPosition.y, pClass->m_vecPosition.z, true);
        SetHeading(pClass->m_fHeading, true);
        SetClassByte1(pClass->m_byteClassByte1, true);
        SetClassByte0(pClass->m_byteClassByte0, true);
        SetColour(pClass->m_nColour, true);
        ResetSpeedHistory();
        for (int n = 0; n < 3; ++n)
        {
            if (pClass->m_byteWeapons[n] != 0)
                GiveWeaponAddAmmo(pClass->m_byteWeapons[n], pClass->m_wAmmo[n], false);
        }
    }
    m_nCameraFlag = 0;

    if (m_pGrid != nullptr && !IsMarkedForDeletion())
        m_pGrid->Move(this, &m_GridLink, m_vecPosition.x, m_vecPosition.y);
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->UpdatePlayer(m_nSlot);

    // Cleared before the event, so that a plugin spawning him again from
    // inside it is not undone here.
    m_nSpawnPending = 0;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerSpawn(this);
}

void CPlayer::ForceClassSelection()
{
    if (IsMarkedForDeletion())
        return;
    RemoveFromVehicle(true);
    ClearSpawned();
    SetState(PLAYER_STATE_NOT_SPAWNED);
    m_nCameraFlag = 1;
    ClearProjectiles();
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->OnPlayerDespawn(m_nSlot);
    SetHealth(100, false);
    SetArmour(0, false);
    RemoveAllWeapons(false);
    SendEmpty(m_nSlot, PKT_FORCE_CLASS_SELECTION);
}

// The killer a victim's client names counts only when that player is in the
// victim's world himself: present, spawned and in the same world.
CPlayer *CPlayer::FindCreditedKiller(uint8_t nKillerSlot) const
{
    CPlayer *pKiller = World::FindPlayer(nKillerSlot);
    if (pKiller == nullptr || pKiller->IsMarkedForDeletion() || !pKiller->IsSpawned() ||
        pKiller->GetWorld() != m_nWorld)
        return nullptr;
    return pKiller;
}

void CPlayer::ProcessDeath(uint8_t nKillerSlot, uint8_t nReason, uint8_t nBodyPart)
{
    // Only a spawned player can die, whether or not his first report came
    // yet; a report from class selection or a second report for the same
    // death is not a death.
    if (!IsSpawned())
        return;
    RemoveFromVehicle(true);
    ClearSpawned();
    SetState(PLAYER_STATE_NOT_SPAWNED);

    CPlayer *pKiller = FindCreditedKiller(nKillerSlot);
    // Held across the announcement and the event, whose plugins may kick him.
    CEntityLock killerLock(pKiller);

    if (g_pServer != nullptr)
        g_pServer->AnnounceDeath(this, pKiller, nReason, nBodyPart);
    if (g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_PLAYER_DEATH);
        writer.WriteUInt32(m_nId);
        writer.WriteUInt8(nReason);
        writer.WriteUInt8(nKillerSlot);
        writer.WriteUInt8(nBodyPart);
        g_pNetTransport->SendToAll(writer);
    }

    m_nCameraFlag = 1;
    ClearProjectiles();
    if (m_pGrid != nullptr)
        m_pGrid->Remove(&m_GridLink);
    if (CStreamer *pStreamer = World::Streamer())
        pStreamer->OnPlayerDespawn(m_nSlot);

    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerDeath(this, pKiller, nReason, nBodyPart);
}

void CPlayer::SetCamera(const CVector &vecPosition, const CVector &vecLookAt)
{
    if (IsMarkedForDeletion())
        return;
    CVector vecCamera = vecPosition;
    CServer::ClampPosition(vecCamera);
    if (g_pNetTransport != nullptr)
    {
        CWireWriter writer(PKT_SET_CAMERA);
        WriteVectorBlock(writer, vecCamera);
        WriteVectorBlock(writer, vecLookAt);
        g_pNetTransport->SendToPlayer(m_nSlot, writer);
    }
    m_nCameraFlag = 1;
}

void CPlayer::RestoreCamera()
{
    if (IsMarkedForDeletion())
        return;
    SendEmpty(m_nSlot, PKT_RESTORE_CAMERA);
    m_nCameraFlag = 0;
}

void CPlayer::SetClassByte0(uint8_t nValue, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nClassByte0 = nValue;
    if (bSend)
        SendClassByteToAllWhoSee(this, true);
}

void CPlayer::SetClassByte1(uint8_t nValue, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nClassByte1 = nValue;
    if (bSend)
        SendClassByteToAllWhoSee(this, false);
}

void CPlayer::SendClassByte0To(uint32_t nReceiver) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_CLASS_BYTE0);
    writer.WriteUInt8(m_nSlot);
    writer.WriteUInt8(m_nClassByte0);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nReceiver), writer);
}

void CPlayer::SendClassByte1To(uint32_t nReceiver) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_CLASS_BYTE1);
    writer.WriteUInt8(m_nSlot);
    writer.WriteUInt8(m_nClassByte1);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nReceiver), writer);
}
