// Clients connect with the join password and join through the handshake, or
// are refused with the reason and the log line each check has.
#include "test_join_support.h"

#include <algorithm>
#include <map>

using namespace join_test;

namespace
{
// Waits for the refusal and answers its reason byte (-1 when none came).
int WaitForRefusal(CTestClient &client)
{
    SReceivedMessage refusal;
    // 176 is the number of the refusal message. The wait also passes over whatever else arrives
    // first, which stays queued.
    if (!client.WaitForMessage(176, refusal))
        return -1;
    // A refusal carries exactly one byte, its reason. Any other length gives -2, so a malformed
    // refusal is told apart from one that never came (-1).
    return refusal.payload.size() == 1 ? refusal.payload[0] : -2;
}

// Makes one complete refused attempt with a client of its own and returns the reason byte.
// Negative results are failures of the attempt: -3 when RakNet did not accept the connection,
// otherwise the -1 or -2 of WaitForRefusal. None of them equals a real reason, so the caller's
// comparison fails on them too.
int RefusalFor(CJoinServer &server, const SJoinRequest &request)
{
    CTestClient client;
    if (client.Connect(server.GetPort(), NoPassword()) != ETestConnect::Accepted)
        return -3;
    client.SendJoinRequest(request);
    int nReason = WaitForRefusal(client);
    // A refused client must also get a disconnection notice, unlike the kicks in the JoinGuards
    // tests, which end in a time-out. The check is not fatal, so the reason is still returned to
    // the caller.
    EXPECT_EQ(client.WaitForDisconnect(), ETestDisconnect::Notified);
    return nReason;
}
} // namespace

TEST(JoinPassword, TheTerminatorIsPartOfThePassword)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start("password abc\n"));
    CTestClient withTerminator, withoutTerminator;
    // The explicit length 4 keeps the zero byte in the string. Built from the literal alone, it
    // would stop at the terminator and equal the three-byte password that must be refused below.
    EXPECT_EQ(withTerminator.Connect(server.GetPort(), std::string("abc\0", 4)), ETestConnect::Accepted);
    EXPECT_EQ(withoutTerminator.Connect(server.GetPort(), "abc"), ETestConnect::InvalidPassword);
}

TEST(JoinPassword, WithoutAPasswordASingleZeroByteConnects)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient zero, nothing;
    EXPECT_EQ(zero.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    EXPECT_EQ(nothing.Connect(server.GetPort(), ""), ETestConnect::InvalidPassword);
}

