// A server object with its defaults only (no files read, no plugins, no
// transport), its fields open to the tests of single steps.
#pragma once

#include "server/core/Server.h"

#include <string>
#include <vector>

// Gives tests a CServer built through its DEFAULTS_ONLY constructor and lets them feed it a whole
// command line or a single configuration line. Both helpers copy their const input into writable,
// null-terminated buffers that last only for the call, and the effect is then read from the fields
// that the using-declarations make public.
class CTestServer : public CServer
{
public:
    CTestServer() : CServer(DEFAULTS_ONLY) {}

    // Runs ParseCommandLine over the arguments after a program name.
    void RunCommandLine(const std::vector<std::string> &vecArgs)
    {
        std::vector<std::string> vecCopy = vecArgs;
        std::vector<char *> vecArgv;
        std::string strProgram = "kalo-server";
        vecArgv.push_back(strProgram.data());
        // Iterating by reference matters: the stored pointers must lead into the strings of
        // vecCopy, not into a loop copy that dies after each round.
        for (std::string &s : vecCopy)
            vecArgv.push_back(s.data());
        vecArgv.push_back(nullptr);
        // The count leaves out the closing null pointer: two arguments give four entries and a
        // count of 3.
        ParseCommandLine(static_cast<int>(vecArgv.size() - 1), vecArgv.data());
    }

    void RunConfigLine(const std::string &strLine)
    {
        std::vector<char> vecLine(strLine.begin(), strLine.end());
        // The iterator range carries no terminator, so it is added here for the parser.
        vecLine.push_back('\0');
        ParseConfigLine(vecLine.data());
    }

    using CServer::m_bAnticheatDisabled;
    using CServer::m_bAnticheatLocked;
    using CServer::m_bBindAddressLocked;
    using CServer::m_bRunning;
    using CServer::m_byteConnectionState;
    using CServer::m_nClockBase;
    using CServer::m_nClockValue;
    using CServer::m_nCommandLinePort;
    using CServer::m_nJoinDeadline;
    using CServer::m_nLastClockValueToAll;
    using CServer::m_nLastJoinScan;
    using CServer::m_nLastPerformanceReport;
    using CServer::m_nLastTimeBlockToAll;
    using CServer::m_nMaxPlayers;
    using CServer::m_nProfileSums;
    using CServer::m_nTimeRate;
    using CServer::m_szAdminPassword;
    using CServer::m_szBindAddress;
    using CServer::m_szGameModeText;
    using CServer::m_szMapName;
    using CServer::m_szNameSuffix;
    using CServer::m_szPassword;
    using CServer::m_szPlugins;
    using CServer::m_szServerName;
    using CServer::m_szVersionTag;
    using CServer::m_TimeBlock;
};
