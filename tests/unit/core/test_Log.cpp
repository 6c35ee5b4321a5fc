/*
 * Checks the bounded copy and format helpers right at their size limits, then the log printer's
 * output on the console and in a file. Buffers are prefilled with known characters so that a
 * missing terminator or a write past the given size shows up. The log file is state shared by the
 * whole process, so the test that opens it also closes it before the next one runs.
 */
#include "server/core/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "common/Utils.h"

namespace
{
TEST(CopyBounded, FitsCutsAndRefusesNoRoom)
{
    struct SCase
    {
        const char *m_szSource;
        size_t m_nSize;
        bool m_bFitted;
        const char *m_szExpected;
    };
    // The size counts the terminator: "abc" fits in 4 bytes, is cut to "ab" in 3, and leaves only
    // the terminator in 1.
    const SCase cases[] = {
        {"abc", 4, true, "abc"}, {"abc", 3, false, "ab"},  {"abc", 1, false, ""},
        {"", 1, true, ""},       {"abc", 16, true, "abc"},
    };
    for (const SCase &c : cases)
    {
        char szBuffer[16];
        memset(szBuffer, '#', sizeof(szBuffer));
        EXPECT_EQ(CopyBounded(szBuffer, c.m_szSource, c.m_nSize), c.m_bFitted) << c.m_szSource << " " << c.m_nSize;
        EXPECT_STREQ(szBuffer, c.m_szExpected);
        // The rest of the destination is zero-filled, nothing beyond it.
        for (size_t i = strlen(c.m_szExpected); i < c.m_nSize; ++i)
        {
            EXPECT_EQ(szBuffer[i], '\0');
        }
        // With size 16 the whole array is in use, so there is no byte behind it to look at.
        if (c.m_nSize < sizeof(szBuffer))
        {
            EXPECT_EQ(szBuffer[c.m_nSize], '#');
        }
    }
    char szUntouched[4] = {'x', 'y', 'z', '\0'};
    EXPECT_FALSE(CopyBounded(szUntouched, "abc", 0));
    EXPECT_STREQ(szUntouched, "xyz");
}

// FormatBoundedV takes a va_list, which a test body can't build itself; this variadic wrapper
// passes its arguments on and returns the result unchanged.
int FormatV(char *szBuffer, size_t nSize, const char *szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    int nResult = FormatBoundedV(szBuffer, nSize, szFormat, args);
    va_end(args);
    return nResult;
}

TEST(FormatBounded, ReportsFitAndCut)
{
    char szBuffer[16];
    EXPECT_TRUE(FormatBounded(szBuffer, sizeof(szBuffer), "%s-%d", "id", 42));
    EXPECT_STREQ(szBuffer, "id-42");
    // "id-42" needs 6 bytes with its terminator, so a size of 5 loses the last digit.
    EXPECT_FALSE(FormatBounded(szBuffer, 5, "%s-%d", "id", 42));
    EXPECT_STREQ(szBuffer, "id-4");
    // Exactly size - 1 characters still fit.
    EXPECT_TRUE(FormatBounded(szBuffer, 6, "%s-%d", "id", 42));
    memcpy(szBuffer, "keep", 5);
    EXPECT_FALSE(FormatBounded(szBuffer, 0, "%d", 1));
    EXPECT_STREQ(szBuffer, "keep");
}

TEST(FormatBoundedV, AnswersLengthOrSizePlusOne)
{
    char szBuffer[16];
    // Ten characters into 8 bytes keep 7 and answer 8 + 1 = 9, not the full length as vsnprintf
    // would. A text that fits answers at most size - 1, so a result above the size means it was
    // cut.
    EXPECT_EQ(FormatV(szBuffer, 8, "%s", "0123456789"), 9);
    EXPECT_STREQ(szBuffer, "0123456");
    EXPECT_EQ(FormatV(szBuffer, 11, "%s", "0123456789"), 10);
    EXPECT_STREQ(szBuffer, "0123456789");
    EXPECT_EQ(FormatV(szBuffer, 10, "%s", "0123456789"), 11);
    EXPECT_EQ(FormatV(szBuffer, 8, "%s", ""), 0);
    EXPECT_STREQ(szBuffer, "");
    // No room at all: nothing is written and the text counts as cut.
    memcpy(szBuffer, "keep", 5);
    EXPECT_EQ(FormatV(szBuffer, 0, "%s", "abc"), 1);
    EXPECT_STREQ(szBuffer, "keep");
}

TEST(FormatBoundedV, FailedFormattingAnswersMinusOneAndTerminates)
{
    // A wide character the C locale cannot convert makes the formatter fail.
    const wchar_t szWide[] = {0x20AC, 0};
    char szBuffer[8];
    // Without this fill a zero byte already in the buffer could pass for the terminator the checks
    // below look for.
    memset(szBuffer, '#', sizeof(szBuffer));
    EXPECT_EQ(FormatV(szBuffer, sizeof(szBuffer), "ab%ls", szWide), -1);
    // Only the presence of a terminator is required; how much of "ab" remains after the failure is
    // left open.
    EXPECT_NE(memchr(szBuffer, '\0', sizeof(szBuffer)), nullptr);
    EXPECT_FALSE(FormatBounded(szBuffer, sizeof(szBuffer), "ab%ls", szWide));
    EXPECT_NE(memchr(szBuffer, '\0', sizeof(szBuffer)), nullptr);
}

std::string ReadWholeFile(const std::string &strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LogPrintf, CutsLongLinesOnConsoleAndInFile)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    std::string strPath = (std::filesystem::temp_directory_path() / ("kalo-log-" + std::to_string(getpid()))).string();
    std::filesystem::remove(strPath);
    ASSERT_TRUE(OpenLogFile(strPath.c_str()));
    EXPECT_TRUE(IsLogFileOpen());
    std::string strLong(600, 'L');
    testing::internal::CaptureStdout();
    LogPrintf("%s", strLong.c_str());
    // The percent signs arrive as an argument and must come out literally, which shows that the
    // finished line isn't used as a format again.
    LogPrintf("%s", "100% plain %s %n");
    std::string strConsole = testing::internal::GetCapturedStdout();
    // Flushed per line: the file holds both lines before it is closed.
    std::string strFile = ReadWholeFile(strPath);
    CloseLogFile();
    EXPECT_FALSE(IsLogFileOpen());
    // Of the 600 letters 511 remain, and the newline is added after the cut, so even a cut line
    // ends properly.
    std::string strExpected = std::string(511, 'L') + "\n" + "100% plain %s %n\n";
    EXPECT_EQ(strConsole, strExpected);
    EXPECT_EQ(strFile, strExpected);
    std::filesystem::remove(strPath);
}

TEST(LogPrintf, WithoutLogFileGoesToConsoleOnly)
{
    // The failed open is the precondition: no log file is in use, yet the line must still reach
    // the console.
    ASSERT_FALSE(OpenLogFile("/nonexistent-dir/server_log.txt"));
    testing::internal::CaptureStdout();
    LogPrintf("line %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 7\n");
}
} // namespace
