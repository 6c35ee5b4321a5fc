#include "server/core/PluginHost.h"

CPluginHost::CPluginHost() = default;

PluginFunctionTable *CPluginHost::GetFunctionTable()
{
    return nullptr;
}

void CPluginHost::LoadPluginList(const char *)
{
}

bool CPluginHost::OnServerInitialise()
{
    return true;
}

void CPluginHost::OnServerShutdown()
{
}

void CPluginHost::OnServerFrame(float)
{
}

void CPluginHost::OnServerPerformanceReport(uint32_t, const char *const *, const uint64_t *)
{
}
