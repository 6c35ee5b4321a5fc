// Weapon data and custom weapons against the real server: overrides a
// plugin sets reach a joining player in messages of 20 entries and every
// present player as they change; custom weapons come from store files.
#include "test_rule_calls_support.h"

using namespace join_test;
using namespace rule_test;

namespace
{
// 224 carries weapon data here. Each call takes the next such message, so two calls in a row read
// the first and second message of one join.
std::vector<SEntry> NextWeaponData(CTestClient &client)
{
    return NextEntries(client, 224);
}
} // namespace

TEST(WeaponData, AJoiningPlayerGetsEveryOverrideTwentyToAMessageInKeyOrder)
{
    CJoinServer server;
    // 21 overrides, set out of key order; the first two are the float and
    // integer forms of one weapon.
    std::string strConfig = "init weapon_set 22 3 300.7\ninit weapon_set 22 2 1.5\n";
    // Fields 1 to 19 of weapon 0 plus the two of weapon 22 make 21 accepted overrides, one more
    // than a message of 20 holds, which forces a second message.
    for (int nField = 1; nField <= 19; ++nField)
        strConfig += "init weapon_set 0 " + std::to_string(nField) + " " + std::to_string(nField) + "\n";
    // The three sets here are refused with code 4 and must leave the count of overrides at 21. The
    // queries after them run last, so they read the final state.
    strConfig += "init weapon_set 34 1 0\ninit weapon_set 0 26 0\ninit weapon_set -1 1 0\n"
                 "init weapon_get 22 3\ninit weapon_get 22 2\ninit weapon_get 40 1\ninit weapon_get 0 20\n"
                 "init weapon_isset 22 2\ninit weapon_isset 22 4\n";
    server.Process().WriteFile("rule_calls.cfg", strConfig);
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    // Only the last of the init calls logs this line, since the weapon_isset before it answers 1.
    // Once it appears, all calls are in the log.
    ASSERT_TRUE(server.Process().WaitForFileText("rule_calls.log", "call weapon_isset 0 0\n"));

    std::vector<std::string> vecCalls = CallLines(server);
    // 2 + 19 accepted sets, 3 refused sets, 4 gets and 2 isset queries make 30; the comparison
    // below skips the 21 accepted ones.
    ASSERT_EQ(vecCalls.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(vecCalls.begin() + 21, vecCalls.end()),
              (std::vector<std::string>{"weapon_set 4 4", "weapon_set 4 4", "weapon_set 4 4", "weapon_get 300 0",
                                        "weapon_get 1.5 0", "weapon_get 0 0", "weapon_get 12 0", "weapon_isset 1 0",
                                        "weapon_isset 0 0"}));

    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Gunner"));
    std::vector<SEntry> vecFirst = NextWeaponData(client);
    std::vector<SEntry> vecSecond = NextWeaponData(client);
    ASSERT_EQ(vecFirst.size(), 20u);
    ASSERT_EQ(vecSecond.size(), 1u);
    // Weapon 0 comes before weapon 22 although it was set later, so field n sits at index n - 1.
    for (uint32_t nField = 1; nField <= 19; ++nField)
    {
        const float fValue = static_cast<float>(nField);
        // These fields travel as plain integers, the others as the bits of a float: field 3
        // arrives as 3, field 2 as 0x40000000, which is 2.0f.
        const bool bInteger = nField == 1 || nField == 3 || nField == 4 || nField == 5 || nField == 6 || nField == 14;
        EXPECT_EQ(vecFirst[nField - 1], (SEntry{0, nField, bInteger ? nField : std::bit_cast<uint32_t>(fValue)}));
    }
    // 0x3FC00000 is 1.5f. Field 2 precedes field 3 although it was set after it.
    EXPECT_EQ(vecFirst[19], (SEntry{22, 2, 0x3FC00000u}));
    // The 21st entry is alone in the second message; 300.7 set on an integer field has lost its
    // fraction.
    EXPECT_EQ(vecSecond[0], (SEntry{22, 3, 300u}));
}

