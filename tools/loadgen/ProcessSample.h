// CPU time and memory of another process on this machine, read from /proc,
// so that a load run can charge the server for exactly its measured window.
#pragma once

#include <cstdint>

struct SProcessSample
{
    double m_fCpuSeconds = 0.0;  // user + system time
    uint64_t m_nPeakKiB = 0;     // VmHWM
    uint64_t m_nResidentKiB = 0; // VmRSS
};

// False when the process is gone or its files cannot be read.
bool ReadProcessSample(int nPid, SProcessSample &sample);
