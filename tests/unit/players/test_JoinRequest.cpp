/*
 * Builds join requests as raw bytes, runs them through ReadAndCheckJoinRequest and compares the
 * refusal that comes back. Each test starts from a default SRequestFields that would be accepted
 * and spoils one thing, so the result points to a single check. Several tests combine faults to
 * fix the order of the checks: slot, then version, then magic, then name. The slot and the player
 * pool are passed separately, since they are not part of the request.
 */
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/network/JoinHandshake.h"
#include "server/players/PlayerPool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
// The fields of a join request as a client sends them; a negative length
// leaves the field and everything after it out.
struct SRequestFields
{
    uint32_t nMagic = JOIN_MAGIC;
    uint32_t nVersion = 67000;
    std::string strName = "Player";
    // With -2 the prefix matches the string. Another value is cut to one byte and sent in front of
    // the string's real bytes, so prefix and content can disagree.
    int nNameLength = -2; // -2: the name's own length
    std::string strPassword = "pw";
    int nPasswordLength = -2;
    bool bUniqueId1 = true;
    std::string strUniqueId1 = "first-id";
    bool bUniqueId2 = true;
    std::string strUniqueId2 = "second-id";
    bool bStopAfterVersion = false;
};

// The result starts at the magic, with no message number in front. A std::string serves as byte
// storage here and keeps zero bytes, because it is built with an explicit length.
std::string BuildRequest(const SRequestFields &f)
{
    CWireWriter writer;
    writer.WriteUInt32(f.nMagic);
    writer.WriteUInt32(f.nVersion);
    if (!f.bStopAfterVersion)
    {
        // Prefix and bytes are written separately here, which lets a test declare a false length.
        // WriteText, used for the unique ids, derives the prefix from the text.
        writer.WriteUInt8(static_cast<uint8_t>(f.nNameLength == -2 ? f.strName.size() : f.nNameLength));
        writer.WriteBytes(f.strName.data(), f.strName.size());
        writer.WriteUInt8(static_cast<uint8_t>(f.nPasswordLength == -2 ? f.strPassword.size() : f.nPasswordLength));
        writer.WriteBytes(f.strPassword.data(), f.strPassword.size());
        writer.WriteFlag(f.bUniqueId1);
        // The second id's presence bit exists only after a first id; without one, the request ends
        // with a single 0 bit.
        if (f.bUniqueId1)
        {
            writer.WriteText(f.strUniqueId1.c_str(), 8);
            writer.WriteFlag(f.bUniqueId2);
            if (f.bUniqueId2)
                writer.WriteText(f.strUniqueId2.c_str(), 8);
        }
    }
    return std::string(reinterpret_cast<const char *>(writer.GetData()), writer.GetByteLength());
}

EJoinRefusal Check(const SRequestFields &f, const CPlayerPool *pPool, SJoinRequest &request, int nSlot = 0)
{
    // Kept in a named local so that the bytes stay valid for as long as the reader may use them.
    std::string strBytes = BuildRequest(f);
    CWireReader reader(reinterpret_cast<const uint8_t *>(strBytes.data()), strBytes.size());
    return ReadAndCheckJoinRequest(reader, nSlot, pPool, request);
}

// For tests that need only the verdict and not the fields that were read. Without a pool there are
// no names to collide with.
EJoinRefusal Check(const SRequestFields &f, const CPlayerPool *pPool = nullptr)
{
    SJoinRequest request;
    return Check(f, pPool, request);
}
} // namespace

TEST(JoinRequest, VersionsAndMagicAreCheckedInOrder)
{
    // Versions 67000 and 67009 are accepted, 67010 is too new and 66999 too old. The magic comes
    // first in the stream but is judged second, so a wrong magic shows only when the version fits.
    struct
    {
        uint32_t nMagic;
        uint32_t nVersion;
        EJoinRefusal eExpected;
    } aCases[] = {
        {JOIN_MAGIC, 67000, JOIN_ACCEPTED},
        {JOIN_MAGIC, 67009, JOIN_ACCEPTED},
        {JOIN_MAGIC, 67010, JOIN_NEWER_VERSION},
        {JOIN_MAGIC, 66999, JOIN_OLDER_VERSION},
        {JOIN_MAGIC, 0xFFFFFFFFu, JOIN_NEWER_VERSION},
        {0x12345678, 67005, JOIN_WRONG_MAGIC},
        {0x12345678, 67010, JOIN_NEWER_VERSION}, // the version is checked first
        {0x12345678, 1, JOIN_OLDER_VERSION},
    };
    for (const auto &c : aCases)
    {
        SRequestFields f;
        f.nMagic = c.nMagic;
        f.nVersion = c.nVersion;
        EXPECT_EQ(Check(f), c.eExpected) << c.nMagic << " " << c.nVersion;
    }
}

// Several refusals share a byte: 4 covers both name faults, 6 a bad slot and a failed creation,
// and 8 either missing id. The byte alone therefore does not identify the refusal.
TEST(JoinRequest, RefusalReasonsAndTheirBytes)
{
    EXPECT_EQ(GetJoinRefusalReason(JOIN_WRONG_MAGIC), 1);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_OLDER_VERSION), 2);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NEWER_VERSION), 3);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NAME_TOO_LONG), 4);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NAME_INVALID), 4);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NAME_IN_USE), 5);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_SLOT_OUT_OF_RANGE), 6);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_CREATION_FAILED), 6);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_LOGIN_FAILED), 7);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NO_UNIQUE_ID_1), 8);
    EXPECT_EQ(GetJoinRefusalReason(JOIN_NO_UNIQUE_ID_2), 8);
}

