// Helpers of the plugin unit tests: entry points linked into the test that
// stand in for plugin libraries, and a small entity kind.
#pragma once

#include <cstdint>
#include <vector>

#include "kalo/plugin.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/refcounter/RefCounter.h"

// Declares interface 2.0 and accepts.
inline int32_t AcceptingEntryPoint(PluginFunctionTable *, PluginCallbackTable *, PluginInfoRecord *pInfo)
{
    pInfo->m_nApiMajor = KALO_PLUGIN_API_MAJOR;
    pInfo->m_nApiMinor = KALO_PLUGIN_API_MINOR;
    return 1;
}

// A host published as g_pPluginHost for the length of a test, as main does.
class CPublishedHost
{
public:
    CPublishedHost() : m_pPrevious(g_pPluginHost) { g_pPluginHost = &m_Host; }
    ~CPublishedHost() { g_pPluginHost = m_pPrevious; }
    CPluginHost *operator->() { return &m_Host; }
    CPluginHost &Get() { return m_Host; }
    PluginFunctionTable &Functions() { return *m_Host.GetFunctionTable(); }
    // Adds an accepting plugin and answers its callback table.
    PluginCallbackTable &AddPlugin(const char *szName)
    {
        m_Host.AttachPlugin(szName, szName, AcceptingEntryPoint, nullptr);
        return *m_Host.GetCallbacks(m_Host.GetCount() - 1);
    }

private:
    CPluginHost m_Host;
    CPluginHost *m_pPrevious;
};

// An entity whose destruction is recorded, by its number, in a list the
// test owns.
class CTestEntity : public IRefCounter
{
public:
    CTestEntity(int32_t nNumber, std::vector<int32_t> *pvecDestroyed)
        : m_nNumber(nNumber), m_pvecDestroyed(pvecDestroyed)
    {
    }
    int32_t GetPluginNumber() const override { return m_nNumber; }
    void SetNumber(int32_t nNumber) { m_nNumber = nNumber; }

protected:
    ~CTestEntity() override { m_pvecDestroyed->push_back(m_nNumber); }

private:
    int32_t m_nNumber;
    std::vector<int32_t> *m_pvecDestroyed;
};
