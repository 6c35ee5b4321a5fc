// Lines of server.cfg as the config reader gets them: each line of the input
// cut to the reader's line buffer, as fgets hands it over, parsed into a
// server that holds only its defaults. Afterwards every text setting must
// still be terminated inside its field and the port inside 1..65535.
#include "server/core/Server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// The constructor that only applies defaults is for tests of single steps.
class CFuzzServer : public CServer
{
public:
    CFuzzServer() : CServer(DEFAULTS_ONLY) {}
};

static void CheckText(const char *szText, size_t nField)
{
    if (szText == nullptr || strnlen(szText, nField) >= nField)
        abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The config warnings go to the console; the fuzzer's own lines go to stderr.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    static CFuzzServer *s_pServer = new CFuzzServer();
    CFuzzServer &server = *s_pServer;
    char szLine[CONFIG_LINE_SIZE];
    size_t nPosition = 0;
    while (nPosition < nSize)
    {
        // Up to and including a line break, at most the buffer minus its zero.
        size_t nLength = 0;
        while (nPosition + nLength < nSize && nLength < sizeof(szLine) - 1)
        {
            char c = (char)pData[nPosition + nLength++];
            if (c == '\n')
                break;
        }
        memcpy(szLine, pData + nPosition, nLength);
        szLine[nLength] = '\0';
        nPosition += nLength;
        server.ParseConfigLine(szLine);
    }
    char szCopy[256];
    server.CopyServerName(szCopy, sizeof(szCopy));
    CheckText(szCopy, sizeof(szCopy));
    server.CopyPassword(szCopy, sizeof(szCopy));
    CheckText(szCopy, sizeof(szCopy));
    server.CopyGameModeText(szCopy, sizeof(szCopy));
    CheckText(szCopy, sizeof(szCopy));
    server.CopyMapName(szCopy, sizeof(szCopy));
    CheckText(szCopy, sizeof(szCopy));
    CheckText(server.GetServerName(), SERVER_NAME_SIZE);
    CheckText(server.GetVersionTag(), SERVER_VERSION_TAG_SIZE);
    CheckText(server.GetBindAddress(), SERVER_BIND_ADDRESS_SIZE);
    CheckText(server.GetPluginList(), SERVER_PLUGINS_SIZE);
    if (server.GetPort() < 1 || server.GetPort() > 65535)
        abort();
    return 0;
}
