/*
 * Checks how requested digests become a list of files to send, and how finished pushes are queued
 * for a later pick-up. A store is built over a temporary directory, a request is written as raw
 * digests and read back by AddRequestedFiles, and the resulting list is compared by name, path and
 * length. The store has to be built after its files are written, since later changes on disk count
 * as files gone or changed. No transport is involved: the push callback is called directly.
 */
#include "common/NetFileListTransfer.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/network/FileDownloads.h"
#include "server/network/ServerFileList.h"
#include "tests/unit/store/StoreTest.h"
#include "tests/unit/util/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One file of a send list; the defaulted comparison lets whole lists be compared, order included.
struct SSent
{
    std::string strName;
    std::string strPath;
    unsigned int nLength;
    bool operator==(const SSent &) const = default;
};

// Builds the digests of a request, runs them through AddRequestedFiles and
// answers what the list holds.
std::vector<SSent> Request(const CServerFileList *pStore, const std::vector<SFileDigest> &vecDigests, int nCount,
                           int &nAdded)
{
    // The digests are written back to back without a count. The count is passed separately, so a
    // test can claim more digests than the payload holds.
    CWireWriter Writer;
    for (const SFileDigest &Digest : vecDigests)
        Writer.WriteBytes(Digest.data(), Digest.size());
    CWireReader Reader(Writer.GetData(), Writer.GetByteLength());
    CFileSendList List;
    nAdded = AddRequestedFiles(pStore, Reader, nCount, List);
    std::vector<SSent> vecOut;
    for (unsigned int i = 0; i < List.GetFileCount(); ++i)
    {
        const RakNet::FileListNode &Node = List.GetList().fileList[i];
        // A reference carries the path and the length but not the content, so the list stays small
        // whatever the size of the files.
        EXPECT_TRUE(Node.isAReference);
        EXPECT_EQ(Node.data, nullptr);
        EXPECT_EQ(Node.dataLengthBytes, Node.fileLengthBytes);
        EXPECT_EQ(Node.context.op, 0);
        EXPECT_EQ(Node.context.flnc_extraData1 | Node.context.flnc_extraData2 | Node.context.flnc_extraData3, 0u);
        vecOut.push_back({Node.filename.C_String(), Node.fullPathToFile.C_String(), Node.fileLengthBytes});
    }
    return vecOut;
}
}

TEST(FileDownloads, KnownDigestsAreSentByReferenceUnderTheirFirstName)
{
    CTempDir Dir;
    Dir.WriteFile("store/a.txt", "shared");
    Dir.WriteFile("store/sub/b.txt", "shared");
    Dir.WriteFile("store/sub/c.bin", "other bytes");
    // Two files have the same content and therefore the same digest; a request for it is answered
    // with a.txt alone.
    CServerFileList Store(Dir.PathOf("store").c_str());

    int nAdded = -1;
    std::vector<SSent> vecSent =
        Request(&Store, {DigestOf("other bytes"), DigestOf("unknown"), DigestOf("shared")}, 3, nAdded);
    // The unknown digest is skipped and not counted. The others keep the order of the request,
    // with 11 bytes for "other bytes" and 6 for "shared".
    EXPECT_EQ(nAdded, 2);
    EXPECT_EQ(vecSent, (std::vector<SSent>{{"sub/c.bin", Dir.PathOf("store/sub/c.bin"), 11},
                                           {"a.txt", Dir.PathOf("store/a.txt"), 6}}));

    // A digest asked twice is one file of the set.
    vecSent = Request(&Store, {DigestOf("shared"), DigestOf("shared")}, 2, nAdded);
    EXPECT_EQ(vecSent.size(), 1u);

    // Digests the payload does not hold read as zeros and match nothing.
    vecSent = Request(&Store, {DigestOf("shared")}, 5, nAdded);
    EXPECT_EQ(vecSent.size(), 1u);
    EXPECT_TRUE(Request(nullptr, {DigestOf("shared")}, 1, nAdded).empty());
    // Without a store nothing can match, and the count is 0 rather than an error value.
    EXPECT_EQ(nAdded, 0);
}

TEST(FileDownloads, FilesGoneOrChangedSinceStartUpAreLeftOutWithALogLine)
{
    CTempDir Dir;
    Dir.WriteFile("store/gone.txt", "gone");
    Dir.WriteFile("store/grown.txt", "small");
    Dir.WriteFile("store/kept.txt", "kept");
    Dir.WriteFile("store/empty.txt", "");
    CServerFileList Store(Dir.PathOf("store").c_str());
    // Both changes come after the store has read the directory: one file vanishes, the other grows
    // from 5 to 15 bytes, so neither matches what the store recorded.
    std::remove(Dir.PathOf("store/gone.txt").c_str());
    Dir.WriteFile("store/grown.txt", "much larger now");

    testing::internal::CaptureStdout();
    int nAdded = -1;
    std::vector<SSent> vecSent =
        Request(&Store, {DigestOf("gone"), DigestOf("small"), DigestOf("kept"), DigestOf("")}, 4, nAdded);
    // Ends the capture before the checks, so that their failure messages reach the real output.
    std::string strOutput = testing::internal::GetCapturedStdout();
    // An empty file is a valid one: it is sent with length 0 and counts beside kept.txt, while the
    // other two are left out.
    EXPECT_EQ(nAdded, 2);
    EXPECT_EQ(vecSent, (std::vector<SSent>{{"kept.txt", Dir.PathOf("store/kept.txt"), 4},
                                           {"empty.txt", Dir.PathOf("store/empty.txt"), 0}}));
    EXPECT_NE(strOutput.find("Not sending store file gone.txt: it is missing or has changed since start-up.\n"),
              std::string::npos)
        << strOutput;
    EXPECT_NE(strOutput.find("Not sending store file grown.txt: it is missing or has changed since start-up.\n"),
              std::string::npos)
        << strOutput;
}

TEST(FileDownloads, CompletedPushesAreQueuedFromAnyThreadAndTakenOnce)
{
    CServerFileListCallback Callback;
    RakNet::SystemAddress First("127.0.0.1", 5000), Second("127.0.0.1", 5001);
    std::thread Reader([&] {
        Callback.OnFilePush("a", 10, 0, 10, true, First, 7);
        Callback.OnFilePushesComplete(First, 7);
    });
    // Joined before the next call, so the order of the three notices is fixed and can be checked
    // by index.
    Reader.join();
    Callback.OnFilePushesComplete(Second, 8);

    std::vector<SFilePushNotice> vecTaken;
    Callback.TakePushNotices(vecTaken);
    ASSERT_EQ(vecTaken.size(), 3u);
    EXPECT_EQ(vecTaken[0].Address, First);
    EXPECT_EQ(vecTaken[0].nSetId, 7);
    // The push was reported as the last part of its file, yet that does not end the set; only
    // OnFilePushesComplete does.
    EXPECT_FALSE(vecTaken[0].bSetComplete);
    EXPECT_EQ(vecTaken[1].Address, First);
    EXPECT_EQ(vecTaken[1].nSetId, 7);
    EXPECT_TRUE(vecTaken[1].bSetComplete);
    EXPECT_EQ(vecTaken[2].Address, Second);
    EXPECT_EQ(vecTaken[2].nSetId, 8);
    EXPECT_TRUE(vecTaken[2].bSetComplete);
    Callback.TakePushNotices(vecTaken);
    // The first call emptied the queue, so the second adds nothing; it also leaves alone what the
    // vector already holds.
    EXPECT_EQ(vecTaken.size(), 3u);
}
