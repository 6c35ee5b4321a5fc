// The plugin host: loads the configured plugins and raises their events.
// This first form loads nothing; its dispatch operations answer as they do
// with no plugin loaded.
#pragma once

#include <cstdint>

struct PluginFunctionTable;

class CPluginHost
{
public:
    CPluginHost();

    PluginFunctionTable *GetFunctionTable();
    // Loads each blank- or tab-separated name of the plugins setting.
    void LoadPluginList(const char *szPlugins);

    bool OnServerInitialise();
    void OnServerShutdown();
    void OnServerFrame(float fElapsedSeconds);
    void OnServerPerformanceReport(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums);
};
