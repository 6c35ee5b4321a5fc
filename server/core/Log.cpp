#include "server/core/Log.h"

static FILE *g_pLogFile = nullptr;

bool OpenLogFile(const char *szPath)
{
    g_pLogFile = fopen(szPath, "a");
    return g_pLogFile != nullptr;
}

void CloseLogFile()
{
    if (g_pLogFile != nullptr)
    {
        fclose(g_pLogFile);
        g_pLogFile = nullptr;
    }
}

bool IsLogFileOpen()
{
    return g_pLogFile != nullptr;
}

void LogPrintf(const char *szFormat, ...)
{
    char szLine[LOG_LINE_SIZE];
    szLine[0] = '\0';
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    puts(szLine);
    if (g_pLogFile != nullptr)
    {
        fprintf(g_pLogFile, "%s\n", szLine);
        // Flushed per line so that a crash loses nothing and a reader sees
        // each line as it is written.
        fflush(g_pLogFile);
    }
}

int FormatBoundedV(char *szBuffer, size_t nSize, const char *szFormat, va_list args)
{
    // Nothing fits in no room at all: the text counts as cut.
    if (nSize == 0)
        return vsnprintf(nullptr, 0, szFormat, args) < 0 ? -1 : 1;
    szBuffer[0] = '\0';
    int nLength = vsnprintf(szBuffer, nSize, szFormat, args);
    szBuffer[nSize - 1] = '\0';
    if (nLength < 0)
        return -1;
    if (static_cast<size_t>(nLength) >= nSize)
        return static_cast<int>(nSize + 1);
    return nLength;
}

bool FormatBounded(char *szBuffer, size_t nSize, const char *szFormat, ...)
{
    if (nSize == 0)
        return false;
    va_list args;
    va_start(args, szFormat);
    int nLength = FormatBoundedV(szBuffer, nSize, szFormat, args);
    va_end(args);
    return nLength >= 0 && static_cast<size_t>(nLength) < nSize;
}
