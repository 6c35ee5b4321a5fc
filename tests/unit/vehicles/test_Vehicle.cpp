// Rules of a single vehicle that need no client: stored values, clamps, the
// damage word's bit pairs, the radio and the grid cell.
#include "VehicleTestServer.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Vehicle, WorldBelowOneBecomesOneOnlyAtConstruction)
{
    CVehicleTestServer server;
    EXPECT_EQ(server.Create(0.0f, 0)->GetWorld(), 1);
    EXPECT_EQ(server.Create(0.0f, -5)->GetWorld(), 1);
    CVehicle *pVehicle = server.Create(0.0f, 7);
    EXPECT_EQ(pVehicle->GetWorld(), 7);
    // The setter stores 0 as given; the raising to 1 belongs to the constructor alone.
    pVehicle->SetWorld(0);
    EXPECT_EQ(pVehicle->GetWorld(), 0);
}

TEST(Vehicle, ConstructionClampsTheSpawnAndTurnsItAboutZ)
{
    CVehicleTestServer server;
    // Each coordinate takes a different way through the clamp: x is above its upper bound, y is
    // below its lower bound, and z is NaN. NaN compares false with any bound, so a clamp made of
    // comparisons alone could let it through; the expected height is 0.
    CVehicle *pVehicle = server.Pool().Get(server.Pool().Create(130, 1, 5000.0f, -5000.0f, NAN, 1.5f, 300, -1));
    ASSERT_NE(pVehicle, nullptr);
    EXPECT_EQ(pVehicle->GetSpawnPosition().x, 1550.0f);
    EXPECT_EQ(pVehicle->GetSpawnPosition().y, -1950.0f);
    EXPECT_EQ(pVehicle->GetSpawnPosition().z, 0.0f);
    EXPECT_EQ(pVehicle->GetPosition().x, 1550.0f);
    // The expected value is built from the same Euler angles, so the floats can be compared
    // exactly.
    const CQuaternion expected(CVector(0.0f, 0.0f, 1.5f));
    EXPECT_EQ(pVehicle->GetRotation().z, expected.z);
    EXPECT_EQ(pVehicle->GetRotation().w, expected.w);
    uint8_t nColour1 = 0, nColour2 = 0;
    pVehicle->GetColours(&nColour1, &nColour2);
    EXPECT_EQ(nColour1, 44);  // low byte of 300
    EXPECT_EQ(nColour2, 255); // low byte of -1
    EXPECT_EQ(pVehicle->GetHealth(), 1000.0f);
    EXPECT_EQ(pVehicle->GetSyncSource(), VEHICLE_NO_PLAYER);
    EXPECT_EQ(pVehicle->GetDriver(), VEHICLE_NO_PLAYER);
    EXPECT_EQ(pVehicle->GetOccupant(8), VEHICLE_NO_PLAYER);
    EXPECT_EQ(pVehicle->GetModelClass(), 0);
    EXPECT_EQ(server.Pool().Get(server.Pool().Create(136, 1, 0, 0, 0, 0, 0, 0))->GetModelClass(), 2);
}

