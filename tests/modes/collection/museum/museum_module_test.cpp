// The museum module: the info tables read at load, the enter-game records and
// the lookups, the upgrade costs read per area on first use, the badge rules,
// the bonus values and texts, the animals' summed bonuses and the two
// upgrade requests against a local game server.
#include "tests/modes/collection/museum/museum_fixture.h"

namespace {

using namespace museum_testing;
using modes_testing::Rule;
using Records = std::vector<ResRecord>;

// Keeps the order of the list, so comparing the result checks the table order along with the ids.
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<const MuseumInfo>>& infos) {
    std::vector<std::string> ids;
    for (const auto& i : infos) ids.push_back(i->id);
    return ids;
}

TEST_F(MuseumTest, LoadingReadsEveryColumnAndLeavesOutRowsThatBreakTheRules) {
    museum->OnLoad();
    auto item = museum->GetMuseum("101");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "鼎") << "of two rows with one id the first stays";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "t_museum_item_info: id 101 comes twice; the first row is kept"));
    EXPECT_EQ(item->icon, "ding");
    EXPECT_EQ(item->rarity, 2);
    // Lists and costs are kept as the table's raw text at load, here "11;12" and further down
    // "5,2,100".
    EXPECT_EQ(item->static_props, "11;12");
    EXPECT_EQ(item->unlock_level, "2;3");
    EXPECT_EQ(item->growthrare_props, "10");
    EXPECT_EQ(item->desc, "d101");
    EXPECT_EQ(item->maxlevel, 3);
    EXPECT_EQ(item->activation_cost, "5,2,100");
    EXPECT_EQ(item->area_id, "a1");
    EXPECT_EQ(item->tileId, 31);
    EXPECT_EQ(item->dialogID, "dlg1");
    EXPECT_EQ(item->unlock_name, "?鼎");
    EXPECT_EQ(item->unlock_source, "s1");

    // A rarity of "x": that row is left out, named in the error; the rest load.
    EXPECT_FALSE(museum->GetMuseum("401"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error,
                         "t_museum_item_info row 401: column \"rarity\" is no integer: \"x\"; the row is left out"));
    // Row 401 drops out alone: 501 is still loaded, and the ids keep their table order.
    EXPECT_EQ(IdsOf(museum->GetCache()), (std::vector<std::string>{"101", "102", "103", "201", "301", "501"}));
    EXPECT_EQ(IdsOf(museum->GetStaticMuseumInfoList()), IdsOf(museum->GetCache()));

    auto animal = museum->GetAnimal("1");
    ASSERT_TRUE(animal);
    EXPECT_EQ(animal->area_id, "a1");
    EXPECT_EQ(animal->childhood_name, "小熊");
    EXPECT_EQ(animal->adult_name, "熊猫");
    EXPECT_EQ(animal->rarity, 2);
    EXPECT_EQ(animal->max_level, 3);
    EXPECT_EQ(animal->activation_cost, "5,2,500");
    EXPECT_EQ(animal->dialogID, "d1");
    EXPECT_EQ(animal->dynastyName, "汉");
    // The position too stays one text; loading does not split it into numbers.
    EXPECT_EQ(animal->pos, "120.5,-40");
    EXPECT_EQ(animal->childhoodSprite, "c1");
    EXPECT_EQ(animal->adultSprite, "a1");
    EXPECT_EQ(animal->animalFrames, "Panda");
    std::vector<std::string> animals;
    for (const auto& a : museum->GetAnimalCache()) animals.push_back(a->id);
    EXPECT_EQ(animals, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(museum->GetAnimal("9"));
}

