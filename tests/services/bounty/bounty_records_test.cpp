// The bounty records: the level-up progress with its per-rarity caps, the
// mission record's reads and state rule on server time, and the level
// dialogs' rows, rarity groups and condition text.
#include <string>
#include <vector>

#include "app/Startup.h"
#include "tests/services/bounty/bounty_fixture.h"

namespace bounty_testing {
namespace {

using R = BountyListMissionRarity;

// Feeds JSON replies built by Level and Mission through the two Parse functions, then checks the
// records directly or through the level dialogs drawn from them. A record joins a reply with its
// config row, and a failure on either side gives a null pointer and an error line in the captured
// log. Reading a level's progress also sorts its conditions, and the detail dialog's condition
// text follows that order. Mission state depends on the server clock, so one test sets the device
// and server clocks apart.
TEST_F(BountyTest, TheProgressSortsTheConditionsAndCapsEachRarityKeyOnItsOwn) {
    struct Case {
        const char* name;
        int level;  // its row's conditions
        // Keys are rarities written as strings, values are the missions done at that rarity.
        eng::Json completed;
        std::vector<R> sorted;
        int progress, upgradeNum;
    };
    // Level 2 asks "4:1;3:2;5"; level 1 asks "5"; level 3 asks nothing.
    const std::vector<Case> cases{
        {"mixed rarities", 2, {{"2", 3}, {"3", 1}, {"4", 2}}, {R::Orange, R::Purple, R::None}, 6, 8},
        {"any rarity alone", 1, {{"1", 2}, {"4", 4}}, {R::None}, 6, 5},
        {"no condition", 3, {{"4", 2}}, {}, 0, 0},
    };
    // The mixed case asks 1 + 2 + 5 = 8, and its 3 + 1 + 2 = 6 missions done give a progress of 6.
    // With "5" alone, the counts 2 and 4 both stay under the cap of 5, so they add up to 6:
    // progress can exceed the number asked and is not clamped to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = BountyListData::Parse(Level(c.level, 1, c.completed));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->RequestedCompletedMissionNum(), c.progress);
        EXPECT_EQ(level->UpgradeMissionNum(), c.upgradeNum);
        std::vector<R> sorted;
        // Read after RequestedCompletedMissionNum, because that call does the sorting and this
        // getter shows what it left behind.
        for (const auto& condition : level->UpgradeConditions()) sorted.push_back(condition.MissionRarity());
        EXPECT_EQ(sorted, c.sorted) << "the sorted order stays in the record";
    }
    // "3:2" with {3:1, 4:5}: the cap is per key, so 1 + 2.
    BountyListUpgradeCondition purple("3:2");
    EXPECT_EQ(purple.MissionRarity(), R::Purple);
    EXPECT_EQ(purple.NeedNum(), 2);
    // Without a colon the whole string is the number needed, and the rarity becomes None, which
    // accepts missions of any rarity.
    BountyListUpgradeCondition any("5");
    EXPECT_EQ(any.MissionRarity(), R::None);
    EXPECT_EQ(any.NeedNum(), 5);
}

TEST_F(BountyTest, ALevelRecordReadsItsRowAndAnUnreadableOneIsNone) {
    auto level = BountyListData::Parse(Level(2, 3));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Title(), "Hunter");
    EXPECT_EQ(level->LvImg(), "lv2");
    EXPECT_EQ(level->MaxMissionNum(), 5);
    EXPECT_EQ(level->TodayCompleteMissionNum(), 3);
    // Asserted rather than expected, since the next two lines index into the list.
    ASSERT_EQ(level->RefreshCost().size(), 2u);
    EXPECT_EQ(level->RefreshCost()[0]->ResName.value_or(""), "元宝");
    EXPECT_EQ(level->RefreshCost()[1]->Count, 2);

    // Three separate ways to fail: a key missing from the reply, a level that is not a number, and
    // level 9, whose reply is left intact.
    eng::Json noKey = Level(2, 3);
    noKey.erase("resetTime");
    eng::Json badNumber = Level(2, 3);
    badNumber["level"] = "two";
    for (const eng::Json& bad : {noKey, badNumber, Level(9, 0)}) {
        // Cleared for each record, or the error logged for an earlier one would satisfy the check
        // below.
        log->clear();
        EXPECT_EQ(BountyListData::Parse(bad), nullptr) << bad.dump();
        EXPECT_TRUE(logged(eng::LogLevel::Error, "bounty level record not read")) << bad.dump();
    }
}

