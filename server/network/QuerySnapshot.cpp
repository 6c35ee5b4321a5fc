/*
 * Once a tick the main thread gathers what browsers may be told into a private record and
 * publishes it as a single copy under a mutex. PublishServerQuerySnapshot clears that record,
 * fills in the settings, then adds the players slot by slot, with the player count kept in step by
 * SetQuerySnapshotPlayer. The clearing has to come first, because the record is static and still
 * holds the previous tick's names and count.
 */
#include "server/network/QuerySnapshot.h"

#include "common/Utils.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

#include <cstring>

void ClearQuerySnapshot(SQuerySnapshot &Snapshot)
{
    // All zero means empty texts, no players and a count of 0; this works because the record holds
    // only plain data and no pointers.
    memset(&Snapshot, 0, sizeof(Snapshot));
}

void SetQuerySnapshotSettings(SQuerySnapshot &Snapshot, const char *szVersion, bool bPassword, uint16_t nMaxPlayers,
                              const char *szServerName, const char *szGameMode, const char *szMapName)
{
    CopyBounded(Snapshot.szVersion, szVersion, sizeof(Snapshot.szVersion));
    Snapshot.bPassword = bPassword;
    Snapshot.nMaxPlayers = nMaxPlayers;
    CopyBounded(Snapshot.szServerName, szServerName, sizeof(Snapshot.szServerName));
    CopyBounded(Snapshot.szGameMode, szGameMode, sizeof(Snapshot.szGameMode));
    CopyBounded(Snapshot.szMapName, szMapName, sizeof(Snapshot.szMapName));
}

// A null name empties the slot, and a slot outside 0 to 99 is ignored.
void SetQuerySnapshotPlayer(SQuerySnapshot &Snapshot, int nSlot, const char *szName)
{
    if (nSlot < 0 || nSlot >= QUERY_MAX_PLAYERS)
        return;
    SQuerySnapshot::SPlayer &Player = Snapshot.aPlayers[nSlot];
    bool bWasPresent = Player.bPresent;
    Player.bPresent = szName != nullptr;
    CopyBounded(Player.szName, szName != nullptr ? szName : "", sizeof(Player.szName));
    // The count moves only when presence changes, so renaming a present player or emptying an
    // empty slot leaves it alone.
    if (Player.bPresent && !bWasPresent)
        ++Snapshot.nPlayerCount;
    else if (!Player.bPresent && bWasPresent)
        --Snapshot.nPlayerCount;
}

CQuerySnapshot::CQuerySnapshot()
{
    // A query that arrives before the first Publish reads an empty record, not indeterminate
    // bytes.
    ClearQuerySnapshot(m_Data);
}

void CQuerySnapshot::Publish(const SQuerySnapshot &Snapshot)
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_Data = Snapshot;
}

CQuerySnapshot &GetQuerySnapshot()
{
    static CQuerySnapshot s_Snapshot;
    return s_Snapshot;
}

void PublishServerQuerySnapshot(const CServer &Server)
{
    // Built whole on the main thread, then copied in under the lock, so the
    // responder never waits for more than one copy.
    static SQuerySnapshot s_Building;
    ClearQuerySnapshot(s_Building);
    char szName[SERVER_NAME_SIZE], szGameMode[SERVER_GAME_MODE_SIZE], szMap[SERVER_MAP_NAME_SIZE];
    Server.CopyServerName(szName, sizeof(szName));
    Server.CopyGameModeText(szGameMode, sizeof(szGameMode));
    Server.CopyMapName(szMap, sizeof(szMap));
    int32_t nMaxPlayers = Server.GetMaxPlayers();
    // A negative maximum becomes 0; cast directly, -1 would be shown as 65535.
    SetQuerySnapshotSettings(s_Building, Server.GetVersionTag(), Server.HasPassword(),
                             static_cast<uint16_t>(nMaxPlayers > 0 ? nMaxPlayers : 0), szName, szGameMode, szMap);
    if (const CPlayerPool *pPool = Server.GetPlayerPool())
    {
        for (int nSlot = 0; nSlot < QUERY_MAX_PLAYERS; ++nSlot)
        {
            // Slots without a player are skipped and stay as the clearing left them.
            if (const CPlayer *pPlayer = pPool->Get(static_cast<uint32_t>(nSlot)))
                SetQuerySnapshotPlayer(s_Building, nSlot, pPlayer->GetName());
        }
    }
    GetQuerySnapshot().Publish(s_Building);
}
