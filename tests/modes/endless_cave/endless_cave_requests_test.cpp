// The cave module's requests against the real game server: digging, hiding
// a mine or a battle, the battle deal, the death tips and the award book.
#include <gtest/gtest.h>

#include "player/AwardData.h"
#include "player/Player.h"
#include "player/ResourceSystem.h"
#include "tests/modes/endless_cave/cave_fixture.h"
#include "tests/player/resource_fixture.h"

namespace {

using namespace cave_testing;

// A resource change that adds 500 gold.
eng::Json CaveGoldChange() { return {{"addResource", {{"common", card_testing::Gains({{5, 2, 1500, 500}})}}}}; }

// Adds a local player and a counter of resource updates to the cave fixture. The counter is how
// the deal tests tell a reply whose resource change was applied from one that was refused.
class CaveRequestsTest : public CaveTest {
protected:
    void SetUp() override {
        // The base comes first, since the player and the event handler are put on top of the
        // environment it prepares.
        CaveTest::SetUp();
        PlayerModel me;
        me.PlayerID = "me";
        Player::InitLocalPlayer(me);
        ResourceSystem::OnResourceUpdateEvent() += [this] { ++resourceUpdates; };
    }
    // Floor 3 with a battle on tile 3 and a mine on tile 9.
    void LoadBattleFloor() {
        // Gives floor 3 a difficulty row of its own. Without it the floor would fall back to an
        // earlier row, as floor 3 takes d1 in the module tests.
        tables.difficulty.push_back(Difficulty("d3", "3"));
        Open();
        // Leaves out 3 and 9, so that the battle and the mine pushed below give each tile id
        // exactly once.
        eng::Json tiles = Tiles({1, 2, 4, 5, 6, 7, 8});
        tiles.push_back(Tile(3, 3, "c1"));
        tiles.push_back(Tile(9, 4, "7000010"));
        ASSERT_TRUE(LoadFloor(3, tiles));
    }
    // Looks the record up afresh at each call. Tile 3 has to exist, because the result of Find is
    // dereferenced unchecked; a tile that is not a battle gives null, which the tests assert
    // against.
    std::shared_ptr<EndlessCaveBattleTileData> BattleOn3() {
        auto tile = *cave->CurFloorCaveTileDataDic().Find(3);
        return std::dynamic_pointer_cast<EndlessCaveBattleTileData>(tile);
    }
    // The deal's outcome with `rule` as the answer.
    std::pair<bool, eng::Json> Deal(const std::shared_ptr<EndlessCaveBattleTileData>& record, int tileId, Rule rule) {
        // Queued before the request goes out, so that this answer is the one the deal gets.
        peer.reply_once(cave_cmd::kPurchaseSkipBattle, std::move(rule));
        // Empty until the callback runs, which keeps "not answered yet" apart from an answer of
        // false with an empty reply.
        std::optional<std::pair<bool, eng::Json>> out;
        cave->BattleDeal(record, tileId, [&](bool ok, const eng::Json& reply) { out.emplace(ok, reply); });
        EXPECT_TRUE(pump_until([&] { return out.has_value(); }));
        EXPECT_EQ(OpenBoxes(), 0);
        return out.value_or(std::pair<bool, eng::Json>{});
    }
    // Pairs of killed and received in the order of the module's list. That list is sorted by
    // floor, so the positions do not follow the entry ids.
    std::vector<std::pair<bool, bool>> Claims() const {
        std::vector<std::pair<bool, bool>> out;
        for (const auto& e : cave->FloorAwardDataList()) out.emplace_back(e->IsBossKilled(), e->IsReceived());
        return out;
    }
    // The award book read with `records` as its claim records.
    bool LoadBook(const eng::Json& records) {
        peer.reply_once(cave_cmd::kGetAwardReceivedRecord, Rule(Rule::Kind::Now, "", eng::Json{{"recordDic", records}}));
        bool done = false;
        const size_t before = boxes.size();
        cave->GetEndlessCaveAwardBookData([&] { done = true; });
        // A refused book does not run the callback, so an error naming the module ends the wait as
        // well.
        EXPECT_TRUE(pump_until([&] { return done || log->has(eng::LogLevel::Error, "EndlessCaveModule"); }));
        // Waits until a new box has been opened and all are closed again, so that the request is
        // over before the caller looks at the entries. The count taken beforehand keeps boxes of
        // earlier requests from satisfying this.
        EXPECT_TRUE(pump_until([&] { return boxes.size() > before && OpenBoxes() == 0; }));
        return done;
    }
    static eng::Json Record(bool killed, bool received) { return {{"isBossKilled", killed}, {"isReceived", received}}; }