// Runs a table of requests, each spoilt in one respect, against a single server, and compares both
// the reason byte and the log line. Several checks share a reason, so only the line shows which of
// them refused the request.
TEST(JoinRefusal, EachCheckHasItsReasonAndLine)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient present;
    // This player holds slot 0 and the name Tom_Smith for the whole test. Newcomers are therefore
    // refused at ID 1 or above, and the name clash below has something to clash with.
    ASSERT_TRUE(ConnectAndJoin(present, server.GetPort(), "Tom_Smith"));

    struct SCase
    {
        const char *szWhat;
        SJoinRequest request;
        int nReason;
        const char *szLine; // after "Kicking connecting player at ID 1, "
    };
    std::vector<SCase> vecCases;
    // Starts from the request for "Newcomer" and lets fnChange alter it, so what differs from case
    // to case is just the field under test.
    auto Add = [&](const char *szWhat, int nReason, const char *szLine, auto fnChange) {
        SJoinRequest request = RequestFor("Newcomer");
        fnChange(request);
        vecCases.push_back({szWhat, request, nReason, szLine});
    };
    // The refused versions lie right outside the accepted ones: 66999 is one below 67000, and
    // 67010 is one above 67009, which AcceptedEdgesJoin joins with.
    Add("older", 2, "version is 66999 (current 67000), using older version.",
        [](SJoinRequest &r) { r.nVersion = 66999; });
    Add("newer", 3, "version is 67010 (current 67000), using newer version.",
        [](SJoinRequest &r) { r.nVersion = 67010; });
    Add("magic", 1, "wrong magic code.", [](SJoinRequest &r) { r.nMagic = 0x12345678; });
    // Both fields are wrong here, and the expected reason is 3, not 1: the version is judged
    // before the magic code. Swapping the two checks in the server would fail this case.
    Add("magic and version", 3, "version is 68000 (current 67000), using newer version.", [](SJoinRequest &r) {
        r.nMagic = 0x12345678;
        r.nVersion = 68000;
    });
    // Too short and too long share reason 4 but not the log line. The neighbouring lengths, 2 and
    // 23 characters, are accepted in AcceptedEdgesJoin.
    Add("one character", 4, "invalid nickname.", [](SJoinRequest &r) { r.strName = "N"; });
    Add("24 characters", 4, "nickname too long.", [](SJoinRequest &r) { r.strName = std::string(24, 'n'); });
    // The space is turned into an underscore before the comparison, giving "tom_smith", and that
    // matches "Tom_Smith" because case is ignored.
    Add("in use after repair", 5, "name already in use.", [](SJoinRequest &r) { r.strName = "tom smith"; });
    // A missing id and an empty one are refused alike, with the same reason and line. The v1 or v2
    // in the line tells which of the two ids was at fault.
    Add("no first id", 8, "no unique id (v1).", [](SJoinRequest &r) { r.bHasUniqueId1 = false; });
    Add("empty first id", 8, "no unique id (v1).", [](SJoinRequest &r) { r.strUniqueId1 = ""; });
    Add("no second id", 8, "no unique id (v2).", [](SJoinRequest &r) { r.bHasUniqueId2 = false; });
    Add("empty second id", 8, "no unique id (v2).", [](SJoinRequest &r) { r.strUniqueId2 = ""; });

    // A refused connection may still hold its slot while the next one
    // arrives, so lines are matched from the slot's comma on and counted.
    std::map<std::string, size_t> mapSeen;
    for (const SCase &c : vecCases)
    {
        EXPECT_EQ(RefusalFor(server, c.request), c.nReason) << c.szWhat;
        std::string strSuffix = std::string(", ") + c.szLine;
        // The expected count rises each time a suffix comes up again. "no unique id (v1)." is
        // first awaited once and then twice, so the line left by the missing id cannot satisfy the
        // case of the empty one.
        EXPECT_TRUE(server.Process().WaitForOutputCount(strSuffix, ++mapSeen[strSuffix])) << c.szWhat;
    }
    std::string strLog = server.Log();
    // One line is checked whole, from the prefix to the line end. It belongs to the first case,
    // when only slot 0 was taken, so its ID is certain to be 1.
    EXPECT_NE(
        strLog.find("Kicking connecting player at ID 1, version is 66999 (current 67000), using older version.\n"),
        std::string::npos)
        << strLog;
    // The present player was never disturbed.
    EXPECT_TRUE(present.IsConnected());
}

// The counterpart of EachCheckHasItsReasonAndLine: values just inside the limits must join. It
// covers the longest and shortest names, the first and last versions, and a name that is repaired
// instead of refused.
TEST(JoinRefusal, AcceptedEdgesJoin)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    struct
    {
        std::string strName;
        uint32_t nVersion;
        // Null means that the name is expected back unchanged.
        const char *szJoinedAs;
    } aCases[] = {
        {std::string(23, 'n'), 67009, nullptr},
        {"ab", 67000, nullptr},
        {"two words", 67005, "two_words"},
    };
    // Keeps every client connected until the end of the test. A client destroyed at the end of its
    // turn could free its slot, and "two_words" would then not be sure to get ID 2.
    std::vector<std::unique_ptr<CTestClient>> vecClients;
    for (const auto &c : aCases)
    {
        auto pClient = std::make_unique<CTestClient>();
        ASSERT_EQ(pClient->Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
        SJoinRequest request = RequestFor(c.strName);
        request.nVersion = c.nVersion;
        ASSERT_TRUE(pClient->SendJoinRequest(request));
        SReceivedMessage reply;
        ASSERT_TRUE(pClient->WaitForMessage(175, reply)) << c.strName;
        EXPECT_EQ(DecodeJoinReply(reply).strPlayerName, c.szJoinedAs ? c.szJoinedAs : c.strName);
        vecClients.push_back(std::move(pClient));
    }
    EXPECT_TRUE(server.WaitForLine("Player 'two_words' ID 2 connected."));
}

