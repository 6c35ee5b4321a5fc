/*
 * Exercises CNetTransport without any network traffic: the bind address syntax, the delivery class
 * of each message number, the handler table, calls on a transport that was never started, and the
 * encoding of message numbers. The static functions are called directly. The handler test feeds
 * Dispatch by hand and reads what arrived from globals that CountingHandler fills. Those globals
 * outlive a test, so a test that counts calls must reset the counter first. The StartServer calls
 * are all expected to fail, so no test needs a free port.
 */
#include "common/NetTransport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
int g_nCalls = 0;
// Both numbers start at -1, a value no Dispatch call below passes, so a -1 here means the handler
// has not run yet.
int32_t g_nLastSlot = -1;
int32_t g_nLastRaw = -1;
uint32_t g_nLastLength = 0;

// Reports through the globals because a plain function has no object to store into. The payload
// pointer is ignored, so it may be null, as in the calls with length 0.
int32_t CountingHandler(int32_t nSlot, int32_t nRawNumber, const uint8_t *, uint32_t nLength)
{
    ++g_nCalls;
    g_nLastSlot = nSlot;
    g_nLastRaw = nRawNumber;
    g_nLastLength = nLength;
    return 0;
}
} // namespace

TEST(NetTransportBindHost, OnlyDottedIpv4OfAtMost15Characters)
{
    struct SCase
    {
        const char *szText;
        bool bValid;
    };
    const SCase aCases[] = {
        {"127.0.0.1", true},         {"0.0.0.0", true},    {"255.255.255.255", true}, {"10.1.2.3", true},
        {"256.0.0.1", false},        {"1.2.3", false},     {"1.2.3.4.5", false},      {"1.2.3.", false},
        {".1.2.3", false},           {"1..2.3", false},    {"127.0.0.1 ", false},     {" 127.0.0.1", false},
        {"localhost", false},        {"::1", false},       {"1.2.3.4a", false},       {"0001.2.3.4", false},
        {"01.2.3.4", false},         {"1.2.3.010", false}, {"10.0.0.100", true},      {"", false},
        {"111.111.111.1111", false},
    };
    for (const SCase &c : aCases)
        EXPECT_EQ(CNetTransport::IsDottedIpv4(c.szText), c.bValid) << '"' << c.szText << '"';
    // Null must be refused like any malformed text, not read.
    EXPECT_FALSE(CNetTransport::IsDottedIpv4(nullptr));
    // The temporary string lives until the end of the full statement, so its pointer stays valid
    // during the call.
    EXPECT_FALSE(CNetTransport::IsDottedIpv4(std::string(64, '1').c_str()));
}

TEST(NetTransportDelivery, EveryServerMessageHasOneClass)
{
    struct SCase
    {
        int nNumber;
        PacketPriority ePriority;
        PacketReliability eReliability;
    };
    const SCase aCases[] = {
        {147, HIGH_PRIORITY, UNRELIABLE},       {151, HIGH_PRIORITY, UNRELIABLE},
        {198, HIGH_PRIORITY, UNRELIABLE},       {152, HIGH_PRIORITY, RELIABLE_ORDERED},
        {175, HIGH_PRIORITY, RELIABLE_ORDERED}, {194, HIGH_PRIORITY, RELIABLE_ORDERED},
        {208, HIGH_PRIORITY, RELIABLE_ORDERED}, {220, HIGH_PRIORITY, RELIABLE_ORDERED},
        {233, HIGH_PRIORITY, RELIABLE_ORDERED}, {249, HIGH_PRIORITY, RELIABLE_ORDERED},
        {154, HIGH_PRIORITY, RELIABLE},         {165, HIGH_PRIORITY, RELIABLE},
        {170, HIGH_PRIORITY, RELIABLE},         {176, HIGH_PRIORITY, RELIABLE},
        {191, HIGH_PRIORITY, RELIABLE},         {207, HIGH_PRIORITY, RELIABLE},
        {227, HIGH_PRIORITY, RELIABLE},         {250, HIGH_PRIORITY, RELIABLE},
        {251, LOW_PRIORITY, RELIABLE_ORDERED},
    };
    for (const SCase &c : aCases)
    {
        SDeliveryClass deliveryClass;
        // An assertion that ends the test, because the fields compared next mean nothing after a
        // refusal.
        ASSERT_TRUE(CNetTransport::GetDeliveryClass(c.nNumber, deliveryClass)) << c.nNumber;
        EXPECT_EQ(deliveryClass.ePriority, c.ePriority) << c.nNumber;
        EXPECT_EQ(deliveryClass.eReliability, c.eReliability) << c.nNumber;
        // RakNet keeps order per channel. With every class on channel 0, ordered messages of
        // different numbers also keep their order among each other.
        EXPECT_EQ(deliveryClass.nChannel, 0) << c.nNumber;
    }
    // Every number the server sends, 147..251, has a class, except 232.
    for (int n = 147; n <= 251; ++n)
    {
        SDeliveryClass deliveryClass;
        // One comparison covers both outcomes: the result must be true for each number in the
        // range and false for 232 alone.
        EXPECT_EQ(CNetTransport::GetDeliveryClass(n, deliveryClass), n != 232) << n;
    }
    // 145 and 344 are refused here although a handler can be registered for both: having a handler
    // and having a delivery class are separate matters.
    for (int n : {-1, 0, 145, 146, 252, 256, 344})
    {
        SDeliveryClass deliveryClass;
        EXPECT_FALSE(CNetTransport::GetDeliveryClass(n, deliveryClass)) << n;
    }
}

