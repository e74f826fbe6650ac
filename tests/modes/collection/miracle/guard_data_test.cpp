// The guard records and what is derived from them: the module's records, the
// hole table, the prices and awards, and the replies of the guard commands
// against the game server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "modes/collection/miracle/MiracleGuardProtocol.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"

namespace {

using miracle_testing::GuardMap;
using Rule = testing_support::GameServerPeer::Rule;

// Drives the guard records from the server's map to what the screens read. A map goes through the
// module's Init, which makes a new record or keeps the old one, and a separate hole builder then
// fills that record's hole table. Tests of table readers and of placements therefore need both
// steps, in that order. The later tests send commands through a scripted peer and hand the reply
// to an apply function, which changes the module's record, replaces it, or leaves it alone on
// refusal.
class GuardDataTest : public miracle_testing::MiracleTest {
protected:
    // The record of building "1" after `map`, with its hole table built.
    std::shared_ptr<MirBuildingGuardPlayerData> Take(const eng::Json& map) {
        module->Init(map);
        auto data = module->GetData("1");
        // Init leaves ItemDataDic empty, so lookups by hole id would find nothing without this
        // build. A rejected first map gives no record, and the null goes back to the caller.
        if (data) holes.Build(*data, "192");
        return data;
    }
    // One builder serves all Take calls of a test, so its holeIndex, the highest open hole seen,
    // carries over from one record to the next.
    MiracleGuardHoles holes;
};

TEST_F(GuardDataTest, TheModuleKeepsTheFirstRowOfAnIdAndReplacesRecordsWhole) {
    EXPECT_EQ(module->GetConfig().Keys(), (std::vector<std::string>{"1", "2"}));
    ASSERT_TRUE(module->GetInfo("1"));
    EXPECT_EQ(module->GetInfo("1")->name, "奇迹") << "the later row of id 1 is ignored";
    EXPECT_FALSE(module->GetInfo("9"));

    // A null map and an empty object are both passed over without making a record.
    module->Init(nullptr);
    module->Init(eng::Json::object());
    EXPECT_FALSE(module->GetData("1"));

    module->Init(GuardMap(2));
    const auto old = module->GetData("1");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->BuildId, "1");
    EXPECT_EQ(old->PlayerId, "me");
    EXPECT_EQ(old->Level, 2);
    EXPECT_EQ(old->LastGetTime, 7);
    EXPECT_EQ(old->refreshTime, 86400);
    // Level 2 picks entry 1 of the list, which is 4; level 3 below picks entry 2, which is 5.
    EXPECT_EQ(old->MaxFreeCount(), 4) << "entry level - 1 of \"3;4;5\"";
    EXPECT_EQ(old->ItemDataDic.Count(), 0) << "the hole table is built by the view";

    module->Init(GuardMap(3, {5001, 0, 0, -1, -1, -1}, 1, 2, /*asText=*/true));
    const auto now = module->GetData("1");
    ASSERT_TRUE(now);
    // Init swaps in a new object instead of writing into the old one. Whoever still holds the old
    // pointer keeps level 2 and 3 free prayers, and has to call GetData again to see the change.
    EXPECT_NE(now, old);
    EXPECT_EQ(now->Level, 3) << "numbers are read from their text too";
    EXPECT_EQ(now->FreeCount, 1);
    EXPECT_EQ(now->MaxFreeCount(), 5);
    EXPECT_EQ(old->Level, 2) << "a holder of the old record sees it unchanged";
    EXPECT_EQ(old->FreeCount, 3);

    // Unlike Init, RefreshData writes into the current record, so the pointer taken before the
    // call sees the free count fall to 0.
    module->RefreshData("1");
    EXPECT_EQ(now->FreeCount, 0);
    module->RefreshData("2");  // no record: nothing
    EXPECT_FALSE(module->GetData("2"));

