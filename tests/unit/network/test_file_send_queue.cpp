// The pacing of store downloads, against a stand-in for the transport: one
// set at a time per slot, a part read only after an acknowledgement and once
// the previous part has left the send queue, and the waiting list's bound.
#include "common/NetFileListTransfer.h"
#include "common/NetFileSendQueue.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class CRecordingPort : public IFileSendPort
{
public:
    bool IsSendQueueDrained(int32_t) override { return m_bDrained; }
    void StartSet(int32_t nSlot, uint16_t nSetId, CFileSendList &list) override
    {
        std::string strAction = "start " + std::to_string(nSlot) + "/" + std::to_string(nSetId) + " ";
        for (unsigned i = 0; i < list.GetFileCount(); ++i)
        {
            if (i > 0)
                strAction.append(",");
            strAction.append(list.GetName(i)).append("@").append(list.GetPath(i)).append(":");
            strAction.append(std::to_string(list.GetSize(i)));
        }
        m_vecActions.push_back(strAction);
    }
    void SendNextPart(int32_t nSlot, uint16_t nSetId) override
    {
        m_vecActions.push_back("part " + std::to_string(nSlot) + "/" + std::to_string(nSetId));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> vecOut;
        vecOut.swap(m_vecActions);
        return vecOut;
    }

    bool m_bDrained = true;
    std::vector<std::string> m_vecActions;
};

using VActions = std::vector<std::string>;

void AddFiles(CFileSendQueue &queue, int32_t nSlot, uint16_t nSetId, int nFiles, EFileSendResult eExpected)
{
    CFileSendList list;
    for (int i = 0; i < nFiles; ++i)
    {
        char szName[16], szPath[32];
        snprintf(szName, sizeof(szName), "f%d", i);
        snprintf(szPath, sizeof(szPath), "./store/%s", szName);
        list.AddFileReference(szPath, szName, 100u + i);
    }
    EXPECT_EQ(queue.Add(nSlot, nSetId, list), eExpected) << "set " << nSetId;
}
} // namespace

TEST(FileSendQueue, SetsGoOneAtATimeAndPartsOnlyAfterAnAcknowledgement)
{
    CFileSendQueue queue;
    CRecordingPort port;
    AddFiles(queue, 3, 7, 2, EFileSendResult::Accepted);
    AddFiles(queue, 3, 8, 1, EFileSendResult::Accepted);
    queue.Advance(3, port);
    EXPECT_EQ(port.Take(), (VActions{"start 3/7 f0@./store/f0:100,f1@./store/f1:101"}));
    EXPECT_EQ(queue.GetWaitingEntries(3), 1u);

    // Acknowledged before the reader handed its part over: nothing yet.
    queue.OnPartAck(3, 7);
    queue.Advance(3, port);
    EXPECT_TRUE(port.Take().empty());
    // A part just handed over may not be in RakNet's queues yet: the first
    // look after it only takes note.
    queue.OnPartHandedOver(3, 7);
    queue.Advance(3, port);
    EXPECT_TRUE(port.Take().empty());
    queue.Advance(3, port);
    EXPECT_EQ(port.Take(), (VActions{"part 3/7"}));

    // Many acknowledgements, of this set or another, ask for one part.
    queue.OnPartHandedOver(3, 7);
    queue.Advance(3, port);
    for (uint16_t nSet : {7, 7, 7, 9})
        queue.OnPartAck(3, nSet);
    queue.Advance(3, port);
    queue.Advance(3, port);
    EXPECT_EQ(port.Take(), (VActions{"part 3/7"}));

    // The next set waits for the end of this one and a drained send queue.
    queue.OnPartHandedOver(3, 7);
    queue.OnSetComplete(3, 7);
    port.m_bDrained = false;
    queue.Advance(3, port);
    queue.Advance(3, port);
    EXPECT_TRUE(port.Take().empty());
    port.m_bDrained = true;
    queue.Advance(3, port);
    EXPECT_EQ(port.Take(), (VActions{"start 3/8 f0@./store/f0:100"}));
    EXPECT_EQ(queue.GetWaitingEntries(3), 0u);
}

TEST(FileSendQueue, AnAcknowledgementWaitsForTheSendQueueToDrain)
{
    CFileSendQueue queue;
    CRecordingPort port;
    AddFiles(queue, 0, 1, 1, EFileSendResult::Accepted);
    queue.Advance(0, port);
    port.Take();
    queue.OnPartHandedOver(0, 1);
    queue.Advance(0, port);
    port.m_bDrained = false;
    queue.OnPartAck(0, 1);
    queue.Advance(0, port);
    EXPECT_TRUE(port.Take().empty());
    port.m_bDrained = true;
    queue.Advance(0, port);
    EXPECT_EQ(port.Take(), (VActions{"part 0/1"}));
}

TEST(FileSendQueue, AnEmptySetIsStartedWithNoPartToWaitFor)
{
    CFileSendQueue queue;
    CRecordingPort port;
    AddFiles(queue, 5, 2, 0, EFileSendResult::Accepted);
    AddFiles(queue, 5, 3, 1, EFileSendResult::Accepted);
    queue.AdvanceAll(port);
    EXPECT_EQ(port.Take(), (VActions{"start 5/2 "}));
    EXPECT_TRUE(queue.IsSending(5));
    queue.OnSetComplete(5, 2);
    queue.AdvanceAll(port);
    EXPECT_EQ(port.Take(), (VActions{"start 5/3 f0@./store/f0:100"}));
}