TEST_F(MuseumTest, EnterGameRecordsAreFiledByTheirOwnIdAndTheAreaRangeComesFromTheTable) {
    // The outer keys "a" to "e" play no part in the filing. Of the five entries "a" and "c" share
    // id 101, where level 3 replaces level 1, "d" is no map and "e" has no id, so two records
    // remain.
    museum->Init({{"a", Record("101", 1)},
                  {"b", Record("102", 2)},
                  {"c", Record("101", 3)},  // a later duplicate wins
                  {"d", "no map"},
                  {"e", {{"area_id", "a1"}, {"level", 1}}}},
                 "no map either");
    EXPECT_EQ(museum->museumDatas.Keys(), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(museum->GetData("101")->level, 3);
    EXPECT_EQ(museum->GetData("102")->areaid, "a1");
    EXPECT_FALSE(museum->GetData("999"));
    EXPECT_EQ(museum->museumAnimalDatas.Count(), 0) << "a value that is no map counts as empty";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "museum: an enter-game record without \"id\" is skipped"));

    // Numbers may come as texts; a new Init replaces everything.
    museum->Init(nullptr, {{"x", {{"id", 2}, {"area_id", "a1"}, {"level", "4"}}}});
    EXPECT_EQ(museum->museumDatas.Count(), 0);
    ASSERT_TRUE(museum->GetAnimalData("2"));
    EXPECT_EQ(museum->GetAnimalData("2")->level, 4);
    museum->OnExit();
    EXPECT_FALSE(museum->GetAnimalData("2"));

    // Asked after OnExit() has dropped the records, so these answers can come only from the info
    // table.
    EXPECT_EQ(museum->GetMinItems("a1"), 101);
    // Despite its name this is the highest item id of the area, not a number of items: area a1
    // runs from 101 to 103. An area with one item has the same id at both ends, and an unknown
    // area gives 0 for both.
    EXPECT_EQ(museum->GetAreaItems("a1"), 103);
    EXPECT_EQ(museum->GetMinItems("a5"), 501);
    EXPECT_EQ(museum->GetAreaItems("a5"), 501);
    EXPECT_EQ(museum->GetMinItems("none"), 0);
    EXPECT_EQ(museum->GetAreaItems("none"), 0);
}

TEST_F(MuseumTest, TheCostOfAnAreaIsReadOnceOnFirstUseAndAgainAfterALoad) {
    museum->Init({{"k1", Record("101", 1)}, {"k2", Record("102", 1)}, {"k3", Record("103", 2)}}, nullptr);
    // Lookups() counts table reads, so each difference from this value tells whether a cost came
    // from the table or from what was already read.
    const uint64_t before = Lookups();
    // L to L+1 is the row of level L in the column of the rarity.
    EXPECT_EQ(museum->GetUpgradeCosts(museum->GetData("101").get()), (Records{{5, 2, 10}}));
    EXPECT_EQ(Lookups(), before + 1);
    // Same level as item 101 but another rarity, hence another column: 20 instead of 10. It comes
    // from the area's costs read for 101.
    EXPECT_EQ(museum->GetUpgradeCosts(museum->GetData("102").get()), (Records{{5, 2, 20}}));
    // An empty cost is a present list with nothing in it, which differs from having no cost at
    // all.
    EXPECT_EQ(museum->GetUpgradeCosts(museum->GetData("103").get()), Records{}) << "an empty cost";
    // The cost is chosen by the record's level at the time of the call, so raising it to 2 moves
    // on to the row with 11.
    museum->GetData("101")->level = 2;
    EXPECT_EQ(museum->GetUpgradeCosts(museum->GetData("101").get()), (Records{{5, 2, 11}}));
    EXPECT_EQ(Lookups(), before + 1) << "the other entries of the area read nothing";
    auto shown = museum->GetMuseumItemUpgradeCost(museum->GetData("101").get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), 1u);

    // Loading again drops the costs read so far but keeps the enter-game records, so item 102 can
    // be asked without a new Init().
    museum->OnLoad();
    const uint64_t loaded = Lookups();
    EXPECT_EQ(museum->GetUpgradeCosts(museum->GetData("102").get()), (Records{{5, 2, 20}}));
    EXPECT_EQ(Lookups(), loaded + 1);

    museum->Init(nullptr, {{"k", Record("1", 2)}});
    EXPECT_EQ(museum->GetMuseumAnimalUpgrade(museum->GetAnimalData("1").get()), (Records{{5, 2, 41}}));
    // One read for the items since the load and one for the animals. Although both belong to area
    // a1, the animals' costs are kept apart from the items'.
    EXPECT_EQ(Lookups(), loaded + 2) << "the animals' table of their own";
    EXPECT_FALSE(museum->GetMuseumAnimalUpgrade(nullptr));
}