TEST_F(BountyTest, AMissionRecordKeepsOwnedCardsTheFirstAwardAndCompletesOnServerTime) {
    // The mission ends 60 seconds ahead of server time. The card "gone" is not among the player's
    // cards, so it drops out of the list without failing the record.
    auto m = BountyListMissionData::Parse(Mission("g1", "m1", 4, 1, kNow + 60, {"c1", "gone"}, false));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->SendedCardList().size(), 1u);
    EXPECT_EQ(m->SendedCardList()[0]->pcid, "c1");
    ASSERT_NE(m->Award(), nullptr);
    EXPECT_EQ(m->Award()->ResId, 1);
    EXPECT_EQ(m->Award()->Count, 100);
    EXPECT_EQ(m->Rarity(), R::Blue);
    EXPECT_EQ(m->Name(), "Scout");
    EXPECT_EQ(m->RequiredTime(), 150);
    EXPECT_EQ(m->LimitedStarNum(), 3);
    EXPECT_EQ(m->LimitedStarCardRequiredNum(), 2);
    // Repeated countries are kept: {2, 2} stays two entries and is not reduced to a set.
    EXPECT_EQ(m->RequiredCountryArray(), (std::vector<int>{2, 2}));
    EXPECT_FALSE(m->IsChecked());
    EXPECT_EQ(m->MissionState(), BountyListMissionState::Underway);

    // The device clock is ignored: only the server's counts.
    eng::wall_clock::set_manual((kNow + 10'000) * 1000);
    // The device clock now stands 9,940 seconds past the mission's end, yet the state does not
    // move.
    EXPECT_EQ(m->MissionState(), BountyListMissionState::Underway);
    // Server time lands exactly on the end, which pins the boundary: a mission is complete at its
    // end second, not one second later.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow + 60));
    m->RefreshState();
    EXPECT_EQ(m->MissionState(), BountyListMissionState::Completed);

    // The reply still says state 1, but its end has passed, so building the record must apply the
    // time rule without waiting for RefreshState.
    eng::Json past = Mission("g2", "m2", 0, 1, kNow - 5);
    // The flag arrives as text with a capital T, not as a JSON boolean.
    past["isChecked"] = "True";
    auto done = BountyListMissionData::Parse(past);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->MissionState(), BountyListMissionState::Completed) << "already past its end when built";
    EXPECT_TRUE(done->IsChecked());
    EXPECT_EQ(done->LimitedStarNum(), 0) << "0,0: no star rule";
    EXPECT_TRUE(done->RequiredCountryArray().empty()) << "an empty cell: no country rule";

    eng::Json noAward = Mission("g3", "m2", 0, 0);
    noAward["award"] = "";
    auto bare = BountyListMissionData::Parse(noAward);
    // A mission with no award is still a valid record. Award() is then null, so callers must test
    // it before reading ResId or Count.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Award(), nullptr);
}

TEST_F(BountyTest, AMissionRecordThatDoesNotReadIsNoneAndNamesItsId) {
    // The three bad records keep their "_id", which is what lets the error name the mission that
    // failed.
    eng::Json noState = Mission("g1", "m1", 0, 0);
    noState.erase("state");
    eng::Json badPos = Mission("g2", "m1", 0, 0);
    badPos["posIndex"] = "x";
    const eng::Json noRow = Mission("g3", "m9", 0, 0);
    for (const eng::Json& bad : {noState, badPos, noRow}) {
        log->clear();
        EXPECT_EQ(BountyListMissionData::Parse(bad), nullptr) << bad.dump();
        EXPECT_TRUE(logged(eng::LogLevel::Error, "bounty mission " + bad["_id"].get<std::string>() + " not read"))
            << bad.dump();
    }
}

TEST_F(BountyTest, TheDeveloperCompletionWorksInADebugBuildOnly) {
    // ReleaseWithGM is in the list to show that a GM build does not count as a debug build here.
    for (ZRBuildType type : {ZRBuildType::Release, ZRBuildType::ReleaseWithGM, ZRBuildType::Debug}) {
        ZRBuildConfig config;
        config.buildType = type;
        // The build type is global state, so it has to be set before ChangeState consults it.
        Startup::SetBuildConfig(config);
        auto m = BountyListMissionData::Parse(Mission("g1", "m1", 0, 1));
        ASSERT_NE(m, nullptr);
        m->ChangeState();
        // Compares two booleans, so it checks both directions: Debug completes the mission, and
        // the other two types leave it uncompleted.
        EXPECT_EQ(m->MissionState() == BountyListMissionState::Completed, type == ZRBuildType::Debug)
            << static_cast<int>(type);
    }
}

TEST_F(BountyTest, TheDetailDialogShowsTheNextLevelOnlyWhereItHasARow) {
    struct Case {
        int level;
        bool next;
        std::vector<bool> groups;  // of the current level's container
    };
    // Level 3 is the highest row, so its dialog has no next level to compare with and hides both
    // the arrow and the next container.
    for (const Case& c : {Case{2, true, {true, false, true}}, Case{3, false, {true, true, true}}}) {
        SCOPED_TRACE(c.level);
        auto record = BountyListData::Parse(Level(c.level, 0, {{"3", 4}, {"2", 1}}));
        ASSERT_NE(record, nullptr);
        auto d = BountyListLevelDetailDialogCtrl::Show(record);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ChangeArrowImg->owner().active_self(), c.next);
        EXPECT_EQ(d->NextLvDetailContainer->active_self(), c.next);
        EXPECT_EQ(d->CurLvTitleText->text, record->Title());
        EXPECT_EQ(d->ClickTipsText->text, "T251");
        std::vector<bool> shown;
        // Child order is the group index, so the container's children must not be reordered
        // without changing the lookup.
        auto& pool = d->CurLvCanTakeMissionRarityContainer->transform();
        for (int i = 0; i < pool.child_count(); ++i) shown.push_back(pool.child(i).owner().active_self());
        // A pool value picks its group by integer halving: 0 and 1 both fall in group 0, 2 in
        // group 1 and 4 in group 2.
        EXPECT_EQ(shown, c.groups) << "pool 0,1,4 shows groups 0 and 2; 0,2,4 shows 0, 1 and 2";
        if (c.next) {
            EXPECT_EQ(d->NextLvTitleText->text, "Master");
        }
    }
}

