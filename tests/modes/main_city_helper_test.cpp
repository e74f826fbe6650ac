// The main-city helpers: the city level, the unlock tip reached without the
// scene, and the main building's production lines from the resource store.
#include <gtest/gtest.h>

#include "modes/maincity/MainCityHelper.h"
#include "modes/maincity/MainCityListItems.h"
#include "player/ResourceData.h"
#include "tests/modes/main_city_fixture.h"

namespace {

using modes_testing::MainCityFixture;
using modes_testing::Rule;

// Exercises the city helpers without opening the city where possible: building records are put
// straight into the shared MainCityResManager and the resource store is a scripted peer.
// ShowResInfo takes the pools of the main building's record, asks the store for those resources
// and, once the answer arrives, fills the container with lines that the tests read back as text
// and icon. The answer comes asynchronously, so each script must be set before the call and the
// frames pumped before the lines are read.
constexpr const char* kHelperGetRes = "main.logic_res.on_getPlayerRes";

class MainCityHelperTest : public MainCityFixture {
protected:
    // The base set-up runs first because the container hangs under its panel. The lookup returns
    // "L" plus the key, so an expected text shows which language key was used and where the number
    // was put.
    void SetUp() override {
        MainCityFixture::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        UtilResManager::InitResManager();
        container = eng::SceneObject::create("Container", &ui.panel->transform());
        container->add<eng::LayoutRect>();
    }
    // The interval is in seconds and the lines show an hourly rate: 10 per 60 s becomes 10 * 3600
    // / 60 = 600.
    static std::shared_ptr<MainCityBuildingResData> Pool(int add, int interval, int max, int grow) {
        auto p = std::make_shared<MainCityBuildingResData>();
        p->addNum = add, p->addIntervalS = interval, p->maxNum = max, p->growPlayerNum = grow;
        return p;
    }
    // Replaces the whole record map, so "1#1" is the one building known afterwards; the helper's
    // level and pools both come from it.
    static void MainBuilding(int level, MainCityBuildingResData::Pools pools) {
        auto b = std::make_shared<MainCityBuildingData>();
        b->buildingId = "1#1";
        b->type = MainCityBuildingType::MAIN_POOL;
        b->sequence = 1;
        b->level = level;
        b->dicRes = std::move(pools);
        MainCityResManager::ById byId;
        byId.Set("1#1", b);
        MainCityResManager::inst().set_dicBuildingDataById(std::move(byId));
    }
    static eng::Json Static(int id, const std::string& img) {
        return {{"r_type", "5"}, {"r_id", id}, {"name", "r"}, {"desc", "d"}, {"img", img},
                {"params", ""},  {"forward", ""}, {"rarity", 1}};
    }
    // The lines of the container: (text, icon sprite).
    std::vector<std::pair<std::string, std::string>> Lines() const {
        std::vector<std::pair<std::string, std::string>> out;
        // Children without the line component are skipped, and a line whose icon has no sprite
        // gives an empty name instead of failing.
        for (const auto& c : container->children()) {
            auto line = HotGameObjectExt::GetHotComponent<MainCityResNumItemCtrl>(*c);
            if (line) out.emplace_back(line->text->text, line->imgIcon->sprite ? line->imgIcon->sprite->name() : "");
        }
        return out;
    }
    eng::Ref<eng::SceneObject> container;
};

TEST_F(MainCityHelperTest, TheProductionLinesComeInPoolOrderWithTheIconsOfTheAnswer) {
    // Four kinds of pool: 2 has everything, 3 only growth, 4 nothing at all, and 5 an amount and
    // capacity but an interval of 0, which must not end up as a divisor.
    MainBuilding(3, {{2, Pool(10, 60, 500, 3)}, {3, Pool(0, 0, 0, 7)}, {4, Pool(0, 0, 0, 0)}, {5, Pool(1, 0, 20, 4)}});
    peer.reply(kHelperGetRes, Rule(Rule::Kind::Now, "",
                             eng::Json{{"dynamic_data", {{"5", {{"2", {{"r_num", 1}}}, {"3", {{"r_num", 1}}}, {"4", {{"r_num", 1}}}, {"5", {{"r_num", 1}}}}}}},
                                       {"static_data", {{"5", {{"2", Static(2, "gold_big;gold_small")}, {"3", Static(3, "wood")},
                                                               {"4", Static(4, "exp")}, {"5", Static(5, "ap")}}}}}}));
    EXPECT_EQ(MainCityHelper::GetMainCityLevel(), 3);
    MainCityHelper::ShowResInfo(*container);
    ASSERT_TRUE(pump_until([&] { return !Lines().empty(); }));
    ASSERT_EQ(peer.requests_for(kHelperGetRes).size(), 1u);
    // Pool 4 is asked for like the others although it yields no line: the pools are filtered when
    // the lines are built, not in the query.
    EXPECT_EQ(peer.requests_for(kHelperGetRes)[0]["data"], (eng::Json{{"res_type_id", {{5, 2}, {5, 3}, {5, 4}, {5, 5}}}}));
    // Gold: per hour, capacity, growth. Wood: growth only (nothing made).
    // Action points (id 5) fill at moments: capacity only, never growth.
    using L = std::pair<std::string, std::string>;
    // "L867600L868" is key 867, the rate 600 and key 868; "L870500" is key 870 and the capacity
    // 500. Of the image pair "gold_big;gold_small" the second name is used, while a single name
    // such as "wood" is used as it is.
    EXPECT_EQ(Lines(), (std::vector<L>{{"L867600L868", "gold_small"}, {"L870500", "gold_small"}, {"L8713", "gold_small"},
                                       {"L8717", "wood"}, {"L87020", "ap"}}));
}

TEST_F(MainCityHelperTest, BeforeAnyRecordOrWithAFailingStoreThereAreNoLines) {
    MainCityResManager::inst().set_dicBuildingDataById({});
    EXPECT_EQ(MainCityHelper::GetMainCityLevel(), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "city level 0"));
    MainCityHelper::ShowResInfo(*container);
    // A few frames pass first, so that a late query or line would show up before its absence is
    // checked.
    step(3);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(peer.requests_for(kHelperGetRes).empty());

