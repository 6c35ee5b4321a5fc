/*
 * Decides when a connection may have its next file set started or its next part read. Add queues
 * requests per slot, the event methods only record in the slot's flags what happened, and Advance
 * turns those flags into at most one StartSet or SendNextPart call. A part is held from the moment
 * its read is asked for until the port reports the slot drained, and the count of held parts is
 * shared by all slots.
 */
#include "common/NetFileSendQueue.h"

#include "common/NetFileListTransfer.h"

unsigned CFileSendQueue::EntriesOf(const SWaitingSet &set)
{
    return set.vecFiles.empty() ? 1u : static_cast<unsigned>(set.vecFiles.size());
}

CFileSendQueue::SSlot *CFileSendQueue::Find(int32_t nSlot)
{
    return nSlot >= 0 && nSlot < MAX_SLOTS ? &m_aSlots[nSlot] : nullptr;
}

const CFileSendQueue::SSlot *CFileSendQueue::Find(int32_t nSlot) const
{
    return nSlot >= 0 && nSlot < MAX_SLOTS ? &m_aSlots[nSlot] : nullptr;
}

bool CFileSendQueue::IsCurrentSet(const SSlot *pSlot, uint16_t nSetId) const
{
    // A notice may come late, after its set has ended or its slot was reset; without the id match
    // it would change the state of another set.
    return pSlot != nullptr && pSlot->bSending && pSlot->nSetId == nSetId;
}

EFileSendResult CFileSendQueue::Add(int32_t nSlot, uint16_t nSetId, const CFileSendList &list)
{
    SSlot *pSlot = Find(nSlot);
    if (pSlot == nullptr)
        return EFileSendResult::NoConnection;
    SWaitingSet set{nSetId, {}};
    for (unsigned i = 0; i < list.GetFileCount(); ++i)
        set.vecFiles.push_back({list.GetPath(i), list.GetName(i), list.GetSize(i)});
    // A request is taken whole or not at all: with 250 entries waiting, 5 more files make 255 and
    // fit, while 6 are refused.
    if (pSlot->nWaitingEntries + EntriesOf(set) > MAX_WAITING_ENTRIES)
    {
        const bool bFirst = !pSlot->bOverflowNoted;
        pSlot->bOverflowNoted = true;
        return bFirst ? EFileSendResult::Ignored : EFileSendResult::IgnoredAgain;
    }
    pSlot->nWaitingEntries += EntriesOf(set);
    pSlot->waiting.push_back(std::move(set));
    return EFileSendResult::Accepted;
}

void CFileSendQueue::OnPartAck(int32_t nSlot, uint16_t nSetId)
{
    SSlot *pSlot = Find(nSlot);
    if (IsCurrentSet(pSlot, nSetId))
        pSlot->bAckWaiting = true;
}

void CFileSendQueue::OnPartHandedOver(int32_t nSlot, uint16_t nSetId)
{
    SSlot *pSlot = Find(nSlot);
    if (!IsCurrentSet(pSlot, nSetId))
        return;
    pSlot->bReadPending = false;
    pSlot->bPartFresh = true;
}

void CFileSendQueue::OnSetComplete(int32_t nSlot, uint16_t nSetId)
{
    SSlot *pSlot = Find(nSlot);
    if (!IsCurrentSet(pSlot, nSetId))
        return;
    pSlot->bSending = false;
    pSlot->bReadPending = false;
    // The last part may still be in RakNet, so its hold stays and Advance waits for it before
    // starting the next set.
    pSlot->bPartFresh = true;
    pSlot->bAckWaiting = false;
}

void CFileSendQueue::Reset(int32_t nSlot)
{
    if (SSlot *pSlot = Find(nSlot))
    {
        // The shared count must drop before the flag that records this slot's share is
        // overwritten.
        ReleasePart(*pSlot);
        *pSlot = SSlot();
    }
}

void CFileSendQueue::ResetAll()
{
    for (SSlot &slot : m_aSlots)
        slot = SSlot();
    m_nPartsHeld = 0;
}

void CFileSendQueue::HoldPart(SSlot &slot)
{
    slot.bPartHeld = true;
    ++m_nPartsHeld;
}

void CFileSendQueue::ReleasePart(SSlot &slot)
{
    if (!slot.bPartHeld)
        return;
    slot.bPartHeld = false;
    --m_nPartsHeld;
}

void CFileSendQueue::Advance(int32_t nSlot, IFileSendPort &port)
{
    SSlot *pSlot = Find(nSlot);
    if (pSlot == nullptr || pSlot->bReadPending)
        return;
    if (pSlot->bPartHeld)
    {
        const bool bFresh = pSlot->bPartFresh;
        pSlot->bPartFresh = false;
        if (bFresh || !port.IsSendQueueDrained(nSlot))
            return;
        ReleasePart(*pSlot);
    }
    if (pSlot->bSending)
    {
        // At the limit the acknowledgement stays noted, so a later Advance can still read the
        // part.
        if (pSlot->bAckWaiting && m_nPartsHeld < MAX_PARTS_HELD)
        {
            pSlot->bAckWaiting = false;
            pSlot->bReadPending = true;
            HoldPart(*pSlot);
            port.SendNextPart(nSlot, pSlot->nSetId);
        }
        return;
    }
    if (pSlot->waiting.empty())
        return;
    // An empty set reads nothing and may always go.
    if (pSlot->waiting.front().vecFiles.empty() || m_nPartsHeld < MAX_PARTS_HELD)
        StartNextSet(nSlot, *pSlot, port);
}

void CFileSendQueue::StartNextSet(int32_t nSlot, SSlot &slot, IFileSendPort &port)
{
    SWaitingSet set = std::move(slot.waiting.front());
    slot.waiting.pop_front();
    slot.nWaitingEntries -= EntriesOf(set);
    // The list has room again, so the next refusal is reported as a first one.
    slot.bOverflowNoted = false;
    slot.bSending = true;
    slot.nSetId = set.nSetId;
    slot.bAckWaiting = false;
    // An empty set is pushed at once, with no part to wait for.
    slot.bReadPending = !set.vecFiles.empty();
    if (slot.bReadPending)
        HoldPart(slot);
    CFileSendList list;
    for (const SFile &file : set.vecFiles)
        list.AddFileReference(file.strPath.c_str(), file.strName.c_str(), file.nSize);
    port.StartSet(nSlot, set.nSetId, list);
}

void CFileSendQueue::AdvanceAll(IFileSendPort &port)
{
    // With nFirst at 98 the order is 98, 99, 0 and on to 97; the next call begins at 99.
    const int32_t nFirst = m_nNextFirstSlot;
    m_nNextFirstSlot = (m_nNextFirstSlot + 1) % MAX_SLOTS;
    for (int32_t i = 0; i < MAX_SLOTS; ++i)
        Advance((nFirst + i) % MAX_SLOTS, port);
}

unsigned CFileSendQueue::GetWaitingEntries(int32_t nSlot) const
{
    const SSlot *pSlot = Find(nSlot);
    return pSlot != nullptr ? pSlot->nWaitingEntries : 0;
}

bool CFileSendQueue::IsSending(int32_t nSlot) const
{
    const SSlot *pSlot = Find(nSlot);
    return pSlot != nullptr && pSlot->bSending;
}
