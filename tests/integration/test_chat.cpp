// Chat lines, private messages, commands and the scoreboard through real
// clients and a plugin that decides.
#include "test_chat_support.h"

using namespace chat_test;

namespace
{
const char *const NO_RECIPIENT = "*> Private message recipient does not exist. <*";

// Three joined players in slots 0, 1 and 2, their joins' lines taken.
struct SThree
{
    CTestClient aClients[3];
    bool Join(CChatServer &server)
    {
        const char *const aszNames[] = {"Anna", "Boris", "Chloe"};
        for (int n = 0; n < 3; ++n)
        {
            if (!ConnectAndJoin(aClients[n], server.GetPort(), aszNames[n]))
                return false;
        }
        // The last join line reaches everybody before any test message.
        for (CTestClient &client : aClients)
            TakeUntilScoreboard(client);
        return true;
    }
};

std::vector<STalkLine> TalkLines(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    std::vector<STalkLine> vecLines;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == nNumber)
            vecLines.push_back(DecodeTalk(message));
    }
    return vecLines;
}
} // namespace

// Every player gets an allowed line, the sender too; a refused line reaches
// nobody and the sender is not told.
TEST(Chat, AllowedLineReachesEverybodyAndRefusedLineNobody)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    SThree three;
    ASSERT_TRUE(three.Join(server));

    ASSERT_TRUE(SendTalk(three.aClients[0], 161, "hello all"));
    ASSERT_TRUE(SendTalk(three.aClients[0], 161, "!refused"));
    ASSERT_TRUE(SendTalk(three.aClients[0], 161, "after"));
    ASSERT_TRUE(server.WaitForPluginLine("chat 0 after"));
    EXPECT_TRUE(server.WaitForPluginLine("chat 0 !refused"));
    for (CTestClient &client : three.aClients)
    {
        std::vector<STalkLine> vecLines = TalkLines(TakeUntilScoreboard(client), 205);
        ASSERT_EQ(vecLines.size(), 2u);
        EXPECT_EQ(vecLines[0].strText, "hello all");
        EXPECT_EQ(vecLines[1].strText, "after");
        EXPECT_EQ(vecLines[0].nSender, IdOfSlot(0));
        // New players do not have option flag 256.
        EXPECT_FALSE(vecLines[0].bFlag);
        EXPECT_EQ(vecLines[0].nSpareBytes, 0u);
    }
}

// A sender removed by a plugin that still allowed his line: the line goes
// out, then he is gone.
TEST(Chat, LineOfASenderRemovedDuringTheEventStillGoesOut)
{
    CChatServer server;
    ASSERT_TRUE(server.Start("", "kick_talker\n"));
    CTestClient talker, listener;
    ASSERT_TRUE(ConnectAndJoin(talker, server.GetPort(), "Talker"));
    ASSERT_TRUE(ConnectAndJoin(listener, server.GetPort(), "Listener"));
    ASSERT_TRUE(SendTalk(talker, 161, "kick-me"));
    SReceivedMessage line;
    ASSERT_TRUE(listener.WaitForMessage(205, line));
    EXPECT_EQ(DecodeTalk(line).strText, "kick-me");
    EXPECT_TRUE(server.WaitForPluginLine("disconnect 0 2"));
    EXPECT_NE(talker.WaitForDisconnect(), ETestDisconnect::None);
}

// An event nobody answers allows the line; the longest client text (511
// characters) goes out whole.
TEST(Chat, WithoutPluginsLineGoesToEverybodyUncut)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient speaker, listener;
    ASSERT_TRUE(ConnectAndJoin(speaker, server.GetPort(), "Speaker"));
    ASSERT_TRUE(ConnectAndJoin(listener, server.GetPort(), "Listener"));
    const std::string strLong(600, 'x');
    ASSERT_TRUE(SendTalk(speaker, 161, strLong));
    SReceivedMessage line;
    ASSERT_TRUE(listener.WaitForMessage(205, line));
    STalkLine talk = DecodeTalk(line);
    EXPECT_EQ(talk.strText, std::string(511, 'x'));
    EXPECT_EQ(talk.nSender, IdOfSlot(0));
    ASSERT_TRUE(speaker.WaitForMessage(205, line));
}

