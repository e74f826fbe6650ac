// The reward step's batch entries and their presentation, and the museum and
// carnet steps, run by the real runner against the real game server.
#include "flow/steps/CollectionSteps.h"
#include "flow/steps/RewardSteps.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "tests/support/carnet_templates.h"
#include "tests/support/dialogue_templates.h"
#include "modes/CollectionDialogs.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceItem.h"
#include "tests/flow/flow_steps_fixture.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace flow_testing {
namespace {

// Some tests drive a node by hand, through Start, Update or CallBack without a runner, to see what
// happens within a single call. The others put the node on a unit with View and MakeFlow and let
// the runner carry it frame by frame, while the peer answers with the rules registered beforehand.
class RewardCollectionStepsTest : public FlowStepsTest {
protected:
    void AddFixtureData(const std::filesystem::path& store, std::vector<testing_support::ConfigTable>&) override {
        testing_support::WriteCarnetTemplates(store);
    }
    // Requests add up over a whole test and are not reset between runs, so expectations further
    // down are totals: the carnet test expects one flow_fail after its level failure and two after
    // its error answer.
    size_t Count(const std::string& command) { return peer.requests_for(command).size(); }
    static std::shared_ptr<RewardNode> Reward(RewardType type, const std::string& rewards) {
        auto node = std::make_shared<RewardNode>();
        node->type = type;
        node->rewards = rewards;
        return node;
    }
    static std::shared_ptr<MuseumNode> Museum(int operation, const std::string& id = "7") {
        auto node = std::make_shared<MuseumNode>();
        node->operation = operation;
        node->id = id;
        return node;
    }
    // Collects the components of type T under the UI root that report shown(). Without a root the
    // result is empty, so it can be polled before any UI exists.
    template <class T>
    static std::vector<std::shared_ptr<T>> Shown() {
        std::vector<std::shared_ptr<T>> out;
        auto root = UIRoot::Instance();
        if (!root || !root->gameObject) return out;
        for (auto& d : HotGameObjectExt::GetHotComponentsInChildren<T>(*root->gameObject, false))
            if (d->shown()) out.push_back(d);
        return out;
    }
    // Wraps a step's own part of the answer in the completion and map blocks that go with it. The
    // argument is a copy, so the caller's value stays as it was; a "complete" or "map" key passed
    // in would be overwritten.
    eng::Json Completion(eng::Json parts) const {
        parts["complete"] = {{"prestige", 0}};
        parts["map"] = {{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", "45"}, {"records", eng::Json::array()},
                        {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}};
        return parts;
    }
    // Counts the resource icons below the runner's own object, so icons shown elsewhere in the UI
    // do not disturb the number.
    static size_t IconCount(FlowItem& runner) {
        return HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*runner.gameObject, false).size();
    }
};

// Both entries travel in one request, yet the answer has a single reward part. The first entry
// presents it and the second must stay silent, or the player would see the same gain twice.
TEST_F(RewardCollectionStepsTest, TwoRewardsGoInOneBatchPartAndOnlyTheFirstPresentsTheAnswer) {
    auto normal = Reward(RewardType::Normal, "5,2,10");
    auto pickup = Reward(RewardType::Pickup, "5,3,20");
    auto view = View({MakeFlow({normal, pickup})});
    FlowItem* runner = RunnerOf(*view);
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "", Completion({{"reward", {{"gainRes", eng::Json::object()}}}})));
    StartWith(*view);
    step(2);
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::adv_flow_completed::kCommand) == 1; }));
    const eng::Json batch = peer.requests_for(cmd::adv_flow_completed::kCommand)[0]["data"];
    // The entries are keyed by their running number as a string, and index gives the step's place
    // in its flow: "5,2,10" is entry "0" with index 0, "5,3,20" is entry "1" with index 1. Both
    // carry the unit's uid twice, as uid and as tileUid.
    EXPECT_EQ(batch["reward"],
              (eng::Json{{"0", {{"rewards", "5,2,10"}, {"uid", "u-0002"}, {"flow", 0}, {"index", 0}, {"code", -1}, {"tileUid", "u-0002"}}},
                         {"1", {{"rewards", "5,3,20"}, {"uid", "u-0002"}, {"flow", 0}, {"index", 1}, {"code", -1}, {"tileUid", "u-0002"}}}}));

    // The first entry's type: the award dialog titled with text 912; the
    // runner waits until it has closed.
    AwardReceiveDialog* award = nullptr;
    // The dialog is searched for afresh at each poll because it appears some time after the
    // request. award is a borrowed pointer that does not keep the dialog alive, so it is not read
    // again once the close has been clicked.
    ASSERT_TRUE(pump_until_frozen([&] {
        auto root = UIRootCtrl::DefaultPanel();
        auto found = root ? HotGameObjectExt::GetHotComponentsInChildren<AwardReceiveDialog>(root->owner(), false)
                          : std::vector<std::shared_ptr<AwardReceiveDialog>>{};
        award = found.empty() ? nullptr : found.front().get();
        return award != nullptr;
    }));
    EXPECT_EQ(award->txtTitle->text, HotBehaviour::LANG(912));
    step(3);
    EXPECT_EQ(FlowManager::current(), runner) << "until the dialog has closed";
    EXPECT_TRUE(Played().empty()) << "the pickup entry presents nothing";
    award->OnClickClose();
    // Leaves as soon as no flow is current. The bound of 60 frames turns a flow that never ends
    // into a failure of the next line instead of a hang.
    for (int i = 0; i < 60 && FlowManager::current(); ++i) step();
    EXPECT_EQ(FlowManager::current(), nullptr);

    EXPECT_EQ(normal->discovery_type(), 0);
    // Not the stored number of the type: a pickup is written as type 1 but gives discovery type 3.
    EXPECT_EQ(pickup->discovery_type(), 3);
}

