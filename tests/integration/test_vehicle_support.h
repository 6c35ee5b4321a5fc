// Shared steps of the vehicle tests: a server with the spawn-rules plugin
// (classes, spawning) and the vehicle-script plugin, which runs each client
// script-data message as a command on the vehicle functions; and the
// decoding of the vehicle messages.
#pragma once

#include "test_sync_support.h"

namespace vehicle_test
{
using namespace sync_test;

class CVehicleServer : public CTestServer
{
public:
    // The command plugin is vehicle_script unless another one that speaks
    // the same command protocol is named; it logs to <plugin>.log. A time
    // scale above 1 runs the server's game clock that much faster.
    bool Start(const std::string &strRules, const std::vector<std::pair<std::string, std::string>> &vecFiles = {},
               const std::string &strPlugin = "vehicle_script", int nTimeScale = 1)
    {
        m_strLog = strPlugin + ".log";
        STestServerSetup setup = SpawnRulesSetup(strRules, {strPlugin});
        setup.vecFiles.insert(setup.vecFiles.begin(), vecFiles.begin(), vecFiles.end());
        setup.vecEnvironment = TimeScaleEnvironment(nTimeScale);
        return CTestServer::Start(setup);
    }
    std::string ScriptLog() const { return Process().ReadFile(m_strLog); }

    // Sends one command through the client and waits until the plugin has
    // run it; answers the lines it logged for it, "done" excluded.
    std::vector<std::string> Run(CTestClient &client, const std::string &strCommand)
    {
        CWireWriter writer(188);
        writer.WriteText(strCommand.c_str(), 32);
        std::vector<std::string> vecLines;
        if (!client.Send(writer))
            return vecLines;
        const std::string strDone = "done " + std::to_string(++m_nCommands) + "\n";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string strLog;
        size_t nEnd = std::string::npos;
        while (nEnd == std::string::npos && std::chrono::steady_clock::now() < deadline)
        {
            strLog = ScriptLog();
            nEnd = strLog.find(strDone, m_nLogOffset);
            if (nEnd == std::string::npos)
                std::this_thread::yield();
        }
        if (nEnd == std::string::npos)
            return {"timed out: " + strCommand};
        vecLines = LinesStartingWith(strLog.substr(m_nLogOffset, nEnd - m_nLogOffset), "");
        m_nLogOffset = nEnd + strDone.size();
        return vecLines;
    }
    // The first line the command logged (its result).
    std::string RunOne(CTestClient &client, const std::string &strCommand)
    {
        std::vector<std::string> vecLines = Run(client, strCommand);
        for (const std::string &strLine : vecLines)
        {
            if (strLine.compare(0, 5, "pool ") != 0 && strLine.compare(0, 7, "update ") != 0)
                return strLine;
        }
        return vecLines.empty() ? "" : vecLines.front();
    }

private:
    std::string m_strLog = "vehicle_script.log";
    int m_nCommands = 0;
    size_t m_nLogOffset = 0;
};

struct SVehicleCreate
{
    uint16_t nId = 0;
    uint16_t nRespawnCounter = 0;
    uint16_t nModel = 0;
    float afPosition[3] = {};
    float afRotation[4] = {};
    uint8_t nColour1 = 0;
    uint8_t nColour2 = 0;
    float fHealth = 0.0f;
    uint32_t nDamage = 0;
    uint8_t nOptions = 0;
    uint8_t nExtra = 0;
};

inline SVehicleCreate DecodeVehicleCreate(const SReceivedMessage &message)
{
    SVehicleCreate create;
    auto pReader = message.MakeReader();
    create.nId = pReader->ReadUInt16();
    create.nRespawnCounter = pReader->ReadUInt16();
    create.nModel = pReader->ReadUInt16();
    CWireBlock position;
    pReader->ReadBlock(position, 12);
    for (float &f : create.afPosition)
        f = position.GetFloat();
    CWireBlock rotation;
    pReader->ReadBlock(rotation, 16);
    for (float &f : create.afRotation)
        f = rotation.GetFloat();
    create.nColour1 = pReader->ReadUInt8();
    create.nColour2 = pReader->ReadUInt8();
    create.fHealth = pReader->ReadFloat();
    create.nDamage = pReader->ReadUInt32();
    create.nOptions = pReader->ReadUInt8();
    create.nExtra = pReader->ReadUInt8();
    return create;
}

inline uint16_t VehicleIdOf(const SReceivedMessage &message)
{
    return message.MakeReader()->ReadUInt16();
}

// (number, vehicle id) of every vehicle message among them, in order.
inline std::vector<std::pair<int, uint16_t>> VehicleMessages(const std::vector<SReceivedMessage> &vecMessages)
{
    std::vector<std::pair<int, uint16_t>> vec;
    for (const SReceivedMessage &message : vecMessages)
    {
        if ((message.nNumber >= 233 && message.nNumber <= 246) || message.nNumber == 249 || message.nNumber == 250)
            vec.emplace_back(message.nNumber, VehicleIdOf(message));
    }
    return vec;
}
} // namespace vehicle_test
