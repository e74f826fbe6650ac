// Player-wide attribute bonuses: reading the totals, the area bonus of the
// shown map, bonus definitions and local sums.
#include <string>
#include <vector>

#include "framework/Modules.h"
#include "player/BuffModule.h"
#include "tests/support/app_hooks.h"
#include "tests/support/config_db.h"
#include "tests/support/current_map.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"

namespace {

using testing_support::ConfigTable;

// One entry per total. The percents come once as a number and once as a string, so both spellings
// have to be read as floats. The dynasty values nest attribute 20 under dynasty 2, which is the
// dynasty of map m1.
eng::Json Example() {
    return {{"domain_attribute_percents", {{"3", 0.2}}},
            {"card_attribute_values", {{"1", 50}}},
            {"card_attribute_percents", {{"3", "0.1"}}},
            {"card_dynasty_attribute_values", {{"2", {{"20", 30}}}}}};
}

class BuffTest : public testing_support::EngineTest {
protected:
    // The database is opened before OnLoad, and the listener is added last, so `changed` counts
    // just the notifications raised by the test body.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::RegisterAppHooks();
        // Rows 1 to 9 have a type equal to their id, so a test can pick a type by its row. Maps m1
        // and m3 share dynasty 2, but m3's GroupId differs from its id; m2 has a dynasty for which
        // Example() holds no value.
        testing_support::OpenConfigDb(
            device_root / "config.sqlite",
            {{"t_player_prop",
              {"id", "desc", "type", "params"},
              {{"1", "", "1", "4;10;2"}, {"2", "", "2", "3"},  {"3", "", "3", "4;1;1"}, {"4", "", "4", "5"},
               {"5", "", "5", "7;1"},    {"6", "", "6", "2"},  {"7", "", "7", "2;5;1"}, {"8", "", "8", "9"},
               {"9", "", "9", "1"},      {"12", "a", "1", "1"}, {"15", "b", "2", "2"}}},
             {"t_adv_map_info", {"id", "GroupId", "mapPath", "dynasty"}, {{"m1", "m1", "m1", "2"}, {"m2", "m2", "m2", "5"}, {"m3", "g3", "m3", "2"}}},
             {"t_language_map", {"id", "desc"}, {}}});
        module = std::make_shared<BuffModule>();
        Modules::Add(BuffModule::Command, module);
        module->OnLoad();
        module->onChanged += eng::Delegate<void()>([this] { ++changed; });
    }
    // An empty id means that no map is current. The dialog is replaced on every call, after the
    // map is held.
    void ShowMap(std::optional<std::string> id) {
        testing_support::HoldCurrentMap(device_root / "Resources", id);
        Dialogs::SetTilemapDialog(std::make_shared<TilemapDialog>());
    }
    std::shared_ptr<BuffModule> module;
    int changed = 0;
};

TEST_F(BuffTest, EachReadReplacesTheTotals) {
    module->ProcessDefaultRespond({{"attributes", Example()}});
    EXPECT_FLOAT_EQ(module->GetDomainAddition(3), 0.2f);
    EXPECT_FLOAT_EQ(module->GetCardAttributeValue(1), 50);
    EXPECT_FLOAT_EQ(module->GetCardAttributePercent(3), 0.1f);
    EXPECT_EQ(module->GetCardAttributeValue(3), 0);
    // The area value needs a shown map: m1 has dynasty 2, so attribute 20 finds 30, while 21 has
    // no entry and gives 0.
    ShowMap("m1");
    EXPECT_FLOAT_EQ(module->GetAreaBuffValue(20, CardFaction::Army1), 30);
    EXPECT_EQ(module->GetAreaBuffValue(21, CardFaction::Army1), 0);
    EXPECT_TRUE(module->CheckAreaBuff());
    EXPECT_EQ(changed, 1);

    // The same again still tells; a new read never merges.
    module->ProcessDefaultRespond({{"attributes", Example()}});
    EXPECT_EQ(changed, 2);
    eng::Json next = Example();
    // Key "1" is gone from this reply and "2" is new, so a merge would leave 50 under 1 where the
    // test expects 0.
    next["card_attribute_values"] = {{"2", 7}};
    next["card_dynasty_attribute_values"] = {{"2", {{"20", 0}}}};
    module->ProcessDefaultRespond({{"attributes", next}});
    EXPECT_EQ(module->GetCardAttributeValue(1), 0);
    EXPECT_FLOAT_EQ(module->GetCardAttributeValue(2), 7);
    EXPECT_FALSE(module->CheckAreaBuff());  // an entry of zeros
    next["card_dynasty_attribute_values"] = eng::Json::object();
    module->ProcessDefaultRespond({{"attributes", next}});
    EXPECT_FALSE(module->CheckAreaBuff());
    EXPECT_EQ(changed, 4);

    // Not a map, no "attributes": ignored. A member missing or of another kind:
    // logged, and the totals stay as they were.
    module->ProcessDefaultRespond(eng::Json::array());
    module->ProcessDefaultRespond({{"t_player", 1}});
    // One flat and one nested member, each first erased and then replaced by the number 5: two
    // members times two forms make the four errors counted below.
    for (const char* member : {"domain_attribute_percents", "card_dynasty_attribute_values"}) {
        SCOPED_TRACE(member);
        eng::Json partial = Example();
        partial.erase(member);
        module->ProcessDefaultRespond({{"attributes", partial}});
        partial = Example();
        partial[member] = 5;
        module->ProcessDefaultRespond({{"attributes", partial}});
    }
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(log->texts(eng::LogLevel::Error).size(), 4u);
    EXPECT_FLOAT_EQ(module->GetCardAttributeValue(2), 7);
    // A cell that is no number fails before anything changes.
    eng::Json bad = Example();
    // Example() has the string "0.1" in this place, so it is the text that fails here and not the
    // use of a string.
    bad["card_attribute_percents"] = {{"3", "x"}};
    EXPECT_THROW(module->ProcessDefaultRespond({{"attributes", bad}}), eng::FormatError);
    EXPECT_FLOAT_EQ(module->GetCardAttributeValue(2), 7);
}

