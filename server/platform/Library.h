// Loading of plugin libraries through the platform's dynamic loader.
#pragma once

// The file ending of a plugin library on this platform.
extern const char *const LIBRARY_FILE_SUFFIX;
// The platform calls as the loader's error lines name them.
extern const char *const LIBRARY_OPEN_CALL;
extern const char *const LIBRARY_SYMBOL_CALL;

// The library handle, or null; the reason is then in GetLibraryError.
void *OpenLibrary(const char *szPath);
// The address of the exported symbol, or null (see GetLibraryError).
void *FindLibrarySymbol(void *pLibrary, const char *szSymbol);
void CloseLibrary(void *pLibrary);
// The platform's text for the last failure of OpenLibrary or
// FindLibrarySymbol on this thread; valid until the next call of either.
const char *GetLibraryError();
