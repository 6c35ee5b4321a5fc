// Shared steps of the spawn, sync, relay, streaming and admin tests: a server
// with the spawn-rules plugin, clients that join and spawn, the on-foot
// report built field by field as a client would, and the decoding of the
// messages these tests read.
#pragma once

#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "test_join_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

namespace sync_test
{
using namespace join_test;

// The spawn-rules plugin reading these rules, then the plugins named.
inline STestServerSetup SpawnRulesSetup(const std::string &strRules,
                                        const std::vector<std::string> &vecMorePlugins = {})
{
    STestServerSetup setup;
    setup.vecPlugins = {"spawn_rules"};
    setup.vecPlugins.insert(setup.vecPlugins.end(), vecMorePlugins.begin(), vecMorePlugins.end());
    setup.vecFiles = {{"spawn_rules.cfg", strRules}};
    return setup;
}

// A server in a temporary folder on a free port with the spawn-rules
// plugin reading the given rules.
class CSyncServer : public CTestServer
{
public:
    // Plugins named in vecMorePlugins are loaded after the spawn-rules one.
    bool Start(const std::string &strRules, const std::string &strConfig = "",
               const std::vector<std::string> &vecArgs = {}, const std::vector<std::string> &vecMorePlugins = {})
    {
        STestServerSetup setup = SpawnRulesSetup(strRules, vecMorePlugins);
        setup.strConfig = strConfig;
        setup.vecArgs = vecArgs;
        return CTestServer::Start(setup);
    }
};

inline std::string PluginLog(CSyncServer &server)
{
    return server.Process().ReadFile("spawn_rules.log");
}

inline size_t CountOf(const std::string &strText, const std::string &strPart)
{
    size_t nCount = 0;
    for (size_t n = strText.find(strPart); n != std::string::npos; n = strText.find(strPart, n + 1))
        ++nCount;
    return nCount;
}

inline std::vector<std::string> LinesStartingWith(const std::string &strText, const std::string &strPrefix)
{
    std::vector<std::string> vecLines;
    size_t nStart = 0;
    while (nStart < strText.size())
    {
        size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nStart, nEnd - nStart);
        if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
            vecLines.push_back(strLine);
        nStart = nEnd + 1;
    }
    return vecLines;
}

// Waits until the plugin's log holds the line; the plugin flushes each line.
inline bool WaitForPluginLine(CSyncServer &server, const std::string &strLine, int nTimeoutMs = 10000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (PluginLog(server).find(strLine + "\n") != std::string::npos)
            return true;
        std::this_thread::yield();
    }
    return false;
}

// The numbers among the wanted ones, in arrival order.
inline std::vector<int> NumbersAmong(const std::vector<SReceivedMessage> &vecMessages, const std::set<int> &wanted)
{
    std::vector<int> vecNumbers;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (wanted.count(message.nNumber) != 0)
            vecNumbers.push_back(message.nNumber);
    }
    return vecNumbers;
}

// Waits for nLast and answers everything that came before it, with it at
// the end; later messages stay queued.
inline std::vector<SReceivedMessage> TakeUpTo(CTestClient &client, int nLast)
{
    SReceivedMessage last;
    std::vector<SReceivedMessage> vecBefore;
    if (!client.WaitForMessage(nLast, last))
        return vecBefore;
    vecBefore = client.TakeAll();
    vecBefore.push_back(last);
    return vecBefore;
}

// A round trip through the server's message handling: every message the
// client sent before is handled once this returns true. A spawned player's
// class request changes nothing and is answered at once.
inline bool RoundTrip(CTestClient &client)
{
    SReceivedMessage reply;
    return client.SendMessage(164, {0}) && client.WaitForMessage(178, reply);
}

// Browses nSteps classes forward, asks to spawn and reports the spawn; true
// once the spawn's heading message arrived.
inline bool SpawnWithClass(CTestClient &client, int nSteps)
{
    SReceivedMessage message;
    for (int n = 0; n < nSteps; ++n)
    {
        if (!client.SendMessage(164, {1}) || !client.WaitForMessage(178, message))
            return false;
    }
    if (!client.SendMessage(165) || !client.WaitForMessage(182, message) || !client.WaitForMessage(178, message))
        return false;
    return client.SendMessage(166) && client.WaitForMessage(188, message);
}

