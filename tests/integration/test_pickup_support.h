// Shared steps of the pickup and settings tests: a server with the
// spawn-rules plugin (classes) and the pickup-rules plugin, which runs the
// commands a test hands it and records the pickup events, plus the decoding
// of the pickup messages.
#pragma once

#include "test_sync_support.h"

#include <cstdlib>
#include <sstream>

namespace pickup_test
{
using namespace sync_test;

// One class at (0, 0, 10): every player spawns there.
constexpr const char *ONE_PLACE = "class 0 0 0 0 10 0 0\n";

class CPickupServer : public CTestServer
{
public:
    // With nTimeScale above 1 the server's game timers run that much faster.
    bool Start(const std::string &strRules = ONE_PLACE, int nTimeScale = 1)
    {
        STestServerSetup setup = SpawnRulesSetup(strRules, {"pickup_rules"});
        setup.vecEnvironment = TimeScaleEnvironment(nTimeScale);
        return CTestServer::Start(setup);
    }

    // Hands the plugin one command and answers what it logged for it; the
    // plugin runs it in its next frame.
    std::string Run(const std::string &strCommand)
    {
        auto prefixOf = [](int nSequence) { return "done " + std::to_string(nSequence) + " "; };
        const int nSequence =
            RunCommands({strCommand}, [&](int nWaited) { return Log().find(prefixOf(nWaited)) != std::string::npos; });
        if (nSequence == 0)
            return "(no answer)";
        return LineAfter(Log(), prefixOf(nSequence));
    }

    std::string Log() { return Process().ReadFile("pickup_rules.log"); }
    bool WaitForLog(const std::string &strLine)
    {
        return Process().WaitForFileText("pickup_rules.log", strLine + "\n");
    }
    size_t CountLog(const std::string &strLine) { return CountOf(Log(), strLine + "\n"); }
    // Waits until the log holds the line at least nCount times.
    bool WaitForLogCount(const std::string &strLine, size_t nCount, int nTimeoutMs = 10000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (CountLog(strLine) >= nCount)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    static std::string LineAfter(const std::string &strText, const std::string &strPrefix)
    {
        size_t nStart = strText.find(strPrefix);
        if (nStart == std::string::npos)
            return "";
        nStart += strPrefix.size();
        return strText.substr(nStart, strText.find('\n', nStart) - nStart);
    }
};

// PKT_PICKUP_CREATE decoded.
struct SPickupCreate
{
    uint32_t nId = 0;
    uint16_t nModel = 0;
    uint32_t nQuantity = 0;
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    uint8_t nAlpha = 0;
    size_t nSize = 0;
};

inline SPickupCreate DecodePickupCreate(const SReceivedMessage &message)
{
    SPickupCreate create;
    auto pReader = message.MakeReader();
    create.nId = pReader->ReadUInt32();
    create.nModel = pReader->ReadUInt16();
    create.nQuantity = pReader->ReadUInt32();
    CWireBlock block;
    pReader->ReadBlock(block, 12);
    create.fX = block.GetFloat();
    create.fY = block.GetFloat();
    create.fZ = block.GetFloat();
    create.nAlpha = pReader->ReadUInt8();
    create.nSize = message.payload.size();
    return create;
}

// (id, alpha) of a PKT_PICKUP_ALPHA.
inline std::pair<uint32_t, int> DecodePickupAlpha(const SReceivedMessage &message)
{
    auto pReader = message.MakeReader();
    uint32_t nId = pReader->ReadUInt32();
    return {nId, pReader->ReadUInt8()};
}

inline bool JoinAndSpawnAt(CTestClient &client, CPickupServer &server, const std::string &strName)
{
    return ConnectAndJoin(client, server.GetPort(), strName) && SpawnWithClass(client, 0);
}

inline bool SendClaim(CTestClient &client, uint32_t nId)
{
    CWireWriter writer(177);
    writer.WriteUInt32(nId);
    return client.Send(writer);
}

// The full id of a pickup created in slot s with generation g.
constexpr uint32_t PickupId(uint32_t nSlot, uint32_t nGeneration)
{
    return (nGeneration << 11) | nSlot;
}
} // namespace pickup_test
