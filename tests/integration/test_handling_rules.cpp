// Handling rules against the real server: model rules reach a joining
// player after his weapon data and every connection as they change; a
// vehicle's own rules reach the players who have it streamed in, and a
// player who streams it in later gets them right after its create message.
#include "test_rule_calls_support.h"
#include "test_sync_support.h"

#include <bit>

using namespace join_test;
using namespace rule_test;

namespace
{
std::vector<SEntry> NextRules(CTestClient &client)
{
    return NextEntries(client, 222);
}

uint32_t FloatWord(float fValue)
{
    return std::bit_cast<uint32_t>(fValue);
}

// Everything received, in arrival order, until fnDone holds for it (or the
// deadline passed).
template <typename TDone> std::vector<SReceivedMessage> ReceiveUntil(CTestClient &client, TDone fnDone)
{
    std::vector<SReceivedMessage> vecAll;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fnDone(vecAll) && std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        std::vector<SReceivedMessage> vecNew = client.TakeAll();
        if (vecNew.empty())
            std::this_thread::yield();
        vecAll.insert(vecAll.end(), vecNew.begin(), vecNew.end());
    }
    return vecAll;
}

// The positions of the messages of that number.
std::vector<size_t> PositionsOf(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    std::vector<size_t> vecAt;
    for (size_t i = 0; i < vecMessages.size(); ++i)
    {
        if (vecMessages[i].nNumber == nNumber)
            vecAt.push_back(i);
    }
    return vecAt;
}
} // namespace

TEST(HandlingRules, ModelRulesReachAJoiningPlayerAfterHisWeaponData)
{
    CJoinServer server;
    // 25 rules of two models, set out of order; the refusals change nothing.
    std::string strConfig = "init weapon_set 1 1 2\ninit model_set 131 12 3.7\n";
    for (int nRule = 1; nRule <= 24; ++nRule)
        strConfig += "init model_set " + std::string(nRule % 2 ? "140" : "133") + " " + std::to_string(nRule) + " " +
                     std::to_string(nRule) + ".5\n";
    strConfig += "init model_set 6400 1 1\ninit model_set 237 1 1\ninit model_set 129 1 1\ninit model_set 130 0 1\n"
                 "init model_set 130 34 1\ninit model_get 131 12\ninit model_get 140 1\ninit model_get 130 1\n"
                 "init model_get 130 34\ninit model_get 165 1\ninit model_isset 131 12\ninit model_isset 9999 12\n"
                 "init model_isset 131 0\ninit model_reset 130 34\ninit model_reset_rules 165\n";
    server.Process().WriteFile("rule_calls.cfg", strConfig);
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    ASSERT_TRUE(server.Process().WaitForFileText("rule_calls.log", "call model_reset_rules 4 4\n"));
    std::vector<std::string> vecCalls = CallLines(server);
    ASSERT_EQ(vecCalls.size(), 41u);
    EXPECT_EQ(std::vector<std::string>(vecCalls.begin() + 26, vecCalls.end()),
              (std::vector<std::string>{"model_set 4 4", "model_set 4 4", "model_set 4 4", "model_set 4 4",
                                        "model_set 4 4", "model_get 3 0", "model_get 1.5 0", "model_get 1700 0",
                                        "model_get 0 4", "model_get 0 4", "model_isset 1 0", "model_isset 0 0",
                                        "model_isset 0 4", "model_reset 4 4", "model_reset_rules 4 4"}));

    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Driver"));
    std::vector<SReceivedMessage> vecJoin =
        ReceiveUntil(client, [](const auto &vecAll) { return PositionsOf(vecAll, 222).size() >= 2; });
    const std::vector<size_t> vecRules = PositionsOf(vecJoin, 222), vecWeapons = PositionsOf(vecJoin, 224);
    ASSERT_EQ(vecRules.size(), 2u);
    // The weapon data comes first, then the model rules.
    ASSERT_EQ(vecWeapons.size(), 1u);
    EXPECT_LT(vecWeapons[0], vecRules[0]);
    std::vector<SEntry> vecFirst = DecodeEntries(vecJoin[vecRules[0]]);
    std::vector<SEntry> vecSecond = DecodeEntries(vecJoin[vecRules[1]]);
    ASSERT_EQ(vecFirst.size(), 20u);
    ASSERT_EQ(vecSecond.size(), 5u);
    std::vector<SEntry> vecAll = vecFirst;
    vecAll.insert(vecAll.end(), vecSecond.begin(), vecSecond.end());
    // (model, rule) order: model 131 first, then 133's even rules, then 140's odd ones.
    EXPECT_EQ(vecAll[0], (SEntry{131, 12, 3}));
    for (size_t i = 0; i < 12; ++i)
    {
        const uint32_t nEven = static_cast<uint32_t>(2 * i + 2), nOdd = static_cast<uint32_t>(2 * i + 1);
        const float fEven = static_cast<float>(nEven) + 0.5f, fOdd = static_cast<float>(nOdd) + 0.5f;
        EXPECT_EQ(vecAll[1 + i], (SEntry{133, nEven, nEven == 12 || nEven == 16 ? nEven : FloatWord(fEven)})) << i;
        EXPECT_EQ(vecAll[13 + i], (SEntry{140, nOdd, nOdd == 15 ? nOdd : FloatWord(fOdd)})) << i;
    }
}

