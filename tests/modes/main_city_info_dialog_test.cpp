// The building info dialog in its two modes (the title, the picture, the
// resource rows against the next level, the unlocked buildings, the unmet
// conditions, the time and the cost items) and the preview of every city
// level's award.
#include <gtest/gtest.h>

#include "framework/TimeSystem.h"
#include "modes/maincity/MainCityListItems.h"
#include "player/ResSimpleItem.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/main_city_scale_fixture.h"

namespace {

using modes_testing::MainCityScaleFixture;
using modes_testing::Rule;
namespace city = testing_support::maincity_templates;
namespace tpl = testing_support::award_templates;
using Dlg = MainCityBuildingInfoDlgCtrl;

// Opens the building dialog on hand-made records, as plain info (false) or as an upgrade preview
// (true), and reads back the areas, texts and items it shows. The pools of the record are compared
// with the next level's table row, and the rows and cost items appear only after the store has
// answered the query for owned amounts. Tests therefore script the peer before Show and pump
// frames before reading. Those about conditions and unlocked buildings enter the city first, since
// they depend on the records of the live scene.
constexpr const char* kInfoGetRes = "main.logic_res.on_getPlayerRes";

class MainCityInfoDialogTest : public MainCityScaleFixture {
protected:
    // The table rows are added before the base set-up so that they are in place when it runs. The
    // log is cleared last, leaving each test with only its own messages.
    void SetUp() override {
        // The gold pool's next level: more made and stored of resource 2, one
        // more of its population, the same store of resource 5, no resource 3.
        buildingRows.push_back(city::Building("3", "2", {{"resOutput", "5,2,20,800,60,5,5,1,20,0"}, {"resPool", "5,2,4"}}));
        // Builds an unlock row for a building, the value being its type and a number, that opens
        // when the main building reaches the given level.
        const auto lvRow = [](const std::string& id, const std::string& value, const std::string& level) {
            return unlock_rows::Row(id, "MainCityBuilding", value,
                                    {{"unlock_condition_type", "MainCityBuildingLv"}, {"unlock_condition_param", level}});
        };
        // With the main building going from 1 to 2, only the level 2 building rows count: "18,1"
        // needs 3, "16,1" needed 1, and row 17 unlocks a button, not a building.
        unlockRows = {lvRow("11", "17,1", "2"), lvRow("12", "17,2", "2"), lvRow("13", "9,2", "2"),
                      lvRow("14", "18,1", "3"), lvRow("15", "16,1", "1"), lvRow("16", "14,1", "2"),
                      lvRow("18", "15,1", "2"),
                      unlock_rows::Row("17", "FunctionButton", "Arena",
                                       {{"unlock_condition_type", "MainCityBuildingLv"}, {"unlock_condition_param", "2"}})};
        MainCityScaleFixture::SetUp();
        // The widths lie at or just past the limits where the picture's scale changes; the file is
        // named after its width.
        for (auto [name, width] : {std::pair{"w199", 199}, std::pair{"w500", 500}, std::pair{"w501", 501}})
            tpl::WriteFile(store / ("BuildOut/Textures/Info/" + std::string(name) + ".png"), testing_support::png_header(width, 100));
        eng::Json statics = eng::Json::object(), dynamics = eng::Json::object();
        for (int id : {2, 3, 5}) {
            const std::string n = std::to_string(id);
            statics[n] = {{"r_type", "5"}, {"r_id", id}, {"name", "res" + n}, {"desc", "d"}, {"img", "icon" + n},
                          {"params", ""},  {"forward", ""}, {"rarity", 1}};
            dynamics[n] = {{"r_num", 1}};
        }
        peer.reply(kInfoGetRes, Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", {{"5", dynamics}}}, {"static_data", {{"5", statics}}}}));
        log->clear();
    }
    // The cost drives the cost items and the current amount the "holds" text; the other values are
    // those the rows are computed from.
    static std::shared_ptr<MainCityBuildingResData> Pool(int add, int interval, int max, int grow, int cost, int cur = 0) {
        auto p = std::make_shared<MainCityBuildingResData>();
        p->addNum = add, p->addIntervalS = interval, p->maxNum = max, p->growPlayerNum = grow, p->upgradeCost = cost;
        p->curNum = cur;
        return p;
    }
    // The gold pool at level 1: resource 2 made 10 a minute, resource 3 only
    // grows, resource 5 filled at moments.
    static std::shared_ptr<MainCityBuildingData> GoldPool() {
        auto b = Record(MainCityBuildingType::GOLD_POOL, 1, "gold");
        b->dicRes = {{2, Pool(10, 60, 500, 3, 50, 40)}, {3, Pool(0, 0, 0, 7, 0)}, {5, Pool(1, 0, 20, 4, 5)}};
        b->desc = "the gold pool";
        b->upgradeNeedTimeS = 3700;
        return b;
    }
    // The id is made from the type and sequence 1, as "17#1". No pools are set, so a dialog on a
    // bare record has no resource rows to show.
    static std::shared_ptr<MainCityBuildingData> Record(MainCityBuildingType type, int level, const std::string& name,
                                                        const std::string& bgPath = "") {
        auto b = std::make_shared<MainCityBuildingData>();
        b->type = type;
        b->sequence = 1;
        b->buildingId = MainCityResManager::GetBuildingId(static_cast<int32_t>(type), 1);
        b->name = name;
        b->level = level;
        b->bgPath = bgPath;
        return b;
    }
    // The rows' texts, once the owned amounts came back.
    std::vector<std::string> Rows(const Dlg& d) {
        // The wait is itself an expectation and fails when no row ever comes, so tests that expect
        // no rows read the items directly.
        std::vector<std::string> out;
        EXPECT_TRUE(pump_until([&] { return !Items<MainCityResNumItemCtrl>(d.goTopRightResLayout).empty(); }));
        for (const auto& r : Items<MainCityResNumItemCtrl>(d.goTopRightResLayout)) out.push_back(r->text->text);
        return out;
    }
    // The exact markup of a difference, with its leading space and plus sign; it is appended
    // directly after the current value.
    static std::string Blue(const std::string& n) { return " +<color=#3797bb>" + n + "</color>"; }
};

TEST_F(MainCityInfoDialogTest, InfoModeShowsTheNameTheDescriptionAndThePoolsAsTheyAre) {
    auto d = Dlg::Show(GoldPool(), false);
    ASSERT_TRUE(d);
    EXPECT_EQ(Dlg::curInst(), d);
    EXPECT_EQ(d->txtBuildingName->text, "gold LV1");
    EXPECT_TRUE(Shown(d->goBuildingDesc));
    EXPECT_EQ(d->txtBaseDesc->text, "the gold pool");
    EXPECT_FALSE(Shown(d->goBaseUpgrade));
    EXPECT_FALSE(Shown(d->goTopUpgradeInfo)) << "the time only in the preview";
    EXPECT_FALSE(Shown(d->goBaseBuilding));
    EXPECT_FALSE(Shown(d->goTopRightPawn));
    EXPECT_FALSE(Shown(d->goBasePawn));
    // Production and capacity only where something is made; resource 5 never grows.
    EXPECT_EQ(Rows(*d), (std::vector<std::string>{"L867600L868", "res2 holds 40/500", "L8713", "L8717", "res5 holds 0/20"}));
    // Info mode sends a single query covering all three pools, in pool order.
    ASSERT_EQ(peer.requests_for(kInfoGetRes).size(), 1u);
    EXPECT_EQ(peer.requests_for(kInfoGetRes)[0]["data"], (eng::Json{{"res_type_id", {{5, 2}, {5, 3}, {5, 5}}}}));
    // Five rows 100 high with a spacing of 5; the width stays.
    EXPECT_EQ(d->goTopRightResLayout->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{400, 525}));
    const auto icons = Items<MainCityResNumItemCtrl>(d->goTopRightResLayout);
    EXPECT_EQ(SpriteName(icons.front()->imgIcon), "icon2");

