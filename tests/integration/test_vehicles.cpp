// Vehicles created, changed and deleted by a plugin, as the clients see
// them: create and destroy by distance and world, each change to the players
// who see the vehicle, refused models, custom models from the store and the
// pool's limit.
#include "test_vehicle_support.h"

#include <csignal>

using namespace vehicle_test;

namespace
{
// Class 0 at the origin, class 1 at x = 1000 (out of every vehicle range).
const char *const TWO_PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 1000 0 10 0 0\n";

// Everything the client receives, in arrival order, up to and including
// the nth message of that number about nLastId, which a test sends last as
// a marker.
std::vector<SReceivedMessage> ReceiveUntil(CTestClient &client, int nNumber, uint16_t nLastId, int nOccurrence = 1)
{
    std::vector<SReceivedMessage> vecAll;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        for (SReceivedMessage &message : client.TakeAll())
        {
            vecAll.push_back(message);
            if (message.nNumber == nNumber && VehicleIdOf(message) == nLastId && --nOccurrence == 0)
                return vecAll;
        }
        std::this_thread::yield();
    }
    ADD_FAILURE() << "no message " << nNumber << " about vehicle " << nLastId;
    return vecAll;
}

std::vector<SReceivedMessage> OfNumber(const std::vector<SReceivedMessage> &vecMessages, int nNumber)
{
    std::vector<SReceivedMessage> vec;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber == nNumber)
            vec.push_back(message);
    }
    return vec;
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

    std::vector<SReceivedMessage> vecNear = ReceiveUntil(m_Near, 233, 2, 2);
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
    std::vector<SReceivedMessage> vecFar = ReceiveUntil(m_Far, 233, 3);
    EXPECT_EQ(VehicleMessages(vecFar), (std::vector<std::pair<int, uint16_t>>{{233, 3}}));
    EXPECT_NE(m_Server.ScriptLog().find("pool 1 2 1 "), std::string::npos);
}

// Each plugin change reaches the players who see the vehicle, stored first
// so the message carries the new value; changes meant for the sync source
// or the occupants reach nobody while the vehicle has neither.
TEST_F(VehicleTest, ChangesReachTheObserversOnly)
{
    // Seen from 150 units: beyond the nearest-player radius, so the near
    // player never becomes its sync source.
    EXPECT_EQ(Run("create 130 1 150 0 10 0 1 1"), "create 1 0");
    EXPECT_EQ(m_Server.Run(m_Near, "pos 1 160 0 10 0"), (std::vector<std::string>{"update 1 2", "pos 0"}));
    EXPECT_EQ(m_Server.Run(m_Near, "rot 1 0 0 0 2"), (std::vector<std::string>{"update 1 6", "rot 0"}));
    EXPECT_EQ(m_Server.Run(m_Near, "health 1 500"), (std::vector<std::string>{"update 1 4", "health 0"}));
    // Unchanged colours are still sent and announced.
    EXPECT_EQ(m_Server.Run(m_Near, "colours 1 1 1"), (std::vector<std::string>{"update 1 5", "colours 0"}));
    // A bit set twice is sent once; the extra byte every time.
    EXPECT_EQ(Run("option 1 4 1"), "option 0");
    EXPECT_EQ(Run("option 1 4 1"), "option 0");
    EXPECT_EQ(Run("extra 1 7"), "extra 0");
    EXPECT_EQ(Run("extra 1 7"), "extra 0");
    EXPECT_EQ(Run("damage 1 5"), "damage 0");
    EXPECT_EQ(Run("speed 1 1 0 0 0 0"), "speed 0");
    EXPECT_EQ(Run("radio 1 200"), "radio 0 30");
    EXPECT_EQ(Run("option 1 3 1"), "option 0");
    EXPECT_EQ(Run("get 1"), "get 30 1 0 500.0 5 1");
    // Moved next to the far player: streamed out here, in there.
    EXPECT_EQ(Run("pos 1 1000 0 10 0"), "pos 0");

    std::vector<SReceivedMessage> vecNear = ReceiveUntil(m_Near, 234, 1);
    const std::vector<std::pair<int, uint16_t>> vecExpected = {{233, 1}, {235, 1}, {236, 1}, {244, 1}, {237, 1},
                                                               {246, 1}, {246, 1}, {246, 1}, {234, 1}};
    EXPECT_EQ(VehicleMessages(vecNear), vecExpected);
    // Readers read the message in place: keep the messages.
    const SReceivedMessage positionMessage = OfNumber(vecNear, 235).at(0);
    const SReceivedMessage rotationMessage = OfNumber(vecNear, 236).at(0);
    const SReceivedMessage healthMessage = OfNumber(vecNear, 244).at(0);
    auto pPosition = positionMessage.MakeReader();
    pPosition->SkipBytes(2);
    CWireBlock position;
    pPosition->ReadBlock(position, 12);
    EXPECT_EQ(position.GetFloat(), 160.0f);
    auto pRotation = rotationMessage.MakeReader();
    pRotation->SkipBytes(2);
    CWireBlock rotation;
    pRotation->ReadBlock(rotation, 16);
    const float afRotation[4] = {rotation.GetFloat(), rotation.GetFloat(), rotation.GetFloat(), rotation.GetFloat()};
    EXPECT_EQ(std::vector<float>(afRotation, afRotation + 4), (std::vector<float>{0, 0, 0, 2})); // not normalised
    auto pHealth = healthMessage.MakeReader();
    pHealth->SkipBytes(2);
    EXPECT_EQ(pHealth->ReadFloat(), 500.0f);
    std::vector<SReceivedMessage> vecOptions = OfNumber(vecNear, 246);
    std::vector<std::pair<int, int>> vecOptionBytes;
    for (const SReceivedMessage &message : vecOptions)
        vecOptionBytes.emplace_back(message.payload.at(2), message.payload.at(3));
    EXPECT_EQ(vecOptionBytes, (std::vector<std::pair<int, int>>{{4, 0}, {4, 7}, {4, 7}}));

    // The far player gets the create, then the position once more.
    std::vector<SReceivedMessage> vecFar = ReceiveUntil(m_Far, 235, 1);
    EXPECT_EQ(VehicleMessages(vecFar), (std::vector<std::pair<int, uint16_t>>{{233, 1}, {235, 1}}));
    SVehicleCreate create = DecodeVehicleCreate(OfNumber(vecFar, 233).at(0));
    EXPECT_EQ(create.afPosition[0], 1000.0f);
    EXPECT_EQ(create.fHealth, 500.0f);
    EXPECT_EQ(create.nDamage, 5u);
    EXPECT_EQ(create.nOptions, 4);
    EXPECT_EQ(create.nExtra, 7);
}

