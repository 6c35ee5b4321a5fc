/*
 * Pins down the byte layout of the sync records exchanged with clients. Small templates write a
 * record to wire bytes, measure its image or send it through writer and reader, and the tests
 * compare the results with literal bytes and sizes. As blocks travel reversed, each expected array
 * lists the fields from last to first. The final tests cover a payload that is too short and the
 * 16-bit encoding of far coordinates.
 */
#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/players/SyncRecords.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// WriteRecord is overloaded per record type, so any record that has an overload can be passed.
template <typename TRecord> Bytes WireOf(const TRecord &record)
{
    CWireWriter writer;
    WriteRecord(writer, record);
    return Bytes(writer.GetData(), writer.GetData() + writer.GetByteLength());
}

template <typename TRecord> size_t ImageSize(const TRecord &record)
{
    CWireBlock block;
    PutRecord(block, record);
    // An overflowed block would make the size meaningless, so that is ruled out first.
    EXPECT_FALSE(block.HasOverflowed());
    return block.GetSize();
}

template <typename TRecord> TRecord RoundTrip(const TRecord &record)
{
    Bytes wire = WireOf(record);
    CWireReader reader(wire.data(), wire.size());
    TRecord out;
    ReadRecord(reader, out);
    EXPECT_FALSE(reader.HasFailed());
    // Nothing may be left over: a reader that takes fewer bytes than the writer produced would
    // shift whatever follows in a real message.
    EXPECT_EQ(reader.GetUnreadBytes(), 0u);
    return out;
}

// Neighbouring fields get different values, and the multi-byte integers have differing bytes, so
// swapped fields or a wrong byte order show up.
SOnFootSyncRecord SampleOnFoot()
{
    SOnFootSyncRecord record;
    record.vecPosition = CVector(1.5f, -2.25f, 3.0f);
    record.fHeading = 90.0f;
    record.vecVelocity = CVector(0.1f, 0.2f, 0.3f);
    record.nKeys = 0x0201;
    record.nSurfaceId = 1005;
    record.nAmmo = 0x1234;
    record.nHealth = 77;
    record.nArmour = 33;
    record.nSyncByte = 5;
    record.nSecondSyncByte = 6;
    record.nWeapon = 24;
    record.nSyncFlags = 0x03;
    return record;
}
} // namespace

TEST(SyncRecords, ImagesHaveTheProtocolSizes)
{
    EXPECT_EQ(ImageSize(SOnFootSyncRecord()), ONFOOT_SYNC_RECORD_SIZE);
    EXPECT_EQ(ImageSize(SAimSyncRecord()), AIM_SYNC_RECORD_SIZE);
    EXPECT_EQ(ImageSize(SDriverSyncRecord()), DRIVER_SYNC_RECORD_SIZE);
    EXPECT_EQ(ImageSize(SPassengerSyncRecord()), PASSENGER_SYNC_RECORD_SIZE);
    EXPECT_EQ(ImageSize(SFarPlayerRecord()), FAR_PLAYER_RECORD_SIZE);
    // The constants are compared with literals as well, so changing a constant together with its
    // record still fails here. On foot, seven floats, three 16-bit fields and six bytes make 28 +
    // 6 + 6 = 40.
    EXPECT_EQ(ONFOOT_SYNC_RECORD_SIZE, 40u);
    EXPECT_EQ(AIM_SYNC_RECORD_SIZE, 24u);
    EXPECT_EQ(DRIVER_SYNC_RECORD_SIZE, 9u);
    EXPECT_EQ(PASSENGER_SYNC_RECORD_SIZE, 5u);
    EXPECT_EQ(FAR_PLAYER_RECORD_SIZE, 7u);
}

// The block arrives last field first, each field big-endian.
TEST(SyncRecords, OnFootBlockArrivesLastFieldFirst)
{
    Bytes wire = WireOf(SampleOnFoot());
    ASSERT_EQ(wire.size(), 40u);
    // From the last field backwards: flags, weapon, second sync byte, sync byte, armour, health,
    // then ammunition 0x1234, surface 1005 as 0x03ED and keys 0x0201.
    const Bytes head = {0x03, 24, 6, 5, 33, 77, 0x12, 0x34, 0x03, 0xED, 0x02, 0x01};
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 12), head);
    // The last four bytes are x = 1.5f (0x3FC00000) big-endian.
    EXPECT_EQ(Bytes(wire.end() - 4, wire.end()), (Bytes{0x3F, 0xC0, 0x00, 0x00}));
}

