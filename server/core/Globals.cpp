/*
 * Defines the shared process-wide pointers, null until assigned, and the quit flag, initially
 * false.
 */
#include "server/core/Globals.h"

CPluginHost *g_pPluginHost = nullptr;
PluginFunctionTable *g_pPluginFunctions = nullptr;
CServer *g_pServer = nullptr;
CNetTransport *g_pNetTransport = nullptr;
CServerFileList *g_pFileStore = nullptr;
std::atomic<bool> g_bQuit{false};
