/*
 * Composes the server's own printf-style lines in a stack buffer and hands the finished text to
 * the plugin function table, logging directly while the table or its log entry is not there.
 */
#include "server/plugin_api/ServerLines.h"

#include "kalo/plugin.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/plugin_api/SharedChecks.h"

#include <cstdarg>

void LogServerLine(const char *szFormat, ...)
{
    // Log lines are cut at 511 characters further on; composing them in a
    // line-sized buffer loses nothing.
    char szLine[LOG_LINE_SIZE];
    va_list args;
    va_start(args, szFormat);
    FormatBoundedV(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    if (g_pPluginFunctions != nullptr && g_pPluginFunctions->LogMessage != nullptr)
        g_pPluginFunctions->LogMessage("%s", szLine);
    else
        LogPrintf("%s", szLine);
}

void SendServerChatToAll(uint32_t nColour, const char *szFormat, ...)
{
    char szText[PLUGIN_TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, szFormat);
    FormatBoundedV(szText, sizeof(szText), szFormat, args);
    va_end(args);
    // A chat line has no second way out: without the table or its chat entry it is dropped, where
    // a log line falls back to LogPrintf.
    if (g_pPluginFunctions != nullptr && g_pPluginFunctions->SendClientMessage != nullptr)
        g_pPluginFunctions->SendClientMessage(-1, nColour, "%s", szText);
}