TEST(JoinPlugins, RefusalRewriteAndWhatThePluginSees)
{
    CJoinServer server;
    // The rules are written before Start so that they are in place when the plugin is loaded.
    server.Process().WriteFile("player_rules.cfg", "refuse Mallory\nrename Alice Bob\nrename Eve x\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));

    SJoinRequest mallory = RequestFor("Mallory");
    mallory.strPassword = "secret";
    // The plugin's refusal has a reason of its own, 7. Nobody has joined yet, so the line below
    // can name ID 0.
    EXPECT_EQ(RefusalFor(server, mallory), 7);
    EXPECT_TRUE(server.WaitForLine("Kicking connecting player at ID 0, user 'Mallory' login failed."));

    CTestClient alice;
    SJoinReply reply;
    ASSERT_TRUE(ConnectAndJoin(alice, server.GetPort(), "Alice", &reply));
    EXPECT_EQ(reply.strPlayerName, "Bob");
    // The ID is left open because Mallory's refused connection may still have held slot 0 when
    // Alice arrived.
    EXPECT_TRUE(server.WaitForLine("Player 'Bob' ID "));

    // A name rewritten to one the pool refuses fails the creation.
    EXPECT_EQ(RefusalFor(server, RequestFor("Eve")), 6);
    EXPECT_TRUE(server.WaitForLine(", unknown error."));

    std::string strEvents = server.Process().ReadFile("player_rules.log");
    // The plugin sees the name as requested, then the password and the address. Alice's line shows
    // a dash for the password and is directly followed by a connect line, while the name logged
    // afterwards is the rewritten one, Bob.
    EXPECT_NE(strEvents.find("incoming Mallory secret 127.0.0.1\n"), std::string::npos) << strEvents;
    EXPECT_NE(strEvents.find("incoming Alice - 127.0.0.1\nconnect "), std::string::npos) << strEvents;
    EXPECT_NE(strEvents.find(" Bob\n"), std::string::npos) << strEvents;
}

TEST(JoinPlugins, ANameBufferFilledToTheEndIsTerminated)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "fillname\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    SJoinReply reply;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Anybody", &reply));
    // 23 characters is also the longest name a request may carry, so a name filled by the plugin
    // is cut to the same limit.
    EXPECT_EQ(reply.strPlayerName, std::string(23, 'Z'));
}

