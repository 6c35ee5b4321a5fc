// When each client sent each of its recent reports, shared by all worker
// threads: a sender records its report, an observer on any thread looks the
// relay up by the sender's slot and the sequence bits the heading carried.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class CSendLog
{
public:
    static constexpr int SLOT_COUNT = 100;

    CSendLog();

    void Record(int nSlot, uint32_t nSequence, uint64_t nTimeUs);
    // The send time of the sender's latest report whose sequence has these
    // low bits; false when the slot has sent no such report.
    bool Find(int nSlot, uint32_t nSequenceLow, uint64_t &nTimeUs) const;

private:
    // One word per entry: sequence in the high 24 bits, send time (us, 40
    // bits: twelve days) below, so a reader never sees half an update.
    static constexpr int TIME_BITS = 40;
    static constexpr uint64_t TIME_MASK = (uint64_t(1) << TIME_BITS) - 1;

    std::unique_ptr<std::atomic<uint64_t>[]> m_aEntries;
};
