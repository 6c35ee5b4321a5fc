// The per-vehicle handling rules on real vehicles of the pool: the fallback
// to the model and the default, the rules a vehicle takes, and the reset of
// everything reaching a vehicle marked for deletion that a lock keeps.
#include "VehicleTestServer.h"

#include "server/world/HandlingRules.h"

#include <gtest/gtest.h>

// The vehicle is the first in a new pool, so its id is 1 and its target number comes out as 10001.
TEST(HandlingVehicleRules, AVehicleReadsItsOwnRuleThenItsModelsThenTheDefault)
{
    CVehicleTestServer server;
    CHandlingRules &rules = server.Pool().GetHandlingRules();
    CVehicle *pVehicle = server.Create();
    ASSERT_NE(pVehicle, nullptr);
    EXPECT_EQ(CHandlingRules::GetVehicleTarget(*pVehicle), 10001);
    EXPECT_EQ(rules.GetVehicleRule(*pVehicle, 1), 1700.0);
    ASSERT_TRUE(rules.SetModelRule(130, 1, 1500.0));
    EXPECT_EQ(rules.GetVehicleRule(*pVehicle, 1), 1500.0);
    ASSERT_TRUE(rules.SetVehicleRule(*pVehicle, 1, 900.0));
    EXPECT_EQ(rules.GetVehicleRule(*pVehicle, 1), 900.0);
    EXPECT_TRUE(rules.HasVehicleRule(*pVehicle, 1));
    // A vehicle's rule is stored on the vehicle itself, so the model map has no entry under the
    // vehicle's target number.
    EXPECT_FALSE(rules.HasModelRule(10001, 1));
    // Dropping the vehicle's 900 uncovers the model's 1500, not the default 1700, because the
    // model rule is still set.
    rules.ResetVehicleRule(*pVehicle, 1);
    EXPECT_EQ(rules.GetVehicleRule(*pVehicle, 1), 1500.0);

    struct
    {
        int32_t nRule;
        bool bTaken;
    } aCases[] = {{0, false}, {1, true}, {33, true}, {34, true}, {35, false}, {-1, false}};
    for (const auto &c : aCases)
        EXPECT_EQ(rules.SetVehicleRule(*pVehicle, c.nRule, 2.0), c.bTaken) << c.nRule;
    // Rule 1 was reset above, so the three entries are the accepted cases 1, 33 and 34. The
    // refused numbers left nothing behind.
    EXPECT_EQ(pVehicle->GetHandlingRules().size(), 3u);
    rules.ResetVehicleRules(*pVehicle);
    EXPECT_TRUE(pVehicle->GetHandlingRules().empty());
}

TEST(HandlingVehicleRules, ResetAllEmptiesTheModelMapAndEveryVehicleOfTheLiveList)
{
    CVehicleTestServer server;
    CHandlingRules &rules = server.Pool().GetHandlingRules();
    CVehicle *pKept = server.Create();
    CVehicle *pMarked = server.Create();
    rules.SetModelRule(131, 2, 1.0);
    rules.SetVehicleRule(*pKept, 5, 1.0);
    rules.SetVehicleRule(*pMarked, 6, 1.0);
    pMarked->Lock();
    // The lock turns the delete into a mere mark, hence the false result. The vehicle stays in the
    // live list that ResetAll walks.
    EXPECT_FALSE(server.Pool().Delete(pMarked->GetId()));

    rules.ResetAll(server.Pool());
    EXPECT_TRUE(rules.GetModelMap().empty());
    EXPECT_TRUE(pKept->GetHandlingRules().empty());
    EXPECT_TRUE(pMarked->GetHandlingRules().empty());
    // True means this was the last lock and the pending deletion is now carried out, so pMarked
    // must not be used after this line.
    EXPECT_TRUE(pMarked->Unlock());
}
