// Vehicles created, changed and deleted by a plugin, as the clients see
// them: create and destroy by distance and world, each change to the players
// who see the vehicle, refused models, custom models from the store and the
// pool's limit.
#include "test_vehicle_support.h"

using namespace vehicle_test;

namespace
{
// Class 0 at the origin, class 1 at x = 1000 (out of every vehicle range).
const char *const TWO_PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

// Everything the client receives, in arrival order, up to and including
// the nth create message of nLastId, which a test sends last as a marker.
std::vector<SReceivedMessage> ReceiveUpToCreate(CTestClient &client, uint16_t nLastId, int nOccurrence = 1)
{
    std::vector<SReceivedMessage> vecAll;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        for (SReceivedMessage &message : client.TakeAll())
        {
            vecAll.push_back(message);
            if (message.nNumber == 233 && VehicleIdOf(message) == nLastId && --nOccurrence == 0)
                return vecAll;
        }
        std::this_thread::yield();
    }
    ADD_FAILURE() << "no create of vehicle " << nLastId;
    return vecAll;
}

class VehicleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start(TWO_PLACES));
        ASSERT_TRUE(ConnectAndJoin(m_Near, m_Server.GetPort(), "Near") && SpawnWithClass(m_Near, 0));
        ASSERT_TRUE(ConnectAndJoin(m_Far, m_Server.GetPort(), "Far") && SpawnWithClass(m_Far, 1));
    }
    std::string Run(const std::string &strCommand) { return m_Server.RunOne(m_Near, strCommand); }

    CVehicleServer m_Server;
    CTestClient m_Near, m_Far;
};
} // namespace

// The create reaches the players in range and in the vehicle's world, from
// inside the vehicle's construction, before the plugins hear of it; a world
// change and a deletion stream it out again.
TEST_F(VehicleTest, CreateAndDestroyFollowDistanceAndWorld)
{
    std::vector<std::string> vecLines = m_Server.Run(m_Near, "create 130 0 10 0 10 0 3 260");
    ASSERT_EQ(vecLines.size(), 2u);
    // Player 0 had it streamed in when the pool event came.
    EXPECT_EQ(vecLines[0], "pool 1 1 0 1");
    EXPECT_EQ(vecLines[1], "create 1 0");
    EXPECT_EQ(Run("create 131 2 20 0 10 0 0 0"), "create 2 0");
    EXPECT_EQ(Run("create 132 1 990 0 10 0 0 0"), "create 3 0");
    EXPECT_EQ(Run("world 2 1"), "world 0");
    EXPECT_EQ(Run("world 1 7"), "world 0");
    EXPECT_EQ(Run("delete 2"), "delete 0");
    EXPECT_EQ(Run("create 133 1 30 0 10 0 0 0"), "create 2 0");

    std::vector<SReceivedMessage> vecNear = ReceiveUpToCreate(m_Near, 2, 2);
    const std::vector<std::pair<int, uint16_t>> vecExpected = {{233, 1}, {233, 2}, {234, 1}, {234, 2}, {233, 2}};
    EXPECT_EQ(VehicleMessages(vecNear), vecExpected);
    for (const SReceivedMessage &message : vecNear)
    {
        if (message.nNumber != 233 || VehicleIdOf(message) != 1)
            continue;
        SVehicleCreate create = DecodeVehicleCreate(message);
        EXPECT_EQ(create.nModel, 130);
        EXPECT_EQ(create.nRespawnCounter, 0);
        EXPECT_EQ(create.afPosition[0], 10.0f);
        EXPECT_EQ(create.afPosition[2], 10.0f);
        EXPECT_EQ(create.afRotation[3], 1.0f);
        EXPECT_EQ(create.nColour1, 3);
        EXPECT_EQ(create.nColour2, 4); // the low byte of 260
        EXPECT_EQ(create.fHealth, 1000.0f);
        EXPECT_EQ(create.nDamage, 0u);
        EXPECT_EQ(create.nOptions, 0);
        EXPECT_EQ(create.nExtra, 0);
    }
    // The far player sees only the vehicle beside him.
    std::vector<SReceivedMessage> vecFar = ReceiveUpToCreate(m_Far, 3);
    EXPECT_EQ(VehicleMessages(vecFar), (std::vector<std::pair<int, uint16_t>>{{233, 3}}));
    EXPECT_NE(m_Server.ScriptLog().find("pool 1 2 1 "), std::string::npos);
}
