// The one server object: every setting with its default, the command line
// and the two configuration files that override them, the per-slot
// connection bookkeeping, the game clock, the profiler and the tick.
//
// Construction (Server.cpp) is a fixed list of steps; the order matters to
// everything that runs inside it, so it stays in one place. The object is
// published through g_pServer only after the constructor has returned.
#pragma once

#include "server/core/SpawnClass.h"
#include "server/core/Vector.h"

#include <cstddef>
#include <cstdint>

class CStreamer;
class CPlayerPool;
class CVehiclePool;
class CObjectPool;
class CPickupPool;
class CCheckpointPool;
class CVehicleModelRegistry;
class CNamedTextPool;
class CPlayer;

// Player slots of the connection bookkeeping (the transport never hands out
// more than this many); PlayerPool.cpp ties it to PLAYER_POOL_SIZE.
constexpr int MAX_PLAYER_SLOTS = 100;

constexpr size_t SERVER_PASSWORD_SIZE = 64;
constexpr size_t SERVER_NAME_SIZE = 128;
constexpr size_t SERVER_MAP_NAME_SIZE = 64;
constexpr size_t SERVER_GAME_MODE_SIZE = 64;
constexpr size_t SERVER_PLUGINS_SIZE = 256;
constexpr size_t SERVER_BIND_ADDRESS_SIZE = 64;
constexpr size_t SERVER_VERSION_TAG_SIZE = 12;
constexpr size_t SERVER_NAME_SUFFIX_SIZE = 64;

// Config files are read in chunks of this size: a longer line is handled as
// several lines.
constexpr size_t CONFIG_LINE_SIZE = 512;

// Connection state of a player slot.
enum EConnectionState : uint8_t
{
    CONNECTION_NONE = 0,
    CONNECTION_AWAITING_JOIN = 1,
    CONNECTION_JOINED = 2,
};

// Sections of the tick timed into the profiler sums.
enum EProfileSection : uint32_t
{
    PROFILE_STREAMING = 0,
    PROFILE_VEHICLE_PROXIMITY = 1,
    PROFILE_PLAYERS = 2,
    PROFILE_VEHICLES = 3,
    PROFILE_PICKUPS = 4,
    PROFILE_OBJECTS = 5,
    PROFILE_PACKETS = 6,
    PROFILE_PLUGIN_FRAME = 7,
    PROFILE_SECTION_COUNT = 10,
};

// The report to plugins carries the sections that time something.
constexpr uint32_t PROFILE_REPORTED_SECTIONS = 8;
extern const char *const g_ProfileSectionNames[PROFILE_SECTION_COUNT];

// Intervals of the tick's timers, in ms.
constexpr uint32_t PERFORMANCE_REPORT_INTERVAL_MS = 30000;
constexpr uint32_t JOIN_SCAN_INTERVAL_MS = 100;
constexpr uint32_t TIME_BLOCK_INTERVAL_MS = 10000;
constexpr uint32_t CLOCK_VALUE_INTERVAL_MS = 5000;

// The time-settings block sent to clients (its fields in wire order).
struct STimeBlock
{
    uint8_t m_byteTimeSettings;
    uint8_t m_byteHour;
    uint8_t m_byteMinute;
    // Only the low 16 bits of the ms per game minute travel.
    uint16_t m_wTimeRateLow;
};

// The server-settings block sent to clients (its fields in wire order).
struct SSettingsBlock
{
    uint32_t m_nOptionFlags;
    float m_fSettingsFloat[4];
    uint8_t m_byteSettingsByte5;
};

constexpr size_t SEVEN_WORD_BLOCK_WORDS = 7;

constexpr int32_t MAX_SPAWN_CLASSES = 50;

// The fixed world box every stored position is clamped into; it does not
// follow the world-bounds setting.
constexpr float WORLD_BOX_MIN_X = -2350.0f;
constexpr float WORLD_BOX_MAX_X = 1550.0f;
constexpr float WORLD_BOX_MIN_Y = -1950.0f;
constexpr float WORLD_BOX_MAX_Y = 1950.0f;
constexpr float WORLD_BOX_MIN_Z = -100.0f;
constexpr float WORLD_BOX_MAX_Z = 20000.0f;

class CServer
{
public:
    // Runs every construction step; exits the process with code 1 when the
    // transport cannot start.
    CServer(int nArgc, char **ppArgv);
    ~CServer();
    CServer(const CServer &) = delete;
    CServer &operator=(const CServer &) = delete;

    // One tick of the main loop.
    void Process();

    // Settings from the command line and the configuration files.
    void ParseCommandLine(int nArgc, char **ppArgv);
    void LoadConfigFiles();
    void LoadConfigFile(const char *szPath);
    void ParseConfigLine(char *szLine);
    void AppendNameSuffix();