// Private messages, each case followed by a point in the stream at every
// client: who got a 206, and who got the grey line.
TEST(PrivateMessage, ReachesOnlyItsRecipient)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    SThree three;
    ASSERT_TRUE(three.Join(server));
    struct SCase
    {
        int nRecipient;
        const char *szText;
        int nReceiver;         // -1: no 206 anywhere
        bool bNoRecipientLine; // the sender is told the slot is empty
        bool bAsksPlugin;
    };
    const SCase aCases[] = {
        {1, "to boris", 1, false, true},
        {0, "to myself", 0, false, true},
        {7, "to nobody", -1, true, false},
        {2, "!refused", -1, false, true},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szText);
        ASSERT_TRUE(SendTalk(three.aClients[0], 162, c.szText, c.nRecipient));
        for (int n = 0; n < 3; ++n)
        {
            std::vector<SReceivedMessage> vecMessages = TakeUntilScoreboard(three.aClients[n]);
            std::vector<STalkLine> vecLines = TalkLines(vecMessages, 206);
            if (n == c.nReceiver)
            {
                ASSERT_EQ(vecLines.size(), 1u);
                EXPECT_EQ(vecLines[0].strText, c.szText);
                EXPECT_EQ(vecLines[0].nSender, IdOfSlot(0));
            }
            else
            {
                EXPECT_TRUE(vecLines.empty()) << "client " << n;
            }
            std::vector<std::string> vecTexts = ClientTexts(vecMessages);
            bool bToldEmpty = std::find(vecTexts.begin(), vecTexts.end(), NO_RECIPIENT) != vecTexts.end();
            EXPECT_EQ(bToldEmpty, n == 0 && c.bNoRecipientLine) << "client " << n;
        }
        std::string strEvent = "pm 0 " + std::to_string(c.nRecipient) + " " + c.szText;
        EXPECT_EQ(server.ChatLog().find(strEvent) != std::string::npos, c.bAsksPlugin);
    }
    // The grey line's colour.
    ASSERT_TRUE(SendTalk(three.aClients[1], 162, "again", 9));
    SReceivedMessage message;
    ASSERT_TRUE(three.aClients[1].WaitForMessage(203, message));
    EXPECT_EQ(DecodeClientText(message).nColour, 0xB0B0B0FFu);
}

// A plugin that removes the recipient inside the event: he is not sent to
// and the server carries on.
TEST(PrivateMessage, RecipientRemovedDuringTheEventGetsNothing)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    CTestClient sender, recipient;
    ASSERT_TRUE(ConnectAndJoin(sender, server.GetPort(), "Sender"));
    ASSERT_TRUE(ConnectAndJoin(recipient, server.GetPort(), "Recipient"));
    ASSERT_TRUE(SendTalk(sender, 162, "kick-recipient", 1));
    ASSERT_TRUE(server.WaitForPluginLine("disconnect 1 2"));
    EXPECT_NE(recipient.WaitForDisconnect(), ETestDisconnect::None);
    for (const SReceivedMessage &message : recipient.TakeAll())
        EXPECT_NE(message.nNumber, 206);
    EXPECT_FALSE(TakeUntilScoreboard(sender).empty());
}

// A command is the plugins' alone: nobody receives anything, whatever the
// plugin answers (this one answers false).
TEST(Command, ReachesThePluginsAndNobodyElse)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    SThree three;
    ASSERT_TRUE(three.Join(server));
    ASSERT_TRUE(SendTalk(three.aClients[1], 163, "hello plugins"));
    ASSERT_TRUE(server.WaitForPluginLine("command 1 hello plugins"));
    for (CTestClient &client : three.aClients)
    {
        std::vector<SReceivedMessage> vecMessages = TakeUntilScoreboard(client);
        ASSERT_FALSE(vecMessages.empty());
        vecMessages.pop_back();
        EXPECT_TRUE(vecMessages.empty());
    }
    EXPECT_EQ(server.ChatLog().find("chat "), std::string::npos);
}

namespace
{
struct SScoreEntry
{
    uint8_t nSlot = 0;
    uint32_t nScore = 0;
    uint32_t nPing = 0;
    uint32_t nAddress = 0;
};

struct SScoreboard
{
    uint8_t nCount = 0;
    uint8_t nAdmin = 0;
    std::vector<SScoreEntry> vecEntries;
    bool bExact = false; // the payload held exactly the entries
};

SScoreboard DecodeScoreboard(const SReceivedMessage &message)
{
    SScoreboard board;
    auto pReader = message.MakeReader();
    board.nCount = pReader->ReadUInt8();
    board.nAdmin = pReader->ReadUInt8();
    const size_t nEntrySize = board.nAdmin == 1 ? 13 : 9;
    const size_t nEntries = (message.payload.size() - 2) / nEntrySize;
    board.bExact = (message.payload.size() - 2) % nEntrySize == 0;
    for (size_t n = 0; n < nEntries; ++n)
    {
        SScoreEntry entry;
        entry.nSlot = pReader->ReadUInt8();
        entry.nScore = pReader->ReadUInt32();
        entry.nPing = pReader->ReadUInt32();
        if (board.nAdmin == 1)
            entry.nAddress = pReader->ReadUInt32();
        board.vecEntries.push_back(entry);
    }
    return board;
}
} // namespace

