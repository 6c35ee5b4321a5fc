// Plugin functions handed a NaN or an infinity: every function of the table
// that takes a float or double fails with the out-of-range code, its getter
// reads what it read before, and no connected client receives anything.
#include "test_sync_support.h"

#include <algorithm>

using namespace sync_test;

namespace
{
constexpr const char *LOG_FILE = "bad_floats.log";
// Functions of the table with a float or double argument, the positioned
// notice aside (NaN is its whole-world point; its own test has the
// infinities).
constexpr size_t FLOAT_TAKING_FUNCTIONS = 46;

bool SendScript(CTestClient &client, const std::string &strText)
{
    CWireWriter message(188);
    message.WriteUInt32(static_cast<uint32_t>(strText.size()));
    message.WriteBytes(strText.data(), strText.size());
    return client.Send(message);
}

// The numbers of everything received up to a round trip's answer, without
// the answer itself and the messages the server sends on its own timers
// (time 171, clock 173, far players 198).
std::vector<int> NumbersUpToRoundTrip(CTestClient &client)
{
    if (!RoundTrip(client))
        return {-1};
    std::vector<int> vecNumbers;
    for (const SReceivedMessage &message : client.TakeAll())
    {
        if (message.nNumber != 178 && message.nNumber != 171 && message.nNumber != 173 && message.nNumber != 198)
            vecNumbers.push_back(message.nNumber);
    }
    return vecNumbers;
}

// The plugin's server with two spawned players, and a vehicle, an object, a
// pickup and a checkpoint next to both, so that any change of them would
// reach both.
void StartWithEntities(CSyncServer &server, CTestClient &self, CTestClient &observer)
{
    ASSERT_TRUE(server.Start("class 0 0 0 0 10 0 0\n", "", {}, {"bad_floats"}));
    ASSERT_TRUE(JoinAndSpawn(self, server, "Self"));
    ASSERT_TRUE(JoinAndSpawn(observer, server, "Observer"));
    ASSERT_TRUE(SendScript(self, "setup"));
    ASSERT_TRUE(server.Process().WaitForFileText(LOG_FILE, "setup 1 0 0 0\n"));
}

} // namespace

TEST(PluginFloatArguments, NonFiniteArgumentsFailStoreNothingAndReachNoClient)
{
    CSyncServer server;
    CTestClient self, observer;
    ASSERT_NO_FATAL_FAILURE(StartWithEntities(server, self, observer));
    // Each streamed in for each player.
    for (CTestClient *pClient : {&self, &observer})
    {
        SReceivedMessage message;
        for (int nNumber : {233, 208, 216, 228})
            ASSERT_TRUE(pClient->WaitForMessage(nNumber, message)) << nNumber;
        NumbersUpToRoundTrip(*pClient);
    }

    ASSERT_TRUE(SendScript(self, "table"));
    ASSERT_TRUE(server.Process().WaitForFileText(LOG_FILE, "table done "));
    const std::string strLog = server.Process().ReadFile(LOG_FILE);
    EXPECT_EQ(LinesStartingWith(strLog, "wrong "), std::vector<std::string>{});
    EXPECT_EQ(LinesStartingWith(strLog, "table done "), std::vector<std::string>{"table done 0"});
    const std::vector<std::string> vecSlots = LinesStartingWith(strLog, "slot ");
    EXPECT_EQ(vecSlots.size(), FLOAT_TAKING_FUNCTIONS);
    // Each function was tried with each of the three values in each of its
    // float arguments.
    for (const std::string &strSlot : vecSlots)
        EXPECT_EQ(std::stoi(strSlot.substr(strSlot.rfind(' ') + 1)) % 3, 0) << strSlot;

    EXPECT_EQ(NumbersUpToRoundTrip(self), std::vector<int>{});
    EXPECT_EQ(NumbersUpToRoundTrip(observer), std::vector<int>{});
}

// Finite arguments can still add or multiply up to an infinity: the first
// call of each additive function is taken, the second would store an
// infinity and fails like a non-finite argument, its getter reads what it
// read before, and no client receives anything for it.
TEST(PluginFloatArguments, SumsThatWouldBeInfiniteFailAndReachNoClient)
{
    CSyncServer server;
    CTestClient self, observer;
    ASSERT_NO_FATAL_FAILURE(StartWithEntities(server, self, observer));

    ASSERT_TRUE(SendScript(self, "prime"));
    ASSERT_TRUE(server.Process().WaitForFileText(LOG_FILE, "prime done "));
    const std::string strPrimed = server.Process().ReadFile(LOG_FILE);
    EXPECT_EQ(LinesStartingWith(strPrimed, "refused "), std::vector<std::string>{});
    EXPECT_EQ(LinesStartingWith(strPrimed, "prime done "), std::vector<std::string>{"prime done 0"});
    NumbersUpToRoundTrip(self);
    NumbersUpToRoundTrip(observer);

    ASSERT_TRUE(SendScript(self, "overflow"));
    ASSERT_TRUE(server.Process().WaitForFileText(LOG_FILE, "overflow done "));
    const std::string strLog = server.Process().ReadFile(LOG_FILE);
    EXPECT_EQ(LinesStartingWith(strLog, "wrong "), std::vector<std::string>{});
    EXPECT_EQ(LinesStartingWith(strLog, "overflow done "), std::vector<std::string>{"overflow done 0"});
    EXPECT_EQ(NumbersUpToRoundTrip(self), std::vector<int>{});
    EXPECT_EQ(NumbersUpToRoundTrip(observer), std::vector<int>{});
}
