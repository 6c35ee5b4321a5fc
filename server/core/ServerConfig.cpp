// The command line and the two configuration files. The command line comes
// first and may lock a setting (-port, -bindip, -noanticheat) so that the
// files cannot override what the operator typed.
#include "server/core/Server.h"

#include "common/Utils.h"
#include "server/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The highest port a UDP socket can bind; 0 would let the system pick one.
static constexpr int32_t MAX_PORT = 65535;

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

static const char *SkipBlanks(const char *sz)
{
    while (IsBlank(*sz))
        ++sz;
    return sz;
}

// A decimal integer at the start of the text (after blanks), as a scanner
// would take it; false when there is none or it does not fit 32 bits.
static bool ParseInt32(const char *szText, int32_t *pnValue)
{
    errno = 0;
    char *pEnd = nullptr;
    long nValue = strtol(szText, &pEnd, 10);
    if (pEnd == szText || errno == ERANGE || nValue < INT32_MIN || nValue > INT32_MAX)
        return false;
    *pnValue = static_cast<int32_t>(nValue);
    return true;
}

// A command-line number: an unreadable value counts as 0.
static int32_t ParseCommandLineInt(const char *szText)
{
    int32_t nValue = 0;
    if (!ParseInt32(szText, &nValue))
        return 0;
    return nValue;
}

static bool IsValidPort(int32_t nPort)
{
    return nPort >= 1 && nPort <= MAX_PORT;
}

// Each argument is examined as an option, values included: the scan always
// moves on by one, and an option missing its value ends it.
void CServer::ParseCommandLine(int nArgc, char **ppArgv)
{
    for (int i = 1; i < nArgc; ++i)
    {
        const char *szOption = ppArgv[i];
        if (strcmp(szOption, "-noanticheat") == 0)
        {
            m_bAnticheatDisabled = 1;
            m_bAnticheatLocked = 1;
            continue;
        }
        if (strcmp(szOption, "-allow-server-runas-root") == 0)
            continue;
        bool bTakesValue = strcmp(szOption, "-maxplayers") == 0 || strcmp(szOption, "-port") == 0 ||
                           strcmp(szOption, "-bindip") == 0 || strcmp(szOption, "-appendname") == 0;
        if (!bTakesValue)
            continue;
        if (i + 1 >= nArgc)
            return;
        const char *szValue = ppArgv[i + 1];
        if (strcmp(szOption, "-maxplayers") == 0)
        {
            int32_t nCap = ParseCommandLineInt(szValue);
            m_nMaxPlayersCap = (nCap <= 0 || nCap > MAX_PLAYER_SLOTS) ? MAX_PLAYER_SLOTS : nCap;
            if (m_nMaxPlayers > m_nMaxPlayersCap)
                m_nMaxPlayers = m_nMaxPlayersCap;
        }
        else if (strcmp(szOption, "-port") == 0)
        {
            // A port the socket cannot bind is ignored, so the files (or the
            // default) decide and the reported port is the one in use.
            int32_t nPort = ParseCommandLineInt(szValue);
            if (IsValidPort(nPort))
            {
                m_nPort = nPort;
                m_nCommandLinePort = nPort;
            }
        }
        else if (strcmp(szOption, "-bindip") == 0)
        {
            CopyBounded(m_szBindAddress, szValue, sizeof(m_szBindAddress));
            m_bBindAddressLocked = 1;
        }
        else
        {
            CopyBounded(m_szNameSuffix, szValue, sizeof(m_szNameSuffix));
        }
    }
}

void CServer::LoadConfigFiles()
{
    LoadConfigFile("server.cfg");
    LoadConfigFile("server32.cfg");
}

// A missing file is skipped without a message.
void CServer::LoadConfigFile(const char *szPath)
{
    FILE *pFile = fopen(szPath, "r");
    if (pFile == nullptr)
        return;
    char szLine[CONFIG_LINE_SIZE];
    while (fgets(szLine, sizeof(szLine), pFile) != nullptr)
        ParseConfigLine(szLine);
    fclose(pFile);
}

static void LogConfigWarning(const char *szKeyword)
{
    LogPrintf("Warning: parameters for '%s' in config were not as expected\n", szKeyword);
}

// Drops the line break, and the carriage return a file written on Windows
// leaves before it.
static void StripLineEnd(char *szLine)
{
    size_t nLength = strlen(szLine);
    if (nLength > 0 && szLine[nLength - 1] == '\n')
        szLine[--nLength] = '\0';
    if (nLength > 0 && szLine[nLength - 1] == '\r')
        szLine[--nLength] = '\0';
}

