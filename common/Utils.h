// Small path and string helpers shared by the server and clients: bounded
// copies, ASCII case folding, prefix and suffix tests, and the SHA-1 digest
// the download store keys its files by.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a SHA-1 digest.
constexpr size_t SHA1_DIGEST_SIZE = 20;

// The text after the last '/' or '\\' of the path (empty when the path ends
// in a separator); null when the path has no separator at all.
const char *GetFileNameFromPath(const char *szPath);

// The one bounded copy of a text: true when the source fitted (it is
// shorter than nSize). nSize 0 or a null destination writes nothing and
// answers false; otherwise at most nSize - 1 characters are copied and the
// rest of the destination is zero-filled. A null source copies as empty.
bool CopyBounded(char *szDestination, const char *szSource, size_t nSize);

// Copies at most nSize - 1 characters with A..Z folded to a..z (other bytes
// unchanged) and terminates. Nothing for size 0.
char *StringCopyLower(char *szDestination, const char *szSource, size_t nSize);

// SHA-1 of the bytes into pDigest (20 bytes). Always true.
bool ComputeSHA1(uint8_t *pDigest, const void *pData, size_t nLength);

// True when the suffix is not empty, not longer than the text and equals the
// text's tail ignoring ASCII letter case.
bool EndsWithNoCase(const char *szText, const char *szSuffix);

// True when the text begins with the prefix ignoring ASCII letter case; an
// empty prefix always matches.
bool StartsWithNoCase(const char *szText, const char *szPrefix);

// Case-insensitive comparison (ASCII folding): negative, 0 or positive.
int CompareNoCase(const char *szA, const char *szB);
