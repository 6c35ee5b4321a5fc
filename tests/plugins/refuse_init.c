/* Loads, then answers false to the initialise event. */
#include "TestPluginSupport.h"

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    (void)pFunctions;
    pCallbacks->OnServerInitialise = AnswerFalse;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 1;
}