TEST(JoinReply, BytesAndTheOrderOfWhatFollows)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start("servername Join reply test\n"));
    CTestClient first;
    ASSERT_EQ(first.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(first.SendJoinRequest(RequestFor("First")));
    SReceivedMessage clock;
    // 173 is the last of the joining player's own blocks, so once it is here the five before it
    // have arrived as well.
    ASSERT_TRUE(first.WaitForMessage(173, clock));
    std::vector<SReceivedMessage> vecFirst = first.TakeAll();
    // WaitForMessage took 173 out; everything before it stays queued in order.
    ASSERT_GE(vecFirst.size(), 5u);
    EXPECT_EQ(FirstNumbers(vecFirst, 5), (std::vector<int>{175, 194, 170, 171, 172}));

    SJoinReply reply = DecodeJoinReply(vecFirst[0]);
    // Ids in messages are the slot plus 0x100: slot 0 is 0x100 here, and Second, logged as ID 1,
    // is 0x101 further down.
    EXPECT_EQ(reply.nId, 0x100u);
    EXPECT_EQ(reply.afBounds[0], 1550.0f);
    EXPECT_EQ(reply.afBounds[1], -2350.0f);
    EXPECT_EQ(reply.afBounds[2], 1950.0f);
    EXPECT_EQ(reply.afBounds[3], -1950.0f);
    EXPECT_EQ(reply.strServerName, "Join reply test");
    EXPECT_EQ(reply.strPlayerName, "First");
    EXPECT_EQ(reply.nCatalogueCount, 0);
    // The sum follows the layout: id, four floats, a length byte and the 15 characters of the
    // server name, a length byte and the 5 of "First", and the catalogue count. That is 43 bytes,
    // so an added field fails here even if the decoder ignores it.
    EXPECT_EQ(vecFirst[0].payload.size(), 4u + 16u + 1u + 15u + 1u + 5u + 1u);

    EXPECT_EQ(vecFirst[1].payload, (std::vector<uint8_t>{0x10, 0x63, 0x00}));
    EXPECT_EQ(vecFirst[2].payload,
              (std::vector<uint8_t>{0x00, 0x46, 0x1C, 0x40, 0x00, 0x40, 0xC0, 0x00, 0x00, 0x3F, 0x80,
                                    0x00, 0x00, 0x3C, 0x03, 0x12, 0x6F, 0x00, 0x00, 0x26, 0x20}));
    EXPECT_EQ(vecFirst[3].payload, (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x0C, 0x00}));
    ASSERT_EQ(vecFirst[4].payload.size(), 28u);
    // Only the first and last four bytes of this block are compared; the 20 between them can
    // change without failing the test.
    EXPECT_EQ(std::vector<uint8_t>(vecFirst[4].payload.begin(), vecFirst[4].payload.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0x07, 0xD0}));
    EXPECT_EQ(std::vector<uint8_t>(vecFirst[4].payload.end() - 4, vecFirst[4].payload.end()),
              (std::vector<uint8_t>{0, 0, 0x10, 0x00}));
    // Only the length of the clock message is checked, not its value.
    EXPECT_EQ(clock.payload.size(), 4u);

    // The second player is told about the first after his own blocks; the
    // first is told about the second.
    CTestClient second;
    ASSERT_EQ(second.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(second.SendJoinRequest(RequestFor("Second")));
    SReceivedMessage aboutFirst;
    ASSERT_TRUE(second.WaitForMessage(152, aboutFirst));
    // Waiting for 152 took it out of the queue, so what remains in front must be the second
    // player's own six blocks in their fixed order.
    EXPECT_EQ(FirstNumbers(second.TakeAll(), 6), (std::vector<int>{175, 194, 170, 171, 172, 173}));
    SJoinedPlayer firstAsSeen = DecodePlayerJoin(aboutFirst);
    EXPECT_EQ(firstAsSeen.nId, 0x100u);
    EXPECT_EQ(firstAsSeen.nColour, 0xFFFFFFFFu);
    // The same value as the first two bytes of First's own 194 message, 0x10 and 0x63, read as one
    // 16-bit number.
    EXPECT_EQ(firstAsSeen.nOptions, 0x1063);
    EXPECT_EQ(firstAsSeen.strName, "First");

    SReceivedMessage aboutSecond;
    ASSERT_TRUE(first.WaitForMessage(152, aboutSecond));
    EXPECT_EQ(DecodePlayerJoin(aboutSecond).nId, 0x101u);
    EXPECT_EQ(DecodePlayerJoin(aboutSecond).strName, "Second");
    EXPECT_TRUE(server.WaitForLine("Player 'Second' ID 1 connected."));

    // The join line goes to every player in the announcement colour. The
    // first player's own line may have come after his blocks were taken, so
    // it is read first then.
    auto ReadChat = [&](std::string &strText) {
        SReceivedMessage chat;
        if (!first.WaitForMessage(203, chat))
            return false;
        auto pReader = chat.MakeReader();
        EXPECT_EQ(pReader->ReadUInt32(), 0xB0B0B0FFu);
        char szText[64];
        // The chat text has a 32-bit length in front, unlike the names in the join reply, whose
        // length is a single byte.
        pReader->ReadText(szText, sizeof(szText), 32);
        strText = szText;
        return true;
    };
    std::string strText;
    // If TakeAll already removed First's own line, the next chat message is Second's. Otherwise it
    // has to be read here, or the check after this block would get the wrong line.
    if (std::none_of(vecFirst.begin(), vecFirst.end(), [](const SReceivedMessage &m) { return m.nNumber == 203; }))
    {
        ASSERT_TRUE(ReadChat(strText));
        EXPECT_EQ(strText, "*> First connected. <*");
    }
    ASSERT_TRUE(ReadChat(strText));
    EXPECT_EQ(strText, "*> Second connected. <*");

    // A third player hears of the present ones in slot order, not newest
    // first as the active list holds them.
    CTestClient third;
    ASSERT_EQ(third.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(third.SendJoinRequest(RequestFor("Third")));
    std::vector<uint32_t> vecPresentIds;
    for (int i = 0; i < 2; ++i)
    {
        SReceivedMessage present;
        ASSERT_TRUE(third.WaitForMessage(152, present));
        vecPresentIds.push_back(DecodePlayerJoin(present).nId);
    }
    EXPECT_EQ(vecPresentIds, (std::vector<uint32_t>{0x100, 0x101}));
}

TEST(JoinReply, Option17SendsTheOptionsTwice)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "option17\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient client;
    ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(client.SendJoinRequest(RequestFor("Optioned")));
    SReceivedMessage clock;
    ASSERT_TRUE(client.WaitForMessage(173, clock));
    std::vector<SReceivedMessage> vecMessages = client.TakeAll();
    // Fatal on a mismatch, because the payload checks below index into the list. The second 194
    // comes right after the first and pushes the other blocks back by one.
    ASSERT_EQ(FirstNumbers(vecMessages, 6), (std::vector<int>{175, 194, 194, 170, 171, 172}));
    // Compared with the reply without the option, the first byte is 0x11 instead of 0x10, and both
    // copies must already carry the change.
    EXPECT_EQ(vecMessages[1].payload, (std::vector<uint8_t>{0x11, 0x63, 0x00}));
    EXPECT_EQ(vecMessages[2].payload, (std::vector<uint8_t>{0x11, 0x63, 0x00}));
}

