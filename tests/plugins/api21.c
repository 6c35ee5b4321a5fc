/* Declares interface version 2.1, which the server must refuse. Its
   initialise callback answers false, so a server that loaded it anyway
   would quit. */
#include "TestPluginSupport.h"

int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    (void)pFunctions;
    pCallbacks->OnServerInitialise = AnswerFalse;
    DeclareApiVersion(pInfo, 2, 1);
    return 1;
}