// The class of every number, written out as ranges apart from the catalogue
// so that no number changes class unnoticed.
TEST(NetTransportDelivery, CatalogueKeepsTheClassOfEveryNumber)
{
    struct SRangeClass
    {
        int nFirst;
        int nLast;
        PacketPriority ePriority;
        PacketReliability eReliability;
    };
    // The ranges must not overlap, since the search below keeps the last match. They leave a gap
    // at 232, between 228..231 and 233..249. A deliberate change of a number's class has to be
    // made here as well.
    const SRangeClass aRanges[] = {
        {147, 151, HIGH_PRIORITY, UNRELIABLE},       {152, 153, HIGH_PRIORITY, RELIABLE_ORDERED},
        {154, 154, HIGH_PRIORITY, RELIABLE},         {155, 157, HIGH_PRIORITY, RELIABLE_ORDERED},
        {158, 165, HIGH_PRIORITY, RELIABLE},         {166, 169, HIGH_PRIORITY, RELIABLE_ORDERED},
        {170, 174, HIGH_PRIORITY, RELIABLE},         {175, 175, HIGH_PRIORITY, RELIABLE_ORDERED},
        {176, 178, HIGH_PRIORITY, RELIABLE},         {179, 183, HIGH_PRIORITY, RELIABLE_ORDERED},
        {184, 189, HIGH_PRIORITY, RELIABLE},         {190, 190, HIGH_PRIORITY, RELIABLE_ORDERED},
        {191, 191, HIGH_PRIORITY, RELIABLE},         {192, 196, HIGH_PRIORITY, RELIABLE_ORDERED},
        {197, 197, HIGH_PRIORITY, RELIABLE},         {198, 198, HIGH_PRIORITY, UNRELIABLE},
        {199, 200, HIGH_PRIORITY, RELIABLE_ORDERED}, {201, 207, HIGH_PRIORITY, RELIABLE},
        {208, 220, HIGH_PRIORITY, RELIABLE_ORDERED}, {221, 222, HIGH_PRIORITY, RELIABLE},
        {223, 223, HIGH_PRIORITY, RELIABLE_ORDERED}, {224, 224, HIGH_PRIORITY, RELIABLE},
        {225, 226, HIGH_PRIORITY, RELIABLE_ORDERED}, {227, 227, HIGH_PRIORITY, RELIABLE},
        {228, 231, HIGH_PRIORITY, RELIABLE_ORDERED}, {233, 249, HIGH_PRIORITY, RELIABLE_ORDERED},
        {250, 250, HIGH_PRIORITY, RELIABLE},         {251, 251, LOW_PRIORITY, RELIABLE_ORDERED},
    };
    // Starts below the first range and ends above the last, so numbers that must have no class,
    // such as 146, 232 and 252, are checked too.
    for (int n = -1; n <= 258; ++n)
    {
        const SRangeClass *pExpected = nullptr;
        for (const SRangeClass &range : aRanges)
            if (n >= range.nFirst && n <= range.nLast)
                pExpected = &range;
        SDeliveryClass deliveryClass;
        // Fails in both directions: for a listed number without a class and for an unlisted number
        // that has gained one.
        ASSERT_EQ(CNetTransport::GetDeliveryClass(n, deliveryClass), pExpected != nullptr) << n;
        if (pExpected == nullptr)
            continue;
        EXPECT_EQ(deliveryClass.ePriority, pExpected->ePriority) << n;
        EXPECT_EQ(deliveryClass.eReliability, pExpected->eReliability) << n;
        EXPECT_EQ(deliveryClass.nChannel, 0) << n;
    }
}

