#include "tools/loadgen/SendLog.h"

#include "tools/loadgen/LoadProtocol.h"

namespace
{
constexpr size_t ENTRIES_PER_SLOT = size_t(LoadProtocol::SEQUENCE_MASK) + 1;
}

CSendLog::CSendLog() : m_aEntries(new std::atomic<uint64_t>[SLOT_COUNT * ENTRIES_PER_SLOT])
{
    for (size_t i = 0; i < SLOT_COUNT * ENTRIES_PER_SLOT; ++i)
        m_aEntries[i].store(0, std::memory_order_relaxed);
}

void CSendLog::Record(int nSlot, uint32_t nSequence, uint64_t nTimeUs)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT)
        return;
    const size_t nIndex = size_t(nSlot) * ENTRIES_PER_SLOT + (nSequence & LoadProtocol::SEQUENCE_MASK);
    // Time 0 marks an empty entry, so a report is never logged at time 0.
    const uint64_t nTime = (nTimeUs & TIME_MASK) | (nTimeUs == 0 ? 1 : 0);
    m_aEntries[nIndex].store(uint64_t(nSequence) << TIME_BITS | nTime, std::memory_order_release);
}

bool CSendLog::Find(int nSlot, uint32_t nSequenceLow, uint64_t &nTimeUs) const
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT)
        return false;
    const size_t nIndex = size_t(nSlot) * ENTRIES_PER_SLOT + (nSequenceLow & LoadProtocol::SEQUENCE_MASK);
    const uint64_t nEntry = m_aEntries[nIndex].load(std::memory_order_acquire);
    if ((nEntry & TIME_MASK) == 0)
        return false;
    nTimeUs = nEntry & TIME_MASK;
    return true;
}
