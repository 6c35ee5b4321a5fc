/*
 * Checks the bytes that WriteJoinCatalogue produces from a scanned store folder. The first two
 * tests fill a temporary folder, let CServerFileList scan it, write the catalogue and decode it
 * again with ReadCatalogue. The result is compared with Expected, which asks the store directly,
 * so content and order must both agree. The last test covers the two cases in which there is
 * nothing to offer.
 */
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/network/ServerFileList.h"
#include "tests/unit/util/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
using VEntries = std::vector<std::pair<SFileDigest, std::string>>;

// Reads a catalogue back; bWhole is set when the reader consumed exactly
// what was written.
VEntries ReadCatalogue(const CWireWriter &Writer, bool &bWhole)
{
    CWireReader Reader(Writer.GetData(), Writer.GetByteLength());
    VEntries vecOut;
    // The count is a single byte, so a catalogue can name at most 255 entries.
    int nCount = Reader.ReadUInt8();
    for (int i = 0; i < nCount; ++i)
    {
        SFileDigest Digest;
        Reader.ReadBytes(Digest.data(), Digest.size());
        char szName[256];
        Reader.ReadText(szName, sizeof(szName), 8);
        vecOut.emplace_back(Digest, szName);
    }
    // Unread bits fail the check too, so stray bytes behind the last entry are noticed.
    bWhole = !Reader.HasFailed() && Reader.GetUnreadBits() == 0;
    return vecOut;
}

// Keeps the order CollectFiles delivers and cuts the list after nMax entries, as the writer is
// expected to do.
VEntries Expected(const CServerFileList &Store, size_t nMax)
{
    std::vector<SNetFileEntry> vecFiles;
    Store.CollectFiles(vecFiles);
    VEntries vecOut;
    for (size_t i = 0; i < vecFiles.size() && i < nMax; ++i)
        vecOut.emplace_back(MakeFileDigest(vecFiles[i].pDigest), vecFiles[i].szName);
    return vecOut;
}
}

TEST(JoinCatalogue, MoreThan255EntriesOfferTheFirst255InDigestOrder)
{
    CTempDir Dir;
    // Every file gets its own content, because files with equal content would share a slot and the
    // count of 300 below would not be reached.
    for (int i = 0; i < 300; ++i)
        Dir.WriteFile("store/dir" + std::to_string(i % 3) + "/f" + std::to_string(i), "content " + std::to_string(i));
    CServerFileList Store(Dir.PathOf("store").c_str());
    ASSERT_EQ(Store.GetSlotCount(), 300u);

    CWireWriter Writer;
    EXPECT_EQ(WriteJoinCatalogue(Writer, &Store), 255);
    bool bWhole = false;
    VEntries vecGot = ReadCatalogue(Writer, bWhole);
    EXPECT_TRUE(bWhole);
    ASSERT_EQ(vecGot.size(), 255u);
    EXPECT_EQ(vecGot, Expected(Store, 255));
    // The strict comparison holds only because no two files here share a digest.
    for (size_t i = 1; i < vecGot.size(); ++i)
        EXPECT_LT(vecGot[i - 1].first, vecGot[i].first);
}

TEST(JoinCatalogue, SharedContentEmptyFileAndSubFolders)
{
    CTempDir Dir;
    Dir.WriteFile("store/a.txt", "same");
    Dir.WriteFile("store/deep/er/b.txt", "same");
    Dir.WriteFile("store/empty", "");
    CServerFileList Store(Dir.PathOf("store").c_str());

    CWireWriter Writer;
    // The count is of names, not of slots: two of the three files share one digest and are still
    // listed separately.
    EXPECT_EQ(WriteJoinCatalogue(Writer, &Store), 3);
    bool bWhole = false;
    VEntries vecGot = ReadCatalogue(Writer, bWhole);
    EXPECT_TRUE(bWhole);
    EXPECT_EQ(vecGot, Expected(Store, 255));
    std::vector<std::string> vecNames;
    for (const auto &Entry : vecGot)
        vecNames.push_back(Entry.second);
    EXPECT_NE(std::find(vecNames.begin(), vecNames.end(), "deep/er/b.txt"), vecNames.end());
}

TEST(JoinCatalogue, NoStoreOrAnEmptyStoreWritesCountZero)
{
    CTempDir Dir;
    // The folder was never created, so this store scans nothing and stays empty.
    CServerFileList Missing(Dir.PathOf("store").c_str());
    for (const CServerFileList *pStore :
         {static_cast<const CServerFileList *>(nullptr), static_cast<const CServerFileList *>(&Missing)})
    {
        CWireWriter Writer;
        EXPECT_EQ(WriteJoinCatalogue(Writer, pStore), 0);
        ASSERT_EQ(Writer.GetByteLength(), 1u);
        EXPECT_EQ(Writer.GetData()[0], 0);
    }
}
