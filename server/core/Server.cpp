// Construction and destruction of the server object, and its accessors.
//
// Each step is a function of its own; the order of the lists is the order
// the server relies on.
#include "server/core/Server.h"

#include "common/NetTransport.h"
#include "common/Utils.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/network/ClientMessageHandlers.h"
#include "server/network/ConnectionSlots.h"
#include "server/network/FileDownloads.h"
#include "server/network/QueryResponder.h"
#include "server/network/ServerFileList.h"
#include "server/platform/Time.h"
#include "server/players/PlayerPool.h"
#include "server/players/PlayerStreamSource.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/vehicles/VehiclePool.h"
#include "server/vehicles/VehicleStreamSource.h"
#include "server/world/CheckpointPool.h"
#include "server/world/CustomWeapons.h"
#include "server/world/KeyBinds.h"
#include "server/world/NamedTextPool.h"
#include "server/world/ObjectPool.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CServer::CServer(int nArgc, char **ppArgv)
{
    ApplyDefaults();
    ParseCommandLine(nArgc, ppArgv);
    LoadConfigFiles();
    AppendNameSuffix();
    LoadPlugins();
    ResetKeyBinds();
    CreateFileStore();
    RegisterCustomWeapons();
    CreateVehicleModelRegistry();
    if (!StartTransport())
        ExitOnTransportFailure();
    LoadBanList();
    RegisterMessageHandlers();
    CreatePools();
    PrintStartLines();
    ResetProfiler();
    CreateStreamer();
    m_bRunning = 1;
}

CServer::CServer(EDefaultsOnly)
{
    ApplyDefaults();
}

CServer::~CServer()
{
    printf("** Shutting down server **\n");
    DestroyPoolsOfPlacedEntities();
    DeleteVehiclesAndPlayers();
    FreePoolsAndStreamer();
    ShutDownTransport();
}

void CServer::ApplyDefaults()
{
    m_nMaxPlayers = 50;
    m_nPort = 8192;
    CopyBounded(m_szPassword, "", sizeof(m_szPassword));
    CopyBounded(m_szServerName, "Kalo Server", sizeof(m_szServerName));
    CopyBounded(m_szMapName, "Palmora", sizeof(m_szMapName));
    CopyBounded(m_szGameModeText, "Default", sizeof(m_szGameModeText));
    CopyBounded(m_szAdminPassword, "", sizeof(m_szAdminPassword));
    CopyBounded(m_szPlugins, "", sizeof(m_szPlugins));
    CopyBounded(m_szBindAddress, "", sizeof(m_szBindAddress));
    m_bRunning = 0;

    m_pStreamer = nullptr;
    m_pPlayerPool = nullptr;
    m_pVehiclePool = nullptr;
    m_pObjectPool = nullptr;
    m_pPickupPool = nullptr;
    m_pCheckpointPool = nullptr;
    m_pVehicleModelRegistry = nullptr;
    m_pNamedTextPool = nullptr;

    memset(m_byteConnectionState, 0, sizeof(m_byteConnectionState));
    memset(m_nJoinDeadline, 0, sizeof(m_nJoinDeadline));
    m_nLastJoinScan = 0;

    m_bUseSpawnClasses = 1;
    m_nSpawnClassCount = 0;
    for (CSpawnClass &spawnClass : m_SpawnClasses)
        spawnClass = CSpawnClass{};

    m_fWorldBounds[0] = 1550.0f;
    m_fWorldBounds[1] = -2350.0f;
    m_fWorldBounds[2] = 1950.0f;
    m_fWorldBounds[3] = -1950.0f;
    m_fVehicleRespawnHeight = 200.0f;
    m_bDeathMessages = 1;
    m_bJoinMessages = 1;
    m_bOption17 = 0;

    m_TimeBlock = STimeBlock{0, 12, 0, 0};
    m_nTimeRate = 0;

    // Every clock field starts from one reading taken before the command
    // line is parsed.
    m_nCurrentTime = GetTickCountMs();
    m_nClockBase = m_nCurrentTime;
    m_nLastTimeBlockToAll = 0;
    m_nLastClockValueToAll = m_nCurrentTime;
    m_nClockValue = m_nCurrentTime;
    memset(m_nProfileSums, 0, sizeof(m_nProfileSums));
    m_nLastPerformanceReport = m_nCurrentTime;

    m_SettingsBlock = SSettingsBlock{0x2620, {0.008f, 1.0f, 6.0f, 10000.0f}, 0};
    const uint32_t nDefaultSevenWords[SEVEN_WORD_BLOCK_WORDS] = {
        4096, 2048, std::bit_cast<uint32_t>(2.0f), std::bit_cast<uint32_t>(3.0f), 0xC8C8C8, 4000, 2000};
    memcpy(m_nSevenWordBlock, nDefaultSevenWords, sizeof(m_nSevenWordBlock));
    CopyBounded(m_szVersionTag, "04rel004", sizeof(m_szVersionTag));

    m_nMaxPlayersCap = MAX_PLAYER_SLOTS;
    m_nCommandLinePort = 0;
    m_bBindAddressLocked = 0;
    CopyBounded(m_szNameSuffix, "", sizeof(m_szNameSuffix));
    m_bAnticheatLocked = 0;
    m_bAnticheatDisabled = 0;

    m_vecClassSelectPlayerPosition = CVector(475.755f, -1717.149f, 63.102f);
    m_vecClassSelectCameraPosition = CVector(477.508f, -1720.071f, 65.049f);
    m_vecClassSelectCameraLookAt = CVector(475.755f, -1717.149f, 63.102f);
}