TEST_F(RewardCollectionStepsTest, ARewardOfAnotherTypeShowsNothingAndLetsTheFlowCloseDown) {
    // The cast makes a type that the step has no presentation for. It must still call the
    // completion callback, since a runner waiting for it would otherwise hold the flow for good;
    // the counter would also show a second call.
    auto odd = Reward(static_cast<RewardType>(5), "5,2,10");
    int done = 0;
    odd->CallBack({{"gainRes", eng::Json::object()}}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "reward type 5"));
    auto pickup = Reward(RewardType::Pickup, "5,2,10");
    pickup->CallBack({{"gainRes", eng::Json::object()}}, [&] { ++done; });
    EXPECT_EQ(done, 2) << "a pickup does not wait for its animations";
    // Comparing the dumped text pins the order of the keys as well as their values. The uuid
    // belongs to this node, so it is spliced in from the node itself.
    EXPECT_EQ(pickup->Write().dump(), std::string(R"({"key":"获得奖励","level":0,"uuid":")") + pickup->uuid +
                                           R"(","type":1,"rewards":"5,2,10"})");
}

TEST_F(RewardCollectionStepsTest, TheMuseumViewAndOverviewOpenAndTheStepEndsAtOnce) {
    struct Case {
        int operation;
        Node::EStatus status;
    };
    // The status is read right after Start, with no frame in between, which shows that these
    // operations do not wait for their dialogs. Operations 0 and 2 succeed; 5 is unknown, fails
    // and leaves an error in the log.
    for (const Case& c : {Case{0, Node::EStatus::SUCCESS}, Case{2, Node::EStatus::SUCCESS}, Case{5, Node::EStatus::FAIL}}) {
        SCOPED_TRACE(c.operation);
        auto node = Museum(c.operation);
        node->Start(nullptr);
        EXPECT_EQ(node->status, c.status);
    }
    step(3);
    auto views = Shown<MuseumItemInfoDialog>();
    ASSERT_EQ(views.size(), 1u) << "the view stays open";
    EXPECT_EQ(views[0]->_openType, 1);
    // The node keeps its id as the text "7", while the view holds it as the number 7.
    EXPECT_EQ(views[0]->_id, 7);
    EXPECT_EQ(views[0]->_type, 0);
    EXPECT_TRUE(Dialogs::MuseumDialog()->shown());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "unknown operation 5"));
    EXPECT_EQ(Museum(1)->log(), "激活风物,id:7");
}

