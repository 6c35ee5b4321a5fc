/*
 * benchtick: measures the server's tick from inside, for the load benchmark.
 *
 * On every frame event it writes one line with the time since the previous
 * frame event (wall clock, which includes the main loop's sleep), the CPU
 * time the main thread used in that span (the tick's own work, without the
 * sleep), the time the main thread waited for a CPU in that span (what other
 * work on the machine cost it; -1 where the kernel keeps no such count) and
 * the seconds the server itself passed to the event. On every
 * performance report it writes the profiler sums. Times are CLOCK_MONOTONIC,
 * the clock the load generator stamps its window with, so a script can keep
 * the frames inside the measured window.
 *
 * The file is $KALO_BENCH_TICK_FILE, else bench-tick.txt in the server's
 * folder. Lines, tab-separated:
 *   frame   <monotonic ns> <interval us> <main-thread cpu us> <run-queue wait us>
 *           <event seconds x 1e6>
 *   section <monotonic ns> <index> <name> <sum us>
 */
/* clock_gettime and its clocks are POSIX, not plain C. */
#define _POSIX_C_SOURCE 200809L

#include <kalo/plugin.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

static FILE *s_pFile;
static int64_t s_nLastWallNs = -1;
static int64_t s_nLastCpuNs;
static int64_t s_nLastWaitNs;
/* The main thread's scheduler counts, opened from the main thread itself. */
static int s_nSchedStat = -1;
/* Frame lines are buffered (a minute is about 12000 of them) and flushed
 * with each report and at shut-down, so the tick pays no write per frame. */
static char s_aBuffer[1 << 20];

static int64_t ReadClockNs(clockid_t nClock)
{
    struct timespec ts;
    clock_gettime(nClock, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

/* Nanoseconds the thread spent runnable but waiting for a CPU, the second
 * number of its schedstat line; -1 when unknown. */
static int64_t ReadRunQueueWaitNs(void)
{
    char szLine[96];
    if (s_nSchedStat < 0)
        return -1;
    const ssize_t nRead = pread(s_nSchedStat, szLine, sizeof(szLine) - 1, 0);
    if (nRead <= 0)
        return -1;
    szLine[nRead] = '\0';
    long long nRun = 0, nWait = 0;
    if (sscanf(szLine, "%lld %lld", &nRun, &nWait) != 2)
        return -1;
    return nWait;
}

static void OnServerFrame(float fSeconds)
{
    const int64_t nWallNs = ReadClockNs(CLOCK_MONOTONIC);
    const int64_t nCpuNs = ReadClockNs(CLOCK_THREAD_CPUTIME_ID);
    const int64_t nWaitNs = ReadRunQueueWaitNs();
    if (s_pFile != NULL && s_nLastWallNs >= 0)
        fprintf(s_pFile, "frame\t%lld\t%.1f\t%.1f\t%.1f\t%.1f\n", (long long)nWallNs,
            (nWallNs - s_nLastWallNs) / 1000.0, (nCpuNs - s_nLastCpuNs) / 1000.0,
            nWaitNs >= 0 && s_nLastWaitNs >= 0 ? (nWaitNs - s_nLastWaitNs) / 1000.0 : -1.0, fSeconds * 1e6);
    s_nLastWallNs = nWallNs;
    s_nLastCpuNs = nCpuNs;
    s_nLastWaitNs = nWaitNs;
}

static void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    const long long nWallNs = (long long)ReadClockNs(CLOCK_MONOTONIC);
    if (s_pFile == NULL)
        return;
    for (uint32_t i = 0; i < nCount; ++i)
        fprintf(s_pFile, "section\t%lld\t%u\t%s\t%llu\n", nWallNs, i, ppNames[i] != NULL ? ppNames[i] : "",
            (unsigned long long)pSums[i]);
    fflush(s_pFile);
}

static void OnServerShutdown(void)
{
    if (s_nSchedStat >= 0)
        close(s_nSchedStat);
    s_nSchedStat = -1;
    if (s_pFile == NULL)
        return;
    fclose(s_pFile);
    s_pFile = NULL;
}

KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
    PluginInfoRecord *pInfo)
{
    (void)pFunctions;
    const char *szPath = getenv("KALO_BENCH_TICK_FILE");
    s_pFile = fopen(szPath != NULL && szPath[0] != '\0' ? szPath : "bench-tick.txt", "w");
    if (s_pFile == NULL)
        return 0;
    setvbuf(s_pFile, s_aBuffer, _IOFBF, sizeof(s_aBuffer));
    s_nSchedStat = open("/proc/thread-self/schedstat", O_RDONLY);
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnServerPerformanceReport = OnServerPerformanceReport;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    return 1;
}