    // Leaving drops the player's records only; the rows read from the configuration survive for
    // the next entry.
    module->OnExit();
    EXPECT_FALSE(module->GetData("1"));
    EXPECT_TRUE(module->GetInfo("1")) << "the configuration stays";
}

TEST_F(GuardDataTest, AGuardMapThatLacksAKeyOrANumberIsRejectedAndTheOldRecordStays) {
    module->Init(GuardMap(2));
    const auto kept = module->GetData("1");
    struct Case {
        const char* key;
        eng::Json value;  // null: the key is removed
    };
    // Each row spoils one field of an otherwise good map: missing, text that is no whole number
    // such as "9x", a fraction, or a card list that is not an array.
    const std::vector<Case> cases = {{"level", nullptr},     {"level", "two"},      {"freeCount", 1.5},
                                     {"coArr", nullptr},     {"coArr", "1,2"},      {"buildId", nullptr},
                                     {"treeValue", "9x"},    {"lastGetTime", nullptr}};
    for (const Case& c : cases) {
        // The JSON value is dumped into the trace because one key appears in several rows.
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        eng::Json map = GuardMap(3);
        // A null value stands for removal here, so the table cannot express a key that is present
        // with a null value.
        if (c.value.is_null()) map["playerData"].erase(c.key);
        else map["playerData"][c.key] = c.value;
        // Without the clear, an error logged for an earlier row with the same key would satisfy
        // this row's check.
        log->clear();
        module->Init(map);
        // Comparing pointers shows that the rejected map neither replaced the record nor left a
        // half-read one in its place.
        EXPECT_EQ(module->GetData("1"), kept);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string("\"") + c.key + "\""));
    }
    eng::Json noTime = GuardMap(3);
    // refreshTime sits beside playerData and not inside it, so the loop above cannot reach it and
    // it is tried on its own.
    noTime.erase("refreshTime");
    module->Init(noTime);
    EXPECT_EQ(module->GetData("1"), kept);
    EXPECT_EQ(module->GetData("1")->Level, 2);
}

TEST_F(GuardDataTest, FreeCountsOutsideTheListAreZeroWithAWarning) {
    struct Case {
        int level;
        int want;
        bool warned;
    };
    // The list has three entries, so levels 1 to 3 read 3, 4 and 5. Level 0 would be entry -1 and
    // level 4 entry 3; both fall outside and give 0.
    for (const Case& c : {Case{1, 3, false}, Case{2, 4, false}, Case{3, 5, false}, Case{0, 0, true}, Case{4, 0, true}}) {
        SCOPED_TRACE(c.level);
        log->clear();
        EXPECT_EQ(mira_guard::FreeCountAt("3;4;5", c.level), c.want);
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "freeCount"), c.warned);
    }
}