TEST(JoinRequest, NameLengthsAndRepair)
{
    struct
    {
        std::string strName;
        EJoinRefusal eExpected;
        // Null means that the stored name is not compared.
        const char *szRepaired;
    } aCases[] = {
        {std::string(23, 'n'), JOIN_ACCEPTED, nullptr},
        {std::string(24, 'n'), JOIN_NAME_TOO_LONG, nullptr},
        {"x", JOIN_NAME_INVALID, nullptr},
        {"", JOIN_NAME_INVALID, nullptr},
        {"two words", JOIN_ACCEPTED, "two_words"},
    };
    for (const auto &c : aCases)
    {
        SRequestFields f;
        f.strName = c.strName;
        SJoinRequest request;
        EXPECT_EQ(Check(f, nullptr, request), c.eExpected) << c.strName;
        if (c.szRepaired != nullptr)
        {
            EXPECT_STREQ(request.m_szName, c.szRepaired);
        }
    }
}

TEST(JoinRequest, TooLongIsRefusedBeforeAnyNameByteIsRead)
{
    // A length of 200 with no bytes at all still gives "too long", not the
    // invalid name that reading zeros would give.
    SRequestFields f;
    f.strName = "";
    // Only the declared length is wrong. The few bytes that follow could not supply 200
    // characters, so the verdict has to come from the prefix alone.
    f.nNameLength = 200;
    f.bUniqueId1 = false;
    f.strPassword = "";
    EXPECT_EQ(Check(f), JOIN_NAME_TOO_LONG);
}

TEST(JoinRequest, NameInUseIsJudgedAfterRepair)
{
    CPlayerPool pool;
    char szPresent[] = "Tom_Smith";
    // The present player sits in slot 1, while Check uses slot 0 for the one joining.
    ASSERT_TRUE(pool.New(1, szPresent, "a", "b"));
    SRequestFields f;
    // Repair turns this into tom_smith, which equals Tom_Smith when case is ignored. Compared
    // before repair, the space would make the names differ.
    f.strName = "tom smith";
    EXPECT_EQ(Check(f, &pool), JOIN_NAME_IN_USE);
    // Becomes Tom_Smit, the beginning of a name in use. Only a full match counts, so it is
    // accepted.
    f.strName = "Tom Smit";
    EXPECT_EQ(Check(f, &pool), JOIN_ACCEPTED);
}

TEST(JoinRequest, UniqueIdsMustBePresentAndNotEmpty)
{
    SRequestFields f;
    f.bUniqueId1 = false;
    EXPECT_EQ(Check(f), JOIN_NO_UNIQUE_ID_1);
    // Starting again from the defaults keeps the fault of the previous step out of the next one.
    f = SRequestFields();
    f.strUniqueId1 = "";
    EXPECT_EQ(Check(f), JOIN_NO_UNIQUE_ID_1);
    f = SRequestFields();
    f.bUniqueId2 = false;
    EXPECT_EQ(Check(f), JOIN_NO_UNIQUE_ID_2);
    f = SRequestFields();
    f.strUniqueId2 = "";
    EXPECT_EQ(Check(f), JOIN_NO_UNIQUE_ID_2);
}

TEST(JoinRequest, LongPasswordTakes63BytesAndTheStreamContinuesInIt)
{
    // The declared length is 200 but only 63 bytes are taken: the presence
    // bit of the first unique id is then the top bit of the 64th byte.
    SRequestFields f;
    // The 64th byte is 0x7F, whose top bit is 0, so the first id reads as absent. Had the reader
    // skipped all 200 bytes, it would have found the real presence bit and accepted the request.
    f.strPassword = std::string(63, 'p') + std::string(137, '\x7F');
    f.nPasswordLength = 200;
    SJoinRequest request;
    EXPECT_EQ(Check(f, nullptr, request), JOIN_NO_UNIQUE_ID_1);
    EXPECT_EQ(std::string(request.m_szPassword), std::string(63, 'p'));
    EXPECT_FALSE(request.m_bHasUniqueId1);
}

TEST(JoinRequest, UniqueIdsAreCappedAt41Bytes)
{
    SRequestFields f;
    // Exactly at the cap. Taking one byte fewer would leave an 'a' (0x61, top bit 0) where the
    // second id's presence bit is expected, and that id would seem to be missing.
    f.strUniqueId1 = std::string(41, 'a');
    f.strUniqueId2 = std::string(30, 'b');
    SJoinRequest request;
    EXPECT_EQ(Check(f, nullptr, request), JOIN_ACCEPTED);
    EXPECT_EQ(std::string(request.m_szUniqueId1), std::string(41, 'a'));
    EXPECT_EQ(std::string(request.m_szUniqueId2), std::string(30, 'b'));
}

TEST(JoinRequest, TruncatedRequestsFailTheirFirstCheck)
{
    SRequestFields f;
    f.bStopAfterVersion = true;
    // The missing length byte reads as 0, which gives an empty name, and that is invalid.
    EXPECT_EQ(Check(f), JOIN_NAME_INVALID);
    CWireReader empty(nullptr, 0);
    SJoinRequest request;
    // With no bytes at all, magic and version both read as 0. The version is judged first, and 0
    // is too old.
    EXPECT_EQ(ReadAndCheckJoinRequest(empty, 0, nullptr, request), JOIN_OLDER_VERSION);
}

TEST(JoinRequest, SlotOutOfRangeComesFirst)
{
    SJoinRequest request;
    // The request itself is valid, so slot 100 is the only possible cause of the refusal.
    EXPECT_EQ(Check(SRequestFields(), nullptr, request, 100), JOIN_SLOT_OUT_OF_RANGE);
}
