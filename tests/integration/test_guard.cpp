// Every client message from a connection that has not joined is dropped and
// the connection closed with the guard's line, except the messages that need
// no join.
#include "test_sync_support.h"

using namespace sync_test;

TEST(GuardBeforeJoin, EveryGuardedMessageClosesTheConnection)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    std::vector<int> vecNumbers;
    for (int n = 147; n <= 188; ++n)
    {
        // 152 is the join itself, 185 needs no join, 187 has no handler.
        if (n != 152 && n != 185 && n != 187)
            vecNumbers.push_back(n);
    }
    size_t nLines = 0;
    for (int nNumber : vecNumbers)
    {
        CTestClient client;
        ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted) << nNumber;
        ASSERT_TRUE(client.SendMessage(nNumber, {1, 2, 3, 4})) << nNumber;
        // The guard closes the connection without a notice, so the line is
        // what shows it.
        ++nLines;
        EXPECT_TRUE(server.Process().WaitForOutputCount("tried to send a non-join packet when not yet joined.", nLines))
            << nNumber;
    }
}

TEST(GuardBeforeJoin, UnguardedAndUnhandledNumbersLeaveTheConnectionOpen)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient client;
    ASSERT_EQ(client.Connect(server.GetPort(), NoPassword()), ETestConnect::Accepted);
    // 185 without a player, 187 and numbers beyond the table reach no one.
    for (int nNumber : {185, 187, 189, 255, 257, 344})
        ASSERT_TRUE(client.SendMessage(nNumber, {0, 0, 0, 0, 0, 0, 0, 0})) << nNumber;
    // The join still goes through: nothing before it closed the connection.
    ASSERT_TRUE(client.SendJoinRequest(RequestFor("Patient")));
    SReceivedMessage reply;
    EXPECT_TRUE(client.WaitForMessage(175, reply));
    EXPECT_EQ(server.Process().GetOutput().find("tried to send a non-join packet"), std::string::npos);
}
