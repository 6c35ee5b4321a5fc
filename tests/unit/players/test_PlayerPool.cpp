/*
 * Exercises the player pool on its own, with no server published by the fixture. The first test
 * covers name repair as a static function; the others go through New, which applies the same
 * repair, refuses bad slots and taken names, and links accepted players into the active list.
 * Delete and Unlock are the ways out, and the slot lookup, the count and the list are checked
 * against each other after them. The last tests read the values, identifiers, counters and world
 * visibility of a player created this way.
 */
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Lengths from 2 to 23 bytes are accepted. Each disallowed byte becomes one underscore, so the
// length never changes: the two-byte sequence in the seventh case turns into two underscores.
TEST(SanitiseName, RefusesWrongLengthsAndRepairsDisallowedBytes)
{
    struct
    {
        const char *szIn;
        bool bAccepted;
        const char *szOut;
    } aCases[] = {
        {"ab", true, "ab"},
        {"a", false, "a"},
        {"", false, ""},
        {"abcdefghijklmnopqrstuvw", true, "abcdefghijklmnopqrstuvw"},    // 23
        {"abcdefghijklmnopqrstuvwx", false, "abcdefghijklmnopqrstuvwx"}, // 24
        {"Tom Smith", true, "Tom_Smith"},
        {"x\xC3\xA9y", true, "x__y"},
        {"Az09!()*+-.=[]^", true, "Az09!()*+-.=[]^"},
        {"a_b", true, "a_b"},
        {"a/b\\c%d'e\"f", true, "a_b_c_d_e_f"},
        {"{x}<y>", true, "_x__y_"},
    };
    for (const auto &c : aCases)
    {
        // The name is edited in place, hence a writable copy; the longest case needs 25 bytes with
        // its terminator.
        char szName[32];
        strcpy(szName, c.szIn);
        EXPECT_EQ(CPlayerPool::SanitiseName(szName), c.bAccepted) << c.szIn;
        EXPECT_STREQ(szName, c.szOut);
    }
}

class PlayerPoolTest : public ::testing::Test
{
protected:
    // Returns the verdict of New, so refusals can be tested as well. The copy is unbounded: names
    // must stay below 32 characters.
    bool Join(uint32_t nSlot, const char *szName)
    {
        char szBuffer[32];
        strcpy(szBuffer, szName);
        return m_Pool.New(nSlot, szBuffer, "uid-one", "uid-two");
    }
    std::vector<int> WalkSlots()
    {
        std::vector<int> vec;
        // The list is circular and its head is not a player: the walk starts behind the head and
        // ends on reaching it again, so an empty list yields nothing.
        for (SPoolLink *p = m_Pool.GetActiveList()->m_pNext; p != m_Pool.GetActiveList(); p = p->m_pNext)
            vec.push_back(static_cast<CPlayer *>(p->m_pOwner)->GetIndex());
        return vec;
    }
    CPlayerPool m_Pool;
};

TEST_F(PlayerPoolTest, NamesCollideIgnoringAsciiCaseAlsoAfterRepair)
{
    ASSERT_TRUE(Join(0, "Tom_Smith"));
    EXPECT_FALSE(m_Pool.IsNameFree("tom_smith"));
    EXPECT_FALSE(m_Pool.IsNameFree("TOM_SMITH"));
    // A mere prefix of a taken name does not collide; the whole name is compared.
    EXPECT_TRUE(m_Pool.IsNameFree("Tom_Smit"));
    EXPECT_FALSE(Join(1, "tom_smith"));
    // The space is repaired to an underscore before the comparison, which makes this the taken
    // name. The hyphen in the next name is an allowed character, so that one stays distinct.
    EXPECT_FALSE(Join(1, "Tom Smith"));
    EXPECT_TRUE(Join(1, "Tom-Smith"));
    EXPECT_EQ(m_Pool.GetCount(), 2u);
}

