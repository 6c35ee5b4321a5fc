/*
 * Loads plugins and keeps their records. Each name in the plugin list becomes a library path, the
 * library's entry point is looked up, and AttachPlugin gives the plugin the next index in a set of
 * parallel arrays before running it. That index is the plugin id, and the lookups by id check it
 * before touching the arrays.
 */
#include "server/core/PluginHost.h"

#include <cstdio>
#include <cstring>

#include "common/Utils.h"
#include "server/core/Log.h"
#include "server/platform/Library.h"
#include "server/plugin_api/FunctionTable.h"

static const char *const PLUGIN_ENTRY_POINT = "KaloPluginInit";

// Filled before any plugin can be attached, since each entry point receives this table's address.
CPluginHost::CPluginHost()
{
    BuildPluginFunctionTable(&m_FunctionTable);
}

PluginFunctionTable *CPluginHost::GetFunctionTable()
{
    return &m_FunctionTable;
}

// A plugin that fails to load is logged and the rest are still tried.
void CPluginHost::LoadPluginList(const char *szPlugins)
{
    const char *pCursor = szPlugins;
    while (*pCursor != '\0')
    {
        while (*pCursor == ' ' || *pCursor == '\t')
            ++pCursor;
        size_t nLength = strcspn(pCursor, " \t");
        // Reached when only blanks were left at the end of the list.
        if (nLength == 0)
            break;
        char szName[MAX_PLUGIN_NAME_LENGTH + 1];
        // The size includes the closing zero: a name of 5 characters passes 6. An overlong name is
        // cut, but the cursor still skips all of it.
        CopyBounded(szName, pCursor, (nLength < MAX_PLUGIN_NAME_LENGTH ? nLength : MAX_PLUGIN_NAME_LENGTH) + 1);
        pCursor += nLength;
        if (LoadPlugin(szName) != 0)
            LogPrintf("Loaded plugin: %s\n", szName);
        else
            LogPrintf("Failed to load plugin: %s\n", szName);
    }
}

// Returns the entry point's own nonzero result on success and 0 on failure.
int32_t CPluginHost::LoadPlugin(const char *szName)
{
    // The tables hold 50 plugins; a further one is refused before its
    // library is opened, so none of its code runs.
    if (m_nCount >= MAX_PLUGINS)
        return 0;
    char szPath[64];
    FormatBounded(szPath, sizeof(szPath), "plugins/%s%s", szName, LIBRARY_FILE_SUFFIX);
    void *pLibrary = OpenLibrary(szPath);
    if (pLibrary == nullptr)
    {
        printf("Plugin error >> %s '%s' failed: %s\n", LIBRARY_OPEN_CALL, szPath, GetLibraryError());
        return 0;
    }
    auto pfnInit = reinterpret_cast<PFN_KaloPluginInit>(FindLibrarySymbol(pLibrary, PLUGIN_ENTRY_POINT));
    if (pfnInit == nullptr)
    {
        printf("Plugin error >> %s '%s' failed: %s\n", LIBRARY_SYMBOL_CALL, szPath, GetLibraryError());
        CloseLibrary(pLibrary);
        return 0;
    }
    return AttachPlugin(szName, szPath, pfnInit, pLibrary);
}

// Tests the limit itself too, as it writes to the arrays at index m_nCount.
int32_t CPluginHost::AttachPlugin(const char *szName, const char *szPath, PFN_KaloPluginInit pfnInit, void *pLibrary)
{
    if (m_nCount >= MAX_PLUGINS)
        return 0;
    const int32_t nId = m_nCount;
    PluginInfoRecord &info = m_aInfo[nId];
    memset(&info, 0, sizeof(info));
    info.m_nSize = sizeof(info);
    info.m_nPluginId = nId;
    CopyBounded(info.m_szName, szName, sizeof(info.m_szName));
    PluginCallbackTable &callbacks = m_aCallbacks[nId];
    // Clears what an earlier failed plugin may have left at this index; callbacks the plugin does
    // not set stay null and are skipped by the dispatch.
    memset(&callbacks, 0, sizeof(callbacks));
    callbacks.m_nSize = sizeof(callbacks);
    m_apExports[nId] = nullptr;
    m_anExportsSize[nId] = 0;
    m_apLibraries[nId] = pLibrary;

    // Counted before its entry point runs, so that the plugin finds itself.
    ++m_nCount;
    int32_t nResult = pfnInit(&m_FunctionTable, &callbacks, &info);
    if (nResult == 0)
    {
        // Gives the index back, so the next plugin takes the same id.
        --m_nCount;
        printf("Plugin error >> %s in '%s' returned 0.\n", PLUGIN_ENTRY_POINT, szPath);
        return 0;
    }
    // Can only be checked after the entry point has run, because the version fields start at 0 and
    // the plugin fills them in. Both numbers must match exactly.
    if (info.m_nApiMajor != KALO_PLUGIN_API_MAJOR || info.m_nApiMinor != KALO_PLUGIN_API_MINOR)
    {
        --m_nCount;
        printf("Plugin error >> '%s' plugin is for incompatible API version %d.%d (current is %d.%d).\n", szPath,
               info.m_nApiMajor, info.m_nApiMinor, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
        return 0;
    }
    return nResult;
}

const PluginInfoRecord *CPluginHost::GetInfo(int32_t nId) const
{
    return IsValidId(nId) ? &m_aInfo[nId] : nullptr;
}

PluginCallbackTable *CPluginHost::GetCallbacks(int32_t nId)
{
    return IsValidId(nId) ? &m_aCallbacks[nId] : nullptr;
}

// Stores only the pointer, so the exported data must outlive its use by other plugins.
bool CPluginHost::SetExports(int32_t nId, void *pExports, uint32_t nSize)
{
    if (!IsValidId(nId))
        return false;
    m_apExports[nId] = pExports;
    m_anExportsSize[nId] = nSize;
    return true;
}

// Writes *pnSize on both paths, so pnSize must not be null. A valid plugin without exports also
// gives null and 0.
void *CPluginHost::GetExports(int32_t nId, uint32_t *pnSize) const
{
    if (!IsValidId(nId))
    {
        *pnSize = 0;
        return nullptr;
    }
    *pnSize = m_anExportsSize[nId];
    return m_apExports[nId];
}