    int resourceUpdates = 0;
};

TEST_F(CaveRequestsTest, ADigSendsTheTilesAndAppliesTheRun) {
    ASSERT_TRUE(LoadFloor(1));
    std::vector<bool> outcomes;
    eng::Json dug = Tiles({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // One flag is a JSON boolean and the next a text, as a dig reply goes through the same reading
    // as a floor refresh.
    dug[0]["isExcavated"] = true;
    dug[1]["isExcavated"] = "True";
    peer.reply_once(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "", Reply(Block(1, dug))));
    cave->DigClump({1, 2}, [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return outcomes.size() == 1; }));
    EXPECT_TRUE(TileOf(1).IsExcavated());
    EXPECT_TRUE(TileOf(2).IsExcavated());
    EXPECT_EQ(SentOf(cave_cmd::kDigCommonTile).at(0)["data"], (eng::Json{{"tileIdList", {1, 2}}}));

    // An error and a reply that cannot be applied both say so.
    peer.reply_once(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "stone"));
    eng::Json spoiled = Reply(Block(2));
    spoiled["playerEndlessCaveData"].erase("boxIsOpen");
    peer.reply_once(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "", spoiled));
    cave->DigClump({3}, [&](bool ok) { outcomes.push_back(ok); });
    cave->DigClump({4}, [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
    // The spoiled reply carried floor 2, so staying on 1 shows that none of it was applied.
    EXPECT_EQ(cave->CurFloorNum(), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "stone"));
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(CaveRequestsTest, HidingRefreshesTheTileAndAMineTakesItsStaticIdAsItem) {
    LoadBattleFloor();
    int done = 0;
    // The mine's reply wraps the record in "updateTileData", while the battle's reply further down
    // is the tile record itself.
    peer.reply_once(cave_cmd::kHideMine, Rule(Rule::Kind::Now, "", eng::Json{{"updateTileData", Tile(9, 4, "7000099", false)}}));
    cave->HideMine(9, [&] { ++done; });
    ASSERT_TRUE(pump_until([&] { return done == 1; }));
    EXPECT_EQ(TileOf(9).ItemId(), "7000099");
    EXPECT_FALSE(TileOf(9).IsVisible());
    EXPECT_EQ(SentOf(cave_cmd::kHideMine).at(0)["data"], (eng::Json{{"mineTileId", 9}}));

    // Another type keeps the item; the battle's own fields stay.
    peer.reply_once(cave_cmd::kHideBattle, Rule(Rule::Kind::Now, "", Tile(3, 5, "c9", false, true, true)));
    cave->HideBattle(3, [&] { ++done; });
    ASSERT_TRUE(pump_until([&] { return done == 2; }));
    // The type is now 5, no longer that of a battle, yet the cast still succeeds: hiding refreshes
    // the existing record instead of building a new one by type. That is why the battle id bc1 and
    // the item ic1 survive beside the new static id c9.
    const auto battle = BattleOn3();
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->StaticId(), "c9");
    EXPECT_EQ(battle->ItemId(), "ic1");
    EXPECT_EQ(battle->TileType(), EndlessCaveTileType::Missile);
    EXPECT_TRUE(battle->IsDisabled());
    EXPECT_EQ(battle->BattleId(), "bc1");

    // A record that does not read changes nothing, and the caller goes on.
    peer.reply_once(cave_cmd::kHideMine, Rule(Rule::Kind::Now, "", eng::Json{{"updateTileData", {{"type", 4}}}}));
    peer.reply_once(cave_cmd::kHideMine, Rule(Rule::Kind::Now, "", eng::Json{{"updateTileData", Tile(77, 4)}}));
    cave->HideMine(9, [&] { ++done; });
    cave->HideMine(77, [&] { ++done; });
    ASSERT_TRUE(pump_until([&] { return done == 4; }));
    EXPECT_EQ(TileOf(9).ItemId(), "7000099");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no record of tile 77"));
}