TEST_F(MuseumTest, WithoutACostRowTheEntryHasNoCostAndIsNotUpgradable) {
    // Plenty is owned, so a refusal below can come only from the missing cost.
    Own(2, 100000);
    struct Case {
        const char* name;
        eng::Json record;
    };
    const Case cases[] = {
        {"the top level", Record("101", 3)},
        {"a level without a row", Record("102", 0)},
        {"a rarity outside 2 to 4", Record("201", 1, "a2")},
        {"an area without cost rows", Record("301", 1, "a3")},
        {"an id without a row", Record("999", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        museum->Init({{"k", c.record}}, nullptr);
        const std::string id = c.record["id"].get<std::string>();
        auto data = museum->GetData(id);
        // The record is there even for id 999, because Init() does not check ids against the info
        // table.
        ASSERT_TRUE(data);
        EXPECT_FALSE(museum->GetUpgradeCosts(data.get()));
        EXPECT_FALSE(museum->GetMuseumItemUpgradeCost(data.get()));
        // Id 999 has no info row to hand to CheckRedPoint(), so that part is passed over for it.
        if (auto info = museum->GetMuseum(id)) {
            EXPECT_FALSE(museum->CheckRedPoint(data.get(), *info));
        }
    }
    EXPECT_FALSE(museum->GetUpgradeCosts(nullptr));
    EXPECT_FALSE(museum->GetMuseumItemUpgradeCost(nullptr));
}

TEST_F(MuseumTest, AnEntryIsActionableExactlyWhenItsNextStepIsOwned) {
    struct Case {
        const char* name;
        int64_t gold;       // the player's (5,2)
        eng::Json record;   // null: not activated
        const char* id;
        bool actionable;
    };
    // A null record asks for the activation cost, an existing one for the upgrade cost of its
    // level. For 101 these are 100 and 10, so 100 against 99 and 10 against 9 show that owning
    // exactly the cost is enough. For 103 at its top level the level must be tested first, because
    // an empty cost counts as owned.
    const Case cases[] = {
        {"not activated, activation owned", 100, nullptr, "101", true},
        {"not activated, activation short", 99, nullptr, "101", false},
        {"not activated, its upgrade cost plays no part", 0, nullptr, "103", true},
        {"not activated, another resource short", 100000, nullptr, "102", false},
        {"activated, upgrade owned", 10, Record("101", 1), "101", true},
        {"activated, upgrade short", 9, Record("101", 1), "101", false},
        {"activated, its activation cost plays no part", 20, Record("102", 1), "102", true},
        {"at the top level with an empty (owned) cost", 100000, Record("103", 2), "103", false},
        {"above the top level", 100000, Record("101", 4), "101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(2, c.gold);
        // With null nothing is filed, GetData() finds no record, and CheckRedPoint() takes the
        // missing record as "not activated".
        museum->Init(c.record.is_null() ? eng::Json(nullptr) : eng::Json{{"k", c.record}}, nullptr);
        EXPECT_EQ(museum->CheckRedPoint(museum->GetData(c.id).get(), *museum->GetMuseum(c.id)), c.actionable);
    }
}

TEST_F(MuseumTest, TheAnimalBadgeStopsAtTheFirstActionableAnimalInTableOrder) {
    // Animal 1 can be activated: animal 2's upgrade cost is never read.
    Own(2, 500);
    museum->Init(nullptr, {{"k", Record("2", 1)}});
    uint64_t before = Lookups();
    EXPECT_TRUE(museum->AnimalRedPoint());
    EXPECT_EQ(Lookups(), before);

    // Animal 1 short, animal 2's upgrade owned.
    Own(2, 45);
    EXPECT_TRUE(museum->AnimalRedPoint());
    EXPECT_EQ(Lookups(), before + 1);
    EXPECT_FALSE(museum->CheckMuseumAnimal(nullptr, *museum->GetAnimal("1")));
    EXPECT_TRUE(museum->CheckMuseumAnimal(museum->GetAnimalData("2").get(), *museum->GetAnimal("2")));

    // Every animal activated: one below its top level with its cost owned.
    museum->Init(nullptr, {{"a", Record("1", 3)}, {"b", Record("2", 3)}, {"c", Record("3", 1)}});
    Own(2, 0);
    EXPECT_FALSE(museum->AnimalRedPoint()) << "animal 3's upgrade is short";
    // The actionable animal now stands in the middle, so the search has to pass over animal 1,
    // which is at its top level.
    museum->Init(nullptr, {{"a", Record("1", 3)}, {"b", Record("2", 1)}, {"c", Record("3", 3)}});
    Own(2, 40);
    EXPECT_TRUE(museum->AnimalRedPoint());
    museum->Init(nullptr, {{"a", Record("1", 3)}, {"b", Record("2", 3)}, {"c", Record("3", 3)}});
    // Both resources are owned in plenty, so only the top levels can keep the badge dark.
    Own(2, 100000);
    Own(3, 100000);
    EXPECT_FALSE(museum->AnimalRedPoint()) << "all at the top";
}

TEST_F(MuseumTest, BonusValuesAndTextsFollowTheTypeAndTheParam) {
    // A bare record with nothing but its level set is enough, as the bonus depends on the prop and
    // the level.
    MuseumAnimalData level2;
    level2.level = 2;
    struct Case {
        const char* prop;
        int level;
        float buff;             // GetBuffValue at level 2
        const char* desc;       // PropDesc at `level`
        const char* valueDesc;  // PropValueDesc at `level`
    };
    // Prop 10 at level 3 reads 1.5 + 0.5 x 3 = 3 in its text and 0.5 x 3 = 1.5 in its value text,
    // while GetBuffValue() at level 2 gives 2.5. Prop 12 has base 0.1 and growth 0.05: its text
    // shows 0.2 at level 2 and 0.25 at level 3, and its value text shows the growth alone as 10%
    // and 15%.
    const Case cases[] = {
        {"10", 3, 2.5f, "攻击+3", "1.5"},    // type 3: 1.5 + 0.5 x level; growth x level
        {"11", 3, 0.05f, "加成0.05", "5%"},  // type 4 without growth: the base, as a percentage
        {"12", 2, 0.2f, "产量0.2", "10%"},   // type 7
        {"12", 3, 0.2f, "产量0.25", "15%"},
        {"13", 3, 0, "领地5", "3"},          // type 6: no value, but a text
        {"14", 2, 0, "朝代4", "1"},          // type 5: the parts shifted by one
        {"15", 2, 0, "", "0"},               // another type
        {"17", 3, 0.2f, "0.3", "0.3"},       // 0.1f x 3 prints as 0.3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " at " + std::to_string(c.level));
        auto prop = Prop(c.prop);
        ASSERT_TRUE(prop);
        // Uses the fixed level 2, not the case's own level, so both rows of prop 12 expect the
        // same 0.2.
        EXPECT_FLOAT_EQ(museum->GetBuffValue(c.prop, level2), c.buff);
        EXPECT_EQ(MuseumModule::PropDesc(*prop, c.level), c.desc);
        EXPECT_EQ(MuseumModule::PropValueDesc(*prop, c.level), c.valueDesc);
    }
    EXPECT_EQ(museum->GetBuffValue("99", level2), 0) << "no row";

    // A part that is no number: the value 0 and a warning, no throw.
    log->clear();
    EXPECT_EQ(museum->GetBuffValue("16", level2), 0);
    // One bad part voids the whole value, yet the prop's name is still printed in front of the 0.
    EXPECT_EQ(MuseumModule::PropDesc(*Prop("16"), 2), "坏0");
    EXPECT_EQ(MuseumModule::PropValueDesc(*Prop("16"), 2), "0");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "t_player_prop 16: param \"12;x;3\" holds no numbers; its value counts as 0"));
}

TEST_F(MuseumTest, TheAnimalsBonusesSumByTypeAndAttribute) {
    // Animal 1 at level 2: growth 10 (2.5) and static 11 unlocked at exactly 2;
    // 12 unlocks at 3. Animal 2 at level 1: growth 10 (2.0).
    museum->Init(nullptr, {{"a", Record("1", 2)}, {"b", Record("2", 1)}});
    AttributeData sum = museum->GetAnimalAllBuff();
    // 1.5 + 0.5 x 2 = 2.5 from animal 1 and 1.5 + 0.5 x 1 = 2.0 from animal 2 meet under attribute
    // 1 and make 4.5. The percentage of prop 11 goes into a map of its own.
    EXPECT_EQ(sum.card_attribute_values, (std::map<int, float>{{1, 4.5f}}));
    EXPECT_EQ(sum.card_attribute_percents, (std::map<int, float>{{2, 0.05f}}));
    // Prop 12 is the one that would fill this map, and animal 1 is still one level short of it.
    EXPECT_TRUE(sum.domain_attribute_percents.empty());

    // Level 3 unlocks 12 (type 7: the domain set); animal 3 adds a type 6 and
    // a type 5 prop, which have no value.
    museum->Init(nullptr, {{"a", Record("1", 3)}, {"c", Record("3", 1)}});
    sum = museum->GetAnimalAllBuff();
    // Animal 1 alone has prop 10 now: 1.5 + 0.5 x 3 = 3.0.
    EXPECT_EQ(sum.card_attribute_values, (std::map<int, float>{{1, 3.0f}}));
    EXPECT_FLOAT_EQ(sum.domain_attribute_percents.at(3), 0.25f);
    // The type 6 prop still makes an entry, with the value 0; at() would throw if there were none.
    // The type 5 prop likewise leaves a key in the dynasty map.
    EXPECT_EQ(sum.domain_attribute_percents.at(4), 0);
    EXPECT_EQ(sum.card_dynasty_attribute_values.count("1"), 1u);

    museum->OnExit();
    sum = museum->GetAnimalAllBuff();
    EXPECT_TRUE(sum.card_attribute_values.empty());
}

TEST_F(MuseumTest, AnItemUpgradePaysThenReReadsTheHeldRecordThenTellsThenCallsBack) {
    Hold(2, 500);
    museum->Init({{"k", Record("101", 1)}}, nullptr);
    // Kept across the request, to tell a record updated in place from one replaced by a new
    // object.
    const auto held = museum->GetData("101");
    std::vector<std::string> trace;
    museum->museumItemUpgrade += eng::Delegate<void(const MuseumItemData&, const MuseumInfo&)>(
        [&](const MuseumItemData& d, const MuseumInfo& i) {
            // The amount owned is noted at the moment of the event, which is how the trace proves
            // that the payment was booked before the listeners were told.
            trace.push_back("event " + d.id + " lv" + std::to_string(d.level) + " " + i.name + " held " +
                            std::to_string(Count(2)));
        });
    auto refresh = ZRCallBackobject([&](const eng::Json& reply) { trace.push_back("refresh " + reply["level"].dump()); });
    // The reply is queued before the request goes out, and Settle() then lets the exchange finish.
    peer.reply_once(MuseumModule::kItemUpgradeCmd,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"subRes", Spend(2, 10)}, {"area_id", "a1"}, {"id", "101"}, {"level", 2}}));
    museum->ItemUpgrade("101", "a1", refresh);
    Settle();
    // 500 less the 10 spent leaves 490. The event already sees the new level 2, and the callback
    // comes after it with the server's reply.
    EXPECT_EQ(trace, (std::vector<std::string>{"event 101 lv2 鼎 held 490", "refresh 2"}));
    EXPECT_EQ(held->level, 2) << "the holder's record itself";
    // Still the same object, so whoever holds the record sees the new level without asking again.
    EXPECT_EQ(museum->GetData("101"), held);
    // The request names the item and its area but no level; the new level comes from the reply.
    EXPECT_EQ(SentOf(MuseumModule::kItemUpgradeCmd).back()["data"], (eng::Json{{"id", "101"}, {"area_id", "a1"}}));

    // An error: a toast and an error log, nothing else.
    trace.clear();
    log->clear();
    // A rule with a text stands for a refusal: the text reaches the player as a toast, while the
    // record, the amount owned and the callback stay untouched.
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "材料不足"));
    museum->ItemUpgrade("101", "a1", refresh);
    Settle();
    EXPECT_TRUE(Toasted("材料不足"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "材料不足"));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(held->level, 2);
    EXPECT_EQ(Count(2), 490);
}