// g_pServer is still empty here: a plugin's entry point must not reach the
// server object yet.
void CServer::LoadPlugins()
{
    if (g_pPluginHost != nullptr)
        g_pPluginHost->LoadPluginList(m_szPlugins);
}

// The transport does not exist yet, so no client is told.
void CServer::ResetKeyBinds()
{
    ::ResetKeyBinds();
}

// The download store over "./store" (a full scan), in g_pFileStore.
void CServer::CreateFileStore()
{
    // Built once per process and never freed: the custom-content lists keep
    // pointers to its names.
    if (g_pFileStore == nullptr)
        g_pFileStore = new CServerFileList("./store");
}

// Custom weapons are registered from the store's "weapons/" files.
void CServer::RegisterCustomWeapons()
{
    if (g_pFileStore != nullptr)
        LoadCustomWeapons(*g_pFileStore);
}

// The vehicle-model registry, filled once from the store; it lives until
// the process ends, like the store it was filled from.
void CServer::CreateVehicleModelRegistry()
{
    static CVehicleModelRegistry s_Registry;
    m_pVehicleModelRegistry = &s_Registry;
    if (g_pFileStore != nullptr)
        m_pVehicleModelRegistry->LoadFromStore(*g_pFileStore);
}

// The transport starts with m_nMaxPlayers, m_nPort, m_szPassword and
// m_szBindAddress (which it checks); false when it cannot start.
bool CServer::StartTransport()
{
    g_pNetTransport = new CNetTransport();
    // Browsers are answered from the first datagram on, with the configured
    // values until the first tick publishes again.
    PublishServerQuerySnapshot(*this);
    g_pNetTransport->SetQueryHook(HandleServerQuery);
    return g_pNetTransport->StartServer(m_nMaxPlayers, m_nPort, m_szPassword, m_szBindAddress);
}

// The streamer times its passes into the profiler sections by number.
static_assert(CStreamer::kProfileStreaming == PROFILE_STREAMING);
static_assert(CStreamer::kProfileVehicleProximity == PROFILE_VEHICLE_PROXIMITY);

// The plugins already loaded get neither the initialise nor the shutdown
// event: the process ends here.
void CServer::ExitOnTransportFailure()
{
    LogPrintf("Unable to start server on host: %s port: %d. Port in use?", m_szBindAddress, m_nPort);
    CloseLogFile();
    exit(1);
}

// The client-message handlers are registered with the transport here.
void CServer::RegisterMessageHandlers()
{
    if (g_pNetTransport != nullptr)
    {
        RegisterConnectionHandlers(g_pNetTransport);
        RegisterFileDownloadHandlers(g_pNetTransport);
        RegisterClientMessageHandlers(g_pNetTransport);
    }
}

// The pools are created in this order: players, vehicles,
// pickups, objects, named texts, checkpoints.
void CServer::CreatePools()
{
    m_pPlayerPool = new CPlayerPool();
    m_pVehiclePool = new CVehiclePool();
    m_pPickupPool = new CPickupPool();
    m_pObjectPool = new CObjectPool();
    m_pNamedTextPool = new CNamedTextPool();
    m_pCheckpointPool = new CCheckpointPool();
}

void CServer::PrintStartLines()
{
    printf("** Started Kalo 0.4 Server **\n");
    printf(" Port: %d\n Max players: %d\n\n", m_nPort, m_nMaxPlayers);
}

void CServer::ResetProfiler()
{
    memset(m_nProfileSums, 0, sizeof(m_nProfileSums));
    m_nLastPerformanceReport = GetTickCountMs();
}