TEST(WeaponData, ChangesAndResetsReachEveryPlayer)
{
    CJoinServer server;
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    CTestClient first, second;
    ASSERT_TRUE(ConnectAndJoin(first, server.GetPort(), "First"));
    // Both players must be in before the calls are sent, because each is expected to see the same
    // changes in the same order.
    ASSERT_TRUE(ConnectAndJoin(second, server.GetPort(), "Second"));
    // Resets of what is not set say nothing, except the reset of everything.
    ASSERT_TRUE(SendCalls(first, "weapon_reset 22 2;weapon_set 22 2 1.5;weapon_reset 22 2;weapon_reset 22 2;"
                                 "weapon_set 5 1 7;weapon_set 5 25 1;weapon_reset_weapon 6;weapon_reset_weapon 5;"
                                 "weapon_reset_weapon 5;weapon_get 5 1;weapon_reset_all;weapon_reset_all"));
    ASSERT_TRUE(WaitForBatch(server, 1));
    // Twelve calls give seven messages: three resets of unset data and the get send nothing. The
    // reset of field 2 arrives as 130, that is 2 + 128, and the reset of a whole weapon as field
    // 0.
    ExpectEntriesInOrder({&first, &second}, 224,
                         {{{22, 2, 0x3FC00000u}},
                          {{22, 130, 0xFFFFFFFFu}},
                          {{5, 1, 7}},
                          {{5, 25, 1}},
                          {{5, 0, 0xFFFFFFFFu}},
                          {{255, 0, 0xFFFFFFFFu}},
                          {{255, 0, 0xFFFFFFFFu}}});
    EXPECT_EQ(CallLines(server),
              (std::vector<std::string>{"weapon_reset 0 0", "weapon_set 0 0", "weapon_reset 0 0", "weapon_reset 0 0",
                                        "weapon_set 0 0", "weapon_set 0 0", "weapon_reset_weapon 0 0",
                                        "weapon_reset_weapon 0 0", "weapon_reset_weapon 0 0", "weapon_get 0 0",
                                        "weapon_reset_all 0 0", "weapon_reset_all 0 0"}));

    // With nothing left, a new player gets no weapon data at his join: the
    // first 224 he sees is the reset sent after it.
    CTestClient third;
    ASSERT_TRUE(ConnectAndJoin(third, server.GetPort(), "Third"));
    ASSERT_TRUE(SendCalls(third, "weapon_reset_all"));
    // Weapon data sent at the join would be read here first and fail the comparison.
    EXPECT_EQ(NextWeaponData(third), (std::vector<SEntry>{{255, 0, 0xFFFFFFFFu}}));
}

TEST(CustomWeapons, StoreFilesRegisterWeaponsThePlayerFunctionsAccept)
{
    CJoinServer server;
    server.Process().WriteFile("store/weapons/w120_s2_l22_b.7z", "first of id 120");
    server.Process().WriteFile("store/weapons/w120_s5_l23_a.7z", "second of id 120");
    server.Process().WriteFile("store/weapons/w130_s8_l29_c.7z", "weapon 130");
    server.Process().WriteFile("store/weapons/readme.txt", "not a weapon");
    server.Process().WriteFile("store/weapons/x100_s1_l1_a.7z", "bad name");
    server.Process().WriteFile("store/weapons/w101_s3_l34_a.7z", "bad base");
    // The first two weapons have an accepted file. 121 has no file, the file for 101 is refused
    // and 35 is no custom weapon, so these three answer 4.
    server.Process().WriteFile("rule_calls.cfg", "connect give_weapon player 120 50\nconnect give_weapon player 130 5\n"
                                                 "connect give_weapon player 121 50\nconnect give_weapon player 101 5\n"
                                                 "connect give_weapon player 35 5\nconnect weapon_in_slot player 2\n"
                                                 "connect weapon_in_slot player 8\n");
    ASSERT_TRUE(server.Start("", {"rule_calls"}));
    // The store's names are in byte order: "_s2_l22_b" takes id 120 first.
    const std::string strLog = server.Log();
    // One search for three adjacent lines also proves that the accepted files, which sort between
    // the refused ones, log nothing there.
    EXPECT_NE(
        strLog.find("[WEAPONS] Filename 'weapons/w101_s3_l34_a.7z' not in valid format for a custom weapon file.\n"
                    "[WEAPONS] Error loading 'weapons/w120_s5_l23_a.7z' as weapon - slot already in use.\n"
                    "[WEAPONS] Filename 'weapons/x100_s1_l1_a.7z' not in valid format for a custom weapon file.\n"),
        std::string::npos)
        << strLog;
    EXPECT_EQ(strLog.find("readme"), std::string::npos);
    EXPECT_EQ(strLog.find("No custom weapons"), std::string::npos);

    CTestClient client;
    ASSERT_TRUE(ConnectAndJoin(client, server.GetPort(), "Armed"));
    // The query of slot 8 is the last connect call, so its answer means all seven are logged.
    ASSERT_TRUE(server.Process().WaitForFileText("rule_calls.log", "call weapon_in_slot 130 0\n"));
    // The custom weapons sit in the slots their files name.
    EXPECT_EQ(CallLines(server),
              (std::vector<std::string>{"give_weapon 0 0", "give_weapon 0 0", "give_weapon 4 4", "give_weapon 4 4",
                                        "give_weapon 4 4", "weapon_in_slot 120 0", "weapon_in_slot 130 0"}));
}

TEST(CustomWeapons, AStoreWithoutWeaponsSaysSo)
{
    CJoinServer server;
    // The store exists but holds nothing under weapons, and the server must still start.
    server.Process().WriteFile("store/vehicles/readme.txt", "no weapons here");
    ASSERT_TRUE(server.Start(""));
    EXPECT_NE(server.Log().find("[WEAPONS] No custom weapons to load.\n"), std::string::npos);
}