void CServer::ParseConfigLine(char *szLine)
{
    StripLineEnd(szLine);
    const char *szKeyword = SkipBlanks(szLine);
    size_t nKeywordLength = 0;
    while (szKeyword[nKeywordLength] != '\0' && !IsBlank(szKeyword[nKeywordLength]))
        ++nKeywordLength;
    if (nKeywordLength == 0)
        return;
    const char *szValue = SkipBlanks(szKeyword + nKeywordLength);

    struct SKeyword
    {
        const char *m_szName;
        char *m_szField;
        size_t m_nSize;
    };
    const SKeyword textKeys[] = {
        {"servername", m_szServerName, sizeof(m_szServerName)},
        {"mapname", m_szMapName, sizeof(m_szMapName)},
        {"gamemode", m_szGameModeText, sizeof(m_szGameModeText)},
        {"password", m_szPassword, sizeof(m_szPassword)},
        {"plugins", m_szPlugins, sizeof(m_szPlugins)},
        {"bindhost", m_szBindAddress, sizeof(m_szBindAddress)},
        {"adminpass", m_szAdminPassword, sizeof(m_szAdminPassword)},
        {"version", m_szVersionTag, sizeof(m_szVersionTag)},
    };
    for (const SKeyword &key : textKeys)
    {
        if (strlen(key.m_szName) != nKeywordLength || strncasecmp(szKeyword, key.m_szName, nKeywordLength) != 0)
            continue;
        if (key.m_szField == m_szBindAddress && m_bBindAddressLocked)
            return;
        SetConfigText(key.m_szName, key.m_szField, key.m_nSize, szValue);
        return;
    }
    if (nKeywordLength == 10 && strncasecmp(szKeyword, "maxplayers", nKeywordLength) == 0)
        ApplyConfigMaxPlayers(szValue);
    else if (nKeywordLength == 4 && strncasecmp(szKeyword, "port", nKeywordLength) == 0)
        ApplyConfigPort(szValue);
    else if (nKeywordLength == 9 && strncasecmp(szKeyword, "anticheat", nKeywordLength) == 0)
        ApplyConfigAnticheat(szValue);
}

// The value is the rest of the line, inner and trailing spaces included.
void CServer::SetConfigText(const char *szKeyword, char *szField, size_t nSize, const char *szValue)
{
    if (szValue[0] == '\0')
    {
        LogConfigWarning(szKeyword);
        return;
    }
    CopyBounded(szField, szValue, nSize);
}

bool CServer::ParseConfigInteger(const char *szKeyword, const char *szValue, int32_t *pnValue)
{
    if (ParseInt32(szValue, pnValue))
        return true;
    LogConfigWarning(szKeyword);
    return false;
}

void CServer::ApplyConfigMaxPlayers(const char *szValue)
{
    int32_t nValue = 0;
    if (ParseConfigInteger("maxplayers", szValue, &nValue))
        m_nMaxPlayers = nValue;
    if (m_nMaxPlayers < 1)
        m_nMaxPlayers = 1;
    if (m_nMaxPlayers > m_nMaxPlayersCap)
        m_nMaxPlayers = m_nMaxPlayersCap;
}

void CServer::ApplyConfigPort(const char *szValue)
{
    if (m_nCommandLinePort > 0)
        return;
    int32_t nValue = 0;
    if (!ParseConfigInteger("port", szValue, &nValue))
        return;
    // Stored as read, an unbindable port would make the transport listen on
    // another port than the one reported.
    if (!IsValidPort(nValue))
    {
        LogConfigWarning("port");
        return;
    }
    m_nPort = nValue;
}

// A malformed value counts as 0, so it disables the anticheat.
void CServer::ApplyConfigAnticheat(const char *szValue)
{
    if (m_bAnticheatLocked)
        return;
    int32_t nValue = 0;
    if (!ParseConfigInteger("anticheat", szValue, &nValue))
        nValue = 0;
    m_bAnticheatDisabled = nValue == 0 ? 1 : 0;
}

// The suffix always stands whole; the name gives way to keep within its
// 127 characters.
void CServer::AppendNameSuffix()
{
    size_t nSuffixLength = strlen(m_szNameSuffix);
    if (nSuffixLength == 0)
        return;
    size_t nMaxName = sizeof(m_szServerName) - 1;
    size_t nNameLength = strlen(m_szServerName);
    if (nNameLength + nSuffixLength > nMaxName)
    {
        nNameLength = nMaxName - nSuffixLength;
        m_szServerName[nNameLength] = '\0';
    }
    memcpy(m_szServerName + nNameLength, m_szNameSuffix, nSuffixLength + 1);
}
