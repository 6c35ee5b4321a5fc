// Non-finite numbers from a client never reach another: every float field
// of every synchronisation record, sent as NaN, +inf and -inf by a real
// client, keeps the value last stored for it. The observer's relay is read
// byte by byte at the field offsets of each record's layout, and the
// plugins read the stored vehicle back.
#include "test_vehicle_sync_support.h"

using namespace vehicle_sync_test;

namespace
{
constexpr uint32_t NAN_BITS = NON_FINITE_FLOAT_BITS[0];

// A record travels as its image reversed: the 4-byte field at image offset
// o of a block of n bytes lies at n - o - 4 in the block, big-endian.
uint32_t RelayedBits(const SReceivedMessage &message, size_t nBlockStart, size_t nBlockSize, size_t nImageOffset)
{
    return BigEndianBitsAt(message, nBlockStart + nBlockSize - nImageOffset - 4);
}

// The float fields of a record: image offsets and the values the client
// reported last with all of them finite.
struct SFloatLayout
{
    size_t nBlockStart;
    size_t nBlockSize;
    std::vector<size_t> vecOffsets;
    std::vector<float> vecStored;
};

// On foot (40 bytes): position, heading, velocity; after the slot byte.
const SFloatLayout ON_FOOT = {1, 40, {0, 4, 8, 12, 16, 20, 24}, {1.5f, 2.5f, 10.5f, 0.75f, 0.125f, 0.25f, 0.5f}};
// Aim (24 bytes), after the slot and the on-foot block: two vectors.
const SFloatLayout AIM = {41, 24, {0, 4, 8, 12, 16, 20}, {0.5f, -0.5f, 0.25f, 3.0f, 4.0f, 5.0f}};
// Vehicle (59 bytes): position, speed, rotation, health at 44.
const std::vector<size_t> VEHICLE_OFFSETS = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 44};

SOnFoot OnFootOf(const std::vector<float> &vecFloats, uint8_t nTag)
{
    SOnFoot record;
    for (int n = 0; n < 3; ++n)
    {
        record.afPosition[n] = vecFloats[n];
        record.afVelocity[n] = vecFloats[4 + n];
    }
    record.fHeading = vecFloats[3];
    record.nSecondSyncByte = nTag;
    return record;
}

SVehicleReport VehicleOf(const std::vector<float> &vecFloats, int16_t nTag)
{
    SVehicleReport report;
    for (int n = 0; n < 3; ++n)
    {
        report.afPosition[n] = vecFloats[n];
        report.afSpeed[n] = vecFloats[3 + n];
    }
    for (int n = 0; n < 4; ++n)
        report.afRotation[n] = vecFloats[6 + n];
    report.fHealth = vecFloats[10];
    report.nValueC = nTag;
    return report;
}

bool SendAim(CTestClient &client, const SOnFoot &onFoot, const std::vector<float> &vecAim)
{
    CWireWriter writer(148);
    writer.WriteUInt32(0);
    CWireBlock block;
    PutOnFoot(block, onFoot);
    writer.WriteBlock(block);
    CWireBlock aim;
    for (float f : vecAim)
        aim.PutFloat(f);
    writer.WriteBlock(aim);
    return client.Send(writer);
}

// The observer's relay of this number that carries the tag at the payload
// offset (one byte, or two big-endian when bWide).
bool WaitForTaggedRelay(CTestClient &observer, int nNumber, size_t nTagAt, bool bWide, int nTag, SReceivedMessage &out)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (!observer.WaitForMessage(nNumber, out, 100))
            continue;
        if (out.payload.size() < nTagAt + 2)
            continue;
        int nFound = bWide ? (out.payload[nTagAt] << 8) | out.payload[nTagAt + 1] : out.payload[nTagAt];
        if (nFound == nTag)
            return true;
    }
    return false;
}

// Every float of the relayed record is finite and holds the stored value.
void ExpectStored(const SReceivedMessage &relay, const SFloatLayout &layout)
{
    for (size_t n = 0; n < layout.vecOffsets.size(); ++n)
    {
        uint32_t nBits = RelayedBits(relay, layout.nBlockStart, layout.nBlockSize, layout.vecOffsets[n]);
        EXPECT_TRUE(IsFiniteFloatBits(nBits)) << "field at " << layout.vecOffsets[n];
        EXPECT_EQ(nBits, BitsOfFloat(layout.vecStored[n])) << "field at " << layout.vecOffsets[n];
    }
}

class SyncFiniteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(ConnectAndJoin(m_aClients[0], m_Server.GetPort(), "Sender") && SpawnWithClass(m_aClients[0], 0));
        ASSERT_TRUE(ConnectAndJoin(m_aClients[1], m_Server.GetPort(), "Observer") && SpawnWithClass(m_aClients[1], 0));
        ASSERT_TRUE(WaitForCreateOfSlot(m_aClients[1], 0));
    }

    static bool WaitForCreateOfSlot(CTestClient &client, uint32_t nSlot)
    {
        SReceivedMessage message;
        while (client.WaitForMessage(156, message))
        {
            if (FirstUInt32(message) == 0x100u + nSlot)
                return true;
        }
        return false;
    }

    // One row per float field and non-finite value: the report is the
    // stored one with that field replaced, the tag telling its relay apart.
    template <typename TSend, typename TCheck>
    void ForEachNonFiniteField(const SFloatLayout &layout, TSend &&fnSend, TCheck &&fnCheck)
    {
        int nTag = 0;
        for (size_t nField = 0; nField < layout.vecOffsets.size(); ++nField)
        {
            for (uint32_t nBits : NON_FINITE_FLOAT_BITS)
            {
                SCOPED_TRACE("field at " + std::to_string(layout.vecOffsets[nField]) + ", bits " +
                             std::to_string(nBits));
                std::vector<float> vecFloats = layout.vecStored;
                vecFloats[nField] = FloatOfBits(nBits);
                ++nTag;
                ASSERT_TRUE(fnSend(vecFloats, nTag));
                fnCheck(nTag);
            }
        }
    }

    CSyncedVehicleServer m_Server;
    CTestClient m_aClients[2];
};
} // namespace

TEST_F(SyncFiniteTest, OnFootAndAimFieldsKeepTheirStoredValues)
{
    CTestClient &sender = m_aClients[0];
    CTestClient &observer = m_aClients[1];
    ASSERT_TRUE(SendOnFoot(sender, OnFootOf(ON_FOOT.vecStored, 0)));
    ForEachNonFiniteField(
        ON_FOOT,
        [&](const std::vector<float> &vecFloats, int nTag) { return SendOnFoot(sender, OnFootOf(vecFloats, nTag)); },
        [&](int nTag) {
            SReceivedMessage relay;
            // The tag is the second sync byte: image byte 37, wire byte 2.
            ASSERT_TRUE(WaitForTaggedRelay(observer, 147, 3, false, nTag, relay));
            ExpectStored(relay, ON_FOOT);
        });

    const SOnFoot onFoot = OnFootOf(ON_FOOT.vecStored, 100);
    ASSERT_TRUE(SendAim(sender, onFoot, AIM.vecStored));
    ForEachNonFiniteField(
        AIM,
        [&](const std::vector<float> &vecFloats, int nTag) {
            return SendAim(sender, OnFootOf(ON_FOOT.vecStored, static_cast<uint8_t>(100 + nTag)), vecFloats);
        },
        [&](int nTag) {
            SReceivedMessage relay;
            ASSERT_TRUE(WaitForTaggedRelay(observer, 148, 3, false, 100 + nTag, relay));
            ExpectStored(relay, ON_FOOT);
            ExpectStored(relay, AIM);
        });

    // The on-foot part of an aim report obeys the same rule.
    std::vector<float> vecNaNs(ON_FOOT.vecStored.size(), FloatOfBits(NAN_BITS));
    ASSERT_TRUE(SendAim(sender, OnFootOf(vecNaNs, 200), AIM.vecStored));
    SReceivedMessage relay;
    ASSERT_TRUE(WaitForTaggedRelay(observer, 148, 3, false, 200, relay));
    ExpectStored(relay, ON_FOOT);
}