TEST_F(RewardCollectionStepsTest, ActivatingAMuseumItemHandsInItsCostFliesTheIconsThenShowsTheNoticeAndTheDialogue) {
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Completion(eng::Json::object())));
    Hold(2, 500);
    Hold(3, 500);
    // Two rounds on the same item: the first answer creates the museum entry with level 1, the
    // second must replace it with level 2. An answer that was appended instead would make the
    // count 2 in the second round.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        peer.reply(cmd::museum_item_activation::kCommand,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"subRes", eng::Json::object()}, {"area_id", "a1"}, {"id", "7"}, {"level", level}}));
        auto node = Museum(1);
        auto view = View({MakeFlow({node})}, 45, "u-000" + std::to_string(level));
        FlowItem* runner = RunnerOf(*view);
        StartWith(*view);
        step(3);
        ASSERT_TRUE(Submission()->shown());
        EXPECT_EQ(RowTitles().size(), 2u);
        Submission()->Submit();
        // The icons leave one after another: one is there when this wait ends, and the second has
        // joined it five frames later.
        ASSERT_TRUE(pump_until_frozen([&] { return IconCount(*runner) == 1; }));
        // The last request is the one of this round, as the first round's is still in the list.
        EXPECT_EQ(peer.requests_for(cmd::museum_item_activation::kCommand).back()["data"],
                  (eng::Json{{"id", "7"}, {"map_id", "a1"}}));
        ASSERT_EQ(museum->museumDatas.Count(), 1);
        EXPECT_EQ(museum->GetData("7")->level, level) << "the answer replaces the entry";
        step(5);
        EXPECT_EQ(IconCount(*runner), 2u);
        // The notice comes after the icons and the sparkle, so frames are run until it is there,
        // 200 at most.
        for (int i = 0; i < 200 && Shown<MuseumItemActivationDialog>().empty(); ++i) step();
        auto notices = Shown<MuseumItemActivationDialog>();
        ASSERT_EQ(notices.size(), 1u);
        auto* player = runner->gameObject->get<ParticleEffectPlayCtrl>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->EffectGO()) << "opened after the sparkle";
        EXPECT_EQ(player->EffectGO()->name(), "ef_ui_shanshuo");
        EXPECT_EQ(notices[0]->_itemData->level, level);
        // The step is still running behind the notice. Hiding the notice opens the dialogue, and
        // reading that dialogue to its end is what lets the flow finish.
        EXPECT_EQ(node->status, Node::EStatus::RUNNING);
        notices[0]->Hide();
        step(2);
        EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
        const auto boxes = testing_support::LiveDialogueBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(boxes[0]->lines().size(), 1u);
        EXPECT_EQ(boxes[0]->lines()[0].Content, "好物");
        EXPECT_TRUE(testing_support::ReadDialogue(boxes[0]));
        ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; })) << "the flow went on";
        eng::destroy_now(*view->gameObject);
    }
    // Refusing the hand-in fails the step; nothing is sent.
    auto refused = Museum(1);
    auto view = View({MakeFlow({refused})}, 45, "u-0009");
    StartWith(*view);
    step(3);
    // Hiding the hand-in without a Submit counts as the refusal. The activation count below stays
    // at 2, one for each round of the loop.
    Submission()->Hide();
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::flow_fail::kCommand) == 1; }));
    EXPECT_EQ(Count(cmd::museum_item_activation::kCommand), 2u);
}