TEST_F(CaveRequestsTest, ADealRefreshesTheTileUnlessResourcesLackAndAlwaysPays) {
    LoadBattleFloor();
    const auto battle = BattleOn3();
    ASSERT_TRUE(battle);
    auto [lackOk, lackReply] = Deal(battle, 3,
                                    Rule(Rule::Kind::Now, "",
                                         eng::Json{{"lackRes", true}, {"newTileData", Tile(3, 3, "c1", true, true)},
                                                   {"subRes", CaveGoldChange()}}));
    // Lacking resources is still a successful answer. The caller gets the whole reply and has to
    // look for "lackRes" itself.
    EXPECT_TRUE(lackOk);
    EXPECT_TRUE(lackReply.contains("lackRes"));
    // The reply held an excavated tile, so false here shows that the tile was passed over, while
    // the counter below shows that the resource change was not.
    EXPECT_FALSE(TileOf(3).IsExcavated());
    EXPECT_EQ(resourceUpdates, 1);
    EXPECT_EQ(SentOf(cave_cmd::kPurchaseSkipBattle).at(0)["data"],
              (eng::Json{{"tileId", 3}, {"isBoss", false}, {"staticId", "c1"}}));

    auto [ok, reply] = Deal(battle, 3,
                            Rule(Rule::Kind::Now, "",
                                 eng::Json{{"newTileData", Tile(3, 3, "c1", true, true)}, {"subRes", CaveGoldChange()}}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TileOf(3).IsExcavated());
    EXPECT_EQ(resourceUpdates, 2);

    // Without "subRes" the reply is not applied; an error gives an empty map.
    auto [spoiledOk, spoiled] =
        Deal(battle, 3, Rule(Rule::Kind::Now, "", eng::Json{{"newTileData", Tile(3, 3, "c1", false, false)}}));
    EXPECT_FALSE(spoiledOk);
    EXPECT_EQ(spoiled, eng::Json::object());
    // The refused reply would have hidden the tile. It is still visible, so the missing "subRes"
    // is noticed before the tile is touched.
    EXPECT_TRUE(TileOf(3).IsVisible());
    auto [errorOk, error] = Deal(battle, 3, Rule(Rule::Kind::Now, "poor"));
    EXPECT_FALSE(errorOk);
    EXPECT_EQ(error, eng::Json::object());
    // Still 2 after four deals: the refused reply and the error changed no resources.
    EXPECT_EQ(resourceUpdates, 2);
}

TEST_F(CaveRequestsTest, ABossDealCountsThePresenceOfBossIsKilled) {
    ASSERT_TRUE(LoadFloor(5));
    const auto boss = cave->BossData();
    ASSERT_TRUE(boss);
    struct Case {
        const char* name;
        eng::Json reply;
        bool killed;
    };
    // The order of the cases matters. The first sets the flag although its value is false, since
    // the key is present; the second then has to clear it again, because the key is absent.
    for (const Case& c : {Case{"with the key false", {{"bossIsKilled", false}, {"subRes", CaveGoldChange()}}, true},
                          Case{"without the key", {{"subRes", CaveGoldChange()}}, false}}) {
        SCOPED_TRACE(c.name);
        // The boss stands on no tile, so its deal goes out with tile id 0 and is told apart by
        // "isBoss".
        EXPECT_TRUE(Deal(boss, 0, Rule(Rule::Kind::Now, "", c.reply)).first);
        EXPECT_EQ(cave->BossIsKilled(), c.killed);
    }
    EXPECT_EQ(SentOf(cave_cmd::kPurchaseSkipBattle).at(0)["data"],
              (eng::Json{{"tileId", 0}, {"isBoss", true}, {"staticId", "B5"}}));
}

TEST_F(CaveRequestsTest, TheDeathTipsAreDoneBeforeTheServerHears) {
    ASSERT_TRUE(LoadFloor(0));
    EXPECT_FALSE(cave->IsNpcTipsFinished());
    cave->FinishNpcDeadTips();
    // Read straight after the call, with no waiting in between, so the flag cannot have come from
    // the server's answer.
    EXPECT_TRUE(cave->IsNpcTipsFinished());
    const auto sent = SentOf(cave_cmd::kFinishedNpcDialogAfterDead);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], eng::Json::object());
}

