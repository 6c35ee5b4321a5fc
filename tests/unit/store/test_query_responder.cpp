/*
 * Checks the replies to server queries byte for byte, along with the snapshot they are built from.
 * A test edits the plain data in m_Data, hands it over with Publish() and then sends a query
 * through Reply(), so an edit has to be published before its reply is checked. Query and Header
 * build the eleven-byte start of a query and of its answer, and the tests append the expected body
 * by hand. The last test works on the snapshot functions alone.
 */
#include "server/network/QueryResponder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using VBytes = std::vector<uint8_t>;

// Builds four magic bytes, six more bytes and the opcode at index 10. A longer query is padded
// with 0xA0 plus the index, so byte 11 is 0xAB; every padding byte differs, which makes a shifted
// echo visible.
VBytes Query(char cOpcode, size_t nLength = 11)
{
    VBytes vecQuery = {'K', 'A', 'L', 'O', 1, 2, 3, 0xFE, 5, 0xFF, static_cast<uint8_t>(cOpcode)};
    for (size_t i = vecQuery.size(); i < nLength; ++i)
        vecQuery.push_back(static_cast<uint8_t>(0xA0 + i));
    vecQuery.resize(nLength);
    return vecQuery;
}

// A reply starts with its own magic and then repeats bytes 4 to 10 of the query, the opcode
// included.
VBytes Header(char cOpcode)
{
    return {'K', 'L', '0', '4', 1, 2, 3, 0xFE, 5, 0xFF, static_cast<uint8_t>(cOpcode)};
}

void Append(VBytes &vecOut, const std::string &strBytes)
{
    vecOut.insert(vecOut.end(), strBytes.begin(), strBytes.end());
}

// Writes the lowest byte first, so 11 becomes 11, 0, 0, 0.
void AppendUInt32(VBytes &vecOut, uint32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        vecOut.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

class QueryResponderTest : public testing::Test
{
protected:
    QueryResponderTest() : m_Responder(m_Snapshot) { ClearQuerySnapshot(m_Data); }

    void Publish() { m_Snapshot.Publish(m_Data); }
    // The reply as bytes; empty when the datagram was not taken.
    VBytes Reply(const VBytes &vecQuery)
    {
        // A nonsense start value shows that BuildReply sets the length to 0 itself when it refuses
        // a datagram.
        size_t nLength = 12345;
        const uint8_t *pReply = m_Responder.BuildReply(vecQuery.data(), vecQuery.size(), nLength);
        if (pReply == nullptr)
        {
            EXPECT_EQ(nLength, 0u);
            return {};
        }
        // The bytes are copied out, so a test can hold this reply while it asks for the next one.
        return VBytes(pReply, pReply + nLength);
    }

    SQuerySnapshot m_Data;
    // Must stay declared above m_Responder, which is constructed from it; members are built in the
    // order of declaration.
    CQuerySnapshot m_Snapshot;
    CQueryResponder m_Responder;
};
}

TEST_F(QueryResponderTest, DatagramsThatAreNotTaken)
{
    VBytes vecWrongMagic = Query('i');
    vecWrongMagic[3] = 'X';
    VBytes vecShort = Query('i');
    vecShort.pop_back();
    // A query needs all 11 bytes and a known opcode, and 'I' is not 'i'. A ping is taken only at
    // exactly 15 bytes, so 14, 16 and 11 are refused.
    const VBytes CASES[] = {
        {}, vecShort, vecWrongMagic, Query('x'), Query('p', 14), Query('p', 16), Query('p', 11), Query('I'),
    };
    for (const VBytes &vecQuery : CASES)
        EXPECT_TRUE(Reply(vecQuery).empty()) << "length " << vecQuery.size();
    size_t nLength = 1;
    EXPECT_EQ(m_Responder.BuildReply(nullptr, 11, nLength), nullptr);
}

TEST_F(QueryResponderTest, PingIsEchoedWithTheReplyMagic)
{
    // The 15 bytes are the 11-byte start and four bytes of payload, here 0xAB to 0xAE, which must
    // come back unchanged.
    VBytes vecQuery = Query('p', 15);
    VBytes vecExpected = vecQuery;
    memcpy(vecExpected.data(), "KL04", 4);
    EXPECT_EQ(Reply(vecQuery), vecExpected);
}

TEST_F(QueryResponderTest, InformationReplyByteForByte)
{
    SetQuerySnapshotSettings(m_Data, "04rel004", true, 50, "Kalo server", "Freeroam", "Vice-ish");
    // Slot 3 is the only one in use, so the reply must count 1 player and not derive the number
    // from the slot.
    SetQuerySnapshotPlayer(m_Data, 3, "someone");
    Publish();

    VBytes vecExpected = Header('i');
    // The version field is always 12 bytes, padded with zeros. The explicit length is needed
    // because a plain literal would end at the first zero.
    Append(vecExpected, std::string("04rel004\0\0\0\0", 12));
    vecExpected.push_back(1);
    // Two 16-bit numbers, low byte first: 1 player and a maximum of 50.
    vecExpected.insert(vecExpected.end(), {1, 0, 50, 0});
    AppendUInt32(vecExpected, 11);
    Append(vecExpected, "Kalo server");
    AppendUInt32(vecExpected, 8);
    Append(vecExpected, "Freeroam");
    AppendUInt32(vecExpected, 8);
    Append(vecExpected, "Vice-ish");
    EXPECT_EQ(Reply(Query('i')), vecExpected);
}