// One node goes through four runs: a hand-in cancelled without a runner, a pass, a level that is
// too low and an error answer. Each run therefore also shows that the one before left nothing
// behind in the node.
TEST_F(RewardCollectionStepsTest, TheCarnetOpensItsHandInOnItsFirstUpdateChecksTheLevelAndEndsWhenItsDialogHides) {
    Hold(2, 500);
    auto carnet = std::make_shared<CarnetNode>();
    carnet->book = "5,2,100";
    carnet->Start(nullptr);
    step(2);
    EXPECT_FALSE(Submission()->shown()) << "not when it starts";
    // There is no runner here to call Update, so the test does it; this first call opens the
    // hand-in and moves step to 1.
    carnet->Update();
    step(2);
    EXPECT_TRUE(Submission()->shown());
    EXPECT_EQ(carnet->step, 1);
    Submission()->Hide();
    // The failure is set inside the Hide call itself; no frame passes before the check.
    EXPECT_EQ(carnet->status, Node::EStatus::FAIL);
    // Ends the step by hand, as no runner does it here, because the same node goes into a flow
    // below.
    carnet->End();

    // A level equal to the row's limit goes on to the request.
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Completion(eng::Json::object())));
    peer.reply(cmd::get_carnet_pass::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.reply(CarnetDialog::kOpenCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"rst", {{{"mapId", 1001}, {"flagState", "1"}, {"occupy_time", 100}}}}}));
    auto view = View({MakeFlow({carnet})});
    StartWith(*view);
    step(3);
    Submission()->Submit();
    // The way to the dialog needs both game frames and the peer's answers, so each turn runs a
    // frame and then pumps briefly. The condition is never true, which makes that pump a plain
    // wait up to its limit of 0.001.
    for (int i = 0; i < 200 && !Dialogs::CarnetDialog()->shown(); ++i) {
        step();
        pump_until_frozen([] { return false; }, 0.001);
    }
    ASSERT_TRUE(Dialogs::CarnetDialog()->shown());
    EXPECT_EQ(peer.requests_for(cmd::get_carnet_pass::kCommand).at(0)["data"], (eng::Json{{"map_id", 1001}}));
    EXPECT_EQ(Dialogs::CarnetDialog()->bigmapId, 2);
    EXPECT_EQ(Dialogs::CarnetDialog()->mapId, 1001);
    EXPECT_TRUE(Dialogs::CarnetDialog()->isPass);
    // The carnet asks for the era's maps and strikes the stamp of the map passed.
    ASSERT_TRUE(pump_until_frozen([&] { return Dialogs::CarnetDialog()->items.size() == 1; }));
    // This command sends map_id as a list, [1001], whereas get_carnet_pass above sends the bare
    // number 1001.
    EXPECT_EQ(peer.requests_for(CarnetDialog::kOpenCmd).at(0)["data"], (eng::Json{{"map_id", {1001}}}));
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    EXPECT_EQ(carnet->status, Node::EStatus::RUNNING);
    Dialogs::CarnetDialog()->Hide();
    step(2);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; })) << "the hide ended the step";
    // IDLE and not SUCCESS, because the runner has already ended the step by the time the flow is
    // gone.
    EXPECT_EQ(carnet->status, Node::EStatus::IDLE);
    // The hide handler went with the step: a later hide ends nothing.
    const eng::rt::Args again{2, 1001, true};
    // Opens the dialog again outside any flow, with the same values the step gave it: bigmapId 2,
    // mapId 1001 and isPass true.
    UIUtils::ShowBlur(Dialogs::CarnetDialog(), &again);
    step(2);
    Dialogs::CarnetDialog()->Hide();
    step(2);
    EXPECT_EQ(carnet->status, Node::EStatus::IDLE);

    // Below the limit: the toast, the flow fails, nothing is sent.
    SetLevel(4);
    log->clear();
    StartWith(*view);
    step(3);
    Submission()->Submit();
    for (int i = 0; i < 200 && Count(cmd::flow_fail::kCommand) == 0; ++i) {
        step();
        pump_until_frozen([] { return false; }, 0.001);
    }
    EXPECT_EQ(Count(cmd::flow_fail::kCommand), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, HotBehaviour::LANG(350)));
    EXPECT_EQ(Count(cmd::get_carnet_pass::kCommand), 1u);

    // An error answer fails the step instead of holding the map's flows.
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    SetLevel(5);
    peer.reply(cmd::get_carnet_pass::kCommand, Rule(Rule::Kind::Now, "已领取通关文牒"));
    StartWith(*view);
    step(3);
    Submission()->Submit();
    // The level failure has already been counted once, so this loop waits for the count to leave
    // 1, not 0.
    for (int i = 0; i < 200 && Count(cmd::flow_fail::kCommand) == 1; ++i) {
        step();
        pump_until_frozen([] { return false; }, 0.001);
    }
    EXPECT_EQ(Count(cmd::flow_fail::kCommand), 2u);
    EXPECT_EQ(Count(cmd::get_carnet_pass::kCommand), 2u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "已领取通关文牒"));
}

}  // namespace
}  // namespace flow_testing
