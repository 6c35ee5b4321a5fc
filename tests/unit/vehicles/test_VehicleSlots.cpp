// The vehicle slots of the plugin function table: argument checks in their
// order, codes, and what each stores, over a server with a vehicle pool.
#include "VehicleTestServer.h"

#include "../plugin/PluginTestSupport.h"
#include "server/plugin_api/PluginError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Calls go through the function table, as a plugin would make them, while m_Server gives direct
// access to the stored state behind it. Members are built in the order declared and destroyed in
// reverse, so the host exists before the server and outlives it. Error() reads the code of the
// latest call, so it has to be asked before another slot is called.
class VehicleSlots : public ::testing::Test
{
protected:
    PluginFunctionTable &T() { return m_Host.Functions(); }
    int32_t Create() { return T().CreateVehicle(130, 1, 0.0f, 0.0f, 10.0f, 0.0f, 1, 2); }
    int32_t Error() { return GetPluginError(); }

    CPublishedHost m_Host;
    CVehicleTestServer m_Server;
};
} // namespace

TEST_F(VehicleSlots, ExistenceByKind)
{
    int32_t nId = Create();
    // Kinds 1, 2, 3, 4, 7 and 8 are known, and for them a missing entity is a plain answer: result
    // 0 with error 0. Kinds 0, 5, 6 and 9 are refused with error 4, even where the id belongs to a
    // live vehicle, as in the row with kind 0.
    struct
    {
        uint32_t nKind;
        int32_t nId;
        uint8_t bResult;
        int32_t nError;
    } aCases[] = {
        {1, nId, 1, 0}, {1, 0, 0, 0}, {1, 1001, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 11, 0, 0},
        {7, 0, 0, 0},   {8, 0, 0, 0}, {0, nId, 0, 4},  {5, 1, 0, 4}, {6, 1, 0, 4}, {9, 1, 0, 4},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(T().IsEntityValid(c.nKind, c.nId), c.bResult) << c.nKind << " " << c.nId;
        EXPECT_EQ(Error(), c.nError) << c.nKind << " " << c.nId;
    }
}