    // A level 0 building: the bare name.
    auto bare = Dlg::Show(Record(MainCityBuildingType::CHOUKA, 0, "draw"), false);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->txtBuildingName->text, "draw");
    EXPECT_EQ(Dlg::curInst(), bare);
    // Destroyed, the dialog leaves; the older one going does not clear the newer.
    eng::destroy(*d->gameObject);
    // The check follows a frame so that the destruction has taken effect; the current instance
    // must still be the newer dialog.
    step();
    EXPECT_EQ(Dlg::curInst(), bare);
    eng::destroy(*bare->gameObject);
    step();
    EXPECT_EQ(Dlg::curInst(), nullptr);
}

// The next level makes 20 per 60 s, which is 1200 an hour against 600, so the blue part is 600.
// The store grows from 500 to 800, giving 300, and the population from 3 to 4, giving 1.
TEST_F(MainCityInfoDialogTest, ThePreviewComparesEachPoolWithTheNextLevelInBlueOnlyWhereItChanges) {
    auto d = Dlg::Show(GoldPool(), true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->txtBuildingName->text, "up to 2");
    EXPECT_FALSE(Shown(d->goBuildingDesc));
    EXPECT_TRUE(Shown(d->goBaseUpgrade));
    ASSERT_TRUE(Shown(d->goTopUpgradeInfo));
    // The expected time goes through the same formatter as the dialog, so this checks the 3700 s
    // and the key, not the format.
    EXPECT_EQ(d->txtTopUpgradeInfo->text, "L866" + TimeSystem::CovertToShortTime(3700));
    // Resource 2 changes everywhere; resource 3 is missing at the next level and
    // resource 5's store stays: no differences there.
    EXPECT_EQ(Rows(*d), (std::vector<std::string>{"L867600" + Blue("600") + "L868", "L870500" + Blue("300"),
                                                  "L8713" + Blue("1"), "L8717", "L87020"}));

    // No row of the next level: the current values without differences (logged).
    auto top = GoldPool();
    top->level = 5;
    // Cleared so that the warning about level 6 can only come from the dialog opened next.
    log->clear();
    auto d5 = Dlg::Show(top, true);
    ASSERT_TRUE(d5);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "level 6"));
    EXPECT_TRUE(d5->NextLevelRes().empty());
    EXPECT_EQ(Rows(*d5), (std::vector<std::string>{"L867600L868", "L870500", "L8713", "L8717", "L87020"}));
}

