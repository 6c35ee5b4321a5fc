// The ban-list file: the operator's record of banned addresses, one per line,
// read at start-up into the transport's ban list, appended to on every ban
// and rewritten without an address on an unban (the previous file is kept as
// the backup). Nothing but the address is stored.
#pragma once

#include <cstddef>
#include <functional>

constexpr const char *BAN_LIST_FILE = "kalo-svr.banlist";
constexpr const char *BAN_LIST_BACKUP_FILE = "kalo-svr.banlist.old";

// The file is read as blank-separated tokens of at most this many characters
// (a longer run of non-blank characters reads as several tokens).
constexpr size_t BAN_TOKEN_MAX_LENGTH = 19;
// What the transport's ban list can hold: a dotted address of at most 15
// characters, each part a number or the wildcard '*'.
constexpr size_t BAN_ADDRESS_MAX_LENGTH = 15;

// True for 1 to 15 characters of digits, dots and '*'. Anything else could
// never match a connection, and in the file it could break the one-address-
// per-line format, so it is refused before anything is changed.
bool IsValidBanAddress(const char *szAddress);

// The transport matches a pattern from its start and takes a '*' where the
// first character differs as matching the rest of the address. A pattern
// that begins with '*' (such as "*" or "*.*.*.*") therefore bans every
// address, and is refused by every way in, while a range such as "10.1.*.*"
// is not.
bool MatchesEveryAddress(const char *szAddress);

// Calls fnToken for every token of the file, in order; false (and no call)
// when the file cannot be opened.
bool ReadBanListTokens(const char *szPath, const std::function<void(const char *)> &fnToken);

// Appends the address and a line break; false when the file cannot be opened
// or written.
bool AppendBanListEntry(const char *szPath, const char *szAddress);

enum EUnbanFileResult
{
    UNBAN_FILE_REMOVED,        // at least one line held the address; the file was rewritten without it
    UNBAN_FILE_NOT_FOUND,      // no line held it; the file was rewritten unchanged
    UNBAN_FILE_RENAME_FAILED,  // the file could not be moved to the backup (or does not exist)
    UNBAN_FILE_REWRITE_FAILED, // the backup could not be read or the new file written; the backup was put back
};

// Deletes an old backup, renames the file to the backup, and writes every
// token that differs from the address (exact comparison) to a new file. When
// the new file cannot be completed the backup is renamed back over it, so no
// ban is ever lost from the file.
EUnbanFileResult RemoveFromBanListFile(const char *szPath, const char *szBackupPath, const char *szAddress);