TEST(JoinDeadline, AConnectionThatNeverJoinsIsDropped)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient silent;
    ASSERT_EQ(silent.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    EXPECT_TRUE(server.WaitForLine("Disconnecting client at ID 0 - hasn't told us who he is.", 10000));
    // The deadline kick is silent: the client is not told, and learns it
    // only by a (shortened) time-out.
    silent.GetPeer()->SetTimeoutTime(1000, RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    EXPECT_EQ(silent.WaitForDisconnect(), ETestDisconnect::Lost);
    // The server goes on accepting joins.
    CTestClient next;
    EXPECT_TRUE(ConnectAndJoin(next, server.GetPort(), "Next"));
}

TEST(JoinGuards, ASecondJoinRequestAndAMessageBeforeJoining)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start());
    CTestClient twice;
    ASSERT_TRUE(ConnectAndJoin(twice, server.GetPort(), "Twice"));
    // The connection is still open and joined, so the repeated request itself is what gets the
    // player kicked.
    ASSERT_TRUE(twice.SendJoinRequest(RequestFor("Twice")));
    EXPECT_TRUE(server.WaitForLine("Kicking player ID 0, tried to send join packet when already joined."));
    EXPECT_TRUE(server.WaitForLine("Player 'Twice' ID 0 disconnected (kicked)."));

    CTestClient early;
    ASSERT_EQ(early.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(early.SendMessage(153, {1}));
    // The ID is not matched, since it depends on whether the slot of the client kicked above is
    // free again.
    EXPECT_TRUE(server.WaitForLine("tried to send a non-join packet when not yet joined."));
    std::string strOutput = server.Process().GetOutput();
    EXPECT_EQ(strOutput.find("Disconnecting player"), std::string::npos);

    // Guard kicks are silent: no removal reason and no disconnection
    // notice, so both clients only learn of it by RakNet's time-out (made
    // short here; a notice would still come first).
    for (CTestClient *pClient : {&twice, &early})
        pClient->GetPeer()->SetTimeoutTime(1000, RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    EXPECT_EQ(twice.WaitForDisconnect(), ETestDisconnect::Lost);
    // 179 is the message that would carry a removal reason.
    EXPECT_FALSE(twice.HasMessage(179));
    EXPECT_EQ(early.WaitForDisconnect(), ETestDisconnect::Lost);
}

TEST(JoinGuards, APlayerAboveALoweredLimitIsRemovedAtHisNextMessage)
{
    CJoinServer server;
    server.Process().WriteFile("player_rules.cfg", "limit_at 1 1\n");
    ASSERT_TRUE(server.Start("", {"player_rules"}));
    CTestClient first, second;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    ASSERT_TRUE(server.WaitForLine("Player 'Second' ID 1 connected."));
    // Second joined in slot 1 without trouble; with the limit now at 1 only slot 0 is valid.
    // Nothing removes him until this message arrives and his ID is checked against the limit.
    ASSERT_TRUE(second.SendMessage(153, {1}));
    EXPECT_TRUE(server.WaitForLine("Kicking player ID 1, no record of such connection ID exists."));
    EXPECT_TRUE(server.WaitForLine("Player 'Second' ID 1 disconnected (kicked)."));
    // The removal must be logged as a kick only, not also as the player leaving by himself.
    EXPECT_EQ(server.Process().CountOutput("sent quit packet"), 0u);
    EXPECT_TRUE(first.IsConnected());
}

TEST(JoinReply, TheStoreIsOfferedInTheReply)
{
    CJoinServer server;
    server.Process().WriteFile("store/readme.txt", "hello");
    ASSERT_TRUE(server.Start());
    CTestClient client;
    ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    ASSERT_TRUE(client.SendJoinRequest(RequestFor("Downloader")));
    SReceivedMessage message;
    ASSERT_TRUE(client.WaitForMessage(175, message));
    auto pReader = message.MakeReader();
    // The reply is read by hand, field by field in order. The id, the bounds and the two names
    // must be consumed to reach the catalogue, although their values are checked in
    // BytesAndTheOrderOfWhatFollows.
    pReader->ReadUInt32();
    for (int i = 0; i < 4; ++i)
        pReader->ReadFloat();
    char szText[256];
    pReader->ReadText(szText, sizeof(szText), 8);
    pReader->ReadText(szText, sizeof(szText), 8);
    // One file in the store gives a count of 1, where a server without a store sends 0. The
    // assertion is fatal because no digest or name follows a count of 0.
    ASSERT_EQ(pReader->ReadUInt8(), 1);
    // SHA-1 of "hello".
    const uint8_t aExpected[20] = {0xaa, 0xf4, 0xc6, 0x1d, 0xdc, 0xc5, 0xe8, 0xa2, 0xda, 0xbe,
                                   0xde, 0x0f, 0x3b, 0x48, 0x2c, 0xd9, 0xae, 0xa9, 0x43, 0x4d};
    uint8_t aDigest[20];
    pReader->ReadBytes(aDigest, sizeof(aDigest));
    // Copied into vectors so that the contents are compared; EXPECT_EQ on plain arrays would
    // compare their addresses.
    EXPECT_EQ(std::vector<uint8_t>(aDigest, aDigest + 20), std::vector<uint8_t>(aExpected, aExpected + 20));
    pReader->ReadText(szText, sizeof(szText), 8);
    EXPECT_STREQ(szText, "readme.txt");
    EXPECT_FALSE(pReader->HasFailed());
    // Together with the check above, this shows that the entry is exactly a digest and a name:
    // nothing was read past the end and nothing is left over.
    EXPECT_EQ(pReader->GetUnreadBytes(), 0u);
}