inline bool JoinAndSpawn(CTestClient &client, CSyncServer &server, const std::string &strName, int nSteps = 0)
{
    return ConnectAndJoin(client, server.GetPort(), strName) && SpawnWithClass(client, nSteps);
}

struct SOnFoot
{
    float afPosition[3] = {};
    float fHeading = 0.0f;
    float afVelocity[3] = {};
    uint16_t nKeys = 0;
    uint16_t nSurface = 0;
    uint16_t nAmmo = 0;
    uint8_t nHealth = 100;
    uint8_t nArmour = 0;
    uint8_t nSyncByte = 0;
    uint8_t nSecondSyncByte = 0;
    uint8_t nWeapon = 0;
    uint8_t nFlags = 0;
};

inline void PutOnFoot(CWireBlock &block, const SOnFoot &r)
{
    for (float f : r.afPosition)
        block.PutFloat(f);
    block.PutFloat(r.fHeading);
    for (float f : r.afVelocity)
        block.PutFloat(f);
    block.PutUInt16(r.nKeys);
    block.PutUInt16(r.nSurface);
    block.PutUInt16(r.nAmmo);
    block.PutUInt8(r.nHealth);
    block.PutUInt8(r.nArmour);
    block.PutUInt8(r.nSyncByte);
    block.PutUInt8(r.nSecondSyncByte);
    block.PutUInt8(r.nWeapon);
    block.PutUInt8(r.nFlags);
}

inline SOnFoot GetOnFoot(CWireReader &reader)
{
    CWireBlock block;
    reader.ReadBlock(block, 40);
    SOnFoot r;
    for (float &f : r.afPosition)
        f = block.GetFloat();
    r.fHeading = block.GetFloat();
    for (float &f : r.afVelocity)
        f = block.GetFloat();
    r.nKeys = block.GetUInt16();
    r.nSurface = block.GetUInt16();
    r.nAmmo = block.GetUInt16();
    r.nHealth = block.GetUInt8();
    r.nArmour = block.GetUInt8();
    r.nSyncByte = block.GetUInt8();
    r.nSecondSyncByte = block.GetUInt8();
    r.nWeapon = block.GetUInt8();
    r.nFlags = block.GetUInt8();
    return r;
}

inline bool SendOnFoot(CTestClient &client, const SOnFoot &record, uint32_t nAcknowledged = 0)
{
    CWireWriter writer(147);
    writer.WriteUInt32(nAcknowledged);
    CWireBlock block;
    PutOnFoot(block, record);
    writer.WriteBlock(block);
    return client.Send(writer);
}

inline float ReadVectorX(const SReceivedMessage &message, size_t nOffset)
{
    auto pReader = message.MakeReader();
    pReader->SkipBytes(nOffset);
    CWireBlock block;
    pReader->ReadBlock(block, 12);
    return block.GetFloat();
}

inline uint32_t FirstUInt32(const SReceivedMessage &message)
{
    return message.MakeReader()->ReadUInt32();
}

// The ids carried by the messages of one number (156 and 157 begin with it).
inline std::vector<uint32_t> IdsOf(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    std::vector<uint32_t> vecIds;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == nNumber)
            vecIds.push_back(FirstUInt32(message));
    }
    return vecIds;
}
// Floats as the bits a client sends or receives: NaN and the infinities
// must be written and checked bit by bit.
inline uint32_t BitsOfFloat(float f)
{
    uint32_t n;
    memcpy(&n, &f, sizeof(n));
    return n;
}

inline float FloatOfBits(uint32_t nBits)
{
    float f;
    memcpy(&f, &nBits, sizeof(f));
    return f;
}

// NaN, +inf and -inf.
constexpr uint32_t NON_FINITE_FLOAT_BITS[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u};

inline bool IsFiniteFloatBits(uint32_t nBits)
{
    return (nBits & 0x7F800000u) != 0x7F800000u;
}

// The four payload bytes at nOffset, big-endian; a NaN's bits when the
// payload is too short.
inline uint32_t BigEndianBitsAt(const SReceivedMessage &message, size_t nOffset)
{
    if (message.payload.size() < nOffset + 4)
        return 0x7FC00000u;
    const uint8_t *p = &message.payload[nOffset];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace sync_test