TEST(Vehicle, PartStatusesAddressBitPairsModuloThirtyTwo)
{
    CVehicleTestServer server;
    // A part's bit pair starts at bit 2 * index, and at 22 + 2 * index for the high parts, both
    // modulo 32. Index 1 with status 2 gives 2 << 2 = 0x8, index 16 wraps to bit 0, and index -1
    // lands on bit 30. High index 0 with status 1 gives 1 << 22 = 0x400000, and high index 5
    // reaches bit 32, which wraps to bit 0.
    struct
    {
        bool bHigh;
        int32_t nIndex;
        int32_t nStatus;
        uint32_t nDamage;
    } aCases[] = {
        {false, 0, 3, 0x3u},         {false, 16, 3, 0x3u},        {false, 1, 2, 0x8u},
        {false, 15, 1, 0x40000000u}, {false, -1, 3, 0xC0000000u}, {false, 2, 7, 0x30u},
        {true, 0, 1, 0x400000u},     {true, 4, 3, 0xC0000000u},   {true, 5, 1, 0x1u},
    };
    for (const auto &c : aCases)
    {
        // A new vehicle for each case starts with a damage word of 0, so the whole word can be
        // compared and a stray bit would show.
        CVehicle *pVehicle = server.Create();
        c.bHigh ? pVehicle->SetHighPartStatus(c.nIndex, c.nStatus) : pVehicle->SetPartStatus(c.nIndex, c.nStatus);
        EXPECT_EQ(pVehicle->GetDamageData(), c.nDamage) << c.bHigh << " " << c.nIndex;
        int32_t nRead = c.bHigh ? pVehicle->GetHighPartStatus(c.nIndex) : pVehicle->GetPartStatus(c.nIndex);
        // A pair holds two bits, so status 7 is stored and read back as 3.
        EXPECT_EQ(nRead, c.nStatus & 3);
        server.Pool().Delete(pVehicle->GetId());
    }
}

// Only a change of the whole word renews the guard; a part status always does.
TEST(Vehicle, DamageGuardFollowsTheServersOwnChanges)
{
    CVehicleTestServer server;
    CVehicle *pVehicle = server.Create();
    // The exact comparisons below hold only while GetTime gives the same value throughout the
    // test.
    const uint32_t nGuard = server.GetTime() + VEHICLE_DAMAGE_GUARD_MS;
    // The word is already 0, so this is no change and the guard stays at 0.
    pVehicle->SetDamageData(0);
    EXPECT_EQ(pVehicle->GetDamageGuardUntil(), 0u);
    // Writing 0 into an empty pair leaves the word at 0 as well, yet the guard is renewed.
    pVehicle->SetPartStatus(3, 0);
    EXPECT_EQ(pVehicle->GetDamageGuardUntil(), nGuard);
    EXPECT_EQ(pVehicle->GetDamageData(), 0u);
    // A second vehicle starts with no guard, so the value seen below can come only from its own
    // change.
    CVehicle *pOther = server.Create();
    pOther->SetDamageData(0x55);
    EXPECT_EQ(pOther->GetDamageGuardUntil(), nGuard);
    EXPECT_EQ(pOther->GetDamageData(), 0x55u);
}

TEST(Vehicle, RadioStartsAnywhereButNineAndStopsAtThirty)
{
    CVehicleTestServer server;
    bool abSeen[11] = {};
    // With ten equally likely stations, the chance that 400 draws miss a given one is 0.9^400,
    // below 10^-18, so the checks on 0 and 10 do not fail by bad luck.
    for (int i = 0; i < 400; ++i)
    {
        CVehicle *pVehicle = server.Create();
        // This must stop the test before the next line, because the station is used as an index
        // into eleven entries.
        ASSERT_LE(pVehicle->GetRadio(), 10);
        abSeen[pVehicle->GetRadio()] = true;
        server.Pool().Delete(pVehicle->GetId());
    }
    EXPECT_FALSE(abSeen[9]);
    EXPECT_TRUE(abSeen[10]);
    EXPECT_TRUE(abSeen[0]);
    CVehicle *pVehicle = server.Create();
    pVehicle->SetRadio(200, nullptr);
    EXPECT_EQ(pVehicle->GetRadio(), 30);
    pVehicle->SetRadio(12, nullptr);
    EXPECT_EQ(pVehicle->GetRadio(), 12);
    // The radio ignores the deletion mark: it still changes while locked.
    pVehicle->Lock();
    server.Pool().Delete(pVehicle->GetId());
    pVehicle->SetRadio(3, nullptr);
    pVehicle->SetRadioFlag(1);
    EXPECT_EQ(pVehicle->GetRadio(), 3);
    EXPECT_EQ(pVehicle->GetRadioFlag(), 1);
    // This setter does respect the deletion mark, unlike the two radio setters above, so the byte
    // keeps its 0.
    pVehicle->SetExtraOptionByte(9);
    EXPECT_EQ(pVehicle->GetExtraOptionByte(), 0);
    EXPECT_TRUE(pVehicle->Unlock());
}