TEST_F(MainCityInfoDialogTest, TheConditionsAndTheCostItems) {
    // The conditions are checked against the levels of the scene's buildings, so the city must be
    // entered before the dialog opens.
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    auto b = GoldPool();
    // The main building must reach 2 (it is at 1); the card draw 1 (it is).
    b->dicCondUpgradeBuildingLevel = {{1, 2}, {9, 1}};
    auto d = Dlg::Show(b, true);
    ASSERT_TRUE(d);
    ASSERT_TRUE(Shown(d->goUpgradeCondDesc));
    EXPECT_EQ(d->txtUpgradeCondDesc->text, "[lv2]");
    // One item per resource that costs at least 1, "5,<id>,<cost>", in pool order.
    ASSERT_TRUE(pump_until([&] {
        // Both the item count and the resource data are awaited, because an item can exist before
        // its data is filled in; reading the ids too early would dereference null.
        auto items = Items<ResSimpleItem>(d->goBaseCostLayout);
        return items.size() == 2 && items[0]->_resData && items[1]->_resData;
    }));
    // Resource 3 costs 0 and gets no item, so resource 5 comes second.
    auto items = Items<ResSimpleItem>(d->goBaseCostLayout);
    EXPECT_EQ(items[0]->_resData->id(), 2);
    EXPECT_EQ(items[0]->_costNum, 50);
    EXPECT_EQ(items[1]->_resData->id(), 5);
    EXPECT_EQ(items[1]->_costNum, 5);
    // The height follows the two items, 100 each, while the width stays.
    EXPECT_EQ(d->goBaseCostLayout->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{300, 200}));

    // Every condition met: no condition area.
    b->dicCondUpgradeBuildingLevel = {{1, 1}, {13, 1}};
    auto met = Dlg::Show(b, true);
    ASSERT_TRUE(met);
    EXPECT_FALSE(Shown(met->goUpgradeCondDesc));
}

