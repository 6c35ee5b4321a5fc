// One tick of the server, its profiler and the game clock.
//
// Every game timer compares against the time cached at the start of the
// tick, and every comparison goes through the wrap-safe helpers of
// platform/Time.h, so the 49.7-day wrap of the tick count never fires or
// stalls a timer.
#include "common/NetTransport.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Server.h"
#include "server/network/QuerySnapshot.h"
#include "server/platform/Time.h"
#include "server/players/PlayerPool.h"
#include "server/plugin_api/ServerLines.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/KeyBinds.h"
#include "server/world/ObjectPool.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

const char *const g_ProfileSectionNames[PROFILE_SECTION_COUNT] = {
    "Streaming",
    "Vehicle proximity checks",
    "Processing players",
    "Processing vehicles",
    "Processing pickups",
    "Processing objects",
    "Packet processing",
    "Plugin frame event",
    "unused",
    "unused",
};

void CServer::Process()
{
    float fElapsedSeconds = static_cast<float>(GetElapsedSeconds());
    UpdateTime();
    RunTimed(PROFILE_PACKETS, &CServer::ProcessNetwork);
    ReportPerformanceIfDue();
    ScanJoinDeadlines();
    // Until construction has finished only the network, the join deadlines
    // and the query snapshot are served.
    if (m_bRunning)
    {
        RunTimed(PROFILE_PLAYERS, &CServer::ProcessPlayers);
        RunTimed(PROFILE_VEHICLES, &CServer::ProcessVehicles);
        RunTimed(PROFILE_PICKUPS, &CServer::ProcessPickups);
        RunTimed(PROFILE_OBJECTS, &CServer::ProcessObjects);
        ProcessStreamer();
        UpdateClock();
        SendChangedKeyBinds();
        RaiseFrameEvent(fElapsedSeconds);
    }
    PublishQuerySnapshot();
}

void CServer::UpdateTime()
{
    m_nCurrentTime = GetTickCountMs();
}

uint64_t CServer::GetTimeUs() const
{
    return GetTimeMicroseconds();
}

bool CServer::IsTimeReached(uint32_t nStart, uint32_t nInterval) const
{
    return IsTimeAtOrPast(m_nCurrentTime, nStart + nInterval);
}

void CServer::AddProfileTime(uint32_t nSection, uint64_t nMicroseconds)
{
    if (nSection >= PROFILE_SECTION_COUNT)
        return;
    m_nProfileSums[nSection] += nMicroseconds;
}

void CServer::RunTimed(EProfileSection eSection, void (CServer::*pfnStep)())
{
    uint64_t nStart = GetTimeUs();
    (this->*pfnStep)();
    AddProfileTime(eSection, GetTimeUs() - nStart);
}

// The transport receives and dispatches every pending message.
void CServer::ProcessNetwork()
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->Process();
}

void CServer::ReportPerformanceIfDue()
{
    if (!HasMoreThanElapsed(m_nCurrentTime, m_nLastPerformanceReport, PERFORMANCE_REPORT_INTERVAL_MS))
        return;
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnServerPerformanceReport(PROFILE_REPORTED_SECTIONS, g_ProfileSectionNames, m_nProfileSums);
    for (uint64_t &nSum : m_nProfileSums)
        nSum = 0;
    m_nLastPerformanceReport = m_nCurrentTime;
}

// A connection that never sends its join request would hold its slot for
// good; it is dropped once its deadline has passed.
void CServer::ScanJoinDeadlines()
{
    if (!HasMoreThanElapsed(m_nCurrentTime, m_nLastJoinScan, JOIN_SCAN_INTERVAL_MS))
        return;
    for (int nSlot = 0; nSlot < MAX_PLAYER_SLOTS; ++nSlot)
    {
        if (m_byteConnectionState[nSlot] != CONNECTION_AWAITING_JOIN)
            continue;
        if (!IsTimePast(m_nCurrentTime, m_nJoinDeadline[nSlot]))
            continue;
        LogServerLine("Disconnecting client at ID %d - hasn't told us who he is.", nSlot);
        DropUnjoinedConnection(nSlot);
    }
    m_nLastJoinScan = m_nCurrentTime;
}

// Silently: the client is not told, and the slot's state and deadline are
// cleared.
void CServer::DropUnjoinedConnection(int nSlot)
{
    KickConnection(nSlot, true);
}

// The player pool's tick: pending kicks and bans, then each player.
void CServer::ProcessPlayers()
{
    if (m_pPlayerPool != nullptr)
        m_pPlayerPool->Process();
}

void CServer::ProcessVehicles()
{
    if (m_pVehiclePool != nullptr)
        m_pVehiclePool->Process();
}

// The pickup pool's tick: pickups whose respawn is due show again.
void CServer::ProcessPickups()
{
    if (m_pPickupPool != nullptr)
        m_pPickupPool->Process();
}

// The object pool's tick: timed moves and rotations.
void CServer::ProcessObjects()
{
    if (m_pObjectPool != nullptr)
        m_pObjectPool->Process();
}

// One streaming step (CStreamer::Process), which times its own player and
// vehicle passes into their sections.
void CServer::ProcessStreamer()
{
    if (m_pStreamer != nullptr)
        m_pStreamer->Process();
}

// The key binds changed since the last tick, in one message.
void CServer::SendChangedKeyBinds()
{
    ::SendChangedKeyBinds();
}

void CServer::RaiseFrameEvent(float fElapsedSeconds)
{
    if (g_pPluginHost == nullptr)
        return;
    uint64_t nStart = GetTimeUs();
    g_pPluginHost->OnServerFrame(fElapsedSeconds);
    AddProfileTime(PROFILE_PLUGIN_FRAME, GetTimeUs() - nStart);
}

// The settings and player names, published for the server-browser
// responder, which reads nothing else.
void CServer::PublishQuerySnapshot()
{
    PublishServerQuerySnapshot(*this);
}

// The remainder of the minute in progress carries over, and any number of
// elapsed minutes is applied at once.
void CServer::UpdateClock()
{
    if (m_nTimeRate != 0)
    {
        uint32_t nMinutesPassed = (m_nCurrentTime - m_nClockBase) / m_nTimeRate;
        if (nMinutesPassed >= 1)
        {
            m_nClockBase += nMinutesPassed * m_nTimeRate;
            uint64_t nMinutes = static_cast<uint64_t>(m_TimeBlock.m_byteMinute) + nMinutesPassed;
            m_TimeBlock.m_byteHour = static_cast<uint8_t>((m_TimeBlock.m_byteHour + nMinutes / 60) % 24);
            m_TimeBlock.m_byteMinute = static_cast<uint8_t>(nMinutes % 60);
            if (HasMoreThanElapsed(m_nCurrentTime, m_nLastTimeBlockToAll, TIME_BLOCK_INTERVAL_MS))
                SendTimeSettings(nullptr);
        }
    }
    m_nClockValue = m_nCurrentTime;
    if (HasMoreThanElapsed(m_nCurrentTime, m_nLastClockValueToAll, CLOCK_VALUE_INTERVAL_MS))
        SendServerClock(nullptr);
}
