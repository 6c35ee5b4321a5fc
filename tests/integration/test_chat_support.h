// Shared steps of the chat, client-event and projectile tests: a server
// with the spawn-rules plugin (classes and spawning) and the chat-rules
// plugin (chat decisions, commands that call the server, flag events), the
// client's talk messages and the decoding of what the server sends back.
#pragma once

#include "test_sync_support.h"

#include <string>
#include <vector>

namespace chat_test
{
using namespace sync_test;

class CChatServer : public CTestServer
{
public:
    bool Start(const std::string &strSpawnRules = "", const std::string &strChatRules = "",
               const std::string &strConfig = "")
    {
        STestServerSetup setup = SpawnRulesSetup(strSpawnRules, {"chat_rules"});
        setup.vecFiles.emplace_back("chat_rules.cfg", strChatRules);
        setup.strConfig = strConfig;
        return CTestServer::Start(setup);
    }
    std::string ChatLog() const { return Process().ReadFile("chat_rules.log"); }
    // Waits until the chat plugin's log holds the whole line.
    bool WaitForPluginLine(const std::string &strLine, int nTimeoutMs = 10000) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        const std::string strWanted = "\n" + strLine + "\n";
        while (std::chrono::steady_clock::now() < deadline)
        {
            std::string strLog(1, '\n');
            strLog += ChatLog();
            if (strLog.find(strWanted) != std::string::npos)
                return true;
            std::this_thread::yield();
        }
        return false;
    }
};

// The joins of the spawn tests, with the spawn-rules plugin's classes.
inline bool JoinAndSpawnAt(CTestClient &client, CChatServer &server, const std::string &strName, int nClassSteps)
{
    return ConnectAndJoin(client, server.GetPort(), strName) && SpawnWithClass(client, nClassSteps);
}

// 161 and 163: the 16-bit length and the text; 162 has the recipient's
// slot first.
inline bool SendTalk(CTestClient &client, int nNumber, const std::string &strText, int nRecipient = -1)
{
    CWireWriter writer(nNumber);
    if (nRecipient >= 0)
        writer.WriteUInt8(static_cast<uint8_t>(nRecipient));
    writer.WriteText(strText.c_str(), strText.size(), 16);
    return client.Send(writer);
}

struct STalkLine
{
    uint32_t nSender = 0;
    bool bFlag = false;
    std::string strText;
    // Bits left after the text: a line packed right has none.
    size_t nSpareBytes = 0;
};

// 205 and 206: the id, one bit, the 16-bit length, the text.
inline STalkLine DecodeTalk(const SReceivedMessage &message)
{
    STalkLine line;
    auto pReader = message.MakeReader();
    line.nSender = pReader->ReadUInt32();
    line.bFlag = pReader->ReadFlag();
    uint16_t nLength = pReader->ReadUInt16();
    std::vector<char> text(nLength + 1u, '\0');
    pReader->ReadTextBytes(text.data(), text.size(), nLength);
    line.strText = text.data();
    // 4 + 2 bytes, one bit and the text: one byte more, partly used.
    line.nSpareBytes = message.payload.size() - (6u + nLength + 1u);
    return line;
}

struct SClientText
{
    uint32_t nColour = 0;
    std::string strText;
};

inline SClientText DecodeClientText(const SReceivedMessage &message)
{
    SClientText text;
    auto pReader = message.MakeReader();
    text.nColour = pReader->ReadUInt32();
    char szText[1024];
    pReader->ReadText(szText, sizeof(szText), 32);
    text.strText = szText;
    return text;
}

// Every message the server sent before it answered a scoreboard request
// sent now, and that answer last. The request changes nothing, so it marks
// a point in the stream: what the server sent before it has arrived.
inline std::vector<SReceivedMessage> TakeUntilScoreboard(CTestClient &client)
{
    if (!client.SendMessage(157))
        return {};
    return TakeUpTo(client, 197);
}

inline size_t CountNumber(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    size_t nCount = 0;
    for (const SReceivedMessage &message : vecMessages)
        nCount += message.nNumber == nNumber ? 1 : 0;
    return nCount;
}

// The texts of the 203 lines among the messages.
inline std::vector<std::string> ClientTexts(const std::vector<SReceivedMessage> &vecMessages)
{
    std::vector<std::string> vecTexts;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == 203)
            vecTexts.push_back(DecodeClientText(message).strText);
    }
    return vecTexts;
}

inline uint32_t IdOfSlot(int nSlot)
{
    return 0x100u + static_cast<uint32_t>(nSlot);
}

// Waits for the 156 that creates the player of nSlot at the client.
inline bool WaitForCreateOf(CTestClient &client, int nSlot)
{
    SReceivedMessage message;
    while (client.WaitForMessage(156, message))
    {
        if (FirstUInt32(message) == IdOfSlot(nSlot))
            return true;
    }
    return false;
}
} // namespace chat_test