    // This pool would give three lines with a working store, so an empty container can only come
    // from the failed query.
    MainBuilding(1, {{2, Pool(10, 60, 500, 3)}});
    peer.reply(kHelperGetRes, Rule(Rule::Kind::Now, "store down"));
    MainCityHelper::ShowResInfo(*container);
    // Waits for the logged error because the container is empty before the answer as well.
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "store down"); }));
    EXPECT_TRUE(Lines().empty());

    // The level of the scene's records, read from "1#1".
    Enter();
    EXPECT_EQ(MainCityHelper::GetMainCityLevel(), 1);
}

TEST_F(MainCityHelperTest, TheUnlockTipGoesToTheLiveSceneOrFinishesAtOnceWithoutOne) {
    auto unlock = FunctionUnlockConfigData::Parse({{"static_id", "3"}, {"unlocked", true}});
    ASSERT_TRUE(unlock);
    int finished = 0;
    // Without a scene the callback runs inside the call: the count is 1 with no frame pumped.
    MainCityHelper::WaitForShowTips(*unlock, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "no city under the current view";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no main-city scene"));

    auto* scene = Enter();
    ASSERT_TRUE(scene);
    // With a scene the callback comes later; the mask id is set while the tip runs and empty again
    // once the count reaches 2.
    MainCityHelper::WaitForShowTips(*unlock, [&] { ++finished; });
    EXPECT_FALSE(scene->maskId.empty()) << "the scene's tip runs";
    ASSERT_TRUE(pump_until([&] { return finished == 2; }));
    EXPECT_TRUE(scene->maskId.empty());
}

}  // namespace
