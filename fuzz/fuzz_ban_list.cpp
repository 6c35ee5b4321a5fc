// The ban-list file as the server reads it at start-up: any bytes, split into
// tokens of at most 19 non-blank characters, each then judged by the
// address check, which must refuse an empty or over-long one. The file lives in memory (a memfd reached by its /proc
// path), so the reader opens it the way it opens the real file.
#include "server/core/BanListFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

static int OpenMemoryFile(std::string &strPath)
{
    int nFd = memfd_create("banlist", 0);
    if (nFd < 0)
        abort();
    strPath = "/proc/self/fd/" + std::to_string(nFd);
    return nFd;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    static std::string s_strPath;
    static int s_nFd = OpenMemoryFile(s_strPath);
    if (ftruncate(s_nFd, 0) != 0 || pwrite(s_nFd, pData, nSize, 0) != (ssize_t)nSize)
        abort();
    bool bRead = ReadBanListTokens(s_strPath.c_str(), [](const char *szToken) {
        // A NUL byte in the file ends the token's text early, even at its start.
        size_t nLength = strnlen(szToken, BAN_TOKEN_MAX_LENGTH + 1);
        if (nLength > BAN_TOKEN_MAX_LENGTH || (nLength == 0 && IsValidBanAddress(szToken)))
            abort();
        for (size_t i = 0; i < nLength; i++)
            if (szToken[i] == ' ' || szToken[i] == '\t' || szToken[i] == '\n' || szToken[i] == '\r')
                abort();
        if (IsValidBanAddress(szToken) && nLength > BAN_ADDRESS_MAX_LENGTH)
            abort();
    });
    if (!bRead)
        abort();
    return 0;
}
