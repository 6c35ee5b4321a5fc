/*
 * Runs the vehicle entry and vehicle sync rules against tables of inputs and expected results.
 * DecideVehicleEntry is tried first on an empty vehicle, then on occupied or locked ones, and the
 * codes that ChoosePlacementCodes picks are fed back into it, so the two must stay in agreement.
 * The sync part sends one record through block, writer and reader and compares it on return, then
 * probes the hand-over and damage-guard rules at their limits. The tests share no mutable state.
 */
#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/players/PlayerVehicleEntryRules.h"
#include "server/vehicles/VehicleSyncRecord.h"
#include "server/vehicles/VehicleSyncRules.h"

#include <gtest/gtest.h>

namespace
{
// One row: the request's fields in the order SEntryRequest takes them, then the expected decision.
// Rows that expect a refusal still fill the last two fields, but those values are not compared.
struct SDecisionCase
{
    const char *szName;
    int32_t nModelClass;
    uint32_t nModel;
    uint8_t nCodeA;
    uint8_t nCodeB;
    uint8_t nKind;
    bool bForced;
    uint8_t nResult;
    uint8_t nDoorSlot; // checked only when granted
    uint8_t nSeat;
};

constexpr uint8_t D = ENTRY_SEAT_DRIVER;
// Classes 1 and 2 are granted without a door slot, so their accepted rows expect this value
// instead of a slot number.
constexpr uint8_t NONE = ENTRY_DOOR_NONE;

// Every accepted combination of the table and the refusal each kind of
// wrong code gets, on an empty, unlocked vehicle.
const SDecisionCase s_aDecisions[] = {
    {"class0 driver direct", 0, 140, 0, 255, 18, false, 0, 0, D},
    {"class0 driver 15/1", 0, 140, 15, 1, 18, false, 0, 0, D},
    {"class0 driver 15/3 model 155", 0, 155, 15, 3, 18, false, 0, 0, D},
    {"class0 driver 15/3 model 171", 0, 171, 15, 3, 18, false, 0, 0, D},
    {"class0 driver 15/3 model 215", 0, 215, 15, 3, 18, false, 0, 0, D},
    {"class0 driver 15/3 other model", 0, 140, 15, 3, 18, false, 6, 0, D},
    {"class0 driver 11/4 far door", 0, 140, 11, 4, 18, false, 0, 2, D},
    {"class0 driver 11/other", 0, 140, 11, 5, 18, false, 6, 0, D},
    {"class0 driver 15/other", 0, 140, 15, 255, 18, false, 6, 0, D},
    {"class0 driver 0/not direct", 0, 140, 0, 1, 18, false, 4, 0, D},
    {"class0 driver unknown A", 0, 140, 7, 255, 18, false, 4, 0, D},
    {"class0 passenger 11/4", 0, 140, 11, 4, 17, false, 0, 2, 0},
    {"class0 passenger 16/2", 0, 140, 16, 2, 17, false, 0, 1, 1},
    {"class0 passenger 12/8", 0, 140, 12, 8, 17, false, 0, 3, 2},
    {"class0 passenger 12/other", 0, 140, 12, 2, 17, false, 6, 0, 0},
    {"class0 passenger direct not forced", 0, 140, 1, 255, 17, false, 5, 0, 0},
    {"class0 passenger direct 1 forced", 0, 140, 1, 255, 17, true, 0, 2, 0},
    {"class0 passenger direct 2 forced", 0, 140, 2, 255, 17, true, 0, 1, 1},
    {"class0 passenger direct 3 forced", 0, 140, 3, 255, 17, true, 0, 3, 2},
    {"class0 passenger direct 4 forced", 0, 140, 4, 255, 17, true, 5, 0, 0},
    {"class0 passenger unknown A", 0, 140, 9, 4, 17, false, 5, 0, 0},
    {"class0 other kind", 0, 140, 0, 255, 0, false, 3, 0, D},
    {"class1 driver direct", 1, 178, 0, 255, 18, false, 0, NONE, D},
    {"class1 driver 11/5", 1, 178, 11, 5, 18, false, 0, NONE, D},
    {"class1 driver 15/5", 1, 178, 15, 5, 18, false, 0, NONE, D},
    {"class1 driver 19/5", 1, 178, 19, 5, 18, false, 0, NONE, D},
    {"class1 driver 12/5", 1, 178, 12, 5, 18, false, 14, 0, D},
    {"class1 driver 3/255", 1, 178, 3, 255, 18, false, 13, 0, D},
    {"class1 driver 0/7", 1, 178, 0, 7, 18, false, 13, 0, D},
    {"class1 passenger 12/10", 1, 178, 12, 10, 17, false, 0, NONE, 0},
    {"class1 passenger 16/10", 1, 178, 16, 10, 17, false, 0, NONE, 0},
    {"class1 passenger 11/10", 1, 178, 11, 10, 17, false, 17, 0, 0},
    {"class1 passenger direct forced", 1, 178, 1, 255, 17, true, 0, NONE, 0},
    {"class1 passenger direct not forced", 1, 178, 1, 255, 17, false, 16, 0, 0},
    {"class1 passenger 12/4", 1, 178, 12, 4, 17, false, 16, 0, 0},
    {"class1 other kind", 1, 178, 0, 255, 0, false, 12, 0, D},
    {"class2 codes 0/0/0", 2, 190, 0, 0, 0, false, 0, NONE, D},
    {"class2 driver kind", 2, 190, 0, 0, 18, false, 19, 0, D},
    {"class2 code B", 2, 190, 0, 255, 0, false, 19, 0, D},
};

TEST(VehicleEntryRules, CombinationsOfEveryModelClass)
{
    for (const SDecisionCase &c : s_aDecisions)
    {
        SCOPED_TRACE(c.szName);
        SEntryRequest request{c.nModelClass, c.nModel, c.nCodeA, c.nCodeB, c.nKind, c.bForced};
        // Default seats mean nothing held, taken or locked, so the result depends on the request
        // alone.
        SEntryDecision decision = DecideVehicleEntry(request, SEntrySeats());
        EXPECT_EQ(decision.nResult, c.nResult);
        if (c.nResult != ENTRY_GRANTED)
            continue;
        EXPECT_EQ(decision.nDoorSlot, c.nDoorSlot);
        EXPECT_EQ(decision.nSeat, c.nSeat);
        // Both flags are derived, not listed in the table. Class0 driver 11/4 must give driver
        // true and direct false; class0 passenger 1/255 forced must give driver false and direct
        // true.
        EXPECT_EQ(decision.bDriver, c.nSeat == D);
        EXPECT_EQ(decision.bDirect, c.nCodeB == 255);
    }
}

struct SSeatCase
{
    const char *szName;
    int32_t nModelClass;
    uint8_t nCodeA;
    uint8_t nCodeB;
    uint8_t nKind;
    SEntrySeats seats;
    uint8_t nResult;
};

// Builds the seat state for one row. A negative door or passenger index leaves that array at its
// defaults and ignores the state that goes with it; other indices are used without an upper check
// and must fit the array. Seats(2, 2, 0, -1, 0, false) puts state 2 in door slot 2 and leaves the
// passengers alone.
SEntrySeats Seats(int nDoor, uint8_t nDoorState, uint8_t nDriver, int nPassenger, uint8_t nPassengerState, bool bLocked)
{
    SEntrySeats seats;
    if (nDoor >= 0)
        seats.anDoorState[nDoor] = nDoorState;
    seats.nDriverState = nDriver;
    if (nPassenger >= 0)
        seats.anPassengerState[nPassenger] = nPassengerState;
    seats.bEntryLocked = bLocked;
    return seats;
}

// The rows also fix the order of the checks. Locked and taken together give 9, not 50, so class 0
// looks at the seat before the lock; classes 1 and 2 are granted even when locked. Codes 16/2
// concern only door slot 1 and seat 1, so slot 2, the driver and passenger 0 may be occupied.
TEST(VehicleEntryRules, SeatsMustBeFree)
{
    const SSeatCase aCases[] = {
        {"class0 driver door held", 0, 15, 1, 18, Seats(0, 2, 0, -1, 0, false), 8},
        {"class0 driver seat taken", 0, 15, 1, 18, Seats(-1, 0, 1, -1, 0, false), 9},
        {"class0 far-door driver, front seat taken", 0, 11, 4, 18, Seats(-1, 0, 0, 0, 3, false), 7},
        {"class0 far-door driver, door held", 0, 11, 4, 18, Seats(2, 2, 0, -1, 0, false), 8},
        {"class0 passenger door held", 0, 16, 2, 17, Seats(1, 2, 0, -1, 0, false), 10},
        {"class0 passenger seat taken", 0, 16, 2, 17, Seats(-1, 0, 0, 1, 3, false), 11},
        {"class0 other door held", 0, 16, 2, 17, Seats(2, 2, 3, 0, 3, false), 0},
        {"class0 locked", 0, 15, 1, 18, Seats(-1, 0, 0, -1, 0, true), 50},
        {"class0 locked and taken", 0, 15, 1, 18, Seats(-1, 0, 3, -1, 0, true), 9},
        {"class1 driver taken", 1, 0, 255, 18, Seats(-1, 0, 1, -1, 0, false), 15},
        {"class1 locked", 1, 0, 255, 18, Seats(-1, 0, 0, -1, 0, true), 0},
        {"class1 passenger taken", 1, 12, 10, 17, Seats(-1, 0, 0, 0, 1, false), 18},
        {"class2 driver taken", 2, 0, 0, 0, Seats(-1, 0, 3, -1, 0, false), 20},
        {"class2 locked", 2, 0, 0, 0, Seats(-1, 0, 0, -1, 0, true), 0},
    };
    for (const SSeatCase &c : aCases)
    {
        SCOPED_TRACE(c.szName);
        // One model number serves all three classes, so none of these expected results may come to
        // depend on the model.
        SEntryRequest request{c.nModelClass, 140, c.nCodeA, c.nCodeB, c.nKind, false};
        EXPECT_EQ(DecideVehicleEntry(request, c.seats).nResult, c.nResult);
    }
}

// The rows pin precedence as well as times. Model 167 gets 7000 but its direct entry 2000, so for
// class 0 direct wins over the model; class 1 gives 2500 either way. Slots 1 and 3 are rear doors
// and get 6000 on 146 and 212, while slot 2 of 146 stays at 4000.
TEST(VehicleEntryRules, Deadlines)
{
    struct SCase
    {
        const char *szName;
        int32_t nModelClass;
        uint32_t nModel;
        uint8_t nDoor;
        bool bDriver;
        bool bDirect;
        uint32_t nMs;
    } aCases[] = {
        {"direct", 0, 167, 0, true, true, 2000},
        {"model 167 driver", 0, 167, 0, true, false, 7000},
        {"model 167 passenger", 0, 167, 2, false, false, 7000},
        {"driver near door", 0, 140, 0, true, false, 4000},
        {"driver far door", 0, 140, 2, true, false, 5000},
        {"passenger rear door of 146", 0, 146, 1, false, false, 6000},
        {"passenger rear door 3 of 212", 0, 212, 3, false, false, 6000},
        {"passenger front door of 146", 0, 146, 2, false, false, 4000},
        {"passenger rear door of 140", 0, 140, 1, false, false, 4000},
        {"class 1", 1, 178, NONE, true, false, 2500},
        {"class 1 direct", 1, 178, NONE, true, true, 2500},
        {"class 2", 2, 190, NONE, true, false, 2000},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(GetVehicleEntryTimeout(c.nModelClass, c.nModel, c.nDoor, c.bDriver, c.bDirect), c.nMs);
    }
}

// Seats count from the driver here, while the decision numbers passengers from 0: seat 1 yields
// 11/4/17, which DecideVehicleEntry answers with seat 0. Modes 1 and 7 both give direct codes with
// B 255, except in class 2, where the mode changes nothing. Seat -1 and the first seat past each
// class's last are refused.
TEST(VehicleEntryRules, PlacementCodes)
{
    struct SCase
    {
        int32_t nModelClass;
        int32_t nSeat;
        uint8_t nMode;
        bool bAccepted;
        uint8_t nA, nB, nKind;
    } aCases[] = {
        {0, 0, 0, true, 15, 1, 18},  {0, 0, 1, true, 0, 255, 18}, {0, 1, 0, true, 11, 4, 17},
        {0, 2, 0, true, 16, 2, 17},  {0, 3, 0, true, 12, 8, 17},  {0, 1, 1, true, 1, 255, 17},
        {0, 3, 7, true, 3, 255, 17}, {0, 4, 0, false, 0, 0, 0},   {0, -1, 0, false, 0, 0, 0},
        {1, 0, 0, true, 11, 5, 18},  {1, 0, 1, true, 0, 255, 18}, {1, 1, 0, true, 12, 10, 17},
        {1, 1, 1, true, 1, 255, 17}, {1, 2, 0, false, 0, 0, 0},   {2, 0, 0, true, 0, 0, 0},
        {2, 0, 1, true, 0, 0, 0},    {2, 1, 0, false, 0, 0, 0},
    };
    for (const SCase &c : aCases)
    {
        // int() is needed because a uint8_t streams as a character, which would make the mode
        // unreadable in the trace.
        SCOPED_TRACE(testing::Message() << "class " << c.nModelClass << " seat " << c.nSeat << " mode "
                                        << int(c.nMode));
        SPlacementCodes codes;
        // ASSERT leaves the whole test at a mismatch, so codes is not read after a call that
        // failed to accept as expected.
        ASSERT_EQ(ChoosePlacementCodes(c.nModelClass, c.nSeat, c.nMode, codes), c.bAccepted);
        if (!c.bAccepted)
            continue;
        EXPECT_EQ(codes.nCodeA, c.nA);
        EXPECT_EQ(codes.nCodeB, c.nB);
        EXPECT_EQ(codes.nKind, c.nKind);
        // Every placement's codes are a combination the forced request takes.
        SEntryRequest request{c.nModelClass, 140, codes.nCodeA, codes.nCodeB, codes.nKind, true};
        // Forced must be true here: without it the direct passenger codes 1/255/17 are refused,
        // with 5 for class 0 and 16 for class 1.
        EXPECT_EQ(DecideVehicleEntry(request, SEntrySeats()).nResult, ENTRY_GRANTED);
    }
}

// The size is the sum of the fields: 12 bytes each for position and speed, 16 for the rotation, 4
// each for damage, health, value A and value B, 1 for the flag and 2 for value C.
TEST(VehicleSyncRecord, TravelsAsOneReversedBlockOf59Bytes)
{
    SVehicleSyncRecord record;
    record.vecPosition = CVector(1.0f, 2.0f, 3.0f);
    record.vecSpeed = CVector(4.0f, 5.0f, 6.0f);
    record.quatRotation = CQuaternion(0.1f, 0.2f, 0.3f, 0.9f);
    record.nDamage = 0xA1B2C3D4;
    record.fHealth = 750.5f;
    record.nFlag = 7;
    record.nValueA = -2;
    record.nValueB = 0x01020304;
    record.nValueC = -300;
    CWireBlock block;
    PutVehicleSyncRecord(block, record);
    ASSERT_EQ(block.GetSize(), VEHICLE_SYNC_BLOCK_SIZE);

    CWireWriter writer;
    writer.WriteBlock(block);
    CWireReader reader(writer.GetData(), writer.GetByteLength());
    // Value C arrives first, big-endian.
    EXPECT_EQ(static_cast<int16_t>(reader.ReadUInt16()), -300);
    // Value B follows as 01 02 03 04. Reversing the block brings the field put last out first and
    // turns its low-byte-first storage into high byte first, so the -300 before it travels as FE
    // D4.
    EXPECT_EQ(reader.ReadUInt32(), 0x01020304u);

    // The first reader has already consumed six bytes, so the full block needs a new one that
    // starts at the beginning.
    CWireReader whole(writer.GetData(), writer.GetByteLength());
    CWireBlock back;
    whole.ReadBlock(back, VEHICLE_SYNC_BLOCK_SIZE);
    SVehicleSyncRecord decoded;
    GetVehicleSyncRecord(back, decoded);
    EXPECT_EQ(decoded.vecPosition.z, 3.0f);
    EXPECT_EQ(decoded.vecSpeed.x, 4.0f);
    EXPECT_EQ(decoded.quatRotation.w, 0.9f);
    EXPECT_EQ(decoded.nDamage, 0xA1B2C3D4u);
    EXPECT_EQ(decoded.fHealth, 750.5f);
    EXPECT_EQ(decoded.nFlag, 7);
    EXPECT_EQ(decoded.nValueA, -2);
    EXPECT_EQ(decoded.nValueB, 0x01020304);
    EXPECT_EQ(decoded.nValueC, -300);
}
} // namespace