// The create message marks a wrecked vehicle with bit 7 of the option
// byte; the options message never carries it.
TEST_F(VehicleTest, WreckedVehicleIsCreatedWithTheWreckBit)
{
    EXPECT_EQ(Run("create 130 1 10 0 10 0 1 1"), "create 1 0");
    EXPECT_EQ(Run("option 1 2 1"), "option 0");
    EXPECT_EQ(Run("option 1 4 1"), "option 0");
    EXPECT_EQ(Run("explode 1"), "explode 0 1");
    EXPECT_EQ(Run("world 1 2"), "world 0");
    EXPECT_EQ(Run("world 1 1"), "world 0");
    EXPECT_EQ(Run("extra 1 3"), "extra 0");
    std::vector<SReceivedMessage> vecNear = ReceiveUntil(m_Near, 246, 1, 3);
    EXPECT_EQ(VehicleMessages(vecNear), (std::vector<std::pair<int, uint16_t>>{
                                            {233, 1}, {246, 1}, {246, 1}, {249, 1}, {234, 1}, {233, 1}, {246, 1}}));
    std::vector<SReceivedMessage> vecCreates = OfNumber(vecNear, 233);
    ASSERT_EQ(vecCreates.size(), 2u);
    EXPECT_EQ(DecodeVehicleCreate(vecCreates[0]).nOptions, 0x00);
    EXPECT_EQ(DecodeVehicleCreate(vecCreates[1]).nOptions, 0x85);
    const SReceivedMessage options = OfNumber(vecNear, 246).back();
    EXPECT_EQ(options.payload.at(2), 0x05);
    EXPECT_EQ(options.payload.at(3), 3);
}

// Radio and flag reports count only from the client that simulates the
// vehicle, the radio only while he is in it: the far player never
// simulates it, the near one (who may become its nearest-player source)
// sits in no vehicle.
TEST_F(VehicleTest, RadioAndFlagReportsFromOthersChangeNothing)
{
    EXPECT_EQ(Run("create 130 1 10 0 10 0 1 1"), "create 1 0");
    EXPECT_EQ(Run("radio 1 4"), "radio 0 4");
    ASSERT_TRUE(m_Far.SendMessage(180, {0, 1, 12}));
    ASSERT_TRUE(m_Far.SendMessage(179, {0, 1, 1}));
    ASSERT_TRUE(m_Near.SendMessage(180, {0, 1, 13}));
    // Reports for vehicles that do not exist are dropped too.
    ASSERT_TRUE(m_Near.SendMessage(180, {0x03, 0xE9, 12}));
    ASSERT_TRUE(m_Near.SendMessage(179, {0, 0, 1}));
    // A command through each connection comes after its reports.
    m_Server.RunOne(m_Far, "get 1");
    EXPECT_EQ(Run("get 1"), "get 4 0 0 1000.0 0 1");
}