TEST_F(QueryResponderTest, InformationReplyLengthsAndVersionBytes)
{
    // 11 + 7 + 7 bytes of text give 65 bytes; a longer query still gets the reply.
    SetQuerySnapshotSettings(m_Data, "abcdefghijk", false, 100, "elevenchars", "sevenab", "sevencd");
    Publish();
    VBytes vecReply = Reply(Query('i', 40));
    // The fixed part takes 11 bytes of header, 12 of version, 1 flag, two 16-bit numbers and three
    // 4-byte lengths, which is 40; the 25 bytes of text make it 65.
    ASSERT_EQ(vecReply.size(), 65u);
    EXPECT_EQ(std::string(vecReply.begin() + 11, vecReply.begin() + 22), "abcdefghijk");
    // Eleven characters fill the version field up to its last byte, which stays zero.
    EXPECT_EQ(vecReply[22], 0);
    EXPECT_EQ(vecReply[23], 0);
    // The first length is at 28 and its 11 bytes of text end at 42, so the second length is at 43.
    // Seven bytes of text after that put the third at 54.
    EXPECT_EQ(VBytes(vecReply.begin() + 28, vecReply.begin() + 32), (VBytes{11, 0, 0, 0}));
    EXPECT_EQ(VBytes(vecReply.begin() + 43, vecReply.begin() + 47), (VBytes{7, 0, 0, 0}));
    EXPECT_EQ(VBytes(vecReply.begin() + 54, vecReply.begin() + 58), (VBytes{7, 0, 0, 0}));

    // The longest texts fill the buffer exactly.
    SetQuerySnapshotSettings(m_Data, std::string(30, 'v').c_str(), false, 100, std::string(200, 's').c_str(),
                             std::string(100, 'g').c_str(), std::string(100, 'm').c_str());
    Publish();
    vecReply = Reply(Query('i'));
    ASSERT_EQ(vecReply.size(), CQueryResponder::INFO_REPLY_SIZE);
    // With 40 fixed bytes, 253 remain for the three texts, so the 400 bytes supplied above must
    // have been cut.
    EXPECT_EQ(vecReply.size(), 293u);
    EXPECT_EQ(vecReply[21], 'v');
    EXPECT_EQ(vecReply[22], 0);
}

TEST_F(QueryResponderTest, PlayerListReplies)
{
    Publish();
    VBytes vecEmpty = Header('c');
    vecEmpty.insert(vecEmpty.end(), {0, 0});
    EXPECT_EQ(Reply(Query('c')), vecEmpty);

    // The slots are filled in the order 2, 0, but the reply lists them by rising slot number, so
    // First comes first.
    SetQuerySnapshotPlayer(m_Data, 2, "Second");
    SetQuerySnapshotPlayer(m_Data, 0, "First");
    Publish();
    VBytes vecExpected = Header('c');
    // The count is 2 in two bytes, low byte first; the 5 is already the length byte of "First".
    vecExpected.insert(vecExpected.end(), {2, 0, 5});
    Append(vecExpected, "First");
    vecExpected.push_back(6);
    Append(vecExpected, "Second");
    EXPECT_EQ(Reply(Query('c')), vecExpected);

    // A player who left is no longer listed.
    SetQuerySnapshotPlayer(m_Data, 0, nullptr);
    Publish();
    // 11 bytes of header and 2 of count, then one length byte and the six letters of "Second".
    EXPECT_EQ(Reply(Query('c')).size(), 13u + 7u);
    EXPECT_EQ(Reply(Query('c'))[11], 1);
}

TEST_F(QueryResponderTest, FullServerPlayerListIs2413Bytes)
{
    for (int nSlot = 0; nSlot < QUERY_MAX_PLAYERS; ++nSlot)
    {
        // 21 letters and two digits give 23 characters, the longest name a slot keeps.
        std::string strName = std::string(21, 'a' + nSlot % 26) + std::to_string(10 + nSlot % 90);
        SetQuerySnapshotPlayer(m_Data, nSlot, strName.c_str());
    }
    Publish();
    VBytes vecReply = Reply(Query('c'));
    // 13 bytes before the list and 100 entries of 1 + 23 bytes: 13 + 2400 = 2413.
    ASSERT_EQ(vecReply.size(), 2413u);
    EXPECT_EQ(vecReply[11], 100);
    EXPECT_EQ(vecReply[12], 0);
    for (size_t nPos = 13; nPos < vecReply.size(); nPos += 24)
        EXPECT_EQ(vecReply[nPos], 23);
    EXPECT_EQ(m_Data.nPlayerCount, 100);
}

TEST(QuerySnapshot, SettingsAndPlayersAreCutToTheirFields)
{
    SQuerySnapshot Data;
    ClearQuerySnapshot(Data);
    SetQuerySnapshotSettings(Data, "0123456789abcdef", false, 7, "n", "g", "m");
    EXPECT_STREQ(Data.szVersion, "0123456789a");
    SetQuerySnapshotPlayer(Data, 5, std::string(40, 'p').c_str());
    EXPECT_EQ(std::string(Data.aPlayers[5].szName), std::string(23, 'p'));
    // Out-of-range slots and a repeated name change nothing else.
    SetQuerySnapshotPlayer(Data, -1, "x");
    SetQuerySnapshotPlayer(Data, QUERY_MAX_PLAYERS, "x");
    // Slot 5 is already taken, so a new name replaces the old one without counting the player
    // twice.
    SetQuerySnapshotPlayer(Data, 5, "again");
    EXPECT_EQ(Data.nPlayerCount, 1);
    SetQuerySnapshotPlayer(Data, 5, nullptr);
    // Clearing a slot that is already empty must not lower the count again, or it would drop below
    // zero.
    SetQuerySnapshotPlayer(Data, 5, nullptr);
    EXPECT_EQ(Data.nPlayerCount, 0);
}
