// The process-wide objects every subsystem reaches. Set by main and by the
// server object's construction; see main.cpp for when each becomes valid.
#pragma once

#include <atomic>

class CPluginHost;
class CServer;
class CNetTransport;
class CServerFileList;
struct PluginFunctionTable;

extern CPluginHost *g_pPluginHost;
extern PluginFunctionTable *g_pPluginFunctions;
// Empty while the server object is being built: code that runs during
// construction (plugin entry points, config parsing) must not use it.
extern CServer *g_pServer;
extern CNetTransport *g_pNetTransport;
extern CServerFileList *g_pFileStore;
// Ends the main loop; set from a signal handler or a plugin, never cleared.
extern std::atomic<bool> g_bQuit;
