// The road of the operator's log lines (console and server_log.txt), and the
// bounded formatting the whole server uses. The start
// and shut-down banners and the plugin loader's errors are console-only
// printf lines, never written to the log file.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// A log line holds at most this many characters; longer text is cut.
constexpr size_t LOG_LINE_SIZE = 512;

// Formats printf-style, cut to 511 characters; prints on the console and,
// while the log file is open, appends the line to it. Text composed elsewhere
// must be passed as the argument of "%s", never as the format.
void LogPrintf(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

// Opens the log file (main passes server_log.txt in the working directory)
// for appending; false when it cannot be opened, in which case lines go to
// the console only.
bool OpenLogFile(const char *szPath);
void CloseLogFile();
bool IsLogFileOpen();

// True when the whole formatted text fitted (its length is below nSize).
// The buffer always ends with a zero (nothing is written when nSize is 0).
bool FormatBounded(char *szBuffer, size_t nSize, const char *szFormat, ...) __attribute__((format(printf, 3, 4)));

// The length of the formatted text when it fitted; nSize + 1 when it was cut;
// -1 when formatting failed. The buffer is emptied first and always ends with
// a zero (when nSize is not 0).
int FormatBoundedV(char *szBuffer, size_t nSize, const char *szFormat, va_list args);

// The bounded copy is CopyBounded in common/Utils.h.
