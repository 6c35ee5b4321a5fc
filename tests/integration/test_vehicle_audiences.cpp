// The two audiences besides the observers: the sync source alone gets the
// speed and damage messages, the occupants alone the radio; a radio report
// counts only from the sync source sitting in the vehicle, and an ejecting
// move takes the occupants out before it is sent.
#include "test_vehicle_sync_support.h"

using namespace vehicle_sync_test;

namespace
{
// Two classes at the origin, a third 60 units away (an observer only).
const char *const PLACES = "class 0 0 0 0 10 0 0\nclass 0 0 0 0 10 0 0\nclass 0 0 60 0 10 0 0\n";

std::vector<SReceivedMessage> ReceiveUntil(CTestClient &client, int nNumber)
{
    std::vector<SReceivedMessage> vecAll;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        client.Pump();
        for (SReceivedMessage &message : client.TakeAll())
        {
            vecAll.push_back(message);
            if (message.nNumber == nNumber)
                return vecAll;
        }
        std::this_thread::yield();
    }
    ADD_FAILURE() << "no message " << nNumber;
    return vecAll;
}

// The vehicle messages (all about vehicle 1 here) by number, in order.
std::vector<int> Summary(const std::vector<SReceivedMessage> &vecMessages)
{
    std::vector<int> vec;
    for (const auto &message : VehicleMessages(vecMessages))
    {
        EXPECT_EQ(message.second, 1);
        vec.push_back(message.first);
    }
    return vec;
}

bool WaitForSync(CVehicleServer &server, CTestClient &client, const std::string &strWanted)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (server.RunOne(client, "sync 1") == strWanted)
            return true;
    }
    return false;
}
} // namespace

TEST(VehicleAudiences, SyncSourceAndOccupantsGetTheirOwnMessages)
{
    CVehicleServer server;
    ASSERT_TRUE(server.Start(PLACES));
    CTestClient driver, passenger, watcher;
    ASSERT_TRUE(ConnectAndJoin(driver, server.GetPort(), "Driver") && SpawnWithClass(driver, 0));
    ASSERT_TRUE(ConnectAndJoin(passenger, server.GetPort(), "Passenger") && SpawnWithClass(passenger, 1));
    ASSERT_TRUE(ConnectAndJoin(watcher, server.GetPort(), "Watcher") && SpawnWithClass(watcher, 2));
    ASSERT_EQ(server.RunOne(driver, "create 130 1 10 0 10 0 1 1"), "create 1 0");

    // The driver enters directly and completes with his first report.
    SReceivedMessage entering;
    ASSERT_TRUE(SendEntryRequest(driver, 1, 0, 255, 18));
    ASSERT_TRUE(driver.WaitForMessage(162, entering));
    ASSERT_TRUE(SendDriverReport(driver, 1, ReportAt(10.0f, 0.0f, 10.0f)));
    ASSERT_TRUE(WaitForSync(server, driver, "sync 0 1"));
    ASSERT_TRUE(SendEntryRequest(passenger, 1, 11, 4, 17));
    // He saw the driver enter too: wait for his own grant.
    do
    {
        ASSERT_TRUE(passenger.WaitForMessage(162, entering));
    } while (FirstUInt32(entering) != 0x101u);
    // Seated at once, so no entry deadline can take him out mid-test; the
    // command through his own connection comes after his report.
    ASSERT_TRUE(SendPassengerReport(passenger, 1, 1));
    ASSERT_EQ(server.RunOne(passenger, "occupant 1 1"), "occupant 1 0");

    // Turned a quarter about z: the relative delta still travels unturned.
    EXPECT_EQ(server.RunOne(driver, "rot 1 0 0 0.70710677 0.70710677"), "rot 0");
    EXPECT_EQ(server.RunOne(driver, "speed 1 1 0 0 0 0"), "speed 0");
    EXPECT_EQ(server.RunOne(driver, "speed 1 0 3 0 1 1"), "speed 0");
    EXPECT_EQ(server.RunOne(driver, "damage 1 5"), "damage 0");
    EXPECT_EQ(server.RunOne(driver, "radio 1 17"), "radio 0 17");
    // Only the sync source in the vehicle may change the station, and the
    // others in it hear of it.
    ASSERT_TRUE(passenger.SendMessage(180, {0, 1, 22}));
    ASSERT_TRUE(watcher.SendMessage(180, {0, 1, 23}));
    ASSERT_TRUE(driver.SendMessage(180, {0, 1, 20}));
    EXPECT_EQ(server.RunOne(driver, "get 1"), "get 20 0 0 1000.0 5 1");
    EXPECT_EQ(server.RunOne(driver, "option 1 3 1"), "option 0");
    // The flag report of the sync source sets option bit 3 for everybody.
    ASSERT_TRUE(watcher.SendMessage(179, {0, 1, 1}));
    EXPECT_EQ(server.RunOne(driver, "get 1"), "get 20 1 0 1000.0 5 1");
    ASSERT_TRUE(driver.SendMessage(179, {0, 1, 1}));
    EXPECT_EQ(server.RunOne(driver, "get 1"), "get 20 1 1 1000.0 5 1");
    // An ejecting move empties the seats first.
    EXPECT_EQ(server.RunOne(driver, "pos 1 12 0 10 1"), "pos 0");
    EXPECT_EQ(server.RunOne(driver, "occupant 1 0"), "occupant 255 0");
    EXPECT_EQ(server.RunOne(driver, "occupant 1 1"), "occupant 255 0");
    EXPECT_EQ(server.RunOne(driver, "health 1 300"), "health 0");

    std::vector<SReceivedMessage> vecDriver = ReceiveUntil(driver, 244);
    EXPECT_EQ(Summary(vecDriver), (std::vector<int>{233, 236, 238, 240, 245, 250, 250, 246, 235, 244}));
    std::vector<SReceivedMessage> vecPassenger = ReceiveUntil(passenger, 244);
    EXPECT_EQ(Summary(vecPassenger), (std::vector<int>{233, 236, 250, 250, 250, 246, 235, 244}));
    std::vector<SReceivedMessage> vecWatcher = ReceiveUntil(watcher, 244);
    EXPECT_EQ(Summary(vecWatcher), (std::vector<int>{233, 236, 246, 235, 244}));

    // Payloads: the unturned relative delta, the damage word, the stations
    // and flags in the order they changed.
    for (const SReceivedMessage &message : vecDriver)
    {
        auto pReader = message.MakeReader();
        pReader->SkipBytes(2);
        if (message.nNumber == 240)
        {
            CWireBlock delta;
            pReader->ReadBlock(delta, 12);
            EXPECT_EQ(delta.GetFloat(), 0.0f);
            EXPECT_EQ(delta.GetFloat(), 3.0f);
        }
        else if (message.nNumber == 245)
        {
            EXPECT_EQ(pReader->ReadUInt32(), 5u);
        }
        else if (message.nNumber == 246)
        {
            EXPECT_EQ(pReader->ReadUInt8(), 0x08);
        }
    }
    std::vector<std::pair<int, bool>> vecRadio;
    for (const SReceivedMessage &message : vecPassenger)
    {
        if (message.nNumber != 250)
            continue;
        auto pReader = message.MakeReader();
        pReader->SkipBytes(2);
        int nStation = pReader->ReadUInt8();
        vecRadio.emplace_back(nStation, pReader->ReadFlag());
    }
    EXPECT_EQ(vecRadio, (std::vector<std::pair<int, bool>>{{17, false}, {20, false}, {20, true}}));
}
