// Custom weapons from store names: the name form, the registration order
// and what the weapon queries answer for built-in, custom and free ids.
#include "server/network/ServerFileList.h"
#include "server/world/CustomWeapons.h"
#include "server/world/WeaponSlots.h"

#include "tests/unit/util/TempDir.h"

#include <gtest/gtest.h>

namespace
{
struct SNameCase
{
    const char *szName;
    bool bAccepted;
    int32_t nId, nSlot, nBase;
};

// Restores the free table after every test, since the table is the program's.
class CustomWeaponsTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetCustomWeapons(); }
};
} // namespace

TEST_F(CustomWeaponsTest, NameForms)
{
    const SNameCase aCases[] = {
        {"weapons/w100_s3_l22_pistol.7z", true, 100, 3, 22},
        {"w249_s9_l0_.7z", true, 249, 9, 0},
        {"weapons/sub\\w150_s0_l80_x", true, 150, 0, 80},
        {"w150_s0_l81_x.7z", true, 150, 0, 81},
        {"w 101_s 1_l+2_x.7z", true, 101, 1, 2},
        {"w+120_s5_l23_a.7z", true, 120, 5, 23},
        {"w100_s3_l22.7z", false, 0, 0, 0},   // no underscore after the base
        {"w250_s3_l22_x.7z", false, 0, 0, 0}, // id above 249
        {"w99_s3_l22_x.7z", false, 0, 0, 0},
        {"w-100_s3_l22_x.7z", false, 0, 0, 0},
        {"w100_s10_l22_x.7z", false, 0, 0, 0},
        {"w100_s-1_l22_x.7z", false, 0, 0, 0},
        {"w100_s3_l34_x.7z", false, 0, 0, 0},
        {"w100_s3_l79_x.7z", false, 0, 0, 0},
        {"w100_s3_l82_x.7z", false, 0, 0, 0},
        {"x100_s1_l1_a.7z", false, 0, 0, 0},
        {"w100s3_l22_x.7z", false, 0, 0, 0},
        {"w100_t3_l22_x.7z", false, 0, 0, 0},
        {"w100_s3_k22_x.7z", false, 0, 0, 0},
        {"w_s3_l22_x.7z", false, 0, 0, 0},
        {"w100_s3_l_x.7z", false, 0, 0, 0},
        {"w99999999999999999999_s3_l22_x.7z", false, 0, 0, 0},
        {"w100_s3_l22", false, 0, 0, 0},
        {"w100", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"weapons/", false, 0, 0, 0},
    };
    for (const SNameCase &c : aCases)
    {
        int32_t nId = 0, nSlot = 0, nBase = 0;
        EXPECT_EQ(ParseCustomWeaponName(c.szName, nId, nSlot, nBase), c.bAccepted) << c.szName;
        if (c.bAccepted)
        {
            EXPECT_EQ(nId, c.nId) << c.szName;
            EXPECT_EQ(nSlot, c.nSlot) << c.szName;
            EXPECT_EQ(nBase, c.nBase) << c.szName;
        }
    }
    int32_t nId = 0, nSlot = 0, nBase = 0;
    EXPECT_FALSE(ParseCustomWeaponName(nullptr, nId, nSlot, nBase));
}

TEST_F(CustomWeaponsTest, StoreFilesRegisterInNameOrderAndTheFirstOfAnIdWins)
{
    CTempDir dir;
    dir.WriteFile("store/weapons/w120_s5_l23_a.7z", "a");
    dir.WriteFile("store/weapons/w120_s2_l22_b.7z", "b");
    dir.WriteFile("store/weapons/readme.txt", "c");
    dir.WriteFile("store/weapons/x100_s1_l1_a.7z", "d");
    dir.WriteFile("store/weapons/W130_S8_L29_Upper.7Z", "e");
    dir.WriteFile("store/other/w140_s1_l1_a.7z", "f");
    CServerFileList store(dir.PathOf("store").c_str());
    LoadCustomWeapons(store);

    // The store's name index is in byte order, so "..._s2_l22_b" comes first
    // and takes the id; the "_a" file is the one refused.
    EXPECT_EQ(GetWeaponSlot(120), 2);
    EXPECT_EQ(GetBaseWeapon(120), 22);
    EXPECT_TRUE(IsValidWeaponId(120));
    EXPECT_FALSE(IsValidWeaponId(121));
    EXPECT_EQ(GetBaseWeapon(121), -1);
    EXPECT_EQ(GetWeaponSlot(121), WEAPON_NO_SLOT);
    // Store names are lower-cased, so upper-case files register too.
    EXPECT_EQ(GetWeaponSlot(130), 8);
    EXPECT_TRUE(IsShotRelayWeapon(130));
    // Only "weapons/" counts.
    EXPECT_FALSE(IsValidWeaponId(140));
    EXPECT_FALSE(IsValidWeaponId(100));

    // A second load starts from a free table.
    CServerFileList empty(dir.PathOf("nothing").c_str());
    LoadCustomWeapons(empty);
    EXPECT_FALSE(IsValidWeaponId(120));
    EXPECT_EQ(GetWeaponSlot(120), WEAPON_NO_SLOT);
}

TEST_F(CustomWeaponsTest, BuiltInIds)
{
    for (int32_t n = 0; n <= 34; ++n)
        EXPECT_TRUE(IsValidWeaponId(n)) << n;
    EXPECT_FALSE(IsValidWeaponId(35));
    EXPECT_TRUE(IsValidWeaponId(36));
    for (int32_t n : {-1, 37, 99, 100, 249, 250, 255, 1000})
        EXPECT_FALSE(IsValidWeaponId(n)) << n;
    EXPECT_EQ(GetWeaponSlot(35), WEAPON_NO_SLOT);
    EXPECT_EQ(GetWeaponSlot(36), WEAPON_NO_SLOT);
    for (int32_t n : {-5, 0, 22, 36, 99, 250})
        EXPECT_EQ(GetBaseWeapon(n), n) << n;
    EXPECT_TRUE(IsShotRelayWeapon(28));
    EXPECT_TRUE(IsShotRelayWeapon(29));
    EXPECT_FALSE(IsShotRelayWeapon(30));
    EXPECT_FALSE(IsShotRelayWeapon(100));
}
