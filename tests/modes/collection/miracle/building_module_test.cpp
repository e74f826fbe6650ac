// The construction module against the game server: the phase rows, the
// record's fetch, and the update the tick sends when the construction's time
// is up, with its reply order and its pause after a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/collection/miracle/BuildingModule.h"
#include "player/ResourceSystem.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/resource_changes.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;

// One list, events, gathers the record's change event, the resource event and whatever a test's
// own callback adds. Comparing the whole list checks the order of the steps as well as that none
// came twice. The tests call the module directly, and no UI is built.
class BuildingModuleTest : public miracle_testing::MiracleTest {
protected:
    void SetUp() override {
        MiracleTest::SetUp();
        buildings = miracle_testing::LoadBuildingModule();
        buildings->onValueChanged += NetEvent<const BuildingData&>::Handler([this](const BuildingData& d) {
            events.push_back("changed " + std::to_string(d.state));
        });
        ResourceSystem::OnResourceUpdateEvent() += [this] { events.push_back("subrewards"); };
    }
    size_t Updates() { return SentOf(BuildingModule::kUpdateMiracleData).size(); }
    // One module tick, then the frames the reply needs.
    void Tick(float dt = 1.0f / 30) {
        // The given dt is what the module counts, so a test can jump over a pause of seconds with
        // one call instead of running all its frames. The result of Sent() is dropped; it is
        // called for the frames it runs.
        buildings->OnUpdate(dt);
        Sent();
    }

    std::shared_ptr<BuildingModule> buildings;
    std::vector<std::string> events;
};

TEST_F(BuildingModuleTest, ThePhasesAreReadInTableOrderWithoutRowsThatDoNotRead) {
    std::vector<std::string> ids;
    for (const auto& info : buildings->buildings()) ids.push_back(info->id);
    // The unreadable row is logged and left out, and the rows after it are still read, so one bad
    // row does not cost the others.
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "row 1 (id \"bad\")"));
    const auto walls = buildings->Find([](const BuildingInfo& i) { return i.buildingId == "1" && i.state == 2; });
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->name, "walls");
    EXPECT_EQ(walls->time, 20);
    EXPECT_EQ(walls->resources, "5,1,20");
    // With no matching row Find returns an empty handle, so callers have to test it before use.
    EXPECT_FALSE(buildings->Find([](const BuildingInfo& i) { return i.state == 5; }));
}

TEST_F(BuildingModuleTest, TheFetchReadsTheRecordWithItsDefaults) {
    // The reply leaves out building, end_time and playerId on purpose: the checks below expect
    // false, 0 and an empty text for them.
    peer.reply_once(BuildingModule::kGetMiracleBuildData,
                    Rule(Rule::Kind::Now, "", eng::Json{{"buildingId", "1"}, {"state", 2}, {"received", true}}));
    bool called = false;
    buildings->InitBuildingData([&] {
        events.push_back("callback");
        called = true;
    });
    ASSERT_TRUE(pump_until([&] { return called; }));
    EXPECT_EQ(SentOf(BuildingModule::kGetMiracleBuildData).back()["data"], (eng::Json{{"buildingId", "1"}}));
    // Listeners hear of the new record before the caller's callback runs, so a callback can count
    // on them being up to date.
    EXPECT_EQ(events, (std::vector<std::string>{"changed 2", "callback"}));
    EXPECT_EQ(buildings->data->buildingId, "1");
    EXPECT_TRUE(buildings->data->received);
    EXPECT_FALSE(buildings->data->building);
    EXPECT_EQ(buildings->data->end_time, 0);
    EXPECT_EQ(buildings->data->playerId, "");
    EXPECT_EQ(OpenBoxes(), 0) << "no wait box";

    // A reply that is no map is logged; the record stays.
    peer.reply_once(BuildingModule::kGetMiracleBuildData, Rule(Rule::Kind::Now, "", eng::Json::array()));
    // An empty callback is allowed. With no callback to wait for, the log line serves as the sign
    // that the reply was handled.
    buildings->InitBuildingData({});
    EXPECT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "the record is kept"); }));
    EXPECT_EQ(buildings->data->state, 2);

    // Leaving drops the record altogether, so data is null from here until a record is set up
    // again.
    buildings->OnExit();
    EXPECT_FALSE(buildings->data);
}

