/*
 * Checks which model numbers count as vehicles: the built-in ones, known from construction, and
 * the custom ones taken from store file names. The name parser is tested on its own first, as a
 * static call that needs no registry. The loading test then writes real files to a temporary
 * folder and passes them through a scan and a name index into LoadFromStore, in that order. No
 * server object is involved.
 */
#include "server/vehicles/VehicleModelRegistry.h"

#include "common/NetFileList.h"
#include "tests/unit/util/TempDir.h"

#include <gtest/gtest.h>

// Accepted names reach ids 6400 and 6499, classes 0 to 2 and p numbers up to 8; the refused ones
// step just outside with 6399, 6500, class 3 and p9. Folders are optional and may use either
// slash. The underscore after the p number is required, but the text after it may be empty:
// "p0_.7z" passes and "p0car.7z" does not.
TEST(VehicleModelRegistry, ParsesOnlyTheFullFileNameForm)
{
    struct
    {
        const char *szName;
        bool bParsed;
        int32_t nId, nClass, nPNumber;
    } aCases[] = {
        {"vehicles/v6401_t1_p3_sportscar.7z", true, 6401, 1, 3},
        {"vehicles/v6400_t0_p0_.7z", true, 6400, 0, 0},
        {"vehicles/pack/v6402_t2_p1_boat.7z", true, 6402, 2, 1},
        {"vehicles\\pack\\v6499_t2_p8_x.7z", true, 6499, 2, 8},
        {"v6403_t0_p0_bare.7z", true, 6403, 0, 0},
        {"vehicles/v6400_t0_p9_car.7z", false, 0, 0, 0},
        {"vehicles/v6500_t0_p0_car.7z", false, 0, 0, 0},
        {"vehicles/v6399_t0_p0_car.7z", false, 0, 0, 0},
        {"vehicles/v6400_t3_p0_car.7z", false, 0, 0, 0},
        {"vehicles/v6400_t0_p0car.7z", false, 0, 0, 0},
        {"vehicles/x6400_t0_p0_car.7z", false, 0, 0, 0},
        {"vehicles/v6400-t0_p0_car.7z", false, 0, 0, 0},
        {"vehicles/v_t0_p0_car.7z", false, 0, 0, 0},
        // Numbers are read as the standard conversion reads them.
        {"vehicles/v+6404_t 1_p02_car.7z", true, 6404, 1, 2},
    };
    for (const auto &c : aCases)
    {
        int32_t nId = 0, nClass = 0, nPNumber = 0;
        EXPECT_EQ(CVehicleModelRegistry::ParseFileName(c.szName, &nId, &nClass, &nPNumber), c.bParsed) << c.szName;
        // The outputs are compared only after a successful parse, so callers should not rely on
        // them when the result is false.
        if (!c.bParsed)
            continue;
        EXPECT_EQ(nId, c.nId) << c.szName;
        EXPECT_EQ(nClass, c.nClass) << c.szName;
        EXPECT_EQ(nPNumber, c.nPNumber) << c.szName;
    }
}

TEST(VehicleModelRegistry, BuiltInModelsAndTheirClasses)
{
    CVehicleModelRegistry registry;
    // Class 0 is both a real class and the answer for an unknown model: 130 and 129 both give 0.
    // Only IsValidModel tells them apart. 6450 lies in the custom range but is invalid here,
    // because no file has filled it.
    struct
    {
        int32_t nId;
        bool bValid;
        int32_t nClass;
    } aCases[] = {
        {129, false, 0}, {130, true, 0},   {136, true, 2}, {165, false, 0}, {166, true, 1},
        {180, false, 0}, {181, false, 0},  {198, true, 1}, {223, true, 2},  {236, true, 0},
        {237, false, 0}, {6450, false, 0}, {0, false, 0},  {-1, false, 0},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(registry.IsValidModel(c.nId), c.bValid) << c.nId;
        EXPECT_EQ(registry.GetModelClass(c.nId), c.nClass) << c.nId;
    }
}

TEST(VehicleModelRegistry, LoadsCustomModelsFromTheStoreFirstNameWins)
{
    CTempDir dir;
    dir.WriteFile("vehicles/v6401_t1_p3_sportscar.7z", "a");
    // The upper-case extension and the extra folder are deliberate: model 6402 must still be
    // loaded.
    dir.WriteFile("vehicles/pack/v6402_t2_p1_boat.7Z", "b");
    dir.WriteFile("vehicles/v6400_t0_p0_first.7z", "c");
    dir.WriteFile("vehicles/v6400_t2_p0_second.7z", "d");
    dir.WriteFile("vehicles/v6403_t0_p9_bad.7z", "e");
    dir.WriteFile("vehicles/readme.txt", "f");
    // The name itself is well formed, and the parser accepts names without any folder. It is
    // loading that takes models from the vehicles folder only, so 6404 must stay unknown.
    dir.WriteFile("weapons/v6404_t0_p0_elsewhere.7z", "g");
    CNetFileList store(dir.Path().c_str());
    store.Scan();
    store.BuildNameIndex(true);

    CVehicleModelRegistry registry;
    registry.LoadFromStore(store);
    EXPECT_TRUE(registry.IsValidModel(6401));
    EXPECT_EQ(registry.GetModelClass(6401), 1);
    // Stops the test on a null pointer, which the next two lines would dereference.
    ASSERT_NE(registry.GetCustomModel(6401), nullptr);
    EXPECT_EQ(registry.GetCustomModel(6401)->m_nPNumber, 3);
    EXPECT_STREQ(registry.GetCustomModel(6401)->m_szStoreName, "vehicles/v6401_t1_p3_sportscar.7z");
    EXPECT_EQ(registry.GetModelClass(6402), 2);
    // "first" sorts before "second": the first name in list order holds the slot.
    EXPECT_EQ(registry.GetModelClass(6400), 0);
    // The losing file has class 2, so both the class and the stored name show which of the two was
    // kept.
    EXPECT_STREQ(registry.GetCustomModel(6400)->m_szStoreName, "vehicles/v6400_t0_p0_first.7z");
    EXPECT_FALSE(registry.IsValidModel(6403));
    EXPECT_FALSE(registry.IsValidModel(6404));

    registry.Clear();
    EXPECT_FALSE(registry.IsValidModel(6401));
}
