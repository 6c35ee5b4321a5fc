/*
 * Tests the address check of the ban list, and reading, appending and removing on real files. Each
 * fixture test gets a fresh temporary directory; SetUp only builds the paths of the list and its
 * backup, so a test starts with neither file and writes what it needs. The results are checked
 * through return codes and the exact bytes left on disk.
 */
#include "server/core/BanListFile.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
class BanListFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char szTemplate[] = "/tmp/kalo-banlist-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strDir = szTemplate;
        m_strList = m_strDir + "/kalo-svr.banlist";
        m_strBackup = m_strDir + "/kalo-svr.banlist.old";
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }

    void Write(const std::string &strPath, const std::string &strContent)
    {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the tested code opens the file. An existing file is truncated.
        std::ofstream(strPath, std::ios::binary) << strContent;
    }
    std::string Read(const std::string &strPath)
    {
        std::ifstream file(strPath, std::ios::binary);
        std::stringstream ss;
        ss << file.rdbuf();
        return ss.str();
    }
    std::vector<std::string> Tokens()
    {
        std::vector<std::string> vec;
        // Each token is copied into a string, so the result doesn't depend on how long the reader
        // keeps its buffer. The return value is dropped: a missing file simply gives an empty
        // vector here.
        ReadBanListTokens(m_strList.c_str(), [&](const char *sz) { vec.emplace_back(sz); });
        return vec;
    }

    std::string m_strDir, m_strList, m_strBackup;
};
} // namespace

TEST(BanAddress, AcceptsOnlyWhatTheTransportListCanHold)
{
    // Digits, dots and asterisks pass, up to 15 characters, and four parts are not required ("1"
    // is valid). An embedded newline or blank must be refused because the list file is split at
    // blanks, so one entry would be read back as two.
    struct
    {
        const char *szAddress;
        bool bValid;
    } aCases[] = {
        {"127.0.0.1", true},
        {"10.*.*.*", true},
        {"255.255.255.255", true}, // 15 characters
        {"1", true},
        {"*", true},
        {"", false},
        {"255.255.255.2555", false}, // 16 characters
        {"1.2.3.4\n5.6.7.8", false},
        {"1.2.3.4 ", false},
        {"host.example", false},
        {"../x", false},
        {"1.2.3.-4", false},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(IsValidBanAddress(c.szAddress), c.bValid) << '"' << c.szAddress << '"';
    EXPECT_FALSE(IsValidBanAddress(nullptr));
}

TEST_F(BanListFileTest, ReadsBlankSeparatedTokensOfAtMost19Characters)
{
    // The last token has 25 digits, so it comes back as two: the first 19, then the remaining 6
    // ("012345").
    Write(m_strList, "1.2.3.4\n  5.6.7.8\r\n\t9.9.9.9 10.0.0.1\n1234567890123456789012345\n");
    std::vector<std::string> vecExpected = {"1.2.3.4", "5.6.7.8", "9.9.9.9", "10.0.0.1", "1234567890123456789",
                                            "012345"};
    EXPECT_EQ(Tokens(), vecExpected);
}

TEST_F(BanListFileTest, MissingFileReadsNothing)
{
    bool bCalled = false;
    EXPECT_FALSE(ReadBanListTokens(m_strList.c_str(), [&](const char *) { bCalled = true; }));
    EXPECT_FALSE(bCalled);
}

TEST_F(BanListFileTest, AppendAddsOneLinePerBanDuplicatesIncluded)
{
    EXPECT_TRUE(AppendBanListEntry(m_strList.c_str(), "1.2.3.4"));
    EXPECT_TRUE(AppendBanListEntry(m_strList.c_str(), "5.6.*.*"));
    EXPECT_TRUE(AppendBanListEntry(m_strList.c_str(), "1.2.3.4"));
    EXPECT_EQ(Read(m_strList), "1.2.3.4\n5.6.*.*\n1.2.3.4\n");
}

TEST_F(BanListFileTest, AppendToAnUnwritablePlaceFails)
{
    std::string strPath = m_strDir + "/no-such-dir/kalo-svr.banlist";
    EXPECT_FALSE(AppendBanListEntry(strPath.c_str(), "1.2.3.4"));
}

TEST_F(BanListFileTest, RemoveDropsEveryEqualTokenAndKeepsTheBackup)
{
    std::string strOriginal = "1.2.3.4\n5.6.7.8\n1.2.3.4\n1.2.3.40\n";
    Write(m_strList, strOriginal);
    // An older backup must not block the removal; it is replaced by the list as it was just
    // before.
    Write(m_strBackup, "stale backup\n");
    EXPECT_EQ(RemoveFromBanListFile(m_strList.c_str(), m_strBackup.c_str(), "1.2.3.4"), UNBAN_FILE_REMOVED);
    EXPECT_EQ(Read(m_strList), "5.6.7.8\n1.2.3.40\n");
    EXPECT_EQ(Read(m_strBackup), strOriginal);
}

TEST_F(BanListFileTest, RemoveOfAnAbsentAddressRewritesTheFileUnchanged)
{
    // The indentation disappears in the result: the tokens and their order are kept, while the
    // blanks around them are normalised to one token per line.
    Write(m_strList, "1.2.3.4\n  5.6.7.8\n");
    EXPECT_EQ(RemoveFromBanListFile(m_strList.c_str(), m_strBackup.c_str(), "9.9.9.9"), UNBAN_FILE_NOT_FOUND);
    EXPECT_EQ(Read(m_strList), "1.2.3.4\n5.6.7.8\n");
    EXPECT_TRUE(std::filesystem::exists(m_strBackup));
}

TEST_F(BanListFileTest, RemoveWithoutAFileReportsTheRenameFailure)
{
    // With nothing to rename the removal stops early, and must not leave a new empty list behind.
    EXPECT_EQ(RemoveFromBanListFile(m_strList.c_str(), m_strBackup.c_str(), "1.2.3.4"), UNBAN_FILE_RENAME_FAILED);
    EXPECT_FALSE(std::filesystem::exists(m_strList));
}

TEST_F(BanListFileTest, RewriteThatCannotBeCompletedPutsTheBackupBack)
{
    // A file-size limit below the list's size makes the rewrite fail part-way
    // (EFBIG instead of the signal), after the rename has happened.
    std::string strOriginal;
    // Ten lines of 9 bytes and forty of 10 make 490 bytes, far above the limit of 64 set below.
    for (int i = 0; i < 50; ++i)
        strOriginal += "10.0.0." + std::to_string(i) + "\n";
    Write(m_strList, strOriginal);

    struct rlimit oldLimit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit smallLimit = oldLimit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    smallLimit.rlim_cur = 64;
    // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit
    // takes effect.
    auto pfnOld = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
    EUnbanFileResult eResult = RemoveFromBanListFile(m_strList.c_str(), m_strBackup.c_str(), "10.0.0.3");
    // The limit and the signal action apply to the whole process, so both are restored before the
    // checks, which read files and may report failures.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, pfnOld);

    EXPECT_EQ(eResult, UNBAN_FILE_REWRITE_FAILED);
    EXPECT_EQ(Read(m_strList), strOriginal);
}
