// Shared steps of the weapon-data, custom-weapon and handling-rule tests: a
// server with the rule_calls plugin, calls sent to it as client script
// data, and the decoding of the weapon-data and handling-rule messages.
#pragma once

#include "test_join_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rule_test
{
// Weapon data (224) and handling rules (222) entries alike: the target
// (weapon or model/vehicle target), the field or rule byte and the word.
struct SEntry
{
    uint32_t nTarget = 0;
    uint32_t nField = 0;
    uint32_t nWord = 0;
    bool operator==(const SEntry &) const = default;
};

inline std::ostream &operator<<(std::ostream &stream, const SEntry &entry)
{
    return stream << "(" << entry.nTarget << ", " << entry.nField << ", 0x" << std::hex << entry.nWord << std::dec
                  << ")";
}

// The entries of a 224 (8-bit targets) or 222 (16-bit targets); an empty
// list when the count disagrees with the bytes.
inline std::vector<SEntry> DecodeEntries(const SReceivedMessage &message)
{
    const size_t nTargetBytes = message.nNumber == 222 ? 2 : 1;
    const size_t nEntryBytes = nTargetBytes + 1 + 4;
    auto pReader = message.MakeReader();
    const uint8_t nCount = pReader->ReadUInt8();
    if (message.payload.size() != 1 + nCount * nEntryBytes)
        return {};
    std::vector<SEntry> vecEntries;
    for (uint8_t i = 0; i < nCount; ++i)
    {
        SEntry entry;
        entry.nTarget = nTargetBytes == 2 ? pReader->ReadUInt16() : pReader->ReadUInt8();
        entry.nField = pReader->ReadUInt8();
        entry.nWord = pReader->ReadUInt32();
        vecEntries.push_back(entry);
    }
    return vecEntries;
}

// The entries of the next message of that number (224 or 222).
inline std::vector<SEntry> NextEntries(CTestClient &client, int nNumber)
{
    SReceivedMessage message;
    if (!client.WaitForMessage(nNumber, message))
        return {};
    return DecodeEntries(message);
}

// Every client receives these messages of that number, in this order.
inline void ExpectEntriesInOrder(const std::vector<CTestClient *> &vecClients, int nNumber,
                                 const std::vector<std::vector<SEntry>> &vecExpected)
{
    for (CTestClient *pClient : vecClients)
    {
        for (size_t i = 0; i < vecExpected.size(); ++i)
            EXPECT_EQ(NextEntries(*pClient, nNumber), vecExpected[i]) << "message " << i;
    }
}

// Calls for the plugin, separated by ';', as one script-data message.
inline bool SendCalls(CTestClient &client, const std::string &strCalls)
{
    CWireWriter message(188);
    message.WriteUInt32(static_cast<uint32_t>(strCalls.size()));
    message.WriteBytes(strCalls.data(), strCalls.size());
    return client.Send(message);
}

// Any of the test servers (they share Process()).
template <typename TServer> std::string CallLog(TServer &server)
{
    return server.Process().ReadFile("rule_calls.log");
}

// Waits until the plugin has made the calls of its nth script-data batch.
template <typename TServer> bool WaitForBatch(TServer &server, int nBatch)
{
    return server.Process().WaitForFileText("rule_calls.log", "batch " + std::to_string(nBatch) + " done\n");
}

// The calls the plugin logged, from the first "call" line on, without the
// batch markers.
template <typename TServer> std::vector<std::string> CallLines(TServer &server)
{
    std::vector<std::string> vecLines;
    std::string strLog = CallLog(server);
    size_t nStart = 0;
    while (nStart < strLog.size())
    {
        size_t nEnd = strLog.find('\n', nStart);
        if (nEnd == std::string::npos)
            break;
        std::string strLine = strLog.substr(nStart, nEnd - nStart);
        if (strLine.rfind("call ", 0) == 0)
            vecLines.push_back(strLine.substr(5));
        nStart = nEnd + 1;
    }
    return vecLines;
}
} // namespace rule_test
