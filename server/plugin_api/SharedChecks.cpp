#include "server/plugin_api/SharedChecks.h"

#include <cstring>

#include "common/Utils.h"
#include "kalo/plugin.h"
#include "server/core/Log.h"

static char g_szPluginText[PLUGIN_TEXT_BUFFER_SIZE];
// A plugin may hand the shared text it was given (a command's text) back as
// an argument; formatting straight into the buffer being read would garble
// it, so the text is built here and then copied over.
static char g_szFormatScratch[PLUGIN_TEXT_BUFFER_SIZE];

int32_t CopyTextToPlugin(char *szBuffer, uint32_t nSize, const char *szText)
{
    if (nSize == 0)
        return PLUGIN_ERROR_BUFFER_TOO_SMALL;
    return CopyBounded(szBuffer, szText, nSize) ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_BUFFER_TOO_SMALL;
}

int32_t FormatPluginText(const char *szFormat, va_list args)
{
    int nLength = FormatBoundedV(g_szFormatScratch, sizeof(g_szFormatScratch), szFormat, args);
    memcpy(g_szPluginText, g_szFormatScratch, strlen(g_szFormatScratch) + 1);
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof(g_szPluginText))
        return PLUGIN_ERROR_INPUT_TOO_LARGE;
    return PLUGIN_ERROR_NONE;
}

const char *GetPluginText()
{
    return g_szPluginText;
}