TEST_F(MainCityInfoDialogTest, AFailedOwnedAmountQueryShowsNeitherRowsNorCosts) {
    // Replaces the good answer from the set-up and must come before Show, which sends the queries.
    peer.reply(kInfoGetRes, Rule(Rule::Kind::Now, "store down"));
    auto d = Dlg::Show(GoldPool(), true);
    ASSERT_TRUE(d);
    // The preview queries more than once, for the rows and for the costs. Both areas are also
    // empty before any answer, so the test waits until no call is pending.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kInfoGetRes).size() >= 2 && rpc->PendingCount() == 0; }));
    step(2);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "store down"));
    EXPECT_TRUE(Items<MainCityResNumItemCtrl>(d->goTopRightResLayout).empty());
    EXPECT_TRUE(Items<ResSimpleItem>(d->goBaseCostLayout).empty());
}

TEST_F(MainCityInfoDialogTest, TheMainBuildingsPreviewListsTheBuildingsItUnlocksNewOnesFirst) {
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    // Row 16 is already unlocked, which keeps type 14 out of the list although its level fits.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(eng::json::parse(R"([
        {"static_id":"11","unlocked":false},{"static_id":"13","unlocked":false},{"static_id":"12","unlocked":false},
        {"static_id":"14","unlocked":false},{"static_id":"15","unlocked":false},{"static_id":"16","unlocked":true},
        {"static_id":"17","unlocked":false},{"static_id":"18","unlocked":false}])"));
    // The records of the types listed: 9#1 stands in the city, 17#1 does not
    // yet; the arena (15) has no record at all and is left out.
    MainCityResManager::ById byId = MainCityResManager::inst().dicBuildingDataById();
    byId.Set("17#1", Record(MainCityBuildingType::BountyList, 0, "bounty", "MainCity/post.png"));
    MainCityResManager::inst().set_dicBuildingDataById(std::move(byId));

    auto main = MainCityResManager::inst().dicBuildingDataById().Get("1#1");
    // The main building is at level 1, so the preview lists what level 2 unlocks.
    auto d = Dlg::Show(main, true);
    ASSERT_TRUE(d);
    ASSERT_TRUE(Shown(d->goBaseBuilding));
    const auto tiles = Items<MainCitySceneSimpleBuidingCtrl>(d->goBaseBuildingLayout);
    // Rows 11 and 12 both name type 17 and share one tile; with type 9 that makes two.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->text->text, "bounty");
    EXPECT_TRUE(Shown(tiles[0]->goNew));
    EXPECT_EQ(tiles[1]->text->text, "b9");
    EXPECT_FALSE(Shown(tiles[1]->goNew));
    // One row adds a building of type 9, hence "X1"; the 2 in its value "9,2" is not the count.
    EXPECT_EQ(tiles[1]->txtNum->text, "X1");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no building record 15#1"));

    // Info mode, and any other type's preview, list none.
    auto info = Dlg::Show(main, false);
    EXPECT_FALSE(Shown(info->goBaseBuilding));
    EXPECT_TRUE(Items<MainCitySceneSimpleBuidingCtrl>(info->goBaseBuildingLayout).empty());
}

