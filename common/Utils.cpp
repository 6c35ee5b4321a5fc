/*
 * Works on plain C strings and byte buffers without keeping any state between calls. The
 * case-insensitive functions share one ASCII folding step, and the suffix test is built on the
 * full comparison. Null texts are accepted by the string helpers, each with its own defined
 * answer.
 */
#include "common/Utils.h"

#include <cstring>

#include "DR_SHA1.h"

namespace
{
// Locale-independent folding, so a name compares the same on every machine.
inline unsigned char FoldAscii(unsigned char c)
{
    // Bytes above 127 pass through unchanged, so multi-byte text is neither folded nor damaged.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}

const char *GetFileNameFromPath(const char *szPath)
{
    if (szPath == nullptr)
        return nullptr;
    const char *szSlash = strrchr(szPath, '/');
    const char *szBackslash = strrchr(szPath, '\\');
    // The separator further along the path wins, so mixed paths work: "a/b\c" gives "c".
    const char *szLast = szSlash > szBackslash ? szSlash : szBackslash;
    return szLast != nullptr ? szLast + 1 : nullptr;
}

bool CopyBounded(char *szDestination, const char *szSource, size_t nSize)
{
    if (nSize == 0 || szDestination == nullptr)
        return false;
    if (szSource == nullptr)
        szSource = "";
    // Looks at no more than nSize bytes, so a long source is not scanned to its end. A result
    // equal to nSize means that no terminator was found in that range and the text does not fit.
    size_t nLength = strnlen(szSource, nSize);
    // With nSize 4, "abc" copies 3 characters and answers true; "abcd" also copies 3 but answers
    // false.
    size_t nCopy = nLength < nSize ? nLength : nSize - 1;
    memcpy(szDestination, szSource, nCopy);
    // nCopy is at most nSize - 1, so this clears at least one byte, which is the terminator.
    memset(szDestination + nCopy, 0, nSize - nCopy);
    return nLength < nSize;
}

char *StringCopyLower(char *szDestination, const char *szSource, size_t nSize)
{
    if (nSize == 0 || szDestination == nullptr)
        return szDestination;
    size_t i = 0;
    if (szSource != nullptr)
    {
        // Testing i + 1 keeps one byte free for the terminator; with nSize 1 nothing is copied and
        // the result is empty.
        for (; i + 1 < nSize && szSource[i] != '\0'; ++i)
            szDestination[i] = static_cast<char>(FoldAscii(static_cast<unsigned char>(szSource[i])));
    }
    szDestination[i] = '\0';
    return szDestination;
}

bool ComputeSHA1(uint8_t *pDigest, const void *pData, size_t nLength)
{
    CSHA1 sha1;
    sha1.Reset();
    // The class takes 32-bit lengths; feed larger buffers in pieces.
    const uint8_t *pBytes = static_cast<const uint8_t *>(pData);
    constexpr size_t MAX_PIECE = 0x40000000;
    // A length of 0 skips the loop and yields the digest of empty input. A 2.5 GiB buffer goes in
    // as pieces of 1, 1 and 0.5 GiB.
    while (nLength > 0)
    {
        size_t nPiece = nLength < MAX_PIECE ? nLength : MAX_PIECE;
        sha1.Update(pBytes, static_cast<unsigned int>(nPiece));
        pBytes += nPiece;
        nLength -= nPiece;
    }
    sha1.Final();
    sha1.GetHash(pDigest);
    return true;
}

bool EndsWithNoCase(const char *szText, const char *szSuffix)
{
    if (szText == nullptr || szSuffix == nullptr)
        return false;
    size_t nText = strlen(szText);
    size_t nSuffix = strlen(szSuffix);
    // Must precede the subtraction below, which would wrap around for a suffix longer than the
    // text.
    if (nSuffix == 0 || nSuffix > nText)
        return false;
    return CompareNoCase(szText + nText - nSuffix, szSuffix) == 0;
}

bool StartsWithNoCase(const char *szText, const char *szPrefix)
{
    if (szPrefix == nullptr)
        return true;
    if (szText == nullptr)
        return szPrefix[0] == '\0';
    for (size_t i = 0; szPrefix[i] != '\0'; ++i)
    {
        // A shorter text meets its terminator here, which matches no prefix character.
        if (FoldAscii(static_cast<unsigned char>(szText[i])) != FoldAscii(static_cast<unsigned char>(szPrefix[i])))
            return false;
    }
    return true;
}

int CompareNoCase(const char *szA, const char *szB)
{
    // Null compares as an empty text, so null and "" are equal. Unsigned bytes make characters
    // above 127 sort after ASCII.
    const unsigned char *pA = reinterpret_cast<const unsigned char *>(szA != nullptr ? szA : "");
    const unsigned char *pB = reinterpret_cast<const unsigned char *>(szB != nullptr ? szB : "");
    for (;; ++pA, ++pB)
    {
        int nDiff = FoldAscii(*pA) - FoldAscii(*pB);
        // A zero difference at pA's terminator means pB ended too, so neither pointer runs past
        // its text.
        if (nDiff != 0 || *pA == '\0')
            return nDiff;
    }
}
