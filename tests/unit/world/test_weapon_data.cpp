// Weapon-data overrides: which keys are taken, how values are stored as
// words and read back, what the resets erase, and the message layout.
#include "common/WireWriter.h"
#include "server/world/WeaponData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace
{
// Built from the writer's pointer and length, so a message of the wrong length differs from the
// expected list even where its bytes agree.
std::vector<uint8_t> Bytes(const CWireWriter &writer)
{
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetByteLength());
}

// One value on its way through storage: dValue goes in, nWord holds it, dReadBack comes out. In
// the rows for refused values dReadBack is not compared, since nothing was stored.
struct SEncodeCase
{
    int32_t nField;
    double dValue;
    uint32_t nWord;
    double dReadBack;
};
} // namespace

TEST(WeaponData, SetValueTakesOnlyBuiltInWeaponsAndFields)
{
    CWeaponData data;
    // Weapons 0 to 33 and fields 1 to 25 are taken; the refused rows lie outside one of the two
    // ranges.
    struct
    {
        int32_t nWeapon, nField;
        bool bTaken;
    } aCases[] = {
        {0, 1, true},  {33, 25, true}, {22, 2, true},  {34, 1, false},  {0, 26, false},
        {0, 0, false}, {-1, 1, false}, {0, -1, false}, {255, 1, false},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(data.SetValue(c.nWeapon, c.nField, 1.0), c.bTaken) << c.nWeapon << " " << c.nField;
        EXPECT_EQ(data.HasOverride(c.nWeapon, c.nField), c.bTaken) << c.nWeapon << " " << c.nField;
    }
    // All rows share one object, so the count of three also shows that refused calls stored
    // nothing.
    EXPECT_EQ(data.GetCount(), 3u);
}

TEST(WeaponData, ValuesAreStoredAsTheirFieldsWord)
{
    // Fields 1, 3, 22 and 24 drop the fraction and clamp: 300.7 becomes 300, 1e12 stops at
    // 0xFFFFFFFF and -1e12 at 0x80000000. They read back unsigned, so -1.0 returns as 4294967295.
    // Fields 2 and 7 keep the float's bits.
    const SEncodeCase aCases[] = {
        {2, 1.5, 0x3FC00000u, 1.5},
        {3, 300.7, 300u, 300.0},
        {1, 0.99, 0u, 0.0},
        {24, 4294967295.0, 0xFFFFFFFFu, 4294967295.0},
        {24, 1e12, 0xFFFFFFFFu, 4294967295.0},
        {22, -1.0, 0xFFFFFFFFu, 4294967295.0},
        {22, -1e12, 0x80000000u, 2147483648.0},
        {22, std::nan(""), 0u, 0.0},
        {7, 2.4, std::bit_cast<uint32_t>(2.4f), static_cast<double>(2.4f)},
    };
    for (const SEncodeCase &c : aCases)
    {
        CWeaponData data;
        ASSERT_TRUE(data.SetValue(22, c.nField, c.dValue));
        EXPECT_EQ(CWeaponData::EncodeValue(c.nField, c.dValue), c.nWord) << c.nField << " " << c.dValue;
        EXPECT_EQ(data.GetValue(22, c.nField), c.dReadBack) << c.nField << " " << c.dValue;
    }
}

// A float field's value beyond the float range would travel as an
// infinity: it is refused and the field keeps its default.
TEST(WeaponData, FloatValuesBeyondTheFloatRangeAreRefused)
{
    const SEncodeCase aCases[] = {
        {7, 1e300, 0x7F800000u, INFINITY},
        {7, -1e300, 0xFF800000u, -INFINITY},
    };
    for (const SEncodeCase &c : aCases)
    {
        CWeaponData data;
        // Encoding itself still gives the infinity's word; the refusal is made in SetValue.
        EXPECT_EQ(CWeaponData::EncodeValue(c.nField, c.dValue), c.nWord) << c.dValue;
        EXPECT_FALSE(data.SetValue(22, c.nField, c.dValue)) << c.dValue;
        EXPECT_FALSE(data.HasOverride(22, c.nField)) << c.dValue;
        EXPECT_EQ(data.GetValue(22, c.nField), CWeaponData::GetDefault(22, c.nField)) << c.dValue;
    }
}

