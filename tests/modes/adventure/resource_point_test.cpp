// The resource point manager against the local game server: the halo and the
// yield of points occupied through the server's requests, the request
// answers and their errors, the server's hang-up state and the level-up check.
#include "tests/modes/adventure/resource_fixture.h"

#include "data/ConfigKeyword.h"
#include "player/ResourceSystem.h"

namespace {

using modes_testing::Rule;
using RPM = ResourcePointManager;

// Tests the manager with nothing but the shared fixture. Occupy sends a real request and waits for
// its answer, so points enter the manager by the same path as in play and never by writing its
// fields.
class ResourcePointTest : public modes_testing::ResourceFixture {};

// A rate is 1 plus the additions of the occupied points that match. A point's "res" and "addition"
// lists pair up by position: h1 gives 0.1 to (5,1) and 0.2 to (5,12).
TEST_F(ResourcePointTest, HaloRatesCountExactEntriesOnWholeMapIdsOverEveryLevelRow) {
    EXPECT_EQ(Manager().GetOneMapHaloAdditionRate("5", "1", "101"), 1.0f) << "no occupied point";
    EXPECT_EQ(Manager().GetHaloAdditionRate("5", "1"), 1.0f);
    Occupy("h1");
    Occupy("h2");
    Occupy("h3");
    struct Case {
        const char* type;
        const char* id;
        const char* map;
        float rate;
    };
    // Here h3 was occupied once, yet both of its rows carry 0.1 for (5,9), so the sum is 1 + 0.1 +
    // 0.1 = 1.2.
    const Case cases[] = {
        {"5", "1", "101", 1.1f},   // 5,1 inside 5,12 is no entry of its own
        {"5", "12", "101", 1.2f},  //
        {"5", "1", "102", 1.1f},   //
        {"5", "1", "10", 1.0f},    // 10 is no map of "101;102"
        {"5", "1", "1", 1.0f},     //
        {"5", "7", "999", 1.5f},   // map "0": every map
        {"5", "9", "3", 1.2f},     // both level rows of h3
        {"5", "2", "101", 1.0f},   // no point names it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Manager().GetOneMapHaloAdditionRate(c.type, c.id, c.map), c.rate, 1e-6) << c.type << "," << c.id << "@" << c.map;
    // Without a map the point counts once, not once per map: h1 lists 101 and 102 and still gives
    // 1.1, not 1.2.
    EXPECT_NEAR(Manager().GetHaloAdditionRate("5", "1"), 1.1f, 1e-6) << "every map";
    EXPECT_NEAR(Manager().GetHaloAdditionRate("5", "9"), 1.2f, 1e-6);
    std::vector<std::string> halos;
    for (const auto& p : Manager().GetHaloDomains()) halos.push_back(p->id);
    // The list follows the order of occupation, and h3 appears once although two rows feed its
    // rate.
    EXPECT_EQ(halos, (std::vector<std::string>{"h1", "h2", "h3"}));
}

TEST_F(ResourcePointTest, AServerIdIsAValueNeverQueryText) {
    // The peer answers success to both requests, so it is the lookup of the row that must fail.
    // Were the second id part of the query text, its condition would hold for every row and some
    // point would be occupied.
    Occupy("1' OR 1=1");
    Occupy("h1' OR '1'='1");
    EXPECT_TRUE(Manager().occupiedPoints.empty());
    EXPECT_TRUE(Manager().PointsCache().empty());
    EXPECT_EQ(Manager().GetOneMapHaloAdditionRate("5", "1", "101"), 1.0f);
    // A starting value other than empty shows that a failed check clears the output instead of
    // leaving it alone.
    std::string id = "x";
    EXPECT_FALSE(Manager().CheckMapItem("item-h1' OR '1'='1", id));
    EXPECT_EQ(id, "");
    EXPECT_TRUE(Manager().CheckMapItem("item-h1", id));
    EXPECT_EQ(id, "h1");
    // The lookup by item loads the record without occupying the point, so being in the cache must
    // not be read as being occupied.
    EXPECT_EQ(Manager().PointsCache().count("h1"), 1u) << "the record is cached";
    EXPECT_FALSE(Manager().CheckPointOccupied("h1"));
}

TEST_F(ResourcePointTest, TheKeywordExpansionReadsTheHaloOfAPointOccupiedAtTheServer) {
    // The row is made of literals, so the test controls the award, the interval and the item
    // without a table of its own. At 10 every 60 s the plain yield is 10; yh has map "0", so its
    // 10% applies whatever map the item is on.
    auto row = ZRSqlite::inst().SqlQueryOne("select '5,2,10' as certainAwardRes, '60' as interval, 'item-y1' as itemId");
    ASSERT_TRUE(row);
    EXPECT_EQ(ConfigKeyword::Process(*row, "certainAwardRes[0]"), "10");
    Occupy("yh");
    ASSERT_EQ(peer.requests_for(RPM::kOccupyCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(RPM::kOccupyCmd)[0]["data"], (eng::Json{{"id", "yh"}}));
    EXPECT_EQ(ConfigKeyword::Process(*row, "certainAwardRes[0]"), "11") << "10 a minute with 10% more, taken up";
}

// Two roundings happen in a fixed order. For y2 with yh: 10 x 60 / 45 = 13.3 becomes 14, then 14 x
// 1.1 = 15.4 becomes 16. Rounding only at the end would give 13.3 x 1.1 = 14.7, so 15.
TEST_F(ResourcePointTest, YieldIsPerAwardTakenUpThenTimesTheHalo) {
    struct Case {
        std::vector<std::string> points;
        int product;
    };
    const Case cases[] = {
        {{}, 0},
        {{"y1"}, 7},          // 7 every 60 s
        {{"y2"}, 14},         // 10 every 45 s: 13.3 taken up
        {{"y1", "y2"}, 21},   //
        {{"y2", "yh"}, 16},   // 1.1 x 14 = 15.4 taken up
        {{"y0"}, 0},          // no interval: nothing
        {{"h1"}, 0},          // no award
    };
    for (const auto& c : cases) {
        // Occupied points add up within a test, so each case has to start from an empty manager.
        Manager().Clear();
        for (const auto& id : c.points) Occupy(id);
        EXPECT_EQ(Manager().GetProduct("5", "2"), c.product) << ::testing::PrintToString(c.points);
    }
    EXPECT_EQ(Manager().GetProduct("5", "3"), 0);
    Manager().Clear();
    Occupy("y1");
    Occupy("y2");
    Occupy("h1");
    std::vector<std::string> of, shatter, all;
    for (const auto& p : Manager().GetOccupiedResPointData("5", "2")) of.push_back(p->id);
    for (const auto& p : Manager().GetOccupiedPlatforml()) shatter.push_back(p->id);
    for (const auto& p : Manager().GetAllOccupiedResPointData()) all.push_back(p->id);
    EXPECT_EQ(of, (std::vector<std::string>{"y1", "y2"}));
    EXPECT_EQ(shatter, (std::vector<std::string>{"y2"})) << "its drops hold card fragments";
    EXPECT_EQ(all, (std::vector<std::string>{"y1", "y2"})) << "h1 has no award list";
    std::shared_ptr<ResPointData> y2, h1;
    ASSERT_TRUE(Manager().TryGetPointData("y2", y2));
    ASSERT_TRUE(Manager().TryGetPointData("h1", h1));
    // The image name comes from the award, here "5,2,10", and not from the halo list: h1 has a
    // halo on (5,1) but no award, so its path is empty.
    EXPECT_EQ(y2->imgPath, "res_5_2");
    EXPECT_EQ(h1->imgPath, "");
    EXPECT_EQ(y2->interval, 45);
}

TEST_F(ResourcePointTest, AnOccupyAnswerMarksOnlyTheAskedPointOnceWithTheFirstStartTime) {
    std::vector<std::string> occupied;
    Manager().onOccupy.AddListener([&](std::shared_ptr<ResPointData> p) { occupied.push_back(p->id); });
    int called = 0;
    const size_t boxesBefore = boxes.size();
    // The answer holds two points on purpose: the start time is read from the first, 111, and the
    // second creates no further occupied point.
    peer.reply(RPM::kOccupyCmd, Rule(Rule::Kind::Now, "",
                                     eng::Json{{"success", true}, {"points", {{{"start_time", 111}}, {{"start_time", 222}}}}}));
    Manager().OnOccupyPoint("y1", [&] { ++called; });
    Settle();
    EXPECT_EQ(Manager().occupiedPoints, (std::vector<std::string>{"y1"}));
    EXPECT_EQ(occupied, (std::vector<std::string>{"y1"}));
    EXPECT_EQ(called, 1);
    std::shared_ptr<ResPointData> y1;
    ASSERT_TRUE(Manager().TryGetPointData("y1", y1));
    EXPECT_EQ(y1->start_time, 111);
    EXPECT_EQ(boxes.size(), boxesBefore + 1) << "the request waits with the box";

    struct Case {
        const char* name;
        Rule rule;
        const char* toast;
    };
    // Each answer but the error carries data or a shape that could pass for success. A missing
    // success flag counts as a refusal, and a null toast means that only the state is checked.
    const Case refusals[] = {
        {"success false", Rule(Rule::Kind::Now, "", eng::Json{{"success", false}, {"points", {{{"start_time", 5}}}}}), nullptr},
        {"no success", Rule(Rule::Kind::Now, "", eng::Json{{"points", {{{"start_time", 5}}}}}), nullptr},
        {"not a map", Rule(Rule::Kind::Now, "", eng::Json::array({1})), nullptr},
        {"error", Rule(Rule::Kind::Now, "point taken"), "point taken"},
    };
    for (const auto& c : refusals) {
        log->clear();
        peer.reply(RPM::kOccupyCmd, c.rule);
        // The request is for y2 because y1 is occupied already; a wrongly accepted answer would
        // show as a second entry.
        Manager().OnOccupyPoint("y2", [&] { ++called; });
        Settle();
        EXPECT_EQ(Manager().occupiedPoints, (std::vector<std::string>{"y1"})) << c.name;
        EXPECT_EQ(called, 1) << c.name;
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast)) << c.name;
        }
    }
    // Occupied already: no second event, the callback still runs.
    Occupy("y1", 999);
    EXPECT_EQ(occupied.size(), 1u);
    // The later answer's 999 does not replace the start time of the first occupation.
    EXPECT_EQ(y1->start_time, 111);
}