TEST_F(SyncFiniteTest, VehicleFieldsKeepTheirStoredValuesForObserversAndPlugins)
{
    // The unoccupied report of the nearest player first, then a driver's.
    ASSERT_EQ(m_Server.Run(m_aClients[0], "create 140 1 -5 0 10 0"), "create 1 0");
    const int nSource = WaitForNearestSource(m_Server, m_aClients[0], 1);
    ASSERT_TRUE(nSource == 0 || nSource == 1) << nSource;
    CTestClient &source = m_aClients[nSource];
    CTestClient &observer = m_aClients[1 - nSource];
    const SFloatLayout UNOCCUPIED = {
        2, 59, VEHICLE_OFFSETS, {-5.0f, 1.0f, 10.0f, 0.25f, 0.5f, 0.125f, 0.0f, 0.0f, 0.6f, 0.8f, 750.0f}};
    ASSERT_TRUE(SendUnoccupiedReport(source, 1, 0, VehicleOf(UNOCCUPIED.vecStored, 0)));
    ForEachNonFiniteField(
        UNOCCUPIED,
        [&](const std::vector<float> &vecFloats, int nTag) {
            return SendUnoccupiedReport(source, 1, 0, VehicleOf(vecFloats, static_cast<int16_t>(nTag)));
        },
        [&](int nTag) {
            SReceivedMessage relay;
            // Value C is the image's last field: the block's first two bytes.
            ASSERT_TRUE(WaitForTaggedRelay(observer, 151, 2, true, nTag, relay));
            ExpectStored(relay, UNOCCUPIED);
            EXPECT_EQ(m_Server.Run(m_aClients[0], "pos 1"), "pos -5.0 1.0 10.0 750.0 0");
        });

    ASSERT_EQ(m_Server.Run(m_aClients[0], "create 140 1 5 0 10 0"), "create 2 0");
    CTestClient &driver = m_aClients[0];
    SReceivedMessage grant;
    ASSERT_TRUE(SendEntryRequest(driver, 2, 15, 1, 18));
    ASSERT_TRUE(driver.WaitForMessage(162, grant));
    // The driver record (9 bytes) follows the slot; the vehicle's follows.
    const SFloatLayout DRIVEN = {
        10, 59, VEHICLE_OFFSETS, {5.0f, 1.0f, 10.0f, 0.5f, 0.25f, 0.125f, 0.0f, 0.0f, 0.8f, 0.6f, 650.0f}};
    ASSERT_TRUE(SendDriverReport(driver, 2, VehicleOf(DRIVEN.vecStored, 0)));
    ASSERT_TRUE(m_Server.WaitForEvent("enter 0 2 0"));
    ForEachNonFiniteField(
        DRIVEN,
        [&](const std::vector<float> &vecFloats, int nTag) {
            return SendDriverReport(driver, 2, VehicleOf(vecFloats, static_cast<int16_t>(nTag)));
        },
        [&](int nTag) {
            SReceivedMessage relay;
            ASSERT_TRUE(WaitForTaggedRelay(m_aClients[1], 149, 10, true, nTag, relay));
            ExpectStored(relay, DRIVEN);
            EXPECT_EQ(m_Server.Run(m_aClients[0], "pos 2"), "pos 5.0 1.0 10.0 650.0 0");
        });
}

// On a vehicle the position is an offset in its frame; a non-finite
// component keeps the offset stored. Observers who have the vehicle get the
// offset, the others the world position it gives.
TEST_F(SyncFiniteTest, SurfaceOffsetKeepsItsStoredValue)
{
    CTestClient &sender = m_aClients[0];
    CTestClient &observer = m_aClients[1];
    ASSERT_EQ(m_Server.Run(sender, "create 140 1 -5 0 10 0"), "create 1 0");
    const std::vector<float> vecStored = {0.5f, 0.25f, 1.5f, 0.75f, 0.125f, 0.25f, 0.5f};
    const SFloatLayout OFFSET = {1, 40, {0, 4, 8, 12, 16, 20, 24}, vecStored};
    SFloatLayout world = OFFSET;
    world.vecStored[0] = -4.5f;
    world.vecStored[1] = 0.25f;
    world.vecStored[2] = 11.5f;
    SOnFoot onTop = OnFootOf(vecStored, 0);
    onTop.nSurface = 1;
    ASSERT_TRUE(SendOnFoot(sender, onTop));
    SFloatLayout positionOnly = OFFSET;
    positionOnly.vecOffsets.resize(3);
    positionOnly.vecStored.resize(3);
    ForEachNonFiniteField(
        positionOnly,
        [&](const std::vector<float> &vecFloats, int nTag) {
            std::vector<float> vecAll = vecStored;
            std::copy(vecFloats.begin(), vecFloats.end(), vecAll.begin());
            SOnFoot record = OnFootOf(vecAll, static_cast<uint8_t>(nTag));
            record.nSurface = 1;
            return SendOnFoot(sender, record);
        },
        [&](int nTag) {
            SReceivedMessage relay;
            ASSERT_TRUE(WaitForTaggedRelay(observer, 147, 3, false, nTag, relay));
            // Both forms name the surface; the world form's x is the
            // vehicle's plus the offset's.
            const bool bWorldForm = RelayedBits(relay, 1, 40, 0) == BitsOfFloat(world.vecStored[0]);
            ExpectStored(relay, bWorldForm ? world : OFFSET);
        });
}
