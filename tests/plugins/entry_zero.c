/* An entry point that refuses to load. Its initialise callback answers
   false, so a server that called it anyway would quit. */
#include "TestPluginSupport.h"

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    (void)pFunctions;
    pCallbacks->OnServerInitialise = AnswerFalse;
    DeclareApiVersion(pInfo, KALO_PLUGIN_API_MAJOR, KALO_PLUGIN_API_MINOR);
    return 0;
}