TEST_F(CaveRequestsTest, TheAwardBookBuildsItsEntriesByFloorAndReadsTheirRecords) {
    // Floors 10, 5, 9 in the table, 4 (without a boss) added; "9" is below
    // "10" as a number only.
    tables.books.push_back({{"id", "4"}, {"floorNum", "4"}, {"award", "5,3,40"}, {"showBig", "0"}});
    Open();
    ASSERT_TRUE(LoadBook({{"1", Record(true, false)}, {"2", Record(true, true)}, {"3", Record(false, false)},
                          {"4", Record(true, true)}}));
    const auto& entries = cave->FloorAwardDataList();
    ASSERT_EQ(entries.size(), 4u);
    struct Expected {
        int id, minFloor, maxFloor;
        bool big, needBoss;
        int64_t count;
    };
    // Sorted by floor the entries are 4, 5, 9 and 10, and each range starts where the one before
    // ended: 0 to 4, 4 to 5, 5 to 9, 9 to 10. Sorted as text, 10 would come first and shift every
    // range.
    const std::vector<Expected> expected{
        {4, 0, 4, false, false, 40}, {3, 4, 5, true, true, 50}, {2, 5, 9, false, true, 90}, {1, 9, 10, false, true, 100}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->ID(), expected[i].id);
        EXPECT_EQ(entries[i]->MINFloor(), expected[i].minFloor);
        EXPECT_EQ(entries[i]->MAXFloor(), expected[i].maxFloor);
        EXPECT_EQ(entries[i]->BookAwardFloor(), expected[i].maxFloor);
        EXPECT_EQ(entries[i]->ShowBigAwrad(), expected[i].big);
        EXPECT_EQ(entries[i]->NeedKillBoss(), expected[i].needBoss);
        ASSERT_TRUE(entries[i]->AwardData());
        EXPECT_EQ(entries[i]->AwardData()->Count, expected[i].count);
    }
    // The records are keyed by entry id but listed by floor, so they appear in the order of ids 4,
    // 3, 2, 1.
    EXPECT_EQ(Claims(), (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {true, true}, {true, false}}));

    // A record missing for one entry changes none of them, and nothing runs.
    EXPECT_FALSE(LoadBook({{"1", Record(false, true)}, {"3", Record(true, true)}, {"4", Record(true, true)}}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no claim record of entry 2"));
    EXPECT_EQ(Claims(), (std::vector<std::pair<bool, bool>>(4, {false, false})))
        << "the entries are built anew before the request";
}

TEST_F(CaveRequestsTest, AClaimUpdatesTheEntriesRaisesTheEventThenCallsBack) {
    ASSERT_TRUE(LoadBook({{"1", Record(true, false)}, {"2", Record(true, false)}, {"3", Record(true, false)}}));
    std::vector<std::string> order;
    // Reads the claimed entry from inside the event. By floor the list holds ids 3, 2, 1, so index
    // 1 is entry 2. "event 1" can be written only if the claim was stored before the event was
    // raised.
    cave->OnFloorAwardUpdate.AddListener([&] {
        order.push_back("event " + std::to_string(cave->FloorAwardDataList()[1]->IsReceived()));
    });
    const eng::Json reply{{"awardRecord", {{"1", Record(true, false)}, {"2", Record(true, true)}, {"3", Record(true, false)}}},
                          {"addRes", CaveGoldChange()}};
    peer.reply_once(cave_cmd::kReceiveFloorAward, Rule(Rule::Kind::Now, "", reply));
    cave->ReceiveBookAward(2, [&](const eng::Json& r) { order.push_back("reply " + std::to_string(r.contains("addRes"))); });
    ASSERT_TRUE(pump_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"event 1", "reply 1"}));
    EXPECT_EQ(SentOf(cave_cmd::kReceiveFloorAward).at(0)["data"], (eng::Json{{"floorId", 2}}));

    // An error is only logged.
    peer.reply_once(cave_cmd::kReceiveFloorAward, Rule(Rule::Kind::Now, "gone"));
    cave->ReceiveBookAward(1, [&](const eng::Json&) { order.push_back("reply"); });
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "gone"); }));
    // Lets the failed request finish completely, so that a callback run late would still be
    // counted by the next check.
    EXPECT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(CaveRequestsTest, AnAwardBookWhoseFloorHasNoBossRowSendsNothing) {
    tables.books.push_back({{"id", "4"}, {"floorNum", "7"}, {"award", "5,2,1"}, {"showBig", "0"}});
    // The book entry for floor 7 stays while its boss row goes. A floor whose row merely names no
    // boss is accepted, as floor 4 is above; a floor with no row at all makes the book fail.
    tables.bosses.erase(tables.bosses.begin() + 6);
    Open();
    bool done = false, failed = false;
    cave->GetEndlessCaveAwardBookData([&] { done = true; }, [&] { failed = true; });
    // Checked without waiting: the entries are built before any request, so the failure comes back
    // within the call itself.
    EXPECT_TRUE(SentOf(cave_cmd::kGetAwardReceivedRecord).empty());
    EXPECT_FALSE(done);
    EXPECT_TRUE(failed) << "the failure is reported";
    // Floor 5 sorts before 7 and could have been built, but a failed build leaves no partial list.
    EXPECT_TRUE(cave->FloorAwardDataList().empty());
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"t_endless_boss 中缺少第7层的配置"});
}

}  // namespace
