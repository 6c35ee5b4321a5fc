/*
 * Tests the file catalogue that maps content digests to slots and names to slots. CServerFileList
 * scans its folder during construction, so most tests lay out files in a CTempDir first and then
 * inspect the finished store. CTestFileList exposes the base class instead, where files are added
 * by hand or by an explicit Scan() and BuildNameIndex() is called separately. Digest order runs
 * through the expectations: it fixes the order of the listing and decides which file keeps a
 * contested name.
 */
#include "common/NetFileList.h"
#include "server/network/ServerFileList.h"
#include "tests/unit/store/StoreTest.h"
#include "tests/unit/util/TempDir.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
using VCatalogue = std::vector<std::pair<SFileDigest, std::string>>;

// Flattens the store into digest and name pairs in the order of CollectFiles, so that comparing
// two results also compares their order. A slot with several names appears once for each name.
VCatalogue Catalogue(const CServerFileList &Store)
{
    std::vector<SNetFileEntry> vecFiles;
    Store.CollectFiles(vecFiles);
    VCatalogue vecOut;
    for (const SNetFileEntry &Entry : vecFiles)
        vecOut.emplace_back(MakeFileDigest(Entry.pDigest), Entry.szName);
    return vecOut;
}

// Returns the keys in the index's own iteration order, which the tests compare as well.
std::vector<std::string> Keys(const CNetFileList &List)
{
    std::vector<std::string> vecKeys;
    for (const auto &Entry : List.GetNameIndex())
        vecKeys.push_back(Entry.first);
    return vecKeys;
}

// A catalogue that lets a test add files by hand.
class CTestFileList : public CNetFileList
{
public:
    using CNetFileList::CNetFileList;
    // The names reported as duplicates, in the order of the calls.
    std::vector<std::string> m_vecDuplicates;

protected:
    // BuildNameIndex(true) reports each name it drops through this hook. The name is copied into a
    // string, so the pointer need not outlive the call.
    void OnDuplicateName(const char *szName) override { m_vecDuplicates.push_back(szName); }
};
}

TEST(NetFileList, OneContentUnderTwoNamesIsOneSlot)
{
    CTempDir Dir;
    Dir.WriteFile("store/sub/b.txt", "same");
    Dir.WriteFile("store/a.txt", "same");
    Dir.WriteFile("store/c.txt", "other");
    CServerFileList Store(Dir.PathOf("store").c_str());

    EXPECT_EQ(Store.GetSlotCount(), 2u);
    SFileDigest Same = DigestOf("same"), Other = DigestOf("other");
    VCatalogue vecExpected = {{Same, "a.txt"}, {Same, "sub/b.txt"}};
    // The listing is ordered by digest, and which of the two digests is smaller is not obvious
    // from the contents. The position of c.txt is therefore worked out here: before both names of
    // the shared slot or after them.
    vecExpected.insert(Other < Same ? vecExpected.begin() : vecExpected.end(), {Other, "c.txt"});
    EXPECT_EQ(Catalogue(Store), vecExpected);

    char szPath[260];
    const char *szName = nullptr;
    // Starts at a value no file can have, so the 4 checked below must come from the call.
    int32_t nSize = -1;
    // The slot has two names; the path and the name returned belong to the first of them, a.txt.
    ASSERT_TRUE(Store.FindByDigest(Same.data(), szPath, sizeof(szPath), &szName, &nSize));
    EXPECT_EQ(std::string(szPath), Dir.PathOf("store/a.txt"));
    EXPECT_STREQ(szName, "a.txt");
    EXPECT_EQ(nSize, 4);

    SFileDigest Unknown = DigestOf("not there");
    EXPECT_FALSE(Store.FindByDigest(Unknown.data(), szPath, sizeof(szPath), &szName, &nSize));
}