TEST_F(GuardDataTest, TheHoleTableFollowsTheCardListAndTheOwnedCards) {
    const auto first = Own("pc1", 5002);
    Own("pc2", 5002);  // a second card of the same id
    // The fourth card is given as text and still reads as 5002. In this list 0 is an open, empty
    // hole and -1 a locked one.
    auto data = Take(GuardMap(2, {5001, 0, -1, "5002", -1, -1}));
    ASSERT_TRUE(data);
    // The table's keys are the hole item ids in hole order, one for each of the six entries,
    // locked holes included.
    EXPECT_EQ(data->ItemDataDic.Keys(),
              (std::vector<std::string>{"8192001", "8192002", "8192003", "8192004", "8192005", "8192006"}));
    const auto& hole1 = *data->ItemDataDic.Find("8192001");
    EXPECT_EQ(hole1->Index, 0);
    EXPECT_EQ(hole1->NowCardId, 5001);
    // The card id is kept even when no owned card matches it, so readers of CardModel must allow
    // for null while NowCardId is positive.
    EXPECT_FALSE(hole1->CardModel) << "5001 is not owned";
    EXPECT_EQ((*data->ItemDataDic.Find("8192002"))->NowCardId, 0);
    EXPECT_EQ((*data->ItemDataDic.Find("8192003"))->NowCardId, -1);
    EXPECT_EQ((*data->ItemDataDic.Find("8192004"))->CardModel, first) << "the first card of an id wins";
    // The last entry that is not -1 is at index 3, although the hole at index 2 is still locked.
    // Gaps do not stop the count.
    EXPECT_EQ(holes.holeIndex, 3);

    // A later build with fewer open holes never lowers it.
    data = Take(GuardMap(2));
    EXPECT_EQ(holes.holeIndex, 3);
    // A new builder starts without the earlier maximum, so the same record gives 1: holes 0 and 1
    // are open and the rest locked.
    MiracleGuardHoles fresh;
    fresh.Build(*data, "192");
    EXPECT_EQ(fresh.holeIndex, 1);

    // The start value 7 is neither result, so both writes to the out parameter show: 0 for a card
    // that is found and -1 for one that is not.
    int index = 7;
    EXPECT_EQ(data->GetItemDataKeyByCardId(5001, index), "8192001");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(data->GetItemDataKeyByCardId(4242, index), "");
    EXPECT_EQ(index, -1);
    data = Take(GuardMap(2, {0, 5001, 5001, -1, -1, -1}));
    EXPECT_EQ(data->GetItemDataKeyByCardId(5001, index), "8192002") << "the first of two holes";
    EXPECT_EQ(index, 1);
}

TEST_F(GuardDataTest, ACardValueThatIsNoCardIdCountsAsLockedWithAWarning) {
    // A value below -1, a text that is no number and a fraction are each read as locked. Unlike a
    // missing key, they do not reject the map, and the later entries still count: the 0 at index 3
    // sets holeIndex to 3.
    auto data = Take(GuardMap(2, {-2, "x", 1.5, 0, -1, -1}));
    ASSERT_TRUE(data);
    for (const char* key : {"8192001", "8192002", "8192003"}) EXPECT_EQ((*data->ItemDataDic.Find(key))->NowCardId, -1);
    EXPECT_EQ((*data->ItemDataDic.Find("8192004"))->NowCardId, 0);
    EXPECT_EQ(holes.holeIndex, 3);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "read as locked"));
}

TEST_F(GuardDataTest, TheFixedIdsAndTheBoard) {
    EXPECT_EQ(mira_guard::HoleItemId("192", 0), "8192001");
    EXPECT_EQ(mira_guard::SquareItemId("192", 0), "8192200");
    EXPECT_EQ(mira_guard::SquareItemId("192", 25), "8192225");
    EXPECT_EQ(mira_guard::NpcItemId("192", 3), mira_guard::kLogNpcId);
    EXPECT_EQ(mira_guard::TreeItemId("192"), mira_guard::kTreeId);
    EXPECT_EQ(mira_guard::DoorItemId("192"), "4192001");
    EXPECT_EQ(mira_guard::MapId("1"), "192");
    EXPECT_EQ(mira_guard::MapId("7"), "");
    std::string board;
    // The range runs one step past each end of the board, squares 0 to 25, so the first and last
    // characters show that -1 and 26 give no hole.
    for (int s = -1; s <= 26; ++s) {
        const std::string hole = mira_guard::HoleItemIdOfSquare(s);
        // The seventh character of a hole id such as "8192001" is its number, which gives one
        // character per square and makes the board readable as a string.
        board += hole.empty() ? "." : hole.substr(6);
    }
    // Read from square -1: squares 1 to 3 belong to hole 1, 4 to 6 to hole 2, 9 to 11 to hole 3,
    // 14 to 16 to hole 4, 17 to 19 to hole 5 and 22 to 24 to hole 6. Squares such as 0, 7 and 25
    // have none.
    EXPECT_EQ(board, "..111222..333..444555..666..");
    EXPECT_EQ(mira_guard::ColourValue("0"), 100);
    EXPECT_EQ(mira_guard::ColourValue("3"), 2);
    EXPECT_EQ(mira_guard::ColourValue("4"), std::nullopt);
}