// A deletion inside an event about the vehicle only marks it: look-ups
// still find it until the event ends, then it is destroyed and streamed out.
TEST_F(VehicleTest, DeletionInsideItsOwnEventWaitsForTheEventToEnd)
{
    struct
    {
        const char *szHow;
        int nKind;
        int nChange;
    } aCases[] = {{"0", 4, 244}, {"1", 2, 235}};
    for (const auto &c : aCases)
    {
        EXPECT_EQ(Run("create 130 1 10 0 10 0 1 1"), "create 1 0");
        const std::string strUpdate = "update 1 " + std::to_string(c.nKind);
        EXPECT_EQ(m_Server.Run(m_Near, std::string("delete_in_update 1 ") + c.szHow),
                  (std::vector<std::string>{strUpdate, "inside 0 1", "pool 1 1 1 0", "after 0"}));
        std::vector<SReceivedMessage> vecNear = ReceiveUntil(m_Near, 234, 1);
        EXPECT_EQ(VehicleMessages(vecNear),
                  (std::vector<std::pair<int, uint16_t>>{{233, 1}, {c.nChange, 1}, {234, 1}}));
    }
}

TEST(VehicleModels, RefusedModelsAndCustomModelsFromTheStore)
{
    CVehicleServer server;
    ASSERT_TRUE(server.Start("", {{"store/vehicles/v6401_t1_p3_sportscar.7z", "a"},
                                  {"store/vehicles/v6400_t0_p9_car.7z", "b"},
                                  {"store/vehicles/v6402_t0_p0_first.7z", "c"},
                                  {"store/vehicles/v6402_t2_p0_second.7z", "d"},
                                  {"store/vehicles/readme.txt", "e"}}));
    const std::string strLog = server.Process().ReadFile("server_log.txt");
    EXPECT_NE(strLog.find("[VEHICLEMODELS] Filename 'vehicles/v6400_t0_p9_car.7z' not in valid format for RZT "
                          "vehicle file.\n"),
              std::string::npos);
    EXPECT_NE(strLog.find("[VEHICLEMODELS] Error loading 'vehicles/v6402_t2_p0_second.7z' as RZT vehicle model - "
                          "slot already in use.\n"),
              std::string::npos);
    EXPECT_EQ(CountOf(strLog, "[VEHICLEMODELS]"), 2u);

    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Builder"));
    for (const char *szModel : {"165", "180", "181", "129", "237", "6450", "6400"})
        EXPECT_EQ(server.RunOne(client, std::string("create ") + szModel + " 1 0 0 10 0 0 0"), "create -1 4")
            << szModel;
    EXPECT_EQ(server.RunOne(client, "create 6401 1 0 0 10 0 0 0"), "create 1 0");
    EXPECT_EQ(server.RunOne(client, "create 6402 1 0 0 10 0 0 0"), "create 2 0");
    EXPECT_EQ(server.RunOne(client, "create 236 1 0 0 10 0 0 0"), "create 3 0");
}

// The 1001st vehicle is refused, a freed id is the next one used, and the
// existence slot answers per kind; at shut-down no vehicle a plugin creates
// from the deletion events survives.
TEST(VehiclePoolLimit, AThousandVehiclesAndNoMore)
{
    CVehicleServer server;
    ASSERT_TRUE(server.Start(""));
    EXPECT_NE(server.Process().ReadFile("server_log.txt").find("[VEHICLEMODELS] No custom vehicle models to load.\n"),
              std::string::npos);
    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Builder"));
    EXPECT_EQ(server.RunOne(client, "fill 1000 130 -2000"), "fill 1000 1000 0");
    EXPECT_EQ(server.RunOne(client, "create 130 1 0 0 10 0 0 0"), "create -1 6");
    EXPECT_EQ(server.RunOne(client, "delete 500"), "delete 0");
    EXPECT_EQ(server.RunOne(client, "delete 500"), "delete 1");
    EXPECT_EQ(server.RunOne(client, "create 130 1 0 0 10 0 0 0"), "create 500 0");
    const std::vector<std::pair<std::string, std::string>> vecValid = {
        {"valid 1 1000", "valid 1 0"}, {"valid 1 0", "valid 0 0"}, {"valid 1 1001", "valid 0 0"},
        {"valid 4 11", "valid 0 0"},   {"valid 7 0", "valid 0 0"}, {"valid 5 1", "valid 0 4"},
        {"valid 6 1", "valid 0 4"},    {"valid 0 1", "valid 0 4"},
    };
    for (const auto &c : vecValid)
        EXPECT_EQ(server.RunOne(client, c.first), c.second);

    server.RunOne(client, "recreate");
    ASSERT_TRUE(server.Process().Signal(SIGINT));
    EXPECT_EQ(server.Process().WaitExit(), 0);
    const std::string strLog = server.ScriptLog();
    EXPECT_EQ(CountOf(strLog, "pool 1 1000 1 "), 1u);
    EXPECT_GT(CountOf(strLog, "recreated -1\n"), 0u);
    EXPECT_EQ(CountOf(strLog, "recreated -1\n"), CountOf(strLog, "recreated "));
}
