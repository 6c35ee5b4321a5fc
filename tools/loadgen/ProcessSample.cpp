#include "tools/loadgen/ProcessSample.h"
#include "tools/shared/ProcessMemory.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
bool ReadCpuSeconds(int nPid, double &fSeconds)
{
    char szPath[64];
    snprintf(szPath, sizeof(szPath), "/proc/%d/stat", nPid);
    FILE *pFile = fopen(szPath, "r");
    if (pFile == nullptr)
        return false;
    char szLine[1024];
    const bool bRead = fgets(szLine, sizeof(szLine), pFile) != nullptr;
    fclose(pFile);
    if (!bRead)
        return false;
    // The command name in parentheses may hold blanks: fields are counted
    // from the last closing parenthesis, which is followed by field 3.
    const char *pFields = strrchr(szLine, ')');
    if (pFields == nullptr)
        return false;
    unsigned long long nUser = 0, nSystem = 0;
    // Fields 3..13 skipped, then utime (14) and stime (15).
    if (sscanf(pFields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &nUser, &nSystem) != 2)
        return false;
    const long nTicks = sysconf(_SC_CLK_TCK);
    fSeconds = static_cast<double>(nUser + nSystem) / static_cast<double>(nTicks > 0 ? nTicks : 100);
    return true;
}

bool ReadMemory(int nPid, uint64_t &nPeakKiB, uint64_t &nResidentKiB)
{
    // Resident first: the peak, read after, cannot then be below it.
    const long nResident = ReadResidentKiB(nPid);
    const long nPeak = ReadProcessStatusKiB(nPid, "VmHWM");
    if (nResident < 0 || nPeak < 0)
        return false;
    nResidentKiB = static_cast<uint64_t>(nResident);
    nPeakKiB = static_cast<uint64_t>(nPeak);
    return true;
}
} // namespace

bool ReadProcessSample(int nPid, SProcessSample &sample)
{
    return ReadCpuSeconds(nPid, sample.m_fCpuSeconds) && ReadMemory(nPid, sample.m_nPeakKiB, sample.m_nResidentKiB);
}