    // Time.
    uint32_t GetTime() const { return m_nCurrentTime; }
    uint64_t GetTimeUs() const;
    void UpdateTime();
    bool IsTimeReached(uint32_t nStart, uint32_t nInterval) const;
    void AddProfileTime(uint32_t nSection, uint64_t nMicroseconds);
    void UpdateClock();

    // Owned objects (empty until their subsystem exists).
    CPlayerPool *GetPlayerPool() const { return m_pPlayerPool; }
    CVehiclePool *GetVehiclePool() const { return m_pVehiclePool; }
    CObjectPool *GetObjectPool() const { return m_pObjectPool; }
    CPickupPool *GetPickupPool() const { return m_pPickupPool; }
    CCheckpointPool *GetCheckpointPool() const { return m_pCheckpointPool; }
    CNamedTextPool *GetNamedTextPool() const { return m_pNamedTextPool; }
    CStreamer *GetStreamer() const { return m_pStreamer; }
    CVehicleModelRegistry *GetVehicleModelRegistry() const { return m_pVehicleModelRegistry; }

    // Read accessors.
    int32_t GetMaxPlayers() const { return m_nMaxPlayers; }
    int32_t GetMaxPlayersCap() const { return m_nMaxPlayersCap; }
    int32_t GetPort() const { return m_nPort; }
    const char *GetVersionTag() const { return m_szVersionTag; }
    const char *GetServerName() const { return m_szServerName; }
    const char *GetBindAddress() const { return m_szBindAddress; }
    const char *GetPluginList() const { return m_szPlugins; }
    bool HasPassword() const { return m_szPassword[0] != '\0'; }
    bool IsAnticheatDisabled() const { return m_bAnticheatDisabled != 0; }
    bool IsRunning() const { return m_bRunning != 0; }
    uint8_t GetSlotConnectionState(int nSlot) const;

    float GetVehicleRespawnHeight() const { return m_fVehicleRespawnHeight; }
    const float *GetWorldBounds() const { return m_fWorldBounds; }
    uint8_t GetHour() const { return m_TimeBlock.m_byteHour; }
    uint8_t GetMinute() const { return m_TimeBlock.m_byteMinute; }
    uint32_t GetTimeRate() const { return m_nTimeRate; }
    uint8_t GetTimeSettingsByte() const { return m_TimeBlock.m_byteTimeSettings; }
    float GetSettingsFloat1() const { return m_SettingsBlock.m_fSettingsFloat[0]; }
    float GetSettingsFloat2() const { return m_SettingsBlock.m_fSettingsFloat[1]; }
    float GetSettingsFloat3() const { return m_SettingsBlock.m_fSettingsFloat[2]; }
    float GetSettingsFloat4() const { return m_SettingsBlock.m_fSettingsFloat[3]; }
    uint8_t GetSettingsByte5() const { return m_SettingsBlock.m_byteSettingsByte5; }
    void CopySevenWordBlock(uint32_t *pWords) const;
    uint8_t GetDeathMessages() const { return m_bDeathMessages; }
    uint8_t GetJoinMessages() const { return m_bJoinMessages; }
    uint8_t GetOption17() const { return m_bOption17; }
    uint8_t GetUseSpawnClasses() const { return m_bUseSpawnClasses; }

    int32_t GetSpawnClassCount() const { return m_nSpawnClassCount; }
    // Null unless 0 <= nIndex < the count.
    const CSpawnClass *GetSpawnClass(int32_t nIndex) const;
    // The new class's index; -1 when all 50 are used.
    int32_t AddSpawnClass(const CSpawnClass &spawnClass);

    const CVector &GetClassSelectPlayerPosition() const { return m_vecClassSelectPlayerPosition; }
    const CVector &GetClassSelectCameraPosition() const { return m_vecClassSelectCameraPosition; }
    const CVector &GetClassSelectCameraLookAt() const { return m_vecClassSelectCameraLookAt; }
    void SetClassSelectPlayerPosition(const CVector &vec) { m_vecClassSelectPlayerPosition = vec; }
    void SetClassSelectCameraPosition(const CVector &vec) { m_vecClassSelectCameraPosition = vec; }
    void SetClassSelectCameraLookAt(const CVector &vec) { m_vecClassSelectCameraLookAt = vec; }

    // Each component on its own: not finite becomes 0, else it is clamped
    // into the world box.
    static void ClampPosition(CVector &vecPosition);