TEST(NetFileList, NamesDifferingOnlyInCaseKeepTheSmallerDigest)
{
    CTempDir Dir;
    Dir.WriteFile("store/Readme.txt", "first");
    Dir.WriteFile("store/readme.txt", "second");
    CServerFileList Store(Dir.PathOf("store").c_str());

    SFileDigest First = DigestOf("first"), Second = DigestOf("second");
    // The digests decide the winner, not the order in which the folder is read, so the expectation
    // is computed rather than fixed to one name.
    bool bFirstWins = First < Second;
    ASSERT_EQ(Store.GetSlotCount(), 1u);
    EXPECT_EQ(Catalogue(Store), (VCatalogue{bFirstWins ? std::make_pair(First, std::string("Readme.txt"))
                                                       : std::make_pair(Second, std::string("readme.txt"))}));
    // The index key is folded to lower case, while the catalogue entry above keeps the spelling
    // found on disk.
    EXPECT_EQ(Keys(Store), (std::vector<std::string>{"readme.txt"}));
    // The losing file had no other name, so its whole slot is gone and its digest can no longer be
    // found.
    EXPECT_EQ(Store.FindSlot(bFirstWins ? Second : First), nullptr);
}

TEST(NetFileList, EmptyFileMissingRootAndRootSpelling)
{
    CTempDir Dir;
    Dir.WriteFile("store/empty.bin", "");
    Dir.WriteFile("store/x/y.bin", "y");
    CServerFileList Plain(Dir.PathOf("store").c_str());
    // Trailing slashes are cut from the root, so both spellings give the same catalogue and the
    // same GetRoot().
    CServerFileList Slashed(Dir.PathOf("store//").c_str());

    const CNetFileSlot *pEmpty = Plain.FindSlot(DigestOf(""));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetSize(), 0);
    EXPECT_STREQ(pEmpty->GetFirstName(), "empty.bin");
    // The server's catalogue does not hold contents.
    EXPECT_EQ(pEmpty->GetContents(), nullptr);

    EXPECT_EQ(Catalogue(Plain), Catalogue(Slashed));
    EXPECT_STREQ(Slashed.GetRoot(), Dir.PathOf("store").c_str());

    // A root that does not exist gives an empty catalogue, not an error.
    CServerFileList Missing(Dir.PathOf("nothing").c_str());
    EXPECT_EQ(Missing.GetSlotCount(), 0u);
    EXPECT_TRUE(Catalogue(Missing).empty());
}

TEST(NetFileList, ListNamesWithPrefix)
{
    CTempDir Dir;
    Dir.WriteFile("store/Vehicles/A.7z", "a");
    Dir.WriteFile("store/vehicles/sub/b.7z", "b");
    // This folder and the file vehicles.txt begin with the same letters but lack the slash at that
    // place, so the prefix "vehicles/" must not match them.
    Dir.WriteFile("store/vehiclesx/c.7z", "c");
    Dir.WriteFile("store/vehicles.txt", "d");
    Dir.WriteFile("store/weapons/w.7z", "w");
    CServerFileList Store(Dir.PathOf("store").c_str());

    std::vector<const char *> vecNames;
    Store.ListNamesWithPrefix(vecNames, "vehicles/");
    std::vector<std::string> vecGot(vecNames.begin(), vecNames.end());
    // The names come back in lower case, so Vehicles/A.7z on disk is returned as vehicles/a.7z and
    // matches the lower-case prefix.
    EXPECT_EQ(vecGot, (std::vector<std::string>{"vehicles/a.7z", "vehicles/sub/b.7z"}));

    vecNames.clear();
    Store.ListNamesWithPrefix(vecNames, "nothing/");
    EXPECT_TRUE(vecNames.empty());
    Store.ListNamesWithPrefix(vecNames, "");
    EXPECT_EQ(vecNames.size(), 5u);
}