TEST(FileSendQueue, TheWaitingListIsBoundedAndReportsTheFirstOverflowOfARun)
{
    CFileSendQueue queue;
    CRecordingPort port;
    // The set being sent does not count; waiting sets count their files, an
    // empty one counts one.
    AddFiles(queue, 9, 0, 200, EFileSendResult::Accepted);
    queue.Advance(9, port);
    AddFiles(queue, 9, 1, 200, EFileSendResult::Accepted);
    AddFiles(queue, 9, 2, 54, EFileSendResult::Accepted);
    AddFiles(queue, 9, 3, 0, EFileSendResult::Accepted);
    EXPECT_EQ(queue.GetWaitingEntries(9), CFileSendQueue::MAX_WAITING_ENTRIES);
    AddFiles(queue, 9, 4, 0, EFileSendResult::Ignored);
    AddFiles(queue, 9, 5, 1, EFileSendResult::IgnoredAgain);
    // Another slot has its own list.
    AddFiles(queue, 8, 0, 255, EFileSendResult::Accepted);
    AddFiles(queue, 8, 1, 1, EFileSendResult::Ignored);

    // Once a set has left the list, the next overflow is reported again.
    queue.OnPartHandedOver(9, 0);
    queue.OnSetComplete(9, 0);
    queue.Advance(9, port);
    queue.Advance(9, port);
    EXPECT_EQ(queue.GetWaitingEntries(9), 55u);
    AddFiles(queue, 9, 6, 200, EFileSendResult::Accepted);
    AddFiles(queue, 9, 7, 1, EFileSendResult::Ignored);
}

TEST(FileSendQueue, ResetForgetsTheSlotAndOutOfRangeSlotsKeepNothing)
{
    CFileSendQueue queue;
    CRecordingPort port;
    AddFiles(queue, 4, 1, 1, EFileSendResult::Accepted);
    AddFiles(queue, 4, 2, 3, EFileSendResult::Accepted);
    queue.Advance(4, port);
    port.Take();
    queue.Reset(4);
    EXPECT_FALSE(queue.IsSending(4));
    EXPECT_EQ(queue.GetWaitingEntries(4), 0u);
    // Notices of the old connection's set change nothing.
    queue.OnPartHandedOver(4, 1);
    queue.OnPartAck(4, 1);
    queue.Advance(4, port);
    EXPECT_TRUE(port.Take().empty());

    for (int32_t nSlot : {-1, CFileSendQueue::MAX_SLOTS})
    {
        AddFiles(queue, nSlot, 1, 1, EFileSendResult::NoConnection);
        queue.OnPartAck(nSlot, 1);
        queue.Advance(nSlot, port);
        EXPECT_EQ(queue.GetWaitingEntries(nSlot), 0u);
    }
    EXPECT_TRUE(port.Take().empty());
}

// However many players download, at most MAX_PARTS_HELD parts are in RakNet
// at once; the others take their turn as parts leave it, an empty set never
// waits, and a slot that goes away gives its part back.
TEST(FileSendQueue, PartsHeldServerWideAreBounded)
{
    CFileSendQueue queue;
    CRecordingPort port;
    const int nLimit = static_cast<int>(CFileSendQueue::MAX_PARTS_HELD);
    for (int nSlot = 0; nSlot <= nLimit; ++nSlot)
        AddFiles(queue, nSlot, 1, 1, EFileSendResult::Accepted);
    AddFiles(queue, nLimit + 1, 1, 0, EFileSendResult::Accepted);
    port.m_bDrained = false;
    queue.AdvanceAll(port);
    EXPECT_EQ(port.Take().size(), static_cast<size_t>(nLimit + 1));
    EXPECT_EQ(queue.GetPartsHeld(), CFileSendQueue::MAX_PARTS_HELD);
    EXPECT_FALSE(queue.IsSending(nLimit));
    EXPECT_TRUE(queue.IsSending(nLimit + 1));

    // Parts handed over but still in RakNet keep their hold.
    for (int nSlot = 0; nSlot < nLimit; ++nSlot)
        queue.OnPartHandedOver(nSlot, 1);
    queue.AdvanceAll(port);
    queue.AdvanceAll(port);
    EXPECT_TRUE(port.Take().empty());

    // One player leaves: the waiting one gets his turn.
    queue.Reset(0);
    queue.AdvanceAll(port);
    EXPECT_EQ(port.Take(), (VActions{"start " + std::to_string(nLimit) + "/1 f0@./store/f0:100"}));
    EXPECT_EQ(queue.GetPartsHeld(), CFileSendQueue::MAX_PARTS_HELD);
    port.m_bDrained = true;
    queue.OnPartHandedOver(nLimit, 1);
    queue.AdvanceAll(port);
    queue.AdvanceAll(port);
    EXPECT_EQ(queue.GetPartsHeld(), 0u);
}
