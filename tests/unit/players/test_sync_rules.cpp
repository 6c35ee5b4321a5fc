/*
 * Tests the rules by which reported player state is judged, as plain functions on values, with no
 * server or pool involved. Time and sequence numbers decide whether a stat may be judged at all;
 * that answer is the flag handed to the weapon rule, which compares the weapon in hand with the
 * slot records and may rewrite both. The slot table links a weapon to its record. The averaging of
 * recent speeds and the masking of key bits are tested separately at the end.
 */
#include "server/players/PlayerSyncRules.h"
#include "server/world/WeaponSlots.h"

#include <gtest/gtest.h>

TEST(SyncStatGuard, GraceAndAcknowledgement)
{
    struct SCase
    {
        uint32_t nNow, nSetTime, nSequence, nAcknowledged;
        bool bExpected;
    };
    // A stat is judged once the echo reaches its sequence or more than 3000 ms have passed: 4000 -
    // 1000 is still within the grace, 4001 - 1000 is not. Unsigned subtraction carries this over
    // the wrap: 0x100 - 0xFFFFFF00 is 512 ms, and 0xC00 gives 3328 ms.
    const SCase aCases[] = {
        // Never set: always judged.
        {100, 0, 0, 0, true},
        // Set with sequence 7 at 1000: within 3000 ms only the echo counts.
        {2000, 1000, 7, 6, false},
        {2000, 1000, 7, 7, true},
        {2000, 1000, 7, 8, true},
        {4000, 1000, 7, 6, false},
        {4001, 1000, 7, 6, true},
        // Across the 32-bit wrap of the millisecond clock.
        {0x00000100u, 0xFFFFFF00u, 3, 2, false},
        {0x00000C00u, 0xFFFFFF00u, 3, 2, true},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(IsStatCheckableAt(c.nNow, c.nSetTime, c.nSequence, c.nAcknowledged), c.bExpected)
            << c.nNow << " " << c.nSetTime << " " << c.nSequence << " " << c.nAcknowledged;
}

TEST(SyncStatGuard, AcknowledgedSequenceOnlyRises)
{
    EXPECT_EQ(RaiseAcknowledged(5, 9), 9u);
    EXPECT_EQ(RaiseAcknowledged(9, 5), 9u);
    // A plain unsigned maximum: the highest value is taken as it is, without any wrap handling,
    // and cannot be raised further.
    EXPECT_EQ(RaiseAcknowledged(5, 0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(WeaponSlots, BuiltInTable)
{
    // Indexed by weapon number, 0 to 34. The slots do not rise steadily: weapons 28 and 29 are in
    // slot 8, while 30 to 33 are in slot 7.
    const int aExpected[] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3,
                             3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 8, 8, 7, 7, 7, 7, 9};
    for (int n = 0; n < 35; ++n)
        EXPECT_EQ(GetWeaponSlot(n), aExpected[n]) << n;
    for (int n : {-1, 35, 36, 99, 100, 249, 250, 255})
        EXPECT_EQ(GetWeaponSlot(n), WEAPON_NO_SLOT) << n;
}

namespace
{
// The common starting point: weapon 1 with one round in slot 0 and weapon 17 with 100 rounds in
// slot 3.
SPlayerWeapons Armed()
{
    SPlayerWeapons weapons;
    weapons.anSlotWeapons[0] = 1;
    weapons.anSlotAmmo[0] = 1;
    weapons.anSlotWeapons[3] = 17;
    weapons.anSlotAmmo[3] = 100;
    return weapons;
}
} // namespace

TEST(WeaponRule, Verdicts)
{
    struct SCase
    {
        const char *szName;
        uint8_t nWeapon;
        uint16_t nAmmo;
        bool bCheckable;
        EWeaponRuleVerdict eVerdict;
        // Expected hand and the record of the weapon's slot afterwards.
        uint8_t nHandWeapon, nHandSlot;
        uint16_t nHandAmmo;
    };
    // A drop is believed and a rise is cut back to the slot record. A weapon that its slot does
    // not hold sends the hand back to slot 0, and counts as acquired only if it came with rounds.
    // In grace there is no verdict, and the hand takes the record of the weapon's slot, here the
    // empty slot 5.
    const SCase aCases[] = {
        {"held weapon losing ammo", 17, 60, true, WEAPON_RULE_PASSED, 17, 3, 60},
        {"held weapon same ammo", 17, 100, true, WEAPON_RULE_PASSED, 17, 3, 100},
        {"held weapon gaining ammo", 17, 150, true, WEAPON_RULE_AMMO_INCREASED, 17, 3, 100},
        {"acquired with ammo", 24, 50, true, WEAPON_RULE_ACQUIRED, 1, 0, 1},
        {"acquired without ammo", 24, 0, true, WEAPON_RULE_PASSED, 1, 0, 1},
        {"same slot other weapon", 18, 10, true, WEAPON_RULE_ACQUIRED, 1, 0, 1},
        {"weapon 34 unchecked", 34, 500, true, WEAPON_RULE_PASSED, 34, 9, 500},
        {"slot 0 may gain ammo", 1, 900, true, WEAPON_RULE_PASSED, 1, 0, 900},
        {"no slot falls back", 40, 10, true, WEAPON_RULE_PASSED, 1, 0, 1},
        {"in grace takes the slot record", 24, 50, false, WEAPON_RULE_PASSED, 0, 5, 0},
    };
    for (const SCase &c : aCases)
    {
        SPlayerWeapons weapons = Armed();
        // Only the hand is filled in, as if reported by the client; the rule derives the current
        // slot itself.
        weapons.nCurrentWeapon = c.nWeapon;
        weapons.nCurrentAmmo = c.nAmmo;
        SWeaponRuleResult result = ApplyWeaponRuleTo(weapons, c.bCheckable);
        EXPECT_EQ(result.eVerdict, c.eVerdict) << c.szName;
        EXPECT_EQ(weapons.nCurrentWeapon, c.nHandWeapon) << c.szName;
        EXPECT_EQ(weapons.nCurrentSlot, c.nHandSlot) << c.szName;
        EXPECT_EQ(weapons.nCurrentAmmo, c.nHandAmmo) << c.szName;
        // The slot the server gave stays as it was whenever the rule objected.
        EXPECT_EQ(weapons.anSlotWeapons[3], 17) << c.szName;
        // Only a drop in ammunition is written back to the slot, so the first case leaves 60 there
        // and the others 100.
        EXPECT_EQ(weapons.anSlotAmmo[3], c.nWeapon == 17 && c.nAmmo < 100 ? c.nAmmo : 100) << c.szName;
    }
}

TEST(WeaponRule, KickValuesAndSlotRecords)
{
    SPlayerWeapons weapons = Armed();
    weapons.nCurrentWeapon = 17;
    weapons.nCurrentAmmo = 150;
    SWeaponRuleResult result = ApplyWeaponRuleTo(weapons, true);
    EXPECT_EQ(result.nWeapon, 17);
    EXPECT_EQ(result.nSlotAmmo, 100);
    // The result keeps the reported 150 although the hand has been cut back to 100, so both
    // numbers remain available after the call.
    EXPECT_EQ(result.nReportedAmmo, 150);
    EXPECT_EQ(weapons.anSlotAmmo[3], 100);

    // Weapon 34 is written into its slot record.
    weapons.nCurrentWeapon = 34;
    weapons.nCurrentAmmo = 7;
    ApplyWeaponRuleTo(weapons, true);
    EXPECT_EQ(weapons.anSlotWeapons[9], 34);
    EXPECT_EQ(weapons.anSlotAmmo[9], 7);
}

TEST(WeaponRule, EmptiedSlotsLoseTheirWeaponButSlot0Stays)
{
    SPlayerWeapons weapons = Armed();
    weapons.anSlotAmmo[3] = 0;
    weapons.anSlotAmmo[0] = 0;
    // Weapon 0 also belongs to slot 0, where weapon 1 is recorded, so the hand returns to weapon
    // 1.
    weapons.nCurrentWeapon = 0;
    ApplyWeaponRuleTo(weapons, true);
    EXPECT_EQ(weapons.anSlotWeapons[3], 0);
    // Slot 0 keeps its weapon though its ammunition is 0; reporting another
    // weapon of slot 0 without rounds just falls back to it.
    EXPECT_EQ(weapons.anSlotWeapons[0], 1);
    EXPECT_EQ(weapons.nCurrentWeapon, 1);

    // A weapon reported back into an emptied slot counts as acquired.
    SPlayerWeapons again = Armed();
    // The empty slot loses weapon 17 before the comparison; otherwise going from 0 to 5 rounds
    // would read as an ammunition increase.
    again.anSlotAmmo[3] = 0;
    again.nCurrentWeapon = 17;
    again.nCurrentAmmo = 5;
    EXPECT_EQ(ApplyWeaponRuleTo(again, true).eVerdict, WEAPON_RULE_ACQUIRED);
}

TEST(SpeedHistory, AveragesTheLastFive)
{
    CSpeedHistory history;
    history.Push(CVector(5.0f, 0.0f, -10.0f));
    // The sum is divided by five even when fewer samples exist: one sample of 5 averages 1, and
    // -10 averages -2.
    EXPECT_FLOAT_EQ(history.GetAverage().x, 1.0f);
    EXPECT_FLOAT_EQ(history.GetAverage().z, -2.0f);
    for (int n = 0; n < 5; ++n)
        history.Push(CVector(1.0f, 2.0f, 3.0f));
    // The first sample has left the window.
    EXPECT_FLOAT_EQ(history.GetAverage().x, 1.0f);
    EXPECT_FLOAT_EQ(history.GetAverage().y, 2.0f);
    EXPECT_FLOAT_EQ(history.GetAverage().z, 3.0f);
    history.Reset();
    // An empty history averages to zero. The next push again counts for a fifth, 10 / 5 = 2, which
    // shows that no old samples survived the reset.
    EXPECT_EQ(history.GetAverage().y, 0.0f);
    history.Push(CVector(0.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(history.GetAverage().y, 2.0f);
}

TEST(SyncKeyMasks, RestrictedKeyNeedsTheOptions)
{
    // The restricted bit is 0x0200: 0xFFFF without it is 0xFDFF.
    EXPECT_EQ(MaskOnFootKeys(0xFFFF, false), 0xFDFF);
    EXPECT_EQ(MaskOnFootKeys(0xFFFF, true), 0xFFFF);
    // Drivers keep the bit only with the first two flags set and the third clear; each call below
    // breaks one of these conditions. Other bits pass through, so 0x0201 becomes 0x0001.
    EXPECT_EQ(MaskDriverKeys(0x0200, true, true, false), 0x0200);
    EXPECT_EQ(MaskDriverKeys(0x0200, true, true, true), 0x0000);
    EXPECT_EQ(MaskDriverKeys(0x0200, true, false, false), 0x0000);
    EXPECT_EQ(MaskDriverKeys(0x0201, false, true, false), 0x0001);
}