TEST(NetFileList, LongNamesAndHugeFilesAreLeftOutWithALogLine)
{
    CTempDir Dir;
    std::string strFits = "d/" + std::string(125, 'f');    // 127 characters
    std::string strTooLong = "d/" + std::string(126, 'g'); // 128 characters
    Dir.WriteFile("store/" + strFits, "fits");
    Dir.WriteFile("store/" + strTooLong, "too long");
    Dir.WriteFile("store/huge.bin", "");
    // 0x80000000 bytes is 2147483648, one more than an int32_t size can hold. Where the file
    // system supports sparse files, growing the file this way takes hardly any disk space.
    std::filesystem::resize_file(Dir.PathOf("store/huge.bin"), 0x80000000ull);

    // The capture has to surround the constructor, because the scan and its log lines happen
    // there.
    testing::internal::CaptureStdout();
    CServerFileList Store(Dir.PathOf("store").c_str());
    std::string strOutput = testing::internal::GetCapturedStdout();

    EXPECT_EQ(Catalogue(Store), (VCatalogue{{DigestOf("fits"), strFits}}));
    // The log names the file relative to the root, and the newline in the search text proves that
    // the name was not cut.
    EXPECT_NE(strOutput.find("Not offering store file (name longer than 127 characters): " + strTooLong + "\n"),
              std::string::npos)
        << strOutput;
    EXPECT_NE(strOutput.find("Not offering store file (2 GiB or larger): huge.bin\n"), std::string::npos) << strOutput;
}

TEST(NetFileList, SpecialFilesAndDirectoryLinksAreNotScanned)
{
    CTempDir Dir;
    Dir.WriteFile("store/real/f.txt", "f");
    // Opening a pipe for reading normally blocks until a writer appears, so a scan that tried to
    // read it could hang the test.
    ASSERT_EQ(mkfifo(Dir.PathOf("store/pipe").c_str(), 0600), 0);
    // This link leads back to the store itself; following it would find f.txt again under ever
    // longer names.
    std::filesystem::create_directory_symlink(Dir.PathOf("store"), Dir.PathOf("store/real/loop"));
    // Following this link would walk the whole file system.
    std::filesystem::create_directory_symlink("/", Dir.PathOf("store/root"));
    CServerFileList Store(Dir.PathOf("store").c_str());
    EXPECT_EQ(Catalogue(Store), (VCatalogue{{DigestOf("f"), "real/f.txt"}}));
}

TEST(NetFileList, AddFileKeepsTheFirstContentOfADigest)
{
    CTestFileList List("root/");
    EXPECT_STREQ(List.GetRoot(), "root");
    SFileDigest Digest = DigestOf("abc");
    std::unique_ptr<uint8_t[]> pFirst(new uint8_t[3]{'a', 'b', 'c'});
    // Ownership moves into the list with the next call, so the raw address is kept to recognise
    // the buffer later.
    const uint8_t *pFirstRaw = pFirst.get();
    CNetFileSlot *pSlot = List.AddFile(Digest, "one", std::move(pFirst), 3);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->GetContents(), pFirstRaw);

    // A second buffer for the same digest is freed; the first size stays.
    EXPECT_EQ(List.AddFile(Digest, "two", std::unique_ptr<uint8_t[]>(new uint8_t[5]()), 5), pSlot);
    // Handing the slot its own buffer back must not free it.
    EXPECT_EQ(List.AddFile(Digest, "three", std::unique_ptr<uint8_t[]>(const_cast<uint8_t *>(pFirstRaw)), 3), pSlot);
    EXPECT_EQ(pSlot->GetContents(), pFirstRaw);
    // The size stays 3 although the call for "two" passed 5, since size and contents belong
    // together and both come from the first call.
    EXPECT_EQ(pSlot->GetSize(), 3);
    // The contents are kept once, but every call added its name, in the order of the calls.
    ASSERT_EQ(pSlot->GetInstanceCount(), 3u);
    EXPECT_STREQ(pSlot->GetInstance(2)->GetName(), "three");
    EXPECT_EQ(List.GetSlotCount(), 1u);
}