TEST_F(PlayerPoolTest, IdsCarryTheSlotAndAGenerationThatNeverRepeats)
{
    ASSERT_TRUE(Join(3, "first"));
    // The slot sits in the low byte and the generation above it: generation 1 in slot 3 gives
    // 0x100 + 3 = 0x103, and reusing the slot gives 0x203.
    EXPECT_EQ(m_Pool.Get(3)->GetId(), 0x103u);
    EXPECT_TRUE(m_Pool.Delete(3, DISCONNECT_QUIT));
    EXPECT_EQ(m_Pool.Get(3), nullptr);
    ASSERT_TRUE(Join(3, "second"));
    EXPECT_EQ(m_Pool.Get(3)->GetId(), 0x203u);
    ASSERT_TRUE(Join(99, "last"));
    // Generations are counted per slot: slot 99 is 0x63 and starts at generation 1 although slot 3
    // has already reached 2.
    EXPECT_EQ(m_Pool.Get(99)->GetId(), 0x163u);
}

TEST_F(PlayerPoolTest, NewRefusesOccupiedAndOutOfRangeSlotsAndBadNames)
{
    ASSERT_TRUE(Join(5, "present"));
    EXPECT_FALSE(Join(5, "another"));
    // Slots run from 0 to 99. The next call passes what -1 becomes as an unsigned slot number.
    EXPECT_FALSE(Join(100, "another"));
    EXPECT_FALSE(Join(0xFFFFFFFFu, "another"));
    EXPECT_FALSE(Join(6, "x"));
    EXPECT_FALSE(Join(6, "abcdefghijklmnopqrstuvwx"));
    // A refused join leaves no trace: the count stays at 1 and slot 6 stays empty.
    EXPECT_EQ(m_Pool.GetCount(), 1u);
    EXPECT_EQ(m_Pool.Get(100), nullptr);
    EXPECT_EQ(m_Pool.Get(6), nullptr);
}

TEST_F(PlayerPoolTest, NewRepairsTheCallersName)
{
    char szName[32] = "two words";
    ASSERT_TRUE(m_Pool.New(2, szName, "a", "b"));
    // The caller's own buffer receives the repaired name, so caller and player agree on it
    // afterwards.
    EXPECT_STREQ(szName, "two_words");
    EXPECT_STREQ(m_Pool.Get(2)->GetName(), "two_words");
}

TEST_F(PlayerPoolTest, ActiveListHoldsTheNewestFirst)
{
    ASSERT_TRUE(Join(4, "aa"));
    ASSERT_TRUE(Join(1, "bb"));
    ASSERT_TRUE(Join(7, "cc"));
    EXPECT_EQ(WalkSlots(), (std::vector<int>{7, 1, 4}));
    // Removal from the middle must join both neighbours, leaving the order of the others
    // unchanged.
    m_Pool.Delete(1, DISCONNECT_QUIT);
    EXPECT_EQ(WalkSlots(), (std::vector<int>{7, 4}));
    m_Pool.DeleteAll();
    EXPECT_TRUE(WalkSlots().empty());
    EXPECT_EQ(m_Pool.GetCount(), 0u);
}

TEST_F(PlayerPoolTest, DeleteOfALockedPlayerWaitsForTheUnlockAndKeepsTheFirstReason)
{
    ASSERT_TRUE(Join(8, "locked"));
    CPlayer *pPlayer = m_Pool.Get(8);
    pPlayer->Lock();
    // False means not destroyed yet: the lock defers the removal, but the reason is recorded now
    // and the second call cannot replace it.
    EXPECT_FALSE(m_Pool.Delete(8, DISCONNECT_KICKED));
    EXPECT_FALSE(m_Pool.Delete(8, DISCONNECT_QUIT));
    EXPECT_EQ(pPlayer->GetDisconnectReason(), DISCONNECT_KICKED);
    EXPECT_EQ(m_Pool.Get(8), pPlayer); // still found until destroyed
    EXPECT_EQ(m_Pool.GetCount(), 1u);
    // True reports that releasing the lock destroyed the player, so pPlayer is dangling from here
    // on. The Delete below returns false because the slot is empty.
    EXPECT_TRUE(pPlayer->Unlock());
    EXPECT_EQ(m_Pool.Get(8), nullptr);
    EXPECT_EQ(m_Pool.GetCount(), 0u);
    EXPECT_FALSE(m_Pool.Delete(8, DISCONNECT_QUIT));
}