TEST(WeaponData, DefaultsComeFromTheTableUntilOverridden)
{
    CWeaponData data;
    EXPECT_EQ(data.GetValue(0, 2), static_cast<double>(2.4f));
    EXPECT_EQ(data.GetValue(0, 24), 1056768.0);
    EXPECT_EQ(data.GetValue(12, 9), 800.0);
    EXPECT_EQ(data.GetValue(17, 13), static_cast<double>(0.09f));
    EXPECT_EQ(data.GetValue(28, 25), 8.0);
    EXPECT_EQ(data.GetValue(33, 11), static_cast<double>(1.28f));
    EXPECT_EQ(data.GetValue(33, 23), 294.0);
    EXPECT_EQ(data.GetValue(1, 22), 259.0);
    // A default of -1 reads as -1, whereas an override of -1 on this field reads as 4294967295.
    EXPECT_EQ(data.GetValue(0, 22), -1.0);
    // Field 25 is the weapon's slot in every row.
    EXPECT_EQ(data.GetValue(22, 25), 5.0);
    EXPECT_EQ(data.GetValue(30, 25), 7.0);
    // Outside the ranges.
    EXPECT_EQ(data.GetValue(40, 1), 0.0);
    EXPECT_EQ(data.GetValue(34, 25), 0.0);
    EXPECT_EQ(data.GetValue(0, 0), 0.0);
    EXPECT_EQ(data.GetValue(0, 26), 0.0);

    data.SetValue(0, 2, 9.5);
    EXPECT_EQ(data.GetValue(0, 2), 9.5);
    data.ResetValue(0, 2);
    EXPECT_EQ(data.GetValue(0, 2), static_cast<double>(2.4f));
}

TEST(WeaponData, ResetsEraseTheirKeysOnly)
{
    CWeaponData data;
    // 21/25 and 23/1 border the keys of weapon 22, so a reset that erases too much on either side
    // is caught.
    data.SetValue(21, 25, 1);
    data.SetValue(22, 1, 1);
    data.SetValue(22, 2, 1);
    data.SetValue(23, 1, 1);
    EXPECT_TRUE(data.ResetValue(22, 2));
    EXPECT_FALSE(data.HasOverride(22, 2));
    EXPECT_TRUE(data.ResetValue(22, 2));
    // A reset returns true even when there is nothing to erase or the ids are out of range.
    EXPECT_TRUE(data.ResetValue(99, 99));
    EXPECT_EQ(data.GetCount(), 3u);
    EXPECT_TRUE(data.ResetWeapon(22));
    EXPECT_FALSE(data.HasOverride(22, 1));
    EXPECT_TRUE(data.HasOverride(21, 25));
    EXPECT_TRUE(data.HasOverride(23, 1));
    EXPECT_TRUE(data.ResetWeapon(-7));
    EXPECT_TRUE(data.ResetAll());
    EXPECT_EQ(data.GetCount(), 0u);
    EXPECT_TRUE(data.ResetAll());
}

TEST(WeaponData, MessageLayout)
{
    const SWeaponDataEntry aEntries[] = {{22, 2, 0x3FC00000u}, {255, 0, 0xFFFFFFFFu}};
    CWireWriter writer;
    CWeaponData::WriteMessage(writer, aEntries, 2);
    // After the id 224 and the count, an entry takes six bytes: weapon, field and the word, high
    // byte first. WriteMessage does not check keys: 255/0, which SetValue would refuse, goes out
    // as given.
    EXPECT_EQ(Bytes(writer),
              (std::vector<uint8_t>{224, 2, 22, 2, 0x3F, 0xC0, 0x00, 0x00, 255, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}