TEST_F(BuildingModuleTest, TheTickSendsOneUpdateOnceTheConstructionsTimeIsUp) {
    buildings->data->building = true;
    buildings->data->state = 2;
    buildings->data->end_time = 4000000000;  // far ahead
    // The reply never comes, so the first update stays pending and the later ticks meet a request
    // still under way.
    peer.reply(BuildingModule::kUpdateMiracleData, Rule(Rule::Kind::Never));
    Tick();
    EXPECT_EQ(Updates(), 0u);

    // Time is up (or was while the map was closed): one update, none while it is pending.
    buildings->data->end_time = 0;
    // An end time of 0 is long past. Three ticks would send three updates if the pending one did
    // not hold back the other two.
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(Updates(), 1u);
    EXPECT_TRUE(buildings->waiting());

    // A finished building is never updated: the caller hears so at once.
    buildings->data->state = BuildingModule::kStateNoRefresh;
    // The optional stays empty until the callback runs. It is checked right after the call with no
    // frames between, and gets its answer although an earlier update is still pending.
    std::optional<BuildingModule::RefreshResult> result;
    buildings->UpdateBuildingData([&](BuildingModule::RefreshResult r) { result = r; });
    EXPECT_EQ(result, BuildingModule::RefreshResult::NotNeeded);
    EXPECT_EQ(Updates(), 1u);
}

TEST_F(BuildingModuleTest, AnUpdateReplyIsAppliedInOrderThenTheNextMayGo) {
    // One reply carries three things: the advanced record, the gained resources and the miracle's
    // map. They are expected to be applied in that order, with the callback last.
    eng::Json reply{{"data", {{"buildingId", "1"}, {"state", 3}, {"building", false}}},
                    {"subrewards", testing_support::CommonGain(1, 10)},
                    {"miracle", miracle_testing::GuardMap(1)}};
    // Empties the miracle module first, so finding data for "1" inside the callback shows that
    // this reply's map had already been handed over.
    module->OnExit();
    peer.reply_once(BuildingModule::kUpdateMiracleData, Rule(Rule::Kind::Now, "", reply));
    bool waitingInCallback = false;
    std::optional<BuildingModule::RefreshResult> result;
    buildings->UpdateBuildingData([&](BuildingModule::RefreshResult r) {
        events.push_back(module->GetData("1") ? "callback, miracle handed over" : "callback");
        // Inside the callback waiting() is still true although the reply has been applied, so a
        // callback must not read it as a request without an answer.
        waitingInCallback = buildings->waiting();
        result = r;
    });
    ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
    EXPECT_EQ(result, BuildingModule::RefreshResult::Refreshed);
    EXPECT_EQ(events, (std::vector<std::string>{"changed 3", "subrewards", "callback, miracle handed over"}));
    EXPECT_TRUE(waitingInCallback) << "cleared after the callback";
    EXPECT_FALSE(buildings->waiting());
    EXPECT_EQ(module->GetData("1")->Level, 1);
    EXPECT_EQ(OpenBoxes(), 0) << "no wait box";
}

TEST_F(BuildingModuleTest, AFailedUpdateIsRetriedOnlyAfterAPause) {
    buildings->data->building = true;
    buildings->data->state = 2;
    // This refusal applies to every update and not just one, so the retry at the end meets it too.
    peer.reply(BuildingModule::kUpdateMiracleData, Rule(Rule::Kind::Now, "busy"));
    std::optional<BuildingModule::RefreshResult> result;
    buildings->UpdateBuildingData([&](BuildingModule::RefreshResult r) { result = r; });
    ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
    EXPECT_EQ(result, BuildingModule::RefreshResult::Error);
    EXPECT_FALSE(buildings->waiting());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "busy"));
    EXPECT_EQ(events, std::vector<std::string>{}) << "the record is not touched";

    const size_t sent = Updates();
    // Construction is on and its time is up, so the pause alone holds the tick back. The first
    // tick stops 0.5 s short of it; the second adds 1 s and ends 0.5 s past it, which releases
    // exactly one more update. The pause also follows an update that was asked for directly and
    // not by the tick.
    Tick(BuildingModule::kUpdateRetrySeconds - 0.5f);
    EXPECT_EQ(Updates(), sent);
    Tick(1.0f);
    EXPECT_EQ(Updates(), sent + 1) << "the tick asks again after the pause";
}

}  // namespace