    // Settings messages and the join reply (ServerSettingsMessages.cpp). A
    // message for no player goes to every connection.
    void SendServerSettings(CPlayer *pPlayer);
    void SendTimeSettings(CPlayer *pPlayer);
    void SendSevenWordBlock(CPlayer *pPlayer);
    void SendServerClock(CPlayer *pPlayer);
    void SendServerName();
    void SendClientMessage(CPlayer *pPlayer, uint32_t nColour, const char *szText);
    void SendGameMessage(CPlayer *pPlayer, uint32_t nType, const char *szText);
    void SendScriptData(CPlayer *pPlayer, const void *pData, uint32_t nLength);
    void SendJoinAccepted(CPlayer *pPlayer);

    // Setters after start-up (ServerSettings.cpp).
    bool GetOption(uint32_t nBit) const;
    void SetOption(uint32_t nBit, bool bOn);
    // By option number 0..20; false for any other number.
    bool SetServerOption(int32_t nOption, bool bOn);
    bool GetServerOption(int32_t nOption) const;
    void SetJoinMessages(bool bOn);
    void SetDeathMessages(bool bOn);
    void SetOption17(bool bOn);
    void SetUseSpawnClasses(bool bOn);
    void SetSettingsFloat1(float fValue);
    void SetSettingsFloat2(float fValue);
    void SetSettingsFloat3(float fValue);
    void SetSettingsFloat4(float fValue);
    void SetSettingsByte5(uint8_t nValue);
    void SetHour(uint8_t nHour);
    void SetMinute(uint8_t nMinute);
    void SetTimeSettingsByte(uint8_t nValue);
    void SetTimeRate(uint32_t nMsPerGameMinute);
    void SetSevenWordBlock(const uint32_t *pWords);
    bool SetServerName(const char *szName);
    bool SetPassword(const char *szPassword);
    bool SetGameModeText(const char *szText);
    void SetMaxPlayers(int32_t nMaxPlayers);
    void SetSlotConnectionState(int nSlot, uint8_t nState);
    // The connection notices write any slot 0..99, whatever the limit.
    void SetSlotConnection(int nSlot, uint8_t nState, uint32_t nDeadline);
    void SetVehicleRespawnHeight(float fHeight);
    void SetWorldBounds(float fBound1, float fBound2, float fBound3, float fBound4);
    // Stored clamped into the world box.
    void SetClassSelectPlayerPosition(float fX, float fY, float fZ);
    void SetClassSelectCameraPosition(float fX, float fY, float fZ);
    void SetClassSelectCameraLookAt(float fX, float fY, float fZ);

    // Kicks and bans (BanList.cpp).
    void KickConnection(int nSlot, bool bSilent);
    void BanPlayer(int nSlot);
    // False, nothing changed, for a text that is no ban-list address.
    bool BanAddress(const char *szAddress);
    bool UnbanAddress(const char *szAddress);
    bool IsBanned(const char *szAddress) const;

    // Join, leave and death announcements (PlayerAnnounce.cpp).
    void AnnounceConnect(CPlayer *pPlayer);
    void AnnounceDisconnect(CPlayer *pPlayer, uint8_t nReason);
    // Killer null for none; nothing at all while death messages are off.
    void AnnounceDeath(CPlayer *pVictim, CPlayer *pKiller, uint8_t nReason, uint8_t nBodyPart);

    // Positioned notices to the players near a point who can see the world
    // (AreaNotices.cpp); the responsible player may be null.
    void NotifyExplosionNear(uint32_t nWorld, uint8_t nKind, float fX, float fY, float fZ, const CPlayer *pResponsible,
                             uint8_t nExtra);
    // The offset is in the vehicle's frame; a receiver who has the vehicle
    // streamed in places it on his copy, the others get the world point.
    void NotifyExplosionAtVehicle(uint16_t nVehicle, uint8_t nKind, const CVector &vecOffset,
                                  const CPlayer *pResponsible);
    // A coordinate that is not a number reaches every player who can see
    // the world, wherever he is.
    void SendPositionedNoticeNear(uint32_t nWorld, uint16_t nValue, float fX, float fY, float fZ);

    // Bounded copies: false when the buffer is missing, nSize is 0 or the
    // text was cut; the buffer always ends with a zero when nSize > 0.
    bool CopyServerName(char *szBuffer, size_t nSize) const;
    bool CopyPassword(char *szBuffer, size_t nSize) const;
    bool CopyAdminPassword(char *szBuffer, size_t nSize) const;
    bool CopyGameModeText(char *szBuffer, size_t nSize) const;
    bool CopyMapName(char *szBuffer, size_t nSize) const;

protected:
    // A server with its defaults only, for tests of single steps.
    enum EDefaultsOnly
    {
        DEFAULTS_ONLY
    };
    explicit CServer(EDefaultsOnly);

