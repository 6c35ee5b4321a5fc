#include "server/plugin_api/SharedChecks.h"

#include "kalo/plugin.h"
#include "server/core/Log.h"

static char g_szPluginText[PLUGIN_TEXT_BUFFER_SIZE];

int32_t CopyTextToPlugin(char *szBuffer, uint32_t nSize, const char *szText)
{
    if (nSize == 0)
        return PLUGIN_ERROR_BUFFER_TOO_SMALL;
    return CopyBounded(szBuffer, szText, nSize) ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_BUFFER_TOO_SMALL;
}

int32_t FormatPluginText(const char *szFormat, va_list args)
{
    int nLength = FormatBoundedV(g_szPluginText, sizeof(g_szPluginText), szFormat, args);
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof(g_szPluginText))
        return PLUGIN_ERROR_INPUT_TOO_LARGE;
    return PLUGIN_ERROR_NONE;
}

const char *GetPluginText()
{
    return g_szPluginText;
}
