// One report relayed to several observers at once: every observer gets the
// same bytes, the sender none of his own.
#include "test_sync_support.h"

using namespace sync_test;

namespace
{
// The next message of the number about the sender (slot 0, id 0x100); the
// other players' messages of that number are passed over. Each wait has
// its deadline; there are at most a few such messages from each.
bool WaitForOneAboutSender(CTestClient &client, int nNumber, SReceivedMessage &out)
{
    for (int i = 0; i < 50; ++i)
    {
        if (!client.WaitForMessage(nNumber, out))
            return false;
        const bool bAboutSender = nNumber == 156 ? FirstUInt32(out) == 0x100u : out.MakeReader()->ReadUInt8() == 0;
        if (bAboutSender)
            return true;
    }
    return false;
}
} // namespace

TEST(SyncRelay, EveryObserverGetsTheSameBytesOfOneReport)
{
    CSyncServer server;
    ASSERT_TRUE(server.Start(""));
    CTestClient sender;
    CTestClient aObservers[3];
    ASSERT_TRUE(JoinAndSpawn(sender, server, "Sender"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(JoinAndSpawn(aObservers[i], server, "Observer" + std::to_string(i)));
    // Each observer has the sender streamed in before the report goes out.
    for (CTestClient &observer : aObservers)
    {
        SReceivedMessage create;
        ASSERT_TRUE(WaitForOneAboutSender(observer, 156, create));
    }

    SOnFoot record;
    record.afPosition[0] = -657.786f;
    record.afPosition[1] = 762.576f;
    record.afPosition[2] = 11.601f;
    record.nHealth = 100;
    record.nKeys = 5;
    ASSERT_TRUE(SendOnFoot(sender, record));

    std::vector<std::vector<uint8_t>> vecPayloads;
    for (CTestClient &observer : aObservers)
    {
        SReceivedMessage relay;
        ASSERT_TRUE(WaitForOneAboutSender(observer, 147, relay));
        auto pReader = relay.MakeReader();
        EXPECT_EQ(pReader->ReadUInt8(), 0);
        SOnFoot relayed = GetOnFoot(*pReader);
        EXPECT_EQ(relayed.nKeys, 5);
        EXPECT_EQ(relayed.afPosition[0], record.afPosition[0]);
        vecPayloads.push_back(relay.payload);
    }
    EXPECT_EQ(vecPayloads[1], vecPayloads[0]);
    EXPECT_EQ(vecPayloads[2], vecPayloads[0]);
    ASSERT_TRUE(RoundTrip(sender));
    for (const SReceivedMessage &message : sender.TakeAll())
    {
        if (message.nNumber == 147)
        {
            EXPECT_NE(message.MakeReader()->ReadUInt8(), 0);
        }
    }
}
