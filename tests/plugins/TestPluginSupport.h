/* Shared by the test plugins: declaring the interface version and reading
   a number the test left in the plugin's working folder. */
#ifndef KALO_TEST_PLUGIN_SUPPORT_H
#define KALO_TEST_PLUGIN_SUPPORT_H

#include <stdarg.h>
#include <stdio.h>

#include "kalo/plugin.h"

static inline void DeclareApiVersion(PluginInfoRecord *pInfo, uint16_t nMajor, uint16_t nMinor)
{
    pInfo->m_nApiMajor = nMajor;
    pInfo->m_nApiMinor = nMinor;
}

/* An initialise callback that refuses. */
static inline uint8_t AnswerFalse(void)
{
    return 0;
}

/* The first integer of the file, or nDefault when there is none. */
static inline long ReadNumberFile(const char *szPath, long nDefault)
{
    FILE *pFile = fopen(szPath, "r");
    if (pFile == NULL)
        return nDefault;
    long nValue = nDefault;
    if (fscanf(pFile, "%ld", &nValue) != 1)
        nValue = nDefault;
    fclose(pFile);
    return nValue;
}

/* A formatted line appended to the log (when it is open) and flushed, so
   that a test reading the file sees it at once. */
static inline void WriteLogLine(FILE *pLog, const char *szFormat, ...)
{
    if (pLog == NULL)
        return;
    va_list args;
    va_start(args, szFormat);
    vfprintf(pLog, szFormat, args);
    va_end(args);
    fflush(pLog);
}

#endif
