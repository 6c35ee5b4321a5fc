// Shots from inside a vehicle: rockets only from the rocket vehicle, with
// whatever weapon is in hand; nothing thrown from any vehicle.
#include "test_projectile_support.h"
#include "test_vehicle_sync_support.h"

using namespace vehicle_sync_test;
using projectile_test::CreatedIds;
using projectile_test::SendFire;

namespace
{
// Drives the vehicle: entry request, the grant, the first driver report.
bool Drive(CSyncedVehicleServer &server, CTestClient &client, int nSlot, uint16_t nVehicle, float fX)
{
    SReceivedMessage grant;
    if (!SendEntryRequest(client, nVehicle, 15, 1, 18) || !client.WaitForMessage(162, grant))
        return false;
    return SendDriverReport(client, nVehicle, ReportAt(fX, 0.0f, 10.0f)) &&
           server.WaitForEvent("enter " + std::to_string(nSlot) + " " + std::to_string(nVehicle) + " 0");
}

// The ids the shooter was shown for one shot.
std::vector<uint16_t> ShotIds(CTestClient &client, uint8_t nWeapon, float fStartX)
{
    if (!SendFire(client, nWeapon, fStartX) || !RoundTrip(client))
        return {};
    std::vector<SReceivedMessage> vecMessages = client.TakeAll();
    return CreatedIds(vecMessages);
}
} // namespace

TEST(ProjectileVehicles, RocketsOnlyFromTheRocketVehicle)
{
    CSyncedVehicleServer server;
    ASSERT_TRUE(server.Start());
    CTestClient shooter, driver;
    ASSERT_TRUE(ConnectAndJoin(shooter, server.GetPort(), "Gunner") && SpawnWithClass(shooter, 0));
    ASSERT_EQ(server.Run(shooter, "create 155 1 5 0 10 0"), "create 1 0");
    ASSERT_EQ(server.Run(shooter, "create 140 1 5 0 10 0"), "create 2 0");

    // On foot with nothing in hand: no rocket.
    EXPECT_TRUE(ShotIds(shooter, 16, 1.0f).empty());
    ASSERT_TRUE(Drive(server, shooter, 0, 1, 5.0f));
    EXPECT_EQ(ShotIds(shooter, 16, 5.0f), (std::vector<uint16_t>{1}));
    EXPECT_EQ(ShotIds(shooter, 30, 5.0f), (std::vector<uint16_t>{2}));
    EXPECT_TRUE(ShotIds(shooter, 12, 5.0f).empty());

    // Any other vehicle: no rocket.
    ASSERT_TRUE(ConnectAndJoin(driver, server.GetPort(), "Driver") && SpawnWithClass(driver, 0));
    ASSERT_TRUE(Drive(server, driver, 1, 2, 5.0f));
    EXPECT_TRUE(ShotIds(driver, 16, 5.0f).empty());
}