TEST_F(MainCityInfoDialogTest, TheTrainingCampShowsItsSoldierAreas) {
    // The upper soldier area shows in both modes, the lower one only in the preview.
    for (bool upgrade : {false, true}) {
        SCOPED_TRACE(upgrade);
        auto d = Dlg::Show(Record(MainCityBuildingType::TRAIN_CAMP, 1, "camp"), upgrade);
        ASSERT_TRUE(d);
        EXPECT_TRUE(Shown(d->goTopRightPawn));
        EXPECT_EQ(Shown(d->goBasePawn), upgrade);
    }
}

TEST_F(MainCityInfoDialogTest, ThePictureGrowsOrShrinksByItsWidthFromNothingIn08s) {
    // Below 200 wide the picture is enlarged to 1.5, from 200 to 500 it keeps its size, and above
    // 500 it is halved; both limits belong to the middle range.
    for (auto [width, scale] : {std::pair{199, 1.5f}, std::pair{200, 1.0f}, std::pair{500, 1.0f}, std::pair{501, 0.5f}})
        EXPECT_FLOAT_EQ(Dlg::PictureScale(width), scale) << width;
    for (auto [name, width, scale] : {std::tuple{"w199", 199, 1.5f}, std::tuple{"w500", 500, 1.0f}, std::tuple{"w501", 501, 0.5f}}) {
        SCOPED_TRACE(name);
        auto d = Dlg::Show(Record(MainCityBuildingType::CHOUKA, 1, "draw", std::string("Info/") + name + ".png"), false);
        ASSERT_TRUE(d);
        // The picture must load without the growth moving on, since the scale is still expected to
        // be 0 right afterwards.
        ASSERT_TRUE(pump_until_frozen([&] { return static_cast<bool>(d->imgTopIcon->texture); }));
        EXPECT_EQ(d->imgTopIcon->layout_rect()->size_delta(), (eng::Vec2{static_cast<float>(width), 100}));
        EXPECT_FLOAT_EQ(d->imgTopIcon->transform().local_scale().x, 0);
        // Halfway, only a value between 0 and the final scale is required, which leaves the easing
        // curve open. The second advance brings the total to 0.85 s, just past the 0.8 s end.
        advance(0.4, 0.05f);
        const float half = d->imgTopIcon->transform().local_scale().x;
        EXPECT_GT(half, 0);
        EXPECT_LT(half, scale);
        advance(0.45, 0.05f);
        EXPECT_FLOAT_EQ(d->imgTopIcon->transform().local_scale().x, scale);
        EXPECT_FLOAT_EQ(d->imgTopIcon->transform().local_scale().y, scale);
    }
}

TEST_F(MainCityInfoDialogTest, TheAwardPreviewListsOneRowPerLevelInTableOrder) {
    auto* s = EnterScale();
    ASSERT_TRUE(s);
    s->PreviewAllLvAwardBtn->press();
    const auto dialogs = Open<MainCityAwardPreviewDialogCtrl>();
    ASSERT_EQ(dialogs.size(), 1u);
    const auto rows = Items<MainCityScaleAwardItemCtrl>(dialogs[0]->AwardGo);
    ASSERT_EQ(rows.size(), 3u);
    // The name and the number of award items of each level; the differing counts show that a row
    // gets its own award.
    const std::vector<std::pair<std::string, size_t>> expected{{"Village", 1}, {"Town", 2}, {"City", 1}};
    // Gives the names, award items and pictures a few frames to arrive before they are read.
    step(3);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->CityName->text, expected[i].first);
        EXPECT_EQ(Items<AwardResItemCtrl>(rows[i]->AwardGo).size(), expected[i].second);
        ASSERT_TRUE(rows[i]->MainCityImg->texture);
        // Pictures are numbered from 1 and rows from 0, so row 0 shows "city1".
        EXPECT_EQ(rows[i]->MainCityImg->texture->name(), "city" + std::to_string(i + 1));
    }
}

}  // namespace
