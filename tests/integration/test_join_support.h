// Shared steps of the join, kick and ban tests: a server on a free loopback
// port in its own folder, clients that connect and join by name, and the
// decoding of the join reply and the player messages.
#pragma once

#include "harness/TestServer.h"
#include "tools/testclient/TestClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace join_test
{
constexpr const char *STARTED_LINE = CTestServer::STARTED_LINE;
// What a client presents when the server has no join password.
inline std::string NoPassword()
{
    return std::string(1, '\0');
}

struct SJoinedPlayer
{
    uint32_t nId = 0;
    uint32_t nColour = 0;
    uint16_t nOptions = 0;
    std::string strName;
};

struct SJoinReply
{
    uint32_t nId = 0;
    float afBounds[4] = {};
    std::string strServerName;
    std::string strPlayerName;
    uint8_t nCatalogueCount = 0;
};

inline SJoinReply DecodeJoinReply(const SReceivedMessage &message)
{
    SJoinReply reply;
    auto pReader = message.MakeReader();
    reply.nId = pReader->ReadUInt32();
    for (float &fBound : reply.afBounds)
        fBound = pReader->ReadFloat();
    char szText[256];
    pReader->ReadText(szText, sizeof(szText), 8);
    reply.strServerName = szText;
    pReader->ReadText(szText, sizeof(szText), 8);
    reply.strPlayerName = szText;
    reply.nCatalogueCount = pReader->ReadUInt8();
    return reply;
}

inline SJoinedPlayer DecodePlayerJoin(const SReceivedMessage &message)
{
    SJoinedPlayer player;
    auto pReader = message.MakeReader();
    player.nId = pReader->ReadUInt32();
    player.nColour = pReader->ReadUInt32();
    player.nOptions = pReader->ReadUInt16();
    char szName[256];
    pReader->ReadText(szName, sizeof(szName), 8);
    player.strName = szName;
    return player;
}

// A server in a temporary folder on a free port.
class CJoinServer : public CTestServer
{
public:
    // Config lines go to server.cfg; the plugins named are installed and
    // listed in it.
    bool Start(const std::string &strConfig = "", const std::vector<std::string> &vecPlugins = {})
    {
        STestServerSetup setup;
        setup.vecPlugins = vecPlugins;
        setup.strConfig = strConfig;
        return CTestServer::Start(setup);
    }
    std::string Log() const { return Process().ReadFile("server_log.txt"); }
};

inline SJoinRequest RequestFor(const std::string &strName)
{
    SJoinRequest request;
    request.strName = strName;
    return request;
}

// Connects and joins; the join reply is taken from the queue into pReply.
inline bool ConnectAndJoin(CTestClient &client, uint16_t nPort, const std::string &strName,
                           SJoinReply *pReply = nullptr)
{
    if (client.Connect(nPort, NoPassword()) != ETestConnect::Accepted)
        return false;
    if (!client.SendJoinRequest(RequestFor(strName)))
        return false;
    SReceivedMessage reply;
    if (!client.WaitForMessage(175, reply))
        return false;
    if (pReply != nullptr)
        *pReply = DecodeJoinReply(reply);
    return true;
}

// The numbers of the first messages (fewer when fewer arrived); what
// follows, such as the connect chat line, is not part of the order tested.
inline std::vector<int> FirstNumbers(const std::vector<SReceivedMessage> &vecMessages, size_t nCount)
{
    std::vector<int> vecNumbers;
    for (size_t i = 0; i < vecMessages.size() && i < nCount; ++i)
        vecNumbers.push_back(vecMessages[i].nNumber);
    return vecNumbers;
}
} // namespace join_test