TEST(Vehicle, OptionBitsAreIndependent)
{
    CVehicleTestServer server;
    CVehicle *pVehicle = server.Create();
    pVehicle->SetOptionBit2(true);
    pVehicle->SetOptionBit0(true);
    pVehicle->SetOptionBit2(false);
    pVehicle->SetOptionBit3(true);
    // Bits 0 and 3 remain, 0x01 + 0x08 = 0x09. Bit 2 was set and then cleared without disturbing
    // bit 0, which was set in between.
    EXPECT_EQ(pVehicle->GetOptionBits(), 0x09);
    EXPECT_TRUE(pVehicle->GetOptionBit0());
    EXPECT_FALSE(pVehicle->GetOptionBit1());
    EXPECT_FALSE(pVehicle->GetOptionBit2());
    EXPECT_TRUE(pVehicle->GetOptionBit3());
}

// The relative forms turn the delta by the vehicle's rotation before adding.
TEST(Vehicle, RelativeSpeedIsTurnedByTheVehiclesRotation)
{
    CVehicleTestServer server;
    CVehicle *pVehicle = server.Create();
    // A quarter turn about Z takes (1, 0, 0) to about (0, 1, 0). Rounding leaves x near zero
    // rather than exactly zero, so the exact checks compare with a vector turned by the same
    // Rotate.
    const CQuaternion quarter(CVector(0.0f, 0.0f, static_cast<float>(M_PI / 2)));
    pVehicle->SetRotationFromQuaternion(quarter, false);
    SVehicleMotion motion;
    motion.vecValue = CVector(1.0f, 0.0f, 0.0f);
    pVehicle->AddRelativeSpeed(motion);
    const CVector expected = quarter.Rotate(CVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pVehicle->GetSpeed().x, expected.x);
    EXPECT_EQ(pVehicle->GetSpeed().y, expected.y);
    // This fixes the direction of the turn, which the comparisons with expected cannot do, since a
    // reversed Rotate would change both sides alike.
    EXPECT_NEAR(pVehicle->GetSpeed().y, 1.0f, 1e-6);
    pVehicle->AddSpeed(motion);
    // The plain form adds the delta unturned, so x grows by exactly 1 on top of the turned value.
    EXPECT_EQ(pVehicle->GetSpeed().x, expected.x + 1.0f);
    pVehicle->AddRelativeTurnSpeed(motion);
    EXPECT_NEAR(pVehicle->GetTurnSpeed().y, 1.0f, 1e-6);
}

// A quiet move (how reports are applied) still changes the grid cell.
TEST(Vehicle, QuietMoveChangesTheGridCellAndClamps)
{
    CVehicleTestServer server;
    CVehicle *pVehicle = server.Create();
    pVehicle->SetPosition(1000.0f, 900.0f, NAN, true, false);
    EXPECT_EQ(pVehicle->GetPosition().x, 1000.0f);
    EXPECT_EQ(pVehicle->GetPosition().z, 0.0f);
    CSpatialGrid *pGrid = server.Streamer().GetVehicleGrid();
    // The vehicle was created at x = 0, y = 0, so finding it in the cell of (1000, 900) shows that
    // its link was moved.
    SGridLink *pHead = pGrid->Cell(pGrid->CellX(1000.0f), pGrid->CellY(900.0f));
    bool bFound = false;
    // The cell is a ring whose head is not an entry itself: the walk starts after the head and
    // ends on coming back to it. An empty cell is a head that points to itself.
    for (SGridLink *p = pHead->pNext; p != pHead; p = p->pNext)
        bFound = bFound || p == pVehicle->GetGridLink();
    EXPECT_TRUE(bFound);
    EXPECT_EQ(pVehicle->GetGridLink()->pOwner, pVehicle);
}
