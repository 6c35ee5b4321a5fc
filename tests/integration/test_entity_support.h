// Shared steps of the object and checkpoint tests: a server with the
// spawn-rules plugin (for the spawn places) and the entity-script plugin
// (which runs the object and checkpoint functions on the test's orders),
// clients that join and spawn, and the decoding of messages 208 to 231.
#pragma once

#include "test_sync_support.h"

#include <cstdlib>
#include <sstream>

namespace entity_test
{
using namespace sync_test;

// Class 0 at the origin, class 1 at the east edge of the world box.
constexpr const char *TWO_PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 1540 0 10 0 0\n";

class CEntityServer : public CTestServer
{
public:
    // nTimeScale > 1 runs the server's game clock that much faster.
    bool Start(int nTimeScale = 1)
    {
        STestServerSetup setup = SpawnRulesSetup(TWO_PLACES, {"entity_script"});
        setup.vecEnvironment = TimeScaleEnvironment(nTimeScale);
        return CTestServer::Start(setup);
    }

    // Hands the command to the plugin and waits for its answer: the result,
    // the last error and any outputs, separated by spaces ("" on timeout).
    std::string Run(const std::string &strCommand, int nTimeoutMs = 10000)
    {
        std::string strAnswer;
        RunCommands(
            {strCommand}, [&](int nSequence) { return FindAnswer(nSequence, strAnswer); }, nTimeoutMs);
        return strAnswer;
    }

    // The first number of the answer (the result).
    int RunForResult(const std::string &strCommand) { return std::atoi(Run(strCommand).c_str()); }

    std::string Log() const { return Process().ReadFile("entity_script.log"); }

    bool HasLogLine(const std::string &strLine) const
    {
        return ("\n" + Log()).find("\n" + strLine + "\n") != std::string::npos;
    }

    bool WaitForLogLine(const std::string &strLine, int nTimeoutMs = 10000)
    {
        return WaitUntil([&] { return HasLogLine(strLine); }, nTimeoutMs);
    }

    // Polls the condition every few milliseconds until it holds or the
    // deadline passed: files give no event to wait on.
    template <typename TCondition> static bool WaitUntil(TCondition &&fnCondition, int nTimeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!fnCondition())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    // The plugin tags its answer with the sequence number after a "t".
    bool FindAnswer(int nSequence, std::string &strAnswer) const
    {
        // Built in two steps: g++ 12 warns falsely about "t" + std::string.
        std::string strTag = std::to_string(nSequence);
        strTag.insert(strTag.begin(), 't');
        for (const std::string &strLine : LinesStartingWith(Log(), strTag + " "))
        {
            strAnswer = strLine.substr(strTag.size() + 1);
            return true;
        }
        return false;
    }
};

inline bool JoinAndSpawnAt(CTestClient &client, CEntityServer &server, const std::string &strName, int nClass)
{
    return ConnectAndJoin(client, server.GetPort(), strName) && SpawnWithClass(client, nClass);
}

// Reports the player on foot at (x, y, 10).
inline bool StandAt(CTestClient &client, float fX, float fY = 0.0f)
{
    SOnFoot record;
    record.afPosition[0] = fX;
    record.afPosition[1] = fY;
    record.afPosition[2] = 10.0f;
    return SendOnFoot(client, record);
}

struct SVec
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline SVec ReadVector(CWireReader &reader)
{
    CWireBlock block;
    reader.ReadBlock(block, 12);
    SVec vec;
    vec.x = block.GetFloat();
    vec.y = block.GetFloat();
    vec.z = block.GetFloat();
    return vec;
}

struct SQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    bool operator==(const SQuat &other) const { return x == other.x && y == other.y && z == other.z && w == other.w; }
};

inline SQuat ReadQuat(CWireReader &reader)
{
    CWireBlock block;
    reader.ReadBlock(block, 16);
    SQuat quat;
    quat.x = block.GetFloat();
    quat.y = block.GetFloat();
    quat.z = block.GetFloat();
    quat.w = block.GetFloat();
    return quat;
}

// Message 208 taken apart.
struct SObjectCreate
{
    uint16_t nId = 0;
    uint16_t nModel = 0;
    uint8_t nAlpha = 0;
    SVec vecPosition;
    SQuat rotation;
    uint8_t nFlags = 0;
    uint8_t nMotion = 0;
    uint32_t nMoveLeft = 0;
    SVec vecMoveTarget;
    uint32_t nRotateLeft = 0;
    SQuat rotateTarget;
    size_t nSize = 0;
};

inline SObjectCreate DecodeObjectCreate(const SReceivedMessage &message)
{
    SObjectCreate create;
    auto pReader = message.MakeReader();
    create.nId = pReader->ReadUInt16();
    create.nModel = pReader->ReadUInt16();
    create.nAlpha = pReader->ReadUInt8();
    create.vecPosition = ReadVector(*pReader);
    create.rotation = ReadQuat(*pReader);
    create.nFlags = pReader->ReadUInt8();
    create.nMotion = pReader->ReadUInt8();
    if ((create.nMotion & 1) != 0)
    {
        create.nMoveLeft = pReader->ReadUInt32();
        create.vecMoveTarget = ReadVector(*pReader);
    }
    if ((create.nMotion & 2) != 0)
    {
        create.nRotateLeft = pReader->ReadUInt32();
        create.rotateTarget = ReadQuat(*pReader);
    }
    create.nSize = message.payload.size();
    return create;
}

inline uint16_t FirstUInt16(const SReceivedMessage &message)
{
    return message.MakeReader()->ReadUInt16();
}

// The ids (first 16 bits) of every message of that number among these.
inline std::vector<uint16_t> Ids16Of(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    std::vector<uint16_t> vecIds;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == nNumber)
            vecIds.push_back(FirstUInt16(message));
    }
    return vecIds;
}

// Waits for a message of that number about the entity; the others of that
// number met on the way are dropped.
inline bool WaitForMessageAbout(CTestClient &client, int nNumber, uint16_t nId, SReceivedMessage &out,
                                int nTimeoutMs = CTestClient::DEFAULT_TIMEOUT_MS)
{
    while (client.WaitForMessage(nNumber, out, nTimeoutMs))
    {
        if (FirstUInt16(out) == nId)
            return true;
    }
    return false;
}

// Waits for one of the player's own streaming passes, which the update
// hooks never stand in for: an object put just beyond his stream-in
// distance comes in once he steps towards it. He ends at (0, 20); the
// round trip lets everything that pass sent arrive first.
inline bool WaitForOwnStreamingPass(CEntityServer &server, CTestClient &client)
{
    const int nSentinel = server.RunForResult("object 1 0 0 250 10 255");
    SReceivedMessage message;
    return nSentinel >= 0 && StandAt(client, 0.0f, 20.0f) &&
           WaitForMessageAbout(client, 208, static_cast<uint16_t>(nSentinel), message) && RoundTrip(client);
}

inline std::vector<float> Numbers(const std::string &strAnswer)
{
    std::istringstream stream(strAnswer);
    std::vector<float> vecNumbers;
    float fValue;
    while (stream >> fValue)
        vecNumbers.push_back(fValue);
    return vecNumbers;
}
} // namespace entity_test