TEST_F(BuffTest, TheAreaBonusIsTheLocalSidesOnTheShownMap) {
    module->ProcessDefaultRespond({{"attributes", Example()}});
    ShowMap("m1");
    for (CardFaction f : {CardFaction::Army2, CardFaction::Teammate, CardFaction::OpponentTeammate, CardFaction::Undefined})
        EXPECT_EQ(module->GetAreaBuffValue(20, f), 0) << static_cast<int>(f);
    struct Case {
        std::optional<std::string> map;
        float value;
    };
    // m2 fails by its dynasty and m3 although it shares dynasty 2 with m1. The matching map comes
    // last, so the 0 after the dialog is removed cannot come from a wrong map.
    for (const Case& c : std::vector<Case>{{std::nullopt, 0}, {"m3", 0}, {"m2", 0}, {"m1", 30}}) {
        SCOPED_TRACE(c.map.value_or("(none)"));
        ShowMap(c.map);
        EXPECT_EQ(module->GetAreaBuffValue(20, CardFaction::Army1), c.value);
    }
    Dialogs::SetTilemapDialog(nullptr);
    EXPECT_EQ(module->GetAreaBuffValue(20, CardFaction::Army1), 0);
}

TEST_F(BuffTest, DefinitionsAndLocalSums) {
    // The empty piece between the semicolons is skipped, but the unknown id 404 keeps its place as
    // a null entry: three results from four pieces.
    auto list = module->GetListProp("12;;15;404");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->desc, "a");
    EXPECT_EQ(list[1]->desc, "b");
    EXPECT_EQ(list[2], nullptr);

    AttributeData sum;
    // Each id adds 2 under its first parameter. Row 1 counts twice and row 3 once, all under 4,
    // which makes 6; rows 6 and 7 meet under domain attribute 2 and make 4. Row 9 and the unknown
    // 404 add nothing.
    for (const char* id : {"1", "1", "2", "3", "4", "6", "7", "5", "8", "9", "404"}) sum.Add(id, 2);
    EXPECT_EQ(sum.card_attribute_values, (std::map<int, float>{{4, 6}}));  // types 1 and 3, by the first parameter
    EXPECT_EQ(sum.card_attribute_percents, (std::map<int, float>{{3, 2}, {5, 2}}));
    EXPECT_EQ(sum.domain_attribute_percents, (std::map<int, float>{{2, 4}}));
    EXPECT_EQ(sum.card_dynasty_attribute_values,
              (std::map<std::string, std::map<int, float>>{{"7", {{7, 2}}}, {"9", {{9, 2}}}}));
    EXPECT_THROW(sum.Add("1"), eng::NotImplementedError);

    const PlayerPropInfo info = PlayerPropInfo::Parse(*module->cache_t_player_prop()->Get("7"));
    EXPECT_EQ(info.type, "7");
    EXPECT_EQ(info.param, (std::vector<std::string>{"2", "5", "1"}));
    // A bonus test runs once marked dirty, and on every read from then on.
    struct Counted : BuffBase {
        int runs = 0;
        std::string key() const override { return "counted"; }
        // The result alternates, true on odd runs, so a cached answer would differ from a fresh
        // one on the second read.
        bool Check() override { return ++runs % 2 == 1; }
    } buff;
    EXPECT_FALSE(buff.value());
    EXPECT_EQ(buff.runs, 0);
    buff.SetDirty();
    EXPECT_TRUE(buff.value());
    EXPECT_FALSE(buff.value());
    EXPECT_EQ(buff.runs, 2);

    BuffData data;
    // The uid comes from "_id"; "pid" does not fill the id, which stays empty. The empty piece of
    // "a,,b" is dropped.
    data.Read({{"pid", "p"}, {"_id", "u"}, {"time", 9}, {"source", "a,,b"}});
    EXPECT_EQ(data.uid, "u");
    EXPECT_EQ(data.id, "");
    EXPECT_EQ(data.time, 9);
    EXPECT_EQ(data.param, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
