/*
 * benchtick: measures the server's tick from inside, for the load benchmark.
 *
 * On every frame event it takes, for the span since the previous frame event:
 * the wall time (which includes the main loop's sleep), the CPU time of the
 * main thread (the tick's own work, without the sleep), the time the main
 * thread waited for a CPU (what other work on the machine cost it; -1 where
 * the kernel keeps no such count) and the seconds the server itself passed to
 * the event. On every performance report it takes the profiler sums and the
 * number of frames they cover. Times are CLOCK_MONOTONIC, the clock the load
 * generator stamps its window with, so a script can keep the frames inside
 * the measured window.
 *
 * A frame only stores its numbers in memory: the text is written when the
 * store is full (every 2^17 frames, about eleven minutes) and at shut-down,
 * so the measured ticks pay no formatting and no write.
 *
 * The file is $KALO_BENCH_TICK_FILE, else bench-tick.txt in the server's
 * folder. Lines, tab-separated:
 *   frame   <monotonic ns> <interval us> <main-thread cpu us> <run-queue wait us>
 *           <event seconds x 1e6>
 *   section <monotonic ns> <index> <name> <sum us> <frames since the last report>
 */
/* clock_gettime and its clocks are POSIX, not plain C. */
#define _POSIX_C_SOURCE 200809L

#include <kalo/plugin.h>

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SFrameSample
{
    int64_t m_nWallNs;
    int64_t m_nIntervalNs;
    int64_t m_nCpuNs;
    int64_t m_nWaitNs;
    float m_fSeconds;
} SFrameSample;

#define FRAME_STORE_SIZE (1 << 17)

static FILE *s_pFile;
static SFrameSample s_aFrames[FRAME_STORE_SIZE];
static uint32_t s_nFrames;
static uint32_t s_nFramesSinceReport;
static int64_t s_nLastWallNs = -1;
static int64_t s_nLastCpuNs;
static int64_t s_nLastWaitNs;
/* The main thread's scheduler counts, opened from the main thread itself. */
static int s_nSchedStat = -1;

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
    char *pEnd = NULL;
    strtoll(szLine, &pEnd, 10);
    if (pEnd == szLine)
        return -1;
    return strtoll(pEnd, NULL, 10);
}

static void WriteFrames(void)
{
    if (s_pFile == NULL)
        return;
    for (uint32_t i = 0; i < s_nFrames; ++i)
    {
        const SFrameSample *pFrame = &s_aFrames[i];
        fprintf(s_pFile, "frame\t%lld\t%.1f\t%.1f\t%.1f\t%.1f\n", (long long)pFrame->m_nWallNs,
                pFrame->m_nIntervalNs / 1000.0, pFrame->m_nCpuNs / 1000.0,
                pFrame->m_nWaitNs >= 0 ? pFrame->m_nWaitNs / 1000.0 : -1.0, pFrame->m_fSeconds * 1e6);
    }
    s_nFrames = 0;
    fflush(s_pFile);
}

static void OnServerFrame(float fSeconds)
{
    const int64_t nWallNs = ReadClockNs(CLOCK_MONOTONIC);
    const int64_t nCpuNs = ReadClockNs(CLOCK_THREAD_CPUTIME_ID);
    const int64_t nWaitNs = ReadRunQueueWaitNs();
    if (s_nLastWallNs >= 0)
    {
        if (s_nFrames == FRAME_STORE_SIZE)
            WriteFrames();
        SFrameSample *pFrame = &s_aFrames[s_nFrames++];
        pFrame->m_nWallNs = nWallNs;
        pFrame->m_nIntervalNs = nWallNs - s_nLastWallNs;
        pFrame->m_nCpuNs = nCpuNs - s_nLastCpuNs;
        pFrame->m_nWaitNs = nWaitNs >= 0 && s_nLastWaitNs >= 0 ? nWaitNs - s_nLastWaitNs : -1;
        pFrame->m_fSeconds = fSeconds;
        ++s_nFramesSinceReport;
    }
    s_nLastWallNs = nWallNs;
    s_nLastCpuNs = nCpuNs;
    s_nLastWaitNs = nWaitNs;
}

static void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums)
{
    const long long nWallNs = (long long)ReadClockNs(CLOCK_MONOTONIC);
    if (s_pFile != NULL)
    {
        /* Eight short lines go into the stream's buffer; nothing is written
         * to the file before shut-down unless the buffer fills. */
        for (uint32_t i = 0; i < nCount; ++i)
            fprintf(s_pFile, "section\t%lld\t%u\t%s\t%llu\t%u\n", nWallNs, i, ppNames[i] != NULL ? ppNames[i] : "",
                    (unsigned long long)pSums[i], s_nFramesSinceReport);
    }
    s_nFramesSinceReport = 0;
}

static void OnServerShutdown(void)
{
    if (s_nSchedStat >= 0)
        close(s_nSchedStat);
    s_nSchedStat = -1;
    if (s_pFile == NULL)
        return;
    WriteFrames();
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
    s_nSchedStat = open("/proc/thread-self/schedstat", O_RDONLY);
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    pCallbacks->OnServerFrame = OnServerFrame;
    pCallbacks->OnServerPerformanceReport = OnServerPerformanceReport;
    pCallbacks->OnServerShutdown = OnServerShutdown;
    return 1;
}