TEST_F(MuseumTest, AnAnimalUpgradeTellsOnlyForAnActivatedAnimalButAlwaysCallsDone) {
    Hold(2, 500);
    museum->Init(nullptr, {{"k", Record("1", 1)}});
    std::vector<std::string> trace;
    museum->animalUpgrade += eng::Delegate<void(const MuseumAnimalData&, const MuseumAnimalInfo&)>(
        [&](const MuseumAnimalData& d, const MuseumAnimalInfo& i) {
            trace.push_back("event " + d.id + " lv" + std::to_string(d.level) + " " + i.adult_name);
        });
    auto done = ZRCallBackVoid([&] { trace.push_back("done held " + std::to_string(Count(2))); });
    // Each successful reply spends 40, so the amounts noted by `done` show whether it was booked.
    auto reply = [](int level) {
        return eng::Json{{"subRes", Spend(2, 40)}, {"area_id", "a1"}, {"id", "1"}, {"level", level}};
    };
    peer.reply_once(MuseumModule::kAnimalUpgradeCmd, Rule(Rule::Kind::Now, "", reply(2)));
    museum->AnimalUpgrade("1", "a1", done);
    Settle();
    EXPECT_EQ(trace, (std::vector<std::string>{"event 1 lv2 熊猫", "done held 460"}));
    EXPECT_EQ(SentOf(MuseumModule::kAnimalUpgradeCmd).back()["data"], (eng::Json{{"id", "1"}, {"area_id", "a1"}}));

    // No longer activated: nothing read, no event, `done` still.
    museum->OnExit();
    trace.clear();
    peer.reply_once(MuseumModule::kAnimalUpgradeCmd, Rule(Rule::Kind::Now, "", reply(3)));
    museum->AnimalUpgrade("1", "a1", done);
    Settle();
    // 460 less 40 is 420: the payment is booked even though there is no record to update and no
    // event to send.
    EXPECT_EQ(trace, (std::vector<std::string>{"done held 420"}));
    // The reply's level 3 does not create a record for an animal that has none.
    EXPECT_FALSE(museum->GetAnimalData("1"));

    // An error calls nothing.
    trace.clear();
    peer.reply_once(MuseumModule::kAnimalUpgradeCmd, Rule(Rule::Kind::Now, "等级已满"));
    museum->AnimalUpgrade("1", "a1", done);
    Settle();
    EXPECT_TRUE(Toasted("等级已满"));
    // Unlike the case without a record, a refusal does not call `done`, so a caller cannot count
    // on it to end a waiting state.
    EXPECT_TRUE(trace.empty());
}

}  // namespace