    // Construction steps, in the order the constructor runs them.
    void ApplyDefaults();
    void LoadPlugins();
    void ResetKeyBinds();
    void CreateFileStore();
    void RegisterCustomWeapons();
    void CreateVehicleModelRegistry();
    bool StartTransport();
    [[noreturn]] void ExitOnTransportFailure();
    void LoadBanList();
    void RegisterMessageHandlers();
    void CreatePools();
    void PrintStartLines();
    void ResetProfiler();
    void CreateStreamer();

    // Destruction steps.
    void DestroyPoolsOfPlacedEntities();
    void DeleteVehiclesAndPlayers();
    void FreePoolsAndStreamer();
    void ShutDownTransport();

    // Tick steps.
    void RunTimed(EProfileSection eSection, void (CServer::*pfnStep)());
    void ProcessNetwork();
    void ReportPerformanceIfDue();
    void ScanJoinDeadlines();
    void DropUnjoinedConnection(int nSlot);
    void ProcessPlayers();
    void ProcessVehicles();
    void ProcessPickups();
    void ProcessObjects();
    void ProcessStreamer();
    void SendChangedKeyBinds();
    void RaiseFrameEvent(float fElapsedSeconds);
    void PublishQuerySnapshot();
    void SetSettingsFloat(int nIndex, float fValue);
    void CloseSlotConnection(int nSlot, bool bSilent);

    // Config values.
    void SetConfigText(const char *szKeyword, char *szField, size_t nSize, const char *szValue);
    bool ParseConfigInteger(const char *szKeyword, const char *szValue, int32_t *pnValue);
    void ApplyConfigMaxPlayers(const char *szValue);
    void ApplyConfigPort(const char *szValue);
    void ApplyConfigAnticheat(const char *szValue);

    int32_t m_nMaxPlayers;
    int32_t m_nPort;
    char m_szPassword[SERVER_PASSWORD_SIZE];
    char m_szServerName[SERVER_NAME_SIZE];
    char m_szMapName[SERVER_MAP_NAME_SIZE];
    char m_szGameModeText[SERVER_GAME_MODE_SIZE];
    // No built-in value: the administrator login stays disabled while empty.
    char m_szAdminPassword[SERVER_PASSWORD_SIZE];
    char m_szPlugins[SERVER_PLUGINS_SIZE];
    char m_szBindAddress[SERVER_BIND_ADDRESS_SIZE];
    uint8_t m_bRunning;

    CStreamer *m_pStreamer;
    CPlayerPool *m_pPlayerPool;
    CVehiclePool *m_pVehiclePool;
    CObjectPool *m_pObjectPool;
    CPickupPool *m_pPickupPool;
    CCheckpointPool *m_pCheckpointPool;
    CVehicleModelRegistry *m_pVehicleModelRegistry;
    CNamedTextPool *m_pNamedTextPool;

    uint8_t m_byteConnectionState[MAX_PLAYER_SLOTS];
    uint32_t m_nJoinDeadline[MAX_PLAYER_SLOTS];
    uint32_t m_nLastJoinScan;

    uint8_t m_bUseSpawnClasses;
    int32_t m_nSpawnClassCount;
    CSpawnClass m_SpawnClasses[MAX_SPAWN_CLASSES];

    float m_fWorldBounds[4];
    float m_fVehicleRespawnHeight;
    uint8_t m_bDeathMessages;
    uint8_t m_bJoinMessages;
    uint8_t m_bOption17;

    STimeBlock m_TimeBlock;
    // ms per game minute; 0 stops the clock.
    uint32_t m_nTimeRate;
    // Start of the game minute in progress.
    uint32_t m_nClockBase;
    uint32_t m_nLastTimeBlockToAll;
    uint32_t m_nLastClockValueToAll;
    uint32_t m_nClockValue;

    uint64_t m_nProfileSums[PROFILE_SECTION_COUNT];
    uint32_t m_nLastPerformanceReport;
    uint32_t m_nCurrentTime;

    SSettingsBlock m_SettingsBlock;
    uint32_t m_nSevenWordBlock[SEVEN_WORD_BLOCK_WORDS];
    char m_szVersionTag[SERVER_VERSION_TAG_SIZE];

    int32_t m_nMaxPlayersCap;
    int32_t m_nCommandLinePort;
    uint8_t m_bBindAddressLocked;
    char m_szNameSuffix[SERVER_NAME_SUFFIX_SIZE];
    uint8_t m_bAnticheatLocked;
    uint8_t m_bAnticheatDisabled;

    CVector m_vecClassSelectPlayerPosition;
    CVector m_vecClassSelectCameraPosition;
    CVector m_vecClassSelectCameraLookAt;
};