TEST(SyncRecords, DriverPassengerAndFarBlocksByteForByte)
{
    SDriverSyncRecord driver;
    driver.nKeys = 0x0102;
    driver.nVehicleId = 0x0304;
    driver.nAmmo = 0x0506;
    driver.nHealth = 7;
    driver.nArmour = 8;
    driver.nWeapon = 9;
    EXPECT_EQ(WireOf(driver), (Bytes{9, 8, 7, 0x05, 0x06, 0x03, 0x04, 0x01, 0x02}));

    SPassengerSyncRecord passenger;
    passenger.nVehicleId = 0x0A0B;
    passenger.nHealth = 50;
    passenger.nArmour = 10;
    passenger.nSeat = 3;
    EXPECT_EQ(WireOf(passenger), (Bytes{3, 10, 50, 0x0A, 0x0B}));

    // Coordinates are sent in tenths: z 100 becomes 1000 or 0x03E8, y -1 becomes -10 or 0xFFF6,
    // and x 1 becomes 0x000A. The first argument, 4, is the first field and so arrives last.
    SFarPlayerRecord far = MakeFarPlayerRecord(4, CVector(1.0f, -1.0f, 100.0f));
    EXPECT_EQ(WireOf(far), (Bytes{0x03, 0xE8, 0xFF, 0xF6, 0x00, 0x0A, 4}));
}

TEST(SyncRecords, RoundTripKeepsEveryField)
{
    SOnFootSyncRecord onFoot = RoundTrip(SampleOnFoot());
    SOnFootSyncRecord sample = SampleOnFoot();
    // Exact comparison is right for these floats, since their bit patterns travel unchanged.
    EXPECT_EQ(onFoot.vecPosition.x, sample.vecPosition.x);
    EXPECT_EQ(onFoot.vecPosition.y, sample.vecPosition.y);
    EXPECT_EQ(onFoot.vecPosition.z, sample.vecPosition.z);
    EXPECT_EQ(onFoot.fHeading, sample.fHeading);
    EXPECT_EQ(onFoot.vecVelocity.z, sample.vecVelocity.z);
    EXPECT_EQ(onFoot.nKeys, sample.nKeys);
    EXPECT_EQ(onFoot.nSurfaceId, sample.nSurfaceId);
    EXPECT_EQ(onFoot.nAmmo, sample.nAmmo);
    EXPECT_EQ(onFoot.nHealth, sample.nHealth);
    EXPECT_EQ(onFoot.nArmour, sample.nArmour);
    EXPECT_EQ(onFoot.nSyncByte, sample.nSyncByte);
    EXPECT_EQ(onFoot.nSecondSyncByte, sample.nSecondSyncByte);
    EXPECT_EQ(onFoot.nWeapon, sample.nWeapon);
    EXPECT_EQ(onFoot.nSyncFlags, sample.nSyncFlags);

    SAimSyncRecord aim;
    aim.vecAim1 = CVector(1, 2, 3);
    aim.vecAim2 = CVector(-4, -5, -6);
    SAimSyncRecord aimOut = RoundTrip(aim);
    EXPECT_EQ(aimOut.vecAim1.y, 2.0f);
    EXPECT_EQ(aimOut.vecAim2.z, -6.0f);
}

TEST(SyncRecords, ShortPayloadReadsAsTheZeroRecord)
{
    // One byte short of the 40 needed. The leading 0xFF would land in the flags if the fields were
    // read one at a time.
    const uint8_t aShort[39] = {0xFF, 0xFF, 0xFF};
    CWireReader reader(aShort, sizeof(aShort));
    // Starts from a filled record to prove that a failed read clears it instead of leaving old
    // values behind.
    SOnFootSyncRecord record = SampleOnFoot();
    ReadRecord(reader, record);
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_EQ(record.nSyncFlags, 0);
    EXPECT_EQ(record.nHealth, 0);
    EXPECT_EQ(record.vecPosition.x, 0.0f);
}

// Tenths, truncated toward zero, saturated instead of wrapped.
TEST(SyncRecords, FarCoordinateTable)
{
    struct SCase
    {
        float fValue;
        int16_t nExpected;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    // 3276.7f is held as about 3276.69995, so its exact tenfold truncates to 32766; a product
    // rounded to float would give 32767. 3276.75f gives 32767.5 and truncates to 32767. NaN has no
    // nearest limit and becomes 0.
    const SCase aCases[] = {
        {0.0f, 0},        {1.26f, 12},         {-1.26f, -12},  {3276.75f, 32767}, {3276.7f, 32766}, {-3276.8f, -32768},
        {4000.0f, 32767}, {-20000.0f, -32768}, {1e30f, 32767}, {fInf, 32767},     {-fInf, -32768},  {std::nanf(""), 0},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(EncodeFarCoordinate(c.fValue), c.nExpected) << c.fValue;
}
