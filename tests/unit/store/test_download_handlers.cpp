// The file-request and end-of-push handlers and the query snapshot, against a
// published server object with a player pool and no transport.
#include "../core/TestServer.h"

#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/network/FileDownloads.h"
#include "server/network/QuerySnapshot.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Makes the pool pointer public, so that the fixture can put its own pool into the server.
class CPoolServer : public CTestServer
{
public:
    using CServer::m_pPlayerPool;
};

class DownloadHandlersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Server.m_pPlayerPool = &m_Pool;
        g_pServer = &m_Server;
    }
    // The pool is declared after the server and so is destroyed before it. Clearing the pointer
    // keeps the server's destructor from finding a pool that is already gone.
    void TearDown() override
    {
        m_Pool.DeleteAll();
        m_Server.m_pPlayerPool = nullptr;
        g_pServer = nullptr;
    }
    // Creates a player without a connection. As no transport is there to do it, the slot's
    // connection state is set by hand; null means the pool refused the player.
    CPlayer *Join(uint32_t nSlot, const char *szName)
    {
        char szBuffer[32];
        snprintf(szBuffer, sizeof(szBuffer), "%s", szName);
        if (!m_Pool.New(nSlot, szBuffer, "a", "b"))
            return nullptr;
        m_Server.m_byteConnectionState[nSlot] = CONNECTION_JOINED;
        return m_Pool.Get(nSlot);
    }
    // Builds the payload as one byte of count, two bytes of set id and 20 bytes for each digest,
    // so a count of 2 gives 3 + 40 = 43 bytes.
    static int Request(int nSlot, int nCount, uint16_t nSetId)
    {
        CWireWriter Payload;
        Payload.WriteUInt8(static_cast<uint8_t>(nCount));
        Payload.WriteUInt16(nSetId);
        for (int i = 0; i < nCount; ++i)
        {
            uint8_t aDigest[20] = {};
            Payload.WriteBytes(aDigest, sizeof(aDigest));
        }
        return HandleFileRequest(nSlot, 184, Payload.GetData(), static_cast<uint32_t>(Payload.GetByteLength()));
    }

    CPoolServer m_Server;
    CPlayerPool m_Pool;
};
}

TEST_F(DownloadHandlersTest, CountZeroAndTheEndOfAPushClearTheFlag)
{
    CPlayer *pPlayer = Join(0, "Getter");
    ASSERT_NE(pPlayer, nullptr);

    pPlayer->SetDownloading(1);
    Request(0, 2, 7);
    EXPECT_TRUE(pPlayer->IsDownloading()) << "a request with files leaves the flag to the end of its push";
    // No files means no push whose end could clear the flag later, so the request clears it
    // itself.
    Request(0, 0, 7);
    EXPECT_FALSE(pPlayer->IsDownloading());

    // Set again, because the empty request has just cleared it.
    pPlayer->SetDownloading(1);
    HandleFilePushesComplete(0, 256, nullptr, 0);
    EXPECT_FALSE(pPlayer->IsDownloading());

    // Slots without a player, in range or not, change nothing.
    for (int nSlot : {1, 99, 100, -1})
        HandleFilePushesComplete(nSlot, 256, nullptr, 0);
    EXPECT_EQ(m_Pool.GetCount(), 1u);
}

TEST_F(DownloadHandlersTest, SnapshotListsThePlayersBySlot)
{
    ASSERT_NE(Join(0, "Zero"), nullptr);
    ASSERT_NE(Join(2, "Two"), nullptr);
    m_Server.RunConfigLine("servername Snap");
    PublishServerQuerySnapshot(m_Server);
    SQuerySnapshot Copy;
    // The snapshot is only lent to the callback, so it is copied out and checked afterwards.
    GetQuerySnapshot().Read([&Copy](const SQuerySnapshot &Snapshot) { Copy = Snapshot; });
    EXPECT_EQ(Copy.nPlayerCount, 2);
    EXPECT_STREQ(Copy.szServerName, "Snap");
    EXPECT_TRUE(Copy.aPlayers[0].bPresent);
    // Entries are indexed by slot and not packed together: the gap at slot 1 stays, and the second
    // player is found at 2.
    EXPECT_FALSE(Copy.aPlayers[1].bPresent);
    EXPECT_STREQ(Copy.aPlayers[2].szName, "Two");

    m_Pool.Delete(0, 0);
    // The snapshot is a copy of the state when it was published, so the deletion shows only after
    // publishing again.
    PublishServerQuerySnapshot(m_Server);
    GetQuerySnapshot().Read([&Copy](const SQuerySnapshot &Snapshot) { Copy = Snapshot; });
    EXPECT_EQ(Copy.nPlayerCount, 1);
    EXPECT_FALSE(Copy.aPlayers[0].bPresent);
}
