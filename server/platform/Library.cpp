#include "server/platform/Library.h"

#include <dlfcn.h>

#include "common/Utils.h"
#include "server/core/Log.h"

const char *const LIBRARY_FILE_SUFFIX = ".so";
const char *const LIBRARY_OPEN_CALL = "dlopen()";
const char *const LIBRARY_SYMBOL_CALL = "dlsym()";

static thread_local char g_szLibraryError[512];

// dlerror's text is cleared by its next call, so it is kept at once.
static void KeepLibraryError()
{
    const char *szError = dlerror();
    CopyBounded(g_szLibraryError, szError != nullptr ? szError : "unknown error", sizeof(g_szLibraryError));
}

void *OpenLibrary(const char *szPath)
{
    // Every symbol resolved now, so a plugin with a missing dependency fails
    // to load instead of failing in the middle of an event; kept local so
    // plugins cannot collide through their symbol names.
    void *pLibrary = dlopen(szPath, RTLD_NOW | RTLD_LOCAL);
    if (pLibrary == nullptr)
        KeepLibraryError();
    return pLibrary;
}

void *FindLibrarySymbol(void *pLibrary, const char *szSymbol)
{
    dlerror();
    void *pSymbol = dlsym(pLibrary, szSymbol);
    if (pSymbol == nullptr)
        KeepLibraryError();
    return pSymbol;
}

void CloseLibrary(void *pLibrary)
{
    dlclose(pLibrary);
}

const char *GetLibraryError()
{
    return g_szLibraryError;
}
