// The level records of a train point: defaults, the cloud flag, the random
// awards matched against the prestige list, the counts-only update, the sweep
// result record, and the count rules of the sweep and the purchase.
#include <gtest/gtest.h>

#include "modes/adventure/AdvPurchaseSweepNumDialogCtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "modes/adventure/TrainPointLevelData.h"
#include "tests/support/engine_fixture.h"

namespace {

// Feeds JSON literals straight into the parsers and calls the count and price rules as static
// functions, with no server and no open dialog. Parse takes the level's map together with the
// prestige awards it may refer to, which this helper builds; UpdateDynamicData then takes an
// existing record and a newer map and returns another record. Awards are shared pointers, so
// comparing two of them tells whether they are the same object, not whether their contents agree.
// The default count of 1 is enough except where the price text prints it.
std::shared_ptr<AwardData> Award(ResourceType type, int id, int64_t count = 1) {
    auto a = std::make_shared<AwardData>();
    a->ResType = type;
    a->ResId = id;
    a->Count = count;
    return a;
}

class TrainPointRecordsTest : public testing_support::EngineTest {};

TEST_F(TrainPointRecordsTest, AnEmptyMapGivesTheDefaults) {
    // An empty map still gives a usable record rather than null, and its surplus is 0 - 0.
    auto level = TrainPointLevelData::Parse(eng::Json::object(), {});
    EXPECT_EQ(level->Id, "");
    EXPECT_EQ(level->Name, "");
    EXPECT_EQ(level->Img, "");
    EXPECT_EQ(level->AnchorPos, "");
    EXPECT_EQ(level->UnlockMapId, 0);
    EXPECT_EQ(level->SweepNumTotal, 0);
    EXPECT_EQ(level->SweepNumUsed, 0);
    EXPECT_EQ(level->PurchaseNumUsed, 0);
    EXPECT_FALSE(level->IsUnlock);
    EXPECT_FALSE(level->IsCloud);
    EXPECT_TRUE(level->UncertaintyAwardList.empty());
    EXPECT_EQ(level->SurplusSweepNum(), 0);
}

// The text "1" counts like the number 1, but the boolean true does not, so the flag is not a plain
// test for truth.
TEST_F(TrainPointRecordsTest, OnlyTheIntegerOneMakesACloudLevel) {
    const struct {
        eng::Json value;
        bool cloud;
    } cases[] = {{1, true}, {"1", true}, {2, false}, {0, false}, {true, false}, {"yes", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(TrainPointLevelData::Parse({{"isCloud", c.value}}, {})->IsCloud, c.cloud);
    }
}

TEST_F(TrainPointRecordsTest, ARandomAwardIsTheFirstPrestigeAwardOfItsTypeAndId) {
    // The last two entries have the same type and id, so the pointer check below can tell the
    // first match from the second.
    const AwardData::List prestige = {Award(ResourceType::COMMON, 2), Award(ResourceType::SKILLBOOK, 3),
                                      Award(ResourceType::SKILLBOOK, 3)};
    const eng::Json map = {{"id", "7"},
                           {"sweepNumTotal", "5"},
                           {"sweepNumUsed", 7},
                           {"uncertaintyAwardList",
                            {{{"type_id", "7_3"}, {"min_max", "1~3"}}, {{"type_id", "5_2"}}, {{"type_id", "5_9"}, {"min_max", "4~5"}}}}};
    auto level = TrainPointLevelData::Parse(map, prestige);
    EXPECT_EQ(level->SurplusSweepNum(), -2) << "used above total stays negative";
    ASSERT_EQ(level->UncertaintyAwardList.size(), 2u) << "an award missing from the list is left out";
    // "7_3" is split into type 7, the skill book, and id 3. That matches entries 1 and 2, and
    // entry 1 is taken.
    EXPECT_EQ(level->UncertaintyAwardList[0]->PrestigeAward, prestige[1]);
    EXPECT_EQ(level->UncertaintyAwardList[0]->minToMaxNumber, "1~3");
    EXPECT_EQ(level->UncertaintyAwardList[0]->MinMax(), (std::pair<int, int>{1, 3}));
    EXPECT_EQ(level->UncertaintyAwardList[1]->PrestigeAward, prestige[0]);
    // An award without min_max is kept, with an empty text and the range 0 to 0; only an unmatched
    // award such as 5_9 is dropped.
    EXPECT_EQ(level->UncertaintyAwardList[1]->minToMaxNumber, "");
    EXPECT_EQ(level->UncertaintyAwardList[1]->MinMax(), (std::pair<int, int>{0, 0}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "5_9"));
}

TEST_F(TrainPointRecordsTest, TheUpdateKeepsTheStaticFieldsAndReadsOnlyTheCounts) {
    const AwardData::List prestige = {Award(ResourceType::COMMON, 2)};
    auto old = TrainPointLevelData::Parse({{"id", "7"},
                                           {"name", "n"},
                                           {"img", "i"},
                                           {"anchorPos", "0.2,0.4"},
                                           {"unlockMapId", 301},
                                           {"sweepNumTotal", 5},
                                           {"isCloud", 1},
                                           {"uncertaintyAwardList", {{{"type_id", "5_2"}, {"min_max", "1~2"}}}}},
                                          prestige);
    // The map tries to change the id, name, image and map as well, to show that these are ignored.
    // No prestige list is passed, so the random awards can only come from the old record.
    auto updated = TrainPointLevelData::UpdateDynamicData(
        *old, {{"id", "8"}, {"name", "x"}, {"img", "y"}, {"unlockMapId", 9}, {"sweepNumTotal", 10},
               {"sweepNumUsed", 3}, {"purchaseNumUsed", 1}, {"isUnlock", true}});
    EXPECT_NE(updated, old);
    EXPECT_EQ(updated->Id, "7");
    EXPECT_EQ(updated->Name, "n");
    EXPECT_EQ(updated->Img, "i");
    EXPECT_EQ(updated->AnchorPos, "0.2,0.4");
    EXPECT_EQ(updated->UnlockMapId, 301);
    EXPECT_EQ(updated->UncertaintyAwardList, old->UncertaintyAwardList);
    EXPECT_EQ(updated->SweepNumTotal, 10);
    EXPECT_EQ(updated->SweepNumUsed, 3);
    EXPECT_EQ(updated->PurchaseNumUsed, 1);
    EXPECT_TRUE(updated->IsUnlock);
    // The old record was a cloud level, but the flag is read from the update along with the
    // counts. An update that omits it therefore clears it.
    EXPECT_FALSE(updated->IsCloud) << "an absent flag is its default";
    // Code still holding the old record keeps seeing the earlier counts and has to take the
    // returned one.
    EXPECT_EQ(old->SweepNumTotal, 5) << "the old record is unchanged";
}

TEST_F(TrainPointRecordsTest, ASweepResultReadsItsExperienceOnlyWithAnAward) {
    auto full = AdvSweepAwardData::Parse("t", {{"awardRes", {{"addResource", 1}}}, {"playerExpUpInfoDic", {{"beginNum", 3}}}});
    EXPECT_EQ(full->Title, "t");
    EXPECT_EQ(full->AwardRes, (eng::Json{{"addResource", 1}}));
    EXPECT_EQ(full->PlayerExpUpInfoDic, (eng::Json{{"beginNum", 3}}));
    // Experience is supplied here without awardRes, and the parser leaves both fields null.
    auto bare = AdvSweepAwardData::Parse("u", {{"playerExpUpInfoDic", {{"beginNum", 3}}}});
    EXPECT_TRUE(bare->AwardRes.is_null());
    EXPECT_TRUE(bare->PlayerExpUpInfoDic.is_null());
}

TEST_F(TrainPointRecordsTest, TheMultipleSweepIsTheSurplusUpToNineElseTen) {
    // From 1 to 9 the surplus itself is used, and 12 is capped at 10. Zero also gives 10, while a
    // negative surplus such as -2 comes back unchanged.
    const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {9, 9}, {10, 10}, {12, 10}, {0, 10}, {-2, -2}};
    for (auto [surplus, n] : cases) EXPECT_EQ(AdvTrainLevelSweepDialogCtrl::MultipleSweepCount(surplus), n) << surplus;
}

TEST_F(TrainPointRecordsTest, ThePriceStepStopsAtTheLastConfiguredStep) {
    const struct {
        int used;
        size_t steps;
        int step;
    } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 3}, {3, 3, 3}, {7, 3, 3}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(AdvPurchaseSweepNumDialogCtrl::PriceStep(c.used, c.steps), c.step) << c.used;
}

TEST_F(TrainPointRecordsTest, ThePriceTextIsEveryTripleJoinedByCommas) {
    // Each award adds its type, id and count in that order, with the same comma inside and between
    // triples, so a reader has to take the values three at a time.
    EXPECT_EQ(AdvPurchaseSweepNumDialogCtrl::CostAwardStr({Award(ResourceType::COMMON, 2, 60), Award(ResourceType::SKILLBOOK, 3, 4)}),
              "5,2,60,7,3,4");
    EXPECT_EQ(AdvPurchaseSweepNumDialogCtrl::CostAwardStr({}), "");
}

}  // namespace