TEST_F(GuardDataTest, UnitsAreSetUpByTheirItemIdAndASquareOffTheBoardGetsNothing) {
    using mira_guard::GuardUnitKind;
    struct Case {
        const char* id;
        GuardUnitKind kind;
        std::optional<int> square;
    };
    // The kind and the square are decided separately. "8192299" and "81922x1" still count as
    // squares by the start of their id, but 99 is past 25 and "x1" is no number, so neither gets
    // an index. An id of another map, "3193001", is of no guard kind.
    for (const Case& c : {Case{"3192001", GuardUnitKind::Tree, {}}, Case{"4192001", GuardUnitKind::Door, {}},
                          Case{"8192101", GuardUnitKind::Npc, {}}, Case{"8192200", GuardUnitKind::Square, 0},
                          Case{"8192225", GuardUnitKind::Square, 25}, Case{"8192299", GuardUnitKind::Square, {}},
                          Case{"81922x1", GuardUnitKind::Square, {}}, Case{"8192001", GuardUnitKind::Other, {}},
                          Case{"3193001", GuardUnitKind::Other, {}}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(mira_guard::UnitKindOf("192", c.id), c.kind);
        // A square index is asked for square ids only; the other kinds carry no expectation for
        // it.
        if (c.kind != GuardUnitKind::Square) continue;
        log->clear();
        EXPECT_EQ(mira_guard::SquareIndexOf(c.id), c.square);
        // The warning must come exactly when there is no index, so a good square that warns fails
        // as well.
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "off the board"), !c.square);
    }
}

TEST_F(GuardDataTest, PricesAwardsPreviewAndGains) {
    Hold(1, 150);
    // No free prayer is left and ChargeCount is 5 of 5. A paid prayer lowers that count, so 5
    // means none has been paid for yet.
    auto data = Take(GuardMap(2, {5001, 0, -1, -1, -1, -1}, 0, 5));
    ASSERT_TRUE(data);
    auto cost = mira_guard::PaidPrayCostOf(*data);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->max, 5);
    EXPECT_EQ(cost->cost.type, 5);
    EXPECT_EQ(cost->cost.id, 1);
    EXPECT_EQ(cost->cost.count, 100) << "the first paid prayer costs the base";
    EXPECT_EQ(cost->owned, 150);
    data->ChargeCount = 0;
    // The price depends on how many of the 5 are used: 100 with none used, 200 with all used.
    EXPECT_EQ(mira_guard::PaidPrayCostOf(*data)->cost.count, 200);

    // Squares 3 and 4 are neighbours on the board but belong to holes 1 and 2. Hole 1 holds card
    // 5001, so its award is for that card; hole 2 is empty, so its award is resource 21.
    EXPECT_EQ(mira_guard::SquareAward(*data, 3), "6,5001,300") << "beside the guarded hole";
    EXPECT_EQ(mira_guard::SquareAward(*data, 4), "5,21,400") << "beside the empty hole";
    EXPECT_EQ(mira_guard::SquareAward(*data, 0), "5,21,0");
    // Square 26 is past the last one and gives an empty text, unlike square 0, which belongs to no
    // hole yet still has an award.
    EXPECT_EQ(mira_guard::SquareAward(*data, 26), "");

    // The text holds twelve awards of three fields each. The first two name card 5001, the guard
    // of the first hole, and the other ten name resource 21.
    EXPECT_EQ(mira_guard::TreePreview(*data),
              "6,5001,200,6,5001,300,5,21,550,5,21,600,5,21,1000,5,21,1100,5,21,1500,5,21,1600,"
              "5,21,1800,5,21,1900,5,21,2300,5,21,2400");

    EXPECT_EQ(mira_guard::LevelGains(*data), (std::vector<std::pair<int, int>>{{5, 50}}));
    // The gains compare a level with the one below it, so level 1 has nothing to compare with and
    // the list is empty.
    data->Level = 1;
    EXPECT_TRUE(mira_guard::LevelGains(*data).empty()) << "no row of level 0";
    // The level is written straight into the record to reach a level without a reward row. Price
    // and award then give an empty result and a warning instead of failing.
    data->Level = 3;
    log->clear();
    EXPECT_FALSE(mira_guard::PaidPrayCostOf(*data)) << "no reward row of level 3";
    EXPECT_EQ(mira_guard::SquareAward(*data, 3), "");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no row of building 1 level 3"));
}

