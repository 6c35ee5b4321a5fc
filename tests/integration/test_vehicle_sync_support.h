// Shared steps of the vehicle entry and synchronisation tests: a server with
// the spawn-rules plugin and the vehicle-sync plugin (entry, exit and
// simulation commands and events), the reports a client makes about the
// vehicle it drives, rides or simulates, and the decoding of the answers.
#pragma once

#include "test_vehicle_support.h"

#include <cstdlib>

namespace vehicle_sync_test
{
using namespace vehicle_test;

// One class at the origin; players spawn there, in world 1.
constexpr const char *ORIGIN_CLASS = "class 0 0 0 0 10 0 0\n";

class CSyncedVehicleServer
{
public:
    // A time scale above 1 runs the server's game clock that many times
    // faster, so respawn timers pass in a fraction of their length.
    bool Start(int nTimeScale = 1) { return m_Server.Start(ORIGIN_CLASS, {}, "vehicle_sync", nTimeScale); }
    uint16_t GetPort() const { return m_Server.GetPort(); }
    std::string Log() const { return m_Server.ScriptLog(); }

    // The line the command logged as its result (it begins with the verb);
    // the events logged meanwhile are skipped.
    std::string Run(CTestClient &client, const std::string &strCommand)
    {
        const std::string strVerb = strCommand.substr(0, strCommand.find(' ')) + " ";
        for (const std::string &strLine : m_Server.Run(client, strCommand))
        {
            if (strLine.compare(0, strVerb.size(), strVerb) == 0 || strLine.compare(0, 10, "timed out:") == 0)
                return strLine;
        }
        return "";
    }
    // Runs the query until it answers the expected line or the deadline
    // passes; for states that a timer of the server's tick changes.
    bool RunUntil(CTestClient &client, const std::string &strCommand, const std::string &strExpected,
                  int nTimeoutMs = 10000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (Run(client, strCommand) == strExpected)
                return true;
        }
        return false;
    }
    bool WaitForEvent(const std::string &strLine, int nTimeoutMs = 10000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (HasEvent(strLine))
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    bool HasEvent(const std::string &strLine) const { return CountEvents(strLine) > 0; }
    // Whole lines only: "exit 0 1" is not counted in "exit 0 10".
    size_t CountEvents(const std::string &strLine) const
    {
        std::string strLog(1, '\n');
        strLog += Log();
        std::string strNeedle(1, '\n');
        strNeedle += strLine;
        strNeedle += '\n';
        return CountOf(strLog, strNeedle);
    }

private:
    CVehicleServer m_Server;
};

// A vehicle report as a client builds it, field by field.
struct SVehicleReport
{
    float afPosition[3] = {0.0f, 0.0f, 10.0f};
    float afSpeed[3] = {};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t nDamage = 0;
    float fHealth = 1000.0f;
    uint8_t nFlag = 0;
    int32_t nValueA = 0;
    int32_t nValueB = 0;
    int16_t nValueC = 0;
};

inline SVehicleReport ReportAt(float fX, float fY, float fZ)
{
    SVehicleReport report;
    report.afPosition[0] = fX;
    report.afPosition[1] = fY;
    report.afPosition[2] = fZ;
    return report;
}

inline void PutVehicleReport(CWireBlock &block, const SVehicleReport &r)
{
    for (float f : r.afPosition)
        block.PutFloat(f);
    for (float f : r.afSpeed)
        block.PutFloat(f);
    for (float f : r.afRotation)
        block.PutFloat(f);
    block.PutUInt32(r.nDamage);
    block.PutFloat(r.fHealth);
    block.PutUInt8(r.nFlag);
    block.PutInt32(r.nValueA);
    block.PutInt32(r.nValueB);
    block.PutInt16(r.nValueC);
}

inline SVehicleReport GetVehicleReport(CWireReader &reader)
{
    CWireBlock block;
    reader.ReadBlock(block, 59);
    SVehicleReport r;
    for (float &f : r.afPosition)
        f = block.GetFloat();
    for (float &f : r.afSpeed)
        f = block.GetFloat();
    for (float &f : r.afRotation)
        f = block.GetFloat();
    r.nDamage = block.GetUInt32();
    r.fHealth = block.GetFloat();
    r.nFlag = block.GetUInt8();
    r.nValueA = block.GetInt32();
    r.nValueB = block.GetInt32();
    r.nValueC = block.GetInt16();
    return r;
}

inline bool SendEntryRequest(CTestClient &client, uint16_t nVehicle, uint8_t nCodeA, uint8_t nCodeB, uint8_t nKind)
{
    CWireWriter writer(170);
    writer.WriteUInt16(nVehicle);
    writer.WriteUInt8(nCodeA);
    writer.WriteUInt8(nCodeB);
    writer.WriteUInt8(nKind);
    return client.Send(writer);
}

// 149: the driver record (keys, vehicle, ammunition, health, armour,
// weapon), then the vehicle's.
inline bool SendDriverReport(CTestClient &client, uint16_t nVehicle, const SVehicleReport &vehicle, uint16_t nKeys = 0)
{
    CWireWriter writer(149);
    writer.WriteUInt32(0);
    CWireBlock driver;
    driver.PutUInt16(nKeys);
    driver.PutUInt16(nVehicle);
    driver.PutUInt16(0);
    driver.PutUInt8(100);
    driver.PutUInt8(0);
    driver.PutUInt8(0);
    writer.WriteBlock(driver);
    CWireBlock block;
    PutVehicleReport(block, vehicle);
    writer.WriteBlock(block);
    return client.Send(writer);
}

// 150 with the seat code 1..8.
inline bool SendPassengerReport(CTestClient &client, uint16_t nVehicle, uint8_t nSeatCode)
{
    CWireWriter writer(150);
    writer.WriteUInt32(0);
    CWireBlock passenger;
    passenger.PutUInt16(nVehicle);
    passenger.PutUInt8(100);
    passenger.PutUInt8(0);
    passenger.PutUInt8(nSeatCode);
    writer.WriteBlock(passenger);
    return client.Send(writer);
}

// 151: the report of a vehicle nobody drives, with the respawn counter the
// client knows.
inline bool SendUnoccupiedReport(CTestClient &client, uint16_t nVehicle, uint16_t nCounter,
                                 const SVehicleReport &vehicle)
{
    CWireWriter writer(151);
    writer.WriteUInt16(nVehicle);
    writer.WriteUInt16(nCounter);
    CWireBlock block;
    PutVehicleReport(block, vehicle);
    writer.WriteBlock(block);
    return client.Send(writer, UNRELIABLE);
}

// 171: the client has finished the entry's animation.
inline bool SendEntryGrantDone(CTestClient &client)
{
    return client.SendMessage(171);
}

struct SEntryMessage
{
    uint32_t nPlayerId = 0;
    uint16_t nVehicle = 0;
    uint8_t nCodeA = 0;
    uint8_t nCodeB = 0;
    uint8_t nKind = 0;
    // 163: the result; 162 to the entering player himself: the radio.
    uint8_t nLast = 0;
    size_t nSize = 0;
};

inline SEntryMessage DecodeEntryMessage(const SReceivedMessage &message)
{
    SEntryMessage entry;
    auto pReader = message.MakeReader();
    entry.nPlayerId = pReader->ReadUInt32();
    entry.nVehicle = pReader->ReadUInt16();
    entry.nCodeA = pReader->ReadUInt8();
    entry.nCodeB = pReader->ReadUInt8();
    entry.nKind = pReader->ReadUInt8();
    entry.nLast = pReader->ReadUInt8();
    entry.nSize = message.payload.size();
    return entry;
}

// True when any message the client holds carries the text.
inline bool AnyMessageHolds(const std::vector<SReceivedMessage> &vecMessages, const std::string &strText)
{
    for (const SReceivedMessage &message : vecMessages)
    {
        std::string strPayload(message.payload.begin(), message.payload.end());
        if (strPayload.find(strText) != std::string::npos)
            return true;
    }
    return false;
}

// Asks until the vehicle is simulated by a nearest player (sync type 4);
// answers his slot, or -1 when the deadline passed first.
inline int WaitForNearestSource(CSyncedVehicleServer &server, CTestClient &client, int nVehicle, int nTimeoutMs = 10000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int nSlot = -1, nType = -1, nCode = -1;
        std::string strLine = server.Run(client, "source " + std::to_string(nVehicle));
        if (sscanf(strLine.c_str(), "source %d %d %d", &nSlot, &nType, &nCode) == 3 && nType == 4)
            return nSlot;
    }
    return -1;
}

} // namespace vehicle_sync_test
