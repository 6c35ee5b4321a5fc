/*
 * Tests the folder listing that CDirectoryIterator gives through Open, Next and Close. The helper
 * List runs one complete pass and returns each name with its directory flag, so most tests compare
 * a whole listing at once, order included. The last test drives the iterator by hand to pin down
 * what it returns before, between and after listings.
 */
#include "common/DirectoryIterator.h"
#include "tests/unit/util/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Entries stay in the order Next() delivers them, since that order is part of what is tested.
std::vector<std::pair<std::string, bool>> List(const std::string &strFolder)
{
    std::vector<std::pair<std::string, bool>> vecOut;
    CDirectoryIterator It;
    It.Open(strFolder.c_str());
    while (It.Next())
        vecOut.emplace_back(It.GetName(), It.IsDirectory());
    It.Close();
    return vecOut;
}
}

TEST(DirectoryIterator, SubFoldersOnly)
{
    CTempDir Dir;
    // Created in reverse, so the order of creation cannot pass for the sorted one.
    fs::create_directory(Dir.Path() + "/b");
    fs::create_directory(Dir.Path() + "/a");
    using V = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(List(Dir.Path()), (V{{"a", true}, {"b", true}}));
}

TEST(DirectoryIterator, SortedByteWiseWithHiddenEntriesAndNoDots)
{
    CTempDir Dir;
    // Byte order puts capitals before the underscore and that before small letters. The name
    // starting with 0xC3 must come last, which needs unsigned bytes: as a negative char it would
    // sort first.
    for (const char *szName : {"b.txt", "B.txt", ".hidden", "a", "\xC3\xA9.txt", "_x"})
        Dir.WriteFile(szName);
    fs::create_directory(Dir.Path() + "/Sub");
    using V = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(List(Dir.Path()), (V{{".hidden", false},
                                   {"B.txt", false},
                                   {"Sub", true},
                                   {"_x", false},
                                   {"a", false},
                                   {"b.txt", false},
                                   {"\xC3\xA9.txt", false}}));
}

TEST(DirectoryIterator, LinksToDirectoriesAreLeftOutLinksToFilesListed)
{
    CTempDir Dir;
    fs::create_directory(Dir.Path() + "/real");
    Dir.WriteFile("real/f.txt");
    // Points back to its own parent folder; a walk that listed it as a directory would never end.
    fs::create_directory_symlink(Dir.Path(), Dir.Path() + "/real/loop");
    fs::create_symlink(Dir.Path() + "/real/f.txt", Dir.Path() + "/filelink");
    fs::create_symlink(Dir.Path() + "/nowhere", Dir.Path() + "/dangling");
    using V = std::vector<std::pair<std::string, bool>>;
    // The dangling link has no target that could be a directory, so it is listed like a file. The
    // link "loop" is missing from the listing below.
    EXPECT_EQ(List(Dir.Path()), (V{{"dangling", false}, {"filelink", false}, {"real", true}}));
    EXPECT_EQ(List(Dir.Path() + "/real"), (V{{"f.txt", false}}));
}

TEST(DirectoryIterator, MissingFolderAndStateOutsideAListing)
{
    CTempDir Dir;
    CDirectoryIterator It;
    EXPECT_EQ(It.GetName(), nullptr);
    EXPECT_FALSE(It.IsDirectory());
    // The iterator is opened three times in this test without a Close() in between; each Open
    // starts a fresh listing.
    It.Open((Dir.Path() + "/missing").c_str());
    EXPECT_FALSE(It.Next());
    It.Open(nullptr);
    EXPECT_FALSE(It.Next());

    fs::create_directory(Dir.Path() + "/only");
    It.Open(Dir.Path().c_str());
    ASSERT_TRUE(It.Next());
    EXPECT_STREQ(It.GetName(), "only");
    EXPECT_FALSE(It.Next());
    // The end stays the end; nothing is current after it.
    EXPECT_FALSE(It.Next());
    EXPECT_EQ(It.GetName(), nullptr);
    EXPECT_FALSE(It.IsDirectory());
    It.Close();
    // After Close() there is nothing to step through, even though the folder still has an entry.
    EXPECT_FALSE(It.Next());
}
