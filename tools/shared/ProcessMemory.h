// Memory of another process on this machine, from /proc/PID/status, for the
// tools and tests that check what a flood or a load run cost the server.
// A header alone, so every tool and test reads it the same way without one
// more library to link.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A field of /proc/PID/status given in KiB ("VmRSS", "VmHWM"); -1 when the
// process is gone or has no such field.
inline long ReadProcessStatusKiB(long nPid, const char *szField)
{
    if (nPid <= 0)
        return -1;
    const std::string strPath = "/proc/" + std::to_string(nPid) + "/status";
    FILE *pFile = fopen(strPath.c_str(), "r");
    if (pFile == nullptr)
        return -1;
    const size_t nFieldLength = strlen(szField);
    char szLine[256];
    long nKiB = -1;
    while (nKiB < 0 && fgets(szLine, sizeof(szLine), pFile) != nullptr)
    {
        if (strncmp(szLine, szField, nFieldLength) == 0 && szLine[nFieldLength] == ':')
            nKiB = strtol(szLine + nFieldLength + 1, nullptr, 10);
    }
    fclose(pFile);
    return nKiB;
}

// A process's resident memory in KiB (VmRSS); -1 when it cannot be read.
inline long ReadResidentKiB(long nPid)
{
    return ReadProcessStatusKiB(nPid, "VmRSS");
}