TEST(HandlingRules, ModelChangesAndResetsReachEveryConnection)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    CTestClient first, second;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    // An integer value whose word is the removal word (4294967295, -1 and
    // what saturates to it) is refused and changes nothing; so is a float
    // beyond the float range, which would travel as an infinity.
    ASSERT_TRUE(SendCalls(first, "rules_reset_all;model_set 131 12 3.7;model_set 131 15 4294967295;"
                                 "model_set 131 16 -1;model_set 131 29 1e20;model_set 131 1 1e39;model_isset 131 15;"
                                 "model_set 131 15 4294967294;model_reset 131 12;"
                                 "model_reset 131 12;model_reset_rules 132;model_reset_rules 131;model_reset_rules 131;"
                                 "model_set 131 1 1234.5;model_get 131 1;rules_reset_all;model_get 131 1"));
    ASSERT_TRUE(WaitForBatch(server, 1));
    ExpectEntriesInOrder({&first, &second}, 222,
                         {{{0, 0, 0xFFFFFFFFu}},
                          {{131, 12, 3}},
                          {{131, 15, 0xFFFFFFFEu}},
                          {{131, 12, 0xFFFFFFFFu}},
                          {{131, 0, 0xFFFFFFFFu}},
                          {{131, 1, FloatWord(1234.5f)}},
                          {{0, 0, 0xFFFFFFFFu}}});
    EXPECT_EQ(CallLines(server),
              (std::vector<std::string>{"rules_reset_all 0 0", "model_set 0 0", "model_set 4 4", "model_set 4 4",
                                        "model_set 4 4", "model_set 4 4", "model_isset 0 0", "model_set 0 0",
                                        "model_reset 0 0", "model_reset 0 0", "model_reset_rules 0 0",
                                        "model_reset_rules 0 0", "model_reset_rules 0 0", "model_set 0 0",
                                        "model_get 1234.5 0", "rules_reset_all 0 0", "model_get 0 0"}));
}

namespace
{
// Class 0 at the origin, class 1 at x = 1000, out of every vehicle range.
const char *const TWO_PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

class VehicleRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start(TWO_PLACES, "", {}, {"rule_calls"}));
        ASSERT_TRUE(ConnectAndJoin(m_Near, m_Server.GetPort(), "Near") && sync_test::SpawnWithClass(m_Near, 0));
        ASSERT_TRUE(ConnectAndJoin(m_Far, m_Server.GetPort(), "Far") && sync_test::SpawnWithClass(m_Far, 1));
    }
    // Sends the calls and waits until the plugin made them all.
    void Call(const std::string &strCalls)
    {
        ASSERT_TRUE(SendCalls(m_Near, strCalls));
        ASSERT_TRUE(WaitForBatch(m_Server, ++m_nBatches));
    }

    sync_test::CSyncServer m_Server;
    CTestClient m_Near, m_Far;
    int m_nBatches = 0;
};
} // namespace