// The streamer, with pass intervals of 1000 ms for players and 1000 ms for
// vehicles.
void CServer::CreateStreamer()
{
    m_pStreamer = new CStreamer(1000, 1000);
    AttachPlayersToStreamer(m_pStreamer);
    AttachVehiclesToStreamer(m_pStreamer);
    AttachPickupsToStreamer(m_pStreamer);
    AttachObjectsToStreamer(m_pStreamer);
    AttachCheckpointsToStreamer(m_pStreamer);
}

// Every pickup and the pickup pool, then every object and the object pool,
// then every checkpoint and the checkpoint pool. The pointers stay set while
// each pool empties: plugins called from the pool-change events still find
// the entities not yet destroyed. Pools emptied later take no new entities
// meanwhile, or a plugin creating them from each deletion event could keep
// the shut-down going for a long time.
void CServer::DestroyPoolsOfPlacedEntities()
{
    if (m_pObjectPool != nullptr)
        m_pObjectPool->Close();
    if (m_pCheckpointPool != nullptr)
        m_pCheckpointPool->Close();
    delete m_pPickupPool;
    m_pPickupPool = nullptr;
    delete m_pObjectPool;
    m_pObjectPool = nullptr;
    delete m_pCheckpointPool;
    m_pCheckpointPool = nullptr;
}

// Every vehicle, then every player is deleted.
void CServer::DeleteVehiclesAndPlayers()
{
    if (m_pVehiclePool != nullptr)
        m_pVehiclePool->DeleteAll();
    if (m_pPlayerPool != nullptr)
        m_pPlayerPool->DeleteAll();
}

// The vehicle pool and the player pool, then the streamer and the
// named-text pool are freed.
void CServer::FreePoolsAndStreamer()
{
    delete m_pVehiclePool;
    m_pVehiclePool = nullptr;
    delete m_pPlayerPool;
    m_pPlayerPool = nullptr;
    delete m_pStreamer;
    m_pStreamer = nullptr;
    delete m_pNamedTextPool;
    m_pNamedTextPool = nullptr;
}

// Destroying the transport shuts it down with its 100 ms grace period.
void CServer::ShutDownTransport()
{
    delete g_pNetTransport;
    g_pNetTransport = nullptr;
}

// The transport's limit of incoming connections always equals the player
// limit, so the slot is tested against that.
uint8_t CServer::GetSlotConnectionState(int nSlot) const
{
    if (nSlot < 0 || nSlot >= m_nMaxPlayers || nSlot >= MAX_PLAYER_SLOTS)
        return CONNECTION_NONE;
    return m_byteConnectionState[nSlot];
}

const CSpawnClass *CServer::GetSpawnClass(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nSpawnClassCount)
        return nullptr;
    return &m_SpawnClasses[nIndex];
}

int32_t CServer::AddSpawnClass(const CSpawnClass &spawnClass)
{
    if (m_nSpawnClassCount >= MAX_SPAWN_CLASSES)
        return -1;
    m_SpawnClasses[m_nSpawnClassCount] = spawnClass;
    return m_nSpawnClassCount++;
}

void CServer::CopySevenWordBlock(uint32_t *pWords) const
{
    memcpy(pWords, m_nSevenWordBlock, sizeof(m_nSevenWordBlock));
}

bool CServer::CopyServerName(char *szBuffer, size_t nSize) const
{
    return CopyBounded(szBuffer, m_szServerName, nSize);
}

bool CServer::CopyPassword(char *szBuffer, size_t nSize) const
{
    return CopyBounded(szBuffer, m_szPassword, nSize);
}

bool CServer::CopyAdminPassword(char *szBuffer, size_t nSize) const
{
    return CopyBounded(szBuffer, m_szAdminPassword, nSize);
}

bool CServer::CopyGameModeText(char *szBuffer, size_t nSize) const
{
    return CopyBounded(szBuffer, m_szGameModeText, nSize);
}

bool CServer::CopyMapName(char *szBuffer, size_t nSize) const
{
    return CopyBounded(szBuffer, m_szMapName, nSize);
}

static float ClampComponent(float fValue, float fMin, float fMax)
{
    if (!std::isfinite(fValue))
        return 0.0f;
    if (fValue < fMin)
        return fMin;
    if (fValue > fMax)
        return fMax;
    return fValue;
}

void CServer::ClampPosition(CVector &vecPosition)
{
    vecPosition.x = ClampComponent(vecPosition.x, WORLD_BOX_MIN_X, WORLD_BOX_MAX_X);
    vecPosition.y = ClampComponent(vecPosition.y, WORLD_BOX_MIN_Y, WORLD_BOX_MAX_Y);
    vecPosition.z = ClampComponent(vecPosition.z, WORLD_BOX_MIN_Z, WORLD_BOX_MAX_Z);
}