TEST_F(BountyTest, TheConditionTextListsTheConditionsByRarityWithTheirColouredNames) {
    // Level 2: Orange 1, Purple 2, any 5, after the progress read sorted them.
    auto record = BountyListData::Parse(Level(2, 0, {{"4", 1}}));
    ASSERT_NE(record, nullptr);
    auto d = BountyListLevelDetailDialogCtrl::Show(record);
    ASSERT_NE(d, nullptr);
    // The lookup echoes each key with its arguments in brackets, so this pins both the argument
    // order, number then name, and the comma between conditions.
    EXPECT_EQ(d->UpgradeConditionText->text,
              "T261T260[1|<color=#FF7F00>T258</color>],T260[2|<color=#7F00FF>T257</color>],T260[5|T259]");
    // One orange mission done, out of 1 + 2 + 5 asked.
    EXPECT_EQ(d->CompletedMissionNumText->text, "1/8");
    EXPECT_FLOAT_EQ(d->UpgradeFillImg->fill_amount(), 1.f / 8);
    EXPECT_EQ(d->UpgradeConditionTitleText->text, "T253");
    // Blue and any, as the board's first levels ask.
    EXPECT_EQ(bounty_list::RarityName(R::Blue), "<color=#007FFF>T256</color>");
    EXPECT_EQ(bounty_list::RarityName(R::None), "T259");
    // A value outside the enumerators gets the same uncoloured text as None, not an empty name.
    EXPECT_EQ(bounty_list::RarityName(static_cast<R>(7)), "T259");
    // A level whose conditions are none: a zero fill, no division.
    auto top = BountyListData::Parse(Level(3, 0));
    auto d3 = BountyListLevelDetailDialogCtrl::Show(top);
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->CompletedMissionNumText->text, "0/0");
    EXPECT_FLOAT_EQ(d3->UpgradeFillImg->fill_amount(), 0.f);
}

TEST_F(BountyTest, TheLevelUpDialogShowsThePreviousLevelOnlyWhereItHasARow) {
    // Level 1 has no level below it, while level 2 has "Novice".
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        auto d = BountyListUpgradeDialogCtrl::Show(BountyListData::Parse(Level(level, 0)));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ClickTipsText->text, "T279");
        EXPECT_EQ(d->CanTakeMissionRarityTitle1->text, "T280");
        EXPECT_EQ(d->PreLvTitleText->text, level == 1 ? "text" : "Novice") << "the template's text stays at the lowest";
        auto& pre = d->PreLvCanTakeMissionRarityContainer->transform();
        // The groups of the previous level follow the same rule as its title: with no previous
        // row, nothing is switched on.
        EXPECT_EQ(pre.child(0).owner().active_self(), level == 2);
    }
    // A tap on the backdrop closes the dialog.
    auto d = BountyListUpgradeDialogCtrl::Show(BountyListData::Parse(Level(2, 0)));
    ASSERT_NE(d, nullptr);
    bool closed = false;
    // The listener has to be attached before the tap, and it writes to a local that outlives the
    // closing.
    d->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([&closed] { closed = true; }));
    d->MaskRawImg->owner().get<eng::Button>()->on_click.invoke();
    // The callback belongs to the end of the closing, so time must pass before it is checked.
    advance(2);
    EXPECT_TRUE(closed);
}

TEST_F(BountyTest, ARarityPoolValueWithoutItsGroupIsLoggedAndSkipped) {
    auto parent = eng::SceneObject::create("pool");
    // Both groups start hidden, so an active one can only come from the call under test.
    for (int i = 0; i < 2; ++i) eng::SceneObject::create("g", &parent->transform())->set_active(false);
    // Halving gives 1 to group 0, 9 to group 4, which does not exist, and 2 to group 1. The valid
    // 2 comes last to prove that the loop carries on after both bad values.
    ConfigTable table{"t_pool", {"missionQualityPool"}, {{"1,9,x,2"}}};
    testing_support::OpenConfigDb(device_root / "pool.db", {table});
    bounty_list::ShowMissionRarity(parent.get(), ZRSqlite::inst().SqlQueryOne("select * from t_pool"));
    EXPECT_TRUE(parent->transform().child(0).owner().active_self());
    EXPECT_TRUE(parent->transform().child(1).owner().active_self());
    EXPECT_TRUE(logged(eng::LogLevel::Error, "no group 4 for 9"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "\"x\" is no integer"));
}

}  // namespace
}  // namespace bounty_testing