// Present slots only, in order; addresses only for an administrator, the
// first number of the dotted form in the lowest byte.
TEST(Scoreboard, ListsPresentPlayersWithAddressesForAdministrators)
{
    CChatServer server;
    ASSERT_TRUE(server.Start("", "", "adminpass Secret\n"));
    SThree three;
    ASSERT_TRUE(three.Join(server));
    ASSERT_TRUE(SendTalk(three.aClients[2], 163, "score 42"));
    ASSERT_TRUE(server.WaitForPluginLine("score 2 42"));
    three.aClients[1].Disconnect();
    ASSERT_TRUE(server.WaitForPluginLine("disconnect 1 1"));

    ASSERT_TRUE(three.aClients[0].SendMessage(157));
    SReceivedMessage message;
    ASSERT_TRUE(three.aClients[0].WaitForMessage(197, message));
    SScoreboard board = DecodeScoreboard(message);
    EXPECT_EQ(board.nCount, 2);
    EXPECT_EQ(board.nAdmin, 0);
    EXPECT_TRUE(board.bExact);
    ASSERT_EQ(board.vecEntries.size(), 2u);
    EXPECT_EQ(board.vecEntries[0].nSlot, 0);
    EXPECT_EQ(board.vecEntries[1].nSlot, 2);
    EXPECT_EQ(board.vecEntries[0].nScore, 0u);
    EXPECT_EQ(board.vecEntries[1].nScore, 42u);
    EXPECT_LT(board.vecEntries[0].nPing, 10000u);

    CWireWriter login(158);
    login.WriteText("Secret", 6, 32);
    ASSERT_TRUE(three.aClients[2].Send(login));
    ASSERT_TRUE(three.aClients[2].SendMessage(157));
    ASSERT_TRUE(three.aClients[2].WaitForMessage(197, message));
    board = DecodeScoreboard(message);
    EXPECT_EQ(board.nAdmin, 1);
    EXPECT_TRUE(board.bExact);
    ASSERT_EQ(board.vecEntries.size(), 2u);
    for (const SScoreEntry &entry : board.vecEntries)
    {
        // 127.0.0.1 arrives as the bytes 1, 0, 0, 127.
        EXPECT_EQ(entry.nAddress, 0x0100007Fu);
    }
    EXPECT_EQ(message.payload[2 + 9], 1);
    EXPECT_EQ(message.payload[2 + 12], 127);
}

// 251: each text with a byte of its length, a longer text cut to the 255
// characters the byte counts, an absent text as length 0 with nothing
// after it; no first text is refused.
TEST(FourStrings, LengthBytesAndAbsentTexts)
{
    CChatServer server;
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Reader"));
    auto Bytes = [](const std::string &strText) { return std::vector<uint8_t>(strText.begin(), strText.end()); };
    auto Join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const std::vector<uint8_t> &part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<uint8_t> number = {0x02, 0x01};
    struct SCase
    {
        const char *szCase;
        std::vector<uint8_t> payload;
    };
    const SCase aCases[] = {
        {"all", Join({{3}, Bytes("one"), number, {3}, Bytes("two"), {5}, Bytes("three"), {4}, Bytes("four")})},
        {"no3", Join({{3}, Bytes("one"), number, {3}, Bytes("two"), {0}, {4}, Bytes("four")})},
        {"no4", Join({{3}, Bytes("one"), number, {3}, Bytes("two"), {5}, Bytes("three"), {0}})},
        {"long", Join({{255},
                       Bytes(std::string(255, 'L')),
                       number,
                       {3},
                       Bytes("two"),
                       {5},
                       Bytes("three"),
                       {4},
                       Bytes("four")})},
        {"256", Join({{255},
                      Bytes(std::string(255, 'L')),
                      number,
                      {3},
                      Bytes("two"),
                      {5},
                      Bytes("three"),
                      {4},
                      Bytes("four")})},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szCase);
        ASSERT_TRUE(SendTalk(client, 163, std::string("four ") + c.szCase));
        SReceivedMessage message;
        ASSERT_TRUE(client.WaitForMessage(251, message));
        EXPECT_EQ(message.payload, c.payload);
    }
    ASSERT_TRUE(SendTalk(client, 163, "four none"));
    ASSERT_TRUE(server.WaitForPluginLine("four-code 5"));
    EXPECT_TRUE(NumbersAmong(TakeUntilScoreboard(client), {251}).empty());
    EXPECT_EQ(CountOf(server.ChatLog(), "four-code 0"), 5u);
}