TEST(NetFileList, NameIndexWithAndWithoutDroppingDuplicates)
{
    // Two names that agree in their first 127 characters become one key.
    std::string strLongA = std::string(127, 'n') + "A";
    std::string strLongB = std::string(127, 'n') + "B";
    // Hand-made digests fix the order in advance: twenty bytes of 0x01 sort before twenty bytes of
    // 0xF0.
    SFileDigest Low = MakeFileDigest(std::vector<uint8_t>(20, 0x01).data());
    SFileDigest High = MakeFileDigest(std::vector<uint8_t>(20, 0xF0).data());

    for (bool bDrop : {false, true})
    {
        CTestFileList List("root");
        // High is added before Low on purpose. If the order of adding decided, High would win the
        // shared names and the checks below would fail.
        List.AddFile(High, "Shared.TXT", nullptr, 1);
        List.AddFile(High, strLongB.c_str(), nullptr, 1);
        List.AddFile(Low, "shared.txt", nullptr, 2);
        List.AddFile(Low, strLongA.c_str(), nullptr, 2);
        List.AddFile(High, "own.txt", nullptr, 1);
        List.BuildNameIndex(bDrop);

        // Five added names shrink to three keys: the two spellings of shared.txt fold together,
        // and the two long names become equal once cut to 127 characters.
        EXPECT_EQ(Keys(List), (std::vector<std::string>{std::string(127, 'n'), "own.txt", "shared.txt"}));
        // The slot of the smaller digest is walked first and keeps both keys.
        EXPECT_EQ(List.GetNameIndex().at("shared.txt"), List.FindSlot(Low));
        EXPECT_EQ(List.GetNameIndex().at(std::string(127, 'n')), List.FindSlot(Low));
        const CNetFileSlot *pHigh = List.FindSlot(High);
        ASSERT_NE(pHigh, nullptr);
        if (bDrop)
        {
            // Dropped names are reported with their own upper and lower case, but already cut to
            // 127 characters.
            EXPECT_EQ(List.m_vecDuplicates, (std::vector<std::string>{"Shared.TXT", std::string(127, 'n')}));
            ASSERT_EQ(pHigh->GetInstanceCount(), 1u);
            EXPECT_STREQ(pHigh->GetFirstName(), "own.txt");
        }
        else
        {
            EXPECT_TRUE(List.m_vecDuplicates.empty());
            // Without dropping, the slot keeps all its names even though two of the keys lead to
            // the other slot.
            EXPECT_EQ(pHigh->GetInstanceCount(), 3u);
        }
    }

    // With dropping, a slot that loses its only name is removed.
    CTestFileList List("root");
    // Both names fold to "same". Low is walked first and takes the key, which leaves High without
    // a name.
    List.AddFile(High, "Same", nullptr, 1);
    List.AddFile(Low, "same", nullptr, 1);
    List.BuildNameIndex(true);
    EXPECT_EQ(List.GetSlotCount(), 1u);
    EXPECT_EQ(List.FindSlot(High), nullptr);
}

TEST(NetFileList, BaseCatalogueKeepsContentsAndScansOnce)
{
    CTempDir Dir;
    Dir.WriteFile("root/f.bin", "payload");
    // The base class loads file contents into memory, unlike the server's list, and scans only
    // when Scan() is called.
    CTestFileList List(Dir.PathOf("root").c_str());
    List.Scan();
    const CNetFileSlot *pSlot = List.FindSlot(DigestOf("payload"));
    ASSERT_NE(pSlot, nullptr);
    ASSERT_NE(pSlot->GetContents(), nullptr);
    // The length is given explicitly because the contents are raw bytes, not a terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(pSlot->GetContents()), 7), "payload");

    // Written after the first scan. The second Scan() must do nothing, so this file does not show
    // up and the slot count stays 1.
    Dir.WriteFile("root/g.bin", "later");
    List.Scan();
    EXPECT_TRUE(List.IsScanned());
    EXPECT_EQ(List.GetSlotCount(), 1u);
}

TEST(NetFileList, FindByDigestCutsThePathToItsBuffer)
{
    CTempDir Dir;
    Dir.WriteFile("store/abcdef.txt", "z");
    CServerFileList Store(Dir.PathOf("store").c_str());
    std::string strFull = Dir.PathOf("store/abcdef.txt");
    char szPath[8];
    // Filling the buffer first makes sure the terminator checked below was written by the call and
    // was not there by chance.
    memset(szPath, 'x', sizeof(szPath));
    // The name and size outputs are optional; null skips them. Of the 8 bytes, 7 hold the start of
    // the path and the last one the terminator.
    ASSERT_TRUE(Store.FindByDigest(DigestOf("z").data(), szPath, sizeof(szPath), nullptr, nullptr));
    EXPECT_EQ(std::string(szPath), strFull.substr(0, 7));
}
