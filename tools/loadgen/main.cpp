// kalo-loadgen: N simulated players against one server on this machine.
// They join, spawn and report on foot along paths inside a disc at a fixed
// rate; after a warm-up the run is measured for a set time and a summary of
// what was sent, what came back and how late it came is printed (and, with
// --report, written as key=value lines for scripts).
//
// Phases: handshake (until every client has spawned or given up, bounded by
// --join-timeout), warm-up, measured window, disconnect. The run always ends
// by itself.
#include "tools/loadgen/LoadClient.h"
#include "tools/loadgen/LoadStats.h"
#include "tools/loadgen/ProcessSample.h"
#include "tools/loadgen/SendLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace
{
constexpr int MAX_CLIENTS = 100;
constexpr int MAX_THREADS = 16;
constexpr double MAX_SECONDS = 3600.0;

enum EPhase
{
    PHASE_RUNNING,   // handshake and warm-up: traffic flows, nothing counted
    PHASE_MEASURING, // the window
    PHASE_DRAINING,  // after the window: traffic flows, nothing counted
    PHASE_DONE,
};

std::atomic<int> g_nPhase{PHASE_RUNNING};
std::atomic<bool> g_bInterrupted{false};

struct SLoadOptions
{
    SLoadClientSettings m_Client;
    double m_fDurationSeconds = 60.0;
    double m_fWarmupSeconds = 3.0;
    double m_fJoinTimeoutSeconds = 30.0;
    int m_nThreads = 4;
    int m_nPollUs = 500;
    int m_nServerPid = 0;
    std::string m_szReportPath;
};

double ReadOwnCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void OnSignal(int)
{
    g_bInterrupted.store(true);
}

void PrintUsage()
{
    printf("usage: kalo-loadgen [options]\n"
           "  --host H            server address (127.0.0.1)\n"
           "  --port N            server port (8192)\n"
           "  --password P        join password (none)\n"
           "  --clients N         simulated players, 1..100 (100)\n"
           "  --rate HZ           on-foot reports per second per player (20)\n"
           "  --duration S        measured seconds (60)\n"
           "  --warmup S          seconds after the handshake before measuring (3)\n"
           "  --join-timeout S    longest wait for all players to spawn (30)\n"
           "  --area X,Y,Z,R      disc the paths stay in (-657.786,762.576,11.601,100)\n"
           "  --report-priority P immediate or high: RakNet priority of the reports (immediate)\n"
           "  --skip-spawn        report right after joining, without class choice and spawn\n"
           "  --speed U           units per second along a path (6)\n"
           "  --drivers N         the first N players enter a vehicle and drive it (0)\n"
           "  --first-vehicle ID  player i drives the vehicle of id ID + i (1)\n"
           "  --drive-speed U     units per second along a path while driving (15)\n"
           "  --churn             join a few at a time, then die, respawn, drive, claim, chat, leave\n"
           "                      and join again in a random order for the whole --duration\n"
           "  --seed N            the churn's seed (1)\n"
           "  --name-prefix T     player names are T000, T001, ... (Load)\n"
           "  --threads N         worker threads, 1..16 (4)\n"
           "  --poll-us N         receive poll interval in microseconds (500)\n"
           "  --server-pid PID    sample this process's CPU time and memory over the window\n"
           "  --report FILE       also write the summary as key=value lines\n");
}

bool ParseArea(const char *szText, SLoadClientSettings &client)
{
    float fX, fY, fZ, fR;
    if (sscanf(szText, "%f,%f,%f,%f", &fX, &fY, &fZ, &fR) != 4 || fR <= 0.0f)
        return false;
    client.m_fCentreX = fX;
    client.m_fCentreY = fY;
    client.m_fZ = fZ;
    client.m_fRadius = fR;
    return true;
}

bool ParseOptions(int argc, char **argv, SLoadOptions &options)
{
    SLoadClientSettings &client = options.m_Client;
    for (int i = 1; i < argc; ++i)
    {
        const std::string szName = argv[i];
        if (szName == "--help" || szName == "-h")
            return false;
        if (szName == "--skip-spawn")
        {
            client.m_bSkipSpawn = true;
            continue;
        }
        if (szName == "--churn")
        {
            client.m_bChurn = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            fprintf(stderr, "kalo-loadgen: %s needs a value\n", szName.c_str());
            return false;
        }
        const char *szValue = argv[++i];
        if (szName == "--host")
            client.m_szHost = szValue;
        else if (szName == "--port")
            client.m_nPort = atoi(szValue);
        else if (szName == "--password")
            client.m_szPassword = szValue;
        else if (szName == "--clients")
            client.m_nClientCount = atoi(szValue);
        else if (szName == "--rate")
            client.m_fRateHz = atof(szValue);
        else if (szName == "--duration")
            options.m_fDurationSeconds = atof(szValue);
        else if (szName == "--warmup")
            options.m_fWarmupSeconds = atof(szValue);
        else if (szName == "--join-timeout")
            options.m_fJoinTimeoutSeconds = atof(szValue);
        else if (szName == "--area")
        {
            if (!ParseArea(szValue, client))
            {
                fprintf(stderr, "kalo-loadgen: --area wants X,Y,Z,R with R > 0\n");
                return false;
            }
        }
        else if (szName == "--report-priority")
        {
            const std::string szPriority = szValue;
            if (szPriority != "immediate" && szPriority != "high")
            {
                fprintf(stderr, "kalo-loadgen: --report-priority is immediate or high\n");
                return false;
            }
            client.m_eReportPriority = szPriority == "high" ? HIGH_PRIORITY : IMMEDIATE_PRIORITY;
        }
        else if (szName == "--speed")
            client.m_fSpeed = static_cast<float>(atof(szValue));
        else if (szName == "--seed")
            client.m_nSeed = static_cast<uint32_t>(strtoul(szValue, nullptr, 10));
        else if (szName == "--drivers")
            client.m_nDrivers = atoi(szValue);
        else if (szName == "--first-vehicle")
            client.m_nFirstVehicle = atoi(szValue);
        else if (szName == "--drive-speed")
            client.m_fDriveSpeed = static_cast<float>(atof(szValue));
        else if (szName == "--name-prefix")
            client.m_szNamePrefix = szValue;
        else if (szName == "--threads")
            options.m_nThreads = atoi(szValue);
        else if (szName == "--poll-us")
            options.m_nPollUs = atoi(szValue);
        else if (szName == "--server-pid")
            options.m_nServerPid = atoi(szValue);
        else if (szName == "--report")
            options.m_szReportPath = szValue;
        else
        {
            fprintf(stderr, "kalo-loadgen: unknown option %s\n", szName.c_str());
            return false;
        }
    }
    if (client.m_nClientCount < 1 || client.m_nClientCount > MAX_CLIENTS || client.m_nPort <= 0 ||
        client.m_nPort > 65535 || client.m_fRateHz <= 0.0 || client.m_fRateHz > 1000.0 ||
        options.m_fDurationSeconds <= 0.0 || options.m_fDurationSeconds > MAX_SECONDS ||
        options.m_fWarmupSeconds < 0.0 || options.m_fWarmupSeconds > MAX_SECONDS ||
        options.m_fJoinTimeoutSeconds <= 0.0 || options.m_fJoinTimeoutSeconds > MAX_SECONDS || options.m_nThreads < 1 ||
        options.m_nThreads > MAX_THREADS || options.m_nPollUs < 50 || options.m_nPollUs > 100000 ||
        client.m_szNamePrefix.size() > 20 || client.m_nDrivers < 0 || client.m_nDrivers > MAX_CLIENTS ||
        client.m_nFirstVehicle < 1 || client.m_nFirstVehicle + client.m_nDrivers > 1001 ||
        !(client.m_fDriveSpeed > 0.0f))
    {
        fprintf(stderr, "kalo-loadgen: a value is out of range (see --help)\n");
        return false;
    }
    return true;
}

// One worker drives every client whose index is congruent to its own.
void RunWorker(std::vector<CLoadClient *> clients, SLoadCounters *pCounters, int nPollUs, bool bChurn)
{
    // Churning clients join by their own schedule.
    for (CLoadClient *pClient : clients)
    {
        if (!bChurn)
            pClient->Connect();
    }
    while (g_nPhase.load(std::memory_order_relaxed) != PHASE_DONE)
    {
        SLoadCounters *pWindow = g_nPhase.load(std::memory_order_relaxed) == PHASE_MEASURING ? pCounters : nullptr;
        for (CLoadClient *pClient : clients)
            pClient->Poll(pWindow);
        const uint64_t nNowUs = MonotonicUs();
        for (CLoadClient *pClient : clients)
        {
            pClient->SendIfDue(nNowUs, pWindow);
            if (bChurn)
                pClient->Churn(nNowUs, pWindow);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(nPollUs));
    }
}

// Sleeps in short steps until the time or an interruption.
void WaitUntil(uint64_t nDeadlineUs, const std::vector<std::unique_ptr<CLoadClient>> *pUntilSettled)
{
    while (MonotonicUs() < nDeadlineUs && !g_bInterrupted.load())
    {
        if (pUntilSettled != nullptr)
        {
            bool bSettled = true;
            for (const auto &pClient : *pUntilSettled)
            {
                const ELoadClientState eState = pClient->GetState();
                if (eState != LOAD_CLIENT_SPAWNED && eState != LOAD_CLIENT_DROPPED)
                    bSettled = false;
            }
            if (bSettled)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct SRunResult
{
    SLoadCounters m_Counters;
    double m_fWindowSeconds = 0.0;
    uint64_t m_nWindowStartNs = 0;
    uint64_t m_nWindowEndNs = 0;
    int m_nSpawned = 0;
    int m_nFailedJoin = 0;
    int m_nDropped = 0;
    int m_nDriving = 0;
    std::map<std::string, int> m_DropReasons;
    // Per spawned client: creates between the spawn and the window, and how
    // long after the spawn the last of them came.
    std::vector<uint64_t> m_StreamInCreates;
    std::vector<uint64_t> m_StreamInUs;
    double m_fOwnCpuSeconds = 0.0;
    bool m_bHaveServer = false;
    SProcessSample m_ServerStart;
    SProcessSample m_ServerEnd;
};

void AddKey(FILE *pFile, const char *szKey, double fValue)
{
    fprintf(pFile, "%s=%.6g\n", szKey, fValue);
}

uint64_t Median(std::vector<uint64_t> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

uint64_t Largest(const std::vector<uint64_t> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void PrintSummary(const SLoadOptions &options, const SRunResult &result, FILE *pReport)
{
    const SLoadCounters &c = result.m_Counters;
    const double fWindow = result.m_fWindowSeconds > 0.0 ? result.m_fWindowSeconds : 1.0;
    const int nClients = options.m_Client.m_nClientCount;
    const int nAlive = result.m_nSpawned - result.m_nDropped;
    const double fExpected = static_cast<double>(c.m_nSyncSent) * (nAlive > 1 ? nAlive - 1 : 0);
    printf("clients          %d requested, %d %s, %d failed to join, %d dropped after that\n", nClients,
           result.m_nSpawned, options.m_Client.m_bSkipSpawn ? "joined (spawn skipped)" : "spawned",
           result.m_nFailedJoin, result.m_nDropped);
    for (const auto &reason : result.m_DropReasons)
        printf("                 %d: %s\n", reason.second, reason.first.c_str());
    printf("window           %.1f s\n", result.m_fWindowSeconds);
    printf("reports sent     %llu (%.1f/s)\n", (unsigned long long)c.m_nSyncSent, c.m_nSyncSent / fWindow);
    printf("relays received  %llu (%.1f/s), %.1f%% of sent x (players - 1); %llu unmatched\n",
           (unsigned long long)c.m_nSyncRelayed, c.m_nSyncRelayed / fWindow,
           fExpected > 0 ? 100.0 * c.m_nSyncRelayed / fExpected : 0.0, (unsigned long long)c.m_nSyncUnmatched);
    printf("far lists        %llu (%.1f/s); creates %llu; destroys %llu; other %llu\n",
           (unsigned long long)c.m_nFarPlayers, c.m_nFarPlayers / fWindow, (unsigned long long)c.m_nCreates,
           (unsigned long long)c.m_nDestroys, (unsigned long long)c.m_nOther);
    const double fCreatesPerS = (c.m_nCreates + c.m_nEntityCreates) / fWindow;
    const double fDestroysPerS = (c.m_nDestroys + c.m_nEntityDestroys) / fWindow;
    printf("entities         creates %llu, destroys %llu; all kinds %.1f creates/s, %.1f destroys/s; %d driving\n",
           (unsigned long long)c.m_nEntityCreates, (unsigned long long)c.m_nEntityDestroys, fCreatesPerS, fDestroysPerS,
           result.m_nDriving);
    if (options.m_Client.m_bChurn)
        printf("churn            %llu joins, %llu leaves, %llu closed by the server, %llu deaths, %llu entries,"
               " %llu exits, %llu claims, %llu chat lines\n",
               (unsigned long long)c.m_nJoins, (unsigned long long)c.m_nLeaves, (unsigned long long)c.m_nClosedByServer,
               (unsigned long long)c.m_nDeaths, (unsigned long long)c.m_nEntries, (unsigned long long)c.m_nExits,
               (unsigned long long)c.m_nClaims, (unsigned long long)c.m_nChats);
    const double fStreamInMedianMs = Median(result.m_StreamInUs) / 1000.0;
    const double fStreamInMaxMs = Largest(result.m_StreamInUs) / 1000.0;
    printf("stream-in        %llu creates per player (median) before the window, the last %.1f ms after the spawn"
           " (median), %.1f ms (max)\n",
           (unsigned long long)Median(result.m_StreamInCreates), fStreamInMedianMs, fStreamInMaxMs);
    const double fMedianMs = c.m_Delays.GetPercentileUs(0.5) / 1000.0;
    const double fP99Ms = c.m_Delays.GetPercentileUs(0.99) / 1000.0;
    printf("relay delay      median %.2f ms, 99th percentile %.2f ms, max %.2f ms (%llu samples)\n", fMedianMs, fP99Ms,
           c.m_Delays.GetMaxUs() / 1000.0, (unsigned long long)c.m_Delays.GetCount());
    printf("loadgen cpu      %.2f s in the window (%.1f%% of one core)\n", result.m_fOwnCpuSeconds,
           100.0 * result.m_fOwnCpuSeconds / fWindow);
    double fCpuSeconds = 0.0;
    if (result.m_bHaveServer)
    {
        fCpuSeconds = result.m_ServerEnd.m_fCpuSeconds - result.m_ServerStart.m_fCpuSeconds;
        printf("server cpu       %.2f s in the window (%.1f%% of one core), %.3f us per relay received\n", fCpuSeconds,
               100.0 * fCpuSeconds / fWindow, c.m_nSyncRelayed > 0 ? 1e6 * fCpuSeconds / c.m_nSyncRelayed : 0.0);
        printf("server memory    peak %llu KiB, resident %llu KiB at the end of the window\n",
               (unsigned long long)result.m_ServerEnd.m_nPeakKiB,
               (unsigned long long)result.m_ServerEnd.m_nResidentKiB);
    }
    if (pReport == nullptr)
        return;
    AddKey(pReport, "clients", nClients);
    AddKey(pReport, "spawned", result.m_nSpawned);
    AddKey(pReport, "failed_join", result.m_nFailedJoin);
    AddKey(pReport, "dropped", result.m_nDropped);
    AddKey(pReport, "window_s", result.m_fWindowSeconds);
    fprintf(pReport, "window_start_ns=%llu\nwindow_end_ns=%llu\n", (unsigned long long)result.m_nWindowStartNs,
            (unsigned long long)result.m_nWindowEndNs);
    AddKey(pReport, "sent", static_cast<double>(c.m_nSyncSent));
    AddKey(pReport, "sent_per_s", c.m_nSyncSent / fWindow);
    AddKey(pReport, "relayed", static_cast<double>(c.m_nSyncRelayed));
    AddKey(pReport, "relayed_per_s", c.m_nSyncRelayed / fWindow);
    AddKey(pReport, "relayed_expected", fExpected);
    AddKey(pReport, "unmatched", static_cast<double>(c.m_nSyncUnmatched));
    AddKey(pReport, "far_lists", static_cast<double>(c.m_nFarPlayers));
    AddKey(pReport, "creates", static_cast<double>(c.m_nCreates));
    AddKey(pReport, "destroys", static_cast<double>(c.m_nDestroys));
    AddKey(pReport, "entity_creates", static_cast<double>(c.m_nEntityCreates));
    AddKey(pReport, "entity_destroys", static_cast<double>(c.m_nEntityDestroys));
    AddKey(pReport, "creates_per_s", fCreatesPerS);
    AddKey(pReport, "destroys_per_s", fDestroysPerS);
    AddKey(pReport, "driving", result.m_nDriving);
    AddKey(pReport, "streamin_creates_median", static_cast<double>(Median(result.m_StreamInCreates)));
    AddKey(pReport, "streamin_ms_median", fStreamInMedianMs);
    AddKey(pReport, "streamin_ms_max", fStreamInMaxMs);
    AddKey(pReport, "delay_median_ms", fMedianMs);
    AddKey(pReport, "delay_p99_ms", fP99Ms);
    AddKey(pReport, "delay_max_ms", c.m_Delays.GetMaxUs() / 1000.0);
    AddKey(pReport, "loadgen_cpu_s", result.m_fOwnCpuSeconds);
    if (result.m_bHaveServer)
    {
        AddKey(pReport, "server_cpu_s", fCpuSeconds);
        AddKey(pReport, "server_cpu_us_per_relay", c.m_nSyncRelayed > 0 ? 1e6 * fCpuSeconds / c.m_nSyncRelayed : 0.0);
        AddKey(pReport, "server_peak_kib", static_cast<double>(result.m_ServerEnd.m_nPeakKiB));
        AddKey(pReport, "server_rss_kib", static_cast<double>(result.m_ServerEnd.m_nResidentKiB));
    }
}

void CollectClients(const std::vector<std::unique_ptr<CLoadClient>> &clients, SRunResult &result)
{
    for (const auto &pClient : clients)
    {
        if (pClient->HasSpawned())
        {
            ++result.m_nSpawned;
            result.m_StreamInCreates.push_back(pClient->GetStreamInCreates());
            result.m_StreamInUs.push_back(pClient->GetStreamInUs());
        }
        if (pClient->IsDriving())
            ++result.m_nDriving;
        if (pClient->GetState() == LOAD_CLIENT_DROPPED)
        {
            if (pClient->HasSpawned())
                ++result.m_nDropped;
            else
                ++result.m_nFailedJoin;
            ++result.m_DropReasons[pClient->GetDropReason()];
        }
        else if (!pClient->HasSpawned())
        {
            ++result.m_nFailedJoin;
            ++result.m_DropReasons["did not spawn in time"];
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    SLoadOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);

    const int nClients = options.m_Client.m_nClientCount;
    const uint64_t nBaseUs = MonotonicUs();
    CSendLog sendLog;
    std::vector<std::unique_ptr<CLoadClient>> clients;
    for (int i = 0; i < nClients; ++i)
    {
        clients.push_back(std::make_unique<CLoadClient>(i, options.m_Client, sendLog, nBaseUs));
        clients.back()->Start();
    }

    const int nThreads = options.m_nThreads < nClients ? options.m_nThreads : nClients;
    std::vector<SLoadCounters> counters(nThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < nThreads; ++t)
    {
        std::vector<CLoadClient *> mine;
        for (int i = t; i < nClients; i += nThreads)
            mine.push_back(clients[i].get());
        workers.emplace_back(RunWorker, mine, &counters[t], options.m_nPollUs, options.m_Client.m_bChurn);
    }

    printf("kalo-loadgen: %d players to %s:%d, %.0f Hz, %.0f s measured\n", nClients, options.m_Client.m_szHost.c_str(),
           options.m_Client.m_nPort, options.m_Client.m_fRateHz, options.m_fDurationSeconds);
    // A churn is measured from its start: its joins are part of it.
    if (!options.m_Client.m_bChurn)
        WaitUntil(nBaseUs + static_cast<uint64_t>(options.m_fJoinTimeoutSeconds * 1e6), &clients);
    int nSpawned = 0;
    for (const auto &pClient : clients)
        nSpawned += pClient->GetState() == LOAD_CLIENT_SPAWNED ? 1 : 0;
    printf("kalo-loadgen: %d of %d players ready after %.1f s\n", nSpawned, nClients, (MonotonicUs() - nBaseUs) / 1e6);
    if (!options.m_Client.m_bChurn)
        WaitUntil(MonotonicUs() + static_cast<uint64_t>(options.m_fWarmupSeconds * 1e6), nullptr);

    SRunResult result;
    result.m_bHaveServer = options.m_nServerPid > 0 && ReadProcessSample(options.m_nServerPid, result.m_ServerStart);
    const double fOwnCpuStart = ReadOwnCpuSeconds();
    const uint64_t nWindowStartUs = MonotonicUs();
    g_nPhase.store(PHASE_MEASURING);
    WaitUntil(nWindowStartUs + static_cast<uint64_t>(options.m_fDurationSeconds * 1e6), nullptr);
    g_nPhase.store(PHASE_DRAINING);
    const uint64_t nWindowEndUs = MonotonicUs();
    result.m_fOwnCpuSeconds = ReadOwnCpuSeconds() - fOwnCpuStart;
    if (result.m_bHaveServer)
        result.m_bHaveServer = ReadProcessSample(options.m_nServerPid, result.m_ServerEnd);
    result.m_fWindowSeconds = (nWindowEndUs - nWindowStartUs) / 1e6;
    result.m_nWindowStartNs = nWindowStartUs * 1000;
    result.m_nWindowEndNs = nWindowEndUs * 1000;

    g_nPhase.store(PHASE_DONE);
    for (std::thread &worker : workers)
        worker.join();
    for (const SLoadCounters &threadCounters : counters)
        result.m_Counters.Merge(threadCounters);
    CollectClients(clients, result);

    for (const auto &pClient : clients)
        pClient->Disconnect();
    // Let the disconnection notices leave before the peers go.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto &pClient : clients)
        pClient->Stop();

    FILE *pReport = nullptr;
    if (!options.m_szReportPath.empty())
    {
        pReport = fopen(options.m_szReportPath.c_str(), "w");
        if (pReport == nullptr)
            fprintf(stderr, "kalo-loadgen: cannot write %s: %s\n", options.m_szReportPath.c_str(), strerror(errno));
    }
    PrintSummary(options, result, pReport);
    if (pReport != nullptr)
        fclose(pReport);
    if (g_bInterrupted.load())
        return 1;
    if (options.m_Client.m_bChurn)
        return 0;
    return result.m_nFailedJoin == 0 && result.m_nDropped == 0 ? 0 : 3;
}
