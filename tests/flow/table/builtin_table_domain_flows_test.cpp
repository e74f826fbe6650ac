// Domain buildings of the table end to end on a shown map against the real
// game server, their states from the domain module: a building taken by
// battle switches and then offers staffing and inspection; the purchase of
// map 101 pays and occupies without a switch, and a refusal reports only the
// failure; the story beacon tower of map 195 takes its chapter on.
#include "tests/flow/table/builtin_table_fixture.h"

#include "battle/BaseBattleDialog.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/RewardSteps.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/domain_templates.h"
#include "tests/support/res_building_templates.h"

namespace flow_table_testing {
namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;
namespace advance = domain_commands::domain_advance;
using Strings = std::vector<std::string>;

class BuiltinTableDomainFlowsTest : public BuiltinTableFixture {
protected:
    std::vector<std::string> TableKeys() const override { return {"2103501", "2101201", "2104041", "2195401"}; }
    std::map<std::string, std::string> LanguageTexts() const override { return {{"514", "513_是"}}; }
    void AddFixtureData(const std::filesystem::path& store, std::vector<testing_support::ConfigTable>& tables) override {
        BuiltinTableFixture::AddFixtureData(store, tables);
        testing_support::WriteResBuildingTemplates(store);
        testing_support::domain_templates::WriteDomainProgress(store);
        testing_support::domain_templates::WriteDomainOverlay(store);
        testing_support::domain_templates::WriteDomainPopup(store);
        for (const FlowRow& row : RowsUnderTest())
            if (!row.look.config)
                testing_support::domain_templates::WriteDomainLook(store, "BuildOut/Maps/Sprites/" + row.look.image + ".prefab", 1);
    }
    void SetUp() override {
        BuiltinTableFixture::SetUp();
        domains->OnExit();
    }
    void TearDown() override {
        domains->OnExit();
        BuiltinTableFixture::TearDown();
    }
    // The server's occupation of the domain of `type`, with no heroes yet.
    void AnswerOccupation(int type) {
        peer.reply(advance::kCommand,
                   Rule(Rule::Kind::Now, "", eng::Json{{advance::kDomain, {{"type", type}, {"star", 1}, {"heroes", ""}}}}));
    }
    // The player holds the domain of `type` on `key`'s unit, with `heroes`.
    void HoldDomain(const std::string& key, int type, const std::string& heroes) {
        domains->OnExit();
        domains->Init(eng::Json(), eng::Json::array({{{"type", type}, {"heroes", heroes}, {"items", Uid(key)}}}));
        RefreshUnits();
    }
    // Wins the battle the flow has opened.
    bool WinBattle(const std::string& battle) {
        if (!pump_until([] { return BaseBattleDialog::Shown() != nullptr; })) return false;
        BaseBattleDialog::Shown()->behaviour("Enter");
        step(2);
        battles->current = battle;
        battles->OnBattleExit(true);
        return true;
    }
};

TEST_F(BuiltinTableDomainFlowsTest, ABuildingTakenByBattleSwitchesThenOffersStaffingAndInspection) {
    ASSERT_EQ(LiveIndex("2103501"), 1);
    const std::string uid = Uid("2103501");
    AnswerOccupation(2);
    Start("2103501");
    ASSERT_TRUE(WinBattle("10311"));
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    EXPECT_EQ(Sent(advance::kCommand).at(0)["data"], (eng::Json{{"type", 2}, {"uid", uid}}));
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    EXPECT_EQ(flow_testing::Keys(batch), (Strings{"Switch", "complete"})) << batch.dump();
    EXPECT_EQ(batch["Switch"]["value"], 1);
    ASSERT_TRUE(Released());
    step(2);
    EXPECT_EQ(module->GetToggle(uid)->value, ToggleValue::B);
    ASSERT_TRUE(domains->Contains(uid));
    EXPECT_EQ(LiveIndex("2103501"), 2) << "held, no heroes: staffing";
    HoldDomain("2103501", 2, "h1");
    EXPECT_EQ(LiveIndex("2103501"), 3) << "heroes at work: inspection";
    domains->OnExit();
    RefreshUnits();
    EXPECT_EQ(LiveIndex("2103501"), 0) << "in ruins again, but switched: no take flow";

    // The paddy field is staffed only once switched.
    HoldDomain("2104041", 6, "");
    EXPECT_EQ(LiveIndex("2104041"), 0);
    module->SetToggle(Uid("2104041"), ToggleValue::B);
    RefreshUnits();
    EXPECT_EQ(LiveIndex("2104041"), 2);
}

TEST_F(BuiltinTableDomainFlowsTest, ThePurchaseOfMap101PaysAndOccupiesWithoutASwitchAndARefusalReportsOnlyTheFailure) {
    const std::string uid = Uid("2101201");
    ASSERT_EQ(LiveIndex("2101201"), 1);
    Hold(3, 10);
    // Refused: the flow fails at the hand-in, nothing else is reported.
    Start("2101201");
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(pump_until([&] { return Submission()->shown(); }));
    Submission()->Hide();
    ASSERT_TRUE(Released());
    EXPECT_EQ(Sent(cmd::flow_fail::kCommand).size(), 1u);
    EXPECT_TRUE(Sent(cmd::flow_submit_node::kCommand).empty());
    EXPECT_TRUE(Sent(advance::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    EXPECT_EQ(LiveIndex("2101201"), 1);

    // Paid: the hand-in with code 1, the occupation, a completion without a switch.
    AnswerOccupation(1);
    Start("2101201");
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(pump_until([&] { return Submission()->shown(); }));
    Submission()->Submit();
    // The icons fly in before the success group runs.
    ASSERT_TRUE(pump_until([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    const auto submitted = Sent(cmd::flow_submit_node::kCommand);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0]["data"]["code"], 1);
    EXPECT_EQ(submitted[0]["data"]["subres"], "5,3,10");
    EXPECT_EQ(Sent(advance::kCommand).at(0)["data"], (eng::Json{{"type", 1}, {"uid", uid}}));
    EXPECT_EQ(flow_testing::Keys(Sent(cmd::adv_flow_completed::kCommand)[0]["data"]), Strings{"complete"});
    ASSERT_TRUE(Released());
    step(2);
    EXPECT_EQ(module->GetToggle(uid)->value, ToggleValue::A);
    EXPECT_EQ(LiveIndex("2101201"), 2);
}

TEST_F(BuiltinTableDomainFlowsTest, TheStoryBeaconTowerOfMap195NeedsItsChapterValueAndTakesItOn) {
    EXPECT_EQ(LiveIndex("2195401"), 0);
    FlowManager::GetValue("main1_1")->Set(30);
    RefreshUnits();
    ASSERT_EQ(LiveIndex("2195401"), 1);
    AnswerOccupation(4);
    Start("2195401");
    ASSERT_TRUE(WinBattle("10007"));
    ASSERT_TRUE(pump_until([&] { return !testing_support::LiveDialogueBoxes().empty(); }));
    ASSERT_TRUE(testing_support::ReadDialogue());
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    EXPECT_EQ(Sent(cmd::flow_mission_node::kCommand).at(0)["data"]["key"], "main");
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    EXPECT_EQ(batch["changeValue4"], (eng::Json{{"index", FlowManager::GetValue("main1_1")->index}, {"value", 45}}));
    ASSERT_TRUE(Released());
    step(2);
    EXPECT_EQ(FlowManager::GetValue("main1_1")->value, 45);
    EXPECT_EQ(LiveIndex("2195401"), 2);
}

}  // namespace
}  // namespace flow_table_testing