TEST_F(VehicleRulesTest, ChangesReachTheObserversAndAStreamInCarriesTheRules)
{
    // Vehicle 1 next to the near player; vehicle 2 far from everybody.
    Call("vehicle_create 131 0 10 0 10;vehicle_create 131 0 -2000 1500 10");
    SReceivedMessage create;
    ASSERT_TRUE(m_Near.WaitForMessage(233, create));
    Call("vehicle_set 1 5 2.5;vehicle_set 1 34 -2;vehicle_set 1 12 7.9;vehicle_reset 1 12;vehicle_reset 1 12;"
         "vehicle_set 1 0 1;vehicle_set 1 35 1;vehicle_reset_rules 1;vehicle_reset_rules 1");
    ExpectEntriesInOrder({&m_Near}, 222,
                         {{{10001, 5, FloatWord(2.5f)}},
                          {{10001, 34, FloatWord(-2.0f)}},
                          {{10001, 12, 7}},
                          {{10001, 12, 0xFFFFFFFFu}},
                          {{10001, 0, 0xFFFFFFFFu}}});

    // 25 rules of a vehicle nobody sees go nowhere, until it is moved next
    // to the near player: its create, then its rules in key order.
    std::string strCalls;
    for (int nRule = 1; nRule <= 25; ++nRule)
        strCalls += "vehicle_set 2 " + std::to_string(nRule) + " " + std::to_string(nRule) + ";";
    Call(strCalls + "vehicle_move 2 20 0 10");
    std::vector<SReceivedMessage> vecStream = ReceiveUntil(m_Near, [](const auto &vecAll) {
        return !PositionsOf(vecAll, 233).empty() && PositionsOf(vecAll, 222).size() >= 2;
    });
    const std::vector<size_t> vecCreates = PositionsOf(vecStream, 233), vecRules = PositionsOf(vecStream, 222);
    ASSERT_EQ(vecCreates.size(), 1u);
    ASSERT_EQ(vecRules.size(), 2u);
    EXPECT_EQ(vecRules[0], vecCreates[0] + 1);
    EXPECT_EQ(vecRules[1], vecCreates[0] + 2);
    std::vector<SEntry> vecFirst = DecodeEntries(vecStream[vecRules[0]]);
    std::vector<SEntry> vecSecond = DecodeEntries(vecStream[vecRules[1]]);
    ASSERT_EQ(vecFirst.size(), 20u);
    ASSERT_EQ(vecSecond.size(), 5u);
    EXPECT_EQ(vecFirst[0].nTarget, 10002u);
    EXPECT_EQ(vecFirst[0].nField, 1u);
    EXPECT_EQ(vecFirst[11], (SEntry{10002, 12, 12}));
    EXPECT_EQ(vecSecond[4], (SEntry{10002, 25, FloatWord(25.0f)}));

    // The far player saw none of it: the first rules message he gets is the
    // reset of everything, which goes to all.
    Call("rules_reset_all;vehicle_isset 2 1;vehicle_get 2 1");
    EXPECT_EQ(NextRules(m_Far), (std::vector<SEntry>{{0, 0, 0xFFFFFFFFu}}));
    EXPECT_EQ(NextRules(m_Near), (std::vector<SEntry>{{0, 0, 0xFFFFFFFFu}}));
}

TEST_F(VehicleRulesTest, AVehicleReadsItsOwnRuleThenItsModelsThenTheDefault)
{
    Call("vehicle_create 130 0 10 0 10;vehicle_get 1 1;model_set 130 1 1500;vehicle_get 1 1;vehicle_set 1 1 900;"
         "vehicle_get 1 1;vehicle_isset 1 1;vehicle_reset 1 1;vehicle_get 1 1;vehicle_isset 1 1;"
         "vehicle_set 1 34 3;vehicle_get 1 34;vehicle_isset 1 34;vehicle_reset 1 34;vehicle_get 1 0;"
         "vehicle_get 7 1;vehicle_set 7 1 1;vehicle_reset 7 1;vehicle_reset_rules 7;vehicle_isset 7 1;"
         "vehicle_set 1 2 5;rules_reset_all;vehicle_isset 1 2;vehicle_get 1 1");
    EXPECT_EQ(CallLines(m_Server),
              (std::vector<std::string>{
                  "vehicle_create 1 0", "vehicle_get 1700 0",  "model_set 0 0",           "vehicle_get 1500 0",
                  "vehicle_set 0 0",    "vehicle_get 900 0",   "vehicle_isset 1 0",       "vehicle_reset 0 0",
                  "vehicle_get 1500 0", "vehicle_isset 0 0",   "vehicle_set 0 0",         "vehicle_get 0 4",
                  "vehicle_isset 0 4",  "vehicle_reset 4 4",   "vehicle_get 0 4",         "vehicle_get 0 1",
                  "vehicle_set 1 1",    "vehicle_reset 1 1",   "vehicle_reset_rules 1 1", "vehicle_isset 0 1",
                  "vehicle_set 0 0",    "rules_reset_all 0 0", "vehicle_isset 0 0",       "vehicle_get 1700 0"}));
}

// Custom models have no defaults and take no model rules, though the getter
// and resets know them through the model registry.
TEST(HandlingRules, ACustomModelReadsZeroForEveryRule)
{
    CJoinServer server;
    server.Process().WriteFile("store/vehicles/v6400_t0_p1_car.7z", "custom car");
    server.Process().WriteFile(
        "rule_calls.cfg", "init server_option 7 1\ninit model_set 6400 1 1\ninit model_get 6400 1\n"
                          "init model_get 6401 1\ninit model_reset 6400 1\ninit model_reset_rules 6400\n"
                          "init model_reset_rules 6401\ninit model_get 130 31\ninit vehicle_create 6400 0 10 0 10\n"
                          "init vehicle_get 1 1\ninit vehicle_get 1 31\ninit vehicle_get 1 33\n");
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    ASSERT_TRUE(server.Process().WaitForFileText("rule_calls.log", "call vehicle_get 0 0\ncall vehicle_get 0 0\n"
                                                                   "call vehicle_get 0 0\n"));
    EXPECT_EQ(
        CallLines(server),
        (std::vector<std::string>{"server_option 0 0", "model_set 4 4", "model_get 0 0", "model_get 0 4",
                                  "model_reset 0 0", "model_reset_rules 0 0", "model_reset_rules 4 4", "model_get 1 0",
                                  "vehicle_create 1 0", "vehicle_get 0 0", "vehicle_get 0 0", "vehicle_get 0 0"}));
}
