/* Shared by the test plugins: declaring the interface version, reading a
   number the test left in the plugin's working folder, and taking the
   commands a test hands a plugin. */
#ifndef KALO_TEST_PLUGIN_SUPPORT_H
#define KALO_TEST_PLUGIN_SUPPORT_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

/* The one way a test hands a plugin commands in the server's folder. The
   test replaces the file whole (written aside, then renamed), so it is never
   read half-written. Each line is
     <sequence> <command>
   and the lines of one sequence number are one batch: they come in one file,
   so they run in one frame. The verbs are each plugin's own. */
#define TEST_COMMAND_FILE "test_commands.txt"
#define TEST_COMMAND_SIZE 1024

/* Runs one command; nPlayer is the slot whose client sent it, -1 for a
   command from the file. The text may be cut into words in place. */
typedef void (*FnRunTestCommand)(long nSequence, char *szCommand, int nPlayer);

/* Runs, in order, every line of the command file whose sequence number is
   above the last one run, and answers the highest sequence number among
   them, or 0 when there was nothing new. */
static inline long RunNewTestCommands(long *pLastSequence, FnRunTestCommand fnRun)
{
    FILE *pFile = fopen(TEST_COMMAND_FILE, "r");
    if (pFile == NULL)
        return 0;
    const long nRunAbove = *pLastSequence;
    long nNewest = 0;
    char szLine[TEST_COMMAND_SIZE];
    while (fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        char *pEnd = NULL;
        const long nSequence = strtol(szLine, &pEnd, 10);
        if (pEnd == szLine || nSequence <= nRunAbove)
            continue;
        szLine[strcspn(szLine, "\r\n")] = '\0';
        if (*pEnd == ' ')
            ++pEnd;
        nNewest = nSequence;
        fnRun(nSequence, pEnd, -1);
    }
    fclose(pFile);
    if (nNewest > *pLastSequence)
        *pLastSequence = nNewest;
    return nNewest;
}

/* A client's script data taken as one command (cut to the buffer's size),
   for the plugins a client drives through that message. */
static inline void RunScriptDataCommand(long nSequence, int nPlayer, const uint8_t *pData, uint32_t nSize,
                                        FnRunTestCommand fnRun)
{
    char szCommand[TEST_COMMAND_SIZE];
    const size_t nLength = nSize < sizeof(szCommand) - 1 ? nSize : sizeof(szCommand) - 1;
    memcpy(szCommand, pData, nLength);
    szCommand[nLength] = '\0';
    fnRun(nSequence, szCommand, nPlayer);
}

#endif
