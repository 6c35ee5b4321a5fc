#include "tools/loadgen/ProcessSample.h"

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
    char szPath[64];
    snprintf(szPath, sizeof(szPath), "/proc/%d/status", nPid);
    FILE *pFile = fopen(szPath, "r");
    if (pFile == nullptr)
        return false;
    char szLine[256];
    int nFound = 0;
    while (fgets(szLine, sizeof(szLine), pFile) != nullptr)
    {
        unsigned long long nValue = 0;
        if (sscanf(szLine, "VmHWM: %llu", &nValue) == 1)
        {
            nPeakKiB = nValue;
            ++nFound;
        }
        else if (sscanf(szLine, "VmRSS: %llu", &nValue) == 1)
        {
            nResidentKiB = nValue;
            ++nFound;
        }
    }
    fclose(pFile);
    return nFound == 2;
}
} // namespace

bool ReadProcessSample(int nPid, SProcessSample &sample)
{
    return ReadCpuSeconds(nPid, sample.m_fCpuSeconds) && ReadMemory(nPid, sample.m_nPeakKiB, sample.m_nResidentKiB);
}