namespace
{
// Current must exceed candidate + 5 or candidate * 2.5. The two limits meet at a candidate of
// 10/3; below that the factor is easier to pass. At 3 against 1 the sum gives 6 and fails, but the
// product 2.5 passes. At 0 against 0 neither 0 > 5 nor 0 > 0 holds.
TEST(VehicleSyncRules, NearestSourceHandsOverOnEitherMargin)
{
    struct SCase
    {
        float fCurrent;
        float fCandidate;
        bool bHandOver;
    } aCases[] = {
        {10.0f, 3.0f, true},     // 10 > 3 + 5
        {7.0f, 3.0f, false},     // neither 7 > 8 nor 7 > 7.5
        {3.0f, 1.0f, true},      // 3 > 2.5
        {2.5f, 1.0f, false},     // exactly 2.5 times is not more
        {104.0f, 100.0f, false}, // no candidate: kept within 105 units
        {106.0f, 100.0f, true},  {0.0f, 0.0f, false},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.fCurrent << " against " << c.fCandidate);
        EXPECT_EQ(ShouldHandOverToNearer(c.fCurrent, c.fCandidate), c.bHandOver);
    }
}

// The guard must be judged by the difference of the two times, not by which is larger: from
// 0xFFFFFF00 to 0x500 there are 0x600 ticks left, although the end is the smaller number. A stored
// 0 needs its own test, because at 0x80000010 the signed difference to 0 is 0x7FFFFFF0, positive,
// and would read as a running guard.
TEST(VehicleSyncRules, DamageGuardHoldsForItsLengthAcrossTheClockWrap)
{
    struct SCase
    {
        uint32_t nNow;
        uint32_t nGuardUntil;
        bool bGuarded;
    } aCases[] = {
        {1000, 3000, true},
        {2999, 3000, true},
        {3000, 3000, false}, // at the guard's end reports count again
        {5000, 3000, false},
        {1000, 0, false},                 // never set
        {0x80000010u, 0, false},          // never set, late in the clock's range
        {0xFFFFFF00u, 0x00000500u, true}, // set just before the wrap
        {0x00000600u, 0x00000500u, false},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "now " << c.nNow << " guard " << c.nGuardUntil);
        EXPECT_EQ(IsDamageGuarded(c.nNow, c.nGuardUntil), c.bGuarded);
    }
}
} // namespace
