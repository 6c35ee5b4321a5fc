#include "server/plugin_api/PluginError.h"

// Main thread only, like every call through the table.
static int32_t g_nPluginError = PLUGIN_ERROR_NONE;

int32_t GetPluginError()
{
    return g_nPluginError;
}

int32_t SetPluginError(int32_t nCode)
{
    g_nPluginError = nCode;
    return nCode;
}