TEST_F(VehicleSlots, CreateRefusesModelsAndDeleteNeedsAVehicle)
{
    EXPECT_EQ(T().CreateVehicle(165, 1, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(Error(), PLUGIN_ERROR_OUT_OF_RANGE);
    int32_t nId = Create();
    EXPECT_EQ(nId, 1);
    // The successful create has cleared the error left by the refused one.
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(T().GetVehicleModel(nId), 130);
    EXPECT_EQ(T().DeleteVehicle(nId), 0);
    EXPECT_EQ(T().DeleteVehicle(nId), PLUGIN_ERROR_NO_SUCH_ENTITY);
    // A getter has no room for an error code in its result, so 0 has to be read together with
    // GetPluginError.
    EXPECT_EQ(T().GetVehicleModel(nId), 0);
    EXPECT_EQ(Error(), PLUGIN_ERROR_NO_SUCH_ENTITY);
}

// Option numbers map onto the entry lock, the option bits and the radio flag.
TEST_F(VehicleSlots, OptionsByNumber)
{
    int32_t nId = Create();
    CVehicle *pVehicle = m_Server.Pool().Get(nId);
    // The option number is not the bit number: option 1 sets bit 1 (0x02), but option 2 sets bit 0
    // (0x01), and options 4 and 5 set bits 2 and 3. Options 0 and 3 leave the option bits alone.
    struct
    {
        uint32_t nOption;
        uint8_t nBits;
        bool bLocked;
        uint8_t nRadioFlag;
    } aCases[] = {{0, 0, true, 0},  {1, 0x02, false, 0}, {2, 0x01, false, 0},
                  {3, 0, false, 1}, {4, 0x04, false, 0}, {5, 0x08, false, 0}};
    // Each case switches its option off again at the end, so the next one can compare the whole
    // state and notice an option that touches a neighbour.
    for (const auto &c : aCases)
    {
        // 0x101 has a low byte of 1, so it counts as on and reads back as plain 1.
        EXPECT_EQ(T().SetVehicleOption(nId, c.nOption, 0x100 | 1), 0);
        EXPECT_EQ(pVehicle->GetOptionBits(), c.nBits) << c.nOption;
        EXPECT_EQ(pVehicle->IsEntryLocked(), c.bLocked) << c.nOption;
        EXPECT_EQ(pVehicle->GetRadioFlag(), c.nRadioFlag) << c.nOption;
        EXPECT_EQ(T().GetVehicleOption(nId, c.nOption), 1);
        // Only the low byte of the flag counts: 0x100 is off.
        EXPECT_EQ(T().SetVehicleOption(nId, c.nOption, 0x100), 0);
        EXPECT_EQ(T().GetVehicleOption(nId, c.nOption), 0);
    }
    EXPECT_EQ(T().SetVehicleOption(nId, 6, 1), PLUGIN_ERROR_OUT_OF_RANGE);
    // 0 is also what an option that is off returns; only the error code shows that the number was
    // refused.
    EXPECT_EQ(T().GetVehicleOption(nId, 6), 0);
    EXPECT_EQ(Error(), PLUGIN_ERROR_OUT_OF_RANGE);
    // The look-up comes first.
    EXPECT_EQ(T().GetVehicleOption(999, 6), 0);
    EXPECT_EQ(Error(), PLUGIN_ERROR_NO_SUCH_ENTITY);
}

TEST_F(VehicleSlots, RotationsAreStoredAsGivenAndSpeedsTurnWithTheVehicle)
{
    int32_t nId = Create();
    // This quaternion has length 2, and reading back 2 shows that it is not normalised on the way
    // in.
    EXPECT_EQ(T().SetVehicleRotation(nId, 0, 0, 0, 2), 0);
    float afQuat[4] = {};
    EXPECT_EQ(T().GetVehicleRotation(nId, &afQuat[0], &afQuat[1], &afQuat[2], &afQuat[3]), 0);
    EXPECT_EQ(afQuat[3], 2.0f);

    const float fQuarter = static_cast<float>(M_PI / 2);
    // Replaces the odd quaternion above with a proper quarter turn, which all the speed checks
    // below depend on.
    EXPECT_EQ(T().SetVehicleRotationEuler(nId, 0, 0, fQuarter), 0);
    float afEuler[3] = {};
    // A null output is allowed here and simply skips that component.
    EXPECT_EQ(T().GetVehicleRotationEuler(nId, &afEuler[0], &afEuler[1], nullptr), 0);
    EXPECT_NEAR(afEuler[0], 0.0f, 1e-6);
    // Relative without add: the vector turned by 90 degrees is stored.
    EXPECT_EQ(T().SetVehicleSpeed(nId, 1, 0, 0, 0, 1), 0);
    float afSpeed[3] = {};
    // The last argument 0 reads the speed in world axes, where (1, 0, 0) has become about (0, 1,
    // 0).
    EXPECT_EQ(T().GetVehicleSpeed(nId, &afSpeed[0], &afSpeed[1], &afSpeed[2], 0), 0);
    EXPECT_NEAR(afSpeed[0], 0.0f, 1e-6);
    EXPECT_NEAR(afSpeed[1], 1.0f, 1e-6);
    // With 1, the stored speed is turned back into the vehicle's own axes, which gives the
    // original (1, 0, 0) again.
    EXPECT_EQ(T().GetVehicleSpeed(nId, &afSpeed[0], &afSpeed[1], &afSpeed[2], 1), 0);
    EXPECT_NEAR(afSpeed[0], 1.0f, 1e-6);
    EXPECT_NEAR(afSpeed[1], 0.0f, 1e-6);
    // Add and relative: turned and added.
    EXPECT_EQ(T().SetVehicleTurnSpeed(nId, 0, 2, 0, 1, 1), 0);
    // A quarter turn takes (0, 2, 0) to (-2, 0, 0). The second call makes it -4, where a slot that
    // replaced the value would leave -2.
    EXPECT_EQ(T().SetVehicleTurnSpeed(nId, 0, 2, 0, 1, 1), 0);
    EXPECT_EQ(T().GetVehicleTurnSpeed(nId, &afSpeed[0], &afSpeed[1], &afSpeed[2], 0), 0);
    EXPECT_NEAR(afSpeed[0], -4.0f, 1e-5);

    EXPECT_EQ(T().SetVehicleSpawnRotationEuler(nId, 0, 0, 1.0f), 0);
    EXPECT_EQ(T().GetVehicleSpawnRotationEuler(nId, &afEuler[0], &afEuler[1], &afEuler[2]), 0);
    EXPECT_NEAR(afEuler[2], 1.0f, 1e-5);
    EXPECT_EQ(T().SetVehicleSpawnPosition(nId, 9000, 0, 5), 0);
    float afSpawn[3] = {};
    EXPECT_EQ(T().GetVehicleSpawnPosition(nId, &afSpawn[0], &afSpawn[1], &afSpawn[2]), 0);
    EXPECT_EQ(afSpawn[0], 1550.0f);
}

TEST_F(VehicleSlots, ColoursNeedBothOutputsAndRadioClampsToThirty)
{
    int32_t nColour1 = -7, nColour2 = -7;
    // Both arguments are wrong, and the null output is reported first, before the id is looked up.
    // Nothing has been written at that point, so the first output keeps its -7.
    EXPECT_EQ(T().GetVehicleColours(999, &nColour1, nullptr), PLUGIN_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(nColour1, -7);
    // Once both outputs are given, a failed look-up still sets the first one to 0 rather than
    // leaving the caller's old value in it.
    EXPECT_EQ(T().GetVehicleColours(999, &nColour1, &nColour2), PLUGIN_ERROR_NO_SUCH_ENTITY);
    EXPECT_EQ(nColour1, 0);
    int32_t nId = Create();
    // Only the low byte is kept: 511 is 0x1FF and gives 255, and -2 gives 254.
    EXPECT_EQ(T().SetVehicleColours(nId, 511, -2), 0);
    EXPECT_EQ(T().GetVehicleColours(nId, &nColour1, &nColour2), 0);
    EXPECT_EQ(nColour1, 255);
    EXPECT_EQ(nColour2, 254);

    // The clamp has to work on the full number before it is narrowed to a byte. The low byte of
    // 260 is 4, and that of -5 is 251, so narrowing first would store 4 and 30 instead of 30 and
    // 0.
    struct
    {
        int32_t nStation;
        int32_t nStored;
    } aStations[] = {{5, 5}, {200, 30}, {260, 30}, {30, 30}, {-5, 0}, {29, 29}};
    for (const auto &c : aStations)
    {
        EXPECT_EQ(T().SetVehicleRadio(nId, c.nStation), 0);
        EXPECT_EQ(T().GetVehicleRadio(nId), c.nStored) << c.nStation;
    }
}

TEST_F(VehicleSlots, PlainValuesRoundTrip)
{
    int32_t nId = Create();
    // Only the low 16 bits of the world are kept, so 0x10005 becomes 5.
    EXPECT_EQ(T().SetVehicleWorld(nId, 0x10005), 0);
    EXPECT_EQ(T().GetVehicleWorld(nId), 5);
    EXPECT_EQ(T().SetVehicleExtraOptionByte(nId, 0x1FF), 0);
    EXPECT_EQ(T().GetVehicleExtraOptionByte(nId), 255);
    EXPECT_EQ(T().SetVehicleIdleRespawnTime(nId, 60000), 0);
    EXPECT_EQ(T().GetVehicleIdleRespawnTime(nId), 60000u);
    EXPECT_EQ(T().SetVehicleHealth(nId, 321.5f), 0);
    EXPECT_EQ(T().GetVehicleHealth(nId), 321.5f);
    EXPECT_EQ(T().SetVehicleDamageData(nId, 0xF0), 0);
    EXPECT_EQ(T().GetVehicleDamageData(nId), 0xF0u);
    // Part 2 uses bits 4 and 5, which 0xF0 had set to 3. The new status replaces the pair instead
    // of being or-ed into it, otherwise 3 would be read back.
    EXPECT_EQ(T().SetVehiclePartStatus(nId, 2, 1), 0);
    EXPECT_EQ(T().GetVehiclePartStatus(nId, 2), 1);
    EXPECT_EQ(T().SetVehicleHighPartStatus(nId, 1, 2), 0);
    EXPECT_EQ(T().GetVehicleHighPartStatus(nId, 1), 2);
    EXPECT_EQ(T().IsVehicleWrecked(nId), 0);
    // Shows that the 0 just above is a real answer and not a failed look-up.
    EXPECT_EQ(Error(), 0);
    // x is clamped to -2350 on the way in, while z is within its range and comes back unchanged.
    EXPECT_EQ(T().SetVehiclePosition(nId, -9000, 100, 50, 1), 0);
    float afPosition[3] = {};
    EXPECT_EQ(T().GetVehiclePosition(nId, &afPosition[0], nullptr, &afPosition[2]), 0);
    EXPECT_EQ(afPosition[0], -2350.0f);
    EXPECT_EQ(afPosition[2], 50.0f);
    // Without a player the streamed test has nobody to ask about.
    EXPECT_EQ(T().IsVehicleStreamedForPlayer(nId, 0), 0);
    EXPECT_EQ(Error(), PLUGIN_ERROR_NO_SUCH_ENTITY);
}