TEST_F(GuardDataTest, TheSecondStopTipIsReadOnlyForASquareOnTheBoard) {
    struct Case {
        int square;
        std::optional<std::string> tip;
    };
    for (const Case& c : {Case{13, "tip42"}, Case{0, "tip40"}, Case{25, "tip43"}, Case{6, "tip41"},
                          Case{26, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.square);
        EXPECT_EQ(mira_guard::SecondStopTip(c.square), c.tip);
    }
    // The log is not cleared between cases, so this shows a warning from the off-board squares as
    // a group, not from each one.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "off the board"));
}

TEST_F(GuardDataTest, TheAwardCacheHoldsTheLastStopAndTheValuesWon) {
    // The two stops differ in resource type and count, so the expected text shows that only the
    // last one, "6,5001,2", is kept.
    const eng::Json two{{"targetData", {{{"index", 3}, {"res", "5,1,10"}}, {{"index", 9}, {"res", "6,5001,2"}}}},
                        {"addPrayValue", 30},
                        {"addGrowthValue", 4},
                        {"treeAward", ""}};
    // The stop comes first, then the prayer value 30 as resource 21 and the growth value 4 as
    // resource 22. An empty tree award adds nothing, not even a comma, while a filled one goes to
    // the end.
    EXPECT_EQ(mira_guard::AwardCacheText(two), "6,5001,2,5,21,30,5,22,4");
    eng::Json tree = two;
    tree["treeAward"] = "5,3,1";
    EXPECT_EQ(mira_guard::AwardCacheText(tree), "6,5001,2,5,21,30,5,22,4,5,3,1");
}

TEST_F(GuardDataTest, APrayerReplyChangesTheCountersAndWritesTheAwardCache) {
    Take(GuardMap(2, {5001, 0, -1, -1, -1, -1}, 3, 5));
    const eng::Json base{{"targetData", {{{"index", 3}, {"res", "5,1,10"}}}},
                         {"addPrayValue", 30},
                         {"addGrowthValue", 4},
                         {"treeValue", 55},
                         {"treeAward", ""}};
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        int free, charge;
    };
    for (const Case& c : {Case{"free", {"free"}, 2, 5}, Case{"charge", {"charge"}, 3, 4}, Case{"neither", {}, 3, 5}}) {
        SCOPED_TRACE(c.name);
        // Each case starts again from 3 free and 5 paid prayers, since the reply of the case
        // before has changed the record.
        Take(GuardMap(2, {5001, 0, -1, -1, -1, -1}, 3, 5));
        // The cache is emptied so that a text left by the previous case cannot pass for this
        // one's; the expected text is the same in all three.
        Cookie::SetPublic(mira_guard::kAwardCacheKey, "");
        eng::Json reply = base;
        // The reply carries only the flag of the counter that was used: "free" takes 3 to 2,
        // "charge" takes 5 to 4, and with neither both stay. The tree value is taken over in every
        // case.
        for (const char* key : c.keys) reply[key] = 1;
        peer.reply_once(mira_guard::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", reply));
        std::optional<mira_guard::PrayResult> result;
        // The callback writes to a local variable, so the test must keep pumping until it has run
        // before it reads the result.
        mira_guard::SendGuardCommand(mira_guard::kRewardPrayExCmd, mira_guard::RewardPrayExArgs(),
                                     [&](const eng::Json& r) { result = mira_guard::ApplyRewardPrayEx(r, "mask"); });
        ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
        EXPECT_FALSE(result->refused);
        // The result hands back the module's current record, so a caller can use it without
        // another GetData.
        ASSERT_EQ(result->data, module->GetData("1"));
        EXPECT_EQ(result->data->FreeCount, c.free);
        EXPECT_EQ(result->data->ChargeCount, c.charge);
        EXPECT_EQ(result->data->TreeValue, 55);
        EXPECT_EQ(Cookie::GetPublic(mira_guard::kAwardCacheKey), "5,1,10,5,21,30,5,22,4");
    }
    EXPECT_EQ(Sent().back()["data"], (eng::Json{{"buildId", "1"}}));
}

TEST_F(GuardDataTest, ARefusedPrayerOnlyToastsAndClosesTheMask) {
    Take(GuardMap(2));
    Cookie::SetPublic(mira_guard::kAwardCacheKey, "");
    const std::string mask = AlertManager::ShowLoading();
    // The reply also carries a free flag and a tree value, to show that an error stops the reply
    // before either is applied: the counts stay at 3 and 40.
    const auto result = mira_guard::ApplyRewardPrayEx({{"error", "no more"}, {"free", 1}, {"treeValue", 9}}, mask);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(module->GetData("1")->FreeCount, 3);
    EXPECT_EQ(module->GetData("1")->TreeValue, 40);
    EXPECT_EQ(Cookie::GetPublic(mira_guard::kAwardCacheKey), "");
    // An empty mask id would make the last check pass without any mask having been opened.
    ASSERT_FALSE(mask.empty());
    EXPECT_TRUE(Toasted("no more"));
    EXPECT_FALSE(LoadingOpen(mask));
}

TEST_F(GuardDataTest, APlacementReplacesTheRecordAndMovesTheHero) {
    const auto hero = Own("pc1", 5001);
    const auto old = Take(GuardMap(2, {5001, 0, -1, -1, -1, -1}));
    // The hero moves from hole 0 to hole 1, so index is the target and removeIndex the hole it
    // leaves. Without a hero the card id is "0", and -1 means that no hole is left.
    eng::Json args = mira_guard::HeroModelCreateArgs(hero, 1, 0);
    EXPECT_EQ(args, (eng::Json{{"buildId", "1"}, {"cardId", "5001"}, {"index", 1}, {"removeIndex", 0}}));
    EXPECT_EQ(mira_guard::HeroModelCreateArgs(nullptr, 1, -1)["cardId"], "0");

    peer.reply_once(mira_guard::kHeroModelCreateCmd, Rule(Rule::Kind::Now, "", GuardMap(2, {0, 5001, -1, -1, -1, -1})));
    std::shared_ptr<MirBuildingGuardPlayerData> placed;
    // A separate flag marks the answer, because a rejected reply also leaves the placed record
    // null.
    bool answered = false;
    mira_guard::SendGuardCommand(mira_guard::kHeroModelCreateCmd, args, [&](const eng::Json& r) {
        placed = mira_guard::ApplyHeroModelCreate(r, holes, "192", hero, 1, 0);
        answered = true;
    });
    ASSERT_TRUE(pump_until([&] { return answered; }));
    EXPECT_EQ(Sent().back()["data"]["cardId"], "5001") << "the card id goes as text";
    ASSERT_TRUE(placed);
    // The placement goes through the module as a whole new record, and its hole table is already
    // built when it is returned.
    EXPECT_EQ(placed, module->GetData("1"));
    EXPECT_NE(placed, old);
    const auto& target = *placed->ItemDataDic.Find("8192002");
    EXPECT_EQ(target->CardModel, hero);
    EXPECT_EQ(target->NowCardId, 5001);
    EXPECT_EQ((*placed->ItemDataDic.Find("8192001"))->NowCardId, 0);
    EXPECT_FALSE((*placed->ItemDataDic.Find("8192001"))->CardModel);
    EXPECT_EQ((*old->ItemDataDic.Find("8192001"))->NowCardId, 5001) << "the old record is unchanged";

    // A reply without "level" keeps the record.
    eng::Json bad = GuardMap(2);
    bad["playerData"].erase("level");
    // The reply fails the same key check as any other map, so null comes back and the module still
    // holds the placement made before.
    EXPECT_FALSE(mira_guard::ApplyHeroModelCreate(bad, holes, "192", hero, 2, 1));
    EXPECT_EQ(module->GetData("1"), placed);
}

TEST_F(GuardDataTest, APaidHoleOpeningRaisesTheLevelOrToasts) {
    auto data = Take(GuardMap(2));
    int applied = 0;
    ResourceSystem::OnResourceUpdateEvent() += [&] { ++applied; };
    EXPECT_EQ(mira_guard::HoleCreateArgs("192", 2), (eng::Json{{"buildId", "1"}, {"mapId", "192"}, {"index", 2}}));
    eng::Json sub = testing_support::CommonGain(1, 300);
    const eng::Json ok{{"ok", "1"}, {"subRes", sub}};
    // An opening, unlike a placement, changes the record it is given: level 2 becomes 3, the third
    // hole goes from -1 to 0, and holeIndex rises from 1 to 2.
    EXPECT_TRUE(mira_guard::ApplyHoleCreate(ok, *data, holes, "192", 2));
    EXPECT_EQ(holes.holeIndex, 2);
    EXPECT_EQ(data->Level, 3);
    EXPECT_EQ((*data->ItemDataDic.Find("8192003"))->NowCardId, 0);
    EXPECT_EQ(applied, 1) << "the deduction is applied";

    // Any check of the reply comes before the changes, so a refusal leaves level and holeIndex as
    // the first opening set them and shows a toast.
    EXPECT_FALSE(mira_guard::ApplyHoleCreate({{"ok", "0"}}, *data, holes, "192", 3));
    EXPECT_EQ(data->Level, 3);
    EXPECT_EQ(holes.holeIndex, 2);
    EXPECT_TRUE(Toasted("T917"));
}

TEST_F(GuardDataTest, TheLogAndTheExtraFunctionSendTheBuildingId) {
    peer.reply_once(mira_guard::kRewardLogCmd, Rule(Rule::Kind::Now, "", eng::Json{{"data", {{{"type", "1"}}}}}));
    eng::Json entries;
    mira_guard::SendGuardCommand(mira_guard::kRewardLogCmd, mira_guard::RewardLogArgs(),
                                 [&](const eng::Json& r) { entries = mira_guard::RewardLogEntries(r); });
    // The entries start as null and a reply without "data" would give an empty array, so null here
    // can only mean that no answer has come.
    ASSERT_TRUE(pump_until([&] { return !entries.is_null(); }));
    EXPECT_EQ(entries, (eng::Json{{{"type", "1"}}}));
    EXPECT_EQ(mira_guard::RewardLogEntries(eng::Json::object()), eng::Json::array());
    EXPECT_EQ(mira_guard::ExtGuardFuncArgs(), (eng::Json{{"buildId", "1"}}));

    peer.reply_once(mira_guard::kRewardLogCmd, Rule(Rule::Kind::Now, "broken"));
    bool failed = false;
    // The success callback is left empty; on a failed command the error callback runs instead, and
    // the log names the command.
    mira_guard::SendGuardCommand(mira_guard::kRewardLogCmd, mira_guard::RewardLogArgs(), {},
                                 [&](const std::string&) { failed = true; });
    ASSERT_TRUE(pump_until([&] { return failed; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, mira_guard::kRewardLogCmd));
}

}  // namespace
