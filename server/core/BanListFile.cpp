#include "server/core/BanListFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool IsValidBanAddress(const char *szAddress)
{
    if (szAddress == nullptr)
        return false;
    size_t nLength = 0;
    for (; szAddress[nLength] != '\0'; ++nLength)
    {
        char c = szAddress[nLength];
        if (nLength >= BAN_ADDRESS_MAX_LENGTH)
            return false;
        if (!(c >= '0' && c <= '9') && c != '.' && c != '*')
            return false;
    }
    return nLength > 0;
}

bool MatchesEveryAddress(const char *szAddress)
{
    return szAddress != nullptr && szAddress[0] == '*';
}

// Reads the next token of at most BAN_TOKEN_MAX_LENGTH characters; false at
// the end of the file.
static bool ReadToken(FILE *pFile, char (&szToken)[BAN_TOKEN_MAX_LENGTH + 1])
{
    int c = fgetc(pFile);
    while (c != EOF && isspace(c))
        c = fgetc(pFile);
    if (c == EOF)
        return false;
    size_t nLength = 0;
    while (c != EOF && !isspace(c))
    {
        szToken[nLength++] = static_cast<char>(c);
        if (nLength == BAN_TOKEN_MAX_LENGTH)
            break;
        c = fgetc(pFile);
    }
    // A blank that ended the token is not part of the next one either, so
    // nothing needs to be pushed back.
    szToken[nLength] = '\0';
    return true;
}

bool ReadBanListTokens(const char *szPath, const std::function<void(const char *)> &fnToken)
{
    FILE *pFile = fopen(szPath, "r");
    if (pFile == nullptr)
        return false;
    char szToken[BAN_TOKEN_MAX_LENGTH + 1];
    while (ReadToken(pFile, szToken))
        fnToken(szToken);
    fclose(pFile);
    return true;
}

bool AppendBanListEntry(const char *szPath, const char *szAddress)
{
    FILE *pFile = fopen(szPath, "a");
    if (pFile == nullptr)
        return false;
    bool bWritten = fprintf(pFile, "%s\n", szAddress) > 0;
    bool bClosed = fclose(pFile) == 0;
    return bWritten && bClosed;
}

// Copies every token but the address; false when anything could not be
// written. bFound tells whether the address was left out.
static bool CopyTokensWithout(FILE *pFrom, FILE *pTo, const char *szAddress, bool &bFound)
{
    char szToken[BAN_TOKEN_MAX_LENGTH + 1];
    bFound = false;
    while (ReadToken(pFrom, szToken))
    {
        if (strcmp(szToken, szAddress) == 0)
        {
            bFound = true;
            continue;
        }
        if (fprintf(pTo, "%s\n", szToken) < 0)
            return false;
    }
    return ferror(pFrom) == 0;
}

EUnbanFileResult RemoveFromBanListFile(const char *szPath, const char *szBackupPath, const char *szAddress)
{
    remove(szBackupPath);
    if (rename(szPath, szBackupPath) != 0)
        return UNBAN_FILE_RENAME_FAILED;

    FILE *pBackup = fopen(szBackupPath, "r");
    FILE *pNew = pBackup != nullptr ? fopen(szPath, "w") : nullptr;
    bool bFound = false;
    bool bComplete = pNew != nullptr && CopyTokensWithout(pBackup, pNew, szAddress, bFound);
    if (pNew != nullptr && fclose(pNew) != 0)
        bComplete = false;
    if (pBackup != nullptr)
        fclose(pBackup);

    if (!bComplete)
    {
        // The backup holds every ban; it becomes the list again, replacing
        // whatever part of the new file was written.
        rename(szBackupPath, szPath);
        return UNBAN_FILE_REWRITE_FAILED;
    }
    return bFound ? UNBAN_FILE_REMOVED : UNBAN_FILE_NOT_FOUND;
}