TEST_F(ResourcePointTest, HangUpRewardsNeedAPointThenSetTheTimesBeforeTheCallback) {
    int answered = 0;
    // This call is refused before any request goes out, so the toast is there without waiting for
    // an answer.
    Manager().OnGetHookReward([&](const eng::Json&) { ++answered; });
    EXPECT_TRUE(Toasted("L770"));
    EXPECT_TRUE(SentOf(RPM::kRewardsCmd).empty()) << "nothing is sent without a point";

    Occupy("y1");
    Occupy("y2");
    std::vector<std::string> order;
    // The listener reads startTime while the event runs, which proves that the field is set before
    // the event and not just before the callback.
    Manager().onHookReward.AddListener([&] { order.push_back("event:" + std::to_string(Manager().startTime)); });
    // The times come both as a number and as text, and both must be read. The entry "zz" names no
    // occupied point and has no start time; it must be passed over without disturbing y2.
    peer.reply(RPM::kRewardsCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"time", 500}, {"lastTime", "400"}, {"points", {{{"id", "y2"}, {"start_time", 600}}, {{"id", "zz"}}}}}));
    Manager().OnGetHookReward([&](const eng::Json& reply) { order.push_back("callback:" + reply["time"].dump()); });
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"event:500", "callback:500"}));
    EXPECT_EQ(Manager().lastTime, 400);
    std::shared_ptr<ResPointData> y1, y2;
    Manager().TryGetPointData("y1", y1);
    Manager().TryGetPointData("y2", y2);
    EXPECT_EQ(y2->start_time, 600);
    EXPECT_EQ(y1->start_time, 100) << "not in the answer";
    EXPECT_EQ(SentOf(RPM::kRewardsCmd)[0]["data"], eng::Json::object());

    peer.reply(RPM::kRewardsCmd, Rule(Rule::Kind::Now, "too early"));
    Manager().OnGetHookReward([&](const eng::Json&) { ++answered; });
    Settle();
    EXPECT_TRUE(Toasted("too early"));
    EXPECT_EQ(answered, 0);
    // The error raised neither the event nor the callback: the two entries are still those of the
    // good answer.
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ResourcePointTest, PreviewAndForceInfoHandTheAnswerOn) {
    peer.reply(RPM::kPreviewCmd, Rule(Rule::Kind::Now, "", eng::Json{{"awards", "5,2,3"}}));
    eng::Json preview;
    // Both requests are sent before Settle, so their answers are waited for together and each must
    // reach its own callback.
    Manager().OnPreviewAwardsInfo([&](const eng::Json& reply) { preview = reply; });
    peer.reply(RPM::kForceInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"forceCount", "3"}}));
    int count = -1;
    Manager().OnGetForceInfo([&](int n) { count = n; });
    Settle();
    EXPECT_EQ(preview, (eng::Json{{"awards", "5,2,3"}}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Manager().forceCount, 3);
    Manager().RefreshForceCount();
    EXPECT_EQ(Manager().forceCount, 0);
    peer.reply(RPM::kForceInfoCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // At this point count still holds 3 from the first answer, so reading 0 afterwards proves that
    // the callback ran.
    Manager().OnGetForceInfo([&](int n) { count = n; });
    Settle();
    EXPECT_EQ(count, 0) << "no count: 0";
}

TEST_F(ResourcePointTest, ALevelUpAnswerTakesTheNewRowAndTheSpentResources) {
    Occupy("lv");
    std::shared_ptr<ResPointData> lv;
    ASSERT_TRUE(Manager().TryGetPointData("lv", lv));
    // The highest level is that of the last row in the table, 2, and not the level_limit column,
    // which says 5.
    EXPECT_EQ(lv->maxLevel, "2");
    // Conditions split at ";" and then at "=", and the commas of the cost stay in the value. The
    // trailing ";" adds no empty entry.
    EXPECT_EQ(lv->conditions, (std::map<std::string, std::string>{{"battle", "5001"}, {"res", "5,2,100,5,3,50"}}));
    int applied = 0;
    ResourceSystem::OnResourceUpdateEvent() += eng::Delegate<void()>([&] { ++applied; });
    std::vector<std::string> order;
    Manager().onUpgrade.AddListener([&](std::shared_ptr<ResPointData> p) { order.push_back("upgrade:" + p->level); });
    peer.reply(RPM::kLevelupCmd, Rule(Rule::Kind::Now, "", eng::Json{{"success", true}, {"level", "2"}, {"level_limit", "5"},
                                                                      {"subRes", {{"subResource", {{"common", {"5,2,10"}}}}}}}));
    // The callback reads the pointer fetched before the request, so the level-up must update the
    // cached record in place and do so before the event and the callback. A replaced record would
    // leave holders of the old pointer at level 1.
    Manager().OnResourcePointLevelup("lv", [&] { order.push_back("callback:" + lv->level); });
    Settle();
    EXPECT_EQ(SentOf(RPM::kLevelupCmd)[0]["data"], (eng::Json{{"id", "lv"}}));
    EXPECT_EQ(order, (std::vector<std::string>{"upgrade:2", "callback:2"}));
    // The fields come from the row of the new level: the award changes from "5,3,1" to "5,3,2",
    // and the conditions go because level 2 has none.
    EXPECT_EQ(lv->certainAwardRes, "5,3,2");
    EXPECT_TRUE(lv->conditions.empty());
    EXPECT_EQ(applied, 1) << "the spent resources are applied";

    // Refusals change nothing and call nothing; an error is toasted.
    const Rule refusals[] = {Rule(Rule::Kind::Now, "", eng::Json{{"success", false}, {"level", "1"}, {"level_limit", "5"}}),
                             Rule(Rule::Kind::Now, "no money")};
    // The first refusal names level 1 while the point is at level 2, so taking its fields despite
    // success being false would show as a drop in level.
    for (const auto& rule : refusals) {
        peer.reply(RPM::kLevelupCmd, rule);
        Manager().OnResourcePointLevelup("lv", [&] { order.push_back("again"); });
        Settle();
    }
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(lv->level, "2");
    EXPECT_TRUE(Toasted("no money"));
    // A level the table lacks keeps the record.
    peer.reply(RPM::kLevelupCmd, Rule(Rule::Kind::Now, "", eng::Json{{"success", true}, {"level", "9"}, {"level_limit", "5"}}));
    Manager().OnResourcePointLevelup("lv", {});
    Settle();
    EXPECT_EQ(lv->level, "2");
}

TEST_F(ResourcePointTest, TheServersHangUpStateOccupiesKnownPointsAtTheirLevels) {
    // The state mixes text and numbers for the times. The id "ghost" has no row, so it is skipped
    // without stopping the loop: y1 comes after it and is still occupied.
    Manager().Startup({{"lastTime", "77"},
                       {"forceCount", 2},
                       {"respoints",
                        {{{"id", "lv"}, {"level", "2"}, {"level_limit", "5"}, {"start_time", "300"}},
                         {{"id", "ghost"}, {"level", "1"}, {"level_limit", "5"}},
                         {{"id", "y1"}, {"level", "1"}, {"level_limit", "5"}, {"start_time", 12}}}}});
    EXPECT_EQ(Manager().lastTime, 77);
    EXPECT_EQ(Manager().forceCount, 2);
    EXPECT_EQ(Manager().occupiedPoints, (std::vector<std::string>{"lv", "y1"}));
    std::shared_ptr<ResPointData> lv;
    ASSERT_TRUE(Manager().TryGetPointData("lv", lv));
    EXPECT_EQ(lv->level, "2");
    EXPECT_EQ(lv->start_time, 300);
    std::shared_ptr<ResPointData> ghost;
    EXPECT_FALSE(Manager().TryGetPointData("ghost", ghost));
    EXPECT_FALSE(ghost);
    Manager().Clear();
    EXPECT_TRUE(Manager().occupiedPoints.empty());
    EXPECT_TRUE(Manager().PointsCache().empty());
}

// A behaviour that runs what it is given.
class ResourcePointCheckRunner : public eng::Behaviour {
public:
    // Declaring the copy constructor suppresses the implicit default one, so it is spelled out for
    // add, which is called without arguments.
    ResourcePointCheckRunner() = default;
    ResourcePointCheckRunner(const ResourcePointCheckRunner&) = default;
    ENG_CLONEABLE(ResourcePointCheckRunner)
};

class ResourcePointCheckTest : public modes_testing::ResourceFixture {
protected:
    // Runs the check on a behaviour; its answers.
    std::vector<bool> Check(const std::string& id, bool alert) {
        // The answers are collected in a list so that a second call of the callback would show.
        // The list is local and captured by reference, and no frame is run here, so the check has
        // to answer during start_routine.
        std::vector<bool> answers;
        auto go = eng::SceneObject::create("Runner");
        auto& host = go->add<ResourcePointCheckRunner>();
        host.start_routine(Manager().CheckLevelupConditions(id, alert, [&](bool ok) { answers.push_back(ok); }));
        return answers;
    }
    size_t Toasts() const {
        size_t n = 0;
        // The search text "L77" covers the texts L770 to L774. An entry counts once even if it
        // holds two of them, as "L773L774" does.
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text.find("L77") != std::string::npos;
        return n;
    }
};

TEST_F(ResourcePointCheckTest, TheLevelUpCheckStopsAtTheFirstFailingConditionAndToastsEveryShortCost) {
    EXPECT_EQ(Check("nothing", true), (std::vector<bool>{false}));
    Occupy("lv");
    Occupy("lb");

    // The battle is not passed and neither cost is held, yet there is a single false: the check
    // ends at the battle.
    EXPECT_EQ(Check("lv", true), (std::vector<bool>{false}));
    EXPECT_TRUE(Toasted("L772[Wolves]")) << "the battle is not passed";
    log->clear();
    EXPECT_EQ(Check("lb", true), (std::vector<bool>{false}));
    EXPECT_TRUE(Logged("未在t_adv_battle_info中找到id为4004的怪物配置"));
    EXPECT_EQ(Toasts(), 0u) << "no toast without the row";

    // With the battle passed the check goes on to the costs, 100 of (5,2) and 50 of (5,3).
    battles->AddPassedBattle("5001");
    Own(2, 60);  // held, and short; 5,3 not held at all
    log->clear();
    EXPECT_EQ(Check("lv", true), (std::vector<bool>{false})) << "one answer";
    // The two shortages read differently: (5,2), held at 60 of 100, gives the text L773, while
    // (5,3), not held at all, gives the catalogue name "res3".
    EXPECT_TRUE(Toasted("L773L774"));
    EXPECT_TRUE(Toasted("res3L774"));
    EXPECT_EQ(Toasts(), 2u);
    log->clear();
    EXPECT_EQ(Check("lv", false), (std::vector<bool>{false}));
    EXPECT_EQ(Toasts(), 0u) << "no alert, no toast";

    // These are exactly the amounts asked for, so holding just enough passes.
    Own(2, 100);
    Own(3, 50);
    EXPECT_EQ(Check("lv", true), (std::vector<bool>{true}));

    // This answer has no "subRes", and the level-up is taken all the same. It puts the point at
    // level 2, its last row.
    peer.reply(RPM::kLevelupCmd, Rule(Rule::Kind::Now, "", eng::Json{{"success", true}, {"level", "2"}, {"level_limit", "5"}}));
    Manager().OnResourcePointLevelup("lv", {});
    Settle();
    log->clear();
    EXPECT_EQ(Check("lv", true), (std::vector<bool>{false}));
    EXPECT_TRUE(Toasted("L771")) << "at the highest level";
    EXPECT_EQ(Check("lv", false), (std::vector<bool>{false}));
}

}  // namespace