TEST_F(PlayerPoolTest, NewPlayerStartsWithTheRecordsInitialValues)
{
    ASSERT_TRUE(Join(9, "fresh"));
    const CPlayer *pPlayer = m_Pool.Get(9);
    EXPECT_EQ(pPlayer->GetIndex(), 9);
    EXPECT_EQ(pPlayer->GetState(), PLAYER_STATE_NOT_SPAWNED);
    EXPECT_EQ(pPlayer->GetColour(), 0xFFFFFFFFu);
    EXPECT_EQ(pPlayer->GetOptionFlags(), PLAYER_INITIAL_OPTION_FLAGS); // option 17 off without a server
    EXPECT_EQ(pPlayer->GetHealth(), 100);
    EXPECT_EQ(pPlayer->GetArmour(), 0);
    EXPECT_EQ(pPlayer->GetWorld(), 1);
    EXPECT_EQ(pPlayer->GetSecondWorld(), 0);
    EXPECT_EQ(pPlayer->GetSpectateTarget(), 255);
    EXPECT_EQ(pPlayer->GetSeat(), 255);
    EXPECT_TRUE(pPlayer->IsCameraSet());
    EXPECT_FALSE(pPlayer->IsSpawned());
    EXPECT_FALSE(pPlayer->IsDownloading());
    EXPECT_FALSE(pPlayer->IsAdmin());
    EXPECT_EQ(pPlayer->GetNextSequence(), 1u);
    EXPECT_STREQ(pPlayer->GetUniqueIdV1(), "uid-one");
    EXPECT_STREQ(pPlayer->GetUniqueIdV2(), "uid-two");
}

TEST_F(PlayerPoolTest, UniqueIdsKeepAtMost40Characters)
{
    char szName[] = "ids";
    std::string strLong(60, 'u');
    ASSERT_TRUE(m_Pool.New(0, szName, strLong.c_str(), "b"));
    EXPECT_EQ(std::string(m_Pool.Get(0)->GetUniqueIdV1()), std::string(40, 'u'));
}

TEST_F(PlayerPoolTest, StatSequencesShareOneCounter)
{
    ASSERT_TRUE(Join(0, "stats"));
    CPlayer *pPlayer = m_Pool.Get(0);
    EXPECT_EQ(pPlayer->NextStatSequence(STAT_HEALTH), 1u);
    EXPECT_EQ(pPlayer->NextStatSequence(STAT_WEAPONS), 2u);
    EXPECT_EQ(pPlayer->NextStatSequence(STAT_HEALTH), 3u);
    // An unknown stat number yields 0 and uses up no sequence, which is why the counter stands at
    // 4 after three valid calls.
    EXPECT_EQ(pPlayer->NextStatSequence(3), 0u);
    EXPECT_EQ(pPlayer->NextStatSequence(-1), 0u);
    // Each stat remembers its latest number from the shared counter: health was numbered 1 and
    // then 3, while armour was never numbered and stays 0.
    EXPECT_EQ(pPlayer->GetStatSequence(STAT_HEALTH), 3u);
    EXPECT_EQ(pPlayer->GetStatSequence(STAT_ARMOUR), 0u);
    EXPECT_EQ(pPlayer->GetStatSequence(STAT_WEAPONS), 2u);
    EXPECT_EQ(pPlayer->GetNextSequence(), 4u);
}

TEST_F(PlayerPoolTest, PlayerSeesWorldZeroHisWorldsAndHisPrivateWorld)
{
    ASSERT_TRUE(Join(12, "worlds"));
    const CPlayer *pPlayer = m_Pool.Get(12);
    EXPECT_TRUE(pPlayer->CanSeeWorld(0));
    EXPECT_TRUE(pPlayer->CanSeeWorld(1));
    // The private world is 10000 plus the slot, so slot 12 sees 10012 but not its neighbour's
    // 10013.
    EXPECT_TRUE(pPlayer->CanSeeWorld(10012));
    EXPECT_FALSE(pPlayer->CanSeeWorld(2));
    EXPECT_FALSE(pPlayer->CanSeeWorld(10013));
}