TEST(NetTransportHandlers, RegisteredOnlyFor145To344)
{
    CNetTransport transport;
    EXPECT_FALSE(transport.RegisterHandler(144, CountingHandler));
    EXPECT_FALSE(transport.RegisterHandler(345, CountingHandler));
    EXPECT_TRUE(transport.RegisterHandler(145, CountingHandler));
    EXPECT_TRUE(transport.RegisterHandler(344, CountingHandler));

    // Earlier tests may have run the handler, so counting starts from zero here.
    g_nCalls = 0;
    // Nothing stored for the refused numbers, nothing for unset ones.
    transport.Dispatch(144, 0, 144, nullptr, 0);
    transport.Dispatch(345, 0, 345, nullptr, 0);
    transport.Dispatch(200, 0, 200, nullptr, 0);
    EXPECT_EQ(g_nCalls, 0);

    const uint8_t aPayload[3] = {1, 2, 3};
    // The first argument selects the handler and the third is handed on unchanged: the handler of
    // 145 runs and sees 22 as the raw number.
    transport.Dispatch(145, 7, 22, aPayload, sizeof(aPayload));
    EXPECT_EQ(g_nCalls, 1);
    EXPECT_EQ(g_nLastSlot, 7);
    EXPECT_EQ(g_nLastRaw, 22);
    EXPECT_EQ(g_nLastLength, 3u);
    // Number 344 is the upper end of the range, so this also shows that the last entry can be
    // reached.
    transport.Dispatch(344, 99, 344, nullptr, 0);
    EXPECT_EQ(g_nCalls, 2);

    // Registering again replaces; an empty handler clears.
    EXPECT_TRUE(transport.RegisterHandler(145, nullptr));
    // The count stays at the 2 reached above: a cleared entry is skipped, not called through a
    // null pointer.
    transport.Dispatch(145, 0, 21, nullptr, 0);
    EXPECT_EQ(g_nCalls, 2);
}

TEST(NetTransportUnstarted, EveryOperationIsHarmless)
{
    CNetTransport transport;
    // 152 has a delivery class, so the refusals below cannot come from an unknown message number.
    CWireWriter message(152);
    message.WriteUInt8(1);
    EXPECT_FALSE(transport.IsStarted());
    EXPECT_FALSE(transport.SendToPlayer(0, message));
    EXPECT_FALSE(transport.SendToPlayer(-1, message));
    EXPECT_FALSE(transport.SendToAll(message));
    EXPECT_FALSE(transport.SendToAllExcept(3, message));
    transport.KickPlayer(0, false);
    transport.BanAddress("1.2.3.4");
    // The ban just requested was not kept: without a start there is nothing to hold it.
    EXPECT_FALSE(transport.IsBanned("1.2.3.4"));
    transport.UnbanAddress("1.2.3.4");
    EXPECT_EQ(transport.GetPlayerIP(0), 0u);
    // An unknown ping is -1, while the address and the connection limit fall back to 0. Callers
    // have to test for different values.
    EXPECT_EQ(transport.GetPlayerPing(0), -1);
    EXPECT_EQ(transport.GetMaxIncomingConnections(), 0);
    transport.SetMaxIncomingConnections(10);
    transport.SetPassword("x");
    EXPECT_FALSE(transport.IsSlotConnected(0));
    EXPECT_EQ(transport.GetFileListTransfer(), nullptr);
    transport.Process();
    // Shutdown has to work without an earlier start, and the destructor then runs on the same
    // object.
    transport.Shutdown();
}

TEST(NetTransportStart, ABadBindHostOrPortFailsBeforeAnySocket)
{
    // Each host breaks another rule: a name, a fifth part, a part above 255, and a text of 40
    // characters.
    const char *aszHosts[] = {"localhost", "1.2.3.4.5", "300.1.1.1", "0123456789012345678901234567890123456789"};
    for (const char *szHost : aszHosts)
    {
        CNetTransport transport;
        EXPECT_FALSE(transport.StartServer(10, 7777, "", szHost)) << szHost;
        EXPECT_FALSE(transport.IsStarted());
        // A null peer shows that the failed start left nothing behind.
        EXPECT_EQ(transport.GetPeer(), nullptr);
    }
    // The host is valid here, so only the port can cause the failure. 65536 is one above the
    // highest port and would turn into 0 if it were cut to 16 bits.
    for (int nPort : {0, -1, 65536})
    {
        CNetTransport transport;
        EXPECT_FALSE(transport.StartServer(10, nPort, "", "127.0.0.1")) << nPort;
    }
}

TEST(NetTransportWriteMessageId, SameBytesAsTheWireWriter)
{
    RakNet::BitStream stream;
    // 300 is 0x012C. Its high byte 1 is sent as 0x85 + 1 = 0x86, followed by the low byte 0x2C.
    // 145 fits in the single byte 0x91.
    ASSERT_TRUE(CNetTransport::WriteMessageId(stream, 300));
    ASSERT_TRUE(CNetTransport::WriteMessageId(stream, 145));
    // 140 is 0x8C and lies within 0x86..0x90, the values that open a two-byte number. The refusal
    // must write nothing, so the stream still holds 3 bytes.
    EXPECT_FALSE(CNetTransport::WriteMessageId(stream, 140));
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 3u);
    EXPECT_EQ(stream.GetData()[0], 0x86);
    EXPECT_EQ(stream.GetData()[1], 0x2C);
    EXPECT_EQ(stream.GetData()[2], 0x91);
}
